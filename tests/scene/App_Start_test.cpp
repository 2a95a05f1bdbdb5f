// The screen registry and the application start steps, on the headless
// director with a recording host.
#include "scene/App_Start.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "engine/Audio.h"
#include "engine/Notification.h"
#include "scene/Scene_Test_Env.h"

namespace scene_test {
namespace {

class App_Start_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    director();
    g_Clear_Scene_Registry();
    g_Set_Host(&host);
  }
  void TearDown() override {
    // A paused director runs no frame, so it has to resume before the step below can swap the
    // scene.
    director().resume();
    // The host is a member of the fixture and dies with it, so the global pointer is cleared while
    // the object still exists.
    g_Set_Host(nullptr);
    g_Clear_Scene_Registry();
    director().replaceScene(engine::Scene::create());
    director().step(0.f);
  }

  // The factory copies the name but keeps `built` as a raw pointer, so the counter must outlive
  // the factory's last call. The scene's name is what tests later compare to see which factory
  // ran.
  static void Register_Named(Scene_Kind kind, const std::string& name, int* built = nullptr) {
    g_Register_Scene(kind, [name, built] {
      if (built) ++*built;
      auto scene = engine::Scene::create();
      scene->setName(name);
      return scene;
    });
  }

  Recording_Host host;
};

TEST_F(App_Start_Test, ReplaceSceneRunsTheRegisteredKindOnTheNextFrame) {
  int built = 0;
  Register_Named(Scene_Kind::Shop, "Shop_Stand_In", &built);
  EXPECT_TRUE(g_Replace_Scene(Scene_Kind::Shop));
  // The factory runs inside the request itself; the frame below only puts the finished scene in
  // front.
  EXPECT_EQ(built, 1);
  EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Shop);
  director().step(0.f);
  EXPECT_EQ(director().runningScene()->name(), "Shop_Stand_In");
}

TEST_F(App_Start_Test, AnUnregisteredKindIsRefusedButRecorded) {
  Log_Capture log;
  const engine::Scene* before = director().runningScene();
  EXPECT_FALSE(g_Replace_Scene(Scene_Kind::CHAR_Area_1));
  EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::CHAR_Area_1);
  EXPECT_TRUE(log.Mentions("CHAR_Area_1"));
  // Stepping a frame here would expose a replacement that had been queued despite the refusal.
  director().step(0.f);
  EXPECT_EQ(director().runningScene(), before);
  EXPECT_EQ(g_Create_Scene(Scene_Kind::CHAR_Area_1), nullptr);
  // An empty factory removes a registration.
  Register_Named(Scene_Kind::Post, "Post");
  EXPECT_TRUE(g_Is_Scene_Registered(Scene_Kind::Post));
  g_Register_Scene(Scene_Kind::Post, nullptr);
  EXPECT_FALSE(g_Is_Scene_Registered(Scene_Kind::Post));
}

// The identifier each screen puts into g_List_Scene_ID follows from its kind.
TEST_F(App_Start_Test, EachKindHasItsScreenIdentifierAndName) {
  struct Kind_Case {
    Scene_Kind kind;
    const char* name;
    int list_id;
  };
  const Kind_Case cases[] = {
      {Scene_Kind::Logo, "Logo", 0},
      {Scene_Kind::Title, "Title", 1},
      {Scene_Kind::Main, "Main", 2},
      {Scene_Kind::Room_OX, "Room_OX", 3},
      {Scene_Kind::Shop, "Shop", 4},
      {Scene_Kind::Post, "Post", 5},
      {Scene_Kind::Setting, "Setting", 6},
      {Scene_Kind::Room_Quiz, "Room_Quiz", 7},
      {Scene_Kind::Single_Room_Quiz, "Single_Room_Quiz", 7},
      {Scene_Kind::Room_List, "Room_List", 8},
      {Scene_Kind::Account_Create, "Account_Create", 8},
      {Scene_Kind::Account_LogIn, "Account_LogIn", 8},
      {Scene_Kind::Account_Find_Email, "Account_Find_Email", 8},
      {Scene_Kind::Account_Find_Pass, "Account_Find_Pass", 8},
      {Scene_Kind::Character, "Character", 8},
      {Scene_Kind::CHAR_Year, "CHAR_Year", 8},
      {Scene_Kind::CHAR_Area_0, "CHAR_Area_0", 8},
      {Scene_Kind::CHAR_Area_1, "CHAR_Area_1", 8},
  };
  // Ties the table to the enum: a newly added kind fails here until it gets a row.
  ASSERT_EQ(std::size(cases), static_cast<size_t>(SCENE_KIND_COUNT));
  for (const Kind_Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Identifiers are not unique: Room_Quiz and Single_Room_Quiz both give 7, and the rows from
    // Room_List down give 8, so a kind can't be recovered from its identifier.
    EXPECT_EQ(g_Scene_List_ID(c.kind), c.list_id);
    EXPECT_STREQ(g_Scene_Kind_Name(c.kind), c.name);
  }
  // Not a kind: the name says so and the identifier is that of "any other screen".
  EXPECT_STREQ(g_Scene_Kind_Name(static_cast<Scene_Kind>(SCENE_KIND_COUNT)), "?");
  // The name check above goes one past the last kind; this one goes below the first, so both ends
  // of the range are covered.
  EXPECT_EQ(g_Scene_List_ID(static_cast<Scene_Kind>(-1)), 8);
}

TEST_F(App_Start_Test, GoLogoForgetsTheChannelClosesAndShowsTheLogo) {
  Register_Named(Scene_Kind::Logo, "Logo_Stand_In");
  Temp_Data_Dir dir;
  Test_Screen* screen = Run_Test_Screen(2);
  TestPeer peer;
  // Entry 1 is the one the main connection uses, and it needs the peer's port before Connect reads
  // it.
  g_SERVER_INFO[1].m_Port = peer.port();
  screen->Connect();
  // Waits for a finished connection, so that Go_Logo has a live socket to close instead of an
  // attempt still under way.
  ASSERT_TRUE(Step_Until([&] { return gp_NT_Socket != nullptr && !screen->Is_Connecting(); }));
  // Any value other than -1 would do; it makes the reset visible.
  g_SERVER_CHANNEL_Index = 5;
  screen->Go_Logo();
  EXPECT_EQ(g_SERVER_CHANNEL_Index, -1);
  EXPECT_EQ(gp_NT_Socket, nullptr);
  // The swap destroys the old screen, so `screen` must not be used after this step.
  director().step(0.f);
  EXPECT_EQ(director().runningScene()->name(), "Logo_Stand_In");
  EXPECT_EQ(gp_Scene_Base, nullptr) << "the destroyed screen is no longer in front";
}

TEST_F(App_Start_Test, LaunchRunsTheLogoLogsTheSizesAndInitialisesTheAdKit) {
  Register_Named(Scene_Kind::Logo, "Logo_Stand_In");
  Log_Capture log;
  App_Start_Config config;
  config.frame_width = 720;
  config.frame_height = 1200;
  config.ad_client_id = "0123456789abcdef0123456789abcdef";
  config.ad_secret_key = "fedcba9876543210";
  EXPECT_TRUE(g_Application_Did_Finish_Launching(config));
  // The configured frame comes first, then 480x800; here both sides differ by the same factor,
  // 720/480 = 1200/800 = 1.5.
  EXPECT_TRUE(log.Mentions("720.000000x1200.000000 : 480.000000x800.000000"));
  EXPECT_FALSE(log.Mentions("fedcba9876543210")) << "the secret key is never logged";
  // Comparing the whole list also proves that launch made no other host call.
  EXPECT_EQ(host.Calls(), std::vector<std::string>{"adKitInit(0123456789abcdef0123456789abcdef,fedcba9876543210)"});
  director().step(0.f);
  EXPECT_EQ(director().runningScene()->name(), "Logo_Stand_In");
}

TEST_F(App_Start_Test, LaunchWithoutALogoReturnsFalseAndRunsNothing) {
  const engine::Scene* before = director().runningScene();
  App_Start_Config config;
  EXPECT_FALSE(g_Application_Did_Finish_Launching(config));
  director().step(0.f);
  EXPECT_EQ(director().runningScene(), before);
  // The ad kit is initialised even though launch fails. The configuration is left at its defaults,
  // so only the call's prefix is counted.
  EXPECT_EQ(host.Count_Prefix("adKitInit("), 1);
}

TEST_F(App_Start_Test, BackgroundStopsTheFramesAndForegroundStartsThemAgain) {
  const uint64_t frames = director().frames();
  g_Application_Did_Enter_Background();
  EXPECT_TRUE(director().isPaused());
  director().step(0.1f);
  EXPECT_EQ(director().frames(), frames);
  g_Application_Will_Enter_Foreground();
  EXPECT_FALSE(director().isPaused());
  director().step(0.1f);
  // Exactly one more than at the start: the step made while paused is not caught up later.
  EXPECT_EQ(director().frames(), frames + 1);
}

TEST_F(App_Start_Test, RendererRestartPostsComeToForeground) {
  auto scene = engine::Scene::create();
  int posts = 0;
  engine::NotificationCenter::instance().addObserver(scene.get(), "event_come_to_foreground",
                                                     [&](const std::string&) { ++posts; });
  // Moving the scene below empties `scene`, and the observer can only be removed with the same
  // target pointer it was added with.
  engine::Scene* raw = scene.get();
  director().replaceScene(std::move(scene));
  director().step(0.f);
  g_Application_Renderer_Restarted();
  // No frame runs between the call and this check, so the post has to be delivered synchronously.
  EXPECT_EQ(posts, 1);
  // The observer refers to the local `posts`, so it has to go before the test returns.
  engine::NotificationCenter::instance().removeAllObservers(raw);
}

}  // namespace
}  // namespace scene_test
