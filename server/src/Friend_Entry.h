// Friend_Entry: one friend as the login reply and the friend list carry it.
//
//   std::vector<Friend_Entry> list;
//   g_Load_Friend_Entries(db, hub, player_index, list);   // online from the hub
//   for (const Friend_Entry& f : list) message.m_Friends.push_back(g_Wire_Friend_Entry(f));
//
// The wire form is the friend entry codec's (Wire_Friend_Entry).
#pragma once

#include <string>
#include <vector>

#include "Connection_Hub.h"
#include "Game_Database.h"
#include "net/PN_Packet.h"
#include "net/messages/Friend_Entry_Codec.h"

inline constexpr int FRIEND_LIMIT = WIRE_FRIEND_MAX;  // entries of the client's friend list

struct Friend_Entry {
  int player_index = 0;
  std::string nick;
  unsigned char online = 0, gender = 0, level = 0, feel = 0;
  unsigned short grade = 0;
  unsigned char wear[7] = {};
};

// At most FRIEND_LIMIT entries, in the order the friendships were made.
Db_Result g_Load_Friend_Entries(Game_Database& db, Connection_Hub& hub, int player_index,
                                std::vector<Friend_Entry>& out);
// The entry as the friend list and the login reply carry it.
Wire_Friend_Entry g_Wire_Friend_Entry(const Friend_Entry& f);
