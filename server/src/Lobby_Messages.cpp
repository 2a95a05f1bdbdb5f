// The lobby messages of Game_Logic: profile, status line, feel, friends,
// counters, posts and the heart timer.
#include "Friend_Entry.h"
#include "Game_Connection.h"
#include "Game_Logic.h"
#include "Packet_Reader.h"
#include "base/Game_Log.h"
#include "net/Packet_Types.h"

namespace {

using u8 = unsigned char;
using u16 = unsigned short;
constexpr int kLobbyNickSize = 64;
constexpr int kStatusSize = 128;  // Player_Info::m_Status
constexpr int kPostTextSize = 256;
constexpr int kPostListMax = 100;


Handle_Result bad(Game_Connection& c, const char* what, const Packet_Reader& r) {
  g_Log("game: connection %llu: %s: %s", cid(c), what, r.Error());
  return Handle_Result::Bad_Input;
}

int post_size(const Post_Row& p) {
  return 4 + 1 + 1 + 4 + 4 + static_cast<int>(p.sender_nick.size() + p.text.size() + p.title.size()) + 3;
}

}  // namespace

Handle_Result Game_Logic::On_Profile(Game_Connection& c, Packet_Reader& r) {
  const u8 kind = r.U8();
  const int index = r.I32();
  if (!r.Ok()) return bad(c, "profile", r);
  Player_Row p;
  const Db_Result found = index > 0 ? m_Db.Load_Player(index, p) : Db_Result::Not_Found;
  if (found == Db_Result::Error) return Handle_Result::Db_Error;
  if (found != Db_Result::Ok) {
    p = Player_Row{};
    p.player_index = index;
    p.level = 0;
  }
  PN_Packet out(PT_SC_PROFILE);
  out << static_cast<u8>(found == Db_Result::Ok ? 0 : 1) << kind << p.player_index << p.nick.c_str()
      << static_cast<u8>(p.gender) << static_cast<u8>(p.age) << static_cast<u8>(p.area1)
      << static_cast<u8>(p.area2) << static_cast<u8>(p.level) << static_cast<u16>(p.grade)
      << static_cast<u16>(p.wins) << static_cast<u16>(0) << static_cast<u16>(0) << static_cast<u8>(p.feel)
      << p.status.c_str();
  out.WriteData(p.wear, 7);
  out.WriteData(p.buy_level, 7);
  for (int i = 0; i < 4; ++i) out << 0;
  m_Hub.Send(c, out);
  return Handle_Result::Ok;
}

Handle_Result Game_Logic::On_Today(Game_Connection& c, Packet_Reader& r) {
  const std::string text = r.Text(kStatusSize);
  if (!r.Ok()) return bad(c, "status line", r);
  Player_Row p;
  const Db_Result found = m_Db.Load_Player(c.player_index, p);
  if (found != Db_Result::Ok) return Handle_Result::Db_Error;
  p.status = text;
  return m_Db.Save_Player(p) == Db_Result::Ok ? Handle_Result::Ok : Handle_Result::Db_Error;
}

Handle_Result Game_Logic::On_Feel(Game_Connection& c, Packet_Reader& r) {
  const u8 feel = r.U8();
  if (!r.Ok()) return bad(c, "feel", r);
  if (feel > 3) {
    g_Log("game: connection %llu: feel %u is not one of 0 to 3; ignored", cid(c), feel);
    return Handle_Result::Ok;
  }
  Player_Row p;
  if (m_Db.Load_Player(c.player_index, p) != Db_Result::Ok) return Handle_Result::Db_Error;
  p.feel = feel;
  return m_Db.Save_Player(p) == Db_Result::Ok ? Handle_Result::Ok : Handle_Result::Db_Error;
}

Handle_Result Game_Logic::On_Friend_List(Game_Connection& c, Packet_Reader&) {
  std::vector<Friend_Entry> friends;
  if (g_Load_Friend_Entries(m_Db, m_Hub, c.player_index, friends) != Db_Result::Ok) return Handle_Result::Db_Error;
  PN_Packet out(PT_SC_FRIEND_LIST);
  // The key stays the same: messages already on their way carry it.
  out << static_cast<u8>(0) << c.key << static_cast<int>(friends.size());
  for (const Friend_Entry& f : friends) g_Write_Friend_Entry(out, f);
  m_Hub.Send(c, out);
  return Handle_Result::Ok;
}

Handle_Result Game_Logic::On_Friend_Ask(Game_Connection& c, Packet_Reader& r) {
  const int index = r.I32();
  if (!r.Ok()) return bad(c, "friend request", r);
  Player_Row me, other;
  if (m_Db.Load_Player(c.player_index, me) != Db_Result::Ok) return Handle_Result::Db_Error;
  const Db_Result found = index > 0 ? m_Db.Load_Player(index, other) : Db_Result::Not_Found;
  if (found == Db_Result::Error) return Handle_Result::Db_Error;
  int result = 5;  // no such player: the client shows nothing
  if (found == Db_Result::Ok) {
    result = Request_Friend(me, index, m_Config.friend_request_money);
    if (result < 0) return Handle_Result::Db_Error;
  }
  PN_Packet out(PT_SC_FRIEND_INVATE_ASK);
  out << static_cast<u8>(result) << me.money;
  m_Hub.Send(c, out);
  return Handle_Result::Ok;
}

Handle_Result Game_Logic::On_Friend_Answer(Game_Connection& c, Packet_Reader& r) {
  const u8 answer = r.U8();
  const int sender = r.I32();
  r.Text(kLobbyNickSize);  // the client's copy of the sender's data; the database is the truth
  r.U8();
  r.U8();
  u8 wear[7];
  r.Bytes(wear, 7);
  if (!r.Ok()) return bad(c, "friend answer", r);

  bool requested = false;
  if (m_Db.Has_Request(sender, c.player_index, requested) != Db_Result::Ok) return Handle_Result::Db_Error;
  int result = 4;  // no request from that player (or declined): the client shows nothing
  Player_Row me, other;
  if (answer == 1 && requested) {
    if (m_Db.Load_Player(c.player_index, me) != Db_Result::Ok) return Handle_Result::Db_Error;
    const Db_Result found = m_Db.Load_Player(sender, other);
    if (found == Db_Result::Error) return Handle_Result::Db_Error;
    bool already = false;
    int mine = 0, theirs = 0;
    if (found == Db_Result::Ok) {
      if (m_Db.Are_Friends(c.player_index, sender, already) != Db_Result::Ok ||
          m_Db.Friend_Count(c.player_index, mine) != Db_Result::Ok ||
          m_Db.Friend_Count(sender, theirs) != Db_Result::Ok)
        return Handle_Result::Db_Error;
      if (already) result = 3;
      else if (mine >= FRIEND_LIMIT) result = 1;
      else if (theirs >= FRIEND_LIMIT) result = 2;
      else {
        if (m_Db.Add_Friendship(c.player_index, sender) != Db_Result::Ok) return Handle_Result::Db_Error;
        result = 0;
      }
    }
  }
  Send_Result(c, PT_SC_FRIEND_INVATE_ANSWER, static_cast<u8>(result));
  if (result == 0) {
    g_Log("game: players %d and %d are friends", c.player_index, sender);
    Send_Friend_Add(c.player_index, other);
    Send_Friend_Add(sender, me);
  }
  return Handle_Result::Ok;
}

Handle_Result Game_Logic::On_Friend_Del(Game_Connection& c, Packet_Reader& r) {
  const int index = r.I32();
  if (!r.Ok()) return bad(c, "friend removal", r);
  const Db_Result res = m_Db.Remove_Friendship(c.player_index, index);
  if (res == Db_Result::Error) return Handle_Result::Db_Error;
  PN_Packet out(PT_SC_FRIEND_DEL);
  out << static_cast<u8>(res == Db_Result::Ok ? 0 : 1) << index;
  m_Hub.Send(c, out);
  if (res == Db_Result::Ok) Send_Friend_Remove(index, c.player_index);
  return Handle_Result::Ok;
}

Handle_Result Game_Logic::On_Friend_Find(Game_Connection& c, Packet_Reader& r) {
  const std::string nick = r.Text(kLobbyNickSize);
  if (!r.Ok()) return bad(c, "friend search", r);
  int index = 0;
  const Db_Result found = m_Db.Find_Player_By_Nick(nick, index);
  if (found == Db_Result::Error) return Handle_Result::Db_Error;
  int result = 4;  // not found
  if (found == Db_Result::Ok) {
    Player_Row me;
    if (m_Db.Load_Player(c.player_index, me) != Db_Result::Ok) return Handle_Result::Db_Error;
    // A search answer has no "not enough money" code, so it is free.
    result = Request_Friend(me, index, 0);
    if (result < 0) return Handle_Result::Db_Error;
  }
  Send_Result(c, PT_SC_FRIEND_FIND, static_cast<u8>(result));
  return Handle_Result::Ok;
}

Handle_Result Game_Logic::On_Main_Info(Game_Connection& c, Packet_Reader&) {
  int unread = 0;
  if (m_Db.Count_Posts(c.player_index, unread) != Db_Result::Ok) return Handle_Result::Db_Error;
  PN_Packet out(PT_SC_MAIN_INFO);
  // unread posts, players online, OX rooms, multiple-choice offered, multiple-choice rooms.
  // No rooms are served yet, so multiple choice is not offered (the lobby shows 0).
  out << static_cast<u8>(0) << unread << m_Hub.Online_Count() << 0 << 0 << 0;
  m_Hub.Send(c, out);
  return Handle_Result::Ok;
}

Handle_Result Game_Logic::On_Quiz_Enter(Game_Connection& c, Packet_Reader& r) {
  const int mode = r.I32();
  if (!r.Ok()) return bad(c, "multiple-choice entry", r);
  // An answer, so the lobby takes its input back instead of waiting for a
  // room: 3 is "no room" (neither the heart refusal 2 nor an entry).
  g_Log("game: connection %llu: multiple-choice entry (mode %d) refused: no rooms are served", cid(c), mode);
  Send_Result(c, PT_SC_QUIZ_ENTER, 3);
  return Handle_Result::Ok;
}

Handle_Result Game_Logic::On_Post_List(Game_Connection& c, Packet_Reader&) {
  const double now = Now();
  if (m_Db.Delete_Posts_Before(c.player_index, now - m_Config.post_keep_days * 86400.0) != Db_Result::Ok)
    return Handle_Result::Db_Error;
  std::vector<Post_Row> posts;
  if (m_Db.List_Posts(c.player_index, kPostListMax, posts) != Db_Result::Ok) return Handle_Result::Db_Error;
  // Only what fits one frame; the rest shows once these are read.
  int room = PN_Packet::kMaxPayload - 1 - 2;
  std::size_t count = 0;
  while (count < posts.size() && post_size(posts[count]) <= room) room -= post_size(posts[count++]);
  PN_Packet out(PT_SC_POST_LIST);
  out << static_cast<u8>(0) << static_cast<u16>(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Post_Row& p = posts[i];
    out << p.post_id << static_cast<u8>(p.kind) << static_cast<u8>(p.attachment) << p.amount << p.sender
        << p.sender_nick.c_str() << p.text.c_str() << p.title.c_str();
  }
  m_Hub.Send(c, out);
  return Handle_Result::Ok;
}

Handle_Result Game_Logic::On_Post_Read(Game_Connection& c, Packet_Reader& r) {
  const int post_id = r.I32();
  if (!r.Ok()) return bad(c, "post read", r);
  const double now = Now();
  if (!m_Db.Begin()) return Handle_Result::Db_Error;
  Post_Row post;
  Player_Row me;
  const Db_Result taken = m_Db.Take_Post(c.player_index, post_id, post);
  if (taken == Db_Result::Error || m_Db.Load_Player(c.player_index, me) != Db_Result::Ok) {
    m_Db.Rollback();
    return Handle_Result::Db_Error;
  }
  Refill(me, now);
  if (taken == Db_Result::Ok && post.amount > 0) {
    const long long cap = 2147483647LL;
    auto credit = [&](int& field, long long limit) {
      field = static_cast<int>(std::min<long long>(limit, static_cast<long long>(field) + post.amount));
    };
    if (post.attachment == 1) credit(me.jewels, cap);
    else if (post.attachment == 2) credit(me.money, cap);
    else if (post.attachment == 3) credit(me.hearts, 65535);
  }
  if (m_Db.Save_Player(me) != Db_Result::Ok || !m_Db.Commit()) {
    m_Db.Rollback();
    return Handle_Result::Db_Error;
  }
  PN_Packet out(PT_SC_POST_READ);
  out << static_cast<u8>(taken == Db_Result::Ok ? 0 : 1) << post_id << me.jewels << me.money << me.hearts;
  m_Hub.Send(c, out);
  return Handle_Result::Ok;
}

Handle_Result Game_Logic::On_Post_Write(Game_Connection& c, Packet_Reader& r) {
  const u8 kind = r.U8();
  r.U8();   // attachment: set by the server from the kind
  r.I32();  // amount: likewise
  const int recipient = r.I32();
  const std::string text = r.Text(kPostTextSize);
  if (!r.Ok()) return bad(c, "post write", r);

  const double now = Now();
  Player_Row me, other;
  if (m_Db.Load_Player(c.player_index, me) != Db_Result::Ok) return Handle_Result::Db_Error;
  const Db_Result found = recipient > 0 && recipient != c.player_index ? m_Db.Load_Player(recipient, other)
                                                                      : Db_Result::Not_Found;
  if (found == Db_Result::Error) return Handle_Result::Db_Error;
  Refill(me, now);

  PN_Packet out(PT_SC_POST_WRITE);
  Post_Row post;
  post.recipient = recipient;
  post.sender = me.player_index;
  post.sender_nick = me.nick;
  post.text = text;
  post.created = now;
  if (kind == 4) {
    u8 result = 0;
    if (found != Db_Result::Ok) result = 3;
    else if (me.hearts < m_Config.message_heart_cost) result = 1;
    if (result == 0) {
      post.kind = 4;
      Spend_Hearts(me, m_Config.message_heart_cost, now);
      if (!m_Db.Begin()) return Handle_Result::Db_Error;
      if (m_Db.Add_Post(post) != Db_Result::Ok || m_Db.Save_Player(me) != Db_Result::Ok || !m_Db.Commit()) {
        m_Db.Rollback();
        return Handle_Result::Db_Error;
      }
    }
    out << result << kind;
    if (result == 0) out << me.hearts << Gift_Cooldown(me, now) << Seconds_To_Heart(me, now);
  } else if (kind == 2) {
    u8 result = 0;
    if (Gift_Cooldown(me, now) > 0) result = 1;
    else if (found != Db_Result::Ok) result = 3;
    if (result == 0) {
      post.kind = 2;
      post.attachment = 3;
      post.amount = m_Config.heart_gift_amount;
      me.gift_time = now;
      if (!m_Db.Begin()) return Handle_Result::Db_Error;
      if (m_Db.Add_Post(post) != Db_Result::Ok || m_Db.Save_Player(me) != Db_Result::Ok || !m_Db.Commit()) {
        m_Db.Rollback();
        return Handle_Result::Db_Error;
      }
    }
    out << result << kind << Gift_Cooldown(me, now);
  } else {
    g_Log("game: connection %llu: post kind %u cannot be written by a player", cid(c), kind);
    out << static_cast<u8>(2) << kind;
  }
  m_Hub.Send(c, out);
  return Handle_Result::Ok;
}

Handle_Result Game_Logic::On_Heart_Time(Game_Connection& c, Packet_Reader&) {
  Player_Row p;
  if (m_Db.Load_Player(c.player_index, p) != Db_Result::Ok) return Handle_Result::Db_Error;
  const double now = Now();
  if (Refill(p, now) && m_Db.Save_Player(p) != Db_Result::Ok) return Handle_Result::Db_Error;
  Send_Heart_Time(c, p, now);
  return Handle_Result::Ok;
}
