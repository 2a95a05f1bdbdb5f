// The start-up screens end to end: the real program, headless, with its
// in-process local server and a fresh data directory, played through the
// control port as a new player would: intro and patch, channel choice, a new
// e-mail account, the character, touch-to-start, the login, the loading and
// the lobby.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/App_Player.h"

namespace {

using json = nlohmann::json;

class Startup_Flow_E2E : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(player_.app().start({}, /*game=*/true)) << player_.app().log(); }
  void TearDown() override {
    if (HasFailure()) std::cerr << "--- program log ---\n" << player_.app().log() << "\n";
  }

  App_Player player_;
};

TEST_F(Startup_Flow_E2E, NewPlayerCreatesAnAccountAndACharacterAndLogsIn) {
  App_Driver& app = player_.app();
  ASSERT_NO_FATAL_FAILURE(player_.create_player("e2e.player@example.com", "rahasia42", "Pemain42"));
  for (const char* patched : {"Quiz.Pac", "Banned_Word.txt", "chk.txt", "Quiz.txt"}) {
    EXPECT_TRUE(std::filesystem::exists(app.data_dir() + "/" + patched)) << patched;
  }
  const json state = player_.ok({{"cmd", "state"}});
  EXPECT_EQ(state["account"].value("nick", ""), "Pemain42") << state.dump();
  EXPECT_GE(state["account"].value("player_index", -1), 0) << state.dump();
  player_.tap("Callback_Notice_Yes");

  // Loading finishes and the lobby takes over.
  const json scene = player_.wait_for_lobby();
  EXPECT_EQ(scene.value("scene", ""), "Scene_Main") << scene.dump();
  EXPECT_TRUE(scene.value("touch", false)) << "the day's attendance popup answered" << scene.dump();

  // Nothing the player typed as a password reached a log or a file in the clear.
  EXPECT_EQ(app.log().find("rahasia42"), std::string::npos);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(app.dir().path())) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("rahasia42"), std::string::npos) << entry.path();
  }
  player_.ok({{"cmd", "quit"}});
}

}  // namespace
