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

NT_Receiver::Status NT_Receiver::Commit(int n) {
  if (n > 0 && m_Start == 0 && n <= kBufferSize - m_Fill) m_Fill += n;
  return Cut();
}

void NT_Receiver::Take_Pending_Seed() {
  if (m_Seed_Pending.load(std::memory_order_acquire) == 0) return;
  std::lock_guard<std::mutex> lock(g_NT_Packet_Buffer_Mutex);
  std::memcpy(m_Key, m_Seed, NT_KEY_SIZE);
  m_Scramble = true;
  m_Seed_Pending.store(0, std::memory_order_relaxed);
}

NT_Receiver::Status NT_Receiver::Cut() {
  while (m_Fill >= PN_Packet::kHeaderSize) {
    char* frame = m_Buffer + m_Start;
    const int length = NT_Frame_Length_Field(frame);
    if (length > PN_Packet::kMaxPayload) {
      g_Log("NT_Receiver: frame payload length %d exceeds %d, dropping the stream", length, PN_Packet::kMaxPayload);
      Reset();
      return Status::PROTOCOL_ERROR;
    }
    const int size = length + PN_Packet::kHeaderSize;
    if (size > m_Queue.Get_Capacity()) {
      // Only a queue smaller than a frame gets here; waiting would never end.
      g_Log("NT_Receiver: a %d-byte frame can never fit the %d-byte queue, dropping the stream", size,
            m_Queue.Get_Capacity());
      Reset();
      return Status::PROTOCOL_ERROR;
    }
    if (m_Fill < size) return Status::NEED_DATA;
    if (m_Queue.Get_Free_Space() < size) return Status::QUEUE_FULL;

    Take_Pending_Seed();
    // Only this thread appends, so the room checked above is still there.
    // Descrambling while copying into the queue saves a pass over the frame.
    int type = 0;
    if (m_Scramble) {
      m_Queue.Append_Fill(size, [&](char* dst) {
        NT_Descramble_Copy(frame, dst, m_Key);
        type = static_cast<uint8_t>(dst[2]) | (static_cast<uint8_t>(dst[3]) << 8);
      });
    } else {
      m_Queue.Append(frame, size);
      type = static_cast<uint8_t>(frame[2]) | (static_cast<uint8_t>(frame[3]) << 8);
    }
    m_Start += size;
    m_Fill -= size;
    if (m_Fill == 0) m_Start = 0;
    if (m_Hook != nullptr) m_Hook(m_Hook_Ctx, type);
  }
  return Status::NEED_DATA;
}

int NT_Receiver::Get_Waiting_Frame_Size() const {
  if (m_Fill < PN_Packet::kHeaderSize) return 0;
  const int size = NT_Frame_Length_Field(m_Buffer + m_Start) + PN_Packet::kHeaderSize;
  return m_Fill >= size ? size : 0;
}

void NT_Receiver::Reset() {
  m_Start = 0;
  m_Fill = 0;
}

void NT_Receiver::Set_Seed(const uint8_t seed[NT_KEY_SIZE]) {
  std::lock_guard<std::mutex> lock(g_NT_Packet_Buffer_Mutex);
  std::memcpy(m_Seed, seed, NT_KEY_SIZE);
  m_Seed_Pending.store(1, std::memory_order_release);
}
