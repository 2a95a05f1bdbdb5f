#include "net/PN_Packet.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

// Little-endian image of an unsigned value, byte by byte so the wire order
// does not depend on the host.
template <typename U>
void Put_LE(char* dst, U v) {
  for (std::size_t i = 0; i < sizeof(U); ++i) {
    dst[i] = static_cast<char>(static_cast<unsigned char>(v >> (8 * i)));
  }
}

template <typename U>
U Get_LE(const char* src) {
  U v = 0;
  for (std::size_t i = 0; i < sizeof(U); ++i) {
    v = static_cast<U>(v | (static_cast<U>(static_cast<unsigned char>(src[i])) << (8 * i)));
  }
  return v;
}

}  // namespace

PN_Packet::PN_Packet() { Clear(); }

PN_Packet::PN_Packet(unsigned short type) {
  Clear();
  Set_Type(type);
}

PN_Packet::PN_Packet(const PN_Packet& other) {
  const int n = other.Get_Touched();
  std::memcpy(m_Buffer, other.m_Buffer, static_cast<std::size_t>(n));
  std::memset(m_Buffer + n, 0, static_cast<std::size_t>(kFrameSize - n));
  m_Dirty = n;
  m_pData = m_Buffer + kHeaderSize;
  m_pRead = m_pData;
  m_Written = other.m_Written;
  m_pWrite = m_pData + m_Written;
  m_pEnd = m_Buffer + kFrameSize;
}

PN_Packet& PN_Packet::operator=(const PN_Packet& other) {
  if (this == &other) return *this;
  Clear();
  const int n = other.Get_Touched();
  std::memcpy(m_Buffer, other.m_Buffer, static_cast<std::size_t>(n));
  m_Dirty = n;
  m_Written = other.m_Written;
  m_pWrite = m_pData + m_Written;
  return *this;
}

// Raw writes through Get_Buffer() do not move m_Dirty, but they stay inside
// the frame the header describes, so that frame counts as touched as well.
int PN_Packet::Get_Touched() const { return std::min(std::max({m_Dirty, kHeaderSize, Get_Frame_Size()}), kFrameSize); }

void PN_Packet::Clear() {
  // Before the first Clear the buffer is uninitialised and m_Dirty says so.
  const int touched = m_pData != nullptr ? Get_Touched() : kFrameSize;
  std::memset(m_Buffer, 0, static_cast<std::size_t>(touched));
  m_Dirty = kHeaderSize;
  m_pData = m_Buffer + kHeaderSize;
  m_pRead = m_pData;
  m_pWrite = m_pData;
  m_pEnd = m_Buffer + kFrameSize;
  m_Written = 0;
}

void PN_Packet::ReUse() { m_pRead = m_pData; }

void PN_Packet::CopyToBuffer(const char* bytes, int len) {
  len = std::clamp(len, 0, kFrameSize);
  if (bytes == nullptr) len = 0;
  // Same result as Clear followed by the copy, without zeroing the bytes the
  // copy overwrites anyway.
  const int touched = Get_Touched();
  if (len > 0) std::memmove(m_Buffer, bytes, static_cast<std::size_t>(len));
  if (touched > len) std::memset(m_Buffer + len, 0, static_cast<std::size_t>(touched - len));
  m_pData = m_Buffer + kHeaderSize;
  m_pRead = m_pData;
  m_pEnd = m_Buffer + kFrameSize;
  m_Written = std::max(len - kHeaderSize, 0);
  m_pWrite = m_pData + m_Written;
  // A header that claims more than was copied reads zeros past the copy; those
  // bytes are zero already, but scrambling may touch them later.
  m_Dirty = std::max({len, kHeaderSize, std::min(Get_Frame_Size(), kFrameSize)});
}

void PN_Packet::WriteData(const void* src, int n) {
  if (n <= 0 || src == nullptr) return;
  if (n > m_pEnd - m_pWrite) return;
  // memmove: a packet may append bytes taken from its own frame.
  std::memmove(m_pWrite, src, static_cast<std::size_t>(n));
  m_pWrite += n;
  m_Written += n;
  Put_LE<uint16_t>(m_Buffer, static_cast<uint16_t>(Get_Length() + n));
  m_Dirty = std::max(m_Dirty, static_cast<int>(m_pWrite - m_Buffer));
}

int PN_Packet::Get_Remaining() const {
  // Offsets, not pointers: the header may claim up to 65535 bytes, and a
  // pointer that far past the buffer is undefined even before the clamp.
  const int limit = std::min(Get_Frame_Size(), kFrameSize);
  const int read = static_cast<int>(m_pRead - m_Buffer);
  return limit > read ? limit - read : 0;
}

void PN_Packet::ReadData(void* dst, int n) {
  if (n < 0 || dst == nullptr) return;
  if (n > Get_Remaining()) return;
  std::memcpy(dst, m_pRead, static_cast<std::size_t>(n));
  m_pRead += n;
}

unsigned short PN_Packet::Get_Length() const { return Get_LE<uint16_t>(m_Buffer); }
unsigned short PN_Packet::Get_Type() const { return Get_LE<uint16_t>(m_Buffer + 2); }
void PN_Packet::Set_Type(unsigned short type) { Put_LE<uint16_t>(m_Buffer + 2, type); }

template <typename T>
void PN_Packet::Write_Value(T v) {
  using U = std::make_unsigned_t<T>;
  char bytes[sizeof(T)];
  Put_LE<U>(bytes, static_cast<U>(v));
  WriteData(bytes, sizeof(T));
}

template <typename T>
void PN_Packet::Read_Value(T& v) {
  using U = std::make_unsigned_t<T>;
  if (static_cast<int>(sizeof(T)) > Get_Remaining()) return;
  v = static_cast<T>(Get_LE<U>(m_pRead));
  m_pRead += sizeof(T);
}

// ---- insertion ----

PN_Packet& PN_Packet::operator<<(const char* text) {
  if (text == nullptr) text = "";
  std::size_t n = std::strlen(text) + 1;
  if (n <= static_cast<std::size_t>(kFrameSize)) WriteData(text, static_cast<int>(n));
  return *this;
}

PN_Packet& PN_Packet::operator<<(const wchar_t* text) {
  if (text == nullptr) text = L"";
  std::size_t units = 0;
  while (text[units] != 0) ++units;
  ++units;  // the terminating zero unit
  if (units * 4 > static_cast<std::size_t>(m_pEnd - m_pWrite)) return *this;
  for (std::size_t i = 0; i < units; ++i) {
    // Zero-extended so a 16-bit wchar_t still puts 32-bit units on the wire.
    Write_Value<uint32_t>(static_cast<uint32_t>(static_cast<std::make_unsigned_t<wchar_t>>(text[i])));
  }
  return *this;
}

PN_Packet& PN_Packet::operator<<(bool v) {
  Write_Value<uint8_t>(v ? 1 : 0);
  return *this;
}
PN_Packet& PN_Packet::operator<<(unsigned char v) {
  Write_Value<uint8_t>(v);
  return *this;
}
PN_Packet& PN_Packet::operator<<(char v) {
  Write_Value<uint8_t>(static_cast<uint8_t>(v));
  return *this;
}
PN_Packet& PN_Packet::operator<<(signed char v) {
  Write_Value<int8_t>(v);
  return *this;
}
PN_Packet& PN_Packet::operator<<(short v) {
  Write_Value<int16_t>(v);
  return *this;
}
PN_Packet& PN_Packet::operator<<(unsigned short v) {
  Write_Value<uint16_t>(v);
  return *this;
}
PN_Packet& PN_Packet::operator<<(int v) {
  Write_Value<int32_t>(v);
  return *this;
}
PN_Packet& PN_Packet::operator<<(unsigned int v) {
  Write_Value<uint32_t>(v);
  return *this;
}
PN_Packet& PN_Packet::operator<<(long v) {
  Write_Value<int32_t>(static_cast<int32_t>(v));
  return *this;
}
PN_Packet& PN_Packet::operator<<(unsigned long v) {
  Write_Value<uint32_t>(static_cast<uint32_t>(v));
  return *this;
}

PN_Packet& PN_Packet::operator<<(float v) {
  static_assert(sizeof(float) == 4, "float must be IEEE-754 single precision");
  uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  Write_Value<uint32_t>(bits);
  return *this;
}

PN_Packet& PN_Packet::operator<<(const PN_Packet& inner) {
  int n = std::min<int>(inner.Get_Length(), kMaxPayload);
  if (8 + n > m_pEnd - m_pWrite) return *this;
  char header[8];
  Put_LE<uint32_t>(header, inner.Get_Type());
  Put_LE<uint32_t>(header + 4, static_cast<uint32_t>(n));
  WriteData(header, 8);
  // n was taken before the header grew, so nesting a packet into itself
  // copies its old payload, which the append does not touch.
  WriteData(inner.m_pData, n);
  return *this;
}

// ---- extraction ----

PN_Packet& PN_Packet::operator>>(bool& v) {
  if (Get_Remaining() < 1) return *this;
  v = *m_pRead != 0;
  ++m_pRead;
  return *this;
}

PN_Packet& PN_Packet::operator>>(unsigned char& v) {
  Read_Value(v);
  return *this;
}
PN_Packet& PN_Packet::operator>>(char& v) {
  Read_Value(v);
  return *this;
}
PN_Packet& PN_Packet::operator>>(signed char& v) {
  Read_Value(v);
  return *this;
}
PN_Packet& PN_Packet::operator>>(short& v) {
  Read_Value(v);
  return *this;
}
PN_Packet& PN_Packet::operator>>(unsigned short& v) {
  Read_Value(v);
  return *this;
}
PN_Packet& PN_Packet::operator>>(int& v) {
  Read_Value(v);
  return *this;
}
PN_Packet& PN_Packet::operator>>(unsigned int& v) {
  Read_Value(v);
  return *this;
}

PN_Packet& PN_Packet::operator>>(long& v) {
  int32_t w = 0;
  if (Get_Remaining() < 4) return *this;
  Read_Value(w);
  v = w;
  return *this;
}

PN_Packet& PN_Packet::operator>>(unsigned long& v) {
  uint32_t w = 0;
  if (Get_Remaining() < 4) return *this;
  Read_Value(w);
  v = w;
  return *this;
}

PN_Packet& PN_Packet::operator>>(float& v) {
  uint32_t bits = 0;
  if (Get_Remaining() < 4) return *this;
  Read_Value(bits);
  std::memcpy(&v, &bits, sizeof v);
  return *this;
}

PN_Packet& PN_Packet::operator>>(PN_Packet& inner) {
  int remaining = Get_Remaining();
  if (remaining < 8) return *this;
  uint32_t type = Get_LE<uint32_t>(m_pRead);
  uint32_t n = Get_LE<uint32_t>(m_pRead + 4);
  if (n > static_cast<uint32_t>(remaining - 8)) return *this;
  const char* src = m_pRead + 8;
  m_pRead += 8 + n;
  inner.Set_Type(static_cast<unsigned short>(type & 0xFFFFu));
  inner.WriteData(src, static_cast<int>(n));
  return *this;
}

PN_Packet& PN_Packet::Read_Text(char* dst, std::size_t capacity) {
  int remaining = Get_Remaining();
  const void* nul = std::memchr(m_pRead, 0, static_cast<std::size_t>(remaining));
  if (nul == nullptr) return *this;  // no terminator inside the payload
  std::size_t len = static_cast<std::size_t>(static_cast<const char*>(nul) - m_pRead);
  if (dst != nullptr && capacity > 0) {
    std::size_t copy = std::min(len, capacity - 1);
    std::memcpy(dst, m_pRead, copy);
    dst[copy] = '\0';
  }
  m_pRead += len + 1;
  return *this;
}

PN_Packet& PN_Packet::Read_Text(wchar_t* dst, std::size_t capacity) {
  std::size_t units = static_cast<std::size_t>(Get_Remaining()) / 4;
  std::size_t len = 0;
  while (len < units && Get_LE<uint32_t>(m_pRead + 4 * len) != 0) ++len;
  if (len == units) return *this;  // no zero unit inside the payload
  if (dst != nullptr && capacity > 0) {
    std::size_t copy = std::min(len, capacity - 1);
    for (std::size_t i = 0; i < copy; ++i) {
      dst[i] = static_cast<wchar_t>(Get_LE<uint32_t>(m_pRead + 4 * i));
    }
    dst[copy] = 0;
  }
  m_pRead += 4 * (len + 1);
  return *this;
}
