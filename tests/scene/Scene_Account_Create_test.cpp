// The e-mail account creation screen against a real TestPeer: its fields and
// keyboard limits, the OK checks in their order, the address check request,
// both replies, the stray room message, the back key and quit rules, and the
// passwords kept out of the log.
#include <cstring>

#include "data/ACCOUNT_INFO.h"
#include "data/Text_Id.h"
#include "scene/Scene_Account_Test_Env.h"
#include "support/Codec_Frames.h"

namespace account_test {
namespace {

// Plays a player filling in the account form while a test peer acts as the server, and checks the
// alarms shown, the texts kept in g_ACCOUNT_INFO and the requests sent. A networked test goes in a
// fixed order: fill the form, tap OK, accept the connection, read the PT_CS_ACCOUNT_DUP request,
// then send the reply. Reading the request first ensures that the screen is really waiting when
// the reply arrives. The table of input rules bypasses all this and calls CHK_Input directly.
class Account_Create_Test : public Account_Fixture<Scene_Account_Create> {
 protected:
  // An empty argument leaves its field alone: the button is not tapped and no keyboard opens. With
  // three texts, the last field stays attached and all three active flags stay set, so a test that
  // presses Back after Fill needs one press for each flag before the screen would leave.
  void Fill(const std::string& email, const std::string& pw, const std::string& pw_re) {
    if (!email.empty()) Type("Callback_Menu_Account", email);
    if (!pw.empty()) Type("Callback_Menu_PW_0", pw);
    if (!pw_re.empty()) Type("Callback_Menu_PW_1", pw_re);
  }
};

TEST_F(Account_Create_Test, ThreeFieldsWithTheirPlaceholdersLimitsAndHeights) {
  struct Row {
    const char* field;
    const char* button;
    int placeholder;
    bool secure;
    float y;
  };
  const Row rows[] = {
      {"TextField_Email", "Callback_Menu_Account", Text_Id::Email_Address, false, 0.75f},
      {"TextField_Password", "Callback_Menu_PW_0", Text_Id::Password, true, 0.65f},
      {"TextField_Password_Confirm", "Callback_Menu_PW_1", Text_Id::Confirm_Password, true, 0.55f},
  };
  // The table gives heights as fractions of the window height, so the test holds for different
  // window sizes: at a height of 800, 0.75 means 600. The button has to share its field's height,
  // or a tap on the field's row would miss it.
  const float h = director().winSize().height;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.field);
    TextField_Ex* field = Field(row.field);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->placeHolder(), g_TEXT.Get_Text(row.placeholder));
    EXPECT_EQ(field->isSecureTextEntry(), row.secure);
    EXPECT_EQ(field->fontSize(), 24.f);
    EXPECT_NEAR(field->positionY(), row.y * h, 0.01f);
    engine::Node* button = Node(row.button);
    ASSERT_NE(button, nullptr) << "the input button under the field";
    EXPECT_NEAR(button->positionY(), row.y * h, 0.01f);
  }
  // The keyboard limits go to the host when the screen is built.
  EXPECT_EQ(host.Count("textInputLength(0,100)"), 1);
  // The first number is the field index, the second the limit. 12 agrees with CHK_Input, which
  // refuses a password of 13 characters as too long.
  EXPECT_EQ(host.Count("textInputLength(1,12)"), 1);
  EXPECT_EQ(host.Count("textInputLength(2,12)"), 1);
  EXPECT_NE(Node("Callback_Menu_OK"), nullptr);
  EXPECT_NE(Node("Callback_Menu_Quit"), nullptr);
  EXPECT_EQ(Node("m_pLabel_PW_Rule")->text(), g_TEXT.Get_Text(Text_Id::Password_Rule));
  EXPECT_EQ(Node("m_pLabel_Email_Note")->text(), g_TEXT.Get_Text(Text_Id::Remember_Email_Note));
  EXPECT_EQ(Node("m_pLabel_Email_Note")->color(), (engine::Color3B{30, 155, 200}));
  EXPECT_EQ(g_List_Scene_ID, 8);
}

TEST_F(Account_Create_Test, InputButtonOpensItsKeyboardAndAnnouncesTheFieldIndex) {
  const struct {
    const char* button;
    const char* field;
    int index;
  } rows[] = {{"Callback_Menu_Account", "TextField_Email", 0},
              {"Callback_Menu_PW_0", "TextField_Password", 1},
              {"Callback_Menu_PW_1", "TextField_Password_Confirm", 2}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    // Drops the length calls made while the screen was built and the index call of the row before.
    // The whole call list is compared below, so any leftover or extra call would fail the row.
    host.Clear();
    ASSERT_TRUE(Tap(row.button));
    EXPECT_TRUE(Field(row.field)->isAttached());
    EXPECT_TRUE(screen->Is_Field_Active(row.index));
    EXPECT_EQ(host.Calls(), (std::vector<std::string>{"textInputIndex(" + std::to_string(row.index) + ")"}));
  }
}

// The checks in their order: each case fails only the check it names (or,
// where two fail, the earlier one wins).
TEST_F(Account_Create_Test, OkChecksRunInOrderAndStopAtTheFirstFailure) {
  struct Case {
    const char* what;
    const char* email;
    const char* pw;
    const char* pw_re;
    int text;  // 0: accepted
  };
  // The double failures fix the order: the address comes before the empty password, that before
  // the comparison, and the comparison before the length ("abc" against "abd" is too short as
  // well, yet gives Password_Wrong). Five characters are too few, while the six of "abc!@#" get as
  // far as the character rule. The Hangul literal is split before "12" because a \x escape takes
  // in every hex digit that follows, so \x9C12 would be read as one escape.
  const Case cases[] = {
      {"empty e-mail", "", "abc123", "abc123", Text_Id::Email_Invalid},
      {"'@' without a dot", "name@mail", "abc123", "abc123", Text_Id::Email_Invalid},
      {"dot without '@'", "name.mail.com", "abc123", "abc123", Text_Id::Email_Invalid},
      {"bad e-mail beats empty password", "x", "", "", Text_Id::Email_Invalid},
      {"empty password", "a@b.c", "", "", Text_Id::Please_Enter_Password},
      {"empty password beats a typed confirmation", "a@b.c", "", "abc123", Text_Id::Please_Enter_Password},
      {"confirmation differs, even when too short", "a@b.c", "abc", "abd", Text_Id::Password_Wrong},
      {"confirmation differs", "a@b.c", "abc123", "abc124", Text_Id::Password_Wrong},
      {"five characters", "a@b.c", "abc12", "abc12", Text_Id::Password_Unusable_Too_Short},
      {"thirteen characters", "a@b.c", "abcdefghij123", "abcdefghij123", Text_Id::Password_Unusable_Too_Long},
      {"a Hangul letter", "a@b.c",
       "abc\xED\x95\x9C"
       "12",
       "abc\xED\x95\x9C"
       "12",
       Text_Id::Password_Unusable_Too_Long},
      {"special characters", "a@b.c", "abc!@#", "abc!@#", Text_Id::No_Special_Characters},
      {"a space", "a@b.c", "abc 123", "abc 123", Text_Id::No_Special_Characters},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Scene_Account_Create::CHK_Input(c.email, c.pw, c.pw_re), c.text);
  }
}

// The same checks through the screen: typed text, OK, the alarm, and no
// connection opened.
TEST_F(Account_Create_Test, FailedCheckShowsItsAlarmAndConnectsNothing) {
  const struct {
    const char* email;
    const char* pw;
    const char* pw_re;
    int text;
  } cases[] = {
      {"name@mail", "abc123", "abc123", Text_Id::Email_Invalid},
      {"a@b.c", "", "", Text_Id::Please_Enter_Password},
      {"a@b.c", "abc", "abd", Text_Id::Password_Wrong},
      {"a@b.c", "abc12", "abc12", Text_Id::Password_Unusable_Too_Short},
      {"a@b.c", "abc!@#", "abc!@#", Text_Id::No_Special_Characters},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case gets a new screen, so that an empty text in the table really means an empty field
    // and not what the former case typed.
    Run_Screen();
    Fill(c.email, c.pw, c.pw_re);
    ASSERT_TRUE(Tap("Callback_Menu_OK"));
    EXPECT_TRUE(Alarm_Shows(c.text)) << screen->Get_Alarm_Text();
    EXPECT_EQ(gp_NT_Socket, nullptr);
    EXPECT_FALSE(screen->Is_Connecting());
    EXPECT_EQ(g_ACCOUNT_INFO.m_ID[0], '\0') << "nothing is stored before the checks pass";
    Close_Alarm();
    EXPECT_TRUE(screen->Is_Touch_Enable()) << "closing the alarm gives touch back";
  }
  // One wait after the loop covers all five cases: a connection attempt from any of them would
  // show up here, even one that arrives late.
  EXPECT_FALSE(peer.waitClient(std::chrono::milliseconds(50)));
}

TEST_F(Account_Create_Test, AcceptedFormAsksWhetherTheAddressIsFree) {
  // The only dot stands before the '@': the client accepts it.
  Fill("first.last@mail", "abc123", "abc123");
  ASSERT_TRUE(Tap("Callback_Menu_OK"));
  EXPECT_FALSE(screen->Is_Scene_Touch()) << "touch is off until the reply";
  EXPECT_STREQ(g_ACCOUNT_INFO.m_ID, "first.last@mail");
  EXPECT_STREQ(g_ACCOUNT_INFO.m_PW, "abc123");
  // All three texts are checked before the connection is accepted, which shows that they are
  // stored at the tap on OK and don't depend on the server.
  EXPECT_STREQ(g_ACCOUNT_INFO.m_PW_Re, "abc123");
  ASSERT_TRUE(Accept_And_Key());
  auto request = Request(PT_CS_ACCOUNT_DUP);
  ASSERT_NE(request, nullptr);
  // The address has to be read before the count below: reading moves the packet past it, so what
  // remains is only what follows the address.
  EXPECT_EQ(Read<Msg_CS_Account_Dup>(*request).m_ID.view(), "first.last@mail");
  EXPECT_EQ(request->Get_Remaining(), 0) << "the address only: no key byte, no password";
}

TEST_F(Account_Create_Test, FreeAddressHandsOverToCharacterCreationOnTheOpenConnection) {
  Fill("new@mail.com", "abc123", "abc123");
  ASSERT_TRUE(Tap("Callback_Menu_OK"));
  ASSERT_TRUE(Accept_And_Key());
  ASSERT_NE(Request(PT_CS_ACCOUNT_DUP), nullptr);
  // Kept to compare after the change of screen: an equal pointer shows that the socket was handed
  // over and not replaced.
  NT_Socket* connection = gp_NT_Socket;
  // Result 0 means the address is free, 1 that it is taken.
  ASSERT_TRUE(peer.send(g_Reply_Frame<Msg_SC_Account_Dup>(0)));
  ASSERT_TRUE(Handed_Over_To(Scene_Kind::Character));
  EXPECT_EQ(gp_NT_Socket, connection) << "the connection stays open for the next screen";
  EXPECT_NE(gp_NT_Socket->Is_Connected(), 0);
  EXPECT_EQ(gp_Scene_Base, Running_Screen()) << "the next screen is in front and takes its messages";
}

TEST_F(Account_Create_Test, TakenAddressShowsText30AndTheNextOkReusesTheConnection) {
  Fill("taken@mail.com", "abc123", "abc123");
  ASSERT_TRUE(Tap("Callback_Menu_OK"));
  ASSERT_TRUE(Accept_And_Key());
  ASSERT_NE(Request(PT_CS_ACCOUNT_DUP), nullptr);
  ASSERT_TRUE(Reply(g_Reply_Frame<Msg_SC_Account_Dup>(1), [&] { return screen->Is_Alarm_Box(); }));
  EXPECT_TRUE(Alarm_Shows(Text_Id::Email_Taken));
  EXPECT_FALSE(screen->Is_Touch_Enable());
  Close_Alarm();
  EXPECT_TRUE(screen->Is_Touch_Enable());

  // Pressing OK again asks again on the same connection.
  ASSERT_TRUE(Tap("Callback_Menu_OK"));
  // There is no second Accept_And_Key, so the request has to come over the connection accepted
  // above. Nothing is retyped either: the form still holds the address after the alarm.
  auto again = Request(PT_CS_ACCOUNT_DUP);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Read<Msg_CS_Account_Dup>(*again).m_ID.view(), "taken@mail.com");
}

TEST_F(Account_Create_Test, StrayRoomMessageIsReadPastAndGivesTouchBack) {
  Fill("a@b.c", "abc123", "abc123");
  ASSERT_TRUE(Tap("Callback_Menu_OK"));
  ASSERT_TRUE(Accept_And_Key());
  ASSERT_NE(Request(PT_CS_ACCOUNT_DUP), nullptr);
  // Touch must be off at this point, otherwise the wait for its return below would succeed at once
  // and prove nothing.
  ASSERT_FALSE(screen->Is_Scene_Touch());
  PN_Packet room(PT_SC_ROOM_IN_MY);
  // The full body is a byte, an int and two floats, written in that order.
  room << static_cast<unsigned char>(0) << 7 << 1.5f << 2.5f;
  ASSERT_TRUE(Reply(room, [&] { return screen->Is_Scene_Touch(); }));
  EXPECT_FALSE(screen->Is_Alarm_Box());
  EXPECT_EQ(Running_Screen(), screen);
  // A truncated one is read as far as it goes, with the same outcome.
  Tap("Callback_Menu_OK");
  // The second OK turns touch off again, and its request shows that the screen is waiting before
  // the short message is sent.
  ASSERT_NE(Request(PT_CS_ACCOUNT_DUP), nullptr);
  PN_Packet cut(PT_SC_ROOM_IN_MY);
  // A byte and a short: against the layout above, the body ends two bytes into the four of the
  // int.
  cut << static_cast<unsigned char>(0) << static_cast<short>(3);
  ASSERT_TRUE(Reply(cut, [&] { return screen->Is_Scene_Touch(); }));
}

TEST_F(Account_Create_Test, BackClosesOneKeyboardPerPressThenLeavesForTheTitle) {
  Type("Callback_Menu_Account", "a@b.c");
  Type("Callback_Menu_PW_0", "abc");
  // The active flag and the attached keyboard are separate states. Opening the password field took
  // the keyboard from the e-mail field but left its flag set, so two flags now stand for one open
  // keyboard. Back works through the flags in field order.
  ASSERT_TRUE(Field("TextField_Password")->isAttached());
  ASSERT_TRUE(screen->Is_Field_Active(0));  // its keyboard closed when the next field opened
  ASSERT_TRUE(screen->Is_Field_Active(1));

  Back();  // the e-mail field comes first: only its flag is cleared
  EXPECT_FALSE(screen->Is_Field_Active(0));
  EXPECT_TRUE(screen->Is_Field_Active(1));
  EXPECT_EQ(g_Last_Requested_Scene(), std::nullopt);

  Back();  // then the password field: its keyboard closes
  EXPECT_FALSE(screen->Is_Field_Active(1));
  EXPECT_FALSE(Field("TextField_Password")->isAttached());
  EXPECT_EQ(g_Last_Requested_Scene(), std::nullopt);

  // No flag is left, so this press leaves the screen.
  Back();
  EXPECT_TRUE(Handed_Over_To(Scene_Kind::Title));
}

TEST_F(Account_Create_Test, ReturnClosesTheKeyboardButTheFlagWaitsForTheBackKey) {
  // The newline acts as the return key. It detaches the field without clearing its flag, so the
  // next Back is spent on the flag and does not leave the screen.
  Type("Callback_Menu_PW_1", "abc123\n");
  EXPECT_FALSE(Field("TextField_Password_Confirm")->isAttached());
  EXPECT_TRUE(screen->Is_Field_Active(2));
  Back();
  EXPECT_FALSE(screen->Is_Field_Active(2));
  EXPECT_EQ(g_Last_Requested_Scene(), std::nullopt);
}

TEST_F(Account_Create_Test, BackDoesNothingWhileTouchIsRefused) {
  Fill("a@b.c", "abc123", "abc123");
  ASSERT_TRUE(Tap("Callback_Menu_OK"));  // waiting for the server
  Back();
  // One more frame, so that a scene change put off to the next frame would be seen too.
  director().step(0.f);
  EXPECT_EQ(g_Last_Requested_Scene(), std::nullopt);
  EXPECT_EQ(Running_Screen(), screen);
}

TEST_F(Account_Create_Test, QuitClosesEveryKeyboardAndGoesToTheTitle) {
  Type("Callback_Menu_Account", "a@b.c");
  ASSERT_TRUE(Field("TextField_Email")->isAttached());
  ASSERT_TRUE(Tap("Callback_Menu_Quit"));
  EXPECT_TRUE(Handed_Over_To(Scene_Kind::Title));
  // The title is in front by now, so the dispatcher is asked and not the field of the screen that
  // was left.
  EXPECT_EQ(engine::EventDispatcher::instance().attachedTextField(), nullptr);
}

TEST_F(Account_Create_Test, PasswordsNeverReachTheLog) {
  // Created before any typing, so that it also hears what the fields, the request and the reply
  // log.
  Log_Capture log;
  Fill("log@mail.com", "Sekret77", "Sekret77");
  ASSERT_TRUE(Tap("Callback_Menu_OK"));
  ASSERT_TRUE(Accept_And_Key());
  ASSERT_NE(Request(PT_CS_ACCOUNT_DUP), nullptr);
  ASSERT_TRUE(Reply(g_Reply_Frame<Msg_SC_Account_Dup>(1), [&] { return screen->Is_Alarm_Box(); }));
  // A refused form logs its texts too.
  Run_Screen();
  // The two passwords differ from each other, so the form is refused, and from the first one, so a
  // leak tells which text got out.
  Fill("log@mail.com", "Sekret78", "Sekret79");
  Tap("Callback_Menu_OK");

  EXPECT_TRUE(log.Mentions("Account : log@mail.com"));
  EXPECT_TRUE(log.Mentions("PW : (hidden)"));
  EXPECT_TRUE(log.Mentions("PW Re : (hidden)"));
  EXPECT_TRUE(log.Mentions("---------- PT_CS_ACCOUNT_DUP : Connect_End() ----------"));
  // The last entry catches a password logged without its first letter or with that letter changed.
  for (const char* secret : {"Sekret77", "Sekret78", "Sekret79", "ekret"}) {
    EXPECT_FALSE(log.Mentions(secret)) << secret;
  }
}

TEST_F(Account_Create_Test, ScreenshotsOfTheFormAndItsAlarm) {
  Fill("pemain@mail.com", "abc123", "abc12");
  // Three presses clear the three flags set by Fill, and the last one also closes the keyboard, so
  // it is not in the picture. A fourth would leave for the title.
  Back();
  Back();
  Back();
  ASSERT_TRUE(Screenshot("account_create.png"));
  ASSERT_TRUE(Tap("Callback_Menu_OK"));
  for (int i = 0; i < 6; ++i) director().step(0.05f);  // the box has grown
  ASSERT_TRUE(Alarm_Shows(Text_Id::Password_Wrong));
  ASSERT_TRUE(Screenshot("account_create_alarm.png"));
}

}  // namespace
}  // namespace account_test
