// The password search screen against a real TestPeer: its one field (no
// keyboard limit, no index announced), the empty-address check, the request
// and both replies, the way on to the e-mail search and back to the login.
#include "data/ACCOUNT_INFO.h"
#include "data/Text_Id.h"
#include "scene/Scene_Account_Test_Env.h"
#include "support/Codec_Frames.h"

namespace account_test {
namespace {

// Runs the password search screen through its single address field, with a test peer answering as
// the server. A search goes from typing and OK through the accepted connection and the
// PT_CS_FIND_PASS request to a reply, which ends in an alarm. Closing that alarm gives touch back,
// so further searches can follow on the same connection. The remaining tests follow the ways out
// to the e-mail search and the login, where the first Back is used up by an open keyboard.
class Account_Find_Pass_Test : public Account_Fixture<Scene_Account_Find_Pass> {};

TEST_F(Account_Find_Pass_Test, OneFieldWithoutHostLimitAndItsTexts) {
  TextField_Ex* email = Field("TextField_Email");
  ASSERT_NE(email, nullptr);
  EXPECT_EQ(email->placeHolder(), g_TEXT.Get_Text(Text_Id::Email_Address));
  EXPECT_FALSE(email->isSecureTextEntry());
  const float h = director().winSize().height;
  EXPECT_NEAR(email->positionY(), 0.65f * h, 0.01f);
  EXPECT_EQ(Node("m_pLabel_Intro")->text(), g_TEXT.Get_Text(Text_Id::Find_Password_Intro));
  EXPECT_EQ(Node("m_pLabel_Help")->text(), g_TEXT.Get_Text(Text_Id::Forgot_Email_Help));
  EXPECT_NEAR(Node("Callback_Menu_Find_Email")->positionY(), 0.23f * h, 0.01f);

  ASSERT_TRUE(Tap("Callback_Menu_Account"));
  EXPECT_TRUE(email->isAttached());
  EXPECT_TRUE(screen->Is_Field_Active(0));
  // Counted after the tap, so both building the screen and opening the keyboard are covered. The
  // prefix matches a call whatever its arguments are.
  EXPECT_EQ(host.Count_Prefix("textInputLength("), 0);
  EXPECT_EQ(host.Count_Prefix("textInputIndex("), 0);
}

TEST_F(Account_Find_Pass_Test, EmptyAddressIsRefusedWithText24) {
  ASSERT_TRUE(Tap("Callback_Menu_OK"));
  EXPECT_TRUE(Alarm_Shows(Text_Id::Email_Invalid));
  // No socket exists, so the empty address was refused before a connection was tried.
  EXPECT_EQ(gp_NT_Socket, nullptr);
}

TEST_F(Account_Find_Pass_Test, EachReplyShowsItsText) {
  const struct {
    unsigned char result;
    int text;
  } cases[] = {{0, Text_Id::Password_Sent}, {1, Text_Id::Email_Not_Found}, {99, Text_Id::Email_Not_Found}};
  // Typed once for all rounds: the field keeps the address after each alarm, and every request
  // must carry it again. Result 0 reports success, while 1 and 99 lead to the same text, so an
  // unfamiliar code is shown as an address not found.
  Type("Callback_Menu_Account", "lupa@mail.com");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    ASSERT_TRUE(Tap("Callback_Menu_OK"));
    // The first OK connects; the later ones ask on the same connection.
    if (&c == &cases[0]) {
      // The loop variable is a reference into the table, so comparing addresses picks out the
      // first round.
      ASSERT_TRUE(Accept_And_Key());
    }
    auto request = Request(PT_CS_FIND_PASS);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Read<Msg_CS_Find_Pass>(*request).m_ID.view(), "lupa@mail.com");
    EXPECT_EQ(request->Get_Remaining(), 0);
    EXPECT_STREQ(g_ACCOUNT_INFO.m_ID, "lupa@mail.com");
    ASSERT_TRUE(Reply(g_Reply_Frame<Msg_SC_Find_Pass>(c.result), [&] { return screen->Is_Alarm_Box(); }));
    EXPECT_TRUE(Alarm_Shows(c.text)) << screen->Get_Alarm_Text();
    Close_Alarm();
    EXPECT_TRUE(screen->Is_Touch_Enable());
  }
}

TEST_F(Account_Find_Pass_Test, ConnectAndRequestLogTheirLines) {
  Log_Capture log;
  Type("Callback_Menu_Account", "lupa@mail.com");
  ASSERT_TRUE(Tap("Callback_Menu_OK"));
  ASSERT_TRUE(Accept_And_Key());
  ASSERT_NE(Request(PT_CS_FIND_PASS), nullptr);
  EXPECT_TRUE(log.Mentions("Account : lupa@mail.com"));
  EXPECT_TRUE(log.Mentions("---------- Scene_Account_LogIn::Connect() ----------"));
  EXPECT_TRUE(log.Mentions("---------- Scene_Account_LogIn::Connect_End() ----------"));
  EXPECT_TRUE(log.Mentions("---------- Connect_End() ----------"));
}

TEST_F(Account_Find_Pass_Test, FindEmailButtonLeadsToTheEmailSearch) {
  Log_Capture log;
  // Typing leaves the keyboard open, which gives the last check its meaning: leaving by this
  // button must detach the field. The address is logged although OK was never tapped.
  Type("Callback_Menu_Account", "lupa@mail.com");
  ASSERT_TRUE(Tap("Callback_Menu_Find_Email"));
  ASSERT_TRUE(Handed_Over_To(Scene_Kind::Account_Find_Email, "Scene_Account_Find_Email"));
  EXPECT_TRUE(log.Mentions("Account : lupa@mail.com"));
  EXPECT_EQ(engine::EventDispatcher::instance().attachedTextField(), nullptr);
}

TEST_F(Account_Find_Pass_Test, QuitAndBackReturnToTheLogin) {
  ASSERT_TRUE(Tap("Callback_Menu_Quit"));
  ASSERT_TRUE(Handed_Over_To(Scene_Kind::Account_LogIn, "Scene_Account_LogIn"));

  Run_Screen();
  // Forgets the request made by Quit above. Otherwise the check after the first Back would find
  // that old request and fail.
  g_Clear_Last_Requested_Scene();
  Type("Callback_Menu_Account", "x");
  Back();  // closes the keyboard only
  EXPECT_EQ(g_Last_Requested_Scene(), std::nullopt);
  EXPECT_FALSE(Field("TextField_Email")->isAttached());
  Back();
  EXPECT_TRUE(Handed_Over_To(Scene_Kind::Account_LogIn, "Scene_Account_LogIn"));
}

TEST_F(Account_Find_Pass_Test, ScreenshotsOfTheFormAndTheSentAlarm) {
  Type("Callback_Menu_Account", "lupa@mail.com");
  // With one field, one press closes the keyboard for the picture; a second would leave the
  // screen.
  Back();
  ASSERT_TRUE(Screenshot("account_find_pass.png"));
  ASSERT_TRUE(Tap("Callback_Menu_OK"));
  ASSERT_TRUE(Accept_And_Key());
  ASSERT_NE(Request(PT_CS_FIND_PASS), nullptr);
  ASSERT_TRUE(Reply(g_Reply_Frame<Msg_SC_Find_Pass>(0), [&] { return screen->Is_Alarm_Box(); }));
  // Six frames of 0.05 make 0.3 seconds, time for the alarm box to grow before the picture is
  // taken.
  for (int i = 0; i < 6; ++i) director().step(0.05f);
  ASSERT_TRUE(Screenshot("account_find_pass_sent.png"));
}

}  // namespace
}  // namespace account_test
