// The e-mail login screen against a real TestPeer: fields and keyboard
// limits, the two OK checks, the account check request and its replies, the
// deferred save of "Setting.dat" (read back through Account_Files), a save
// that cannot be written, the find button, back key and quit, and the
// password kept out of the log.
#include <filesystem>

#include "data/ACCOUNT_INFO.h"
#include "data/Account_Files.h"
#include "data/Text_Id.h"
#include "data/Web_Services.h"
#include "scene/Ink_Bounds.h"
#include "scene/Scene_Account_Test_Env.h"
#include "support/Codec_Frames.h"

namespace account_test {
namespace {

// Drives the real e-mail login screen through taps, typed text and a local peer, and checks what
// it shows, sends and stores. Fill types the two texts; Log_In goes on through OK, the peer's
// accept and key seed and the account check request, then sends the result and returns before the
// screen has handled it. The tests therefore step frames until an alarm, a pending save or a
// hand-over appears. Screen, peer, data folder and global records are shared with the helpers, and
// a successful Handed_Over_To sets screen to null, so nothing may use it afterwards.
class Account_LogIn_Test : public Account_Fixture<Scene_Account_LogIn> {
 protected:
  // Typing adds to what a field already holds, and an empty text skips the tap as well, so that
  // field's keyboard is not opened at all.
  void Fill(const std::string& email, const std::string& pw) {
    if (!email.empty()) Type("Callback_Menu_Account", email);
    if (!pw.empty()) Type("Callback_Menu_PW", pw);
  }

  // OK with both texts, the request answered with `result`.
  void Log_In(const std::string& email, const std::string& pw, unsigned char result) {
    Fill(email, pw);
    // A failed ASSERT leaves only this helper, not the calling test; the caller's own next ASSERT
    // has to stop the test.
    ASSERT_TRUE(Tap("Callback_Menu_OK"));
    // Needed for the first request of a connection, which goes out after the key seed. Later tries
    // on the open connection go straight to Request.
    ASSERT_TRUE(Accept_And_Key());
    ASSERT_NE(Request(PT_CS_ACCOUNT_CHK), nullptr);
    ASSERT_TRUE(peer.send(g_Reply_Frame<Msg_SC_Account_Chk>(result)));
  }
};

TEST_F(Account_LogIn_Test, TwoFieldsWithTheirLimitsTheHelpTextAndTheButtons) {
  TextField_Ex* email = Field("TextField_Email");
  TextField_Ex* pw = Field("TextField_Password");
  ASSERT_NE(email, nullptr);
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(email->placeHolder(), g_TEXT.Get_Text(Text_Id::Email_Address));
  EXPECT_EQ(pw->placeHolder(), g_TEXT.Get_Text(Text_Id::Password));
  EXPECT_FALSE(email->isSecureTextEntry());
  EXPECT_TRUE(pw->isSecureTextEntry());
  // The limits reach the host as (field, length) calls: 100 for field 0 and 12 for field 1, each
  // set exactly once.
  EXPECT_EQ(host.Count("textInputLength(0,100)"), 1);
  EXPECT_EQ(host.Count("textInputLength(1,12)"), 1);
  const float h = director().winSize().height;
  // Heights are fractions of the window, so at a height of 800 the three nodes stand at 440, 184
  // and 256. The tolerance absorbs float rounding.
  EXPECT_NEAR(Node("Callback_Menu_OK")->positionY(), 0.55f * h, 0.01f);
  EXPECT_NEAR(Node("Callback_Menu_Find")->positionY(), 0.23f * h, 0.01f);
  EXPECT_NEAR(Node("m_pLabel_Support")->positionY(), 0.32f * h, 0.01f);
}

TEST_F(Account_LogIn_Test, SupportAddressComesFromTheSettings) {
  g_Set_Web_Services(
      {.patch_url = "", .channel_url = "", .push_url = "", .report_url = "", .support_email = "bantuan@triviora.test"});
  // The fixture built its screen before the address was set, so a new one is needed to show it.
  Run_Screen();
  EXPECT_EQ(Node("m_pLabel_Support")->text(), "Jika lupa kata sandi, silakan kirim email ke bantuan@triviora.test");
  // The settings are global; clearing them keeps this address out of the tests that run later in
  // the same process.
  g_Set_Web_Services({});
}

TEST_F(Account_LogIn_Test, EmptyTextsAreRefusedInOrderWithoutConnecting) {
  // With both texts empty the e-mail text is expected, which pins the order: the address is
  // checked before the password.
  const struct {
    const char* email;
    const char* pw;
    int text;
  } cases[] = {
      {"", "", Text_Id::Email_Invalid},
      {"", "abc123", Text_Id::Email_Invalid},
      {"a@b.c", "", Text_Id::Please_Enter_Password},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.email) + " / " + c.pw);
    // A new screen for each case, so no typed text or open alarm is carried over from the one
    // before.
    Run_Screen();
    Fill(c.email, c.pw);
    ASSERT_TRUE(Tap("Callback_Menu_OK"));
    EXPECT_TRUE(Alarm_Shows(c.text)) << screen->Get_Alarm_Text();
    EXPECT_EQ(gp_NT_Socket, nullptr);
    EXPECT_FALSE(screen->Is_Field_Active(0)) << "OK clears the flags in every case";
    EXPECT_FALSE(screen->Is_Field_Active(1));
    EXPECT_EQ(engine::EventDispatcher::instance().attachedTextField(), nullptr) << "and closes the keyboards";
  }
}

TEST_F(Account_LogIn_Test, AnyTypedTextsAreSentForTheServerToJudge) {
  // The login screen leaves the address and password rules to the server.
  Fill("no-at-sign", "x");
  ASSERT_TRUE(Tap("Callback_Menu_OK"));
  EXPECT_FALSE(screen->Is_Field_Active(1));
  EXPECT_FALSE(screen->Is_Scene_Touch());
  ASSERT_TRUE(Accept_And_Key());
  auto request = Request(PT_CS_ACCOUNT_CHK);
  ASSERT_NE(request, nullptr);
  // Read leaves the cursor behind the password, so a remaining count of 0 below proves that the
  // request ends there.
  const auto m = Read<Msg_CS_Account_Chk>(*request);
  EXPECT_EQ(m.m_ID.view(), "no-at-sign");
  EXPECT_EQ(m.m_PW.view(), "x");
  EXPECT_EQ(request->Get_Remaining(), 0) << "no key byte before login";
}

TEST_F(Account_LogIn_Test, WrongPasswordShowsText32AndTheNextTryUsesTheSameConnection) {
  Log_In("a@b.c", "wrong1", 1);
  ASSERT_TRUE(Step_Until([&] { return screen->Is_Alarm_Box(); }));
  EXPECT_TRUE(Alarm_Shows(Text_Id::Email_Or_Password_Wrong));
  EXPECT_FALSE(data_dir.dir.exists("Setting.dat"));
  // The open alarm refuses touches, so it has to be closed before the field and OK can be tapped
  // again.
  Close_Alarm();
  ASSERT_TRUE(screen->Is_Touch_Enable());

  Type("Callback_Menu_PW", "2");  // "wrong12"
  ASSERT_TRUE(Tap("Callback_Menu_OK"));
  auto again = Request(PT_CS_ACCOUNT_CHK);
  ASSERT_NE(again, nullptr) << "sent at once on the connection that is still up";
  const auto m = Read<Msg_CS_Account_Chk>(*again);
  EXPECT_EQ(m.m_ID.view(), "a@b.c");
  EXPECT_EQ(m.m_PW.view(), "wrong12");
}

// Every reply but a clean result 0 leaves nothing stored and the screen in
// place; the cases share one connection, the fatal code comes last.
TEST_F(Account_LogIn_Test, RefusedOrBrokenRepliesSaveNothing) {
  // Built with the success value and then cut: the reply has to be refused because the read fails,
  // since a result left at 0 would look like a right password.
  const PN_Packet empty = g_Cut_Frame(g_Reply_Frame<Msg_SC_Account_Chk>(0), 0);  // no result byte at all
  const PN_Packet refused = g_Reply_Frame<Msg_SC_Account_Chk>(1);
  const PN_Packet other = g_Reply_Frame<Msg_SC_Account_Chk>(7);
  const PN_Packet fatal = g_Reply_Frame<Msg_SC_Account_Chk>(250);
  const struct {
    const char* what;
    // The table refers to the packets above instead of copying them, so they must stay alive as
    // named locals while the loop runs.
    const PN_Packet& reply;
    int alarm_type;
    int text;
  } cases[] = {
      {"no result byte", empty, ALARM_TYPE_CHK, Text_Id::Email_Or_Password_Wrong},
      {"result 1", refused, ALARM_TYPE_CHK, Text_Id::Email_Or_Password_Wrong},
      {"result 7", other, ALARM_TYPE_CHK, Text_Id::Email_Or_Password_Wrong},
      {"result 250", fatal, ALARM_TYPE_PACKET_ERROR, Text_Id::Packet_Error},
  };
  // Filled once for all cases: a refusal leaves the texts in the fields, and each further OK sends
  // them again.
  Fill("a@b.c", "abc123");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Tap("Callback_Menu_OK"));
    // The first case opens the connection. The following ones reuse it, so there is no new client
    // to wait for.
    if (&c == &cases[0]) {
      ASSERT_TRUE(Accept_And_Key());
    }
    ASSERT_NE(Request(PT_CS_ACCOUNT_CHK), nullptr);
    ASSERT_TRUE(Reply(c.reply, [&] { return screen->Is_Alarm_Box(); }));
    EXPECT_EQ(screen->Get_Alarm_Type(), c.alarm_type);
    EXPECT_EQ(screen->Get_Alarm_Text(), g_TEXT.Get_Text(c.text));
    // A save would run on the frame after the reply, so one more frame is stepped before looking
    // for the file.
    director().step(0.f);
    EXPECT_FALSE(screen->Is_Save_Pending());
    EXPECT_FALSE(data_dir.dir.exists("Setting.dat"));
    EXPECT_EQ(Running_Screen(), screen);
    if (c.alarm_type == ALARM_TYPE_CHK) Close_Alarm();
  }
  EXPECT_EQ(gp_NT_Socket, nullptr) << "the fatal code closed the connection";
}

TEST_F(Account_LogIn_Test, RightPasswordIsSavedOnTheNextFrameThenTheTitleTakesOver) {
  Log_In("player@mail.com", "abc123", 0);
  // Stops on the frame where the save is pending, which is the one moment to see that the file
  // does not exist yet.
  ASSERT_TRUE(Step_Until([&] { return screen->Is_Save_Pending(); }));
  EXPECT_FALSE(data_dir.dir.exists("Setting.dat")) << "the save waits for the next frame";
  NT_Socket* connection = gp_NT_Socket;
  ASSERT_TRUE(Handed_Over_To(Scene_Kind::Title));

  Account_Credentials stored;
  ASSERT_TRUE(g_Read_Account_File(LOGIN_TYPE_EMAIL, stored));
  EXPECT_STREQ(stored.m_ID, "player@mail.com");
  EXPECT_STREQ(stored.m_PW, "abc123");
  // The record has a fixed size whatever the text lengths: 128 bytes for the ID and 32 for the
  // password.
  EXPECT_EQ(std::filesystem::file_size(data_dir.File("Setting.dat")), 160u);
  EXPECT_EQ(gp_NT_Socket, connection) << "the title gets the open connection";
}

TEST_F(Account_LogIn_Test, SaveThatCannotBeWrittenStillGoesToTheTitle) {
  // A directory where the file should be: the write fails.
  std::filesystem::create_directory(data_dir.File("Setting.dat"));
  Log_In("player@mail.com", "abc123", 0);
  ASSERT_TRUE(Handed_Over_To(Scene_Kind::Title));
  Account_Credentials stored;
  // Both outcomes count as nothing stored: a read that fails, or one that succeeds with an empty
  // ID.
  EXPECT_FALSE(g_Read_Account_File(LOGIN_TYPE_EMAIL, stored) && stored.m_ID[0] != '\0');
}

TEST_F(Account_LogIn_Test, NoServerShowsTheConnectFailureAndReconnectSendsTheRequest) {
  int closed_port = 0;
  {
    // The peer picks a port and gives it up at the end of this block, which leaves a port number
    // where nothing listens.
    TestPeer gone;
    closed_port = gone.port();
  }
  g_SERVER_INFO[1].m_Port = closed_port;
  Fill("a@b.c", "abc123");
  ASSERT_TRUE(Tap("Callback_Menu_OK"));
  ASSERT_TRUE(Step_Until([&] { return screen->Is_Alarm_Box(); }));
  EXPECT_EQ(screen->Get_Alarm_Type(), ALARM_TYPE_SCOKET_CONNECT_FAIL);
  EXPECT_EQ(screen->Get_Alarm_Text(), g_TEXT.Get_Text(Text_Id::Cannot_Connect_Server));

  // Server entry 1 is pointed at the living peer before the tap, so the reconnect has to read the
  // entry again.
  g_SERVER_INFO[1].m_Port = peer.port();
  // Five frames make 0.25 s, enough for the box to grow to full size so that its button can be
  // hit.
  for (int i = 0; i < 5; ++i) director().step(0.05f);
  ASSERT_TRUE(Tap("Callback_Alarm_Box_Reconnect"));
  for (int i = 0; i < 10; ++i) director().step(0.05f);
  ASSERT_TRUE(Accept_And_Key());
  auto request = Request(PT_CS_ACCOUNT_CHK);
  ASSERT_NE(request, nullptr);
  // The address was typed before the failed attempt, so it must have survived the failure and the
  // reconnect.
  EXPECT_EQ(Read<Msg_CS_Account_Chk>(*request).m_ID.view(), "a@b.c");
}

TEST_F(Account_LogIn_Test, FindButtonOpensThePasswordSearch) {
  Type("Callback_Menu_Account", "a@b.c");
  ASSERT_TRUE(Tap("Callback_Menu_Find"));
  ASSERT_TRUE(Handed_Over_To(Scene_Kind::Account_Find_Pass, "Scene_Account_Find_Pass"));
  EXPECT_EQ(engine::EventDispatcher::instance().attachedTextField(), nullptr);
}

TEST_F(Account_LogIn_Test, BackClosesTheKeyboardsFirstThenLeavesForTheTitle) {
  Log_Capture log;
  Type("Callback_Menu_Account", "a@b.c");
  Type("Callback_Menu_PW", "abc");
  // Two fields are open, so two presses are used up by the keyboards, and no scene may have been
  // asked for until the third.
  Back();
  Back();
  EXPECT_EQ(g_Last_Requested_Scene(), std::nullopt);
  EXPECT_FALSE(screen->Is_Field_Active(0));
  EXPECT_FALSE(screen->Is_Field_Active(1));
  Back();
  EXPECT_TRUE(log.Mentions("isKeypadEnabled : 1"));
  EXPECT_TRUE(Handed_Over_To(Scene_Kind::Title));
}

// The refused texts stay in the fields for another try, but nothing keeps
// them for the title: closing the form after a refusal leaves no credentials.
TEST_F(Account_LogIn_Test, RefusedCredentialsAreForgottenBeforeTheFormCloses) {
  Log_In("a@b.c", "wrong1", 1);
  ASSERT_TRUE(Step_Until([&] { return screen->Is_Alarm_Box(); }));
  // Checked while the alarm is still open, so the clearing belongs to the refusal and not to
  // closing the form.
  EXPECT_STREQ(g_ACCOUNT_INFO.m_ID, "");
  EXPECT_STREQ(g_ACCOUNT_INFO.m_PW, "");
  Close_Alarm();
  ASSERT_TRUE(Tap("Callback_Menu_Quit"));
  ASSERT_TRUE(Handed_Over_To(Scene_Kind::Title));
  EXPECT_STREQ(g_ACCOUNT_INFO.m_ID, "");
  EXPECT_STREQ(g_ACCOUNT_INFO.m_PW, "");
  EXPECT_FALSE(data_dir.dir.exists("Setting.dat"));
}

TEST_F(Account_LogIn_Test, QuitGoesToTheTitle) {
  Type("Callback_Menu_PW", "abc");
  ASSERT_TRUE(Tap("Callback_Menu_Quit"));
  EXPECT_TRUE(Handed_Over_To(Scene_Kind::Title));
  EXPECT_EQ(engine::EventDispatcher::instance().attachedTextField(), nullptr);
}

TEST_F(Account_LogIn_Test, ThePasswordNeverReachesTheLog) {
  // Capturing starts before the first key is typed, so the typing, both requests and both replies
  // are covered.
  Log_Capture log;
  Log_In("log@mail.com", "Rahasia9", 1);
  ASSERT_TRUE(Step_Until([&] { return screen->Is_Alarm_Box(); }));
  Close_Alarm();
  Type("Callback_Menu_PW", "8");  // "Rahasia98"
  ASSERT_TRUE(Tap("Callback_Menu_OK"));
  ASSERT_NE(Request(PT_CS_ACCOUNT_CHK), nullptr);
  ASSERT_TRUE(peer.send(g_Reply_Frame<Msg_SC_Account_Chk>(0)));
  ASSERT_TRUE(Handed_Over_To(Scene_Kind::Title));

  EXPECT_TRUE(log.Mentions("---------- Scene_Account_LogIn::Connect() ----------"));
  EXPECT_TRUE(log.Mentions("---------- Scene_Account_LogIn::Connect_End() ----------"));
  EXPECT_TRUE(log.Mentions("---------- Connect_End() ----------"));
  EXPECT_TRUE(log.Mentions("Account : log@mail.com"));
  EXPECT_TRUE(log.Mentions("PW : (hidden)"));
  // Parts are searched for too: "Rahasia" and "ahasia9" would reveal a password logged with its
  // last or first letter cut off.
  for (const char* secret : {"Rahasia", "ahasia9", "Rahasia98"}) EXPECT_FALSE(log.Mentions(secret)) << secret;
}

TEST_F(Account_LogIn_Test, ScreenshotOfTheForm) {
  g_Set_Web_Services(
      {.patch_url = "", .channel_url = "", .push_url = "", .report_url = "", .support_email = "cs@triviora.test"});
  Run_Screen();
  Fill("pemain@mail.com", "abc123");
  // One press for each keyboard that Fill opened, so the picture shows the form at rest.
  Back();
  Back();
  ASSERT_TRUE(Screenshot("account_login.png"));
  g_Set_Web_Services({});
}

TEST_F(Account_LogIn_Test, ALongEmailStaysInsideItsInputWellAndShowsItsEnd) {
  // 77 characters: too wide for the field, yet under its limit of 100, so the whole text must be
  // accepted.
  const std::string email = "seorang.pemain.dengan.alamat.yang.sangat.panjang.sekali@contoh-penyedia.co.id";
  ASSERT_TRUE(Type("Callback_Menu_Account", email));
  TextField_Ex* field = Field("TextField_Email");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->inputText(), email);
  EXPECT_EQ(field->lineCount(), 1);
  director().step(0.f);
  const Ink_Bounds ink = g_Ink_Bounds(director(), *field);
  ASSERT_TRUE(ink.any);
  EXPECT_TRUE(ink.Inside(field->worldBoundingBox()));
  EXPECT_TRUE(ink.Inside(Node("Callback_Menu_Account")->worldBoundingBox()));
  // One line of the field's own size: the typed end fills the well up to its right side.
  EXPECT_LE(ink.Height(), field->worldBoundingBox().size.height);
  const engine::Rect box = field->worldBoundingBox();
  // Together with the Inside checks this puts both ends of the ink within 8 units of the field's
  // edges, so the text is cut to the well and not merely short.
  EXPECT_GT(ink.right, box.origin.x + box.size.width - 8.f);
  EXPECT_LT(ink.left, box.origin.x + 8.f);
}

}  // namespace
}  // namespace account_test
