// Game_State: the one owner of the shared records.
//
// Every record the screens share (settings and catalogues, the player, the
// account, the push token, the server and channel tables, the day's events,
// the notices, the present recipient, the session key and the values passed
// between screens) is a member of one Game_State. The screens keep using the
// records' own names, which are references into it:
//
//   g_PLAYER_INFO.m_Money = 10;              // == g_Game_State().m_Player.m_Money
//   g_Reset_All_Records();                   // a fresh Game_State, defaults kept
//
// The reset assigns a freshly built value, so a member added here is reset
// without further code. The default server (g_Set_Default_Server) is a setting
// of the program, not of the session: the reset writes it into the fresh
// server and channel tables. The texts, banned words and resource tables are
// loaded data, not session state, and stay where they are.
//
// The host bridge stores into single atomic fields from its own threads; a
// reset writes each of them with one atomic store (Atomic_Field), never by
// destroying and rebuilding the object under the host's feet.
#pragma once

#include "data/ACCOUNT_INFO.h"
#include "data/EVENT_INFO.h"
#include "data/Global_Keys.h"
#include "data/Info.h"
#include "data/NOTICE_TEXT_INFO.h"
#include "data/PUSH_INFO.h"
#include "data/Player_Info.h"
#include "data/Present_Info.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "data/SERVER_INFO.h"
#include "data/Screen_Globals.h"

struct Game_State {
  Info m_Info;                     // g_Info
  Player_Info m_Player;            // g_PLAYER_INFO
  ACCOUNT_INFO m_Account;          // g_ACCOUNT_INFO
  PUSH_INFO m_Push;                // g_PUSH_INFO
  EVENT_INFO m_Event;              // g_EVENT_INFO
  Notice_Text_Info m_Notice_Text;  // g_NOTICE_TEXT_INFO
  Present_Info m_Present;          // g_PRESENT_INFO

  SERVER_INFO m_Server[SERVER_INFO_MAX];              // g_SERVER_INFO
  int m_Server_Count_Max = 0;                         // g_SERVER_INFO_Count_Max
  SERVER_CHANNEL_INFO m_Channel[SERVER_CHANNEL_MAX];  // g_SERVER_CHANNEL_INFO
  int m_Channel_Count_Max = 0;                        // g_SERVER_CHANNEL_Count_Max
  int m_Channel_Index = -1;                           // g_SERVER_CHANNEL_Index
  int m_Channel_Show = CHANNEL_SHOW_START;            // g_SERVER_CHANNEL_Show

  unsigned char m_byKey = 0;                                // g_byKey
  unsigned char m_byOS_Version = OS_VERSION_THIS_PLATFORM;  // g_byOS_Version

  int m_List_Scene_ID = 0;   // g_List_Scene_ID
  int m_Shop_Tab_Index = 0;  // g_Shop_Tab_Index
  int m_Quiz_Out = 0;        // g_Quiz_Out
};

// The game state of this process.
Game_State& g_Game_State();

// Every shared record back to its values at program start: the game state is
// replaced by a freshly built one (secrets wiped first). Kept: the default
// server setting; the files on disk are not touched. Main thread only.
void g_Reset_All_Records();
