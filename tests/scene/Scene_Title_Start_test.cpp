// The title from its creation to touch-to-start: initialisation, the intro,
// the notice file "Quiz.txt" (downloaded from a real HTTP server), the
// channel popup on a first start, the account check with and without stored
// credentials, maintenance, and the back key.
#include <gtest/gtest.h>

#include <string>

#include "data/ACCOUNT_INFO.h"
#include "data/Account_Files.h"
#include "data/Info.h"
#include "data/Player_Info.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "data/SERVER_INFO.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "scene/Alarm_Types.h"
#include "scene/Scene_Title_Test_Env.h"
#include "startup/Title_Channel.h"
#include "widgets/Menu_Ex.h"

namespace {

using title_test::director;
using title_test::Title_Fixture;

class Title_Start : public Title_Fixture {};

// The records are filled with wrong values first, because SetUp has already reset them and a title
// that reset nothing would otherwise pass.
TEST_F(Title_Start, InitialisationResetsThePlayerAndSetsPlatformAndIdentifier) {
  g_byOS_Version = 0;
  g_PLAYER_INFO.m_Player_Index = 99;
  g_PLAYER_INFO.m_Money = 5;
  std::snprintf(g_PLAYER_INFO.m_Nick, sizeof g_PLAYER_INFO.m_Nick, "old");
  g_PLAYER_INFO.m_Alive_Time = 3;
  g_Info.m_Shop_Money_Price[2] = 8;

  // Run_Title stores 4 in g_List_Scene_ID before it creates the title, so reading 1 afterwards
  // shows that the title wrote its own number. Any previous scene but 0 would do here; 0 selects
  // the longer intro delay.
  Scene_Title* title = Run_Title(4);
  EXPECT_EQ(g_byOS_Version, 3);
  EXPECT_EQ(g_List_Scene_ID, 1);
  EXPECT_EQ(title->Get_Step(), 0);
  EXPECT_EQ(title->Get_Account_Check_Step(), TITLE_ACCOUNT_CHECK_PENDING);
  EXPECT_FLOAT_EQ(title->Get_Intro_Delay(), Scene_Title::kIntroDelayOther);
  EXPECT_EQ(g_PLAYER_INFO.m_Player_Index, -1);
  EXPECT_EQ(g_PLAYER_INFO.m_Money, 0);
  EXPECT_STREQ(g_PLAYER_INFO.m_Nick, "");
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.m_Alive_Time, 20.f);
  EXPECT_EQ(g_Info.m_Shop_Money_Price[2], 0);
  // The flag depends on the hour at which the test runs, so both values are accepted. The hour
  // limits themselves are checked in Title_Day_Night.
  EXPECT_TRUE(g_Info.m_Day_Night == 100 || g_Info.m_Day_Night == 200);
  EXPECT_EQ(gp_Scene_Base, title);
  EXPECT_EQ(host.Count("openInterstitial(Scene_Title)"), 1);

  // Hidden until their step comes.
  EXPECT_FALSE(title->Get_Login_Menu()->isVisible());
  EXPECT_FALSE(title->Get_Check_Mark()->isVisible());
  EXPECT_FALSE(title->Get_Touch_Start()->isVisible());
  EXPECT_FALSE(title->Get_Fan_Menu()->isVisible());
  EXPECT_FALSE(title->Get_Notice_Popup()->isVisible());
  EXPECT_FALSE(title->Get_Notice_Black()->isVisible());
  EXPECT_FALSE(title->Get_Channel()->Is_Visible());
  for (engine::Sprite* flash : title->Get_Flash()) EXPECT_FALSE(flash->isVisible());
}

// The argument of Run_Title is the scene number left behind by the previous scene: 0 gives 3.0 s,
// 1 gives 1.0 s. The second call replaces the first title, so from_logo must not be used after it.
TEST_F(Title_Start, IntroDelayIsLongerComingFromTheLogo) {
  Scene_Title* from_logo = Run_Title(0);
  EXPECT_FLOAT_EQ(from_logo->Get_Intro_Delay(), 3.0f);
  Scene_Title* again = Run_Title(1);
  EXPECT_FLOAT_EQ(again->Get_Intro_Delay(), 1.0f);
}

TEST_F(Title_Start, IntroEndsWithTheFlashAndThePatchStep) {
  Scene_Title* title = Run_Title(0);
  // 3.0 s delay + 0.5 s logo + 0.8 s and 0.2 s of the last piece's pulse.
  for (int i = 0; i < 44; ++i) director().step(0.1f);
  // 44 frames of 0.1 s make 4.4 s, just short of the 4.5 s that the parts of the intro add up to.
  // Starting with Run_Title(0) matters, since the shorter delay would have ended the intro by now.
  EXPECT_EQ(title->Get_Step(), 0) << "the intro is still running";
  // The 3000 is a limit in real milliseconds, not scene time; each pass still advances the scene
  // by 0.1 s.
  ASSERT_TRUE(Step_Frames_Until([&] { return title->Get_Step() != 0; }, 3000));
  for (engine::Sprite* flash : title->Get_Flash()) EXPECT_TRUE(flash->isVisible());
}

TEST_F(Title_Start, CloudsDriftLeftAndStartAgain) {
  Scene_Title* title = Run_Title();
  engine::Sprite* cloud = title->Get_Cloud()[1];
  const float w = director().winSize().width;
  EXPECT_NEAR(cloud->position().x, 1.2f * w, 1.f);
  EXPECT_NEAR(cloud->position().y, 0.85f * director().winSize().height, 1.f);
  // The cloud starts at 1.2 w and is expected at 0.45 w after 75 s, so it covers 0.75 w in half
  // its run, or 0.01 w per second. The full 150 s therefore end at -0.3 w.
  for (int i = 0; i < 75; ++i) director().step(1.0f);  // half of its 150 s
  EXPECT_NEAR(cloud->position().x, 0.45f * w, 2.f);
  // This brings the total to 151 s, one second past the end of the run. A cloud that has started
  // again is then near 1.19 w, while one that had not would still be off the left edge.
  for (int i = 0; i < 76; ++i) director().step(1.0f);
  EXPECT_GT(cloud->position().x, 1.1f * w) << "back at the right after reaching the left";
}

// The fixture supplies an empty data directory and reset records, so neither an account nor a
// channel is known. That is why the notice step leads to state 9 and not directly to the account
// check.
TEST_F(Title_Start, FirstStartWithNoFilesShowsChannelsThenTheLoginMenuWithTheMarkHidden) {
  Scene_Title* title = Run_Title();
  ASSERT_TRUE(Run_Until_State(title, 9));
  EXPECT_TRUE(title->Get_Channel()->Is_Visible());
  // Both links come from Quiz_Text: the server-check link follows the maintenance flag and the
  // agreement link is the next entry.
  EXPECT_STREQ(g_Info.m_Link_Agreement, "http://agree.example/terms");
  EXPECT_STREQ(g_Info.m_Link_Server_Check, "http://check.example/maint");

  // The list arrives; the second channel's button is pressed.
  ASSERT_TRUE(Step_Frames_Until([&] { return title->Get_Channel()->Get_Rows().size() == 2; }));
  for (int i = 0; i < 5; ++i) director().step(0.1f);  // the popup has grown
  engine::MenuItem* enter = title->Get_Channel()->Get_Rows()[1].enter;
  ASSERT_NE(enter, nullptr);
  director().screenshot("title_channels.png");
  Tap(enter);
  ASSERT_TRUE(Step_Frames_Until([&] { return title->Get_Step() != 9; }));
  // In Channel_List the second row also carries the number 1, so row position and channel number
  // agree here.
  EXPECT_EQ(g_SERVER_CHANNEL_Index, 1);
  EXPECT_FALSE(title->Get_Channel()->Is_Visible());

  // Leaving state 9 does not mean that the account check has finished, so its own step is awaited
  // before the menu is examined.
  ASSERT_TRUE(Step_Frames_Until([&] { return title->Get_Account_Check_Step() == TITLE_ACCOUNT_CHECK_DONE; }));
  EXPECT_EQ(title->Get_Step(), 3);
  EXPECT_TRUE(title->Get_Login_Menu()->isVisible());
  EXPECT_FALSE(title->Get_Check_Mark()->isVisible());
  EXPECT_FALSE(title->Get_Touch_Start()->isVisible());
  EXPECT_TRUE(log.Mentions("[SYSTEM] => 계정 체크"));
  director().screenshot("title_login_menu.png");
}

// The account file and the channel must be in place before Run_Title, because the title picks them
// up on its way to state 5.
TEST_F(Title_Start, StoredCredentialsGoStraightToTouchToStart) {
  ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_EMAIL, "budi@example.com", "rahasia1"));
  Choose_Channel(peer.port());
  Scene_Title* title = Run_Title();
  ASSERT_TRUE(Run_Until_State(title, 5));
  EXPECT_FALSE(title->Get_Channel()->Is_Visible()) << "a chosen channel skips the popup";
  EXPECT_STREQ(g_ACCOUNT_INFO.m_ID, "budi@example.com");
  EXPECT_STREQ(g_ACCOUNT_INFO.m_PW, "rahasia1");
  for (int e = 0; e < 3; ++e) EXPECT_EQ(g_SERVER_INFO[e].m_Port, peer.port());
  // Run_Until_State returns as soon as the step reads 5, so one more frame is run before
  // visibility is checked.
  director().step(0.1f);
  EXPECT_TRUE(title->Get_Touch_Start()->isVisible());
  EXPECT_TRUE(title->Get_Fan_Menu()->isVisible());
  EXPECT_FALSE(title->Get_Login_Menu()->isVisible());
  EXPECT_TRUE(log.Mentions("[SYSTEM] => 로그인 준비 끝 \n- 터치 게임 시작 -"));
  // The stored password must never appear in the log.
  EXPECT_FALSE(log.Mentions("rahasia1"));
  director().screenshot("title_touch_to_start.png");
}

// A password without an identity counts as no stored login: the check finishes in state 3 with the
// menu, not in state 5.
TEST_F(Title_Start, StoredFileWithAnEmptyIdentityShowsTheLoginMenu) {
  ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_EMAIL, "", "rahasia1"));
  Choose_Channel(peer.port());
  Scene_Title* title = Run_Title();
  ASSERT_TRUE(Step_Frames_Until([&] { return title->Get_Account_Check_Step() == TITLE_ACCOUNT_CHECK_DONE; }));
  director().step(0.1f);
  EXPECT_EQ(title->Get_Step(), 3);
  EXPECT_TRUE(title->Get_Login_Menu()->isVisible());
}

// A valid account and a chosen channel are supplied on purpose, so the "YES" flag is the only
// thing that can keep the title from reaching touch-to-start.
TEST_F(Title_Start, MaintenanceFlagRaisesTheAlarmAndNeverChecksTheAccount) {
  http.Put("/Quiz/Quiz.txt", title_test::Quiz_Text("YES", peer.port()));
  ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_EMAIL, "budi@example.com", "rahasia1"));
  Choose_Channel(peer.port());
  Scene_Title* title = Run_Title();
  ASSERT_TRUE(Run_Until_State(title, 6));
  EXPECT_TRUE(title->Is_Alarm_Box());
  EXPECT_EQ(title->Get_Alarm_Type(), ALARM_TYPE_CHK_SERVER);
  EXPECT_EQ(title->Get_Alarm_Text(), "Sedang pemeliharaan server\nInformasi lihat di Pengumuman");
  // Three seconds of frames show that state 6 holds: no account check begins and the notice file
  // is not requested again.
  for (int i = 0; i < 30; ++i) director().step(0.1f);
  EXPECT_EQ(title->Get_Step(), 6);
  EXPECT_EQ(title->Get_Account_Check_Step(), TITLE_ACCOUNT_CHECK_PENDING);
  EXPECT_EQ(http.Requests("/Quiz/Quiz.txt"), 1);
  director().screenshot("title_maintenance.png");

  // Its OK opens the server-check link.
  Tap(title->Get_Alarm_Button(ALARM_BUTTON_OK));
  for (int i = 0; i < 5; ++i) director().step(0.1f);
  EXPECT_TRUE(host.Called("OpenURL(http://check.example/maint)"));
}

TEST_F(Title_Start, NoticeFileIsFetchedAgainUntilItArrives) {
  http.Remove("/Quiz/Quiz.txt");
  Scene_Title* title = Run_Title();
  // Three requests prove repeated fetching, not just a single second try. The title has to stay in
  // state 2 meanwhile.
  ASSERT_TRUE(Step_Frames_Until([&] { return http.Requests("/Quiz/Quiz.txt") >= 3; }));
  EXPECT_EQ(title->Get_Step(), 2);
  EXPECT_FALSE(title->Is_Alarm_Box()) << "no message while it fails";
  http.Put("/Quiz/Quiz.txt", title_test::Quiz_Text("NO", peer.port()));
  // The title recovers without being restarted, and reaches 9 because no channel was chosen.
  ASSERT_TRUE(Run_Until_State(title, 9));
}

TEST_F(Title_Start, BackKeyEndsTheProgramOnlyInStates035And9WhileTouchIsAllowed) {
  struct Case {
    int state;
    bool touch;
    bool ends;
  };
  // The first four cases are the states that end the program, the next six are states that ignore
  // the key, and the last two repeat 0 and 5 with touch switched off.
  const Case cases[] = {{0, true, true},  {3, true, true},   {5, true, true},   {9, true, true},
                        {1, true, false}, {2, true, false},  {6, true, false},  {7, true, false},
                        {8, true, false}, {-1, true, false}, {0, false, false}, {5, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " touch " << c.touch);
    Scene_Title* title = Run_Title();
    title->Set_Title_State(c.state);
    title->Touch_Able(c.touch);
    // The flag is only read by the main loop; a fresh director state per case
    // is not possible, so the request is observed through the log.
    log.Lines();
    // Only lines logged after this count are searched, so a message from an earlier case cannot
    // satisfy a later one.
    const size_t before = log.Lines().size();
    title->keyBackClicked();
    bool ended = false;
    const auto lines = log.Lines();
    for (size_t i = before; i < lines.size(); ++i) ended = ended || lines[i].find("back key") != std::string::npos;
    EXPECT_EQ(ended, c.ends);
  }
  EXPECT_TRUE(director().endRequested());
}

}  // namespace

namespace {

TEST_F(Title_Start, OptionFileSwitchesMuteEffectsAndMusic) {
  // The audio object is shared by the whole process, so its volumes are saved here and put back at
  // the end for the tests that follow.
  engine::Audio& audio = engine::Audio::instance();
  const float effects = audio.effectsVolume();
  const float music = audio.backgroundMusicVolume();
  struct Case {
    std::string bytes;
    float effects, music;
  };
  // The first byte switches effects and the second music. The length 2 is passed explicitly
  // because a string built from the literal alone would stop at the first zero byte.
  const Case cases[] = {{std::string("\x00\x00", 2), 0.f, 0.f},
                        {std::string("\x01\x00", 2), 1.f, 0.f},
                        {std::string("\x00\x01", 2), 0.f, 1.f},
                        {std::string("\x01\x01", 2), 1.f, 1.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.bytes[0]) << int(c.bytes[1]));
    // Both volumes start at full, so a 0 read afterwards must come from the option file.
    audio.setEffectsVolume(1.f);
    audio.setBackgroundMusicVolume(1.f);
    data_dir.Write("Option.txt", c.bytes);
    Run_Title();
    EXPECT_EQ(g_Info.m_Sound_Effect_On, c.bytes[0] != 0 ? 1 : 0);
    EXPECT_EQ(g_Info.m_Music_On, c.bytes[1] != 0 ? 1 : 0);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), c.effects);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), c.music);
  }
  audio.setEffectsVolume(effects);
  audio.setBackgroundMusicVolume(music);
}

TEST_F(Title_Start, LoadingPercentageFollowsTheCounts) {
  Scene_Title* title = Run_Title();
  title->Set_Title_State(-1);
  // The flag and both counts are set between two frames, so the label sees them together. 3 of 8
  // is 37.5 %, and the expected "38%" shows that the value is rounded, not cut off.
  g_CHK_LOAD.store(1);
  g_CHK_LOAD_Count_Total.store(8);
  g_CHK_LOAD_Count.store(3);
  director().step(0.1f);
  EXPECT_EQ(title->Get_Loading_Label()->string(), "38%");
  g_CHK_LOAD_Count.store(8);
  director().step(0.1f);
  EXPECT_EQ(title->Get_Loading_Label()->string(), "100%");
  g_CHK_LOAD.store(0);
}

}  // namespace

namespace {

// The hour is passed in, so no title or fixture is needed. The pairs 6/7 and 18/19 pin both edges:
// 7 and 18 still give 100, their outer neighbours 200.
TEST(Title_Day_Night, DayIsSevenToEighteenInclusive) {
  const struct { int hour, flag; } cases[] = {{0, 200}, {6, 200}, {7, 100}, {12, 100}, {18, 100}, {19, 200}, {23, 200}};
  for (const auto& c : cases) EXPECT_EQ(g_Day_Night_Flag(c.hour), c.flag) << c.hour;
}

}  // namespace
