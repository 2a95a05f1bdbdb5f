// Lobby messages over real sockets: friends (request, accept through the
// post, removal, pushed updates), profile, status line, feel, counters,
// posts and the heart timer.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "Server_Fixture.h"
#include "data/Player_Info.h"
#include "net/Common_Messages.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Post_Codecs.h"
#include "net/messages/Profile_Codecs.h"
#include "support/Data_Dir.h"
#include "support/Peer_Messages.h"

namespace {

using namespace std::chrono_literals;
using u8 = unsigned char;

// Plays two or three logged-in clients against one server and checks what the sender is answered,
// what the other player is pushed, and what both later find in their lists. The helpers send one
// request and wait for its answer, turning a missing one into 255, -1 or an empty list so that a
// test fails instead of hanging on to nothing. Friendship runs through the post: a request leaves
// a post, the recipient accepts it and then reads it away. Pushed updates wait in the connection
// until a test takes them, so some tests drain them before looking for a new one.
class Lobby_Test : public Server_Fixture {
 protected:
  // Result code of a reply, 255 when none came.
  static u8 Result_Of(Client_Peer& c, unsigned short type, std::unique_ptr<PN_Packet>* keep = nullptr) {
    // Reads just the result byte, so a packet handed over in `keep` continues with the field after
    // it.
    auto r = c.Expect(type);
    if (!r) return 255;
    u8 result = 255;
    *r >> result;
    if (keep != nullptr) *keep = std::move(r);
    return result;
  }
  // Result code of an answer M, 255 when none came; the whole answer in `keep`.
  template <class M>
  static u8 Result_Of(Client_Peer& c, M* keep = nullptr) {
    const std::optional<M> m = g_Expect_Message<M>(c);
    if (!m) return 255;
    // Stored for refusals too, because several answers carry fields beside a non-zero result.
    if (keep != nullptr) *keep = *m;
    return m->m_Result;
  }

  static std::vector<Wire_Post_Entry> Posts(Client_Peer& c) {
    g_Send_Message(c, Msg_CS_Post_List{});
    Msg_SC_Post_List r;
    // A refusal or a missing answer also gives an empty list, so a test that expects posts checks
    // the size before it indexes.
    if (Result_Of(c, &r) != 0) return {};
    return {r.m_Posts.begin(), r.m_Posts.end()};
  }

  static std::vector<Wire_Friend_Entry> Friends(Client_Peer& c) {
    g_Send_Message(c, Msg_CS_Friend_List{});
    Msg_SC_Friend_List r;
    if (Result_Of(c, &r) != 0) return {};
    // The key must be the one from the login: the client goes on stamping its messages with it.
    EXPECT_EQ(r.m_New_Key, c.Key()) << "the friend list hands out the session key again";
    return {r.m_Friends.begin(), r.m_Friends.end()};
  }

  // One pushed friend update, flattened for comparing. Code 10 adds a friend, 20 removes one and
  // 30 reports the online state.
  struct Update {
    u8 code = 0;
    int index = -1;
    char nick[64] = {};
    u8 gender = 0, level = 0, online = 255;
    u8 wear[7] = {};
  };

  static bool Next_Update(Client_Peer& c, Update& u) {
    auto r = c.Expect(PT_SC_FRIEND_UPDATE);
    Msg_SC_Friend_Update m;
    if (!r || !m.Decode(*r)) return false;
    u.code = m.m_Code;
    u.index = m.m_Player_Index;
    m.m_Nick.Copy_To(u.nick);
    u.gender = m.m_Gender;
    u.level = m.m_Level;
    std::memcpy(u.wear, m.m_Wear, sizeof u.wear);
    // Only a state update says anything about being online. 255 keeps an add or a remove from
    // being taken for offline, which is 0.
    u.online = m.m_Code == FRIEND_UPDATE_STATE ? m.m_Online : 255;
    // Bytes left over would mean that the server wrote more than the codec reads.
    EXPECT_EQ(r->Get_Remaining(), 0);
    return m.m_Result == 0;
  }

  // PT_CS_HEART_TIME, then the hearts and the timer of the answer (-1: none or refused).
  static int Ask_Hearts(Client_Peer& c, float* timer = nullptr) {
    Msg_CS_Heart_Time ask;
    // This goes out through the peer's own Send, so the key is filled in by hand. A wrong key byte
    // would end the connection, as the malformed cases below show.
    ask.m_Key = c.Key();
    if (!c.Send(ask)) return -1;
    auto r = c.Expect(PT_SC_HEART_TIME);
    Msg_SC_Heart_Time m;
    // On -1 `timer` keeps its old value, so the hearts have to be checked first.
    if (!r || !m.Decode(*r) || m.m_Result != 0) return -1;
    if (timer != nullptr) *timer = m.m_Seconds;
    return m.m_Hearts;
  }

  static u8 Ask(Client_Peer& c, int index, int* money = nullptr) {
    Msg_CS_Friend_Invate_Ask ask;
    ask.m_Player_Index = index;
    g_Send_Message(c, ask);
    Msg_SC_Friend_Invate_Ask r;
    // -1 cannot be a real balance, so a lost answer is not mistaken for a player without money.
    r.m_Money = -1;
    const u8 result = Result_Of(c, &r);
    if (money != nullptr) *money = r.m_Money;
    return result;
  }

  static u8 Accept(Client_Peer& c, int sender, const char* nick) {
    Msg_CS_Friend_Invate_Answer answer;
    answer.m_Answer = 1;
    answer.m_Sender = sender;
    answer.m_Nick = nick;
    answer.m_Gender = 1;
    answer.m_Level = 1;
    g_Send_Message(c, answer);
    return Result_Of<Msg_SC_Friend_Invate_Answer>(c);
  }

  static u8 Read_Post(Client_Peer& c, int id, int balances[3] = nullptr) {
    Msg_CS_Post_Read read;
    read.m_Post_Id = id;
    g_Send_Message(c, read);
    Msg_SC_Post_Read r;
    const u8 result = Result_Of(c, &r);
    // The post is named in refusals as well, for instance when it was read before, so the id is
    // compared for any answer that came.
    if (result != 255) {
      EXPECT_EQ(r.m_Post_Id, id);
    }
    if (balances != nullptr) {
      balances[0] = r.m_Jewels;
      balances[1] = r.m_Money;
      balances[2] = r.m_Hearts;
    }
    return result;
  }

  // a asks, b accepts through the post and reads it away.
  void Make_Friends(Client_Peer& a, const char* a_nick, Client_Peer& b, const char* b_nick) {
    ASSERT_EQ(Ask(a, Index_Of(b_nick)), 0);
    const auto posts = Posts(b);
    ASSERT_FALSE(posts.empty());
    ASSERT_EQ(Accept(b, Index_Of(a_nick), a_nick), 0);
    // Accepting comes first because reading deletes the post. Without this step the request would
    // still show up in b's later lists.
    ASSERT_EQ(Read_Post(b, posts.back().m_Id), 0);
  }
};

TEST_F(Lobby_Test, FriendRequestAcceptedThroughThePostFillsBothListsAndPushesUpdates) {
  Server_Config r = g_Fast_Rules();
  r.friend_request_money = 30;
  r.start_money = 100;
  Start(r);
  auto ani = Player("Ani");
  auto bayu = Player("Bayu");
  const int ani_i = Index_Of("Ani"), bayu_i = Index_Of("Bayu");

  int money = -1;
  ASSERT_EQ(Ask(*ani, bayu_i, &money), 0);
  // 100 at the start less the 30 for the request.
  EXPECT_EQ(money, 70) << "a request costs friend_request_money";
  EXPECT_TRUE(Friends(*bayu).empty()) << "a request alone makes no friendship";

  const auto posts = Posts(*bayu);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].m_Kind, 3);
  EXPECT_EQ(posts[0].m_Attach, 0);
  EXPECT_EQ(posts[0].m_Sender, ani_i);
  EXPECT_EQ(posts[0].m_Nick.view(), "Ani");
  // The title is the four-letter text NULL, not an empty string.
  EXPECT_EQ(posts[0].m_Title.view(), "NULL");

  ASSERT_EQ(Accept(*bayu, ani_i, "Ani"), 0);
  Update u;
  // Ani gets two pushes in a fixed order: Bayu is added to her list, then shown as online. The
  // state would mean nothing to a client that does not have the friend yet.
  ASSERT_TRUE(Next_Update(*ani, u));
  EXPECT_EQ(u.code, 10);
  EXPECT_EQ(u.index, bayu_i);
  EXPECT_STREQ(u.nick, "Bayu");
  EXPECT_EQ(u.gender, 1);
  EXPECT_EQ(u.level, 1);
  ASSERT_TRUE(Next_Update(*ani, u));
  EXPECT_EQ(u.code, 30);
  EXPECT_EQ(u.index, bayu_i);
  EXPECT_EQ(u.online, 1);
  ASSERT_TRUE(Next_Update(*bayu, u));
  EXPECT_EQ(u.code, 10);
  EXPECT_EQ(u.index, ani_i);
  EXPECT_STREQ(u.nick, "Ani");

  EXPECT_EQ(Read_Post(*bayu, posts[0].m_Id), 0);
  EXPECT_TRUE(Posts(*bayu).empty()) << "reading deletes the post";
  // The friendship exists, but the request was used up by the first accept, so a repeated one
  // finds nothing.
  EXPECT_EQ(Accept(*bayu, ani_i, "Ani"), 4) << "no request left to accept";

  const auto of_ani = Friends(*ani);
  ASSERT_EQ(of_ani.size(), 1u);
  EXPECT_EQ(of_ani[0].m_Player_Index, bayu_i);
  EXPECT_EQ(of_ani[0].m_Nick.view(), "Bayu");
  EXPECT_EQ(of_ani[0].m_Online, 1);
  const auto of_bayu = Friends(*bayu);
  ASSERT_EQ(of_bayu.size(), 1u);
  EXPECT_EQ(of_bayu[0].m_Player_Index, ani_i);

  ani.reset();  // Ani leaves: Bayu hears it
  // Bayu may still have an older state update waiting, so updates are skipped until one says that
  // Ani is offline. The loop also ends when no further update comes.
  bool offline = false;
  while (!offline && Next_Update(*bayu, u)) offline = u.code == 30 && u.index == ani_i && u.online == 0;
  EXPECT_TRUE(offline);
}

TEST_F(Lobby_Test, FriendsOnlineStateArrivesWhenAFriendLogsIn) {
  Start();
  auto ani = Player("Ani");
  auto bayu = Player("Bayu");
  Make_Friends(*ani, "Ani", *bayu, "Bayu");
  Update u;
  // Takes the add and online pushes left by Make_Friends, until 50 ms pass without one. Otherwise
  // the next check would read the add instead of Bayu's leaving.
  while (ani->Got(PT_SC_FRIEND_UPDATE, 50ms)) {
  }
  bayu.reset();
  ASSERT_TRUE(Next_Update(*ani, u));
  EXPECT_EQ(u.code, 30);
  EXPECT_EQ(u.online, 0);
  Client_Peer back;
  ASSERT_TRUE(back.Connect(Port()));
  Decoded_Login d;
  // The old session may still be open for a moment, which is answered with 240, so the login is
  // tried again every 10 ms.
  for (int i = 0; i < 200 && d.result != 0; ++i) {
    d = Login(back, "Bayu@example.com", "secret12");
    if (d.result == 240) std::this_thread::sleep_for(10ms);
  }
  ASSERT_EQ(d.result, 0);
  ASSERT_EQ(d.friend_count, 1);
  EXPECT_EQ(d.friends[0].index, Index_Of("Ani"));
  // The login itself lists the friends with their state, so Bayu sees Ani online without waiting
  // for a push.
  EXPECT_EQ(d.friends[0].online, 1);
  // The same login has to reach the friend who was there already.
  ASSERT_TRUE(Next_Update(*ani, u));
  EXPECT_EQ(u.code, 30);
  EXPECT_EQ(u.index, Index_Of("Bayu"));
  EXPECT_EQ(u.online, 1);
}

TEST_F(Lobby_Test, PushedMessagesDecodeWithTheClientsOwnHandlers) {
  Start();
  auto ani = Player("Ani");
  auto bayu = Player("Bayu");
  Make_Friends(*ani, "Ani", *bayu, "Bayu");
  // The list starts empty and is changed by the handlers alone, so its contents show that they
  // understood the server's bytes.
  Friend_List list;
  list.Reset();
  // Add, then online; then Bayu leaves (offline) and is removed.
  auto add = ani->Expect(PT_SC_FRIEND_UPDATE);
  ASSERT_TRUE(add);
  EXPECT_EQ(g_Process_Friend_Update(*add, list), Friend_Update_Result::Added);
  auto online = ani->Expect(PT_SC_FRIEND_UPDATE);
  ASSERT_TRUE(online);
  EXPECT_EQ(g_Process_Friend_Update(*online, list), Friend_Update_Result::State_Changed);
  ASSERT_NE(list.Find(Index_Of("Bayu")), nullptr);
  EXPECT_STREQ(list.Find(Index_Of("Bayu"))->m_Nick, "Bayu");
  EXPECT_EQ(list.Find(Index_Of("Bayu"))->m_Online, 1);

  Msg_CS_Friend_Del del;
  // Bayu names Ani, and the push goes the other way: Ani's list loses Bayu, its one entry, and the
  // count drops to 0.
  del.m_Player_Index = Index_Of("Ani");
  ASSERT_TRUE(g_Send_Message(*bayu, del));
  auto removed = ani->Expect(PT_SC_FRIEND_UPDATE);
  ASSERT_TRUE(removed);
  EXPECT_EQ(g_Process_Friend_Update(*removed, list), Friend_Update_Result::Removed);
  EXPECT_EQ(list.m_Count, 0);

  Msg_CS_Heart_Time heart;
  heart.m_Key = ani->Key();
  ASSERT_TRUE(ani->Send(heart));
  auto timer = ani->Expect(PT_SC_HEART_TIME);
  ASSERT_TRUE(timer);
  Player_Info player;
  EXPECT_TRUE(g_Process_Heart_Time(*timer, player));
  // Ani has spent no hearts, so the handler must arrive at the start value of the rules.
  EXPECT_EQ(player.s_Heart, rules.start_hearts);
}

TEST_F(Lobby_Test, FriendRemovalAnswersAndPushesTheRemoveToTheOther) {
  Start();
  auto ani = Player("Ani");
  auto bayu = Player("Bayu");
  Make_Friends(*ani, "Ani", *bayu, "Bayu");
  // Clears what Make_Friends pushed to Bayu, so that the next update he reads is the removal.
  while (bayu->Got(PT_SC_FRIEND_UPDATE, 50ms)) {
  }

  Msg_CS_Friend_Del del;
  del.m_Player_Index = Index_Of("Bayu");
  ASSERT_TRUE(g_Send_Message(*ani, del));
  Msg_SC_Friend_Del r;
  ASSERT_EQ(Result_Of(*ani, &r), 0);
  EXPECT_EQ(r.m_Player_Index, Index_Of("Bayu"));
  Update u;
  ASSERT_TRUE(Next_Update(*bayu, u));
  EXPECT_EQ(u.code, 20);
  EXPECT_EQ(u.index, Index_Of("Ani"));
  // One request takes the friendship off both lists, though Bayu sent nothing.
  EXPECT_TRUE(Friends(*ani).empty());
  EXPECT_TRUE(Friends(*bayu).empty());

  ASSERT_TRUE(g_Send_Message(*ani, del));
  EXPECT_EQ(Result_Of(*ani, &r), 1) << "not a friend any more";
  EXPECT_EQ(r.m_Player_Index, Index_Of("Bayu")) << "named with every result";
}

TEST_F(Lobby_Test, FriendRequestResults) {
  Server_Config r = g_Fast_Rules();
  r.friend_request_money = 10;
  // Enough for one request at 10 but not for two: after befriending Bayu, Ani has 5 left and
  // cannot pay for Cici.
  r.start_money = 15;
  Start(r);
  auto ani = Player("Ani");
  auto bayu = Player("Bayu");
  auto cici = Player("Cici");
  Make_Friends(*ani, "Ani", *bayu, "Bayu");  // Ani has 5 money left

  // The last two rows depend on their order. Bayu pays 10 of his 15 for the first request to Cici,
  // and the repeated one is still answered with 0 although his remaining 5 would not buy another.
  struct Case {
    const char* what;
    Client_Peer* from;
    int to;
    u8 want;
  } cases[] = {
      {"oneself", bayu.get(), Index_Of("Bayu"), 2},
      {"already friends", bayu.get(), Index_Of("Ani"), 3},
      {"no such player", bayu.get(), 999999, 5},
      {"not enough money", ani.get(), Index_Of("Cici"), 4},
      {"sent", bayu.get(), Index_Of("Cici"), 0},
      {"asked again: still sent, no second post", bayu.get(), Index_Of("Cici"), 0},
  };
  for (const Case& t : cases) EXPECT_EQ(Ask(*t.from, t.to), t.want) << t.what;
  EXPECT_EQ(Posts(*cici).size(), 1u);
}

TEST_F(Lobby_Test, AHundredFriendsIsTheLimitBothWays) {
  Start();
  auto ani = Player("Ani");
  auto bayu = Player("Bayu");
  ASSERT_EQ(Ask(*bayu, Index_Of("Ani")), 0);  // asked before Ani's list filled up
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() + "/server/triviora.db").c_str(), &db), SQLITE_OK);
  sqlite3_busy_timeout(db, 5000);
  // Fills Ani's side directly with 100 made-up indexes, the full limit, which saves creating a
  // hundred players.
  for (int i = 0; i < 100; ++i) {
    const std::string sql =
        "INSERT INTO friends VALUES (" + std::to_string(Index_Of("Ani")) + ", " + std::to_string(100000 + i) + ")";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  sqlite3_close(db);
  EXPECT_EQ(Ask(*ani, Index_Of("Bayu")), 1) << "own list full";
  // An open request asked again would normally be answered with 0, so the full list has to be
  // checked before that.
  EXPECT_EQ(Ask(*bayu, Index_Of("Ani")), 2) << "their list is full, open request or not";
  EXPECT_EQ(Accept(*ani, Index_Of("Bayu"), "Bayu"), 1) << "accepting with 100 friends";
  auto cici = Player("Cici");
  EXPECT_EQ(Ask(*cici, Index_Of("Ani")), 2) << "their list full";
  // The refused accept must not leave half a friendship on Bayu's side.
  EXPECT_TRUE(Friends(*bayu).empty());
}

TEST_F(Lobby_Test, FriendSearchByNicknameSendsARequestPost) {
  Start();
  auto ani = Player("Ani");
  auto bayu = Player("Bayu");
  struct Case {
    const char* nick;
    // 4 is an unknown nickname and 2 the player's own. The lower-case "bayu" finds Bayu, so the
    // search ignores case.
    u8 want;
  } cases[] = {{"Nobody", 4}, {"Ani", 2}, {"bayu", 0}};
  for (const Case& t : cases) {
    Msg_CS_Friend_Find find;
    find.m_Nick = t.nick;
    ASSERT_TRUE(g_Send_Message(*ani, find));
    EXPECT_EQ(Result_Of<Msg_SC_Friend_Find>(*ani), t.want) << t.nick;
  }
  const auto posts = Posts(*bayu);
  // The two refused searches left no post, and the third works like a request by index.
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].m_Kind, 3);
  EXPECT_EQ(posts[0].m_Sender, Index_Of("Ani"));
  ASSERT_EQ(Accept(*bayu, Index_Of("Ani"), "Ani"), 0);
  Msg_CS_Friend_Find find;
  find.m_Nick = "Bayu";
  ASSERT_TRUE(g_Send_Message(*ani, find));
  EXPECT_EQ(Result_Of<Msg_SC_Friend_Find>(*ani), 3) << "already friends";
}

TEST_F(Lobby_Test, ProfileShowsStatusLineAndFeelThatWereSent) {
  Start();
  auto ani = Player("Ani");
  auto bayu = Player("Bayu");
  Msg_CS_Today today;
  today.m_Status = "Halo semua!";
  ASSERT_TRUE(g_Send_Message(*ani, today));
  Msg_CS_Feel feel;
  feel.m_Feel = 2;
  ASSERT_TRUE(g_Send_Message(*ani, feel));
  Msg_CS_Feel bad_feel;
  bad_feel.m_Feel = 9;  // not a feel: ignored, the connection stays
  ASSERT_TRUE(g_Send_Message(*ani, bad_feel));
  // Neither has a reply; one round trip on the same connection orders them
  // before Bayu's request.
  ASSERT_TRUE(g_Send_Message(*ani, Msg_CS_Main_Info{}));
  ASSERT_TRUE(ani->Got(PT_SC_MAIN_INFO, 5000ms));

  Msg_CS_Profile ask;
  ask.m_Echo = 3;
  ask.m_Player_Index = Index_Of("Ani");
  ASSERT_TRUE(g_Send_Message(*bayu, ask));
  Msg_SC_Profile r;
  ASSERT_EQ(Result_Of(*bayu, &r), 0);
  EXPECT_EQ(r.m_Echo, 3) << "the request's byte comes back";
  EXPECT_EQ(r.m_Player_Index, Index_Of("Ani"));
  EXPECT_EQ(r.m_Nick.view(), "Ani");
  EXPECT_EQ(r.m_Gender, 1);
  EXPECT_EQ(r.m_Age, 20);
  EXPECT_EQ(r.m_Area1, 5);
  EXPECT_EQ(r.m_Area2, 2);
  EXPECT_EQ(r.m_Iq, 1);
  EXPECT_EQ(r.m_Grade, 0);
  EXPECT_EQ(r.m_Wins, 0);
  // Still the 2 sent first: the 9 that followed did not replace it.
  EXPECT_EQ(r.m_Feel, 2);
  EXPECT_EQ(r.m_Status.view(), "Halo semua!");
  EXPECT_EQ(r.m_Levels[0], 1);
  for (int32_t v : r.m_Tail) EXPECT_EQ(v, 0) << "four ints close the message";

  Msg_CS_Profile unknown;
  unknown.m_Player_Index = 424242;
  ASSERT_TRUE(g_Send_Message(*bayu, unknown));
  EXPECT_EQ(Result_Of<Msg_SC_Profile>(*bayu), 1);

  // Both persist into the next login.
  ani.reset();
  Client_Peer again;
  ASSERT_TRUE(again.Connect(Port()));
  Decoded_Login d;
  for (int i = 0; i < 200 && d.result != 0; ++i) {
    d = Login(again, "Ani@example.com", "secret12");
    if (d.result == 240) std::this_thread::sleep_for(10ms);
  }
  ASSERT_EQ(d.result, 0);
  EXPECT_STREQ(d.status, "Halo semua!");
  EXPECT_EQ(d.feel, 2);
}

TEST_F(Lobby_Test, CountersGiveUnreadPostsAndPlayersOnline) {
  Start();
  auto ani = Player("Ani");
  auto bayu = Player("Bayu");
  ASSERT_EQ(Ask(*bayu, Index_Of("Ani")), 0);
  ASSERT_TRUE(g_Send_Message(*ani, Msg_CS_Main_Info{}));
  Msg_SC_Main_Info r;
  ASSERT_EQ(Result_Of(*ani, &r), 0);
  EXPECT_EQ(r.m_Unread, 1);
  // The player who asks is counted too: Ani and Bayu.
  EXPECT_EQ(r.m_Lobby_Count[0], 2) << "players online";
  EXPECT_EQ(r.m_Lobby_Count[1], 0) << "OX rooms";
  EXPECT_EQ(r.m_Lobby_Count[2], 1) << "multiple-choice play offered";
  EXPECT_EQ(r.m_Lobby_Count[3], 0) << "multiple-choice rooms";
}

TEST_F(Lobby_Test, MultipleChoiceEntryOfAnUnknownModeIsAnsweredWithNoRoom) {
  Start();
  auto ani = Player("Ani");
  Msg_CS_Quiz_Enter enter;
  // An unserved mode gets a proper answer instead of a closed connection, which the next request
  // on it confirms.
  enter.m_Mode = 7;  // 0 single and 1 team are served
  ASSERT_TRUE(g_Send_Message(*ani, enter));
  EXPECT_EQ(Result_Of<Msg_SC_Quiz_Enter>(*ani), 3);  // and nothing after the result
  // The connection goes on.
  ASSERT_TRUE(g_Send_Message(*ani, Msg_CS_Main_Info{}));
  EXPECT_EQ(Result_Of<Msg_SC_Main_Info>(*ani), 0);
}

TEST_F(Lobby_Test, MessageCostsAHeartAndArrivesAsAPost) {
  Server_Config r = g_Fast_Rules();
  // One heart pays for exactly one message, and a refill period of 1000 seconds keeps a new heart
  // from arriving during the test.
  r.start_hearts = 1;
  r.max_hearts = 5;
  r.message_heart_cost = 1;
  r.heart_refill_seconds = 1000;
  Start(r);
  auto ani = Player("Ani");
  auto bayu = Player("Bayu");

  auto write = [&](const char* text) {
    Msg_CS_Post_Write m;
    m.m_Kind = WIRE_POST_KIND_MESSAGE;
    m.m_Recipient = Index_Of("Bayu");
    m.m_Text = text;
    g_Send_Message(*ani, m);
  };
  write("Apa kabar?");
  Msg_SC_Post_Write reply;
  ASSERT_EQ(Result_Of(*ani, &reply), 0);
  EXPECT_EQ(reply.m_Kind, 4);
  EXPECT_EQ(reply.m_Hearts, 0);
  EXPECT_EQ(reply.m_Gift_Seconds, 0.0f);
  // The spent heart starts the refill timer at 1000 seconds. The bound leaves ten for a slow
  // machine.
  EXPECT_GT(reply.m_Heart_Seconds, 990.0f);

  write("Lagi?");
  ASSERT_EQ(Result_Of(*ani, &reply), 1) << "no heart left";
  EXPECT_EQ(reply.m_Kind, 4);  // and nothing after the kind

  const auto posts = Posts(*bayu);
  // The refused message was not delivered: only the paid one is in the post.
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].m_Kind, 4);
  EXPECT_EQ(posts[0].m_Sender, Index_Of("Ani"));
  EXPECT_EQ(posts[0].m_Text.view(), "Apa kabar?");
  int balances[3];
  EXPECT_EQ(Read_Post(*bayu, posts[0].m_Id, balances), 0);
  // Bayu still has his start heart, so what Ani paid does not go to him.
  EXPECT_EQ(balances[2], 1) << "a message carries no hearts";
  EXPECT_EQ(Read_Post(*bayu, posts[0].m_Id), 1) << "already read";
}

TEST_F(Lobby_Test, HeartGiftHasACooldownAndCreditsTheRecipient) {
  Server_Config r = g_Fast_Rules();
  r.heart_gift_seconds = 600;
  r.heart_gift_amount = 1;
  r.start_hearts = 2;
  Start(r);
  auto ani = Player("Ani");
  auto bayu = Player("Bayu");
  auto gift = [&] {
    Msg_CS_Post_Write m;
    m.m_Kind = WIRE_POST_KIND_HEART_GIFT;
    // Attachment 3 with amount 1 describes the gift, and both come back unchanged in Bayu's post.
    m.m_Attach = 3;
    m.m_Amount = 1;
    m.m_Recipient = Index_Of("Bayu");
    m.m_Text = "0";
    g_Send_Message(*ani, m);
  };
  gift();
  Msg_SC_Post_Write reply;
  ASSERT_EQ(Result_Of(*ani, &reply), 0);
  EXPECT_EQ(reply.m_Kind, 2);
  // The answer gives the wait until the next gift, 600 seconds less the little that has passed.
  EXPECT_GT(reply.m_Gift_Seconds, 590.0f);
  EXPECT_LE(reply.m_Gift_Seconds, 600.0f);

  gift();
  ASSERT_EQ(Result_Of(*ani, &reply), 1) << "still cooling down";
  // A refusal tells the remaining wait as well, so the client can show it.
  EXPECT_GT(reply.m_Gift_Seconds, 590.0f);

  const auto posts = Posts(*bayu);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].m_Kind, 2);
  EXPECT_EQ(posts[0].m_Attach, 3);
  EXPECT_EQ(posts[0].m_Amount, 1);
  int balances[3];
  ASSERT_EQ(Read_Post(*bayu, posts[0].m_Id, balances), 0);
  // 2 + 1 = 3. The heart is credited when the post is read, and the refused second gift adds none.
  EXPECT_EQ(balances[2], 3) << "two hearts and the gift";
}

TEST_F(Lobby_Test, PostKindsOnlyTheGameSendsAreRefused) {
  Start();
  auto ani = Player("Ani");
  auto bayu = Player("Bayu");
  // Kind 3 is the friend request and 5 the game's notice, as other tests here show; a client may
  // write kinds 2 and 4. The large amount would be a present if one of these got through.
  for (u8 kind : {u8{1}, u8{3}, u8{5}, u8{9}}) {
    Msg_CS_Post_Write m;
    m.m_Kind = kind;
    m.m_Attach = 1;
    m.m_Amount = 100000;
    m.m_Recipient = Index_Of("Bayu");
    m.m_Text = "gratis";
    ASSERT_TRUE(g_Send_Message(*ani, m));
    EXPECT_EQ(Result_Of<Msg_SC_Post_Write>(*ani), 2) << "kind " << int(kind);
  }
  EXPECT_TRUE(Posts(*bayu).empty());
}

TEST_F(Lobby_Test, HeartsRefillOnePerPeriodUpToTheMaximum) {
  Server_Config r = g_Fast_Rules();
  r.start_hearts = 3;
  r.max_hearts = 5;
  r.heart_refill_seconds = 0.25;
  Start(r);
  Decoded_Login d;
  auto ani = Player("Ani", &d);
  ASSERT_LT(d.hearts, 5);
  EXPECT_GT(d.heart_timer, 0.0f);
  EXPECT_LE(d.heart_timer, 0.25f);

  const auto start = std::chrono::steady_clock::now();
  int hearts = d.hearts;
  float timer = d.heart_timer;
  int first_gain_ms = -1;
  // Asks about every 20 ms until the maximum is reached. Two hearts at 0.25 s need about half a
  // second, and the 5 s bound ends the loop if the refill stands still.
  while (hearts < 5 && std::chrono::steady_clock::now() - start < 5s) {
    std::this_thread::sleep_for(20ms);
    const int now_hearts = Ask_Hearts(*ani, &timer);
    ASSERT_GE(now_hearts, 0);
    ASSERT_GE(now_hearts, hearts) << "hearts never go down by waiting";
    // Notes only the first gain, which is the one the timer in the login answer spoke of.
    if (now_hearts > d.hearts && first_gain_ms < 0)
      first_gain_ms = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    hearts = now_hearts;
    EXPECT_GE(timer, 0.0f);
    EXPECT_LE(timer, 0.25f);
  }
  EXPECT_EQ(hearts, 5);
  EXPECT_EQ(timer, 0.0f) << "no timer at the maximum";
  // The clock here starts after the login answer was made, so the measured time comes out a little
  // short, and 30 ms are allowed for that. A timer of 0.25 s requires at least 220 ms.
  EXPECT_GE(first_gain_ms, static_cast<int>(d.heart_timer * 1000) - 30) << "not before the timer said";

  // Longer than one period of 250 ms, so a refill past the maximum would show as a sixth heart.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(Ask_Hearts(*ani), 5) << "the refill stops at the maximum";
}

TEST_F(Lobby_Test, PostsOlderThanKeepDaysAreGoneFromTheList) {
  Server_Config r = g_Fast_Rules();
  r.post_keep_days = 7;
  Start(r);
  auto ani = Player("Ani");
  auto bayu = Player("Bayu");
  ASSERT_EQ(Ask(*bayu, Index_Of("Ani")), 0);  // a fresh post
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() + "/server/triviora.db").c_str(), &db), SQLITE_OK);
  sqlite3_busy_timeout(db, 5000);
  // Creation times are seconds since the Unix epoch: days since then times 86400, less eight days.
  // That is one day past the seven the rules keep.
  const std::string sql =
      "INSERT INTO posts (recipient, kind, attachment, amount, sender, sender_nick, text, title,"
      " created) VALUES (" +
      std::to_string(Index_Of("Ani")) +
      ", 5, 0, 0, 0, 'Triviora', 'lama', 'NULL', (julianday('now') - 2440587.5) * 86400.0 - 8 * 86400)";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  const auto posts = Posts(*ani);
  // The old row was added while the server was running, so its age has to be judged without a
  // restart.
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].m_Kind, 3) << "the eight-day-old notice expired";
}

// The frame of `m`, stamped with `key`, with its last `drop` payload bytes cut off.
template <class M>
PN_Packet Cut(M m, unsigned char key, int drop) {
  // The key goes in before encoding. A `drop` of 0 leaves the frame whole, which is how the
  // wrong-key case uses it.
  m.m_Key = key;
  PN_Packet whole;
  EXPECT_TRUE(m.Encode(whole));
  PN_Packet cut;
  cut.CopyToBuffer(whole.Get_Buffer(), whole.Get_Frame_Size() - drop);
  // The length at the front shrinks with the frame. With the old length the server would wait for
  // the missing bytes instead of reading a complete but short message.
  const unsigned short length = static_cast<unsigned short>(whole.Get_Length() - drop);
  std::memcpy(cut.Get_Buffer(), &length, sizeof length);
  return cut;
}

// Texts the codecs never write: too long for their field, or without their end.
PN_Packet Raw_Text_Frame(unsigned short type, unsigned char key, const std::string& text, bool terminated) {
  // Writes the key and the bytes directly, past the codec's own handling of the field size and the
  // closing zero.
  PN_Packet p(type);
  p << key;
  p.WriteData(text.data(), static_cast<int>(text.size()));
  if (terminated) p << static_cast<u8>(0);
  return p;
}

struct Malformed_Lobby_Case {
  const char* name;
  // A function and not a ready frame, because the key is known only after the login. The lambdas
  // below capture nothing, so they convert to this pointer.
  PN_Packet (*frame)(unsigned char key);
  const char* log;  // the line that names why
};

class Lobby_Malformed_Test : public Lobby_Test, public ::testing::WithParamInterface<Malformed_Lobby_Case> {};

// A lobby message cut short, without or with a wrong key byte, or with a
// text that does not fit its field, ends that connection with one log line;
// the others are still served.
TEST_P(Lobby_Malformed_Test, ClosesOnlyThatConnection) {
  const Malformed_Lobby_Case& t = GetParam();
  Start();
  auto bystander = Player("Saksi");
  auto bad = Player("Rusak");
  // Set up after both logins, so the line looked for comes from the bad frame.
  Log_Capture log;
  ASSERT_TRUE(bad->Send(t.frame(bad->Key())));
  EXPECT_TRUE(bad->Wait_Closed());
  EXPECT_TRUE(log.Mentions(t.log)) << t.name;
  ASSERT_TRUE(g_Send_Message(*bystander, Msg_CS_Main_Info{}));
  EXPECT_EQ(Result_Of<Msg_SC_Main_Info>(*bystander), 0);
}

// The cuts are counted from the end: 2 bytes leave half of the four-byte index, and 5 take the
// profile's index and echo byte, so that just the key remains. The names become test names and
// must be unique, with letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Frames, Lobby_Malformed_Test,
    ::testing::Values(
        Malformed_Lobby_Case{"FriendDelCutInItsIndex",
                             [](unsigned char key) { return Cut(Msg_CS_Friend_Del{}, key, 2); },
                             "malformed PT_CS_FRIEND_DEL"},
        Malformed_Lobby_Case{"ProfileWithTheKeyOnly", [](unsigned char key) { return Cut(Msg_CS_Profile{}, key, 5); },
                             "malformed PT_CS_PROFILE"},
        Malformed_Lobby_Case{"MainInfoWithoutItsKeyByte",
                             [](unsigned char key) { return Cut(Msg_CS_Main_Info{}, key, 1); },
                             "PT_CS_MAIN_INFO without its key byte"},
        Malformed_Lobby_Case{
            "HeartTimeWithAnotherKeyByte",
            [](unsigned char key) { return Cut(Msg_CS_Heart_Time{}, static_cast<unsigned char>(key + 1), 0); },
            "PT_CS_HEART_TIME with a wrong key byte"},
        Malformed_Lobby_Case{"PostWriteCutBeforeItsText",
                             [](unsigned char key) {
                               Msg_CS_Post_Write m;
                               m.m_Kind = WIRE_POST_KIND_MESSAGE;
                               m.m_Text = "hai";
                               // "hai" and its closing zero are four bytes, so the frame ends
                               // exactly where the text should begin.
                               return Cut(m, key, 4);
                             },
                             "malformed PT_CS_POST_WRITE"},
        Malformed_Lobby_Case{"StatusLineLongerThanItsField",
                             [](unsigned char key) {
                               // The text alone has the size of the field, so with its closing
                               // zero it is one byte too long.
                               return Raw_Text_Frame(PT_CS_TODAY, key, std::string(WIRE_STATUS_SIZE, 's'), true);
                             },
                             "malformed PT_CS_TODAY"},
        Malformed_Lobby_Case{"SearchedNicknameWithoutItsEnd",
                             [](unsigned char key) { return Raw_Text_Frame(PT_CS_FRIEND_FIND, key, "Budi", false); },
                             "malformed PT_CS_FRIEND_FIND"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lobby_Test, LobbyMessagesBeforeLoginAreIgnored) {
  Start();
  Client_Peer c;
  ASSERT_TRUE(c.Connect(Port()));
  ASSERT_TRUE(g_Send_Message(c, Msg_CS_Main_Info{}));  // key 0: none handed out yet
  // Silence can only be shown by waiting, here for 200 ms. Unlike a bad key after login, the early
  // message does not cost the connection.
  EXPECT_FALSE(c.Got(PT_SC_MAIN_INFO, 200ms));
  EXPECT_TRUE(c.Connected());
}

}  // namespace
