// Event rewards over real sockets: attendance once a day (across a day
// boundary), the review reward once per player, coupon codes (once per
// player, used by two players, disabled, the tries per hour) and the admin
// coupon commands that manage them.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "Admin_Command.h"
#include "Server_Fixture.h"
#include "net/messages/Event_Codecs.h"
#include "support/Peer_Messages.h"

namespace {

using namespace std::chrono_literals;

// Plays the event rewards through real connections and checks both the answer to a request and
// what a later login reports. A test puts the reward sizes into its rules before Start and then
// creates players, whose start balances follow from those rules. Coupons are managed by running
// the admin command on the running server's data directory, and passed days are imitated by
// changing the stored row.
class Events_Server_Test : public Server_Fixture {
 protected:
  std::string Data() const { return dir.path() + "/server"; }

  // Runs SQL on the server's database file (the test's own connection).
  void Sql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((Data() + "/triviora.db").c_str(), &db), SQLITE_OK);
    // The running server uses the same file, so a lock it holds is waited for, up to two seconds,
    // instead of failing the statement at once.
    sqlite3_busy_timeout(db, 2000);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
  }

  // Logs in again on a new connection once the old session has gone.
  Decoded_Login Relogin(std::unique_ptr<Client_Peer>& peer, const std::string& nick) {
    // The assignment destroys a peer the caller still holds, which ends the old connection.
    peer = std::make_unique<Client_Peer>();
    EXPECT_TRUE(peer->Connect(Port()));
    Decoded_Login d;
    // The server may not have noticed the closed connection yet and then answers 240. Up to 200
    // tries with 10 ms between them allow about two seconds for that. Other failures are retried
    // without a pause.
    for (int i = 0; i < 200 && d.result != 0; ++i) {
      d = Login(*peer, nick + "@example.com", "secret12");
      if (d.result == 240) std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(d.result, 0);
    return d;
  }

  static Coupon_Request Coupon(const char* action, const char* code = "", int jewels = 0, int money = 0) {
    Coupon_Request req;
    req.action = action;
    req.code = code;
    req.jewels = jewels;
    req.money = money;
    return req;
  }

  bool Run_Coupon(Coupon_Request req, std::string& message) {
    // Set here for every request, so the tables of requests can be built without knowing the
    // directory.
    req.data_dir = Data();
    return g_Run_Coupon_Command(req, message);
  }

  bool Add_Coupon(const char* code, int jewels, int money) {
    std::string message;
    return Run_Coupon(Coupon("add", code, jewels, money), message);
  }

  static Msg_SC_Coupon Use(Client_Peer& c, const char* code) {
    Msg_CS_Coupon m;
    // Copies exactly WIRE_COUPON_DIGITS bytes and no terminator, so `code` must point to at least
    // that many.
    std::memcpy(m.m_Code, code, WIRE_COUPON_DIGITS);
    EXPECT_TRUE(g_Send_Message(c, m));
    const std::optional<Msg_SC_Coupon> r = g_Expect_Message<Msg_SC_Coupon>(c);
    EXPECT_TRUE(r.has_value()) << "no answer to coupon " << std::string(code, 8);
    Msg_SC_Coupon none;
    // 255 marks a missing answer, so the caller's comparison fails instead of reading an empty
    // optional.
    none.m_Result = 255;
    return r.value_or(none);
  }
};

TEST_F(Events_Server_Test, AttendanceOnceADayAndAgainAfterTheDayBoundary) {
  Server_Config r = g_Fast_Rules();
  r.attendance_jewels = 5;
  r.start_jewels = 10;
  Start(r);
  Decoded_Login d;
  auto a = Player("Sari", &d);
  EXPECT_EQ(d.events[0], 5);
  // 10 to start with and 5 for the first login of the day.
  EXPECT_EQ(d.jewels, 15);

  struct Step {
    const char* name;
    long long shift_days;  // the stored day moved back by this much first (0: left alone)
    int granted;
    int jewels;
  };
  // The rows build on one another: 15 stays 15 on the same day, becomes 20 a day later, stays 20,
  // and becomes 25 after a week. Seven missed days still bring one reward of 5, not seven.
  const Step steps[] = {
      {"same day", 0, 0, 15},
      {"the next day", 1, 5, 20},
      {"same day again", 0, 0, 20},
      {"after a week away", 7, 5, 25},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    a.reset();
    // The stored day moves back because the server's clock cannot be moved forward: a shift of 1
    // makes today's attendance look like yesterday's.
    if (s.shift_days != 0)
      Sql("UPDATE players SET attendance_day = attendance_day - " + std::to_string(s.shift_days) +
          " WHERE nick = 'Sari'");
    d = Relogin(a, "Sari");
    EXPECT_EQ(d.events[0], s.granted);
    EXPECT_EQ(d.jewels, s.jewels);
  }
}

TEST_F(Events_Server_Test, ReviewRewardIsGivenOncePerPlayer) {
  Server_Config r = g_Fast_Rules();
  r.review_jewels = 30;
  r.start_jewels = 10;
  // With attendance off, the start jewels and the review reward are the sole sources, so the
  // expected balance is 10 + 30 = 40.
  r.attendance_jewels = 0;
  Start(r);
  Decoded_Login d;
  auto a = Player("Ana", &d);
  // This is the amount on offer, not yet paid: the balance reaches 40 with the first review
  // message.
  EXPECT_EQ(d.events[1], 30);
  EXPECT_EQ(d.review, 0);

  ASSERT_TRUE(g_Send_Message(*a, Msg_CS_Review{}));
  auto first = g_Expect_Message<Msg_SC_Review>(*a);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->m_Result, 0);
  EXPECT_EQ(first->m_Jewels, 40);
  ASSERT_TRUE(g_Send_Message(*a, Msg_CS_Review{}));
  auto second = g_Expect_Message<Msg_SC_Review>(*a);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->m_Result, 1) << "once per player";

  d = Relogin(a, "Ana");
  // Still 40 after the refused second request, and read from a new session, so the reward was
  // stored once.
  EXPECT_EQ(d.jewels, 40);
  EXPECT_EQ(d.review, 1) << "the client learns it was rewarded";
  ASSERT_TRUE(g_Send_Message(*a, Msg_CS_Review{}));
  auto third = g_Expect_Message<Msg_SC_Review>(*a);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->m_Result, 1);
}

TEST_F(Events_Server_Test, ReviewWithoutAnOfferGivesNothing) {
  Server_Config r = g_Fast_Rules();
  // Zero means no offer. The answer is the same result 1 that an already rewarded player gets.
  r.review_jewels = 0;
  Start(r);
  Decoded_Login d;
  auto a = Player("Ana", &d);
  ASSERT_TRUE(g_Send_Message(*a, Msg_CS_Review{}));
  auto got = g_Expect_Message<Msg_SC_Review>(*a);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->m_Result, 1);
}

TEST_F(Events_Server_Test, CouponOncePerPlayerForEveryPlayer) {
  Server_Config r = g_Fast_Rules();
  r.start_jewels = 10;
  r.start_money = 1000;
  r.attendance_jewels = 0;
  Start(r);
  ASSERT_TRUE(Add_Coupon("20261225", 50, 0));
  ASSERT_TRUE(Add_Coupon("11112222", 0, 5000));
  ASSERT_TRUE(Add_Coupon("99990000", 7, 7));
  std::string message;
  // Disabling keeps the coupon and its reward, as the list at the end shows, but players then get
  // the answer for an unknown code.
  ASSERT_TRUE(Run_Coupon(Coupon("disable", "99990000"), message));
  auto ana = Player("Ana");
  auto budi = Player("Budi");

  struct Try {
    const char* name;
    Client_Peer* who;
    const char* code;
    unsigned char result;
    // The first two are the balances after the coupon, the last two what the coupon itself gave.
    // They count for COUPON_OK rows and are 0 elsewhere.
    int jewels, money, reward_jewels, reward_money;
  };
  // The order matters, since balances carry over. Ana goes from 10 to 60 jewels with her first
  // coupon, and her money from 1000 to 6000 with the second while the jewels stay at 60. Budi
  // starts from his own 10 and also reaches 60.
  const Try tries[] = {
      {"Ana's jewel coupon", ana.get(), "20261225", COUPON_OK, 60, 1000, 50, 0},
      {"Ana again", ana.get(), "20261225", COUPON_USED, 0, 0, 0, 0},
      {"Budi, the same code", budi.get(), "20261225", COUPON_OK, 60, 1000, 50, 0},
      {"Ana's money coupon", ana.get(), "11112222", COUPON_OK, 60, 6000, 0, 5000},
      {"a disabled code", ana.get(), "99990000", COUPON_UNKNOWN, 0, 0, 0, 0},
      {"no such code", budi.get(), "12345678", COUPON_UNKNOWN, 0, 0, 0, 0},
      {"not digits", budi.get(), "1234567\xff", COUPON_BAD_INPUT, 0, 0, 0, 0},
  };
  for (const Try& t : tries) {
    SCOPED_TRACE(t.name);
    const Msg_SC_Coupon got = Use(*t.who, t.code);
    EXPECT_EQ(got.m_Result, t.result);
    if (t.result != COUPON_OK) continue;
    EXPECT_EQ(got.m_Jewels, t.jewels);
    EXPECT_EQ(got.m_Money, t.money);
    EXPECT_EQ(got.m_Reward_Jewels, t.reward_jewels);
    EXPECT_EQ(got.m_Reward_Money, t.reward_money);
  }
  // The balances are stored, not only answered.
  Decoded_Login d = Relogin(ana, "Ana");
  EXPECT_EQ(d.jewels, 60);
  EXPECT_EQ(d.money, 6000);

  ASSERT_TRUE(Run_Coupon(Coupon("list"), message));
  // Sorted by code, with no line break at the end. Uses count successful redemptions: Ana and Budi
  // make 2, and Ana's refused second try adds nothing.
  EXPECT_EQ(message,
            "11112222 jewels 0 money 5000 uses 1\n"
            "20261225 jewels 50 money 0 uses 2\n"
            "99990000 jewels 7 money 7 uses 0 disabled");
}

TEST_F(Events_Server_Test, CouponTriesAreLimitedPerPlayerAndHour) {
  Server_Config r = g_Fast_Rules();
  r.coupon_tries_per_hour = 3;
  Start(r);
  ASSERT_TRUE(Add_Coupon("20261225", 50, 0));
  auto ana = Player("Ana");
  auto budi = Player("Budi");
  // Unknown codes use up tries as well, so these three guesses spend the whole allowance of 3.
  for (const char* guess : {"00000001", "00000002", "00000003"}) EXPECT_EQ(Use(*ana, guess).m_Result, COUPON_UNKNOWN);
  EXPECT_EQ(Use(*ana, "20261225").m_Result, COUPON_TOO_MANY) << "even a right code, once the tries are used";
  EXPECT_EQ(Use(*budi, "20261225").m_Result, COUPON_OK) << "another player has tries of his own";
}

TEST_F(Events_Server_Test, CouponAdminRefusesWhatItCannotKeep) {
  Start();
  struct Case {
    const char* name;
    Coupon_Request req;
    bool ok;
    const char* message;
  };
  // The rows share one database and run in order: the second is refused because the first stored
  // the code. In the negative row -5 and 9 add up to more than zero, yet it is refused, since each
  // amount is checked by itself.
  const Case cases[] = {
      {"a new code", Coupon("add", "20261225", 5), true, "coupon 20261225 added"},
      {"the same code again", Coupon("add", "20261225", 0, 5), false, "coupon 20261225 exists already"},
      {"seven digits", Coupon("add", "2026122", 5), false, "a coupon code is 8 digits"},
      {"a letter", Coupon("add", "2026122x", 5), false, "a coupon code is 8 digits"},
      {"no reward", Coupon("add", "11111111"), false, "a coupon gives jewels or money (0 or more each, not both 0)"},
      {"a negative reward", Coupon("add", "11111111", -5, 9), false,
       "a coupon gives jewels or money (0 or more each, not both 0)"},
      {"disable an unknown code", Coupon("disable", "33333333"), false, "no coupon 33333333"},
      {"an unknown action", Coupon("delete", "20261225"), false, "unknown coupon action 'delete'"},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string message;
    EXPECT_EQ(Run_Coupon(c.req, message), c.ok);
    EXPECT_EQ(message, c.message);
  }
}

}  // namespace
