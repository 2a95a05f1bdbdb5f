// SERVER_CHANNEL_INFO: the server channel table (g_SERVER_CHANNEL_INFO) and
// the channel choice.
//
// The title's channel step fills the table from the downloaded channel list;
// the channel button copies the chosen entry's address into g_SERVER_INFO and
// remembers its number in g_SERVER_CHANNEL_Index, which survives title
// restarts and is forgotten (-1) on logout. The popup keeps the widgets of
// each row itself; this table holds only the data, so it builds without the
// engine.
#pragma once

#include "data/SERVER_INFO.h"

inline constexpr int SERVER_CHANNEL_MAX = 100;
inline constexpr int CHANNEL_NAME_SIZE = 32;

struct SERVER_CHANNEL_INFO {
  int m_Channel = 0;  // number from the channel list; the tag of its button
  char m_Name[CHANNEL_NAME_SIZE] = {};
  char m_Address[SERVER_ADDRESS_SIZE] = "127.0.0.1";
  int m_Port = SERVER_DEFAULT_PORT;
  unsigned char m_Open = 0;  // 1 when the list's open flag is not 0
  int m_Users = 0;
  int m_Capacity = 0;
};

// Values of g_SERVER_CHANNEL_Show (the popup's step).
enum Channel_Show_Step {
  CHANNEL_SHOW_START = 0,  // start a fetch
  CHANNEL_SHOW_FETCH = 1,  // fetch now
  CHANNEL_SHOW_DONE = 2,   // fetched
  CHANNEL_SHOW_IDLE = 3,
};

// Parts of the game state (data/Game_State.h), which owns and resets them.
extern SERVER_CHANNEL_INFO (&g_SERVER_CHANNEL_INFO)[SERVER_CHANNEL_MAX];
extern int& g_SERVER_CHANNEL_Count_Max;  // channels shown
extern int& g_SERVER_CHANNEL_Index;      // chosen channel number, -1 = none
extern int& g_SERVER_CHANNEL_Show;       // Channel_Show_Step
