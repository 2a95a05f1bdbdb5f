// The admin commands on the data directory of a running (or stopped)
// server: grant, present, logout; in-process and through the program.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "Admin_Command.h"
#include "Server_Fixture.h"
#include "net/messages/Post_Codecs.h"
#include "support/Peer_Messages.h"

namespace {

using namespace std::chrono_literals;
using u8 = unsigned char;

// Each test acts from two sides: clients logged in over the game port, and admin commands run on
// the same data directory. The effect of a command is read from the player's side, from the
// packets and balances the client receives, and the returned message is checked as well.
class Admin_Test : public Server_Fixture {
 protected:
  // Sets where, what and whom, with up to 5 seconds to wait; amounts, attachment and text stay at
  // their defaults for the test to fill in. The target may be a nickname or a player index written
  // as text.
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
    // No post has id -1, so nothing is credited by asking. Such a reply carries result 1, while
    // reading a real post gives 0; out is already filled when the result turns out wrong, so
    // callers must check the return value.
    Msg_CS_Post_Read read;
    read.m_Post_Id = -1;
    if (!g_Send_Message(c, read)) return false;
    const std::optional<Msg_SC_Post_Read> r = g_Expect_Message<Msg_SC_Post_Read>(c);
    if (!r) return false;
    out[0] = r->m_Jewels;
    out[1] = r->m_Money;
    out[2] = r->m_Hearts;
    return r->m_Result == 1;
  }
};

TEST_F(Admin_Test, GrantReachesTheOnlinePlayer) {
  Server_Config r = g_Fast_Rules();
  // Starting at 2 with a limit of 5 leaves room for the 2 granted hearts: 2 + 2 = 4.
  r.start_hearts = 2;
  r.max_hearts = 5;
  Start(r);
  auto ani = Player("Ani");
  int before[3];
  // The expectations are differences from this reading, so whatever the login itself adds to the
  // balances does not matter.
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

  // The request still holds 7 jewels and 2 hearts, so they are granted a second time; the check
  // below looks at the money alone.
  req.target = std::to_string(Index_Of("Ani"));  // by index works too
  req.money = -100000;                           // never below zero
  EXPECT_TRUE(g_Run_Admin_Command(req, rules, message));
  ASSERT_TRUE(Balances(*ani, after));
  EXPECT_EQ(after[1], 0);
}

TEST_F(Admin_Test, PresentArrivesAsAGamePostAndCreditsOnRead) {
  Start();
  auto ani = Player("Ani");
  // The target is in lower case while the player is Ani, so the lookup has to ignore case.
  Admin_Request req = Req("present", "ani");
  req.attachment = 1;
  req.amount = 25;
  req.text = "Hadiah dari Triviora";
  std::string message;
  ASSERT_TRUE(g_Run_Admin_Command(req, rules, message)) << message;

  ASSERT_TRUE(g_Send_Message(*ani, Msg_CS_Post_List{}));
  const std::optional<Msg_SC_Post_List> list = g_Expect_Message<Msg_SC_Post_List>(*ani);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->m_Posts.size(), 1u);
  const Wire_Post_Entry& present = list->m_Posts[0];
  EXPECT_EQ(present.m_Kind, 1);
  EXPECT_EQ(present.m_Attach, 1);
  EXPECT_EQ(present.m_Amount, 25);
  // Sender 0 goes with the nickname Triviora, which is no player's here, and the title is the
  // literal text NULL.
  EXPECT_EQ(present.m_Sender, 0);
  EXPECT_EQ(present.m_Nick.view(), "Triviora");
  EXPECT_EQ(present.m_Text.view(), "Hadiah dari Triviora");
  EXPECT_EQ(present.m_Title.view(), "NULL");

  int before[3];
  // Read while the present is waiting unread: a credit made on arrival would already be in this
  // balance, and the 25 jewels would not show up as a difference after the read.
  ASSERT_TRUE(Balances(*ani, before));
  Msg_CS_Post_Read read;
  read.m_Post_Id = present.m_Id;
  ASSERT_TRUE(g_Send_Message(*ani, read));
  const std::optional<Msg_SC_Post_Read> got = g_Expect_Message<Msg_SC_Post_Read>(*ani);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->m_Result, 0);
  EXPECT_EQ(got->m_Post_Id, present.m_Id);
  EXPECT_EQ(got->m_Jewels, before[0] + 25);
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

  // A known player who is offline still counts as success, with its own message; an unknown player
  // or an unknown command returns false.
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
  // The server is stopped and cannot answer, so the usual 5 seconds are cut short.
  req.wait_seconds = 0.05;
  std::string message;
  EXPECT_TRUE(g_Run_Admin_Command(req, rules, message));
  EXPECT_EQ(message, "granted");

  // The second start uses the same data directory, so the grant has to show up in the login reply
  // as the starting money plus 77.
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
  const std::string cmd =
      std::string(TRIVIORA_SERVER_EXE) + " admin --data '" + dir.path() + "/server' logout Ani 2>/dev/null";
  FILE* out = ::popen(cmd.c_str(), "r");
  ASSERT_NE(out, nullptr);
  char line[256] = {};
  const bool got = std::fgets(line, sizeof line, out) != nullptr;
  // The pipe is closed before the expectations are checked, so the child is reaped whatever they
  // find. A status of 0 means a normal exit with code 0.
  const int status = ::pclose(out);
  EXPECT_TRUE(got);
  EXPECT_STREQ(line, "logged out\n");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(ani->Got(PT_SC_LOGOUT, 5000ms));
}
#endif

}  // namespace
