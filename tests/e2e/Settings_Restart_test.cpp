// The settings outlive the program: a player switches sound and music off
// on the settings screen, leaves it (which writes Option.txt) and quits; the
// next start of the same data directory reads the switches back on the title.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "e2e/App_Player.h"
#include "e2e/Game_Server_Process.h"

namespace {

using json = nlohmann::json;

class Settings_Restart_E2E : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.start()) << server_.log(); }
  void TearDown() override {
    if (HasFailure()) std::cerr << "--- log ---\n" << ana_.app().log() << "\n--- server log ---\n" << server_.log();
  }
  json info() { return ana_.ok({{"cmd", "state"}})["info"]; }

  Game_Server_Process server_;
  App_Player ana_;
};

TEST_F(Settings_Restart_E2E, SoundAndMusicSwitchedOffStayOffAfterARestart) {
  ASSERT_TRUE(ana_.app().start(server_.client_args(), /*game=*/true)) << ana_.app().log();
  ASSERT_NO_FATAL_FAILURE(ana_.create_player("ana@example.com", "rahasiaana1", "AnaKuis"));
  ASSERT_NO_FATAL_FAILURE(ana_.enter_lobby());
  ASSERT_EQ(info().value("sound_effect_on", -1), 1);
  ASSERT_EQ(info().value("music_on", -1), 1);

  ana_.tap("Callback_Menu_Setting");
  ana_.wait_for_screen("Scene_Setting");
  ana_.tap("Callback_Menu_Sound");
  ana_.tap("Callback_Menu_Music");
  EXPECT_EQ(info().value("sound_effect_on", -1), 0);
  EXPECT_EQ(info().value("music_on", -1), 0);
  ana_.tap("Callback_Menu_Quit");
  ana_.wait_for_lobby();
  EXPECT_TRUE(std::filesystem::exists(ana_.app().data_dir() + "/Option.txt"));
  ana_.app().ask({{"cmd", "quit"}});
  ASSERT_EQ(ana_.app().wait_exit(), 0);

  // The same data directory again: the title reads the file.
  ASSERT_TRUE(ana_.app().start(server_.client_args(), /*game=*/true)) << ana_.app().log();
  ana_.wait_for([](const json& s) { return s.value("scene", "") == "Scene_Title"; });
  bool read_back = false;
  for (int run = 0; run < 600 && !read_back; run += 6) {
    read_back = info().value("sound_effect_on", -1) == 0 && info().value("music_on", -1) == 0;
    if (!read_back) ana_.frames(6);
  }
  EXPECT_TRUE(read_back) << info().dump();
  ana_.ok({{"cmd", "quit"}});
}

}  // namespace
