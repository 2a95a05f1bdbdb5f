// Lobby messages over real sockets: friends (request, accept through the
// post, removal, pushed updates), profile, status line, feel, counters,
// posts and the heart timer.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "Server_Fixture.h"
#include "data/Player_Info.h"
#include "net/Common_Messages.h"

namespace {

using namespace std::chrono_literals;
using u8 = unsigned char;

class Lobby_Test : public Server_Fixture {
 protected:
  // Result code of a reply, 255 when none came.
  static u8 Result_Of(Client_Peer& c, unsigned short type, std::unique_ptr<PN_Packet>* keep = nullptr) {
    auto r = c.Expect(type);
    if (!r) return 255;
    u8 result = 255;
    *r >> result;
    if (keep != nullptr) *keep = std::move(r);
    return result;
  }

  struct Post {
    int id = 0;
    u8 kind = 0, attachment = 0;
    int amount = 0, sender = 0;
    char nick[64] = {}, text[256] = {}, title[256] = {};
  };

  static std::vector<Post> Posts(Client_Peer& c) {
    std::vector<Post> out;
    PN_Packet req = c.Request(PT_CS_POST_LIST);
    c.Send(req);
    std::unique_ptr<PN_Packet> r;
    if (Result_Of(c, PT_SC_POST_LIST, &r) != 0) return out;
    unsigned short count = 0;
    *r >> count;
    for (int i = 0; i < count; ++i) {
      Post p;
      *r >> p.id >> p.kind >> p.attachment >> p.amount >> p.sender >> p.nick >> p.text >> p.title;
      out.push_back(p);
    }
    EXPECT_EQ(r->Get_Remaining(), 0);
    return out;
  }

  static std::vector<Decoded_Friend> Friends(Client_Peer& c) {
    std::vector<Decoded_Friend> out;
    PN_Packet req = c.Request(PT_CS_FRIEND_LIST);
    c.Send(req);
    std::unique_ptr<PN_Packet> r;
    if (Result_Of(c, PT_SC_FRIEND_LIST, &r) != 0) return out;
    u8 key = 0;
    int count = -1;
    *r >> key >> count;
    EXPECT_EQ(key, c.Key()) << "the friend list hands out the session key again";
    for (int i = 0; i < count; ++i) {
      Decoded_Friend f;
      *r >> f.index >> f.nick >> f.online >> f.gender >> f.level >> f.feel >> f.grade;
      r->ReadData(f.wear, 7);
      out.push_back(f);
    }
    EXPECT_EQ(r->Get_Remaining(), 0);
    return out;
  }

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
    u.online = m.m_Code == FRIEND_UPDATE_STATE ? m.m_Online : 255;
    EXPECT_EQ(r->Get_Remaining(), 0);
    return m.m_Result == 0;
  }

  // PT_CS_HEART_TIME, then the hearts and the timer of the answer (-1: none or refused).
  static int Ask_Hearts(Client_Peer& c, float* timer = nullptr) {
    Msg_CS_Heart_Time ask;
    ask.m_Key = c.Key();
    if (!c.Send(ask)) return -1;
    auto r = c.Expect(PT_SC_HEART_TIME);
    Msg_SC_Heart_Time m;
    if (!r || !m.Decode(*r) || m.m_Result != 0) return -1;
    if (timer != nullptr) *timer = m.m_Seconds;
    return m.m_Hearts;
  }

  static u8 Ask(Client_Peer& c, int index, int* money = nullptr) {
    PN_Packet p = c.Request(PT_CS_FRIEND_INVATE_ASK);
    p << index;
    c.Send(p);
    std::unique_ptr<PN_Packet> r;
    const u8 result = Result_Of(c, PT_SC_FRIEND_INVATE_ASK, &r);
    int m = -1;
    if (r) *r >> m;
    if (money != nullptr) *money = m;
    return result;
  }

  static u8 Accept(Client_Peer& c, int sender, const char* nick) {
    PN_Packet p = c.Request(PT_CS_FRIEND_INVATE_ANSWER);
    const u8 wear[7] = {};
    p << static_cast<u8>(1) << sender << nick << static_cast<u8>(1) << static_cast<u8>(1);
    p.WriteData(wear, 7);
    c.Send(p);
    return Result_Of(c, PT_SC_FRIEND_INVATE_ANSWER);
  }

  static u8 Read_Post(Client_Peer& c, int id, int balances[3] = nullptr) {
    PN_Packet p = c.Request(PT_CS_POST_READ);
    p << id;
    c.Send(p);
    std::unique_ptr<PN_Packet> r;
    const u8 result = Result_Of(c, PT_SC_POST_READ, &r);
    if (r) {
      int echoed = 0, j = 0, m = 0, h = 0;
      *r >> echoed >> j >> m >> h;
      EXPECT_EQ(echoed, id);
      if (balances != nullptr) {
        balances[0] = j;
        balances[1] = m;
        balances[2] = h;
      }
    }
    return result;
  }

  // a asks, b accepts through the post and reads it away.
  void Make_Friends(Client_Peer& a, const char* a_nick, Client_Peer& b, const char* b_nick) {
    ASSERT_EQ(Ask(a, Index_Of(b_nick)), 0);
    const auto posts = Posts(b);
    ASSERT_FALSE(posts.empty());
    ASSERT_EQ(Accept(b, Index_Of(a_nick), a_nick), 0);
    ASSERT_EQ(Read_Post(b, posts.back().id), 0);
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
  EXPECT_EQ(money, 70) << "a request costs friend_request_money";
  EXPECT_TRUE(Friends(*bayu).empty()) << "a request alone makes no friendship";

  const auto posts = Posts(*bayu);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].kind, 3);
  EXPECT_EQ(posts[0].attachment, 0);
  EXPECT_EQ(posts[0].sender, ani_i);
  EXPECT_STREQ(posts[0].nick, "Ani");
  EXPECT_STREQ(posts[0].title, "NULL");

  ASSERT_EQ(Accept(*bayu, ani_i, "Ani"), 0);
  Update u;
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

  EXPECT_EQ(Read_Post(*bayu, posts[0].id), 0);
  EXPECT_TRUE(Posts(*bayu).empty()) << "reading deletes the post";
  EXPECT_EQ(Accept(*bayu, ani_i, "Ani"), 4) << "no request left to accept";

  const auto of_ani = Friends(*ani);
  ASSERT_EQ(of_ani.size(), 1u);
  EXPECT_EQ(of_ani[0].index, bayu_i);
  EXPECT_STREQ(of_ani[0].nick, "Bayu");
  EXPECT_EQ(of_ani[0].online, 1);
  const auto of_bayu = Friends(*bayu);
  ASSERT_EQ(of_bayu.size(), 1u);
  EXPECT_EQ(of_bayu[0].index, ani_i);

  ani.reset();  // Ani leaves: Bayu hears it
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
  while (ani->Got(PT_SC_FRIEND_UPDATE, 50ms)) {}
  bayu.reset();
  ASSERT_TRUE(Next_Update(*ani, u));
  EXPECT_EQ(u.code, 30);
  EXPECT_EQ(u.online, 0);
  Client_Peer back;
  ASSERT_TRUE(back.Connect(Port()));
  Decoded_Login d;
  for (int i = 0; i < 200 && d.result != 0; ++i) {
    d = Login(back, "Bayu@example.com", "secret12");
    if (d.result == 240) std::this_thread::sleep_for(10ms);
  }
  ASSERT_EQ(d.result, 0);
  ASSERT_EQ(d.friend_count, 1);
  EXPECT_EQ(d.friends[0].index, Index_Of("Ani"));
  EXPECT_EQ(d.friends[0].online, 1);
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

  PN_Packet del = bayu->Request(PT_CS_FRIEND_DEL);
  del << Index_Of("Ani");
  ASSERT_TRUE(bayu->Send(del));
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
  EXPECT_EQ(player.s_Heart, rules.start_hearts);
}

TEST_F(Lobby_Test, FriendRemovalAnswersAndPushesTheRemoveToTheOther) {
  Start();
  auto ani = Player("Ani");
  auto bayu = Player("Bayu");
  Make_Friends(*ani, "Ani", *bayu, "Bayu");
  while (bayu->Got(PT_SC_FRIEND_UPDATE, 50ms)) {}

  PN_Packet del = ani->Request(PT_CS_FRIEND_DEL);
  del << Index_Of("Bayu");
  ASSERT_TRUE(ani->Send(del));
  std::unique_ptr<PN_Packet> r;
  ASSERT_EQ(Result_Of(*ani, PT_SC_FRIEND_DEL, &r), 0);
  int removed = -1;
  *r >> removed;
  EXPECT_EQ(removed, Index_Of("Bayu"));
  Update u;
  ASSERT_TRUE(Next_Update(*bayu, u));
  EXPECT_EQ(u.code, 20);
  EXPECT_EQ(u.index, Index_Of("Ani"));
  EXPECT_TRUE(Friends(*ani).empty());
  EXPECT_TRUE(Friends(*bayu).empty());

  ASSERT_TRUE(ani->Send(del));
  EXPECT_EQ(Result_Of(*ani, PT_SC_FRIEND_DEL), 1) << "not a friend any more";
}

TEST_F(Lobby_Test, FriendRequestResults) {
  Server_Config r = g_Fast_Rules();
  r.friend_request_money = 10;
  r.start_money = 15;
  Start(r);
  auto ani = Player("Ani");
  auto bayu = Player("Bayu");
  auto cici = Player("Cici");
  Make_Friends(*ani, "Ani", *bayu, "Bayu");  // Ani has 5 money left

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
  for (int i = 0; i < 100; ++i) {
    const std::string sql = "INSERT INTO friends VALUES (" + std::to_string(Index_Of("Ani")) + ", " +
                            std::to_string(100000 + i) + ")";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  sqlite3_close(db);
  EXPECT_EQ(Ask(*ani, Index_Of("Bayu")), 1) << "own list full";
  EXPECT_EQ(Ask(*bayu, Index_Of("Ani")), 2) << "their list is full, open request or not";
  EXPECT_EQ(Accept(*ani, Index_Of("Bayu"), "Bayu"), 1) << "accepting with 100 friends";
  auto cici = Player("Cici");
  EXPECT_EQ(Ask(*cici, Index_Of("Ani")), 2) << "their list full";
  EXPECT_TRUE(Friends(*bayu).empty());
}

TEST_F(Lobby_Test, FriendSearchByNicknameSendsARequestPost) {
  Start();
  auto ani = Player("Ani");
  auto bayu = Player("Bayu");
  struct Case {
    const char* nick;
    u8 want;
  } cases[] = {{"Nobody", 4}, {"Ani", 2}, {"bayu", 0}};
  for (const Case& t : cases) {
    PN_Packet p = ani->Request(PT_CS_FRIEND_FIND);
    p << t.nick;
    ASSERT_TRUE(ani->Send(p));
    EXPECT_EQ(Result_Of(*ani, PT_SC_FRIEND_FIND), t.want) << t.nick;
  }
  const auto posts = Posts(*bayu);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].kind, 3);
  EXPECT_EQ(posts[0].sender, Index_Of("Ani"));
  ASSERT_EQ(Accept(*bayu, Index_Of("Ani"), "Ani"), 0);
  PN_Packet p = ani->Request(PT_CS_FRIEND_FIND);
  p << "Bayu";
  ASSERT_TRUE(ani->Send(p));
  EXPECT_EQ(Result_Of(*ani, PT_SC_FRIEND_FIND), 3) << "already friends";
}

TEST_F(Lobby_Test, ProfileShowsStatusLineAndFeelThatWereSent) {
  Start();
  auto ani = Player("Ani");
  auto bayu = Player("Bayu");
  PN_Packet today = ani->Request(PT_CS_TODAY);
  today << "Halo semua!";
  ASSERT_TRUE(ani->Send(today));
  PN_Packet feel = ani->Request(PT_CS_FEEL);
  feel << static_cast<u8>(2);
  ASSERT_TRUE(ani->Send(feel));
  PN_Packet bad_feel = ani->Request(PT_CS_FEEL);
  bad_feel << static_cast<u8>(9);  // not a feel: ignored, the connection stays
  ASSERT_TRUE(ani->Send(bad_feel));
  // Neither has a reply; one round trip on the same connection orders them
  // before Bayu's request.
  PN_Packet sync = ani->Request(PT_CS_MAIN_INFO);
  ASSERT_TRUE(ani->Send(sync));
  ASSERT_TRUE(ani->Got(PT_SC_MAIN_INFO, 5000ms));

  PN_Packet ask = bayu->Request(PT_CS_PROFILE);
  ask << static_cast<u8>(3) << Index_Of("Ani");
  ASSERT_TRUE(bayu->Send(ask));
  std::unique_ptr<PN_Packet> r;
  ASSERT_EQ(Result_Of(*bayu, PT_SC_PROFILE, &r), 0);
  u8 echoed = 0, gender = 0, age = 0, area1 = 0, area2 = 0, level = 0, feel_value = 0;
  int index = -1;
  char nick[64] = {}, status[128] = {};
  unsigned short grade = 9, wins = 9, w3 = 9, w4 = 9;
  u8 wear[7], bought[7];
  *r >> echoed >> index >> nick >> gender >> age >> area1 >> area2 >> level >> grade >> wins >> w3 >> w4 >>
      feel_value >> status;
  r->ReadData(wear, 7);
  r->ReadData(bought, 7);
  EXPECT_EQ(echoed, 3) << "the request's byte comes back";
  EXPECT_EQ(index, Index_Of("Ani"));
  EXPECT_STREQ(nick, "Ani");
  EXPECT_EQ(gender, 1);
  EXPECT_EQ(age, 20);
  EXPECT_EQ(area1, 5);
  EXPECT_EQ(area2, 2);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(grade, 0);
  EXPECT_EQ(wins, 0);
  EXPECT_EQ(feel_value, 2);
  EXPECT_STREQ(status, "Halo semua!");
  EXPECT_EQ(bought[0], 1);
  EXPECT_EQ(r->Get_Remaining(), 16) << "four ints close the message";

  PN_Packet unknown = bayu->Request(PT_CS_PROFILE);
  unknown << static_cast<u8>(0) << 424242;
  ASSERT_TRUE(bayu->Send(unknown));
  EXPECT_EQ(Result_Of(*bayu, PT_SC_PROFILE), 1);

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
  PN_Packet p = ani->Request(PT_CS_MAIN_INFO);
  ASSERT_TRUE(ani->Send(p));
  std::unique_ptr<PN_Packet> r;
  ASSERT_EQ(Result_Of(*ani, PT_SC_MAIN_INFO, &r), 0);
  int unread = -1, online = -1, ox_rooms = -1, mc_offered = -1, mc_rooms = -1;
  *r >> unread >> online >> ox_rooms >> mc_offered >> mc_rooms;
  EXPECT_EQ(unread, 1);
  EXPECT_EQ(online, 2);
  EXPECT_EQ(ox_rooms, 0);
  EXPECT_EQ(mc_offered, 0);  // no rooms served: the lobby shows 0 rooms
  EXPECT_EQ(mc_rooms, 0);
  EXPECT_EQ(r->Get_Remaining(), 0);
}

TEST_F(Lobby_Test, MultipleChoiceEntryIsAnsweredWithNoRoom) {
  Start();
  auto ani = Player("Ani");
  PN_Packet p = ani->Request(PT_CS_QUIZ_ENTER);
  p << 1;
  ASSERT_TRUE(ani->Send(p));
  std::unique_ptr<PN_Packet> r;
  EXPECT_EQ(Result_Of(*ani, PT_SC_QUIZ_ENTER, &r), 3);
  EXPECT_EQ(r->Get_Remaining(), 0);
  // The connection goes on.
  PN_Packet info = ani->Request(PT_CS_MAIN_INFO);
  ASSERT_TRUE(ani->Send(info));
  EXPECT_EQ(Result_Of(*ani, PT_SC_MAIN_INFO), 0);
}

TEST_F(Lobby_Test, MessageCostsAHeartAndArrivesAsAPost) {
  Server_Config r = g_Fast_Rules();
  r.start_hearts = 1;
  r.max_hearts = 5;
  r.message_heart_cost = 1;
  r.heart_refill_seconds = 1000;
  Start(r);
  auto ani = Player("Ani");
  auto bayu = Player("Bayu");

  auto write = [&](const char* text) {
    PN_Packet p = ani->Request(PT_CS_POST_WRITE);
    p << static_cast<u8>(4) << static_cast<u8>(0) << 0 << Index_Of("Bayu") << text;
    ani->Send(p);
  };
  write("Apa kabar?");
  std::unique_ptr<PN_Packet> reply;
  ASSERT_EQ(Result_Of(*ani, PT_SC_POST_WRITE, &reply), 0);
  u8 kind = 0;
  int hearts = -1;
  float cooldown = -1, timer = -1;
  *reply >> kind >> hearts >> cooldown >> timer;
  EXPECT_EQ(kind, 4);
  EXPECT_EQ(hearts, 0);
  EXPECT_EQ(cooldown, 0.0f);
  EXPECT_GT(timer, 990.0f);

  write("Lagi?");
  ASSERT_EQ(Result_Of(*ani, PT_SC_POST_WRITE, &reply), 1) << "no heart left";
  *reply >> kind;
  EXPECT_EQ(kind, 4);
  EXPECT_EQ(reply->Get_Remaining(), 0);

  const auto posts = Posts(*bayu);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].kind, 4);
  EXPECT_EQ(posts[0].sender, Index_Of("Ani"));
  EXPECT_STREQ(posts[0].text, "Apa kabar?");
  int balances[3];
  EXPECT_EQ(Read_Post(*bayu, posts[0].id, balances), 0);
  EXPECT_EQ(balances[2], 1) << "a message carries no hearts";
  EXPECT_EQ(Read_Post(*bayu, posts[0].id), 1) << "already read";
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
    PN_Packet p = ani->Request(PT_CS_POST_WRITE);
    p << static_cast<u8>(2) << static_cast<u8>(3) << 1 << Index_Of("Bayu") << "0";
    ani->Send(p);
  };
  gift();
  std::unique_ptr<PN_Packet> reply;
  ASSERT_EQ(Result_Of(*ani, PT_SC_POST_WRITE, &reply), 0);
  u8 kind = 0;
  float cooldown = -1;
  *reply >> kind >> cooldown;
  EXPECT_EQ(kind, 2);
  EXPECT_GT(cooldown, 590.0f);
  EXPECT_LE(cooldown, 600.0f);

  gift();
  ASSERT_EQ(Result_Of(*ani, PT_SC_POST_WRITE, &reply), 1) << "still cooling down";
  *reply >> kind >> cooldown;
  EXPECT_GT(cooldown, 590.0f);

  const auto posts = Posts(*bayu);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].kind, 2);
  EXPECT_EQ(posts[0].attachment, 3);
  EXPECT_EQ(posts[0].amount, 1);
  int balances[3];
  ASSERT_EQ(Read_Post(*bayu, posts[0].id, balances), 0);
  EXPECT_EQ(balances[2], 3) << "two hearts and the gift";
}

TEST_F(Lobby_Test, PostKindsOnlyTheGameSendsAreRefused) {
  Start();
  auto ani = Player("Ani");
  auto bayu = Player("Bayu");
  for (u8 kind : {u8{1}, u8{3}, u8{5}, u8{9}}) {
    PN_Packet p = ani->Request(PT_CS_POST_WRITE);
    p << kind << static_cast<u8>(1) << 100000 << Index_Of("Bayu") << "gratis";
    ASSERT_TRUE(ani->Send(p));
    std::unique_ptr<PN_Packet> reply;
    EXPECT_EQ(Result_Of(*ani, PT_SC_POST_WRITE, &reply), 2) << "kind " << int(kind);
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
  while (hearts < 5 && std::chrono::steady_clock::now() - start < 5s) {
    std::this_thread::sleep_for(20ms);
    const int now_hearts = Ask_Hearts(*ani, &timer);
    ASSERT_GE(now_hearts, 0);
    ASSERT_GE(now_hearts, hearts) << "hearts never go down by waiting";
    if (now_hearts > d.hearts && first_gain_ms < 0)
      first_gain_ms = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    hearts = now_hearts;
    EXPECT_GE(timer, 0.0f);
    EXPECT_LE(timer, 0.25f);
  }
  EXPECT_EQ(hearts, 5);
  EXPECT_EQ(timer, 0.0f) << "no timer at the maximum";
  EXPECT_GE(first_gain_ms, static_cast<int>(d.heart_timer * 1000) - 30) << "not before the timer said";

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
  const std::string sql = "INSERT INTO posts (recipient, kind, attachment, amount, sender, sender_nick, text, title,"
                          " created) VALUES (" + std::to_string(Index_Of("Ani")) +
                          ", 5, 0, 0, 0, 'Triviora', 'lama', 'NULL', (julianday('now') - 2440587.5) * 86400.0 - 8 * 86400)";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  const auto posts = Posts(*ani);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].kind, 3) << "the eight-day-old notice expired";
}

TEST_F(Lobby_Test, LobbyMessagesBeforeLoginAreIgnored) {
  Start();
  Client_Peer c;
  ASSERT_TRUE(c.Connect(Port()));
  PN_Packet p(PT_CS_MAIN_INFO);
  p << static_cast<u8>(0);
  ASSERT_TRUE(c.Send(p));
  EXPECT_FALSE(c.Got(PT_SC_MAIN_INFO, 200ms));
  EXPECT_TRUE(c.Connected());
}

}  // namespace
