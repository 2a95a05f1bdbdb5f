// The start-up screens end to end: the real program, headless, with its
// in-process local server and a fresh data directory, played through the
// control port as a new player would: intro and patch, channel choice, a new
// e-mail account, the character, touch-to-start, the login and the loading.
// The lobby is not built yet, so the run ends where the title asks for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "e2e/App_Driver.h"

namespace {

using json = nlohmann::json;

class Startup_Flow_E2E : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(app_.start({}, /*game=*/true)) << app_.log(); }
  void TearDown() override {
    if (HasFailure()) std::cerr << "--- program log ---\n" << app_.log() << "\n";
  }

  json ok(const json& request) {
    const json answer = app_.ask(request);
    EXPECT_EQ(answer.value("ok", false), true) << request.dump() << " -> " << answer.dump();
    return answer;
  }

  // Lets frames run until the running screen satisfies `done` (polled every
  // 6 frames), for at most `max_frames`; the last scene answer.
  json wait_for(const std::function<bool(const json&)>& done, int max_frames = 3600) {
    json scene;
    for (int run = 0; run <= max_frames; run += 6) {
      scene = app_.ask({{"cmd", "scene"}});
      if (scene.is_null() || done(scene)) return scene;
      app_.ask({{"cmd", "frames"}, {"n", 6}});
    }
    return scene;
  }
  json wait_for_screen(const std::string& screen, int step = -2) {
    return wait_for([&](const json& s) {
      return s.value("scene", "") == screen && (step == -2 || s.value("step", -9) == step) &&
             !s["alarm"].value("visible", false) && s.value("touch", false);
    });
  }
  bool has_node(const std::string& name) {
    const json tree = app_.ask({{"cmd", "tree"}});
    const json* node = tree.contains("root") ? g_Find_Node(tree["root"], name) : nullptr;
    return node != nullptr && node->value("visible", false);
  }
  void tap(const std::string& name) {
    ok({{"cmd", "tap"}, {"name", name}});
    ok({{"cmd", "frames"}, {"n", 6}});
  }
  // Taps the centre of the visible node `name` whose tag is `tag`.
  void tap_tagged(const std::string& name, int tag) {
    const json tree = app_.ask({{"cmd", "tree"}});
    std::function<const json*(const json&)> find = [&](const json& node) -> const json* {
      if (node.value("name", "") == name && node.value("tag", -99) == tag && node.value("visible", false)) return &node;
      if (!node.contains("children")) return nullptr;
      for (const json& child : node["children"]) {
        if (const json* found = find(child)) return found;
      }
      return nullptr;
    };
    const json* node = tree.contains("root") ? find(tree["root"]) : nullptr;
    ASSERT_NE(node, nullptr) << name << " " << tag;
    const double x = (*node)["x"].get<double>() + (*node)["w"].get<double>() / 2;
    const double y = (*node)["y"].get<double>() + (*node)["h"].get<double>() / 2;
    ok({{"cmd", "tap"}, {"x", x}, {"y", y}});
    ok({{"cmd", "frames"}, {"n", 6}});
  }
  void type_into(const std::string& field_button, const std::string& text) {
    tap(field_button);
    ok({{"cmd", "text"}, {"text", text + "\n"}});
    ok({{"cmd", "frames"}, {"n", 3}});
  }

  App_Driver app_;
};

TEST_F(Startup_Flow_E2E, NewPlayerCreatesAnAccountAndACharacterAndLogsIn) {
  // Intro, patch and notice file: a fresh data directory gets the channel list.
  json scene = wait_for_screen("Scene_Title", 9);
  ASSERT_EQ(scene.value("step", -9), 9) << scene.dump();
  ASSERT_TRUE(wait_for([&](const json&) { return has_node("Callback_Button"); }).is_object());
  for (const char* patched : {"Quiz.Pac", "Banned_Word.txt", "chk.txt", "Quiz.txt"}) {
    EXPECT_TRUE(std::filesystem::exists(app_.data_dir() + "/" + patched)) << patched;
  }

  // The first open channel; then the login menu of a player with no account.
  tap("Callback_Button");
  scene = wait_for_screen("Scene_Title", 3);
  ASSERT_EQ(scene.value("step", -9), 3) << scene.dump();
  ASSERT_TRUE(has_node("Callback_Account_Create"));

  // Creating an account needs the agreement first.
  tap("Callback_Account_Create");
  scene = wait_for([](const json& s) { return s["alarm"].value("visible", false); }, 120);
  EXPECT_EQ(scene["alarm"].value("type", -1), 0) << scene.dump();
  tap("Callback_Alarm_Box_Ok");
  wait_for_screen("Scene_Title", 3);
  tap("Callback_Terms_CHK");
  tap("Callback_Account_Create");

  scene = wait_for_screen("Scene_Account_Create");
  ASSERT_EQ(scene.value("scene", ""), "Scene_Account_Create") << scene.dump();
  type_into("Callback_Menu_Account", "e2e.player@example.com");
  type_into("Callback_Menu_PW_0", "rahasia42");
  type_into("Callback_Menu_PW_1", "rahasia42");
  tap("Callback_Menu_OK");

  scene = wait_for_screen("Scene_Character");
  ASSERT_EQ(scene.value("scene", ""), "Scene_Character") << scene.dump();
  tap("Callback_Menu_Man");
  type_into("Callback_Menu_Nick", "Pemain42");
  tap("Callback_Menu_Year");
  wait_for_screen("Scene_CHAR_Year");
  ok({{"cmd", "tap"}, {"name", "Callback_Menu_Btn"}});  // the first age range
  wait_for_screen("Scene_Character");
  tap("Callback_Menu_Area_0");
  wait_for_screen("Scene_CHAR_Area_0");
  ok({{"cmd", "tap"}, {"name", "Row"}});  // the first province
  wait_for_screen("Scene_Character");
  tap("Callback_Menu_Area_1");
  wait_for_screen("Scene_CHAR_Area_1");
  tap_tagged("Row", 1);  // row 0 of a regency list is its "choose" line
  wait_for_screen("Scene_Character");
  tap("Callback_Menu_OK");

  // "Registered" alarm, then the title logs in with the stored e-mail account.
  scene = wait_for([](const json& s) { return s["alarm"].value("visible", false); });
  ASSERT_EQ(scene["alarm"].value("type", -1), 10) << scene.dump();
  tap("Callback_Alarm_Box_Ok");
  scene = wait_for_screen("Scene_Title", 5);
  ASSERT_EQ(scene.value("step", -9), 5) << scene.dump();

  ok({{"cmd", "tap"}, {"x", 240}, {"y", 300}});
  // The local server's welcome notice, then loading.
  scene = wait_for([&](const json& s) { return s.value("step", -9) == 8 && has_node("Callback_Notice_Yes"); });
  ASSERT_EQ(scene.value("step", -9), 8) << scene.dump();
  const json state = ok({{"cmd", "state"}});
  EXPECT_EQ(state["account"].value("nick", ""), "Pemain42") << state.dump();
  EXPECT_GE(state["account"].value("player_index", -1), 0) << state.dump();
  tap("Callback_Notice_Yes");

  // Loading finishes and the title asks for the lobby, which is not built yet.
  scene = wait_for([](const json& s) { return s.value("step", -9) == -1; });
  EXPECT_EQ(scene.value("scene", ""), "Scene_Title");
  bool lobby_requested = false;
  for (int i = 0; i < 100 && !lobby_requested; ++i) {
    app_.ask({{"cmd", "frames"}, {"n", 6}});
    lobby_requested = app_.log().find("no screen registered for Main") != std::string::npos;
  }
  EXPECT_TRUE(lobby_requested);

  // Nothing the player typed as a password reached a log or a file in the clear.
  EXPECT_EQ(app_.log().find("rahasia42"), std::string::npos);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(app_.dir().path())) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("rahasia42"), std::string::npos) << entry.path();
  }
  ok({{"cmd", "quit"}});
}

}  // namespace
