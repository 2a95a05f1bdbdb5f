/*
 * Builds friend entries from stored player rows plus the hub's online state, then converts each to
 * its wire form in a separate step.
 */
#include "Friend_Entry.h"

#include <cstring>

Db_Result g_Load_Friend_Entries(Game_Database& db, Connection_Hub& hub, int player_index,
                                std::vector<Friend_Entry>& out) {
  out.clear();
  std::vector<int> indexes;
  const Db_Result r = db.Friends_Of(player_index, indexes);
  if (r != Db_Result::Ok) return r;
  for (int index : indexes) {
    // Counts entries built, not indexes read, so a skipped friend takes no place in the list.
    if (static_cast<int>(out.size()) >= FRIEND_LIMIT) break;
    Player_Row p;
    const Db_Result found = db.Load_Player(index, p);
    // A database error ends the load and leaves the entries built so far in out, while a friend
    // without a player row is just skipped.
    if (found == Db_Result::Error) return found;
    if (found != Db_Result::Ok) continue;
    Friend_Entry f;
    f.player_index = p.player_index;
    f.nick = p.nick;
    f.online = hub.Online(index) != nullptr ? 1 : 0;
    f.gender = static_cast<unsigned char>(p.gender);
    f.level = static_cast<unsigned char>(p.level);
    f.feel = static_cast<unsigned char>(p.feel);
    f.grade = static_cast<unsigned short>(p.grade);
    for (int i = 0; i < 7; ++i) f.wear[i] = p.wear[i];
    out.push_back(std::move(f));
  }
  return Db_Result::Ok;
}

Wire_Friend_Entry g_Wire_Friend_Entry(const Friend_Entry& f) {
  Wire_Friend_Entry e;
  e.m_Player_Index = f.player_index;
  e.m_Nick = f.nick;
  e.m_Online = f.online;
  e.m_Gender = f.gender;
  e.m_Level = f.level;
  e.m_Feel = f.feel;
  e.m_Grade = f.grade;
  // The size comes from the wire array, so Friend_Entry's wear must be at least as long.
  std::memcpy(e.m_Wear, f.wear, sizeof e.m_Wear);
  return e;
}
