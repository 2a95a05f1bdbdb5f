// The lobby's event popups against a real TestPeer: the review offer from
// the second lobby entry on (never right after a quiz) and its reward, the
// attendance popup once per grant, the coupon keypad's cursor edges, a short
// code refused without a message, the coupon answers and the reward display,
// with screenshots of the popups.
#include <filesystem>
#include <string>
#include <vector>

#include "Scene_Main_Test_Env.h"
#include "data/EVENT_INFO.h"
#include "data/Info.h"
#include "data/Text_Id.h"
#include "data/Text_Util.h"
#include "net/messages/Event_Codecs.h"

using namespace main_test;

namespace {

// Event settings and player data are globals that a test fills in before entering the lobby, since
// the popups are decided on entry. Popup changes are checked after Settle, and server answers are
// framed here and handed over with Deliver.
class Events_Test : public Main_Fixture {
 protected:
  // Lets a popup grow in or shrink out (and its _End step run).
  static void Settle() {
    // Four steps give the animations 0.4 s; checks on visibility or touch input made earlier could
    // see a popup halfway.
    for (int i = 0; i < 4; ++i) director().step(0.1f);
  }

  void Enter_Settled(int from = 1) {
    Enter(from);
    Settle();
  }

  // The lobby must already be entered with the coupon switch on, because the popup pointer is null
  // otherwise. A failed ASSERT leaves only this helper, not the calling test.
  void Open_Coupon() {
    ASSERT_TRUE(Tap("Callback_Menu_Coupon"));
    Settle();
    ASSERT_TRUE(lobby->Get_Popup_Coupon()->isVisibleInTree());
  }

  // A tag is either the digit itself or one of kCouponClear and kCouponDelete.
  void Keys(const std::vector<int>& tags) {
    for (int tag : tags) ASSERT_TRUE(Tap("Callback_Coupon_Num_Button", tag)) << "key " << tag;
  }

  // The first two amounts are the new balances, the last two what the coupon gave. With 62 and 50,
  // the jewel label shows 62 while the reward text names 50.
  static PN_Packet Coupon_Answer(unsigned char r, int jewels = 0, int money = 0, int reward_jewels = 0,
                                 int reward_money = 0) {
    Msg_SC_Coupon m;
    m.m_Result = r;
    m.m_Jewels = jewels;
    m.m_Money = money;
    m.m_Reward_Jewels = reward_jewels;
    m.m_Reward_Money = reward_money;
    return g_Frame_Of(m);
  }

  void Screenshot(const char* name) {
    const std::string path = (std::filesystem::current_path() / name).string();
    ASSERT_TRUE(director().screenshot(path));
  }
};

TEST_F(Events_Test, ReviewOfferFromTheSecondEntryNeverRightAfterAQuiz) {
  g_EVENT_INFO.m_Review_Jewel = 30;
  struct Case {
    const char* name;
    int quiz_out;
    bool shown;
  };
  // The rows build on each other and must keep this order: the first entry only moves m_Review to
  // 10, which makes the second show the offer. The quiz row holds the offer back for that one
  // entry without changing the 10, so the fourth row shows it again.
  const Case entries[] = {
      {"first entry with the reward", 0, false},
      {"second entry", 0, true},
      {"back from a quiz", 1, false},
      {"the entry after that", 0, true},
  };
  for (const Case& c : entries) {
    SCOPED_TRACE(c.name);
    g_Quiz_Out = c.quiz_out;
    Enter_Settled();
    EXPECT_EQ(lobby->Get_Popup_Review()->isVisibleInTree(), c.shown);
    EXPECT_EQ(g_PLAYER_INFO.m_Review, 10);
    // An open popup takes touch input away from the lobby, so the two flags are opposites here.
    EXPECT_EQ(lobby->Is_Touch_Enable(), !c.shown);
  }
}

TEST_F(Events_Test, ReviewYesOpensTheStoreAndTheRewardComesOnce) {
  g_EVENT_INFO.m_Review_Jewel = 30;
  // The value 10 stands for a player who has already entered once, so the offer appears on the
  // very next entry.
  g_PLAYER_INFO.m_Review = 10;
  std::snprintf(g_Info.m_Link_Store, sizeof g_Info.m_Link_Store, "%s", "http://store.test/app");
  Enter_Settled();
  ASSERT_TRUE(Tap("Callback_Review_Box_No"));
  Settle();
  EXPECT_FALSE(lobby->Get_Popup_Review()->isVisibleInTree());
  EXPECT_TRUE(lobby->Is_Touch_Enable());
  EXPECT_EQ(g_PLAYER_INFO.m_Review, 10) << "no keeps the offer for next time";

  Enter_Settled();
  ASSERT_TRUE(Tap("Callback_Review_Box_Yes"));
  Settle();
  EXPECT_TRUE(host.Called("OpenURL(http://store.test/app)"));
  ASSERT_NE(Next(PT_CS_REVIEW), nullptr);
  Msg_SC_Review reward;
  // The answer carries the new total, 42, not the gain. The alarm text names 30, the amount
  // configured in m_Review_Jewel, so differing numbers show which source each display uses.
  reward.m_Jewels = 42;
  ASSERT_TRUE(Deliver(g_Frame_Of(reward)));
  EXPECT_EQ(g_PLAYER_INFO.m_Jewel, 42);
  EXPECT_EQ(Label("m_pLabel_Jewel"), "42");
  EXPECT_EQ(g_PLAYER_INFO.m_Review, 1);
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_CHK, g_Fill_Text(g_TEXT.Get_Text(Text_Id::Review_Rewarded_N_Gem), {30})));
  Close_Box();

  // m_Review_Jewel is still 30 at this point, so it is m_Review being 1 that keeps the offer away.
  Enter_Settled();
  EXPECT_FALSE(lobby->Get_Popup_Review()->isVisibleInTree()) << "rewarded: never again";
}

TEST_F(Events_Test, AttendanceShowsOncePerGrantAndSendsNothing) {
  g_EVENT_INFO.m_Attendance_Jewel = 5;
  Enter_Settled();
  EXPECT_TRUE(lobby->Get_Popup_Attendance()->isVisibleInTree());
  // Showing the popup uses the grant up: the 5 goes into the label and the global drops to 0,
  // which is why the second entry below finds nothing to show.
  EXPECT_EQ(g_EVENT_INFO.m_Attendance_Jewel, 0);
  EXPECT_EQ(Label("m_pLabel_Attendance_Gem"), "Dapat 5 Gem");
  EXPECT_FALSE(lobby->Is_Touch_Enable());
  Screenshot("lobby_attendance.png");
  ASSERT_TRUE(Tap("Callback_Attendance_Menu_OK"));
  Settle();
  EXPECT_FALSE(lobby->Get_Popup_Attendance()->isVisibleInTree());
  EXPECT_FALSE(Node("m_pLayer_Attendance")->isVisible());
  EXPECT_TRUE(lobby->Is_Touch_Enable());

  Enter_Settled();
  EXPECT_FALSE(lobby->Get_Popup_Attendance()->isVisibleInTree()) << "shown once per grant";
  // The list of received packets proves nothing was sent only after the peer has caught up, hence
  // the Sync first. The lobby's own main info and alive packets are allowed.
  ASSERT_TRUE(Sync());
  for (unsigned short type : peer.receivedTypes()) {
    EXPECT_TRUE(type == PT_CS_MAIN_INFO || type == PT_CS_ALIVE) << "sent " << type;
  }
}

TEST_F(Events_Test, CouponButtonNeedsTheSwitch) {
  g_EVENT_INFO.m_Coupon_Switch = 0;
  Enter_Settled();
  // With the switch at 0 the popup is not even created, so the button's callback has to cope with
  // a null pointer and leave both the dark layer and touch input as they were.
  EXPECT_EQ(lobby->Get_Popup_Coupon(), nullptr);
  ASSERT_TRUE(Tap("Callback_Menu_Coupon"));
  EXPECT_TRUE(lobby->Is_Touch_Enable());
  EXPECT_EQ(Node("m_pLayer_Event_Black")->isVisible(), false);
}

TEST_F(Events_Test, KeypadCursorStaysWithinTheEightDigits) {
  constexpr int C = Scene_Main::kCouponClear;
  constexpr int D = Scene_Main::kCouponDelete;
  struct Case {
    const char* name;
    std::vector<int> keys;
    const char* entry;
    int cursor;
  };
  // The entry shows eight places with an underscore for each empty one, and the cursor is the
  // index of the next place to fill, from 0 to 8. For eight digits, delete, 0: the cursor goes
  // from 8 to 7, the 8 is blanked, then 0 lands in place 7, giving "12345670" and cursor 8.
  const Case cases[] = {
      {"delete at the start keeps the cursor at 0", {D, D}, "________", 0},
      {"digits fill from the left", {1, 2, 3}, "123_____", 3},
      {"delete takes the last digit", {1, 2, 3, D}, "12______", 2},
      {"a ninth digit is ignored", {1, 2, 3, 4, 5, 6, 7, 8, 9}, "12345678", 8},
      {"delete after eight digits", {1, 2, 3, 4, 5, 6, 7, 8, D, 0}, "12345670", 8},
      {"clear empties every label", {4, 4, 4, C}, "________", 0},
      {"clear then digits", {9, C, 0, 7}, "07______", 2},
  };
  g_EVENT_INFO.m_Coupon_Switch = 1;
  Enter_Settled();
  Open_Coupon();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases type into the same open popup, so each starts by clearing what the last one left.
    Keys({C});
    Keys(c.keys);
    EXPECT_EQ(lobby->Get_Coupon_Entry(), c.entry);
    EXPECT_EQ(lobby->Get_Coupon_Cursor(), c.cursor);
  }
}

TEST_F(Events_Test, FewerThanEightDigitsAreRefusedWithoutAMessage) {
  g_EVENT_INFO.m_Coupon_Switch = 1;
  Enter_Settled();
  Open_Coupon();
  // Seven digits is the longest entry that is still too short. The popup closes and the wrong-code
  // text appears locally, with no packet sent.
  Keys({1, 2, 3, 4, 5, 6, 7});
  ASSERT_TRUE(Tap("Callback_Coupon_Ok"));
  Settle();
  EXPECT_FALSE(lobby->Get_Popup_Coupon()->isVisibleInTree());
  EXPECT_TRUE(Box_Shows_Text(Text_Id::Coupon_Code_Wrong));
  ASSERT_TRUE(Sync());
  EXPECT_EQ(Count_Sent(PT_CS_COUPON), 0);
  Close_Box();
  Open_Coupon();
  EXPECT_EQ(lobby->Get_Coupon_Entry(), "1234567_") << "the digits stay until cleared";
}

TEST_F(Events_Test, CouponAnswersAndTheRewardDisplay) {
  g_EVENT_INFO.m_Coupon_Switch = 1;
  g_Info.m_Sound_Effect_On = 0;
  Enter_Settled();
  struct Refusal {
    unsigned char r;
    int text;
  };
  // Two different results share one text, so the player cannot tell an unknown code from too many
  // tries.
  const Refusal refusals[] = {{COUPON_USED, Text_Id::Coupon_Already_Used},
                              {COUPON_UNKNOWN, Text_Id::Coupon_Code_Wrong},
                              {COUPON_TOO_MANY, Text_Id::Coupon_Code_Wrong}};
  for (const Refusal& c : refusals) {
    SCOPED_TRACE(static_cast<int>(c.r));
    Open_Coupon();
    // Clear comes first because the digits survive closing the popup; from the second round on,
    // the eight places would be full and new digits ignored.
    Keys({Scene_Main::kCouponClear, 2, 0, 2, 6, 1, 2, 2, 5});
    ASSERT_TRUE(Tap("Callback_Coupon_Ok"));
    Settle();
    const Msg_CS_Coupon sent = Next_Message<Msg_CS_Coupon>();
    // The code is read with an explicit length of 8, so the check does not depend on a terminating
    // zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent.m_Code), 8), "20261225");
    ASSERT_TRUE(Deliver(Coupon_Answer(c.r)));
    EXPECT_TRUE(Box_Shows_Text(c.text));
    Close_Box();
    EXPECT_TRUE(lobby->Is_Touch_Enable());
  }

  // No keys are pressed this time: the eight digits of the last refused round are still in the
  // entry, so OK sends them again.
  Open_Coupon();
  Screenshot("lobby_coupon.png");
  ASSERT_TRUE(Tap("Callback_Coupon_Ok"));
  Settle();
  ASSERT_NE(Next(PT_CS_COUPON), nullptr);
  ASSERT_TRUE(Deliver(Coupon_Answer(COUPON_OK, 62, 3400, 50, 0)));
  EXPECT_EQ(Label("m_pLabel_Jewel"), "62");
  EXPECT_TRUE(lobby->Get_Coupon_Result()->isVisibleInTree());
  // The result display opens at once, but the amount stays hidden until its animation has run.
  EXPECT_FALSE(lobby->Get_Coupon_Reward_Label()->isVisible());
  EXPECT_FALSE(lobby->Is_Touch_Enable());
  // A touch before the display is done changes nothing.
  Touch_At({240, 100});
  EXPECT_TRUE(lobby->Get_Coupon_Result()->isVisibleInTree());
  // Two seconds of steps bring the display to its end. Only then is the dismiss flag set, and the
  // same touch that did nothing before now closes it and gives input back.
  for (int i = 0; i < 20; ++i) director().step(0.1f);
  EXPECT_TRUE(lobby->Is_Coupon_Dismiss());
  EXPECT_TRUE(lobby->Get_Coupon_Reward_Label()->isVisible());
  EXPECT_EQ(Label("m_pLabel_Coupon_Reward"), "Kamu dapat 50 Gem");
  EXPECT_TRUE(Node("m_pLabel_Coupon_Next")->isVisibleInTree());
  Screenshot("lobby_coupon_reward.png");
  Touch_At({240, 100});
  EXPECT_FALSE(lobby->Get_Coupon_Result()->isVisibleInTree());
  EXPECT_FALSE(Node("m_pLayer_Event_Black")->isVisible());
  EXPECT_TRUE(lobby->Is_Touch_Enable());
}

TEST_F(Events_Test, BackKeyOffersNoQuitBoxWhileAPopupShows) {
  // The grant opens the popup on entry, which also switches input off; either could hold back the
  // quit box, so the test has to separate them.
  g_EVENT_INFO.m_Attendance_Jewel = 5;
  Enter_Settled();
  lobby->CHK_Touch_Able(true);  // even with input on, the popup keeps the quit box away
  Back();
  EXPECT_FALSE(lobby->Is_Alarm_Box());
}

}  // namespace
