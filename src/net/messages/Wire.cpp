/*
 * Does the decoder's work that needs no template: choosing the reading side, rewinding the packet,
 * and checking texts and byte runs against the remaining payload before the packet's cursor moves.
 * The first failure sticks, so later reads do nothing.
 */
#include "net/messages/Wire.h"

#include "base/Game_Log.h"
#include "net/Packet_Types.h"

Wire_Reader_Side g_Wire_Reader_Of(unsigned short type) {
  const Packet_Type_Info* info = g_Find_Packet_Type(type);
  // An unknown type gets the stricter side, where over-long texts and lists are refused, not cut.
  return info != nullptr && info->m_Direction == PACKET_DIR_SC ? Wire_Reader_Side::Client : Wire_Reader_Side::Server;
}

Wire_Reader::Wire_Reader(PN_Packet& p, Wire_Reader_Side side) : m_Packet(p), m_Side(side) { m_Packet.ReUse(); }

void Wire_Reader::Read_Text(char* dst, std::size_t capacity) {
  if (!Ok()) return;
  const int remaining = m_Packet.Get_Remaining();
  const char* at = m_Packet.Get_Buffer() + PN_Packet::kHeaderSize + m_Packet.Get_Read_Offset();
  // The search stops at the payload's end, so stale buffer bytes cannot end a text.
  const void* nul = remaining > 0 ? std::memchr(at, '\0', static_cast<std::size_t>(remaining)) : nullptr;
  if (nul == nullptr) return Fail("text without its end inside the message");
  const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(nul) - at);
  // The NUL counts: with capacity 64, 63 bytes fit and 64 are refused.
  if (length + 1 > capacity && m_Side == Wire_Reader_Side::Server) return Fail("text longer than its field");
  m_Packet.Read_Text(dst, capacity);  // cuts to the field and moves past the whole text
}

void Wire_Reader::Read_Bytes(void* dst, std::size_t n) {
  if (!Ok()) return;
  if (m_Packet.Get_Remaining() < static_cast<int>(n)) return Fail("message cut short");
  m_Packet.ReadData(dst, static_cast<int>(n));
}

void g_Wire_Log_Refused(unsigned short type, const char* why) {
  g_Log("%s (%u) refused: %s", g_Packet_Type_Name(type), static_cast<unsigned>(type), why);
}

void g_Wire_Log_Too_Big(unsigned short type) {
  g_Log("%s (%u): message does not fit one frame", g_Packet_Type_Name(type), static_cast<unsigned>(type));
}

// For 300 rooms, sent is 300 and kept 256.
void g_Wire_Log_List_Cut(long long sent, std::size_t kept) {
  g_Log("list of %lld entries: the first %zu are kept", sent, kept);
}
