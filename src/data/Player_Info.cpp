#include "data/Player_Info.h"

#include <cstring>

Player_Info g_PLAYER_INFO;

void Friend_Info::Clear() { *this = Friend_Info{}; }

void Friend_List::Reset() {
  for (auto& f : m_Friend) f.Clear();
  m_Count = 0;
}

Friend_Info* Friend_List::Find(int player_index) {
  if (player_index < 0) return nullptr;
  for (auto& f : m_Friend) {
    if (f.m_Player_Index == player_index) return &f;
  }
  return nullptr;
}

bool Friend_List::Add(const Friend_Info& entry) {
  if (entry.m_Player_Index < 0) return false;
  for (auto& f : m_Friend) {
    if (f.m_Player_Index == -1) {
      f = entry;
      f.m_Nick[NICK_SIZE - 1] = '\0';
      if (m_Count < FRIEND_MAX) ++m_Count;
      return true;
    }
  }
  return false;
}

bool Friend_List::Remove(int player_index) {
  Friend_Info* f = Find(player_index);
  if (f == nullptr) return false;
  f->Clear();
  if (m_Count > 0) --m_Count;
  return true;
}

void Player_Info::Restore_Initial() {
  std::memset(m_Nick, 0, sizeof m_Nick);
  std::memset(m_Request_Nick, 0, sizeof m_Request_Nick);
  m_Player_Index = -1;
  m_Other_Player = 0;
  m_Gender = 0;
  m_Age = 10;
  m_Area1 = m_Area2 = 0;
  m_Level = 0;
  m_Exp = m_Exp_Max = m_Jewel = m_Money = s_Heart = 0;
  std::memset(m_Grade, 0, sizeof m_Grade);
  std::memset(m_Buy_Level, 0, sizeof m_Buy_Level);
  std::memset(m_Wear_Item, 0, sizeof m_Wear_Item);
  m_Friend_List.Reset();
  std::memset(m_Status, 0, sizeof m_Status);
  m_Feel = 0;
  m_Review = 0;
  m_Heart_Gift_Time = m_Heart_Time = s_fCouple_Time_Respawn = m_Invite_Time = 0;
  m_Select_Index = m_Select_Part = 0;
  std::memset(m_Buy_Confirm, 0, sizeof m_Buy_Confirm);
  s_friend_count = 0;
  m_Friend_Deleted = 0;
  std::memset(m_Friend_Deleted_Nick, 0, sizeof m_Friend_Deleted_Nick);
  m_Player_Value_A = 0;
  m_Update_Value = 0;
  s_My_Profile.store(0);
  m_Picture_Cancel = 0;
  std::memset(m_Player_Value, 0, sizeof m_Player_Value);
  s_Post = 0;
  m_Quit_Ad_Shown = 0;
  std::memset(m_Lobby_Count, 0, sizeof m_Lobby_Count);
  m_Lobby_Ticked = 0;
  m_Alive_Time = 20;
}
