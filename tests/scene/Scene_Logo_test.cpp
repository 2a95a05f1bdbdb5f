// The logo screen: the social logins prepared in order (a stored social
// login is checked again), then the title a tenth of a second later; no
// HTTP request, touches ignored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Account_Files.h"
#include "engine/Director.h"
#include "scene/Scene_Test_Env.h"
#include "scene/Scene_Title_Test_Env.h"
#include "startup/Scene_Logo.h"

namespace {

using title_test::Title_Fixture;

// The tests drive the logo by stepping the director with chosen time slices, so its delay passes
// without real waiting. Effects are then read from the recorded host calls, the last requested
// scene and the globals.
class Logo_Test : public Title_Fixture {
 protected:
  // Starts from a list scene ID of 5 so a test can see the logo set it to 0. The child pointer is
  // taken before the scene is moved into the director and does not own the node, so it must not be
  // used once that scene is gone. The zero-length step uses up none of the delay.
  Scene_Logo* Run_Logo() {
    engine::Director& d = title_test::director();
    g_List_Scene_ID = 5;
    auto scene = Scene_Logo::scene();
    auto* logo = dynamic_cast<Scene_Logo*>(scene->children().front().get());
    d.replaceScene(std::move(scene));
    d.step(0.f);
    return logo;
  }
};

// The calls are compared as a whole list, so a missing, extra or reordered call fails the case.
struct Logo_Case {
  const char* name;
  bool google_file;
  bool facebook_file;
  std::vector<std::string> calls;
};

TEST_F(Logo_Test, PreparesSocialLoginsInOrderThenAsksForTheTitle) {
  const Logo_Case cases[] = {
      {"no files", false, false, {"facebook_init()", "google_init()"}},
      {"google.dat", true, false, {"facebook_init()", "google_init()", "google_login_check()"}},
      {"facebook.dat", false, true, {"facebook_init()", "facebook_login_check()", "google_init()"}},
      {"both", true, true, {"facebook_init()", "facebook_login_check()", "google_init()", "google_login_check()"}},
  };
  for (const Logo_Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Files and recorded results outlive a case; without these resets the "facebook.dat" case
    // would still find the Google file, and the Title request of the case before would look like a
    // new one.
    g_Delete_Account_Files();
    if (c.google_file) {
      ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_GOOGLE, "g-1", "marker"));
    }
    if (c.facebook_file) {
      ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_FACEBOOK, "f-1", "marker"));
    }
    host.Clear();
    g_Clear_Last_Requested_Scene();

    Scene_Logo* logo = Run_Logo();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(g_List_Scene_ID, 0);
    EXPECT_TRUE(host.Calls().empty()) << "nothing before the tenth of a second";
    EXPECT_FALSE(g_Last_Requested_Scene().has_value());

    // Three steps make 0.15 s, clearly past the 0.1 s delay, so float rounding at the boundary
    // cannot matter.
    for (int i = 0; i < 3; ++i) title_test::director().step(0.05f);
    EXPECT_EQ(host.Calls(), c.calls);
    ASSERT_TRUE(g_Last_Requested_Scene().has_value());
    EXPECT_EQ(*g_Last_Requested_Scene(), Scene_Kind::Title);
  }
}

TEST_F(Logo_Test, MakesNoHttpRequestAndIgnoresTouches) {
  Run_Logo();
  title_test::director().screenshot("logo.png");
  Tap_At(engine::Vec2{240.f, 400.f});
  for (int i = 0; i < 5; ++i) title_test::director().step(0.1f);
  EXPECT_EQ(http.Total_Requests(), 0);
  EXPECT_EQ(host.Count("OpenURL("), 0);
  EXPECT_EQ(host.Count_Prefix("OpenURL"), 0);
  EXPECT_EQ(gp_NT_Socket, nullptr);
}

TEST_F(Logo_Test, HandsOverToARegisteredTitleWhichStartsWithTheLongIntro) {
  // With a factory registered, the request leads to a real title scene; 0.2 s of steps covers the
  // delay and leaves time for the switch.
  g_Register_Scene(Scene_Kind::Title, [] { return Scene_Title::scene(); });
  Run_Logo();
  for (int i = 0; i < 4; ++i) title_test::director().step(0.05f);
  auto* running = title_test::director().runningScene();
  ASSERT_NE(running, nullptr);
  ASSERT_FALSE(running->children().empty());
  auto* title = dynamic_cast<Scene_Title*>(running->children().front().get());
  ASSERT_NE(title, nullptr);
  EXPECT_FLOAT_EQ(title->Get_Intro_Delay(), Scene_Title::kIntroDelayFromLogo);
  EXPECT_EQ(g_List_Scene_ID, 1);
}

}  // namespace
