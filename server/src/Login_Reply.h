// Login_Reply: PT_SC_LOGIN with result 0, from the player's row and the
// server's configuration.
//
//   Login_Reply r;  r.key = k;  r.player = row;  r.friends = ...;
//   PN_Packet p;
//   g_Write_Login_Reply(p, r, config);
//
// The wire layout is Msg_SC_Login's (net/messages/Account_Codecs.h). The
// team-play cool-down, the player values A..D, the last two grade words, the
// unused shop fields and the update value are sent as 0.
//
// The frame holds 8188 payload bytes: notices that would not fit behind the
// friends are left out (logged), never cut.
#pragma once

#include <vector>

#include "Friend_Entry.h"
#include "Game_Database.h"
#include "Server_Config.h"
#include "net/PN_Packet.h"
#include "net/messages/Account_Codecs.h"

struct Login_Reply {
  unsigned char key = 0;
  Player_Row player;
  float gift_cooldown = 0;
  float heart_timer = 0;
  std::vector<Friend_Entry> friends;
  int events[4] = {};          // attendance jewels of today, review jewels, coupon switch, bonus percent
  int lobby_counters[4] = {};  // unread posts, online players, OX rooms, multiple-choice switch
};

Msg_SC_Login g_Login_Reply_Message(const Login_Reply& r, const Server_Config& cfg);
// The message above, encoded into `p` (cleared first).
void g_Write_Login_Reply(PN_Packet& p, const Login_Reply& r, const Server_Config& cfg);
