// The e-mail search screen: the masking of a found address (a table of
// cases), and against a real TestPeer the empty-name check, the request, each
// reply (found, not found, a social account, a reply cut short) and the ways
// back to the password search.
#include "data/ACCOUNT_INFO.h"
#include "data/Text_Id.h"
#include "scene/Scene_Account_Test_Env.h"
#include "support/Codec_Frames.h"

namespace account_test {
namespace {

class Account_Find_Email_Test : public Account_Fixture<Scene_Account_Find_Email> {
 protected:
  // Types a name, presses OK and answers the request with `reply`.
  void Search(const std::string& nick, const PN_Packet& reply) {
    Type("Callback_Menu_Account", nick);
    ASSERT_TRUE(Tap("Callback_Menu_OK"));
    ASSERT_TRUE(Accept_And_Key());
    auto request = Request(PT_CS_FIND_EMAIL);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Read<Msg_CS_Find_Email>(*request).m_Nick.view(), nick);
    EXPECT_EQ(request->Get_Remaining(), 0);
    ASSERT_TRUE(peer.send(reply));
    ASSERT_TRUE(Step_Until([&] { return screen->Is_Alarm_Box() || screen->Get_Result_Label()->isVisible(); }));
  }

  static PN_Packet Found(const char* address) {
    Msg_SC_Find_Email m;
    m.m_Email = address;
    return g_Frame_Of(m);
  }
};

TEST(Account_Mask_Email, KeepsTheEndsOfBothPartsAndTheAtSign) {
  const struct {
    const char* address;
    bool shown;
    const char* masked;
  } cases[] = {
      {"abcdef@gmail.com", true, "a****f@g*******m"},
      {"ab@cd.com", true, "ab@c****m"},  // a 2-character local part keeps both
      {"abc@d.co", true, "a*c@d**o"},
      {"a@b.c", true, "a@b*c"},  // one character before the '@'
      {"a@bc", true, "a@bc"},
      {"a@", true, "a@"},              // nothing after the '@'
      {"ab@c@d.e", true, "ab@c***e"},  // the first '@' counts
      {"@mail.com", false, ""},        // a social account has no address
      {"facebook_1234", false, ""},
      {"", false, ""},
      // Characters, not bytes: the result stays valid UTF-8.
      {"\xC3\xA9\xC3\xA9\xC3\xA9@x.co", true, "\xC3\xA9*\xC3\xA9@x**o"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    std::string masked = "left over";
    EXPECT_EQ(Scene_Account_Find_Email::Mask_Email(c.address, masked), c.shown);
    EXPECT_EQ(masked, c.masked);
  }
}

TEST_F(Account_Find_Email_Test, OneFieldForTheCharacterNameAndAHiddenResult) {
  TextField_Ex* nick = Field("TextField_Nick");
  ASSERT_NE(nick, nullptr);
  EXPECT_EQ(nick->placeHolder(), g_TEXT.Get_Text(Text_Id::Enter_Id));
  EXPECT_EQ(Node("m_pLabel_Intro")->text(), g_TEXT.Get_Text(Text_Id::Find_Email_Intro));
  EXPECT_FALSE(screen->Get_Result_Label()->isVisible());
  EXPECT_NEAR(screen->Get_Result_Label()->positionY(), 0.32f * director().winSize().height, 0.01f);
  ASSERT_TRUE(Tap("Callback_Menu_Account"));
  EXPECT_TRUE(nick->isAttached());
  EXPECT_EQ(host.Count_Prefix("textInputLength("), 0);
  EXPECT_EQ(host.Count_Prefix("textInputIndex("), 0);
}

TEST_F(Account_Find_Email_Test, EmptyNameIsRefusedWithText399) {
  ASSERT_TRUE(Tap("Callback_Menu_OK"));
  EXPECT_TRUE(Alarm_Shows(Text_Id::Id_Not_Found));
  EXPECT_EQ(gp_NT_Socket, nullptr);
}

TEST_F(Account_Find_Email_Test, FoundAddressIsShownMaskedAndTouchComesBack) {
  Log_Capture log;
  Search("Budi", Found("budiman@gmail.com"));
  EXPECT_STREQ(g_ACCOUNT_INFO.m_Nick, "Budi");
  EXPECT_FALSE(screen->Is_Alarm_Box());
  EXPECT_EQ(screen->Get_Result_Label()->string(),
            std::string(g_TEXT.Get_Text(Text_Id::Your_Email_Is)) + "\nb*****n@g*******m");
  EXPECT_TRUE(Step_Until([&] { return screen->Is_Touch_Enable(); })) << "the screen can be left or used again";
  EXPECT_FALSE(log.Mentions("budiman")) << "the full address is not logged";
  EXPECT_TRUE(log.Mentions("---------- Scene_Account_Find_Email::Connect() ----------"));
  EXPECT_TRUE(log.Mentions("---------- Scene_Account_Find_Email::Connect_End() ----------"));
  EXPECT_TRUE(log.Mentions("Account : Budi"));
}

TEST_F(Account_Find_Email_Test, EachOtherReplyShowsItsAlarm) {
  const PN_Packet not_found = g_Reply_Frame<Msg_SC_Find_Email>(1);
  const PN_Packet cut_short = g_Cut_Frame(Found("abc@def.com"), 1);    // result 0 and no address
  const PN_Packet no_nul = g_Cut_Frame(Found("abc@def.com"), 1 + 11);  // the address's end is not in the frame
  const struct {
    const char* what;
    PN_Packet reply;
    int text;
  } cases[] = {
      {"not found", not_found, Text_Id::Id_Not_Found},
      {"a social account", Found("@facebook"), Text_Id::Social_Login_Account},
      {"an id without '@'", Found("1234567890"), Text_Id::Social_Login_Account},
      {"cut short", cut_short, Text_Id::Id_Not_Found},
      {"no end of text", no_nul, Text_Id::Id_Not_Found},
  };
  Type("Callback_Menu_Account", "Siapa");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Tap("Callback_Menu_OK"));
    // The first OK connects; the later ones ask on the same connection.
    if (&c == &cases[0]) {
      ASSERT_TRUE(Accept_And_Key());
    }
    ASSERT_NE(Request(PT_CS_FIND_EMAIL), nullptr);
    ASSERT_TRUE(Reply(c.reply, [&] { return screen->Is_Alarm_Box(); }));
    EXPECT_TRUE(Alarm_Shows(c.text)) << screen->Get_Alarm_Text();
    EXPECT_FALSE(screen->Get_Result_Label()->isVisible());
    Close_Alarm();
    EXPECT_TRUE(screen->Is_Touch_Enable());
  }
}

TEST_F(Account_Find_Email_Test, QuitAndBackReturnToThePasswordSearch) {
  ASSERT_TRUE(Tap("Callback_Menu_Quit"));
  ASSERT_TRUE(Handed_Over_To(Scene_Kind::Account_Find_Pass, "Scene_Account_Find_Pass"));

  Run_Screen();
  g_Clear_Last_Requested_Scene();
  Type("Callback_Menu_Account", "x");
  Back();
  EXPECT_EQ(g_Last_Requested_Scene(), std::nullopt);
  Back();
  EXPECT_TRUE(Handed_Over_To(Scene_Kind::Account_Find_Pass, "Scene_Account_Find_Pass"));
}

TEST_F(Account_Find_Email_Test, ScreenshotOfAFoundAddress) {
  Search("Budi", Found("budiman@gmail.com"));
  ASSERT_TRUE(Screenshot("account_find_email.png"));
}

}  // namespace
}  // namespace account_test
