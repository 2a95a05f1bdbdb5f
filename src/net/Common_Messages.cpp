#include "net/Common_Messages.h"

#include <sodium.h>

#include <cmath>
#include <cstring>

#include "data/ACCOUNT_INFO.h"
#include "data/Account_Files.h"
#include "base/Game_Log.h"
#include "data/Global_Keys.h"
#include "data/PUSH_INFO.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "net/Packet_Types.h"

namespace {

// Starts over at the result code and reads it; false if the payload is empty.
bool read_result(PN_Packet& p, unsigned char& result) {
  p.ReUse();
  if (p.Get_Remaining() < 1) return false;
  p >> result;
  return true;
}

}  // namespace

Connect_Message g_Decode_Connect(PN_Packet& p) {
  Connect_Message c;
  if (!read_result(p, c.m_Result)) return c;
  if (p.Get_Remaining() < 4) return c;
  p >> c.m_Key_Flag;
  if (c.m_Key_Flag != 1) return c;
  if (p.Get_Remaining() < KEY_SEED_SIZE) {
    g_Log("PT_SC_CONNECT: key flag 1 but only %d of %d seed bytes; connection stays unkeyed",
          p.Get_Remaining(), KEY_SEED_SIZE);
    return c;
  }
  c.m_Seed_Follows = true;
  return c;
}

Friend_Update_Result g_Process_Friend_Update(PN_Packet& p, Friend_List& list) {
  unsigned char result = 0;
  if (!read_result(p, result) || p.Get_Remaining() < 1 + 4) return Friend_Update_Result::Truncated;
  unsigned char code = 0;
  int player_index = -1;
  p >> code >> player_index;

  switch (code) {
    case FRIEND_UPDATE_ADD: {
      Friend_Info entry;
      entry.m_Player_Index = player_index;
      const int before = p.Get_Read_Offset();
      p >> entry.m_Nick;  // cut to 63 bytes if longer
      if (p.Get_Read_Offset() == before) return Friend_Update_Result::Truncated;
      if (p.Get_Remaining() < 2 + 7) return Friend_Update_Result::Truncated;
      p >> entry.m_Gender >> entry.m_Level;
      p.ReadData(entry.m_Wear_Item, sizeof entry.m_Wear_Item);
      if (player_index < 0) {
        g_Log("PT_SC_FRIEND_UPDATE: add with player index %d dropped", player_index);
        return Friend_Update_Result::Bad_Index;
      }
      if (!list.Add(entry)) {
        g_Log("PT_SC_FRIEND_UPDATE: friend list full, add of %d dropped", player_index);
        return Friend_Update_Result::List_Full;
      }
      return Friend_Update_Result::Added;
    }
    case FRIEND_UPDATE_REMOVE:
      return list.Remove(player_index) ? Friend_Update_Result::Removed
                                       : Friend_Update_Result::Not_In_List;
    case FRIEND_UPDATE_STATE: {
      if (p.Get_Remaining() < 1) return Friend_Update_Result::Truncated;
      unsigned char online = 0;
      p >> online;
      Friend_Info* f = list.Find(player_index);
      if (f == nullptr) return Friend_Update_Result::Not_In_List;
      f->m_Online = online;
      return Friend_Update_Result::State_Changed;
    }
    default:
      return Friend_Update_Result::Unknown_Code;
  }
}

bool g_Process_Heart_Time(PN_Packet& p, Player_Info& player) {
  unsigned char result = 0;
  if (!read_result(p, result) || p.Get_Remaining() < 4 + 4) return false;
  int hearts = 0;
  float timer = 0;
  p >> hearts >> timer;
  if (!std::isfinite(timer)) {
    g_Log("PT_SC_HEART_TIME: heart timer is not a number; ignored");
    return false;
  }
  player.s_Heart = hearts;
  player.m_Heart_Time = timer;
  return true;
}

void g_Build_Alive(PN_Packet& p) {
  p.Clear();
  p.Set_Type(PT_CS_ALIVE);
  p << g_byKey;
}

void g_Build_Heart_Time(PN_Packet& p) {
  p.Clear();
  p.Set_Type(PT_CS_HEART_TIME);
  p << g_byKey;
}

bool g_Build_Push_Token(PN_Packet& p) {
  p.Clear();
  char token[PUSH_TOKEN_SIZE];
  if (!g_PUSH_INFO.Take_Token(token, sizeof token)) return false;
  p.Set_Type(PT_CS_PUSH_TOKEN);
  p << g_byKey << CLIENT_PLATFORM << static_cast<const char*>(token);
  sodium_memzero(token, sizeof token);
  return true;
}

void g_Apply_Logout_Records() {
  g_SERVER_CHANNEL_Index = -1;
  g_Delete_Account_Files();
  g_ACCOUNT_INFO.m_Login_Step.store(0);
  g_ACCOUNT_INFO.m_Login_Type.store(0);
}
