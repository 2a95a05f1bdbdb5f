#include "Friend_Entry.h"

#include <cstring>

Db_Result g_Load_Friend_Entries(Game_Database& db, Connection_Hub& hub, int player_index,
                                std::vector<Friend_Entry>& out) {
  out.clear();
  std::vector<int> indexes;
  const Db_Result r = db.Friends_Of(player_index, indexes);
  if (r != Db_Result::Ok) return r;
  for (int index : indexes) {
    if (static_cast<int>(out.size()) >= FRIEND_LIMIT) break;
    Player_Row p;
    const Db_Result found = db.Load_Player(index, p);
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

Wire_Friend_Entry g_Wire_Friend(const Friend_Entry& f) {
  Wire_Friend_Entry w;
  w.m_Player_Index = f.player_index;
  w.m_Nick = f.nick;  // nicknames hold at most 21 bytes
  w.m_Online = f.online;
  w.m_Gender = f.gender;
  w.m_Level = f.level;
  w.m_Feel = f.feel;
  w.m_Grade = f.grade;
  std::memcpy(w.m_Wear, f.wear, sizeof w.m_Wear);
  return w;
}

void g_Write_Friend_Entry(PN_Packet& p, const Friend_Entry& f) {
  Wire_Writer w(p);
  w(g_Wire_Friend(f));
}

int g_Friend_Entry_Size(const Friend_Entry& f) { return 4 + static_cast<int>(f.nick.size()) + 1 + 4 + 2 + 7; }
