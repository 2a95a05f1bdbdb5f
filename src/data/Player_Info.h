// Player_Info: the player's own record (g_PLAYER_INFO) with the friend list.
//
// Filled by the login reply and by server messages, read by every screen on
// the main thread. The friend list holds 100 entries; a free entry has player
// index -1. Friend updates pushed by the server go through Friend_List:
//
//   g_PLAYER_INFO.m_Friend_List.Add(entry);     // false when all 100 are taken
//   g_PLAYER_INFO.m_Friend_List.Remove(index);  // false when not in the list
//
// s_My_Profile is written by the host bridge from its own thread (atomic).
#pragma once

#include "data/Atomic_Field.h"

inline constexpr int FRIEND_MAX = 100;
inline constexpr int NICK_SIZE = 64;  // text 64: at most 63 bytes and the NUL

// One friend of the friend list.
struct Friend_Info {
  int m_Player_Index = -1;  // -1 = free entry
  char m_Nick[NICK_SIZE] = {};
  unsigned char m_Online = 0;  // 0 or 1
  unsigned char m_Gender = 0;
  unsigned char m_Level = 0;   // IQ level
  unsigned short m_Grade = 0;  // grade value, mapped by Info::Get_Grade
  unsigned char m_Feel = 0;
  unsigned char m_Wear_Item[7] = {};  // the friend's avatar

  // Free: player index -1, every other field zero.
  void Clear();
};

struct Friend_List {
  Friend_Info m_Friend[FRIEND_MAX];
  int m_Count = 0;  // entries in use; set by the login reply and the friend list

  // All entries free and the count 0.
  void Reset();
  // The entry of that player, or nullptr. A negative index is never found
  // (it would match free entries).
  Friend_Info* Find(int player_index);
  // Copies `entry` into the first free entry and raises the count; false
  // (nothing changes) when no entry is free or the index is negative.
  bool Add(const Friend_Info& entry);
  // Frees the entry of that player and lowers the count (never below 0);
  // false when the player is not in the list.
  bool Remove(int player_index);
};

struct Player_Info {
  char m_Nick[NICK_SIZE] = {};
  char m_Request_Nick[NICK_SIZE] = {};  // player behind the last incoming request
  int m_Player_Index = -1;              // negative until logged in
  int m_Other_Player = 0;               // open profile popup or last request
  unsigned char m_Gender = 0;           // non-zero selects the male catalogue
  unsigned char m_Age = 10;             // 10, 20, ... 60
  unsigned char m_Area1 = 0;            // province index
  unsigned char m_Area2 = 0;            // regency index within the province
  unsigned char m_Level = 0;            // IQ level
  int m_Exp = 0;
  int m_Exp_Max = 0;
  int m_Jewel = 0;
  int m_Money = 0;
  int s_Heart = 0;
  unsigned short m_Grade[4] = {};     // [0] is the grade value
  unsigned char m_Buy_Level[7] = {};  // per part: items below it are owned
  unsigned char m_Wear_Item[7] = {};  // per part: the item shown
  Friend_List m_Friend_List;
  char m_Status[128] = {};
  unsigned char m_Feel = 0;          // 0 to 3
  unsigned char m_Review = 0;        // 0 never asked, 10 ask, 1 rewarded
  float m_Heart_Gift_Time = 0;       // cool-down, seconds
  float m_Heart_Time = 0;            // seconds until the next heart
  float s_fCouple_Time_Respawn = 0;  // team-play request cool-down
  float m_Invite_Time = 0;           // OX invitation answer timer
  int m_Select_Index = 0;            // shop pack or item of a pending purchase
  int m_Select_Part = 0;             // part of a pending item purchase (6 pet)
  int m_Buy_Confirm[2] = {};         // money, jewel item purchase confirmed
  int s_friend_count = 0;            // copy taken when the friend list arrives
  int m_Friend_Deleted = 0;
  char m_Friend_Deleted_Nick[NICK_SIZE] = {};
  int m_Player_Value_A = 0;           // the lobby tick sets it to 0
  int m_Update_Value = 0;             // stored only
  Atomic_Field<int> s_My_Profile{0};  // set by the host
  int m_Picture_Cancel = 0;           // 1: an arriving profile picture is not shown
  int m_Player_Value[3] = {};         // player values B, C, D
  int s_Post = 0;                     // a profile was opened from the post box
  int m_Quit_Ad_Shown = 0;
  int m_Lobby_Count[4] = {};
  int m_Lobby_Ticked = 0;
  float m_Alive_Time = 20;  // seconds to the next keep-alive

  // Everything back to the values at program start.
  void Restore_Initial();
};

// Part of the game state (data/Game_State.h), which owns and resets it.
extern Player_Info& g_PLAYER_INFO;
