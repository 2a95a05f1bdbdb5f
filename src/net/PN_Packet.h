// PN_Packet: one frame of the game protocol with typed, stream-style access.
//
// A frame is a 4-byte header (16-bit payload length, 16-bit message type,
// both little-endian) and at most 8188 payload bytes, held in a fixed 8192-byte
// buffer inside the object (no heap). Values are inserted and extracted in
// wire order:
//
//   PN_Packet p(PT_CS_ALIVE);              // or: PN_Packet p; p.Set_Type(t);
//   p << g_byKey << nValue << "text";
//   gp_NT_Socket->Send_Packet(p);
//
//   PN_Packet r;  r.CopyToBuffer(frame, frameLen);
//   unsigned char result = 0;  char name[32] = "";
//   r >> result >> name;                   // capacity taken from the array
//
// Writes and reads are all-or-nothing: a value that does not fit (write) or
// is not wholly inside the payload (read) is dropped, the destination keeps
// its previous value and the cursor stays where it was. No error state is
// kept, so a later shorter read may still succeed.
//
// Text extraction always knows the destination's capacity (array overloads or
// an explicit size). A text longer than capacity-1 is truncated to capacity-1
// bytes plus a NUL, and the read cursor still moves past the whole wire text,
// so the fields after it decode normally. A capacity of 0 copies nothing but
// still skips the text. A text whose NUL is not inside the payload is not
// extracted at all. There is deliberately no `>> char*` without a capacity.
//
// Wide text travels as 32-bit code units whatever the width of wchar_t.
// `long` / `unsigned long` travel as 32 bits whatever the platform's long.
//
// Not thread-safe; a packet belongs to one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

class PN_Packet {
 public:
  static constexpr int kFrameSize = 8192;
  static constexpr int kHeaderSize = 4;
  static constexpr int kMaxPayload = kFrameSize - kHeaderSize;  // 8188

  PN_Packet();
  explicit PN_Packet(unsigned short type);
  PN_Packet(const PN_Packet& other);
  // Makes this packet an exact copy of the other one (header, payload and
  // written count), cursors at the payload start, as copy construction does.
  PN_Packet& operator=(const PN_Packet& other);
  ~PN_Packet() = default;

  // Zero the frame, cursors to the payload start, written count 0.
  void Clear();
  // Cursors back to the payload start, header and contents kept.
  void ReUse();
  // Take a complete received frame (header included). len is clamped to
  // [0, 8192]; the written count becomes len - 4 (0 for a short frame) and
  // the write cursor stands after the copied payload, so appends follow it.
  void CopyToBuffer(const char* bytes, int len);

  // All-or-nothing raw access (see the header comment).
  void WriteData(const void* src, int n);
  void ReadData(void* dst, int n);

  // Header fields.
  unsigned short Get_Length() const;  // payload length from the header
  unsigned short Get_Type() const;
  void Set_Type(unsigned short type);
  // Whole frame length as sent: payload length + 4.
  int Get_Frame_Size() const { return Get_Length() + kHeaderSize; }

  // Raw frame access (for the connection: send, scramble, queue). Raw writes
  // belong inside the header and payload (the first Get_Frame_Size() bytes).
  char* Get_Buffer() { return m_Buffer; }
  const char* Get_Buffer() const { return m_Buffer; }
  // Payload bytes inserted since Clear (CopyToBuffer: copied length - 4).
  int Get_Written() const { return m_Written; }
  // Bytes left for extraction inside the payload.
  int Get_Remaining() const;
  // Offset of the read cursor from the payload start.
  int Get_Read_Offset() const { return static_cast<int>(m_pRead - m_pData); }

  // ---- insertion ----
  PN_Packet& operator<<(const char* text);     // bytes up to and with the NUL
  PN_Packet& operator<<(const wchar_t* text);  // 32-bit units with the zero
  PN_Packet& operator<<(bool v);
  PN_Packet& operator<<(unsigned char v);
  PN_Packet& operator<<(char v);
  PN_Packet& operator<<(signed char v);
  PN_Packet& operator<<(short v);
  PN_Packet& operator<<(unsigned short v);
  PN_Packet& operator<<(int v);
  PN_Packet& operator<<(unsigned int v);
  PN_Packet& operator<<(long v);           // 32-bit on the wire
  PN_Packet& operator<<(unsigned long v);  // 32-bit on the wire
  PN_Packet& operator<<(float v);
  PN_Packet& operator<<(const PN_Packet& inner);  // type32, length32, payload

  // ---- extraction ----
  PN_Packet& operator>>(bool& v);  // any non-zero byte reads as true
  PN_Packet& operator>>(unsigned char& v);
  PN_Packet& operator>>(char& v);
  PN_Packet& operator>>(signed char& v);
  PN_Packet& operator>>(short& v);
  PN_Packet& operator>>(unsigned short& v);
  PN_Packet& operator>>(int& v);
  PN_Packet& operator>>(unsigned int& v);
  PN_Packet& operator>>(long& v);           // sign-extended from 32 bits
  PN_Packet& operator>>(unsigned long& v);  // zero-extended from 32 bits
  PN_Packet& operator>>(float& v);
  // Appends the inner payload to `inner` with WriteData and stores the low 16
  // bits of the wire type in its header. A nested length beyond what remains
  // of this payload (or beyond one frame) is not extracted.
  PN_Packet& operator>>(PN_Packet& inner);

  // Text with an explicit capacity in bytes / in wchar_t units (see top).
  PN_Packet& Read_Text(char* dst, std::size_t capacity);
  PN_Packet& Read_Text(wchar_t* dst, std::size_t capacity);

  template <std::size_t N>
  PN_Packet& operator>>(char (&dst)[N]) {
    return Read_Text(dst, N);
  }
  template <std::size_t N>
  PN_Packet& operator>>(wchar_t (&dst)[N]) {
    return Read_Text(dst, N);
  }

 private:
  // Length of the prefix that may be non-zero: what m_Dirty records plus the
  // frame the header describes (raw writes), at most kFrameSize.
  int Get_Touched() const;

  template <typename T>
  void Write_Value(T v);
  template <typename T>
  void Read_Value(T& v);

  char m_Buffer[kFrameSize];
  char* m_pData = nullptr;   // payload start, always m_Buffer + 4
  char* m_pRead = nullptr;   // next byte to extract
  char* m_pWrite = nullptr;  // next byte to insert; always m_pData + m_Written
  char* m_pEnd = nullptr;    // end of the frame
  int32_t m_Written = 0;
  // Bytes [m_Dirty, 8192) are known to be zero apart from raw writes inside
  // the header's frame (see Get_Touched), so Clear, CopyToBuffer and copies
  // handle only what may have been touched instead of the whole frame.
  int m_Dirty = kFrameSize;
};
