#include "engine/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "Sine_Wav.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "support/Temp_Dir.h"

using namespace std::chrono_literals;

namespace {

using sine_wav::writeSineWav;

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(dir_.ok());
    writeSineWav(root_ + "/SOUND_UI_Click.wav", 0.05);
    writeSineWav(root_ + "/BGM_Lobby.wav", 0.5);
    writeSineWav(root_ + "/Short.wav", 0.05);
    std::ofstream(root_ + "/Broken.wav") << "RIFF not really a wave";
    engine::FileUtils::instance().addSearchPath(root_);
  }
  void TearDown() override {
    auto& audio = engine::Audio::instance();
    audio.shutdown();
    audio.setEffectsVolume(1.f);
    audio.setBackgroundMusicVolume(1.f);
    auto& files = engine::FileUtils::instance();
    files.clearSearchPaths();
    for (const auto& p : savedSearch_) files.addSearchPath(p);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  Temp_Dir dir_;
  std::vector<std::string> savedSearch_ = engine::FileUtils::instance().searchPaths();
  std::string root_ = dir_.path();
};

TEST_F(AudioTest, EffectsLoadPlayAndUnloadByName) {
  auto& audio = engine::Audio::instance();
  ASSERT_TRUE(audio.init());
  EXPECT_TRUE(audio.init());  // idempotent
  EXPECT_TRUE(audio.preloadEffect("SOUND_UI_Click.wav"));
  EXPECT_GE(audio.playEffect("SOUND_UI_Click.wav"), 0);
  EXPECT_GE(audio.playEffect(root_ + "/Short.wav"), 0);  // a full path works too
  audio.unloadEffect("SOUND_UI_Click.wav");
  audio.unloadEffect("never_loaded.wav");
  EXPECT_GE(audio.playEffect("SOUND_UI_Click.wav"), 0);  // loaded again on play
}

TEST_F(AudioTest, UnusableEffectsAreRefused) {
  auto& audio = engine::Audio::instance();
  ASSERT_TRUE(audio.init());
  for (const char* name : {"missing.wav", "Broken.wav", "", "../SOUND_UI_Click.wav"}) {
    EXPECT_FALSE(audio.preloadEffect(name)) << name;
    EXPECT_EQ(audio.playEffect(name), -1) << name;
  }
}

TEST_F(AudioTest, VolumesAreClampedAndReachTheMixer) {
  auto& audio = engine::Audio::instance();
  audio.setEffectsVolume(0.25f);  // before init: kept and applied on init
  ASSERT_TRUE(audio.init());
  EXPECT_EQ(Mix_Volume(0, -1), 32);

  struct Case {
    float given;
    float kept;
    int mixer;
  } cases[] = {
      {0.5f, 0.5f, 64}, {1.f, 1.f, 128}, {0.f, 0.f, 0},
      {2.f, 1.f, 128},  {-1.f, 0.f, 0},  {std::numeric_limits<float>::quiet_NaN(), 0.f, 0},
  };
  for (const auto& c : cases) {
    audio.setEffectsVolume(c.given);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), c.kept) << c.given;
    EXPECT_EQ(Mix_Volume(0, -1), c.mixer) << c.given;
    audio.setBackgroundMusicVolume(c.given);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), c.kept) << c.given;
    EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer) << c.given;
  }
}

TEST_F(AudioTest, BackgroundMusicPlaysPausesResumesAndStops) {
  auto& audio = engine::Audio::instance();
  ASSERT_TRUE(audio.init());
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  ASSERT_TRUE(audio.playBackgroundMusic("BGM_Lobby.wav", true));
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  EXPECT_FALSE(audio.isBackgroundMusicPaused());

  audio.pauseBackgroundMusic();
  EXPECT_TRUE(audio.isBackgroundMusicPaused());
  audio.resumeBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPaused());
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());

  // Another music replaces the first.
  ASSERT_TRUE(audio.playBackgroundMusic("Short.wav", true));
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());

  audio.stopBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.resumeBackgroundMusic();  // nothing to resume
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());

  EXPECT_FALSE(audio.playBackgroundMusic("missing.ogg", true));
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(AudioTest, MusicPlayedOnceEndsByItself) {
  auto& audio = engine::Audio::instance();
  ASSERT_TRUE(audio.init());
  ASSERT_TRUE(audio.playBackgroundMusic("Short.wav", false));
  auto end = std::chrono::steady_clock::now() + 10s;
  while (audio.isBackgroundMusicPlaying() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(AudioTest, WithoutADeviceEveryCallIsANoOp) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  auto& audio = engine::Audio::instance();
  EXPECT_FALSE(audio.init());
  EXPECT_FALSE(audio.init());
  EXPECT_FALSE(audio.isAvailable());
  EXPECT_FALSE(audio.preloadEffect("SOUND_UI_Click.wav"));
  EXPECT_EQ(audio.playEffect("SOUND_UI_Click.wav"), -1);
  audio.unloadEffect("SOUND_UI_Click.wav");
  audio.stopAllEffects();
  EXPECT_FALSE(audio.playBackgroundMusic("BGM_Lobby.wav", true));
  audio.pauseBackgroundMusic();
  audio.resumeBackgroundMusic();
  audio.stopBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.setEffectsVolume(0.3f);
  audio.setBackgroundMusicVolume(0.6f);
  EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.3f);
  EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.6f);
  audio.shutdown();
}

TEST_F(AudioTest, InitAgainAfterShutdown) {
  auto& audio = engine::Audio::instance();
  ASSERT_TRUE(audio.init());
  ASSERT_TRUE(audio.playBackgroundMusic("BGM_Lobby.wav", true));
  audio.shutdown();
  EXPECT_FALSE(audio.isAvailable());
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  ASSERT_TRUE(audio.init());
  EXPECT_GE(audio.playEffect("SOUND_UI_Click.wav"), 0);
}

// At exit SDL may be shut down before the audio is (the director ends SDL).
TEST_F(AudioTest, ShutdownAfterSdlQuitIsSafe) {
  auto& audio = engine::Audio::instance();
  ASSERT_TRUE(audio.init());
  ASSERT_TRUE(audio.playBackgroundMusic("BGM_Lobby.wav", true));
  EXPECT_GE(audio.playEffect("SOUND_UI_Click.wav"), 0);
  // SDL_Quit also takes the window and renderer of a director that an earlier
  // test of this program opened: it is closed first and opened again after,
  // so the tests that follow draw on a live renderer whatever the order.
  engine::Director& director = engine::Director::instance();
  const bool hadDirector = director.isInitialized();
  if (hadDirector) director.shutdown();
  SDL_Quit();
  audio.shutdown();
  EXPECT_FALSE(audio.isAvailable());
  ASSERT_TRUE(audio.init());
  EXPECT_GE(audio.playEffect("SOUND_UI_Click.wav"), 0);
  if (hadDirector) {
    engine::DirectorConfig cfg;
    cfg.headless = true;
    EXPECT_TRUE(director.init(cfg)) << SDL_GetError();
  }
}

}  // namespace
