// The rest of the scene base: its clock, the indicators, the banner report to
// a real HTTP server, the scene fields for the control port, and a headless
// screenshot of the connect-failure alarm for people to look at.
#include <httplib.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "data/GAME_TEXT.h"
#include "data/Info.h"
#include "data/Player_Info.h"
#include "data/Text_Id.h"
#include "data/Web_Services.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "scene/Alarm_Types.h"
#include "scene/Recording_Web_Service.h"
#include "scene/Scene_State_Json.h"
#include "scene/Scene_Test_Env.h"

namespace scene_test {
namespace {

using Widgets_Test = Scene_Fixture;
using namespace std::chrono_literals;

TEST_F(Widgets_Test, TimeDeltaFollowsTheDirectorsFrames) {
  EXPECT_FLOAT_EQ(screen->Get_Time_Delta(), 0.f) << "first call";
  director().step(0.25f);
  EXPECT_NEAR(screen->Get_Time_Delta(), 0.25f, 0.0011f);
  director().step(0.016f);
  director().step(0.016f);
  EXPECT_NEAR(screen->Get_Time_Delta(), 0.032f, 0.0011f);
  EXPECT_FLOAT_EQ(screen->Get_Time_Delta(), 0.f) << "no frame since the last call";
}

// Layout is written for a window of 480 x 800 points; a window of 960 x 1600 would give 2 for both
// factors.
TEST_F(Widgets_Test, TheScaleFactorsComeFromTheWindow) {
  EXPECT_FLOAT_EQ(screen->Get_Scale_X(), director().winSize().width / 480.f);
  EXPECT_FLOAT_EQ(screen->Get_Scale_Y(), director().winSize().height / 800.f);
}

TEST_F(Widgets_Test, IndicatorsAreNamedHiddenAndSpinEightFramesATenthOfASecond) {
  engine::Layer* connecting = screen->Get_Connecting();
  engine::Layer* loading = screen->Get_Loading();
  EXPECT_EQ(connecting->name(), "Connecting");
  EXPECT_EQ(loading->name(), "Loading");
  EXPECT_FALSE(connecting->isVisible());
  EXPECT_FALSE(loading->isVisible());
  EXPECT_EQ(screen->Get_Loading_Label()->string(), "100%");
  EXPECT_EQ(screen->getChildByName("Alarm_Box"), screen->Get_Alarm_Box());
  EXPECT_EQ(screen->Get_Alarm_Label()->name(), "m_pLabel_Alarm");

  // The cast is unchecked and relies on the sprite being the indicator's first child. A child put
  // in front of it would break this test.
  auto* spinner = static_cast<engine::Sprite*>(connecting->children().front().get());
  std::vector<float> xs;
  for (int i = 0; i < 9; ++i) {
    // The position is read before the step, so read i sees the strip after i steps. Nine reads are
    // needed to see the wrap: the sixth gives 5 x 128 = 640 and the ninth is back at 0.
    xs.push_back(spinner->textureRect().origin.x);
    director().step(0.1f);
  }
  // Frame i of the strip is at x = 128 i; after frame 7 it starts again.
  EXPECT_EQ(xs, (std::vector<float>{0, 128, 256, 384, 512, 640, 768, 896, 0}));
  EXPECT_FLOAT_EQ(spinner->textureRect().size.width, 128.f);
}

TEST_F(Widgets_Test, QuitWithTheMediumAdShownReportsTheBannerAndEndsTheProgram) {
  Recording_Web_Service push;
  Web_Services services;
  // The report's path is appended to this URL, so the slash at its end is part of the setting. The
  // expected target shows the joined result with a single slash.
  services.push_url = push.url() + "/";
  g_Set_Web_Services(services);
  g_PLAYER_INFO.m_Player_Index = 321;
  g_Info.m_Ad_Flag[AD_FLAG_MEDIUM] = 1;
  g_Info.m_Ad_Setting[1] = 1;
  screen->Result_Alarm_Box(ALARM_TYPE_QUIT, ALARM_RESULT_YES);
  // The report goes over real HTTP, so its arrival is awaited before the targets are compared.
  ASSERT_TRUE(push.Wait_Requests(1));
  EXPECT_EQ(push.Targets(), (std::vector<std::string>{"/gcm/gcm_banner.php?Player_Index=321&Banner=3"}));
  EXPECT_EQ(host.Calls(), std::vector<std::string>{"hideMediumAd()"});
  EXPECT_TRUE(director().endRequested());
  // The service settings are global and outlive this test, while the recording server ends with
  // it. Clearing them keeps later tests from reporting to an address where nobody listens.
  g_Set_Web_Services({});
}

// With no address set the report gives up early, and the log line is the evidence of that.
TEST_F(Widgets_Test, BannerReportWithoutAPushServiceSendsNothing) {
  Log_Capture log;
  g_Set_Web_Services({});
  screen->Callback_State_Banner();
  EXPECT_TRUE(log.Mentions("no push web service"));
}

TEST_F(Widgets_Test, SceneFieldsDescribeTheScreenInFront) {
  nlohmann::json f = g_Scene_Base_Fields();
  EXPECT_EQ(f["scene"], "Test_Screen");
  EXPECT_EQ(f["scene_id"], 2);
  EXPECT_EQ(f["step"], -1);
  EXPECT_EQ(f["alarm"]["visible"], false);
  EXPECT_EQ(f["touch"], true);
  EXPECT_EQ(f["waiting"], false);

  // An open alarm takes touch away by itself, without any network wait.
  screen->Call_Alarm_Box(ALARM_TYPE_GO_TITLE, "Kembali", 22);
  f = g_Scene_Base_Fields();
  EXPECT_EQ(f["alarm"], (nlohmann::json{{"visible", true}, {"type", 10}, {"text", "Kembali"}}));
  EXPECT_EQ(f["touch"], false);

  // The alarm is closed and given 0.25 s before the wait begins, so the touch lock seen next comes
  // from the wait alone.
  screen->Callback_Alarm_Box_Ok();
  director().step(0.25f);
  screen->On_NT_Delay(true);
  f = g_Scene_Base_Fields();
  EXPECT_EQ(f["alarm"]["visible"], false);
  EXPECT_EQ(f["waiting"], true);
  EXPECT_EQ(f["touch"], false);

  // With no scene base in front the scene's name is left out altogether, while step and alarm type
  // fall back to -1 and touch to false. A reader of these fields must test for "scene" before
  // using it. The fixture's pointer is dropped because its screen has been replaced.
  Run_Empty_Scene();
  screen = nullptr;
  f = g_Scene_Base_Fields();
  EXPECT_FALSE(f.contains("scene"));
  EXPECT_EQ(f["step"], -1);
  EXPECT_EQ(f["alarm"]["visible"], false);
  EXPECT_EQ(f["alarm"]["type"], -1);
  EXPECT_EQ(f["touch"], false);
}

// Written for people to look at (the lead checks the alarm's look).
TEST_F(Widgets_Test, ScreenshotOfTheConnectFailureAlarm) {
  screen->Call_Alarm_Box(ALARM_TYPE_SCOKET_CONNECT_FAIL, g_TEXT.Get_Text(Text_Id::Cannot_Connect_Server), 22);
  // The box opens with a scale animation. After 0.3 s it must stand at full size, and the ASSERT
  // keeps a half-open box from being saved. Beyond that the test checks just that the file is not
  // empty.
  for (int i = 0; i < 3; ++i) director().step(0.1f);
  ASSERT_FLOAT_EQ(screen->Get_Alarm_Box()->scale(), 1.f);
  const std::string path = (std::filesystem::current_path() / "alarm_type1.png").string();
  ASSERT_TRUE(director().screenshot(path));
  EXPECT_GT(std::filesystem::file_size(path), 0u);
}

}  // namespace
}  // namespace scene_test
