// The profile card embedded in a small screen connected to a real TestPeer:
// which buttons each mode offers, the category bonuses, the cool-downs, what
// each button sends, the message popup and its banned-word check, and how
// the screen's input is handed to the card and back.
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include <httplib.h>

#include <fstream>
#include <sstream>

#include "Ink_Contrast.h"
#include "Scene_Test_Env.h"
#include "Sent_Message_Check.h"
#include "data/BANNED_WORD.h"
#include "data/Player_Info.h"
#include "data/Present_Info.h"
#include "data/Web_Services.h"
#include "engine/HttpClient.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "lobby/Scene_Profile.h"
#include "net/messages/All_Codecs.h"
#include "scene/Alarm_Types.h"
#include "scene/Recording_Web_Service.h"
#include "widgets/TextField_Ex.h"

using namespace scene_test;

namespace {

// Drives a profile card that a small screen treats as its popup, with a local peer standing at the
// other end of the connection. The fixture owns the card and lends the screen a plain pointer, so
// setup and teardown order matters. A test fills an Open_Args, calls Open, presses a button by
// calling its callback, steps time, then checks widgets, the shared g_PLAYER_INFO and the frame
// the peer received. Parameterized groups cover modes, bonuses, index-only messages and the
// picture answers, the last against a recording web service. The two player indexes differ so that
// a mix-up of own and other shows.
constexpr int kProfileOwnIndex = 500;
constexpr int kOtherIndex = 777;

// Defaults describe a friend's card, so a test sets only the field it is about. Levels start at 1,
// which is worth no bonus, and age 20 falls in a known band.
struct Open_Args {
  unsigned char mode = Scene_Profile::MODE_FRIEND;
  int player_index = kOtherIndex;
  unsigned char age = 20;
  unsigned short wins = 5;
  std::array<unsigned char, 7> levels{1, 1, 1, 1, 1, 1, 1};
};

class Profile_Test : public Scene_Fixture {
 protected:
  // The base runs first because the card is attached to the screen it creates. The own index is
  // set before any card opens, since tests compare it with what is sent.
  void SetUp() override {
    Scene_Fixture::SetUp();
    g_PLAYER_INFO.m_Player_Index = kProfileOwnIndex;
    panel = std::make_unique<Scene_Profile>();
    // The screen gets a raw pointer; ownership stays with the fixture's unique_ptr, so the pointer
    // has to be withdrawn before the card is destroyed.
    screen->Set_Popup(panel.get());
  }
  void TearDown() override {
    // The card's widgets live in the screen: the card goes first.
    screen->Set_Popup(nullptr);
    panel.reset();
    // The banned-word list is global. Without this, a word loaded by one test would still block
    // messages in the next.
    g_BANNED_WORD.Clear();
    Scene_Fixture::TearDown();
  }

  // Fills the card as the game would for one player. The items array lives only until this
  // function returns, so the card may use that pointer during Init_Profile and not later.
  void Open(const Open_Args& a = Open_Args{}) {
    const unsigned char items[7] = {0, 0, 0, 0, 0, 0, 0};
    panel->Init_Profile({.owner = screen,
                         .screen = {480, 800},
                         .mode = a.mode,
                         .post_id = 9,
                         .player_index = a.player_index,
                         .age = a.age,
                         .area1 = 1,
                         .area2 = 2,
                         .iq = 120,
                         .grade = 300,
                         .wins = a.wins,
                         .nick = "Budi",
                         .status = "Halo semua",
                         .items = items,
                         .levels = a.levels.data()});
  }

  bool Shown(Scene_Profile::Button b) const { return panel->Get_Button(b)->isVisible(); }
  // Separate from Shown because a button in cool-down is visible yet disabled; a check of one says
  // nothing about the other.
  bool Enabled(Scene_Profile::Button b) const { return panel->Get_Button(b)->isEnabled(); }

  // Runs the popup's 0.2 s shrink and whatever follows it.
  void Finish_Popup() {
    // Four steps of 0.1 s make 0.4 s, twice the shrink time, so the steps after the shrink can run
    // what waits for its end.
    for (int i = 0; i < 4; ++i) director().step(0.1f);
  }

  std::unique_ptr<Scene_Profile> panel;
};

// One row per mode. The flags follow the order of the checks below, except that couple stands
// last.
struct Profile_Mode_Case {
  const char* name;
  unsigned char mode;
  bool heart, invite, del, present, message, hint;
  // Defaulted so that rows without team play can leave it out; FriendStrip is the one row that
  // passes a value here.
  bool couple = false;
};

class Profile_Mode_Test : public Profile_Test, public ::testing::WithParamInterface<Profile_Mode_Case> {};

// The close button is checked without a flag because it must be there and enabled in every mode,
// otherwise a card could not be dismissed.
TEST_P(Profile_Mode_Test, ButtonsAndHintFollowTheMode) {
  const Profile_Mode_Case& c = GetParam();
  Open_Args a;
  a.mode = c.mode;
  Open(a);
  EXPECT_TRUE(panel->Isvisible());
  EXPECT_TRUE(Shown(Scene_Profile::BTN_CLOSE));
  EXPECT_EQ(Shown(Scene_Profile::BTN_HEART), c.heart);
  EXPECT_EQ(Shown(Scene_Profile::BTN_INVITE), c.invite);
  EXPECT_EQ(Shown(Scene_Profile::BTN_DELETE), c.del);
  EXPECT_EQ(Shown(Scene_Profile::BTN_PRESENT), c.present);
  EXPECT_EQ(Shown(Scene_Profile::BTN_MESSAGE), c.message);
  EXPECT_EQ(Shown(Scene_Profile::BTN_COUPLE), c.couple);
  EXPECT_EQ(panel->Get_Hint()->isVisible(), c.hint);
  EXPECT_TRUE(Enabled(Scene_Profile::BTN_CLOSE));
}

// Modes are given as plain numbers, so renumbering them in Scene_Profile would break these rows.
// The own profile is the one case with the hint and none of the optional buttons; the heart is
// offered in the other four.
INSTANTIATE_TEST_SUITE_P(Modes, Profile_Mode_Test,
                         ::testing::Values(Profile_Mode_Case{"OxRoom", 0, true, true, false, false, true, false},
                                           Profile_Mode_Case{"FriendStrip", 1, true, false, true, true, true, false, true},
                                           Profile_Mode_Case{"PostBox", 2, true, false, false, true, true, false},
                                           Profile_Mode_Case{"OwnProfile", 3, false, false, false, false, false, true},
                                           Profile_Mode_Case{"QuizRooms", 4, true, true, false, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The second Open follows one that left 0 behind, which proves that the index is written anew on
// each opening and is not kept from the card before.
TEST_F(Profile_Test, OtherPlayerIndexIsZeroForTheOwnProfile) {
  Open_Args a;
  a.mode = Scene_Profile::MODE_OWN;
  a.player_index = kProfileOwnIndex;
  Open(a);
  EXPECT_EQ(g_PLAYER_INFO.m_Other_Player, 0);
  a.mode = Scene_Profile::MODE_FRIEND;
  a.player_index = kOtherIndex;
  Open(a);
  EXPECT_EQ(g_PLAYER_INFO.m_Other_Player, kOtherIndex);
}

// The unknown age 35 is opened after 60 and not after the first card. The label then has to keep
// the latest text, 60~69, and could not pass by falling back to the 20~29 it started with.
TEST_F(Profile_Test, LabelsShowAgeBandWinsAndKeepAgeForAnUnknownBand) {
  Open();
  EXPECT_EQ(panel->Get_Age_Label()->string(), "Umur 20~29");
  EXPECT_EQ(panel->Get_Wins_Label()->string(), "5 X menang");
  EXPECT_EQ(panel->Get_Status_Label()->string(), "Halo semua");
  Open_Args a;
  a.age = 60;
  Open(a);
  EXPECT_EQ(panel->Get_Age_Label()->string(), "Umur 60~69");
  a.age = 35;  // no such band: the previous text stays
  Open(a);
  EXPECT_EQ(panel->Get_Age_Label()->string(), "Umur 60~69");
}

// Levels holds seven values, the six categories followed by the pet; bonus holds six, because the
// pet has no label of its own and is added to each category.
struct Bonus_Case {
  const char* name;
  std::array<unsigned char, 7> levels;
  std::array<const char*, 6> bonus;
  const char* total;
};

class Profile_Bonus_Test : public Profile_Test, public ::testing::WithParamInterface<Bonus_Case> {};

// A category shows (its level - 1) + (pet level - 1), and the total is the sum of the six labels,
// so a pet level counts six times. For Mixed, category 0 has level 2 and the pet level 2, giving 1
// + 1 = +2; category 2 has level 4, giving 3 + 1 = +4; the total is 2 + 1 + 4 + 1 + 1 + 5 = 14.
TEST_P(Profile_Bonus_Test, EachCategoryCountsItsPartAndThePet) {
  const Bonus_Case& c = GetParam();
  Open_Args a;
  a.levels = c.levels;
  Open(a);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(panel->Get_Bonus_Label(i)->string(), c.bonus[i]) << "category " << i;
  EXPECT_EQ(panel->Get_Item_Level_Label()->string(), c.total);
}

// PetOnly isolates the pet's share: level 3 adds 2 to each of six categories, hence 12.
// AllLevelOne fixes the zero point, where labels still read +0 instead of going blank.
INSTANTIATE_TEST_SUITE_P(
    Levels, Profile_Bonus_Test,
    ::testing::Values(
        Bonus_Case{"AllLevelOne", {1, 1, 1, 1, 1, 1, 1}, {"+0", "+0", "+0", "+0", "+0", "+0"}, "(Item Lv. 0)"},
        Bonus_Case{"PetOnly", {1, 1, 1, 1, 1, 1, 3}, {"+2", "+2", "+2", "+2", "+2", "+2"}, "(Item Lv. 12)"},
        Bonus_Case{"Mixed", {2, 1, 4, 1, 1, 5, 2}, {"+2", "+1", "+4", "+1", "+1", "+5"}, "(Item Lv. 14)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two timers sit side by side in g_PLAYER_INFO. The gift timer is zeroed and the refill timer left
// running, so a card that read the wrong one would show a disabled button here.
TEST_F(Profile_Test, HeartRefillTimerDoesNotHoldTheHeartButton) {
  g_PLAYER_INFO.m_Heart_Gift_Time = 0.f;
  g_PLAYER_INFO.m_Heart_Time = 300.f;  // seconds to the next own heart, not the gift cool-down
  Open();
  EXPECT_TRUE(Enabled(Scene_Profile::BTN_HEART));
  EXPECT_FALSE(panel->Get_Heart_Timer()->isVisible());
}

// The label drops fractions while the button follows the exact time. From 61.5 s it reads 01:01;
// after 61 s, 0.5 s is left, which reads 00:00 although the button must still be disabled.
TEST_F(Profile_Test, HeartCoolDownDisablesTheButtonAndReEnablesItWhenItEnds) {
  g_PLAYER_INFO.m_Heart_Gift_Time = 61.5f;
  Open();
  EXPECT_FALSE(Enabled(Scene_Profile::BTN_HEART));
  EXPECT_TRUE(panel->Get_Heart_Timer()->isVisible());
  EXPECT_TRUE(panel->Get_Heart_Timer_Icon()->isVisible());
  EXPECT_EQ(panel->Get_Heart_Timer()->string(), "01:01");
  panel->Process(61.f);
  EXPECT_EQ(panel->Get_Heart_Timer()->string(), "00:00");
  EXPECT_FALSE(Enabled(Scene_Profile::BTN_HEART));
  panel->Process(1.f);  // past the end: clamped at 0, button back at once
  EXPECT_EQ(g_PLAYER_INFO.m_Heart_Gift_Time, 0.f);
  EXPECT_TRUE(Enabled(Scene_Profile::BTN_HEART));
  EXPECT_FALSE(panel->Get_Heart_Timer()->isVisible());
  EXPECT_FALSE(panel->Get_Heart_Timer_Icon()->isVisible());
}

// With 30 s still to run, the timer would be due if the gift time alone decided; the mode has to
// be taken into account as well.
TEST_F(Profile_Test, NoHeartTimerWhereTheHeartIsNotOffered) {
  g_PLAYER_INFO.m_Heart_Gift_Time = 30.f;
  Open_Args a;
  a.mode = Scene_Profile::MODE_OWN;
  a.player_index = kProfileOwnIndex;
  Open(a);
  EXPECT_FALSE(panel->Get_Heart_Timer()->isVisible());
  EXPECT_FALSE(panel->Get_Heart_Timer_Icon()->isVisible());
}

// A friend's card offers team play; its cool-down disables the button and
// counts down on it, and the end of the cool-down gives the button back.
TEST_F(Profile_Test, TeamPlayCoolDownShowsOnAFriendsCardAndEndsWithTheButtonBack) {
  // The first step leaves 2 - 1.5 = 0.5 s. The second overshoots by 0.5 s and must stop at exactly
  // 0, not go negative, for the button to come back.
  g_PLAYER_INFO.s_fCouple_Time_Respawn = 2.f;
  Open();
  EXPECT_TRUE(Shown(Scene_Profile::BTN_COUPLE));
  EXPECT_FALSE(Enabled(Scene_Profile::BTN_COUPLE));
  EXPECT_TRUE(panel->Get_Couple_Timer()->isVisible());
  panel->Process(1.5f);
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.s_fCouple_Time_Respawn, 0.5f);
  panel->Process(1.f);
  EXPECT_EQ(g_PLAYER_INFO.s_fCouple_Time_Respawn, 0.f);
  EXPECT_TRUE(Enabled(Scene_Profile::BTN_COUPLE));
  EXPECT_FALSE(panel->Get_Couple_Timer()->isVisible());
}

// The countdown belongs to the player, not to the button. If it ran only where the button shows,
// time spent on an OX room card would not count towards the wait.
TEST_F(Profile_Test, TeamPlayCoolDownRunsDownWhereItsButtonIsHidden) {
  g_PLAYER_INFO.s_fCouple_Time_Respawn = 2.f;
  Open_Args a;
  a.mode = Scene_Profile::MODE_OX_ROOM;
  Open(a);
  EXPECT_FALSE(Shown(Scene_Profile::BTN_COUPLE));
  EXPECT_FALSE(panel->Get_Couple_Timer()->isVisible());
  panel->Process(2.5f);
  EXPECT_EQ(g_PLAYER_INFO.s_fCouple_Time_Respawn, 0.f);
}

// A heart travels as an ordinary post: kind 2 with attachment 3 and amount 1, addressed to the
// card's player. Its text is the single character 0, not an empty string.
TEST_F(Profile_Test, HeartSendsOneHeartAsAPresent) {
  ASSERT_TRUE(Connect_Keyed(peer));
  // Set before the button is pressed, and the same value is handed to Decode_Sent below; the two
  // have to agree.
  g_byKey = 0x5A;
  Open();
  panel->Callback_Send_Heart();
  EXPECT_FALSE(panel->Isvisible());
  EXPECT_EQ(host.Count("hook(friend_start)"), 1);
  auto frame = peer.expect(PT_CS_POST_WRITE);
  const Msg_CS_Post_Write got = Decode_Sent<Msg_CS_Post_Write>(frame.get(), 0x5A);
  EXPECT_EQ(got.m_Kind, 2);
  EXPECT_EQ(got.m_Attach, 3);
  EXPECT_EQ(got.m_Amount, 1);
  EXPECT_EQ(got.m_Recipient, kOtherIndex);
  EXPECT_EQ(got.m_Text.view(), "0");
}

// Holds a pointer to the button's callback, so one test body can press different buttons and
// expect a different message type from each.
struct Index_Case {
  const char* name;
  void (Scene_Profile::*button)();
  unsigned short type;
};

class Profile_Index_Test : public Profile_Test, public ::testing::WithParamInterface<Index_Case> {};

TEST_P(Profile_Index_Test, SendsThePlayerIndexAndClosesTheCard) {
  const Index_Case& c = GetParam();
  ASSERT_TRUE(Connect_Keyed(peer));
  g_byKey = 0x33;
  Open();
  (panel.get()->*c.button)();
  EXPECT_FALSE(panel->Isvisible());
  auto frame = peer.expect(c.type);
  // Stays at -1 if the message was never decoded, so the final comparison fails instead of passing
  // by accident.
  int index = -1;
  // Turns the run-time type number into a message type. The generic lambda has to compile for
  // whatever message the visitor may hand it, so the requires test drops the decoding for types
  // without a key and a player index.
  ASSERT_TRUE(g_Wire_Visit(c.type, [&](auto m) {
    if constexpr (requires {
                    m.m_Key;
                    m.m_Player_Index;
                  }) {
      index = Decode_Sent<decltype(m)>(frame.get(), 0x33).m_Player_Index;
    }
  }));
  EXPECT_EQ(index, kOtherIndex);
}

// Further buttons fit here as long as their message carries the index in m_Player_Index; the team
// play request names its fields differently and has its own test.
INSTANTIATE_TEST_SUITE_P(
    Buttons, Profile_Index_Test,
    ::testing::Values(Index_Case{"InviteFriend", &Scene_Profile::Callback_Invite_Friend, PT_CS_FRIEND_INVATE_ASK},
                      Index_Case{"DeleteFriend", &Scene_Profile::Callback_Delete_Friend, PT_CS_FRIEND_DEL}),
    [](const auto& info) { return std::string(info.param.name); });

// Both indexes are checked because the message has two fields of the same kind; 777 and 500 would
// expose a swap.
TEST_F(Profile_Test, TeamPlayRequestSendsBothIndexes) {
  ASSERT_TRUE(Connect_Keyed(peer));
  g_byKey = 0x11;
  Open();
  panel->Callback_Couple_Invite();
  auto frame = peer.expect(PT_CS_COUPLE_ASK);
  const Msg_CS_Couple_Ask got = Decode_Sent<Msg_CS_Couple_Ask>(frame.get(), 0x11);
  EXPECT_EQ(got.m_Other_Index, kOtherIndex);
  EXPECT_EQ(got.m_Own_Index, kProfileOwnIndex);
}

// Follows a message from popup to wire. While writing, the close button is off and the dark layer
// is raised to its writing depth; after sending, that depth must be restored or the next opening
// would start with the wrong order.
TEST_F(Profile_Test, MessageIsSentWithItsText) {
  ASSERT_TRUE(Connect_Keyed(peer));
  g_byKey = 0x22;
  Open();
  panel->Callback_Send_Post();
  EXPECT_TRUE(panel->Is_Writing());
  EXPECT_EQ(host.Count("hook(memo_start)"), 1);
  EXPECT_FALSE(Enabled(Scene_Profile::BTN_CLOSE));
  EXPECT_EQ(panel->Get_Dark()->zOrder(), Scene_Profile::kZ_Dark_Writing);
  panel->Get_Field()->setString("apa kabar");
  // Set to 1 by hand so that the 0 expected after sending can only come from the card's own reset.
  g_PLAYER_INFO.s_Post = 1;
  panel->Callback_Post_Send_Post();
  // The popup shrinks before the rest happens, so the writing state and the card are checked after
  // these steps, not straight after the callback.
  Finish_Popup();
  EXPECT_FALSE(panel->Is_Writing());
  EXPECT_FALSE(panel->Isvisible());
  EXPECT_EQ(g_PLAYER_INFO.s_Post, 0);
  EXPECT_EQ(panel->Get_Dark()->zOrder(), Scene_Profile::kZ_Dark);
  auto frame = peer.expect(PT_CS_POST_WRITE);
  const Msg_CS_Post_Write got = Decode_Sent<Msg_CS_Post_Write>(frame.get(), 0x22);
  // The kind tells a written message (4) from the heart gift (2), which shares this message type;
  // nothing is attached, so attachment and amount are 0.
  EXPECT_EQ(got.m_Kind, 4);
  EXPECT_EQ(got.m_Attach, 0);
  EXPECT_EQ(got.m_Amount, 0);
  EXPECT_EQ(got.m_Recipient, kOtherIndex);
  EXPECT_EQ(got.m_Text.view(), "apa kabar");
}

// The banned word stands inside a longer text, so the check has to find it within the message and
// not just compare the whole. Writing ends with the alarm, but the card stays for another try.
TEST_F(Profile_Test, BannedWordInAMessageSendsNothingAndAlarms) {
  ASSERT_TRUE(Connect_Keyed(peer));
  // The list is a tab-separated table with a heading line; the second line adds the word. The load
  // is asserted because an empty list would let the message through.
  ASSERT_TRUE(g_BANNED_WORD.Load_Banned_Word("WORD\t1\r\n0\tjelek\r\n"));
  Open();
  panel->Callback_Send_Post();
  panel->Get_Field()->setString("kamu jelek");
  panel->Callback_Post_Send_Post();
  Finish_Popup();
  EXPECT_EQ(screen->Get_Alarm_Type(), ALARM_TYPE_CHK);
  EXPECT_EQ(screen->Get_Alarm_Text(), "Ada kata yang tidak bisa digunakan\n");
  EXPECT_FALSE(panel->Is_Writing());
  EXPECT_TRUE(panel->Isvisible());  // the card stays open
  // Nothing sent can only be shown by waiting, so the wait is cut to 200 ms; a null frame is the
  // expected outcome here.
  EXPECT_EQ(peer.expect(PT_CS_POST_WRITE, std::chrono::milliseconds(200)), nullptr);
}

// Unlike sending, cancelling takes away the popup alone. The message button has to be usable again
// on the card that remains.
TEST_F(Profile_Test, CancelClosesThePopupAndGivesTheButtonsBack) {
  Open();
  panel->Callback_Send_Post();
  panel->Callback_Post_Cancle();
  Finish_Popup();
  EXPECT_FALSE(panel->Is_Writing());
  EXPECT_TRUE(panel->Isvisible());
  EXPECT_TRUE(Enabled(Scene_Profile::BTN_MESSAGE));
  EXPECT_EQ(panel->Get_Dark()->zOrder(), Scene_Profile::kZ_Dark);
}

// The present target outlives the card: index and nick are stored in g_PRESENT_INFO before the
// scene change, where -1 means that nobody is chosen.
TEST_F(Profile_Test, PresentRemembersThePlayerAndAsksToGoToTheShop) {
  Open();
  EXPECT_EQ(g_PRESENT_INFO.m_Player_Index, -1);
  panel->Callback_Send_Present();
  EXPECT_FALSE(panel->Isvisible());
  EXPECT_EQ(g_PRESENT_INFO.m_Player_Index, kOtherIndex);
  EXPECT_STREQ(g_PRESENT_INFO.m_Nick, "Budi");
  EXPECT_EQ(screen->Get_Alarm_Type(), ALARM_TYPE_NO_JEWEL);
  EXPECT_EQ(screen->Get_Alarm_Text(), "Pidah ke Shop untuk kirim Gem ke\n[Budi]");
  // Yes asks for the shop; with no shop registered the request is refused
  // and the screen stays.
  g_Shop_Tab_Index = 2;
  screen->Callback_Alarm_Box_Yes();
  Ticks(4);  // the box shrinks, then reports
  ASSERT_FALSE(screen->results.empty());
  EXPECT_EQ(screen->results.back(), (std::pair<int, int>{ALARM_TYPE_NO_JEWEL, ALARM_RESULT_YES}));
  EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Shop);
  EXPECT_EQ(g_Shop_Tab_Index, 0);
  EXPECT_EQ(engine::Director::instance().runningScene(), screen->parent());
  // The chosen player is still remembered after the refused request.
  EXPECT_EQ(g_PRESENT_INFO.m_Player_Index, kOtherIndex);
}

// The screen is disabled first, then asks for input while the card is up. The card takes the wish
// for its own buttons and the menu stays off; closing reverses the two.
TEST_F(Profile_Test, CloseHidesTheCardAndGivesTheInputBackToTheScreen) {
  screen->CHK_Touch_Able(false);
  Open();
  // While the card shows, the screen's wish goes to the card only.
  screen->CHK_Touch_Able(true);
  EXPECT_FALSE(screen->menu->isEnabled());
  EXPECT_TRUE(Enabled(Scene_Profile::BTN_CLOSE));
  g_PLAYER_INFO.s_Post = 1;
  panel->Callback_Close();
  EXPECT_FALSE(panel->Isvisible());
  EXPECT_FALSE(panel->Get_Dark()->isVisible());
  EXPECT_EQ(g_PLAYER_INFO.s_Post, 0);
  EXPECT_EQ(g_PLAYER_INFO.m_Quit_Ad_Shown, 1);
  EXPECT_EQ(host.Count("hideBannerAd()"), 1);
  EXPECT_TRUE(screen->menu->isEnabled());
  EXPECT_FALSE(Enabled(Scene_Profile::BTN_CLOSE));
}

// The argument of Close decides who gets the input: with 0 the card goes but the screen's menu
// stays as it was, disabled.
TEST_F(Profile_Test, CloseWithoutHandBackLeavesTheScreenDisabled) {
  screen->CHK_Touch_Able(false);
  Open();
  panel->Close(0);
  EXPECT_FALSE(panel->Isvisible());
  EXPECT_FALSE(screen->menu->isEnabled());
}

// The first tap, at the centre of the 480 by 800 screen, comes before writing and must not reach
// the keyboard. The last one misses the field, so the count has to stay at 1.
TEST_F(Profile_Test, FieldTapOpensTheKeyboardOnlyWhileWriting) {
  Open();
  panel->Touch_Began(engine::Vec2{240, 400});
  EXPECT_EQ(host.Count_Prefix("textInputIndex"), 0);
  panel->Callback_Send_Post();
  director().step(0.3f);  // popup at full size
  // The plate's bounds are read after the popup has grown, since a rectangle taken during the
  // growth would put the tap in the wrong place.
  const engine::Rect plate = panel->Get_Field_Area()->worldBoundingBox();
  panel->Touch_Began(engine::Vec2{plate.origin.x + plate.size.width / 2, plate.origin.y + plate.size.height / 2});
  EXPECT_EQ(host.Count_Prefix("textInputIndex"), 1);
  EXPECT_EQ(panel->Get_Field()->Get_CHAR_Count_Max(), Scene_Profile::kMessageMax);
  panel->Touch_Began(engine::Vec2{5, 5});  // outside the field
  EXPECT_EQ(host.Count_Prefix("textInputIndex"), 1);
}

TEST_F(Profile_Test, TypedMessageIsReadableOnItsField) {
  Open();
  panel->Callback_Send_Post();
  director().step(0.3f);  // popup at full size
  // Text is set before measuring so that the field shows a typed message and not its empty state.
  panel->Get_Field()->setString("apa kabar");
  EXPECT_GE(g_Ink_Contrast(director(), *panel->Get_Field()), 4.5);
}

// The same sprite pointer after a close and a second Open shows that the card was refilled, not
// rebuilt; widgets made again each time would pile up in the screen.
TEST_F(Profile_Test, ReopeningReusesTheWidgets) {
  Open();
  engine::Sprite* card = panel->Get_Panel();
  panel->Close(1);
  Open();
  EXPECT_EQ(panel->Get_Panel(), card);
  EXPECT_TRUE(panel->Isvisible());
  EXPECT_EQ(panel->Get_Dark()->zOrder(), Scene_Profile::kZ_Dark);
}

// The two reasons for not showing a picture are kept apart: Cancelled sends a proper image,
// NotAnImage leaves the flag at 0, so each row fails for one cause.
struct Picture_Case {
  const char* name;
  bool real_image;
  int cancel;  // the picture-cancel flag when the answer arrives
  bool shown;
};

class Profile_Picture_Test : public Profile_Test, public ::testing::WithParamInterface<Picture_Case> {
 protected:
  // Points the picture address at the local recorder; this must happen before getFBProfilePic
  // builds its request.
  void SetUp() override {
    Profile_Test::SetUp();
    Web_Services services;
    services.push_url = service.url();
    g_Set_Web_Services(services);
  }
  // Waiting main-thread callbacks run first, while the card they may refer to still exists. The
  // default services come back before the base destroys card and screen.
  void TearDown() override {
    engine::drainMainThreadQueue();
    g_Set_Web_Services(Web_Services{});
    Profile_Test::TearDown();
  }
  // Reads a real image in binary mode so that no byte is changed. A missing file yields an empty
  // string, which the caller asserts against.
  static std::string Built_Png() {
    std::ifstream in(std::string(TRIVIORA_BUILD_ASSETS_DIR) + "/art/icon(64x64).png", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  Recording_Web_Service service;
};

TEST_P(Profile_Picture_Test, PictureIsPlacedOnlyWhenItDecodesAndIsNotCancelled) {
  const Picture_Case& c = GetParam();
  const std::string png = Built_Png();
  ASSERT_FALSE(png.empty());
  // Both variants answer with status 200, so the card has to judge the body; a successful status
  // alone does not make a picture.
  service.Answer("/http/image_return.php", 200, c.real_image ? png : std::string("not a picture"));
  service.Answer("/gcm/gcm_banner.php", 200, "marker");
  Open();
  g_PLAYER_INFO.m_Picture_Cancel = c.cancel;
  panel->getFBProfilePic("profile", kOtherIndex);
  // Answers come in order: once the marker is back, the picture was handled.
  bool marker = false;
  engine::HttpClient::instance().get(service.url() + "/gcm/gcm_banner.php", "marker", {},
                                     [&marker](const engine::HttpResponse&) { marker = true; });
  ASSERT_TRUE(Step_Until([&] { return marker; }));
  // The player index goes into the query, here 777, and the picture must have been asked for
  // before the marker.
  EXPECT_EQ(service.Targets().front(), "/http/image_return.php?vp_mb_id=777");
  // An assertion that stops the test, because the lines below use the picture pointer.
  ASSERT_EQ(panel->Get_Picture() != nullptr, c.shown);
  if (c.shown) {
    engine::Sprite* pic = panel->Get_Picture();
    EXPECT_EQ(pic->position().x, 66.f);  // in the photo frame at the upper left
    EXPECT_EQ(pic->position().y, 678.f);
    // Size times scale is checked, not the scale alone, so the frame is filled whatever the image
    // measures; a 64-pixel width would need a scale of 1.0625 to reach 68.
    EXPECT_FLOAT_EQ(pic->contentSize().width * pic->scaleX(), 68.f);
    EXPECT_FLOAT_EQ(pic->contentSize().height * pic->scaleY(), 68.f);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, Profile_Picture_Test,
                         ::testing::Values(Picture_Case{"Shown", true, 0, true},
                                           Picture_Case{"Cancelled", true, 1, false},
                                           Picture_Case{"NotAnImage", false, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
