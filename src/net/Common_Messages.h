// Common_Messages: the messages every screen shares, as functions over the
// shared records, so the scene base only wires them to its dispatch.
//
//   PN_Packet p;  p.CopyToBuffer(head, size);
//   switch (p.Get_Type()) {
//     case PT_SC_CONNECT: {
//       const Connect_Message c = g_Decode_Connect(p);
//       if (c.m_Seed_Follows) gp_NT_Socket->Set_PW_Seed(c.m_Seed);
//       Connect_End();
//       break;
//     }
//     case PT_SC_FRIEND_UPDATE: g_Process_Friend_Update(p); return true;
//     case PT_SC_HEART_TIME:    g_Process_Heart_Time(p);    return false;  // passed on
//     case PT_SC_LOGOUT:        g_Apply_Logout_Records(); ...close, logo screen...
//   }
//   PN_Packet alive;  g_Build_Alive(alive);  gp_NT_Socket->Send_Packet(alive);
//
// Each function decodes its message whole with its codec (net/messages/
// Common_Codecs.h), from the first payload byte, so it does not matter how
// far the caller has read, and then applies it to the records: a message cut
// short or malformed is refused whole (logged) and changes nothing.
#pragma once

#include "data/Player_Info.h"
#include "net/PN_Packet.h"
#include "net/messages/Common_Codecs.h"
#include "net/messages/Friend_Entry_Codec.h"

inline constexpr int KEY_SEED_SIZE = WIRE_KEY_SEED_SIZE;
inline constexpr int CLIENT_PLATFORM = WIRE_CLIENT_PLATFORM;  // the platform number of the push-token report

// PT_SC_CONNECT (4): result code, int key flag, 32 seed bytes when the flag is 1.
struct Connect_Message {
  unsigned char m_Result = 0;          // not examined
  int m_Key_Flag = 0;                  // stays 0 when the message is refused
  bool m_Seed_Follows = false;         // flag 1 and all 32 seed bytes present
  uint8_t m_Seed[KEY_SEED_SIZE] = {};  // with m_Seed_Follows, for NT_Socket::Set_PW_Seed
};

// Reads the key message. A message cut short (a flag of 1 with fewer than 32
// seed bytes, or no whole flag) is logged and gives no seed and flag 0 (the
// connection stays plain rather than keyed with a half-read seed).
Connect_Message g_Decode_Connect(PN_Packet& p);

// What a friend update did to the list.
enum class Friend_Update_Result {
  Added,
  Removed,
  State_Changed,
  List_Full,     // add with no free entry: dropped
  Not_In_List,   // remove or state change for an unknown player: nothing
  Unknown_Code,  // any other sub-code: nothing
  Bad_Index,     // add with a negative player index (would look free): dropped
  Truncated,     // the message was cut short or malformed (refused whole): nothing changed
};

// PT_SC_FRIEND_UPDATE (73): result code, byte sub-code, int player index, then
//   10: text nickname (at most 63 characters), byte gender, byte IQ level,
//       7 avatar bytes;
//   30: byte online.
// The message is taken only whole: a missing nickname terminator, gender,
// level, any of the 7 avatar bytes, the online byte of a state change or the
// player index drops it (Truncated). A nickname longer than 63 bytes is cut
// to 63 (the friend is still added). The message counts as handled whatever
// the result.
Friend_Update_Result g_Process_Friend_Update(PN_Packet& p, Friend_List& list = g_PLAYER_INFO.m_Friend_List);

// A friend list as the login reply and PT_SC_FRIEND_LIST carry it replaces
// `list`: entries in order, the rest cleared. The codecs keep the count
// within the list's capacity.
// One friend entry of a message into a record entry.
void g_Store_Friend(const Wire_Friend_Entry& e, Friend_Info& f);
template <std::size_t Max>
void g_Store_Friend_List(const Wire_List<Wire_Friend_Entry, Max>& entries, Friend_List& list) {
  static_assert(Max <= FRIEND_MAX, "a friend list message never holds more than the record");
  list.Reset();
  for (const Wire_Friend_Entry& e : entries) g_Store_Friend(e, list.m_Friend[list.m_Count++]);
}

// PT_SC_HEART_TIME (112): result code, int hearts, float seconds to the next
// heart. Both are stored together or not at all: a message without both
// fields, or with a timer that is not a finite number (it could never run
// out), changes nothing. True when stored. The dispatch still reports the
// message as not handled so the screen may react to it too.
bool g_Process_Heart_Time(PN_Packet& p, Player_Info& player = g_PLAYER_INFO);

// PT_CS_ALIVE (12): key byte only. `p` is cleared first.
void g_Build_Alive(PN_Packet& p);

// PT_CS_HEART_TIME (111): key byte only. `p` is cleared first.
void g_Build_Heart_Time(PN_Packet& p);

// PT_CS_PUSH_TOKEN (14): key byte, int 2, the token text. Takes the token
// waiting in g_PUSH_INFO (state 1 -> 2) and returns true; false (p cleared,
// nothing taken) when no token waits.
bool g_Build_Push_Token(PN_Packet& p);

// The record effects of PT_SC_LOGOUT (110): no channel chosen (-1), the three
// account files deleted, login step and type 0. Closing the connection and
// showing the logo screen belong to the scene base.
void g_Apply_Logout_Records();
