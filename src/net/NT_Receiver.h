// NT_Receiver: the receive path of a connection without the socket.
//
// It owns the accumulation buffer (8192 bytes, inside the object) into which
// the reader puts raw stream bytes. It cuts whole frames, descrambles them
// once a key seed is installed, appends them to a queue and reports each
// frame's type to a hook (the connection's request tracking). The socket's
// receive thread, the test peer, the benchmark and the fuzzer all drive it
// the same way:
//
//   NT_Receiver rx(queue, &On_Frame, ctx);
//   n = read(fd, rx.Get_Free(), rx.Get_Free_Size());
//   switch (rx.Commit(n)) {
//     case NT_Receiver::Status::NEED_DATA:      read again
//     case NT_Receiver::Status::QUEUE_FULL:     wait until the queue has
//                                               Get_Waiting_Frame_Size() free,
//                                               then call Cut() (do not read)
//     case NT_Receiver::Status::PROTOCOL_ERROR: the stream is unusable
//   }
//
// All frames that one Commit or Cut finds complete go into the queue under
// one lock (NT_Packet_Buffer::Append_Batch), and the hook runs for each of
// them, in order, inside that lock: a hook must not take
// g_NT_Packet_Buffer_Mutex or touch the queue (it records; whoever takes the
// frames out does so after Commit returns). The accumulation buffer keeps
// NT_SCRAMBLE_PAD spare bytes past its end, and so does the queue, so a frame
// is descrambled in whole key blocks straight from one into the other.
//
// Decided cases:
// - A frame whose payload length field is above 8188 cannot exist in a
//   frame of 8192 bytes: Commit/Cut return PROTOCOL_ERROR, log it and drop
//   every buffered byte; the caller closes the connection.
// - A complete frame that does not fit into the queue's free space stays in
//   the accumulation buffer (QUEUE_FULL) and is queued, unchanged and in
//   order, by a later Cut(); no frame is ever dropped. Descrambling happens
//   only when the frame is queued, so the key rolls exactly once per frame.
//
// Threads: everything except Set_Seed belongs to the one reader thread.
// Set_Seed may be called from another thread (the main thread handling the
// key message); the reader takes the new key, under g_NT_Packet_Buffer_Mutex,
// before it queues its next frame. Nothing here allocates.
#pragma once

#include <cstdint>

#include "net/NT_Scramble.h"
#include "net/PN_Packet.h"

class NT_Packet_Buffer;

class NT_Receiver {
 public:
  enum class Status { NEED_DATA, QUEUE_FULL, PROTOCOL_ERROR };
  // Called on the reader thread after each queued frame with its type,
  // under g_NT_Packet_Buffer_Mutex (see above).
  using Frame_Hook = void (*)(void* ctx, int type);

  static constexpr int kBufferSize = PN_Packet::kFrameSize;

  explicit NT_Receiver(NT_Packet_Buffer& queue, Frame_Hook hook = nullptr, void* ctx = nullptr);
  NT_Receiver(const NT_Receiver&) = delete;
  NT_Receiver& operator=(const NT_Receiver&) = delete;

  // Free room for the next read (buffered bytes are moved to the front first).
  char* Get_Free();
  int Get_Free_Size();
  // `n` bytes were put at Get_Free(); cuts what is complete. n <= 0 or more
  // than the free room is ignored (nothing is added) and only cutting runs.
  Status Commit(int n);
  // Cuts, descrambles and queues every complete frame that fits, under one
  // lock of the queue mutex (none when no frame is complete).
  Status Cut();

  // Length of the complete frame waiting for room after QUEUE_FULL, else 0.
  int Get_Waiting_Frame_Size() const;
  int Get_Buffered() const { return m_Fill; }
  // Drops every buffered byte (the stream is abandoned).
  void Reset();

  // Installs the 32-byte key seed for the frames cut from now on.
  void Set_Seed(const uint8_t seed[NT_KEY_SIZE]);
  // True once the reader has taken a seed (reader thread).
  bool Is_Scrambling() const { return m_Scramble; }

 private:
  enum class Head { INCOMPLETE, READY, TOO_LONG, NEVER_FITS };
  // What the first buffered frame is; `size` its length (header included)
  // once its header is buffered.
  Head Check_Head(int& size) const;
  // Logs why the stream cannot go on and drops it.
  Status Refuse_Stream(Head why, int size);

  NT_Packet_Buffer& m_Queue;
  Frame_Hook m_Hook;
  void* m_Hook_Ctx;
  char m_Buffer[kBufferSize + NT_SCRAMBLE_PAD] = {};  // accumulation buffer and its spare bytes
  int m_Start = 0;                                    // offset of the first buffered byte
  int m_Fill = 0;                                     // buffered bytes from m_Start
  bool m_Scramble = false;                            // receive scrambling on (reader thread)
  uint8_t m_Key[NT_KEY_SIZE] = {};                    // receive key (reader thread)
  bool m_Seed_Pending = false;                        // under the queue mutex
  uint8_t m_Seed[NT_KEY_SIZE] = {};                   // under the queue mutex
};
