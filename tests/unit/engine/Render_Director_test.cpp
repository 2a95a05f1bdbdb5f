// Director: scene replacement between frames (with and without a fade),
// pause and resume, device reset, end of the main loop, screenshots.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Render_Env.h"
#include "Sine_Wav.h"
#include "engine/Audio.h"
#include "engine/MainThread.h"
#include "engine/Notification.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace {

using engine::Director;
using engine::Scene;

// Drives one headless director step by step and checks what a single step does: which work runs
// and in what order, when a scene swap takes effect, and how pause, window events and device
// resets change it. The director is shared by the whole process, so SetUp resumes it and swaps in
// an empty scene before each test. Tests hang counters on that scene through scheduled callbacks,
// step, and compare. The scene pointer is only borrowed: once a test has replaced the scene, it
// may be compared but not followed.
class DirectorTest : public ::testing::Test {
 protected:
  void SetUp() override { scene_ = render_test::freshScene(); }
  Director& d() { return render_test::director(); }
  Scene* scene_ = nullptr;
};

TEST_F(DirectorTest, ReplaceSceneFromACallbackWaitsForTheEndOfTheFrame) {
  // A weak token lets the test see the scene die without touching freed memory afterwards.
  std::weak_ptr<const void> oldLife = scene_->lifeToken();
  Scene* seenInCallback = nullptr;
  Scene* next = nullptr;
  int oldTicks = 0;
  scene_->scheduleUpdate([&](float) {
    ++oldTicks;
    // The counter above runs first, so a second tick of the old scene would still show up as
    // oldTicks 2.
    if (next) return;
    auto s = Scene::create();
    next = s.get();
    d().replaceScene(std::move(s));
    // Still the old scene for the rest of this callback and this frame.
    seenInCallback = d().runningScene();
  });
  d().step(0.016f);
  EXPECT_EQ(seenInCallback, scene_);
  EXPECT_EQ(d().runningScene(), next);
  EXPECT_TRUE(oldLife.expired());  // the old scene is gone after the swap
  d().step(0.016f);
  EXPECT_EQ(oldTicks, 1);  // and nothing of it runs again
}

TEST_F(DirectorTest, OneStepRunsPostsThenUpdatesThenReleasesRemovedNodes) {
  std::vector<std::string> order;
  engine::Node* doomed = scene_->add(std::make_unique<engine::Node>());
  scene_->scheduleUpdate([&](float dt) {
    // Whole milliseconds, cut by the cast: a step of 0.025 s reads "update 25".
    order.push_back("update " + std::to_string(static_cast<int>(dt * 1000)));
    if (doomed) {
      doomed->removeFromParent();
      doomed = nullptr;
      // Detached, but kept until the frame's callbacks are done.
      order.push_back(engine::deferredNodeCount() > 0 ? "release waits" : "released early");
    }
  });
  // Posted after the update was scheduled, yet expected first in the list: the order comes from
  // the step, not from registration.
  engine::runOnMainThread([&] { order.push_back("posted"); });
  d().step(0.025f);
  EXPECT_EQ(order, (std::vector<std::string>{"posted", "update 25", "release waits"}));
  EXPECT_EQ(engine::deferredNodeCount(), 0u);
}

TEST_F(DirectorTest, LastReplaceInAFrameWins) {
  auto a = Scene::create();
  auto b = Scene::create();
  // The token has to be taken before std::move empties the pointer.
  std::weak_ptr<const void> aLife = a->lifeToken();
  Scene* bRaw = b.get();
  d().replaceScene(std::move(a));
  d().replaceScene(std::move(b));
  EXPECT_EQ(d().runningScene(), scene_);
  d().step(0.f);
  EXPECT_EQ(d().runningScene(), bRaw);
  EXPECT_TRUE(aLife.expired());
}

TEST_F(DirectorTest, ReplaceSceneWithFadeFadesTheNewSceneIn) {
  auto s = Scene::create();
  Scene* next = s.get();
  d().replaceScene(std::move(s), 0.1f);
  // A zero step swaps the scene in without moving the fade on, so opacity is still 0.
  d().step(0.f);
  ASSERT_EQ(d().runningScene(), next);
  EXPECT_EQ(next->opacity(), 0);
  EXPECT_EQ(next->numberOfRunningActions(), 1);
  // Half of the 0.1 s fade: only the open range is checked, not an exact value.
  d().step(0.05f);
  EXPECT_GT(next->opacity(), 0);
  EXPECT_LT(next->opacity(), 255);
  d().step(0.05f);
  EXPECT_EQ(next->opacity(), 255);
  // The finished fade is looked for one step later, when it must have left the running actions.
  d().step(0.f);
  EXPECT_EQ(next->numberOfRunningActions(), 0);

  // Without a fade the new scene is fully shown at once.
  auto plain = Scene::create();
  Scene* plainRaw = plain.get();
  d().replaceScene(std::move(plain));
  d().step(0.f);
  EXPECT_EQ(plainRaw->opacity(), 255);
  EXPECT_EQ(plainRaw->numberOfRunningActions(), 0);
}

TEST_F(DirectorTest, PauseStopsSteppingTheSceneAndResumeCarriesOn) {
  int ticks = 0;
  scene_->scheduleUpdate([&](float) { ++ticks; });
  d().step(0.016f);
  EXPECT_EQ(ticks, 1);

  d().pause();
  EXPECT_TRUE(d().isPaused());
  // Injected input is dropped, and the caller is told so.
  EXPECT_FALSE(d().injectKey(engine::KeyCode::Back));
  EXPECT_FALSE(d().injectText("x"));
  EXPECT_FALSE(d().injectTouch(engine::TouchPhase::Began, 7, engine::Vec2{10, 10}));
  // Frame count while paused: the two paused steps must leave it alone, and the first resumed one
  // adds one.
  const uint64_t frames = d().frames();
  int posted = 0;
  engine::runOnMainThread([&] { ++posted; });
  d().step(0.016f);
  d().step(0.016f);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(d().frames(), frames);
  EXPECT_EQ(posted, 1);  // work from other threads still arrives

  d().resume();
  d().step(0.016f);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(d().frames(), frames + 1);
  EXPECT_TRUE(d().injectKey(engine::KeyCode::Back));
  EXPECT_TRUE(d().injectText("x"));
}

TEST_F(DirectorTest, MinimisingTheWindowPausesAndRestoringResumes) {
  // Music on SDL's dummy audio driver (set by render_test::director()).
  render_test::TempDir dir;
  const std::string music = dir.file("Loop.wav");
  sine_wav::writeSineWav(music, 0.5);
  engine::Audio& audio = engine::Audio::instance();
  ASSERT_TRUE(audio.init());
  ASSERT_TRUE(audio.playBackgroundMusic(music, true));

  int ticks = 0;
  scene_->scheduleUpdate([&](float) { ++ticks; });
  // Expected state after each event, in this order. ticks is a running total: the exposed event
  // must not wake a minimised window, and the restoring step already updates the scene, so its
  // total is 1.
  struct Step {
    Uint8 windowEvent;
    bool paused;
    int ticks;
  } steps[] = {
      {SDL_WINDOWEVENT_MINIMIZED, true, 0},
      {SDL_WINDOWEVENT_EXPOSED, true, 0},
      {SDL_WINDOWEVENT_RESTORED, false, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(static_cast<int>(s.windowEvent));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = s.windowEvent;
    e.window.windowID = SDL_GetWindowID(d().window());
    SDL_PushEvent(&e);
    d().step(0.016f);
    EXPECT_EQ(d().isPaused(), s.paused);
    EXPECT_EQ(ticks, s.ticks);
    EXPECT_EQ(audio.isBackgroundMusicPaused(), s.paused);
    // Paused music still counts as playing, so this holds in all three rows.
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  }
  // Closes the audio before dir goes out of scope and deletes the wave file.
  audio.shutdown();
}

TEST_F(DirectorTest, DeviceResetReloadsTexturesAndPostsComeToForeground) {
  render_test::TempDir dir;
  const std::string png = dir.file("reset.png");
  ASSERT_TRUE(render_test::writeSolidPng(png, 4, 4, SDL_Color{9, 9, 9, 255}));
  engine::Sprite* sprite = scene_->add(engine::Sprite::create(png));
  ASSERT_NE(sprite->texture(), nullptr);
  const uint32_t generation = sprite->texture()->generation();
  int foreground = 0;
  engine::NotificationCenter::instance().addObserver(scene_, "event_come_to_foreground",
                                                     [&](const std::string&) { ++foreground; });
  // Two events queued for one step: each reloads the texture and posts once, hence generation + 2
  // and two notifications.
  for (Uint32 type : {SDL_RENDER_DEVICE_RESET, SDL_RENDER_TARGETS_RESET}) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  }
  d().step(0.f);
  EXPECT_EQ(sprite->texture()->generation(), generation + 2);
  EXPECT_EQ(foreground, 2);
  engine::TextureCache::instance().removeAll();
}

TEST_F(DirectorTest, EndFromAnotherThreadStopsTheMainLoop) {
  std::atomic<int> frames{0};
  std::thread stopper;
  scene_->scheduleUpdate([&](float) {
    if (++frames == 3) stopper = std::thread([&] { d().end(); });
  });
  EXPECT_EQ(d().mainLoop(), 0);
  // A std::thread destroyed while still joinable terminates the process.
  if (stopper.joinable()) stopper.join();
  // The loop may get through more frames before end() lands from the other thread, so 3 is a lower
  // bound.
  EXPECT_GE(frames.load(), 3);
  EXPECT_TRUE(d().endRequested());
}

TEST_F(DirectorTest, ScreenshotWritesAPngOfTheWindow) {
  render_test::TempDir dir;
  const std::string path = dir.file("shot.png");
  ASSERT_TRUE(d().screenshot(path));
  SDL_Surface* png = IMG_Load(path.c_str());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, 480);
  EXPECT_EQ(png->h, 800);
  SDL_FreeSurface(png);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  EXPECT_FALSE(d().screenshot(dir.file("no/such/dir/shot.png")));
}

}  // namespace
