/*
 * Translates between wire messages and the shared game records. On the way in, a codec decodes the
 * whole message into a local struct, and only then are its values checked and copied into the
 * caller's record, so a failed decode leaves that record alone. On the way out, the builders put
 * the current g_byKey into a message struct and encode it into the caller's packet, which the
 * caller then sends.
 */
#include "net/Common_Messages.h"

#include <sodium.h>

#include <cmath>
#include <cstring>

#include "base/Game_Log.h"
#include "data/ACCOUNT_INFO.h"
#include "data/Account_Files.h"
#include "data/Global_Keys.h"
#include "data/PUSH_INFO.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "net/Packet_Types.h"

static_assert(PUSH_TOKEN_SIZE == WIRE_PUSH_TOKEN_SIZE, "the push token field holds the token record");

Connect_Message g_Decode_Connect(PN_Packet& p) {
  Connect_Message c;
  Msg_SC_Connect m;
  if (!m.Decode(p)) return c;  // logged: no seed, the connection stays plain
  c.m_Result = m.m_Result;
  c.m_Key_Flag = m.m_Key_Flag;
  // Only a flag of exactly 1 announces a seed; with any other value m_Seed stays zeroed and must
  // not be used as a key.
  c.m_Seed_Follows = m.m_Key_Flag == 1;
  if (c.m_Seed_Follows) std::memcpy(c.m_Seed, m.m_Seed, sizeof c.m_Seed);
  return c;
}

Friend_Update_Result g_Process_Friend_Update(PN_Packet& p, Friend_List& list) {
  Msg_SC_Friend_Update m;
  if (!m.Decode(p)) return Friend_Update_Result::Truncated;

  switch (m.m_Code) {
    case FRIEND_UPDATE_ADD: {
      if (m.m_Player_Index < 0) {
        g_Log("PT_SC_FRIEND_UPDATE: add with player index %d dropped", m.m_Player_Index);
        return Friend_Update_Result::Bad_Index;
      }
      // An add sets neither online state, feel nor grade, so these keep the values a new
      // Friend_Info starts with.
      Friend_Info entry;
      entry.m_Player_Index = m.m_Player_Index;
      m.m_Nick.Copy_To(entry.m_Nick);
      entry.m_Gender = m.m_Gender;
      entry.m_Level = m.m_Level;
      std::memcpy(entry.m_Wear_Item, m.m_Wear, sizeof entry.m_Wear_Item);
      if (!list.Add(entry)) {
        g_Log("PT_SC_FRIEND_UPDATE: friend list full, add of %d dropped", m.m_Player_Index);
        return Friend_Update_Result::List_Full;
      }
      return Friend_Update_Result::Added;
    }
    case FRIEND_UPDATE_REMOVE:
      return list.Remove(m.m_Player_Index) ? Friend_Update_Result::Removed : Friend_Update_Result::Not_In_List;
    case FRIEND_UPDATE_STATE: {
      Friend_Info* f = list.Find(m.m_Player_Index);
      if (f == nullptr) return Friend_Update_Result::Not_In_List;
      f->m_Online = m.m_Online;
      return Friend_Update_Result::State_Changed;
    }
    default: return Friend_Update_Result::Unknown_Code;
  }
}

bool g_Process_Heart_Time(PN_Packet& p, Player_Info& player) {
  Msg_SC_Heart_Time m;
  if (!m.Decode(p)) return false;
  // Has to precede both stores: with a NaN timer, even a valid heart count in the same message is
  // not taken.
  if (!std::isfinite(m.m_Seconds)) {
    g_Log("PT_SC_HEART_TIME: heart timer is not a number; ignored");
    return false;
  }
  player.s_Heart = m.m_Hearts;
  player.m_Heart_Time = m.m_Seconds;
  return true;
}

void g_Build_Alive(PN_Packet& p) {
  Msg_CS_Alive m;
  m.m_Key = g_byKey;
  m.Encode(p);
}

void g_Build_Heart_Time(PN_Packet& p) {
  Msg_CS_Heart_Time m;
  m.m_Key = g_byKey;
  m.Encode(p);
}

bool g_Build_Push_Token(PN_Packet& p) {
  // Clearing before the token check means a false return leaves no earlier message in p.
  p.Clear();
  char token[PUSH_TOKEN_SIZE];
  // Taking the token uses it up, so a packet built here but never sent loses that report.
  if (!g_PUSH_INFO.Take_Token(token, sizeof token)) return false;
  Msg_CS_Push_Token m;
  m.m_Key = g_byKey;
  m.m_Token = static_cast<const char*>(token);
  m.Encode(p);
  // sodium_memzero is not optimised away, as a plain memset on locals about to go out of scope may
  // be. The token then remains only in p.
  sodium_memzero(token, sizeof token);
  sodium_memzero(&m, sizeof m);
  return true;
}

void g_Apply_Logout_Records() {
  g_SERVER_CHANNEL_Index = -1;
  g_Delete_Account_Files();
  g_ACCOUNT_INFO.m_Login_Step.store(0);
  g_ACCOUNT_INFO.m_Login_Type.store(0);
}

// Overwrites every field it handles, including the online state, feel and grade that an add leaves
// alone.
void g_Store_Friend(const Wire_Friend_Entry& e, Friend_Info& f) {
  f.m_Player_Index = e.m_Player_Index;
  e.m_Nick.Copy_To(f.m_Nick);
  f.m_Online = e.m_Online;
  f.m_Gender = e.m_Gender;
  f.m_Level = e.m_Level;
  f.m_Feel = e.m_Feel;
  f.m_Grade = e.m_Grade;
  std::memcpy(f.m_Wear_Item, e.m_Wear, sizeof f.m_Wear_Item);
}
