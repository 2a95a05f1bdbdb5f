// The alarm box of the scene base: which buttons each type shows and where,
// showing and pressing (real taps through the engine's input dispatch), the
// touch gating around it, and what each type and result does — messages read
// at a real peer, host calls, files, the screen asked for.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "Sent_Message_Check.h"
#include "data/ACCOUNT_INFO.h"
#include "data/GAME_TEXT.h"
#include "data/Info.h"
#include "data/Player_Info.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "data/Text_Id.h"
#include "engine/LabelTTF.h"
#include "engine/MainThread.h"
#include "host/Host_Entries.h"
#include "lobby/Shop_Alarm_Actions.h"
#include "net/messages/Account_Codecs.h"
#include "net/messages/Common_Codecs.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Shop_Codecs.h"
#include "scene/Alarm_Types.h"
#include "scene/Main_Message_Io.h"
#include "scene/Scene_Test_Env.h"

namespace scene_test {
namespace {

// The purchase boxes' actions belong to the shop, which adds them to every
// screen at start, as the program does.
class Alarm_Test : public Scene_Fixture {
 protected:
  // The shop's actions are registered before the base set-up runs, so they are in place by the
  // time the tests use the fixture's screen.
  void SetUp() override {
    g_Register_Shop_Alarm_Actions();
    Scene_Fixture::SetUp();
  }
};

constexpr float kW = 480.f;
constexpr float kH = 800.f;

// Visible buttons of the box as (name, x), left to right.
std::vector<std::pair<std::string, float>> Shown_Buttons(Scene_Base* s) {
  // Hidden buttons are left out, so comparing this list with an expected one also proves that no
  // extra button shows.
  std::vector<std::pair<std::string, float>> shown;
  for (int b = 0; b < ALARM_BUTTON_COUNT; ++b) {
    engine::MenuItem* item = s->Get_Alarm_Button(b);
    if (item->isVisible()) shown.emplace_back(item->name(), item->positionX());
  }
  // Buttons are collected in index order; sorting by x turns the list into what a player sees, so
  // a Yes and No that swap sides give a different list.
  std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  return shown;
}

// Both phases are injected without a frame between them. The test screen's own button counts at
// once, but an alarm button needs frames afterwards for its release animation. The static counter
// gives each tap its own touch id, across tests as well.
void Tap(engine::Vec2 p) {
  static int id = 500;
  ++id;
  director().injectTouch(engine::TouchPhase::Began, id, p);
  director().injectTouch(engine::TouchPhase::Ended, id, p);
}

// Uses the node's place in the world, which includes the scale of its parents. For an alarm
// button, call it after the box has grown, since at scale 0 the button has no area to hit.
engine::Vec2 Centre(const engine::Node* n) {
  const engine::Rect r = n->worldBoundingBox();
  return engine::Vec2{r.origin.x + 0.5f * r.size.width, r.origin.y + 0.5f * r.size.height};
}

const std::string kYes = "Callback_Alarm_Box_Yes";
const std::string kNo = "Callback_Alarm_Box_No";
const std::string kOk = "Callback_Alarm_Box_Ok";
const std::string kReconnect = "Callback_Alarm_Box_Reconnect";
const std::string kGoLogo = "Callback_Alarm_Box_Go_Logo";

// One row of the layout table: an alarm type and the buttons that must be visible for it, listed
// from left to right as Shown_Buttons returns them.
struct Layout_Case {
  int type;
  std::vector<std::pair<std::string, float>> buttons;  // name, x as a fraction of the width
};

TEST_F(Alarm_Test, EachTypeShowsItsButtonsAtTheirPlaces) {
  // Types are written as numbers, so the table also pins the values of the constants. Note the
  // exceptions: 11 and 27 have Yes on the left, 24 shows Yes alone and 26 shows No alone.
  const std::vector<Layout_Case> cases = {
      {0, {{kOk, 0.5f}}},
      {1, {{kReconnect, 0.25f}, {kGoLogo, 0.75f}}},
      {2, {{kGoLogo, 0.5f}}},
      {3, {{kGoLogo, 0.5f}}},
      {4, {{kOk, 0.5f}}},
      {5, {{kGoLogo, 0.5f}}},
      {6, {{kGoLogo, 0.5f}}},
      {7, {{kNo, 0.25f}, {kYes, 0.75f}}},
      {8, {{kNo, 0.25f}, {kYes, 0.75f}}},
      {9, {{kNo, 0.25f}, {kYes, 0.75f}}},
      {10, {{kOk, 0.5f}}},
      {11, {{kYes, 0.25f}, {kNo, 0.75f}}},
      {12, {{kOk, 0.5f}}},
      {13, {{kNo, 0.25f}, {kYes, 0.75f}}},
      {14, {{kNo, 0.25f}, {kYes, 0.75f}}},
      {15, {{kNo, 0.25f}, {kYes, 0.75f}}},
      {16, {{kNo, 0.25f}, {kYes, 0.75f}}},
      {17, {{kNo, 0.25f}, {kYes, 0.75f}}},
      {18, {{kNo, 0.25f}, {kYes, 0.75f}}},
      {19, {{kOk, 0.5f}}},
      {20, {{kNo, 0.25f}, {kYes, 0.75f}}},
      {21, {{kNo, 0.25f}, {kYes, 0.75f}}},
      {22, {{kNo, 0.25f}, {kYes, 0.75f}}},
      {23, {{kOk, 0.5f}}},
      {24, {{kYes, 0.5f}}},
      {25, {{kNo, 0.25f}, {kYes, 0.75f}}},
      {26, {{kNo, 0.5f}}},
      {27, {{kYes, 0.25f}, {kNo, 0.75f}}},
  };
  // A new alarm type makes this fail until it gets a row here.
  ASSERT_EQ(cases.size(), static_cast<size_t>(ALARM_TYPE_COUNT));
  for (const Layout_Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    // The box is called again without being closed, so each type must also hide the buttons that
    // the type before it had shown.
    screen->Call_Alarm_Box(c.type, "text", 22);
    // Growing takes 0.2 s. The world positions read below depend on the scale, so they are right
    // only once the box has its full size.
    director().step(0.25f);  // grown
    std::vector<std::pair<std::string, float>> expected;
    // These products are exact in float, for example 0.75 * 480 = 360, so the lists can be
    // compared for equality.
    for (const auto& [name, x] : c.buttons) expected.emplace_back(name, x * kW);
    EXPECT_EQ(Shown_Buttons(screen), expected);
    for (int b = 0; b < ALARM_BUTTON_COUNT; ++b) {
      engine::MenuItem* item = screen->Get_Alarm_Button(b);
      if (!item->isVisible()) continue;
      // The button's centre (its cell is 54 high) on the button row of the box.
      EXPECT_FLOAT_EQ(item->convertToWorldSpace({0, 0}).y + 27.f,
                      0.41f * kH + (c.type == ALARM_TYPE_QUIT ? 0.25f * kH : 0.f));
    }
    // The box itself: centred, raised by a quarter of the height for the quit box.
    const engine::Rect box = screen->Get_Alarm_Box()->worldBoundingBox();
    // The quit box starts at y = 200 and the others at 0. Its button row moves with it, from 328
    // to 528.
    EXPECT_FLOAT_EQ(box.origin.y, c.type == ALARM_TYPE_QUIT ? 0.25f * kH : 0.f);
    EXPECT_FLOAT_EQ(box.origin.x, 0.f);
  }
}

TEST_F(Alarm_Test, AnUnknownTypeKeepsThePreviousButtons) {
  // Starts from a type with two buttons, so a fallback to a default single button would be
  // noticed.
  screen->Call_Alarm_Box(ALARM_TYPE_SCOKET_CONNECT_FAIL, "first", 22);
  const auto before = Shown_Buttons(screen);
  // 28 is the first number past the known types, 99 is far outside and -1 is below the range.
  for (int type : {28, 99, -1}) {
    screen->Call_Alarm_Box(type, "second", 22);
    EXPECT_EQ(Shown_Buttons(screen), before) << type;
    // The unknown number is stored all the same, so the type and the visible buttons no longer
    // belong together.
    EXPECT_EQ(screen->Get_Alarm_Type(), type);
  }
}

TEST_F(Alarm_Test, EmptyTextKeepsTheLabelAndTheConnectFailureText) {
  engine::LabelTTF* label = screen->Get_Alarm_Label();
  EXPECT_EQ(label->string(), g_TEXT.Get_Text(Text_Id::Download_No_Internet));  // the initial text
  screen->Call_Alarm_Box(ALARM_TYPE_CHK, "Halo", 17);
  EXPECT_EQ(label->string(), "Halo");
  EXPECT_FLOAT_EQ(label->fontSize(), 17.f);
  // An empty text keeps the font size too: the 30 passed here is dropped and 17 stays. A null text
  // is handled in the same way below.
  screen->Call_Alarm_Box(ALARM_TYPE_CHK, "", 30);
  EXPECT_EQ(label->string(), "Halo");
  EXPECT_FLOAT_EQ(label->fontSize(), 17.f);
  screen->Call_Alarm_Box(ALARM_TYPE_CHK, nullptr, 30);
  EXPECT_EQ(label->string(), "Halo");
  // Connect puts text 1 in first, so an empty text after it shows text 1.
  g_SERVER_INFO[1].m_Port = peer.port();
  screen->Connect();
  screen->Call_Alarm_Box(ALARM_TYPE_SCOKET_CONNECT_FAIL, "", 22);
  EXPECT_EQ(label->string(), g_TEXT.Get_Text(Text_Id::Cannot_Connect_Server));
  // Lets the attempt started by Connect come to its end before the test tears the screen down.
  Step_Until([&] { return !screen->Is_Connecting(); });
}

TEST_F(Alarm_Test, ALinkTheHostCouldNotOpenShowsItsAddressWithOneOkButton) {
  g_Host_Entries_Restore_Initial();
  const std::string url = "https://example.net/fan";
  // As the desktop host reports it: posted to the main thread.
  engine::runOnMainThread([url] { g_Host_Link_Failed(url); });
  // This frame runs the posted call, which opens the box. The box then needs the second step below
  // to grow before its button can be tapped.
  director().step(0.25f);
  ASSERT_TRUE(screen->Is_Alarm_Box());
  EXPECT_EQ(screen->Get_Alarm_Type(), ALARM_TYPE_CHK);
  EXPECT_NE(screen->Get_Alarm_Label()->string().find(url), std::string::npos) << screen->Get_Alarm_Label()->string();
  director().step(0.25f);
  EXPECT_EQ(Shown_Buttons(screen), (std::vector<std::pair<std::string, float>>{{kOk, 0.5f * kW}}));

  // Another alarm in front: the failure waits for it to close, then shows.
  Tap(Centre(screen->Get_Alarm_Button(ALARM_BUTTON_OK)));
  for (int i = 0; i < 10; ++i) director().step(0.06f);  // pressed, shrunk, hidden
  ASSERT_FALSE(screen->Is_Alarm_Box());
  // The second failure is reported while this box is open, so it has to be kept and must not
  // replace the text.
  screen->Call_Alarm_Box(ALARM_TYPE_QUIT_NO, "other", 22);
  g_Host_Link_Failed("http://example.net/second");
  director().step(0.25f);
  EXPECT_EQ(screen->Get_Alarm_Label()->string(), "other");
  Tap(Centre(screen->Get_Alarm_Button(ALARM_BUTTON_NO)));
  // These 0.6 s cover the release, the shrinking and the hiding of the first box, after which the
  // kept failure opens a box of its own.
  for (int i = 0; i < 10; ++i) director().step(0.06f);
  ASSERT_TRUE(screen->Is_Alarm_Box());
  EXPECT_NE(screen->Get_Alarm_Label()->string().find("http://example.net/second"), std::string::npos);
  // Taking the failure by hand must find nothing: the screen already took it when it showed the
  // box.
  std::string left;
  EXPECT_FALSE(g_Host_Take_Link_Failure(left)) << "shown once";
}

TEST_F(Alarm_Test, TheBoxGrowsInAFifthOfASecondOverTheDimLayer) {
  // The indicator is switched on first so that the alarm has something to hide.
  screen->On_NT_Delay(true);
  screen->Call_Alarm_Box(ALARM_TYPE_CHK, "x", 22);
  EXPECT_FALSE(screen->Is_NT_Delay()) << "the box hides the connecting indicator";
  EXPECT_TRUE(screen->Is_Alarm_Box());
  EXPECT_TRUE(screen->Get_Dim_Layer()->isVisible());
  EXPECT_EQ(screen->Get_Dim_Layer()->opacity(), 200);
  EXPECT_EQ(screen->Get_Dim_Layer()->zOrder(), 10000);
  EXPECT_GT(screen->Get_Alarm_Box()->zOrder(), screen->Get_Dim_Layer()->zOrder());
  // Right after the call the box is visible but has scale 0; it grows evenly, so 0.1 s of the 0.2
  // s gives 0.5.
  EXPECT_FLOAT_EQ(screen->Get_Alarm_Box()->scale(), 0.f);
  director().step(0.1f);
  EXPECT_NEAR(screen->Get_Alarm_Box()->scale(), 0.5f, 1e-3);
  director().step(0.1f);
  EXPECT_FLOAT_EQ(screen->Get_Alarm_Box()->scale(), 1.f);
}

TEST_F(Alarm_Test, PressingShrinksThenHidesAcceptsTouchesAndReportsOnce) {
  screen->Call_Alarm_Box(ALARM_TYPE_QUIT_NO, "x", 22);
  director().step(0.25f);
  EXPECT_FALSE(screen->Is_Touch_Enable());
  const engine::Vec2 no = Centre(screen->Get_Alarm_Button(ALARM_BUTTON_NO));
  // The centre is taken once, while the box has its full size, and used for both taps. The second
  // one would otherwise aim at a shrinking button.
  Tap(no);
  director().step(0.06f);  // the button's release animation, then the press
  Tap(no);                 // a second press while it shrinks is ignored
  // Half of the 0.2 s shrink: the box still counts as shown and no result has been reported yet.
  director().step(0.1f);
  EXPECT_TRUE(screen->Is_Alarm_Box()) << "still shrinking";
  EXPECT_TRUE(screen->results.empty());
  // Brings the shrink to 0.21 s, just past its end; the frame after it lets the closing steps run.
  director().step(0.11f);
  director().step(0.06f);
  EXPECT_FALSE(screen->Is_Alarm_Box());
  EXPECT_FALSE(screen->Get_Dim_Layer()->isVisible());
  EXPECT_TRUE(screen->Is_Touch_Enable());
  // Two taps but one entry: the result is reported after the box has gone, and a single time.
  EXPECT_EQ(screen->results, (std::vector<std::pair<int, int>>{{ALARM_TYPE_QUIT_NO, ALARM_RESULT_NO}}));
}

// A press on one button of an alarm type and the result code that the screen must be given for it.
struct Press_Case {
  int type;
  int button;
  int result;
};

TEST_F(Alarm_Test, EachButtonReportsItsResult) {
  // Each of the five buttons is pressed once; Yes and No share the couple type, the two connection
  // buttons the connect failure.
  const std::vector<Press_Case> cases = {
      {ALARM_TYPE_CHK, ALARM_BUTTON_OK, ALARM_RESULT_OK},
      {ALARM_TYPE_COUPLE, ALARM_BUTTON_YES, ALARM_RESULT_YES},
      {ALARM_TYPE_COUPLE, ALARM_BUTTON_NO, ALARM_RESULT_NO},
      {ALARM_TYPE_SCOKET_CONNECT_FAIL, ALARM_BUTTON_RECONNECT, ALARM_RESULT_RECONNECT},
      {ALARM_TYPE_SCOKET_CONNECT_FAIL, ALARM_BUTTON_GO_LOGO, ALARM_RESULT_GO_LOGO},
  };
  for (const Press_Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " button " + std::to_string(c.button));
    // The screen is shared by all cases, so the results of the previous one are dropped before
    // counting.
    screen->results.clear();
    screen->Call_Alarm_Box(c.type, "x", 22);
    director().step(0.25f);
    Tap(Centre(screen->Get_Alarm_Button(c.button)));
    // 0.3 s in small frames: the release animation first, then the 0.2 s shrink, after which the
    // result is reported.
    for (int i = 0; i < 5; ++i) director().step(0.06f);
    ASSERT_EQ(screen->results.size(), 1u);
    EXPECT_EQ(screen->results[0], std::make_pair(c.type, c.result));
    // Reconnect starts a real attempt, and its outcome could otherwise arrive in the middle of the
    // next case.
    Step_Until([&] { return !screen->Is_Connecting(); });  // a reconnect attempt ends
  }
}

// ---- the screen's own actions by type ----

// A screen's registered action replaces the common one for its type only:
// pressed for real, it gets the result; the other types keep theirs.
TEST_F(Alarm_Test, ARegisteredActionRunsForItsTypeInsteadOfTheCommonOne) {
  std::vector<int> own;
  screen->Register_Alarm_Action(ALARM_TYPE_GO_TITLE, [&](int result) { own.push_back(result); });
  screen->Call_Alarm_Box(ALARM_TYPE_GO_TITLE, "x", 22);
  director().step(0.25f);
  Tap(Centre(screen->Get_Alarm_Button(ALARM_BUTTON_OK)));
  for (int i = 0; i < 5; ++i) director().step(0.06f);
  EXPECT_EQ(own, std::vector<int>{ALARM_RESULT_OK});
  EXPECT_EQ(g_Last_Requested_Scene(), std::nullopt) << "the common action (the title) did not run";
  // The test screen still records the result, so a registered action replaces the common action
  // but not the report to the screen.
  EXPECT_EQ(screen->results, (std::vector<std::pair<int, int>>{{ALARM_TYPE_GO_TITLE, ALARM_RESULT_OK}}));

  // Calling Result_Alarm_Box directly skips the box and its animations and runs just the action
  // for that type and result.
  screen->Result_Alarm_Box(ALARM_TYPE_NO_MONEY, ALARM_RESULT_YES);
  EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Shop) << "another type keeps the common action";
  EXPECT_EQ(g_Shop_Tab_Index, 1);
  EXPECT_EQ(own.size(), 1u);

  // Registered again: the newer action replaces the older.
  int newer = 0;
  screen->Register_Alarm_Action(ALARM_TYPE_GO_TITLE, [&](int) { ++newer; });
  screen->Result_Alarm_Box(ALARM_TYPE_GO_TITLE, ALARM_RESULT_OK);
  EXPECT_EQ(newer, 1);
  // Still 1 from the first press: the older action is dropped, not run in addition to the newer
  // one.
  EXPECT_EQ(own.size(), 1u);
}

// A type without an action does nothing, as types 0 and 26 always did: no
// screen asked for, no host call, no message, no box.
TEST_F(Alarm_Test, ATypeWithoutAnActionDoesNothing) {
  // Connected first, so that an unwanted message would really reach the peer and be counted there.
  ASSERT_TRUE(Connect_Screen(peer));
  screen->Register_Alarm_Action(ALARM_TYPE_GO_TITLE, nullptr);  // removes the common action
  for (int type : {static_cast<int>(ALARM_TYPE_GO_TITLE), static_cast<int>(ALARM_TYPE_CHK),
                   static_cast<int>(ALARM_TYPE_QUIT_NO), ALARM_TYPE_COUNT, 99, -1}) {
    SCOPED_TRACE(type);
    // Every result code is tried, including those whose button the type does not show.
    for (int result = 0; result < ALARM_RESULT_COUNT; ++result) screen->Result_Alarm_Box(type, result);
  }
  // One frame gives work that an action put off a chance to show itself before the checks.
  director().step(0.f);
  EXPECT_EQ(g_Last_Requested_Scene(), std::nullopt);
  EXPECT_TRUE(host.Calls().empty());
  EXPECT_FALSE(screen->Is_Alarm_Box());
  ASSERT_NE(gp_NT_Socket, nullptr);
  EXPECT_EQ(gp_NT_Socket->Is_Connected(), 1);
  EXPECT_EQ(peer.receivedCount(), 0u);
}

// Another screen's registration does not reach this one.
TEST_F(Alarm_Test, ActionsBelongToTheScreenThatRegisteredThem) {
  int own = 0;
  screen->Register_Alarm_Action(ALARM_TYPE_GO_TITLE, [&](int) { ++own; });
  // A second screen replaces the first. The action was registered on the first, so the common one
  // has to run here and ask for the title.
  screen = Run_Test_Screen(2);
  screen->Result_Alarm_Box(ALARM_TYPE_GO_TITLE, ALARM_RESULT_OK);
  EXPECT_EQ(own, 0);
  EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Title);
}

TEST_F(Alarm_Test, TouchesAreRefusedWhileTheAlarmOrTheIndicatorShows) {
  const engine::Vec2 button{Test_Screen::kButtonX, Test_Screen::kButtonY};
  Tap(button);
  EXPECT_EQ(screen->button_presses, 1);

  screen->Call_Alarm_Box(ALARM_TYPE_CHK, "x", 22);
  director().step(0.25f);
  Tap(button);
  EXPECT_EQ(screen->button_presses, 1) << "alarm shown";
  EXPECT_FALSE(screen->Is_Touch_Enable());
  // Closes the box through its callback, without a tap; the next step of 0.25 s outlasts the
  // shrink.
  screen->Callback_Alarm_Box_Ok();
  director().step(0.25f);
  Tap(button);
  EXPECT_EQ(screen->button_presses, 2) << "alarm closed";

  screen->On_NT_Delay(true);
  Tap(button);
  EXPECT_EQ(screen->button_presses, 2) << "connecting indicator shown";
  EXPECT_TRUE(screen->Get_Connecting()->isVisible());
  screen->On_NT_Delay(false);
  Tap(button);
  EXPECT_EQ(screen->button_presses, 3);

  // The screen's own wish and the network both have to agree.
  screen->CHK_Touch_Able(false);
  // Turning the indicator on and off restores the network's consent alone. The screen's own
  // refusal remains until it is withdrawn below.
  screen->On_NT_Delay(true);
  screen->On_NT_Delay(false);
  EXPECT_FALSE(screen->Is_Touch_Enable());
  screen->CHK_Touch_Able(true);
  EXPECT_TRUE(screen->Is_Touch_Enable());
}

TEST_F(Alarm_Test, AVisiblePanelTakesTheTouchWishInsteadOfTheScreen) {
  // Records each touch wish passed on by the screen, so the test can see how many arrived and with
  // which value.
  struct Panel : Embedded_Panel {
    void Touch_Able(bool on) override { wishes.push_back(on); }
    std::vector<bool> wishes;
  };
  Panel* panel = screen->add(std::make_unique<Panel>());
  screen->Set_Popup(panel);
  screen->CHK_Touch_Able(false);
  EXPECT_EQ(panel->wishes, std::vector<bool>{false});
  EXPECT_TRUE(screen->Is_Scene_Touch()) << "the visible panel stops it there";
  // A hidden panel is still told, as the second entry shows, but the wish now goes on to the
  // screen as well.
  panel->setVisible(false);
  screen->CHK_Touch_Able(false);
  EXPECT_EQ(panel->wishes, (std::vector<bool>{false, false}));
  EXPECT_FALSE(screen->Is_Scene_Touch());
  screen->Set_Popup(nullptr);
}

// ---- what each type and result does ----

constexpr unsigned char kKey = 9;

// One frame an action must send: its type, and what the frame must be.
struct Expected_Frame {
  // Kept next to the check because the check decodes the frame as one fixed message type; the loop
  // compares the types first.
  unsigned short type;
  std::function<void(const PN_Packet&)> check;
};

// The frame must be exactly `m` stamped with the session key, read back with its codec.
template <class M>
Expected_Frame Sent(M m) {
  // The parameter is a copy, so stamping the key leaves the caller's message alone. The check
  // captures it by value and can run long after this call.
  m.m_Key = kKey;
  return {M::kType, [m](const PN_Packet& frame) { EXPECT_EQ(Decode_Sent<M>(&frame, kKey), m); }};
}

// A message of the login carries no key byte: the frame must be exactly the
// encoding of `m`.
template <class M>
Expected_Frame Sent_Unkeyed(const M& m) {
  return {M::kType, [m](const PN_Packet& frame) {
            PN_Packet expected;
            ASSERT_TRUE(m.Encode(expected));
            // Compares whole frames with their explicit length, so zero bytes inside the buffer
            // count and header and payload must both match.
            EXPECT_EQ(std::string(frame.Get_Buffer(), frame.Get_Frame_Size()),
                      std::string(expected.Get_Buffer(), expected.Get_Frame_Size()));
          }};
}

// Fills just the two texts and no key; the result goes through Sent_Unkeyed, not Sent.
Msg_CS_Login_Dup Login_Dup(const char* id, const char* password) {
  Msg_CS_Login_Dup m;
  m.m_ID = id;
  m.m_PW = password;
  return m;
}

// One row of the action table. Empty members are expectations too: no frames, no host calls, no
// screen asked for. Setup runs last before the action, so it can override the defaults of the
// loop; check runs right after one frame, while the case's screen and connection still exist.
struct Result_Case {
  std::string name;
  int type;
  int result;
  std::function<void()> setup;
  std::vector<Expected_Frame> sent;  // in order
  std::vector<std::string> host;     // the host calls, in order
  std::optional<Scene_Kind> scene;   // the screen asked for
  bool closes = false;               // the main connection is gone afterwards
  std::function<void()> check;
};

TEST_F(Alarm_Test, EachTypeAndResultDoesItsAction) {
  // Two different numbers, so a message with the own and the other player swapped would not match.
  constexpr int kOwn = 11;
  constexpr int kOther = 22;
  // Takes any message with both player indices and fills in the values that the loop puts into the
  // player record.
  auto pair_of_players = [&](auto m) {
    m.m_Other_Index = kOther;
    m.m_Own_Index = kOwn;
    return Sent(m);
  };
  // Currency is 0 for money and 1 for jewels. Part 6 and item 2 are the selection the loop stores
  // in the player record.
  auto avatar_buy = [&](uint8_t currency) {
    Msg_CS_Avatar_Buy m;
    m.m_Currency = currency;
    m.m_Part = 6;
    m.m_Item = 2;
    return Sent(m);
  };
  // Pack 2 is the selected index that the loop sets before each case.
  auto pack_buy = [&](auto m) {
    m.m_Pack = 2;
    return Sent(m);
  };
  // 160 bytes a file, 128 of 'i' and then 32 of 'p', so a check can tell which part of a record
  // was overwritten.
  auto write_account_files = [&] {
    for (const char* name : {"Setting.dat", "google.dat", "facebook.dat"}) {
      data_dir.Write(name, std::string(128, 'i') + std::string(32, 'p'));
    }
  };
  // Counts the account files that can still be opened, from 0 to 3.
  auto files_left = [&] {
    int n = 0;
    for (const char* name : {"Setting.dat", "google.dat", "facebook.dat"})
      n += std::ifstream(data_dir.File(name)).good();
    return n;
  };
  // Returns a check that runs later from the table, so it captures type and text by value. It
  // reads screen through this, because each case has a new screen.
  auto alarm_is = [&](int type, int text) {
    return [this, type, text] {
      EXPECT_TRUE(screen->Is_Alarm_Box());
      EXPECT_EQ(screen->Get_Alarm_Type(), type);
      EXPECT_EQ(screen->Get_Alarm_Text(), g_TEXT.Get_Text(text));
    };
  };
  auto no_alarm = [&] { EXPECT_FALSE(screen->Is_Alarm_Box()); };
  // Each case has a new screen, so a count of 1 is the end of one connection attempt on that
  // screen, which has to leave an open socket.
  auto reconnected = [&] {
    EXPECT_TRUE(Step_Until([&] { return screen->connect_end_count == 1; }));
    EXPECT_NE(gp_NT_Socket, nullptr);
  };
  // The loop sets the channel to 3, so -1 shows that the action itself forgot it.
  auto forgot_channel = [&] { EXPECT_EQ(g_SERVER_CHANNEL_Index, -1); };

  // The rows follow the order of Result_Case and start from the loop's defaults. Prices are tried
  // at the edge: with 100 jewels a price of 100 is sent to the server, while 101 sends nothing and
  // shows the alarm about missing jewels.
  const std::vector<Result_Case> cases = {
      {"chk ok", 0, ALARM_RESULT_OK, {}, {}, {}, {}, false, no_alarm},
      {"connect fail reconnect", 1, ALARM_RESULT_RECONNECT, {}, {}, {}, {}, false, reconnected},
      {"delay reconnect", 2, ALARM_RESULT_RECONNECT, {}, {}, {}, {}, false, reconnected},
      {"disconnect reconnect", 3, ALARM_RESULT_RECONNECT, {}, {}, {}, {}, false, reconnected},
      {"connect fail go logo", 1, ALARM_RESULT_GO_LOGO, {}, {}, {}, Scene_Kind::Logo, true, forgot_channel},
      {"delay go logo", 2, ALARM_RESULT_GO_LOGO, {}, {}, {}, Scene_Kind::Logo, true, forgot_channel},
      {"disconnect go logo", 3, ALARM_RESULT_GO_LOGO, {}, {}, {}, Scene_Kind::Logo, true, forgot_channel},
      {"packet error go logo", 5, ALARM_RESULT_GO_LOGO, {}, {}, {}, Scene_Kind::Logo, true, forgot_channel},
      {"patch error go logo", 6, ALARM_RESULT_GO_LOGO, {}, {}, {}, Scene_Kind::Logo, true, forgot_channel},
      {"packet error reconnect does nothing",
       5,
       ALARM_RESULT_RECONNECT,
       {},
       {},
       {},
       {},
       false,
       [&] { EXPECT_EQ(g_SERVER_CHANNEL_Index, 3); }},
      {"version ok",
       4,
       ALARM_RESULT_OK,
       [] { std::snprintf(g_Info.m_Link_Store, INFO_LINK_SIZE, "https://store.example/t"); },
       {},
       {"OpenURL(https://store.example/t)"},
       {},
       true,
       {}},
      {"no money yes",
       7,
       ALARM_RESULT_YES,
       {},
       {},
       {},
       Scene_Kind::Shop,
       false,
       [] { EXPECT_EQ(g_Shop_Tab_Index, 1); }},
      {"no jewel yes",
       8,
       ALARM_RESULT_YES,
       {},
       {},
       {},
       Scene_Kind::Shop,
       false,
       [] { EXPECT_EQ(g_Shop_Tab_Index, 0); }},
      {"no heart yes",
       9,
       ALARM_RESULT_YES,
       {},
       {},
       {},
       Scene_Kind::Shop,
       false,
       [] { EXPECT_EQ(g_Shop_Tab_Index, 2); }},
      {"no heart no", 9, ALARM_RESULT_NO, {}, {}, {}, {}, false, [] { EXPECT_EQ(g_Shop_Tab_Index, -5); }},
      {"go title ok", 10, ALARM_RESULT_OK, {}, {}, {}, Scene_Kind::Title, false, {}},
      {"quit no, no medium ad",
       11,
       ALARM_RESULT_NO,
       {},
       {},
       {"hook(quiz_start_session)"},
       {},
       false,
       [] { EXPECT_EQ(g_PLAYER_INFO.m_Quit_Ad_Shown, 1); }},
      {"quit no, medium ad shown",
       11,
       ALARM_RESULT_NO,
       [] {
         // Flag and setting are both needed before the ad is hidden: the next row sets the flag
         // alone and expects no hide call.
         g_Info.m_Ad_Flag[AD_FLAG_MEDIUM] = 1;
         g_Info.m_Ad_Setting[1] = 1;
       },
       {},
       {"hideMediumAd()", "hook(quiz_start_session)"},
       {},
       false,
       {}},
      {"quit no, medium ad off in the settings",
       11,
       ALARM_RESULT_NO,
       [] { g_Info.m_Ad_Flag[AD_FLAG_MEDIUM] = 1; },
       {},
       {"hook(quiz_start_session)"},
       {},
       false,
       {}},
      {"server check ok",
       12,
       ALARM_RESULT_OK,
       [] { std::snprintf(g_Info.m_Link_Server_Check, INFO_LINK_SIZE, "http://check.example/"); },
       {},
       {"OpenURL(http://check.example/)"},
       {},
       false,
       {}},
      {"buy money at exactly the jewels",
       13,
       ALARM_RESULT_YES,
       [] { g_Info.m_Shop_Money_Price[2] = 100; },
       {pack_buy(Msg_CS_Money_Buy{})},
       {},
       {},
       false,
       [&] { EXPECT_FALSE(screen->Is_Scene_Touch()); }},
      {"buy money one jewel short",
       13,
       ALARM_RESULT_YES,
       [] { g_Info.m_Shop_Money_Price[2] = 101; },
       {},
       {},
       {},
       false,
       alarm_is(ALARM_TYPE_CHK, Text_Id::Not_Enough_Gem_Go_Shop)},
      {"buy money with no pack selected",
       13,
       ALARM_RESULT_YES,
       [] { g_PLAYER_INFO.m_Select_Index = 9; },
       {},
       {},
       {},
       false,
       no_alarm},
      {"buy heart",
       22,
       ALARM_RESULT_YES,
       [] { g_Info.m_Shop_Heart_Price[2] = 40; },
       {pack_buy(Msg_CS_Heart_Buy{})},
       {},
       {},
       false,
       {}},
      {"buy heart one jewel short",
       22,
       ALARM_RESULT_YES,
       [] { g_Info.m_Shop_Heart_Price[2] = 101; },
       {},
       {},
       {},
       false,
       alarm_is(ALARM_TYPE_CHK, Text_Id::Not_Enough_Gem_Go_Shop)},
      {"buy heart no", 22, ALARM_RESULT_NO, {}, {}, {}, {}, false, no_alarm},
      {"buy jewel, store not ready",
       14,
       ALARM_RESULT_YES,
       {},
       {},
       {},
       {},
       false,
       alarm_is(ALARM_TYPE_CHK, Text_Id::Shop_Updating)},
      {"buy jewel",
       14,
       ALARM_RESULT_YES,
       [] { g_Info.m_Store_Ready = 1; },
       {},
       {"purchaseItem(2,)"},
       {},
       false,
       [] { EXPECT_EQ(g_Info.m_Purchase_Pending.load(), 1); }},
      {"buy jewel, pack out of range",
       14,
       ALARM_RESULT_YES,
       [] {
         // The store is made ready, so the index is the one thing left that can stop the purchase:
         // 6 is out of range, while 2 went through in the row before.
         g_Info.m_Store_Ready = 1;
         g_PLAYER_INFO.m_Select_Index = 6;
       },
       {},
       {},
       {},
       false,
       [] { EXPECT_EQ(g_Info.m_Purchase_Pending.load(), 0); }},
      {"buy item with money",
       15,
       ALARM_RESULT_YES,
       {},
       {avatar_buy(0)},
       {"hook(item_end)"},
       {},
       false,
       [] { EXPECT_EQ(g_PLAYER_INFO.m_Buy_Confirm[0], 1); }},
      {"buy item with jewels",
       16,
       ALARM_RESULT_YES,
       {},
       {avatar_buy(1)},
       {"hook(item_end)"},
       {},
       false,
       [] { EXPECT_EQ(g_PLAYER_INFO.m_Buy_Confirm[1], 1); }},
      {"buy pet with money",
       17,
       ALARM_RESULT_YES,
       {},
       {avatar_buy(0)},
       {"hook(pet_buy_end)", "hook(item_end)"},
       {},
       false,
       [] { EXPECT_EQ(g_PLAYER_INFO.m_Buy_Confirm[0], 1); }},
      {"buy pet with jewels",
       18,
       ALARM_RESULT_YES,
       {},
       {avatar_buy(1)},
       {"hook(pet_buy_end)", "hook(item_end)"},
       {},
       false,
       [] { EXPECT_EQ(g_PLAYER_INFO.m_Buy_Confirm[1], 1); }},
      {"buy item with money, no",
       15,
       ALARM_RESULT_NO,
       [] { g_PLAYER_INFO.m_Buy_Confirm[0] = g_PLAYER_INFO.m_Buy_Confirm[1] = 1; },
       {},
       {},
       {},
       false,
       [] {
         // Both marks were set to 1, so this shows that No clears the mark of its own currency,
         // index 0 for money, and leaves the other.
         EXPECT_EQ(g_PLAYER_INFO.m_Buy_Confirm[0], 0);
         EXPECT_EQ(g_PLAYER_INFO.m_Buy_Confirm[1], 1);
       }},
      {"buy pet with jewels, no",
       18,
       ALARM_RESULT_NO,
       [] { g_PLAYER_INFO.m_Buy_Confirm[0] = g_PLAYER_INFO.m_Buy_Confirm[1] = 1; },
       {},
       {},
       {},
       false,
       [] {
         // The mirror case: a refused purchase with jewels clears index 1 and leaves the money
         // mark at 1.
         EXPECT_EQ(g_PLAYER_INFO.m_Buy_Confirm[0], 1);
         EXPECT_EQ(g_PLAYER_INFO.m_Buy_Confirm[1], 0);
       }},
      {"deleted, any press", 19, ALARM_RESULT_OK, {}, {}, {}, Scene_Kind::Main, false, {}},
      {"couple yes",
       20,
       ALARM_RESULT_YES,
       {},
       {Sent(Msg_CS_Couple_Ready{}), pair_of_players(Msg_CS_Couple_Request{})},
       {},
       {},
       false,
       {}},
      {"couple no", 20, ALARM_RESULT_NO, {}, {}, {}, {}, false, {}},
      {"double login yes",
       21,
       ALARM_RESULT_YES,
       [] {
         // The request must carry the stored credentials, so both are put in after the loop has
         // emptied the records.
         std::snprintf(g_ACCOUNT_INFO.m_ID, ACCOUNT_ID_SIZE, "ani@example.id");
         std::snprintf(g_ACCOUNT_INFO.m_PW, ACCOUNT_PW_SIZE, "rahasia1");
       },
       {Sent_Unkeyed(Login_Dup("ani@example.id", "rahasia1"))},
       {},
       {},
       false,
       {}},
      {"double login no, google",
       21,
       ALARM_RESULT_NO,
       [&] {
         // All three files are created first, so finding none afterwards means they were deleted,
         // including those of the login types not in use.
         write_account_files();
         g_ACCOUNT_INFO.m_Login_Type = LOGIN_TYPE_GOOGLE;
         // Set to a value other than 0 so that the reset checked below is visible.
         g_ACCOUNT_INFO.m_Login_Step = 2;
       },
       {},
       {"google_logout()"},
       Scene_Kind::Title,
       false,
       [&] {
         EXPECT_EQ(files_left(), 0);
         EXPECT_EQ(g_SERVER_CHANNEL_Index, -1);
         EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Type.load(), 0);
         EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Step.load(), 0);
       }},
      {"double login no, facebook",
       21,
       ALARM_RESULT_NO,
       [] { g_ACCOUNT_INFO.m_Login_Type = LOGIN_TYPE_FACEBOOK; },
       {},
       {"facebook_logout()"},
       Scene_Kind::Title,
       false,
       {}},
      {"double login no, e-mail", 21, ALARM_RESULT_NO, {}, {}, {}, Scene_Kind::Title, false, {}},
      {"duplicate packet ok",
       23,
       ALARM_RESULT_OK,
       [&] {
         // The file and the ID in memory are both filled, because the action has to empty both.
         write_account_files();
         std::snprintf(g_ACCOUNT_INFO.m_ID, ACCOUNT_ID_SIZE, "ani@example.id");
       },
       {},
       {},
       Scene_Kind::Title,
       false,
       [&] {
         EXPECT_STREQ(g_ACCOUNT_INFO.m_ID, "");
         // Opened as binary because the expected content is mostly zero bytes and the comparison
         // is byte for byte.
         std::ifstream in(data_dir.File("Setting.dat"), std::ios::binary);
         const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
         // Unlike the refused double login, the file stays: its 128 ID bytes become zero and the
         // 32 password bytes are untouched.
         EXPECT_EQ(bytes, std::string(128, '\0') + std::string(32, 'p'));
       }},
      {"update yes",
       24,
       ALARM_RESULT_YES,
       {},
       {},
       {"OpenURL(market://details?id=com.norvel.Triviora)"},
       Scene_Kind::Logo,
       false,
       {}},
      {"couple ask yes", 25, ALARM_RESULT_YES, {}, {pair_of_players(Msg_CS_Couple_Ask{})}, {}, {}, false, {}},
      {"quit no only", 26, ALARM_RESULT_NO, {}, {}, {}, {}, false, {}},
      {"room request yes", 27, ALARM_RESULT_YES, {}, {pair_of_players(Msg_CS_Room_Confirm{})}, {}, {}, false, {}},
      {"room request no", 27, ALARM_RESULT_NO, {}, {}, {}, {}, false, {}},
  };

  for (const Result_Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset comes before the defaults below, since it would wipe them.
    g_Reset_All_Records();
    host.Clear();
    g_Clear_Last_Requested_Scene();
    // The session key that Sent stamps into the expected messages; a frame sent with another key
    // would not match.
    g_byKey = kKey;
    g_PLAYER_INFO.m_Player_Index = kOwn;
    g_PLAYER_INFO.m_Other_Player = kOther;
    g_PLAYER_INFO.m_Jewel = 100;
    g_PLAYER_INFO.m_Select_Index = 2;
    g_PLAYER_INFO.m_Select_Part = 6;
    g_SERVER_CHANNEL_Index = 3;
    // A number that none of the shop actions sets, so the refused heart purchase can show that the
    // tab was left alone.
    g_Shop_Tab_Index = -5;
    // A new screen for each case, so no open alarm, touch lock or connect count comes from the
    // case before.
    screen = Run_Test_Screen(2);
    // Each case has its own peer, so its list of received frames starts empty and can be compared
    // as a whole.
    auto p = std::make_unique<TestPeer>();
    ASSERT_TRUE(Connect_Screen(*p));
    // Runs after the defaults and the connection, so a case can replace a single value, such as a
    // selected index of 9 instead of 2.
    if (c.setup) c.setup();

    screen->Result_Alarm_Box(c.type, c.result);
    // One frame, so that work the action left for the next frame is done before the checks.
    director().step(0.f);

    EXPECT_EQ(g_Last_Requested_Scene(), c.scene);
    EXPECT_EQ(host.Calls(), c.host);
    // Runs before the last message and the disconnect. The reconnect cases need that, as their
    // check is what waits for the new connection.
    if (c.check) c.check();
    // A last frame proves that nothing else was sent before it.
    Msg_CS_Alive marker;
    marker.m_Key = kKey;
    if (c.closes) {
      EXPECT_EQ(gp_NT_Socket, nullptr);
      // Both ends are checked: the socket is gone here, and the peer has seen its client leave.
      EXPECT_TRUE(p->waitClientClosed());
    } else {
      ASSERT_NE(gp_NT_Socket, nullptr);
      // A last frame proves that nothing else was sent before it.
      ASSERT_TRUE(g_Send_Main_Message(Msg_CS_Alive{}));
    }
    std::vector<Expected_Frame> expected = c.sent;
    // The message is sent without a key set by this test but expected with key 9, so sending has
    // to stamp it.
    if (!c.closes) expected.push_back(Sent(Msg_CS_Alive{}));
    // Frames arrive over a real socket and take time. A closing case expects none, so there the
    // outcome of the wait does not matter.
    ASSERT_TRUE(p->waitReceived(expected.size()) || expected.empty());
    const std::vector<std::string> got = p->received();
    // The count has to match exactly: "couple yes" gives three frames, its two messages and the
    // last one. An extra frame would stop the test here.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      PN_Packet frame;
      // Rebuilds a packet from the raw bytes, so type and content are read from what really
      // arrived.
      frame.CopyToBuffer(got[i].data(), static_cast<int>(got[i].size()));
      SCOPED_TRACE("frame " + std::to_string(i));
      EXPECT_EQ(frame.Get_Type(), expected[i].type);
      // A frame of the wrong type is already reported above; decoding it as the expected message
      // would just add misleading failures.
      if (frame.Get_Type() == expected[i].type) expected[i].check(frame);
    }
    // Ends the connection before the case's peer is destroyed at the close of this round, so the
    // next case starts without one.
    Scene_Base::NT_DISCONNECT();
  }
}

}  // namespace
}  // namespace scene_test
