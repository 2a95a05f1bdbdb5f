#include "net/NT_Packet_Buffer.h"

#include <algorithm>
#include <cstring>

#include "base/Game_Log.h"
#include "net/NT_Scramble.h"
#include "net/PN_Packet.h"

std::mutex g_NT_Packet_Buffer_Mutex;

void NT_Packet_Buffer::Init_NT_Packet_Buffer(int size) {
  std::lock_guard<std::mutex> lock(g_NT_Packet_Buffer_Mutex);
  if (!m_pData) {
    m_Capacity = std::max(size, PN_Packet::kHeaderSize);
    m_pData = std::make_unique<char[]>(static_cast<std::size_t>(m_Capacity + NT_SCRAMBLE_PAD));
    m_pScratch = std::make_unique<char[]>(static_cast<std::size_t>(m_Capacity));
  }
  std::memset(m_pData.get(), 0, static_cast<std::size_t>(m_Capacity + NT_SCRAMBLE_PAD));
  std::memset(m_pScratch.get(), 0, static_cast<std::size_t>(m_Capacity));
  m_Used.store(0, std::memory_order_release);
  m_Head = 0;
}

char* NT_Packet_Buffer::Reserve_Locked(int size) {
  const int used = m_Used.load(std::memory_order_relaxed);
  if (!m_pData || size < PN_Packet::kHeaderSize || size > m_Capacity - used) return nullptr;
  return m_pData.get() + used;
}

bool NT_Packet_Buffer::Append_Locked(const char* frame, int size) {
  char* dst = frame != nullptr ? Reserve_Locked(size) : nullptr;
  if (dst == nullptr) return false;
  std::memcpy(dst, frame, static_cast<std::size_t>(size));
  m_Used.store(m_Used.load(std::memory_order_relaxed) + size, std::memory_order_release);
  return true;
}

void NT_Packet_Buffer::Remove_Head_Locked(int size) {
  const int used = m_Used.load(std::memory_order_relaxed);
  m_Head += size;
  if (m_Head >= used) {
    // Empty: both back to the start, the whole block is free again.
    m_Head = 0;
    m_Used.store(0, std::memory_order_release);
    return;
  }
  // Moving the rest forward on every removal would copy the whole queue per
  // message; moving it once the head has passed half the block keeps the cost
  // per byte constant. Only the main thread removes, so the head frame never
  // moves while it is being copied.
  if (m_Head >= m_Capacity / 2) {
    const int rest = used - m_Head;
    std::memmove(m_pData.get(), m_pData.get() + m_Head, static_cast<std::size_t>(rest));
    m_Head = 0;
    m_Used.store(rest, std::memory_order_release);
  }
}

bool NT_Packet_Buffer::Append(const char* frame, int size) {
  std::lock_guard<std::mutex> lock(g_NT_Packet_Buffer_Mutex);
  return Append_Locked(frame, size);
}

void NT_Packet_Buffer::Notify_If_Waiting(bool waiting) {
  // A waiter counts itself under the mutex before it checks its predicate,
  // so one that was not counted when the change was made sees the change.
  if (waiting) m_Changed.notify_all();
}

int NT_Packet_Buffer::Get_Waiters() const {
  std::lock_guard<std::mutex> lock(g_NT_Packet_Buffer_Mutex);
  return m_Waiters;
}

bool NT_Packet_Buffer::Operation(unsigned char op, PN_Packet* p) {
  bool done = false;
  bool waiting = false;
  {
    std::lock_guard<std::mutex> lock(g_NT_Packet_Buffer_Mutex);
    switch (op) {
      case OP_APPEND:
        // A hand-made header claiming more than a frame holds would break
        // the frame boundaries of everything queued after it.
        if (p != nullptr && p->Get_Length() <= PN_Packet::kMaxPayload) {
          done = Append_Locked(p->Get_Buffer(), p->Get_Frame_Size());
        }
        break;
      case OP_REMOVE: {
        const int used = m_Used.load(std::memory_order_relaxed);
        if (!m_pData || used <= m_Head) break;
        const int head =
            std::min(NT_Frame_Length_Field(m_pData.get() + m_Head) + PN_Packet::kHeaderSize, used - m_Head);
        if (p != nullptr && p->Get_Frame_Size() != head) {
          g_Log("NT_Packet_Buffer: remove with a %d-byte packet, head frame is %d bytes; removing the head frame",
                p->Get_Frame_Size(), head);
        }
        Remove_Head_Locked(head);
        done = true;
        break;
      }
      case OP_CLEAR:
        m_Used.store(0, std::memory_order_release);
        m_Head = 0;
        done = true;
        break;
      default: break;
    }
    waiting = done && op != OP_APPEND && m_Waiters > 0;
  }
  Notify_If_Waiting(waiting);
  return done;
}

const char* NT_Packet_Buffer::Get_Buffer_Current() const {
  if (!m_pData || m_Head >= Get_Used_Length()) return nullptr;
  return m_pData.get() + m_Head;
}

int NT_Packet_Buffer::Get_Buffer_PacketSize_Current() const {
  const int queued = Get_Used_Length() - m_Head;
  if (!m_pData || queued < PN_Packet::kHeaderSize) return 0;
  return std::min(NT_Frame_Length_Field(m_pData.get() + m_Head) + PN_Packet::kHeaderSize, queued);
}

void NT_Packet_Buffer::Delete_Right(PN_Packet& p) {
  bool waiting = false;
  {
    std::lock_guard<std::mutex> lock(g_NT_Packet_Buffer_Mutex);
    // The head frame's own length: a packet that disagrees must not leave
    // half a frame in the queue.
    const int used = m_Used.load(std::memory_order_relaxed);
    int keep = 0;
    if (m_pData && used - m_Head >= PN_Packet::kHeaderSize) {
      keep = std::min(NT_Frame_Length_Field(m_pData.get() + m_Head) + PN_Packet::kHeaderSize, used - m_Head);
      if (p.Get_Frame_Size() != keep) {
        g_Log("NT_Packet_Buffer: Delete_Right with a %d-byte packet, head frame is %d bytes; keeping the head frame",
              p.Get_Frame_Size(), keep);
      }
    }
    if (keep == 0) m_Head = 0;
    m_Used.store(m_Head + keep, std::memory_order_release);
    waiting = m_Waiters > 0;
  }
  Notify_If_Waiting(waiting);
}

void NT_Packet_Buffer::Delete_Right() {
  bool waiting = false;
  {
    std::lock_guard<std::mutex> lock(g_NT_Packet_Buffer_Mutex);
    m_Used.store(0, std::memory_order_release);
    m_Head = 0;
    waiting = m_Waiters > 0;
  }
  Notify_If_Waiting(waiting);
}

void NT_Packet_Buffer::Notify_Change() {
  // Taking the lock orders the notify after any waiter's predicate check.
  bool waiting = false;
  {
    std::lock_guard<std::mutex> lock(g_NT_Packet_Buffer_Mutex);
    waiting = m_Waiters > 0;
  }
  Notify_If_Waiting(waiting);
}
