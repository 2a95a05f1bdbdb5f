/*
 * Reads little-endian fields in order from a packet's payload, moving one position forward.
 * Fixed-size fields go through Take and texts do their own bounds check; after the first failure
 * each later read yields zeros or an empty text, so callers can read everything and test Ok()
 * once.
 */
#include "Packet_Reader.h"

#include <cstring>

// Keeps a pointer into the packet instead of a copy, so its buffer must outlive the reader.
Packet_Reader::Packet_Reader(const PN_Packet& p)
    : m_Data(reinterpret_cast<const unsigned char*>(p.Get_Buffer()) + PN_Packet::kHeaderSize),
      m_Size(p.Get_Length() > PN_Packet::kMaxPayload ? PN_Packet::kMaxPayload : p.Get_Length()) {}

bool Packet_Reader::Take(void* out, int n) {
  if (m_Error != nullptr) return false;
  // Subtracting from the size avoids the overflow that adding a large n to the position could
  // cause.
  if (n < 0 || m_Size - m_Pos < n) {
    m_Error = "message ends before a field";
    return false;
  }
  std::memcpy(out, m_Data + m_Pos, static_cast<std::size_t>(n));
  m_Pos += n;
  return true;
}

uint8_t Packet_Reader::U8() {
  uint8_t v = 0;
  Take(&v, 1);
  return v;
}

uint16_t Packet_Reader::U16() {
  unsigned char b[2] = {};
  if (!Take(b, 2)) return 0;
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

int32_t Packet_Reader::I32() {
  unsigned char b[4] = {};
  if (!Take(b, 4)) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                              (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
}

float Packet_Reader::F32() {
  const int32_t bits = I32();
  float f = 0;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

std::string Packet_Reader::Text(int capacity) {
  if (m_Error != nullptr) return {};
  const void* nul = std::memchr(m_Data + m_Pos, 0, static_cast<std::size_t>(m_Size - m_Pos));
  if (nul == nullptr) {
    m_Error = "text without its terminator";
    return {};
  }
  const int len = static_cast<int>(static_cast<const unsigned char*>(nul) - (m_Data + m_Pos));
  // The capacity includes the terminator: with 64, a text of 63 bytes passes and one of 64 fails.
  if (len > capacity - 1) {
    m_Error = "text longer than its field";
    return {};
  }
  std::string s(reinterpret_cast<const char*>(m_Data + m_Pos), static_cast<std::size_t>(len));
  m_Pos += len + 1;
  return s;
}

void Packet_Reader::Bytes(void* out, int n) {
  if (!Take(out, n)) std::memset(out, 0, static_cast<std::size_t>(n > 0 ? n : 0));
}
