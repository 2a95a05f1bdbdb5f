// Present_Info: the recipient of a present being bought (g_PRESENT_INFO).
//
// The profile panel sets it before opening the shop; the shop sends the
// purchase to that player and calls Reset afterwards.
#pragma once

struct Present_Info {
  int m_Player_Index = -1;  // -1 = not buying a present
  char m_Nick[64] = {};

  // No recipient: index -1 and an empty name.
  void Reset();
};

// Part of the game state (data/Game_State.h), which owns and resets it.
extern Present_Info& g_PRESENT_INFO;
