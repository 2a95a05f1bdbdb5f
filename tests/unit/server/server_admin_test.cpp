// The admin commands on the data directory of a running (or stopped)
// server: grant, present, logout; in-process and through the program.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "Admin_Command.h"
#include "Server_Fixture.h"

namespace {

using namespace std::chrono_literals;
using u8 = unsigned char;

class Admin_Test : public Server_Fixture {
 protected:
  Admin_Request Req(const std::string& command, const std::string& target) const {
    Admin_Request r;
    r.data_dir = dir.path() + "/server";
    r.command = command;
    r.target = target;
    r.wait_seconds = 5;
    return r;
  }
  // Jewels, money, hearts as the server has them (a read of no post answers them).
  static bool Balances(Client_Peer& c, int out[3]) {
    PN_Packet p = c.Request(PT_CS_POST_READ);
    p << -1;
    if (!c.Send(p)) return false;
    auto r = c.Expect(PT_SC_POST_READ);
    if (!r) return false;
    u8 result = 0;
    int id = 0;
    *r >> result >> id >> out[0] >> out[1] >> out[2];
    return result == 1;
  }
};

TEST_F(Admin_Test, GrantReachesTheOnlinePlayer) {
  Server_Config r = g_Fast_Rules();
  r.start_hearts = 2;
  r.max_hearts = 5;
  Start(r);
  auto ani = Player("Ani");
  int before[3];
  ASSERT_TRUE(Balances(*ani, before));

  Admin_Request req = Req("grant", "Ani");
  req.money = 500;
  req.jewels = 7;
  req.hearts = 2;
  std::string message;
  EXPECT_TRUE(g_Run_Admin_Command(req, rules, message));
  EXPECT_EQ(message, "granted");
  auto heart = ani->Expect(PT_SC_HEART_TIME);
  ASSERT_TRUE(heart) << "hearts changed: the client hears it";
  Msg_SC_Heart_Time hearts;
  ASSERT_TRUE(hearts.Decode(*heart));
  EXPECT_EQ(hearts.m_Hearts, before[2] + 2);
  int after[3];
  ASSERT_TRUE(Balances(*ani, after));
  EXPECT_EQ(after[0], before[0] + 7);
  EXPECT_EQ(after[1], before[1] + 500);
  EXPECT_EQ(after[2], before[2] + 2);

  req.target = std::to_string(Index_Of("Ani"));  // by index works too
  req.money = -100000;                            // never below zero
  EXPECT_TRUE(g_Run_Admin_Command(req, rules, message));
  ASSERT_TRUE(Balances(*ani, after));
  EXPECT_EQ(after[1], 0);
}

TEST_F(Admin_Test, PresentArrivesAsAGamePostAndCreditsOnRead) {
  Start();
  auto ani = Player("Ani");
  Admin_Request req = Req("present", "ani");
  req.attachment = 1;
  req.amount = 25;
  req.text = "Hadiah dari Triviora";
  std::string message;
  ASSERT_TRUE(g_Run_Admin_Command(req, rules, message)) << message;

  PN_Packet list = ani->Request(PT_CS_POST_LIST);
  ASSERT_TRUE(ani->Send(list));
  auto r = ani->Expect(PT_SC_POST_LIST);
  ASSERT_TRUE(r);
  u8 result = 9, kind = 0, attachment = 0;
  unsigned short count = 0;
  int id = 0, amount = 0, sender = -1;
  char nick[64] = {}, text[256] = {}, title[256] = {};
  *r >> result >> count >> id >> kind >> attachment >> amount >> sender >> nick >> text >> title;
  ASSERT_EQ(count, 1);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(attachment, 1);
  EXPECT_EQ(amount, 25);
  EXPECT_EQ(sender, 0);
  EXPECT_STREQ(nick, "Triviora");
  EXPECT_STREQ(text, "Hadiah dari Triviora");
  EXPECT_STREQ(title, "NULL");

  int before[3];
  ASSERT_TRUE(Balances(*ani, before));
  PN_Packet read = ani->Request(PT_CS_POST_READ);
  read << id;
  ASSERT_TRUE(ani->Send(read));
  auto got = ani->Expect(PT_SC_POST_READ);
  ASSERT_TRUE(got);
  int echoed = 0, jewels = 0;
  *got >> result >> echoed >> jewels;
  EXPECT_EQ(result, 0);
  EXPECT_EQ(jewels, before[0] + 25);
}

TEST_F(Admin_Test, LogoutSendsLogoutAndClosesOnlyThatPlayer) {
  Start();
  auto ani = Player("Ani");
  auto bayu = Player("Bayu");
  std::string message;
  EXPECT_TRUE(g_Run_Admin_Command(Req("logout", "Ani"), rules, message));
  EXPECT_EQ(message, "logged out");
  EXPECT_TRUE(ani->Got(PT_SC_LOGOUT, 5000ms));
  EXPECT_TRUE(ani->Wait_Closed());
  EXPECT_TRUE(bayu->Connected());

  EXPECT_TRUE(g_Run_Admin_Command(Req("logout", "Ani"), rules, message));
  EXPECT_EQ(message, "not online");
  EXPECT_FALSE(g_Run_Admin_Command(Req("logout", "Nobody"), rules, message));
  EXPECT_EQ(message, "no such player");
  EXPECT_FALSE(g_Run_Admin_Command(Req("explode", "Ani"), rules, message));
}

TEST_F(Admin_Test, CommandsApplyWithoutARunningServer) {
  Start();
  { auto ani = Player("Ani"); }
  server.stop();
  Admin_Request req = Req("grant", "Ani");
  req.money = 77;
  req.wait_seconds = 0.05;
  std::string message;
  EXPECT_TRUE(g_Run_Admin_Command(req, rules, message));
  EXPECT_EQ(message, "granted");

  Start();
  Client_Peer c;
  ASSERT_TRUE(c.Connect(Port()));
  const Decoded_Login d = Login(c, "Ani@example.com", "secret12");
  ASSERT_EQ(d.result, 0);
  EXPECT_EQ(d.money, rules.start_money + 77);
}

#ifdef TRIVIORA_SERVER_EXE
TEST_F(Admin_Test, TheProgramsAdminCommandLogsAPlayerOut) {
  Start();
  auto ani = Player("Ani");
  const std::string cmd = std::string(TRIVIORA_SERVER_EXE) + " admin --data '" + dir.path() +
                          "/server' logout Ani 2>/dev/null";
  FILE* out = ::popen(cmd.c_str(), "r");
  ASSERT_NE(out, nullptr);
  char line[256] = {};
  const bool got = std::fgets(line, sizeof line, out) != nullptr;
  const int status = ::pclose(out);
  EXPECT_TRUE(got);
  EXPECT_STREQ(line, "logged out\n");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(ani->Got(PT_SC_LOGOUT, 5000ms));
}
#endif

}  // namespace
