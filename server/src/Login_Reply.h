// Login_Reply: the payload of PT_SC_LOGIN with result 0.
//
//   Login_Reply r;  r.key = k;  r.player = row;  r.friends = ...;
//   PN_Packet p(PT_SC_LOGIN);
//   g_Write_Login_Reply(p, r, config);
//
// Wire order: result 0, key byte, int player index, text nickname, bytes
// gender, age, area 1, area 2, level, ints exp, exp needed, jewels, money,
// hearts, byte feel, text status, 4 words grade (grade value, wins, 0, 0), byte
// review, floats heart-gift cool-down, heart timer, team-play cool-down, ints
// player values A..D, int OX room capacity, int friend count + the friends
// (Friend_Entry), 7 x (byte bought level, byte worn item), bytes OX question
// and answer seconds, 6 shop rows (int money amount, int money price, int
// heart amount, int heart price, word 0, float 0, word jewel amount, float
// jewel price), int notice count + the notices, 4 ints event values, words
// settings word and maximum hearts, 4 ints lobby counters, int update value.
//
// The frame holds 8188 payload bytes: notices that would not fit behind the
// friends are left out (logged), never cut.
#pragma once

#include <vector>

#include "Friend_Entry.h"
#include "Game_Database.h"
#include "Server_Config.h"
#include "net/PN_Packet.h"

struct Login_Reply {
  unsigned char key = 0;
  Player_Row player;
  float gift_cooldown = 0;
  float heart_timer = 0;
  std::vector<Friend_Entry> friends;
  int events[4] = {};         // attendance jewels of today, review jewels, coupon switch, bonus percent
  int lobby_counters[4] = {}; // unread posts, online players, OX rooms, multiple-choice switch
};

void g_Write_Login_Reply(PN_Packet& p, const Login_Reply& r, const Server_Config& cfg);
