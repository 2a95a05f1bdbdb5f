// Packet_Reader: strict reading of a client message on the server.
//
// The client's PN_Packet forgives short messages (a failed read leaves the
// destination alone). The server must not act on half a message, so this
// reader remembers the first failure: a field missing from the payload, a text
// without its NUL inside the payload, or a text that does not fit the
// capacity of the client record it comes from. The handler reads every field
// and then checks Ok() once:
//
//   Packet_Reader r(p);                     // starts at the first payload byte
//   unsigned char key = r.U8();
//   std::string nick = r.Text(64);          // at most 63 bytes
//   int index = r.I32();
//   if (!r.Ok()) -> close the connection, log r.Error()
#pragma once

#include <cstdint>
#include <string>

#include "net/PN_Packet.h"

class Packet_Reader {
 public:
  explicit Packet_Reader(const PN_Packet& p);

  uint8_t U8();
  uint16_t U16();
  int32_t I32();
  float F32();
  // A NUL-terminated text of at most capacity-1 bytes.
  std::string Text(int capacity);
  void Bytes(void* out, int n);

  bool Ok() const { return m_Error == nullptr; }
  const char* Error() const { return m_Error ? m_Error : ""; }
  int Remaining() const { return m_Size - m_Pos; }

 private:
  bool Take(void* out, int n);

  const unsigned char* m_Data;
  int m_Size;
  int m_Pos = 0;
  const char* m_Error = nullptr;  // the first failure
};
