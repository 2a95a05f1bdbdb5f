// The title's account check with the Google, Facebook and e-mail branches
// (host answers from a Recording_Host, the game server a TestPeer), the
// account-check reply, and the buttons of the login menu.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data/ACCOUNT_INFO.h"
#include "data/Account_Files.h"
#include "data/Info.h"
#include "data/Password_Markers.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "scene/Alarm_Types.h"
#include "scene/Scene_Title_Test_Env.h"
#include "support/Codec_Frames.h"
#include "widgets/Menu_Ex.h"

namespace {

using title_test::director;
using title_test::Title_Fixture;

// Each test puts its login state into g_ACCOUNT_INFO, the account files or the recording host, and
// Checked then runs a title that acts on it. Keyed_Request plays the server's side up to the first
// request, and Deliver sends a reply and steps frames until the title shows the expected effect.
// Results are read from the title's step and alarm, the last requested scene, the stored files and
// the recorded host calls. State meant for the account check has to be in place before Checked,
// while state meant for a later step is written after it.
class Title_Account : public Title_Fixture {
 protected:
  void SetUp() override {
    Title_Fixture::SetUp();
    // The two markers stand as the password of a Google or Facebook identity, so the tests can
    // recognise them in the requests and look for them in the log.
    g_Set_Password_Markers({"GOOGLE-MARKER-SECRET", "FACEBOOK-MARKER-SECRET"});
    Choose_Channel(peer.port());
  }
  void TearDown() override {
    // The base tear-down runs first, so the markers are still set while it works; emptying them
    // afterwards keeps them from reaching the next test.
    Title_Fixture::TearDown();
    g_Set_Password_Markers({});
  }

  // A title that ran its account check.
  Scene_Title* Checked() {
    Scene_Title* title = Run_Title();
    // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. On a
    // timeout the title is still returned, and the test goes on with a recorded failure.
    EXPECT_TRUE(Step_Frames_Until([&] { return title->Get_Account_Check_Step() == TITLE_ACCOUNT_CHECK_DONE; }));
    return title;
  }

  // The peer takes the connection the account check opened and keys it;
  // returns the first request of `type`.
  std::unique_ptr<PN_Packet> Keyed_Request(unsigned short type) {
    // The peer is polled for 1 ms at a time between frames. The title runs only while this thread
    // steps it, so one long wait would hold up the connection being waited for.
    if (!Step_Frames_Until([&] { return peer.waitClient(std::chrono::milliseconds(1)); })) return nullptr;
    const uint8_t seed[NT_KEY_SIZE] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                       17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
    if (!peer.sendSeed(seed, 1)) return nullptr;
    std::unique_ptr<PN_Packet> request;
    Step_Frames_Until([&] {
      // A null result means nothing has arrived yet, and the next frame asks again. If the time
      // runs out, request stays null and the caller's ASSERT_NE stops the test.
      request = peer.expect(type, std::chrono::milliseconds(1));
      return request != nullptr;
    });
    return request;
  }

  // A failed ASSERT here leaves only this helper, not the calling test, which still records the
  // failure.
  static void Expect_Identity(PN_Packet& request, const char* id, const char* pw) {
    Msg_CS_Account_Chk m;
    ASSERT_TRUE(m.Decode(request));
    EXPECT_STREQ(m.m_ID.c_str(), id);
    EXPECT_STREQ(m.m_PW.c_str(), pw);
    // Encoding the decoded message again gives the length of a frame with exactly its fields, so
    // any extra byte in the request makes the two lengths differ.
    EXPECT_EQ(request.Get_Length(), g_Frame_Of(m).Get_Length()) << "nothing after the password";
  }
};

TEST_F(Title_Account, FinishedHostLoginRestartsTheTitleWithStepOne) {
  Scene_Title* title = Checked();
  EXPECT_TRUE(title->Get_Login_Menu()->isVisible());
  // Forgets earlier scene requests, so the Title request found below must come from the frame that
  // sees step 3.
  g_Clear_Last_Requested_Scene();
  g_ACCOUNT_INFO.m_Login_Type.store(LOGIN_TYPE_GOOGLE);
  g_ACCOUNT_INFO.m_Login_Step.store(3);  // as the host bridge writes it
  // One tick is enough for the title to turn step 3 into 1 and ask for a new title, whose account
  // check then finds a pending identity.
  director().step(0.1f);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Step.load(), 1);
  EXPECT_EQ(title->Get_Step(), -1);
  EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Title);
}

TEST_F(Title_Account, GoogleIdentityIsCheckedThenStoredAndLoggedIn) {
  host.google_id = "g-123456";
  g_ACCOUNT_INFO.m_Login_Type.store(LOGIN_TYPE_GOOGLE);
  // Step 1 marks an identity that still has to be checked, so the title asks the host for the id
  // and sends an account check before any login.
  g_ACCOUNT_INFO.m_Login_Step.store(1);
  Scene_Title* title = Checked();
  EXPECT_TRUE(host.Called("google_getId()"));
  auto check = Keyed_Request(PT_CS_ACCOUNT_CHK);
  ASSERT_NE(check, nullptr);
  Expect_Identity(*check, "g-123456", "GOOGLE-MARKER-SECRET");
  EXPECT_STREQ(g_ACCOUNT_INFO.m_PW_Re, "GOOGLE-MARKER-SECRET");

  // Result 0 means the account exists: the login step moves from 1 to 2, the id is written to the
  // Google file and the title goes to step 5, where it waits for a touch.
  ASSERT_TRUE(Deliver(peer, g_Reply_Frame<Msg_SC_Account_Chk>(0), [&] { return title->Get_Step() == 5; }));
  EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Step.load(), 2);
  EXPECT_TRUE(g_Account_File_Exists(LOGIN_TYPE_GOOGLE));
  Account_Credentials stored;
  ASSERT_TRUE(g_Read_Account_File(LOGIN_TYPE_GOOGLE, stored));
  EXPECT_STREQ(stored.m_ID, "g-123456");

  // Touch: the open connection is kept and the login goes out.
  director().step(0.1f);
  Tap_At(engine::Vec2{240.f, 400.f});
  std::unique_ptr<PN_Packet> login;
  // No new client is awaited and no second seed is sent, so the login can only arrive over the
  // connection that carried the account check.
  ASSERT_TRUE(Step_Frames_Until([&] {
    login = peer.expect(PT_CS_LOGIN, std::chrono::milliseconds(1));
    return login != nullptr;
  }));
  Msg_CS_Login m;
  ASSERT_TRUE(m.Decode(*login));
  EXPECT_EQ(m.m_Client_Kind, 2);
  EXPECT_EQ(m.m_Platform, 3);
  EXPECT_STREQ(m.m_ID.c_str(), "g-123456");
  EXPECT_STREQ(m.m_PW.c_str(), "GOOGLE-MARKER-SECRET");
  EXPECT_TRUE(log.Mentions("!!!!g_byOS_Version:3"));
  // The password marker travels in the request but must not appear in the log.
  EXPECT_FALSE(log.Mentions("GOOGLE-MARKER-SECRET"));
}

TEST_F(Title_Account, CheckReplyWithoutItsResultIsRefusedAndStoresNothing) {
  host.google_id = "g-123456";
  g_ACCOUNT_INFO.m_Login_Type.store(LOGIN_TYPE_GOOGLE);
  g_ACCOUNT_INFO.m_Login_Step.store(1);
  Scene_Title* title = Checked();
  ASSERT_NE(Keyed_Request(PT_CS_ACCOUNT_CHK), nullptr);
  // The frame is cut down to no content. A result of 0 would mean an existing account, so a
  // missing result taken as zero would wrongly pass as a success.
  const PN_Packet empty = g_Cut_Frame(g_Reply_Frame<Msg_SC_Account_Chk>(0), 0);
  ASSERT_TRUE(Deliver(peer, empty, [&] { return log.Mentions("PT_SC_ACCOUNT_CHK (8) refused: message cut short"); }));
  // Five more ticks give a wrongly accepted reply time to store the file or change the step before
  // the checks look.
  for (int i = 0; i < 5; ++i) director().step(0.1f);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Step.load(), 1) << "no login follows a reply that was never read";
  EXPECT_FALSE(g_Account_File_Exists(LOGIN_TYPE_GOOGLE));
  EXPECT_NE(title->Get_Step(), 5);
  EXPECT_FALSE(g_Last_Requested_Scene() == Scene_Kind::Character);
}

TEST_F(Title_Account, SocialIdentityWithoutAccountGoesToCharacterCreation) {
  host.facebook_id = "fb-42";
  // Only the file names Facebook here; the login type and step are not set by the test. The title
  // has to derive type Facebook and step 1 from the file and the host's id.
  ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_FACEBOOK, "fb-42", ""));
  Scene_Title* title = Checked();
  EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Type.load(), LOGIN_TYPE_FACEBOOK);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Step.load(), 1);
  auto check = Keyed_Request(PT_CS_ACCOUNT_CHK);
  ASSERT_NE(check, nullptr);
  Expect_Identity(*check, "fb-42", "FACEBOOK-MARKER-SECRET");
  // For a social identity result 1 leads to character creation without an alarm. The same result
  // for an e-mail login raises the check alarm instead.
  ASSERT_TRUE(Deliver(peer, g_Reply_Frame<Msg_SC_Account_Chk>(1),
                      [&] { return g_Last_Requested_Scene() == Scene_Kind::Character; }));
  EXPECT_FALSE(title->Is_Alarm_Box());
}

TEST_F(Title_Account, PendingFacebookLoginKeepsStepTwoAndSendsTheLogin) {
  host.facebook_id = "fb-7";
  g_ACCOUNT_INFO.m_Login_Type.store(LOGIN_TYPE_FACEBOOK);
  // Step 2 stands for an identity already checked, so the first request awaited is the login
  // itself and the step stays at 2.
  g_ACCOUNT_INFO.m_Login_Step.store(2);
  Checked();
  EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Step.load(), 2);
  auto login = Keyed_Request(PT_CS_LOGIN);
  ASSERT_NE(login, nullptr);
  Msg_CS_Login m;
  ASSERT_TRUE(m.Decode(*login));
  EXPECT_STREQ(m.m_ID.c_str(), "fb-7");
  EXPECT_STREQ(m.m_PW.c_str(), "FACEBOOK-MARKER-SECRET");
  EXPECT_FALSE(host.Called("google_getId()")) << "no google.dat and no pending Google login";
}

TEST_F(Title_Account, EmptySocialIdsDropTheirFilesAndFallBackToEmail) {
  struct Case {
    const char* name;
    int login_type;
    const char* host_call;
  };
  const Case cases[] = {{"google", LOGIN_TYPE_GOOGLE, "google_getId()"},
                        {"facebook", LOGIN_TYPE_FACEBOOK, "facebook_getId()"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.Clear();
    // A stored social id counts only while the host still reports one. The host's id is empty
    // here, so the file is dropped and the title goes on to the e-mail file.
    ASSERT_TRUE(g_Write_Account_File(c.login_type, "old-id", ""));
    ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_EMAIL, "budi@example.com", "rahasia1"));
    Scene_Title* title = Checked();
    EXPECT_TRUE(host.Called(c.host_call));
    EXPECT_FALSE(g_Account_File_Exists(c.login_type));
    EXPECT_TRUE(g_Account_File_Exists(LOGIN_TYPE_EMAIL));
    EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Type.load(), LOGIN_TYPE_EMAIL);
    EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Step.load(), 0);
    // With e-mail credentials in hand the title goes straight to step 5, and login step 0 shows
    // that no social login is pending.
    EXPECT_EQ(title->Get_Step(), 5);
    EXPECT_EQ(gp_NT_Socket, nullptr) << "nothing connects before the touch";
  }
}

TEST_F(Title_Account, SocialLoginWithAnEmptyIdentityAtConnectSendsNothing) {
  Scene_Title* title = Checked();
  // Set after the account check, so that Connect_End is the place that meets the pending Google
  // login with its empty id. It takes the login step back to 0 and the title to step 3.
  g_ACCOUNT_INFO.m_Login_Type.store(LOGIN_TYPE_GOOGLE);
  g_ACCOUNT_INFO.m_Login_Step.store(1);
  title->Connect_End();
  EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Step.load(), 0);
  EXPECT_EQ(title->Get_Step(), 3);
}

TEST_F(Title_Account, WrongEmailAtTheAccountCheckRaisesTheCheckAlarm) {
  ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_EMAIL, "budi@example.com", "rahasia1"));
  Scene_Title* title = Checked();
  ASSERT_NE(Touch_To_Login(peer), nullptr);
  // The server answers the e-mail login with an account-check reply. Result 1 there means wrong
  // credentials, so no scene may be requested.
  ASSERT_TRUE(Deliver(peer, g_Reply_Frame<Msg_SC_Account_Chk>(1), [&] { return title->Is_Alarm_Box(); }));
  EXPECT_EQ(title->Get_Alarm_Type(), ALARM_TYPE_CHK);
  EXPECT_EQ(title->Get_Alarm_Text(), "Email atau kata sandi salah");
  EXPECT_FALSE(g_Last_Requested_Scene().has_value());
}

// Credentials the server refused are wiped at once: the next title offers
// the login menu instead of touch-to-start with them, whether they came from
// the e-mail form (memory only) or from the stored file.
TEST_F(Title_Account, RefusedEmailCredentialsAreForgottenAndTheNextTitleOffersTheLoginMenu) {
  const struct {
    const char* what;
    bool stored;
  } cases[] = {{"typed in the form", false}, {"stored", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round gets its own peer, and the channel is pointed at its new port before the title
    // runs.
    TestPeer server;
    Choose_Channel(server.port());
    if (c.stored) {
      ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_EMAIL, "budi@example.com", "salah123"));
    } else {
      std::snprintf(g_ACCOUNT_INFO.m_ID, sizeof g_ACCOUNT_INFO.m_ID, "%s", "budi@example.com");
      std::snprintf(g_ACCOUNT_INFO.m_PW, sizeof g_ACCOUNT_INFO.m_PW, "%s", "salah123");
    }
    Scene_Title* title = Checked();
    ASSERT_EQ(title->Get_Step(), 5) << "touch to start with the credentials";
    ASSERT_NE(Touch_To_Login(server), nullptr);
    ASSERT_TRUE(Deliver(server, g_Reply_Frame<Msg_SC_Account_Chk>(1), [&] { return title->Is_Alarm_Box(); }));
    EXPECT_STREQ(g_ACCOUNT_INFO.m_ID, "");
    EXPECT_STREQ(g_ACCOUNT_INFO.m_PW, "");
    // The test itself closes the connection and deletes the files, so what the second title offers
    // depends on the credentials left in memory.
    Scene_Base::NT_DISCONNECT();
    g_Delete_Account_Files();

    Scene_Title* again = Checked();
    EXPECT_NE(again->Get_Step(), 5);
    EXPECT_TRUE(again->Get_Login_Menu()->isVisible());
  }
}

// ---- the login menu ----

TEST_F(Title_Account, LoginButtonsNeedTheAgreementMarkExceptEmailLogin) {
  // One row is one tap on a fresh title: the button, whether the agreement is marked, the login
  // step at that moment, and what must follow. A login_type_after of -1 means the tap left the
  // type alone.
  struct Case {
    const char* button;
    bool mark;
    int login_step;
    const char* host_call;  // expected host call, or ""
    std::optional<Scene_Kind> scene;
    bool agreement_alarm;
    int login_type_after;
  };
  // The rows with login step 1 or 2 tap a social button while a login is already pending. The tap
  // is then ignored: no host call, no alarm and no change of type.
  const Case cases[] = {
      {"Callback_Account_LogIn", false, 0, "", Scene_Kind::Account_LogIn, false, LOGIN_TYPE_EMAIL},
      {"Callback_Account_Create", false, 0, "", std::nullopt, true, -1},
      {"Callback_Account_Create", true, 0, "", Scene_Kind::Account_Create, false, LOGIN_TYPE_EMAIL},
      {"Callback_Account_LogIn_Facebook", false, 0, "", std::nullopt, true, -1},
      {"Callback_Account_LogIn_Facebook", true, 0, "facebook_login()", std::nullopt, false, LOGIN_TYPE_FACEBOOK},
      {"Callback_Account_LogIn_Facebook", true, 1, "", std::nullopt, false, -1},
      {"Callback_Account_LogIn_Google", false, 0, "", std::nullopt, true, -1},
      {"Callback_Account_LogIn_Google", true, 0, "google_login()", std::nullopt, false, LOGIN_TYPE_GOOGLE},
      {"Callback_Account_LogIn_Google", true, 2, "", std::nullopt, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.button << " mark " << c.mark << " step " << c.login_step);
    // A new title per row starts with the mark hidden, so a row without a tap on the agreement
    // really tests the unmarked case.
    Scene_Title* title = Checked();
    ASSERT_TRUE(title->Get_Login_Menu()->isVisible());
    if (c.mark) Tap(Find_Visible(title, "Callback_Terms_CHK"));
    EXPECT_EQ(title->Get_Check_Mark()->isVisible(), c.mark);
    host.Clear();
    g_Clear_Last_Requested_Scene();
    // The value -1 is none of the login types, so a button that writes the type shows up. Type and
    // step are set after the account check, which would otherwise act on them.
    g_ACCOUNT_INFO.m_Login_Type.store(-1);
    g_ACCOUNT_INFO.m_Login_Step.store(c.login_step);

    engine::Node* button = Find_Visible(title, c.button);
    ASSERT_NE(button, nullptr);
    Tap(button);
    for (int i = 0; i < 3; ++i) director().step(0.1f);

    if (c.host_call[0] != '\0') {
      // Comparing the whole list also proves that the button made no second host call.
      EXPECT_EQ(host.Calls(), std::vector<std::string>{c.host_call});
    } else {
      EXPECT_TRUE(host.Calls().empty());
    }
    EXPECT_EQ(g_Last_Requested_Scene(), c.scene);
    EXPECT_EQ(title->Is_Alarm_Box(), c.agreement_alarm);
    if (c.agreement_alarm) {
      EXPECT_EQ(title->Get_Alarm_Type(), ALARM_TYPE_CHK);
      EXPECT_EQ(title->Get_Alarm_Text(), "Silakan menyetujui Ketentuan game terlebih dahulu.");
    }
    EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Type.load(), c.login_type_after);
  }
}

TEST_F(Title_Account, AgreementButtonsToggleTheMarkAndOpenTheTerms) {
  Scene_Title* title = Checked();
  Tap(Find_Visible(title, "Callback_Terms_CHK"));
  EXPECT_TRUE(title->Get_Check_Mark()->isVisible());
  director().screenshot("title_login_menu_agreed.png");
  // The second tap takes the mark away again, so the button toggles instead of only setting it.
  Tap(Find_Visible(title, "Callback_Terms_CHK"));
  EXPECT_FALSE(title->Get_Check_Mark()->isVisible());
  host.Clear();
  Tap(Find_Visible(title, "Callback_Terms_Visible"));
  EXPECT_EQ(host.Calls(), std::vector<std::string>{"OpenURL(http://agree.example/terms)"});
}

TEST_F(Title_Account, FanPageButtonOpensTheFanPageInTouchToStart) {
  // The stored e-mail account brings the title to touch-to-start, where a tap elsewhere would
  // begin the login.
  ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_EMAIL, "budi@example.com", "rahasia1"));
  Scene_Title* title = Checked();
  director().step(0.1f);
  ASSERT_TRUE(title->Get_Fan_Menu()->isVisible());
  host.Clear();
  Tap(Find_Visible(title, "Callback_Fan"));
  EXPECT_EQ(host.Calls(), std::vector<std::string>{"OpenURL(http://fan.example/page)"});
  EXPECT_EQ(gp_NT_Socket, nullptr) << "the button's touch does not start the login";
}

}  // namespace
