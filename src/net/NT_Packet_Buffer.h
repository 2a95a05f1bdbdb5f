// NT_Packet_Buffer: the queue of received frames of one connection.
//
// Frames lie back to back in one fixed block, oldest first. The receive thread
// appends; the main thread looks at the head frame, copies it out, handles it
// and removes it:
//
//   NT_Packet_Buffer& q = gp_NT_Socket->Get_NT_Packet_Buffer();
//   if (q.Get_Used_Length() > 0) {
//     PN_Packet p;
//     p.CopyToBuffer(q.Get_Buffer_Current(), q.Get_Buffer_PacketSize_Current());
//     ... handle p ...
//     q.Operation(NT_Packet_Buffer::OP_REMOVE, &p);
//   }
//
// Every change (Operation, Append, Append_Batch, Delete_Right) takes g_NT_Packet_Buffer_Mutex
// itself; the receive thread appends all frames of one read under one lock
// (Append_Batch). Only the receive thread appends, and only past the used
// length, so the head frame stays where it is while the main thread copies it
// without the lock. The used length is atomic.
//
// Removing the head advances the head offset; the frames behind it are moved
// to the front of the block only once the head has passed half of it, and
// both return to 0 whenever the queue empties. Frames move only inside a
// removal, which is the main thread's, so never while it copies the head.
// The used length is above 0 exactly while a frame is queued.
//
// Bounds: a frame that does not fit into the free space is refused (returns
// false) rather than cut; the receive thread checks Get_Free_Space() first and
// keeps such a frame until the main thread has removed enough. Removing the
// head takes the head frame's own length: a packet whose length disagrees is
// logged and the real head frame is removed, so the queue never loses its
// frame boundaries. The blocks are allocated once by Init_NT_Packet_Buffer;
// nothing is allocated per frame.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "net/NT_Scramble.h"

class PN_Packet;

// Guards every queue of every connection.
extern std::mutex g_NT_Packet_Buffer_Mutex;

class NT_Packet_Buffer {
 public:
  static constexpr int kDefaultCapacity = 8192;
  enum : unsigned char { OP_APPEND = 0, OP_REMOVE = 1, OP_CLEAR = 2 };

  NT_Packet_Buffer() = default;
  ~NT_Packet_Buffer() = default;
  NT_Packet_Buffer(const NT_Packet_Buffer&) = delete;
  NT_Packet_Buffer& operator=(const NT_Packet_Buffer&) = delete;

  // Allocates both blocks (once) and empties the queue. Sizes below one frame
  // header are raised to it.
  void Init_NT_Packet_Buffer(int size);

  // 0 append the frame held in p, 1 remove the head frame (p holds its copy),
  // 2 clear. Returns false when nothing was done (append without room, remove
  // on an empty queue, unknown op, queue not initialised).
  bool Operation(unsigned char op, PN_Packet* p);
  // Appends `size` raw frame bytes (header included); false without room.
  bool Append(const char* frame, int size);
  // Frames written in place, inside Append_Batch (the lock is held).
  class Batch {
   public:
    // Where a frame of `size` bytes goes, or nullptr without room. The
    // NT_SCRAMBLE_PAD bytes after it may be written too (they stay free).
    char* Reserve(int size) { return m_Queue.Reserve_Locked(size); }
    // The reserved frame is complete: the main thread may see it.
    void Commit(int size) {
      m_Queue.m_Used.store(m_Queue.m_Used.load(std::memory_order_relaxed) + size, std::memory_order_release);
    }

   private:
    friend class NT_Packet_Buffer;
    explicit Batch(NT_Packet_Buffer& queue) : m_Queue(queue) {}
    NT_Packet_Buffer& m_Queue;
  };
  // Runs fill(Batch&) under g_NT_Packet_Buffer_Mutex: every frame it reserves
  // and commits is appended under this one lock.
  template <typename Fill>
  void Append_Batch(Fill fill) {
    std::lock_guard<std::mutex> lock(g_NT_Packet_Buffer_Mutex);
    Batch batch(*this);
    fill(batch);
  }

  // The head frame, or nullptr when the queue is empty.
  const char* Get_Buffer_Current() const;
  // The head frame's length (payload length + 4), 0 when empty.
  int Get_Buffer_PacketSize_Current() const;

  // Keep only the first frame (the used length becomes the frame length of
  // p, which holds a copy of the head frame; the head frame's own length wins
  // if they differ); without an argument empty the queue.
  void Delete_Right(PN_Packet& p);
  void Delete_Right();

  // Above 0 exactly when a frame is queued (the end of the queued bytes,
  // counted from the block start).
  int Get_Used_Length() const { return m_Used.load(std::memory_order_acquire); }
  int Get_Capacity() const { return m_Capacity; }
  int Get_Free_Space() const { return m_Capacity - Get_Used_Length(); }
  // Bytes of the frames now queued.
  int Get_Queued_Bytes() const { return Get_Used_Length() - m_Head; }

  // Waits (at most `timeout`) until pred() holds; pred runs under the global
  // mutex. Removal, clearing and Notify_Change wake the waiter; they signal
  // only while someone waits, so a main thread removing messages from a
  // queue nobody waits on makes no wake-up call.
  template <typename Pred>
  bool Wait_Change(std::chrono::milliseconds timeout, Pred pred) {
    std::unique_lock<std::mutex> lock(g_NT_Packet_Buffer_Mutex);
    ++m_Waiters;
    const bool met = m_Changed.wait_for(lock, timeout, pred);
    --m_Waiters;
    return met;
  }
  void Notify_Change();
  // Threads inside Wait_Change now (for tests).
  int Get_Waiters() const;

 private:
  bool Append_Locked(const char* frame, int size);
  char* Reserve_Locked(int size);  // where `size` bytes would go, or nullptr
  void Remove_Head_Locked(int size);
  void Notify_If_Waiting(bool waiting);

  std::unique_ptr<char[]> m_pData;     // queued frames, back to back, then NT_SCRAMBLE_PAD spare bytes
  std::unique_ptr<char[]> m_pScratch;  // spare block of the same size; removal moves in place
  std::atomic<int> m_Used{0};          // end of the queued frames in m_pData
  int m_Head = 0;                      // offset of the head frame (main thread)
  int m_Capacity = 0;
  int m_Waiters = 0;  // threads in Wait_Change (under the mutex)
  std::condition_variable m_Changed;
};
