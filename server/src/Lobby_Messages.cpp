// The lobby messages of Game_Logic: profile, status line, feel, friends,
// counters, posts and the heart timer.
#include <algorithm>
#include <cstring>

#include "Friend_Entry.h"
#include "Game_Connection.h"
#include "Game_Logic.h"
#include "Ox_Game.h"
#include "Quiz_Game.h"
#include "Server_Message_Io.h"
#include "base/Game_Log.h"
#include "net/Packet_Types.h"
#include "net/messages/Common_Codecs.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Post_Codecs.h"
#include "net/messages/Profile_Codecs.h"

namespace {

using u8 = unsigned char;
using u16 = unsigned short;
constexpr int kPostListMax = 100;

// Payload bytes a message or a part of one takes on the wire.
template <class T>
int encoded_size(const T& part) {
  // The part is really written, into a packet that is then dropped, so the size follows the codec
  // and needs no table of lengths to keep in step.
  PN_Packet scratch;
  Wire_Writer w(scratch);
  w(part);
  return scratch.Get_Written();
}

// Copies one database row into its wire form. On_Post_List measures this entry before adding it,
// so whatever is set here counts toward the frame's size.
Wire_Post_Entry post_entry(const Post_Row& p) {
  Wire_Post_Entry e;
  e.m_Id = p.post_id;
  e.m_Kind = static_cast<u8>(p.kind);
  e.m_Attach = static_cast<u8>(p.attachment);
  e.m_Amount = p.amount;
  e.m_Sender = p.sender;
  e.m_Nick = p.sender_nick;
  e.m_Text = p.text;
  e.m_Title = p.title;
  return e;
}

}  // namespace

// Answers with any player's profile, not just the caller's own. An unknown index still gets a full
// reply, with result 1, so the client is not left waiting; a database error sends no reply from
// here.
Handle_Result Game_Logic::On_Profile(Game_Connection& c, const PN_Packet& frame) {
  Msg_CS_Profile in;
  if (!g_Read_Client_Message(c, frame, in)) return Handle_Result::Bad_Input;
  const int index = in.m_Player_Index;
  Player_Row p;
  // Indexes of 0 and below skip the database and count as not found.
  const Db_Result found = index > 0 ? m_Db.Load_Player(index, p) : Db_Result::Not_Found;
  if (found == Db_Result::Error) return Handle_Result::Db_Error;
  if (found != Db_Result::Ok) {
    // Start again from an empty row, so nothing a failed load may have left in p reaches the
    // client; the asked index is put back for the reply.
    p = Player_Row{};
    p.player_index = index;
    p.level = 0;
  }
  Msg_SC_Profile out;
  out.m_Result = found == Db_Result::Ok ? 0 : 1;
  out.m_Echo = in.m_Echo;
  out.m_Player_Index = p.player_index;
  out.m_Nick = p.nick;
  out.m_Gender = static_cast<u8>(p.gender);
  out.m_Age = static_cast<u8>(p.age);
  out.m_Area1 = static_cast<u8>(p.area1);
  out.m_Area2 = static_cast<u8>(p.area2);
  out.m_Iq = static_cast<u8>(p.level);
  out.m_Grade = static_cast<u16>(p.grade);
  out.m_Wins = static_cast<u16>(p.wins);
  out.m_Feel = static_cast<u8>(p.feel);
  out.m_Status = p.status;
  std::memcpy(out.m_Wear, p.wear, sizeof out.m_Wear);
  std::memcpy(out.m_Levels, p.buy_level, sizeof out.m_Levels);
  g_Send_Server_Message(m_Hub, c, out);
  return Handle_Result::Ok;
}

// Stores the caller's status line by loading the whole row, changing one field and saving it
// again. No reply is sent. A missing row counts as a database error here, since the row is the
// caller's own.
Handle_Result Game_Logic::On_Today(Game_Connection& c, const PN_Packet& frame) {
  Msg_CS_Today in;
  if (!g_Read_Client_Message(c, frame, in)) return Handle_Result::Bad_Input;
  Player_Row p;
  const Db_Result found = m_Db.Load_Player(c.player_index, p);
  if (found != Db_Result::Ok) return Handle_Result::Db_Error;
  p.status = std::string(in.m_Status.view());
  return m_Db.Save_Player(p) == Db_Result::Ok ? Handle_Result::Ok : Handle_Result::Db_Error;
}

Handle_Result Game_Logic::On_Feel(Game_Connection& c, const PN_Packet& frame) {
  Msg_CS_Feel in;
  if (!g_Read_Client_Message(c, frame, in)) return Handle_Result::Bad_Input;
  const u8 feel = in.m_Feel;
  // A value out of range is logged and dropped with Ok rather than Bad_Input, and the stored feel
  // stays as it was.
  if (feel > 3) {
    g_Log("game: connection %llu: feel %u is not one of 0 to 3; ignored", cid(c), feel);
    return Handle_Result::Ok;
  }
  Player_Row p;
  if (m_Db.Load_Player(c.player_index, p) != Db_Result::Ok) return Handle_Result::Db_Error;
  p.feel = feel;
  return m_Db.Save_Player(p) == Db_Result::Ok ? Handle_Result::Ok : Handle_Result::Db_Error;
}

Handle_Result Game_Logic::On_Friend_List(Game_Connection& c, const PN_Packet& frame) {
  Msg_CS_Friend_List in;
  if (!g_Read_Client_Message(c, frame, in)) return Handle_Result::Bad_Input;
  std::vector<Friend_Entry> friends;
  if (g_Load_Friend_Entries(m_Db, m_Hub, c.player_index, friends) != Db_Result::Ok) return Handle_Result::Db_Error;
  Msg_SC_Friend_List out;
  // The key stays the same: messages already on their way carry it.
  out.m_New_Key = c.key;
  for (const Friend_Entry& f : friends) out.m_Friends.push_back(g_Wire_Friend_Entry(f));
  g_Send_Server_Message(m_Hub, c, out);
  return Handle_Result::Ok;
}

// Sends a friend request by player index. Request_Friend does the work and gives the result code
// for the client; a negative number from it means the database failed and must not reach the cast
// to u8 below.
Handle_Result Game_Logic::On_Friend_Ask(Game_Connection& c, const PN_Packet& frame) {
  Msg_CS_Friend_Invate_Ask in;
  if (!g_Read_Client_Message(c, frame, in)) return Handle_Result::Bad_Input;
  const int index = in.m_Player_Index;
  Player_Row me, other;
  if (m_Db.Load_Player(c.player_index, me) != Db_Result::Ok) return Handle_Result::Db_Error;
  const Db_Result found = index > 0 ? m_Db.Load_Player(index, other) : Db_Result::Not_Found;
  if (found == Db_Result::Error) return Handle_Result::Db_Error;
  int result = 5;  // no such player: the client shows nothing
  if (found == Db_Result::Ok) {
    result = Request_Friend(me, index, m_Config.friend_request_money);
    if (result < 0) return Handle_Result::Db_Error;
  }
  Msg_SC_Friend_Invate_Ask out;
  out.m_Result = static_cast<u8>(result);
  // Read after Request_Friend has had the row and the price, so the client gets the balance as
  // that call left it.
  out.m_Money = me.money;
  g_Send_Server_Message(m_Hub, c, out);
  return Handle_Result::Ok;
}

// Settles a friend request. The stored request is looked up first, so a client cannot make a
// friendship by answering a request that was not sent. The result starts at 4 and changes only
// when the answer is 1, the request exists and the sender's row is found.
Handle_Result Game_Logic::On_Friend_Answer(Game_Connection& c, const PN_Packet& frame) {
  // The sender's data after the index is the client's copy; the database is the truth.
  Msg_CS_Friend_Invate_Answer in;
  if (!g_Read_Client_Message(c, frame, in)) return Handle_Result::Bad_Input;
  const int sender = in.m_Sender;

  bool requested = false;
  if (m_Db.Has_Request(sender, c.player_index, requested) != Db_Result::Ok) return Handle_Result::Db_Error;
  int result = 4;  // no request from that player (or declined): the client shows nothing
  Player_Row me, other;
  if (in.m_Answer == 1 && requested) {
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
      // The order decides which code the client sees: an existing friendship (3) comes before the
      // limits, and the caller's own full list (1) before the sender's (2). If both lists are
      // full, the answer is 1.
      if (already) result = 3;
      else if (mine >= FRIEND_LIMIT) result = 1;
      else if (theirs >= FRIEND_LIMIT) result = 2;
      else {
        if (m_Db.Add_Friendship(c.player_index, sender) != Db_Result::Ok) return Handle_Result::Db_Error;
        result = 0;
      }
    }
  }
  Msg_SC_Friend_Invate_Answer out;
  out.m_Result = static_cast<u8>(result);
  g_Send_Server_Message(m_Hub, c, out);
  // Result 0 is reached only after both rows were loaded, so me and other are filled here. Each
  // side is sent the other's row: the caller gets the sender, the sender gets the caller.
  if (result == 0) {
    g_Log("game: players %d and %d are friends", c.player_index, sender);
    Send_Friend_Add(c.player_index, other);
    Send_Friend_Add(sender, me);
  }
  return Handle_Result::Ok;
}

// Ends a friendship and answers with 0 when it was removed, or 1 when there was none to remove.
// The index goes back in both cases so the client knows which entry is meant.
Handle_Result Game_Logic::On_Friend_Del(Game_Connection& c, const PN_Packet& frame) {
  Msg_CS_Friend_Del in;
  if (!g_Read_Client_Message(c, frame, in)) return Handle_Result::Bad_Input;
  const int index = in.m_Player_Index;
  const Db_Result res = m_Db.Remove_Friendship(c.player_index, index);
  if (res == Db_Result::Error) return Handle_Result::Db_Error;
  Msg_SC_Friend_Del out;
  out.m_Result = res == Db_Result::Ok ? 0 : 1;
  out.m_Player_Index = index;
  g_Send_Server_Message(m_Hub, c, out);
  // The roles swap here: the former friend is the one told, and the caller is the entry to take
  // out. Nothing is sent when nothing was removed.
  if (res == Db_Result::Ok) Send_Friend_Remove(index, c.player_index);
  return Handle_Result::Ok;
}

// Looks a player up by nick and, when found, sends the friend request at once through the same
// Request_Friend as On_Friend_Ask. The caller's row is loaded only then, so a miss costs one
// query.
Handle_Result Game_Logic::On_Friend_Find(Game_Connection& c, const PN_Packet& frame) {
  Msg_CS_Friend_Find in;
  if (!g_Read_Client_Message(c, frame, in)) return Handle_Result::Bad_Input;
  int index = 0;
  const Db_Result found = m_Db.Find_Player_By_Nick(std::string(in.m_Nick.view()), index);
  if (found == Db_Result::Error) return Handle_Result::Db_Error;
  int result = 4;  // not found
  if (found == Db_Result::Ok) {
    Player_Row me;
    if (m_Db.Load_Player(c.player_index, me) != Db_Result::Ok) return Handle_Result::Db_Error;
    // A search answer has no "not enough money" code, so it is free.
    result = Request_Friend(me, index, 0);
    if (result < 0) return Handle_Result::Db_Error;
  }
  Msg_SC_Friend_Find out;
  out.m_Result = static_cast<u8>(result);
  g_Send_Server_Message(m_Hub, c, out);
  return Handle_Result::Ok;
}

// Gathers the lobby's counters in one reply. The post count comes from the database and can fail;
// the others are asked of the hub and the two games at this moment.
Handle_Result Game_Logic::On_Main_Info(Game_Connection& c, const PN_Packet& frame) {
  Msg_CS_Main_Info in;
  if (!g_Read_Client_Message(c, frame, in)) return Handle_Result::Bad_Input;
  Msg_SC_Main_Info out;
  if (m_Db.Count_Posts(c.player_index, out.m_Unread) != Db_Result::Ok) return Handle_Result::Db_Error;
  // Players online, OX rooms, multiple-choice offered, multiple-choice rooms.
  out.m_Lobby_Count[0] = m_Hub.Online_Count();
  out.m_Lobby_Count[1] = m_Ox->Room_Count();
  out.m_Lobby_Count[2] = 1;
  out.m_Lobby_Count[3] = m_Quiz->Room_Count();
  g_Send_Server_Message(m_Hub, c, out);
  return Handle_Result::Ok;
}

Handle_Result Game_Logic::On_Quiz_Enter(Game_Connection& c, const PN_Packet& frame) {
  Msg_CS_Quiz_Enter in;
  if (!g_Read_Client_Message(c, frame, in)) return Handle_Result::Bad_Input;
  // Stays alive until Enter has returned, because it is a named local. Without the name it would
  // be a temporary, destroyed before Enter runs.
  const Quiz_Game::Batch batch(*m_Quiz);
  return m_Quiz->Enter(c, in);
}

// Lists the caller's posts after deleting the expired ones, so an expired post is not shown. With
// post_keep_days at 7, the limit is now - 7 * 86400, that is 604800 seconds ago.
Handle_Result Game_Logic::On_Post_List(Game_Connection& c, const PN_Packet& frame) {
  Msg_CS_Post_List in;
  if (!g_Read_Client_Message(c, frame, in)) return Handle_Result::Bad_Input;
  const double now = Now();
  if (m_Db.Delete_Posts_Before(c.player_index, now - m_Config.post_keep_days * 86400.0) != Db_Result::Ok)
    return Handle_Result::Db_Error;
  std::vector<Post_Row> posts;
  if (m_Db.List_Posts(c.player_index, kPostListMax, posts) != Db_Result::Ok) return Handle_Result::Db_Error;
  // Only what fits one frame; the rest shows once these are read.
  Msg_SC_Post_List out;
  // The empty message is measured first, so its fixed part is already taken off the room for
  // entries.
  int room = PN_Packet::kMaxPayload - encoded_size(out);
  for (const Post_Row& p : posts) {
    const Wire_Post_Entry e = post_entry(p);
    const int size = encoded_size(e);
    // Stops at the first post that does not fit instead of trying smaller ones, so the order has
    // no gaps. With 100 bytes left and posts of 60, 50 and 20, the first leaves 40, the second
    // ends the loop and the third is not tried.
    if (size > room || !out.m_Posts.push_back(e)) break;
    room -= size;
  }
  g_Send_Server_Message(m_Hub, c, out);
  return Handle_Result::Ok;
}

// Takes a post and credits what is attached to it. Both happen in one transaction: otherwise a
// failure between them could lose the gift, or leave the post to be credited again. The reply goes
// out after the commit, so the client is not shown amounts that were rolled back.
Handle_Result Game_Logic::On_Post_Read(Game_Connection& c, const PN_Packet& frame) {
  Msg_CS_Post_Read in;
  if (!g_Read_Client_Message(c, frame, in)) return Handle_Result::Bad_Input;
  const int post_id = in.m_Post_Id;
  const double now = Now();
  if (!m_Db.Begin()) return Handle_Result::Db_Error;
  Post_Row post;
  Player_Row me;
  const Db_Result taken = m_Db.Take_Post(c.player_index, post_id, post);
  // A post that is not found is no failure: the row is still refilled and saved, and the reply
  // carries result 1 with the current balances.
  if (taken == Db_Result::Error || m_Db.Load_Player(c.player_index, me) != Db_Result::Ok) {
    m_Db.Rollback();
    return Handle_Result::Db_Error;
  }
  Refill(me, now);
  if (taken == Db_Result::Ok && post.amount > 0) {
    const long long cap = 2147483647LL;
    // Adds in 64 bits and then cuts at the limit, since an int sum could overflow. Hearts of 65530
    // plus 10 give 65535; money of 2147483640 plus 100 gives 2147483647.
    auto credit = [&](int& field, long long limit) {
      field = static_cast<int>(std::min<long long>(limit, static_cast<long long>(field) + post.amount));
    };
    // An attachment number other than these three credits nothing, though the post is still taken.
    if (post.attachment == 1) credit(me.jewels, cap);
    else if (post.attachment == 2) credit(me.money, cap);
    else if (post.attachment == 3) credit(me.hearts, 65535);
  }
  if (m_Db.Save_Player(me) != Db_Result::Ok || !m_Db.Commit()) {
    m_Db.Rollback();
    return Handle_Result::Db_Error;
  }
  Msg_SC_Post_Read out;
  out.m_Result = taken == Db_Result::Ok ? 0 : 1;
  out.m_Post_Id = post_id;
  out.m_Jewels = me.jewels;
  out.m_Money = me.money;
  out.m_Hearts = me.hearts;
  g_Send_Server_Message(m_Hub, c, out);
  return Handle_Result::Ok;
}

// Writes a message or a heart gift to another player. Each kind checks its own conditions and,
// when they hold, stores the post and the sender's row in one transaction. A refusal is still
// answered, with its code: 1 for too few hearts or a running gift cooldown, 2 for another kind, 3
// for no such recipient.
Handle_Result Game_Logic::On_Post_Write(Game_Connection& c, const PN_Packet& frame) {
  // The attachment and amount are set by the server from the kind.
  Msg_CS_Post_Write in;
  if (!g_Read_Client_Message(c, frame, in)) return Handle_Result::Bad_Input;
  const u8 kind = in.m_Kind;
  const int recipient = in.m_Recipient;

  const double now = Now();
  Player_Row me, other;
  if (m_Db.Load_Player(c.player_index, me) != Db_Result::Ok) return Handle_Result::Db_Error;
  const Db_Result found =
      recipient > 0 && recipient != c.player_index ? m_Db.Load_Player(recipient, other) : Db_Result::Not_Found;
  if (found == Db_Result::Error) return Handle_Result::Db_Error;
  // Done before the checks, so the heart cost is compared with the hearts as of now and not as
  // last saved.
  Refill(me, now);

  Msg_SC_Post_Write out;
  out.m_Kind = kind;
  Post_Row post;
  post.recipient = recipient;
  post.sender = me.player_index;
  post.sender_nick = me.nick;
  post.text = std::string(in.m_Text.view());
  post.created = now;
  if (kind == WIRE_POST_KIND_MESSAGE) {
    u8 result = 0;
    if (found != Db_Result::Ok) result = 3;
    else if (me.hearts < m_Config.message_heart_cost) result = 1;
    if (result == 0) {
      post.kind = WIRE_POST_KIND_MESSAGE;
      // Changes the row in memory only; the save below is in the same transaction as the post, so
      // hearts are not spent without a message or the other way round.
      Spend_Hearts(me, m_Config.message_heart_cost, now);
      if (!m_Db.Begin()) return Handle_Result::Db_Error;
      if (m_Db.Add_Post(post) != Db_Result::Ok || m_Db.Save_Player(me) != Db_Result::Ok || !m_Db.Commit()) {
        m_Db.Rollback();
        return Handle_Result::Db_Error;
      }
    }
    out.m_Result = result;
    // Taken after the spending, so the client gets the hearts that are left.
    out.m_Hearts = me.hearts;
    out.m_Gift_Seconds = Gift_Cooldown(me, now);
    out.m_Heart_Seconds = Seconds_To_Heart(me, now);
  } else if (kind == WIRE_POST_KIND_HEART_GIFT) {
    u8 result = 0;
    // Here the cooldown comes first, so during it a wrong recipient also gives 1.
    if (Gift_Cooldown(me, now) > 0) result = 1;
    else if (found != Db_Result::Ok) result = 3;
    if (result == 0) {
      post.kind = WIRE_POST_KIND_HEART_GIFT;
      // The number On_Post_Read credits as hearts. The sender's own hearts are not reduced; the
      // limit on gifts is the cooldown started by gift_time.
      post.attachment = 3;
      post.amount = m_Config.heart_gift_amount;
      me.gift_time = now;
      if (!m_Db.Begin()) return Handle_Result::Db_Error;
      if (m_Db.Add_Post(post) != Db_Result::Ok || m_Db.Save_Player(me) != Db_Result::Ok || !m_Db.Commit()) {
        m_Db.Rollback();
        return Handle_Result::Db_Error;
      }
    }
    out.m_Result = result;
    // After a gift this counts from the new gift_time; after a refusal it is the wait that was
    // already running.
    out.m_Gift_Seconds = Gift_Cooldown(me, now);
  } else {
    g_Log("game: connection %llu: post kind %u cannot be written by a player", cid(c), kind);
    out.m_Result = 2;
  }
  g_Send_Server_Message(m_Hub, c, out);
  return Handle_Result::Ok;
}

// Tells the client about its heart timer. The row is saved only when Refill reports a change, so
// repeated calls do not write each time, and one now serves both steps so they agree.
Handle_Result Game_Logic::On_Heart_Time(Game_Connection& c, const PN_Packet& frame) {
  Msg_CS_Heart_Time in;
  if (!g_Read_Client_Message(c, frame, in)) return Handle_Result::Bad_Input;
  Player_Row p;
  if (m_Db.Load_Player(c.player_index, p) != Db_Result::Ok) return Handle_Result::Db_Error;
  const double now = Now();
  if (Refill(p, now) && m_Db.Save_Player(p) != Db_Result::Ok) return Handle_Result::Db_Error;
  Send_Heart_Time(c, p, now);
  return Handle_Result::Ok;
}
