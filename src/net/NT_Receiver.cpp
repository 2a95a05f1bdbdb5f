/*
 * Cuts a received byte stream into frames and moves them, descrambled once a seed is set, into the
 * packet queue. The caller reads into Get_Free() and reports the byte count to Commit(), which
 * queues as many complete frames as fit. The unread bytes are the m_Fill bytes from m_Start on; a
 * partial frame or one the queue has no room for stays there for a later call.
 */
#include "net/NT_Receiver.h"

#include <cstring>
#include <mutex>

#include "base/Game_Log.h"
#include "net/NT_Packet_Buffer.h"

NT_Receiver::NT_Receiver(NT_Packet_Buffer& queue, Frame_Hook hook, void* ctx)
    : m_Queue(queue), m_Hook(hook), m_Hook_Ctx(ctx) {}

char* NT_Receiver::Get_Free() {
  // Moving only the leftover partial frame, once per read, keeps the per
  // frame cost free of copies.
  if (m_Start > 0) {
    if (m_Fill > 0) std::memmove(m_Buffer, m_Buffer + m_Start, static_cast<std::size_t>(m_Fill));
    m_Start = 0;
  }
  return m_Buffer + m_Fill;
}

int NT_Receiver::Get_Free_Size() {
  Get_Free();
  return kBufferSize - m_Fill;
}

// Bytes count only if Get_Free() ran first, since m_Start must be 0. Commit(0) adds nothing but
// retries a frame left waiting by a full queue.
NT_Receiver::Status NT_Receiver::Commit(int n) {
  if (n > 0 && m_Start == 0 && n <= kBufferSize - m_Fill) m_Fill += n;
  return Cut();
}

// Sets size before refusing a frame, because Refuse_Stream() logs from it. With a 4-byte header, a
// payload length of 6 gives size 10: 13 buffered bytes are READY, 9 are INCOMPLETE.
NT_Receiver::Head NT_Receiver::Check_Head(int& size) const {
  if (m_Fill < PN_Packet::kHeaderSize) return Head::INCOMPLETE;
  const int length = NT_Frame_Length_Field(m_Buffer + m_Start);
  size = length + PN_Packet::kHeaderSize;
  if (length > PN_Packet::kMaxPayload) return Head::TOO_LONG;
  // Only a queue smaller than a frame gets here; waiting would never end.
  if (size > m_Queue.Get_Capacity()) return Head::NEVER_FITS;
  return m_Fill < size ? Head::INCOMPLETE : Head::READY;
}

NT_Receiver::Status NT_Receiver::Refuse_Stream(Head why, int size) {
  if (why == Head::TOO_LONG) {
    g_Log("NT_Receiver: frame payload length %d exceeds %d, dropping the stream", size - PN_Packet::kHeaderSize,
          PN_Packet::kMaxPayload);
  } else {
    g_Log("NT_Receiver: a %d-byte frame can never fit the %d-byte queue, dropping the stream", size,
          m_Queue.Get_Capacity());
  }
  Reset();
  return Status::PROTOCOL_ERROR;
}

NT_Receiver::Status NT_Receiver::Cut() {
  int size = 0;
  Head head = Check_Head(size);
  if (head == Head::READY) {
    m_Queue.Append_Batch([&](NT_Packet_Buffer::Batch& batch) {
      do {
        // Only this thread appends, so the room reserved here stays ours.
        char* dst = batch.Reserve(size);
        // Leaves head at READY, which the switch below reports as QUEUE_FULL.
        if (dst == nullptr) return;  // the queue is full: the frame waits
        // A new seed takes effect between frames, once the next one has room; frames already
        // queued were copied under the earlier state.
        if (m_Seed_Pending) {
          std::memcpy(m_Key, m_Seed, NT_KEY_SIZE);
          m_Scramble = true;
          m_Seed_Pending = false;
        }
        const char* frame = m_Buffer + m_Start;
        if (m_Scramble) {
          NT_Descramble_Copy_Padded(frame, dst, m_Key);
        } else {
          std::memcpy(dst, frame, static_cast<std::size_t>(size));
        }
        // Read from the descrambled copy, low byte first: bytes 44 and 1 give 300. The unsigned
        // casts stop a byte above 127 from turning negative.
        const int type = static_cast<uint8_t>(dst[2]) | (static_cast<uint8_t>(dst[3]) << 8);
        batch.Commit(size);
        m_Start += size;
        m_Fill -= size;
        // Runs with the queue mutex held, so the hook must not call Set_Seed() or any queue method
        // that locks it.
        if (m_Hook != nullptr) m_Hook(m_Hook_Ctx, type);
        head = Check_Head(size);
      } while (head == Head::READY);
    });
  }
  if (m_Fill == 0) m_Start = 0;
  switch (head) {
    case Head::READY: return Status::QUEUE_FULL;
    case Head::INCOMPLETE: return Status::NEED_DATA;
    default: return Refuse_Stream(head, size);
  }
}

int NT_Receiver::Get_Waiting_Frame_Size() const {
  int size = 0;
  return Check_Head(size) == Head::READY ? size : 0;
}

// Drops buffered bytes only; the key, the scramble flag and a pending seed stay as they are.
void NT_Receiver::Reset() {
  m_Start = 0;
  m_Fill = 0;
}

void NT_Receiver::Set_Seed(const uint8_t seed[NT_KEY_SIZE]) {
  std::lock_guard<std::mutex> lock(g_NT_Packet_Buffer_Mutex);
  std::memcpy(m_Seed, seed, NT_KEY_SIZE);
  m_Seed_Pending = true;
}
