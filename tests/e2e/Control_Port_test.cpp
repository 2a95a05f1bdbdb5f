// The desktop program driven through its control port, command by command.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "e2e/App_Driver.h"

namespace {

using nlohmann::json;

// Fetches a new snapshot on each call, because an earlier tree does not follow the program. A
// refused request is recorded with EXPECT and the test goes on with whatever came back.
json tree_of(App_Driver& app) {
  const json answer = app.ask({{"cmd", "tree"}});
  EXPECT_EQ(answer.value("ok", false), true) << answer.dump();
  // `answer` is const, and operator[] on a const json object with an absent key is undefined
  // behaviour, so the key is checked first. Without a root the caller gets a null json.
  return answer.contains("root") ? answer["root"] : json();
}

// The node `name` in a fresh tree (an empty object when it is missing).
json node_named(App_Driver& app, const std::string& name) {
  // The tree stays in a local because `found` is used as a pointer into it. The return copies the
  // node out before the tree is destroyed.
  const json root = tree_of(app);
  const json* found = g_Find_Node(root, name);
  EXPECT_NE(found, nullptr) << name;
  // An empty object rather than null, because json::value() throws on anything that is not an
  // object. Callers such as text_of then get their default, and the failure is already recorded
  // above.
  return found ? *found : json::object();
}

std::string text_of(App_Driver& app, const std::string& name) { return node_named(app, name).value("text", ""); }

// Searches depth first through nested objects and arrays and stops at the first match. Only key
// names are compared, so a string value equal to `key` does not count, and a scalar ends the
// recursion with false.
bool contains_key(const json& j, const std::string& key) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == key || contains_key(it.value(), key)) return true;
    }
  } else if (j.is_array()) {
    for (const auto& e : j) {
      if (contains_key(e, key)) return true;
    }
  }
  return false;
}

// GoogleTest builds a new fixture for each test, so each starts its own program and no taps, text
// or connections carry over from one test to the next.
class Control_Port_E2E : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body, so the tests can assume a running program. TearDown
  // still runs and prints the log.
  void SetUp() override { ASSERT_TRUE(app_.start()) << app_.log(); }
  void TearDown() override {
    if (HasFailure()) std::cerr << "--- program log ---\n" << app_.log() << "\n";
  }
  // Sends a request that must succeed. The default for "ok" is false, so an answer without that
  // field fails as well.
  json ok(const json& request) {
    const json answer = app_.ask(request);
    EXPECT_EQ(answer.value("ok", false), true) << request.dump() << " -> " << answer.dump();
    return answer;
  }
  // The counterpart of ok(): here the default is true, so an answer without "ok" does not pass as
  // a refusal. A refusal must also carry an error string.
  json refused(const json& request) {
    const json answer = app_.ask(request);
    EXPECT_EQ(answer.value("ok", true), false) << request.dump() << " -> " << answer.dump();
    EXPECT_TRUE(answer.contains("error") && answer["error"].is_string()) << answer.dump();
    return answer;
  }
  App_Driver app_;
};

TEST_F(Control_Port_E2E, SceneNamesTheShowcase) {
  const json answer = ok({{"cmd", "scene"}});
  EXPECT_EQ(answer["scene"], "Showcase_Scene");
}

TEST_F(Control_Port_E2E, TreeDescribesEveryNodeInWindowPoints) {
  const json root = tree_of(app_);
  EXPECT_EQ(root["type"], "Showcase_Scene");
  for (const char* key : {"type", "name", "tag", "visible", "enabled", "x", "y", "w", "h", "z", "text", "children"}) {
    EXPECT_TRUE(root.contains(key)) << key;
  }
  // Other expectations rest on this size: a title with y above 600 lies in the top quarter of an
  // 800 point high window.
  EXPECT_EQ(root["w"], 480);
  EXPECT_EQ(root["h"], 800);

  const json title = node_named(app_, "m_pLabel_Title");
  EXPECT_EQ(title["type"], "LabelTTF");
  EXPECT_EQ(title["text"], "Triviora engine showcase");
  EXPECT_EQ(title["visible"], true);
  // Near the top of the window: y grows upwards.
  EXPECT_GT(title["y"].get<double>(), 600.0);

  const json count = node_named(app_, "Callback_Menu_Count");
  EXPECT_EQ(count["enabled"], true);
  EXPECT_GT(count["w"].get<double>(), 0.0);
  EXPECT_EQ(node_named(app_, "Callback_Menu_Disabled")["enabled"], false);
}

TEST_F(Control_Port_E2E, TapByNameAndByPointPressTheButton) {
  EXPECT_EQ(text_of(app_, "m_pLabel_Count"), "Taps: 0");
  ok({{"cmd", "tap"}, {"name", "Callback_Menu_Count"}});
  EXPECT_EQ(text_of(app_, "m_pLabel_Count"), "Taps: 1");

  const json button = node_named(app_, "Callback_Menu_Count");
  // x and y are the node's lower left corner, so the centre is half the size further on: a button
  // at x 100 with w 80 would be tapped at 140.
  const double cx = button["x"].get<double>() + button["w"].get<double>() / 2;
  const double cy = button["y"].get<double>() + button["h"].get<double>() / 2;
  ok({{"cmd", "tap"}, {"x", cx}, {"y", cy}});
  EXPECT_EQ(text_of(app_, "m_pLabel_Count"), "Taps: 2");

  // A tap beside the button does nothing; a disabled button does nothing.
  ok({{"cmd", "tap"}, {"x", 2}, {"y", cy}});
  // Tapping a disabled button by name is still answered with ok. Only the unchanged count shows
  // that the press had no effect, unlike a name that is not in the tree, which is an error.
  ok({{"cmd", "tap"}, {"name", "Callback_Menu_Disabled"}});
  EXPECT_EQ(text_of(app_, "m_pLabel_Count"), "Taps: 2");

  refused({{"cmd", "tap"}, {"name", "No_Such_Node"}});
  // A coordinate must be a number, and a tap needs either a name or a point.
  refused({{"cmd", "tap"}, {"x", "left"}, {"y", 3}});
  refused({{"cmd", "tap"}});
}

TEST_F(Control_Port_E2E, VisibleFollowsAncestorsAndHiddenNodesCannotBeTapped) {
  ok({{"cmd", "tap"}, {"name", "Callback_Menu_Toggle"}});
  // Hidden nodes remain in the tree. If the star were missing, the empty object would yield null
  // here, which is not equal to false, so a missing node cannot pass for a hidden one.
  EXPECT_EQ(node_named(app_, "Star")["visible"], false);
  // The star's own child is hidden with it although its own flag is set.
  EXPECT_EQ(node_named(app_, "Star_Glow")["visible"], false);
  // A hidden node is refused outright, whereas a disabled one accepts the tap and ignores it.
  refused({{"cmd", "tap"}, {"name", "Star"}});
  ok({{"cmd", "tap"}, {"name", "Callback_Menu_Toggle"}});
  EXPECT_EQ(node_named(app_, "Star")["visible"], true);
  EXPECT_EQ(node_named(app_, "Star_Glow")["visible"], true);
}

TEST_F(Control_Port_E2E, DragMovesTheStar) {
  const json before = node_named(app_, "Star");
  const double cx = before["x"].get<double>() + before["w"].get<double>() / 2;
  const double cy = before["y"].get<double>() + before["h"].get<double>() / 2;
  // The drag starts at the star's centre so that the touch lands on it. With y growing upwards, cy
  // - 90 is a point further down the window.
  ok({{"cmd", "drag"}, {"x0", cx}, {"y0", cy}, {"x1", cx + 60}, {"y1", cy - 90}, {"steps", 6}});
  const json after = node_named(app_, "Star");
  const double ax = after["x"].get<double>() + after["w"].get<double>() / 2;
  const double ay = after["y"].get<double>() + after["h"].get<double>() / 2;
  // Centres are compared, with one point of tolerance for rounding on the way.
  EXPECT_NEAR(ax - cx, 60.0, 1.0);
  EXPECT_NEAR(ay - cy, -90.0, 1.0);

  // All four coordinates are required, and a drag of zero steps is refused.
  refused({{"cmd", "drag"}, {"x0", 1}, {"y0", 1}, {"x1", 2}});
  refused({{"cmd", "drag"}, {"x0", 1}, {"y0", 1}, {"x1", 2}, {"y1", 2}, {"steps", 0}});
}

TEST_F(Control_Port_E2E, KeysReachTheScene) {
  ok({{"cmd", "key"}, {"key", "back"}});
  EXPECT_EQ(text_of(app_, "m_pLabel_Key"), "Key: back");
  ok({{"cmd", "key"}, {"key", "menu"}});
  EXPECT_EQ(text_of(app_, "m_pLabel_Key"), "Key: menu");
  // A key name the port does not accept is an error, as is a request without a key.
  refused({{"cmd", "key"}, {"key", "home"}});
  refused({{"cmd", "key"}});
}

TEST_F(Control_Port_E2E, TextGoesIntoTheTappedField) {
  // Nothing is attached before the field is tapped.
  refused({{"cmd", "text"}, {"text", "early"}});
  ok({{"cmd", "tap"}, {"name", "TextField_Name"}});
  // Successive texts are appended to the field, and the trailing space of the first must survive
  // to give "Halo dunia".
  ok({{"cmd", "text"}, {"text", "Halo "}});
  ok({{"cmd", "text"}, {"text", "dunia"}});
  EXPECT_EQ(text_of(app_, "TextField_Name"), "Halo dunia");
  ok({{"cmd", "text"}, {"text", "\n"}});
  EXPECT_EQ(text_of(app_, "m_pLabel_Echo"), "You typed: Halo dunia");
  // "\n" ended the input: the keyboard is off again.
  refused({{"cmd", "text"}, {"text", "late"}});
  refused({{"cmd", "text"}, {"text", 5}});
}

TEST_F(Control_Port_E2E, FramesAnswersAfterThatManyFrames) {
  // Zero frames is a valid request and gives the starting frame number.
  const json first = ok({{"cmd", "frames"}, {"n", 0}});
  const json second = ok({{"cmd", "frames"}, {"n", 5}});
  ASSERT_TRUE(first.contains("frame") && second.contains("frame"));
  // At least five, not exactly five, since the program may draw further frames between the two
  // requests.
  EXPECT_GE(second["frame"].get<int64_t>() - first["frame"].get<int64_t>(), 5);
  refused({{"cmd", "frames"}, {"n", -1}});
  refused({{"cmd", "frames"}, {"n", "many"}});
}

TEST_F(Control_Port_E2E, StateHasNoPasswords) {
  const json answer = ok({{"cmd", "state"}});
  // The check goes by key name at any depth, so renaming either field in the program means
  // changing the name here too.
  EXPECT_FALSE(contains_key(answer, "m_PW"));
  EXPECT_FALSE(contains_key(answer, "m_PW_Re"));
}

TEST_F(Control_Port_E2E, ScreenshotWritesAPng) {
  const std::string path = app_.dir().path() + "/shot.png";
  ok({{"cmd", "screenshot"}, {"path", path}});
  std::ifstream in(path, std::ios::binary);
  // The buffer starts as eight zero bytes, so a missing or shorter file fails the comparison with
  // the PNG signature. The file is read straight after the answer, so it must be complete by then.
  std::string head(8, '\0');
  in.read(head.data(), 8);
  EXPECT_EQ(head, std::string("\x89PNG\r\n\x1a\n", 8));
  refused({{"cmd", "screenshot"}});
  refused({{"cmd", "screenshot"}, {"path", app_.dir().path() + "/no/such/dir/shot.png"}});
}

TEST_F(Control_Port_E2E, BadRequestsGetErrorsAndTheConnectionStaysUsable) {
  // Sent as raw text, because a request built as a json value would always be well formed. The
  // last request of the test uses the same connection.
  EXPECT_EQ(app_.ask_line("{not json").value("ok", true), false);
  refused({{"cmd", "fly"}});
  refused({{"nocmd", 1}});
  EXPECT_EQ(ok({{"cmd", "scene"}})["scene"], "Showcase_Scene");
}

TEST_F(Control_Port_E2E, QuitAnswersThenTheProgramExitsZero) {
  ok({{"cmd", "quit"}});
  // Waiting for the exit comes before reading the log file, since the line about stopping is
  // written during shutdown.
  EXPECT_EQ(app_.wait_exit(), 0);
  const std::string log_path = app_.data_dir() + "/client.log";
  std::ifstream in(log_path);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("App: stopped"), std::string::npos) << log;
}

TEST_F(Control_Port_E2E, AnotherClientIsServedAfterTheFirstLeaves) {
  ok({{"cmd", "scene"}});
  app_.client().close();
  Line_Client second;
  ASSERT_TRUE(second.connect(app_.port()));
  // Each connection has to present the token itself; the first client's authentication does not
  // carry over.
  ASSERT_TRUE(second.auth(app_.token()));
  const auto line = second.ask("{\"cmd\":\"scene\"}");
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(json::parse(*line, nullptr, false).value("scene", ""), "Showcase_Scene");
}

TEST_F(Control_Port_E2E, TheTokenFileIsPrivateAndAClientWithoutTheTokenIsRefused) {
  const std::string file = app_.data_dir() + "/control.token";
  ASSERT_TRUE(std::filesystem::exists(file));
  // Masking with perms::all also covers the set-id and sticky bits, so the mode must be exactly
  // 0600 for the file, and 0700 for the directory below.
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(std::filesystem::status(app_.data_dir()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  EXPECT_EQ(app_.token().size(), 32u);
  app_.client().close();
  // One stranger skips authentication and the other sends a wrong token. Both must get the
  // identical answer, which does not tell which of the two went wrong.
  for (const std::string& first :
       {std::string("{\"cmd\":\"state\"}"), std::string("{\"cmd\":\"auth\",\"token\":\"guess\"}")}) {
    Line_Client stranger;
    ASSERT_TRUE(stranger.connect(app_.port()));
    const auto line = stranger.ask(first);
    ASSERT_TRUE(line.has_value());
    // With exceptions turned off, a malformed line parses to a discarded value, which compares
    // unequal and fails the test normally.
    EXPECT_EQ(json::parse(*line, nullptr, false), json({{"ok", false}, {"error", "auth required"}}));
    EXPECT_FALSE(stranger.read_line(std::chrono::milliseconds(500)).has_value()) << "closed";
  }
  // The refused strangers must not stop the port from serving a client that has the token.
  Line_Client owner;
  ASSERT_TRUE(owner.connect(app_.port()));
  ASSERT_TRUE(owner.auth(app_.token()));
  EXPECT_EQ(json::parse(*owner.ask("{\"cmd\":\"scene\"}"), nullptr, false).value("ok", false), true);
}

// A plain TEST, because the fixture's SetUp would already have started a program without these
// arguments.
TEST(Program_E2E, AGivenControlTokenIsUsedAndNotWrittenToAFile) {
  App_Driver app;
  ASSERT_TRUE(app.start({"--control-token", "my-own-token-42"})) << app.log();
  EXPECT_EQ(app.ask({{"cmd", "scene"}}).value("ok", false), true);
  EXPECT_FALSE(std::filesystem::exists(app.data_dir() + "/control.token"));
  EXPECT_EQ(app.log().find("my-own-token-42"), std::string::npos) << "never logged";
}

// The program ends as cleanly on SIGINT/SIGTERM as on quit.
TEST(Program_E2E, SignalsEndTheProgramCleanly) {
  for (int sig : {SIGTERM, SIGINT}) {
    App_Driver app;
    ASSERT_TRUE(app.start()) << app.log();
    // An answered frame request shows that the program is up and drawing before the signal is
    // sent.
    EXPECT_EQ(app.ask({{"cmd", "frames"}, {"n", 1}}).value("ok", false), true);
    ASSERT_TRUE(app.child().signal(sig));
    // A process killed by the signal's default action has no exit status of zero, so the program
    // has to catch the signal and return normally.
    EXPECT_EQ(app.wait_exit(), 0) << "signal " << sig << "\n" << app.log();
    EXPECT_NE(app.log().find("App: stopped"), std::string::npos) << app.log();
  }
}

TEST(Program_E2E, BadSettingsExitNonZeroWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    // A fragment that standard error must contain, so that the exit is tied to the setting under
    // test and not to some other failure.
    const char* says;
  };
  Temp_Dir dir;
  const std::string broken = dir.write("broken.toml", "window = [480\n");
  // In turn: a size that is not a number, a port above 65535, a control address that is not
  // loopback, and a file whose array is never closed.
  const Case cases[] = {
      {{"--window", "abc"}, "--window"},
      {{"--server", "10.0.0.1:70000"}, "--server"},
      {{"--control", "0.0.0.0:0"}, "loopback"},
      {{"--config", broken}, "malformed"},
  };
  for (const Case& c : cases) {
    // Never started; it only supplies the environment for the child, which is run directly because
    // start-up is meant to fail.
    App_Driver env_source;
    Child_Process child;
    std::vector<std::string> args{"--headless", "--data-dir", dir.path() + "/data"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The cases share err.txt, but Child_Process opens it with O_TRUNC, so each case sees only its
    // own messages.
    ASSERT_TRUE(child.start(TRIVIORA_EXE, args, env_source.environment(), dir.path() + "/err.txt"));
    // If the program wrongly keeps running, the wait gives nullopt after a minute, the assertion
    // fails and the child's destructor kills it.
    const auto code = child.wait_exit(std::chrono::seconds(60));
    ASSERT_TRUE(code.has_value()) << c.args[0];
    EXPECT_NE(*code, 0) << c.args[0];
    EXPECT_NE(child.stderr_text().find(c.says), std::string::npos) << child.stderr_text();
  }
}

TEST(Program_E2E, ControlPortInUseIsAStartError) {
  App_Driver first;
  ASSERT_TRUE(first.start()) << first.log();
  Temp_Dir dir;
  Child_Process second;
  // The second program gets its own data directory, so the port held by the first is what they
  // collide on.
  ASSERT_TRUE(second.start(
      TRIVIORA_EXE,
      {"--headless", "--data-dir", dir.path() + "/data", "--control", "127.0.0.1:" + std::to_string(first.port())},
      first.environment(), dir.path() + "/err.txt"));
  const auto code = second.wait_exit(std::chrono::seconds(60));
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 1);
  EXPECT_NE(second.stderr_text().find("cannot listen"), std::string::npos) << second.stderr_text();
  // The first program is not disturbed.
  EXPECT_EQ(first.ask({{"cmd", "scene"}}).value("ok", false), true);
}

TEST(Program_E2E, SecretsAreNotLogged) {
  App_Driver app;
  const std::string config = app.dir().write("settings.toml",
                                             "ad_secret_key = \"0f302ba7fce5c04c\"\n"
                                             "google_password_marker = \"GOOGLE-MARK-XYZ\"\n"
                                             "facebook_password_marker = \"FACEBOOK-MARK-XYZ\"\n");
  std::filesystem::permissions(config, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ASSERT_TRUE(app.start({"--config", config})) << app.log();
  EXPECT_EQ(app.ask({{"cmd", "quit"}}).value("ok", false), true);
  // The program has ended before its log file is read, so the search covers shutdown as well as
  // start-up.
  EXPECT_EQ(app.wait_exit(), 0);
  std::ifstream in(app.data_dir() + "/client.log");
  const std::string file_log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The output captured by the driver and the log file are searched separately, since a secret
  // could appear in just one of them.
  for (const std::string& log : {app.log(), file_log}) {
    // This line proves that the settings file was read. Without it the searches below would also
    // pass if the file had been ignored.
    EXPECT_NE(log.find("ad secret key: (set)"), std::string::npos) << log;
    for (const char* secret : {"0f302ba7fce5c04c", "GOOGLE-MARK-XYZ", "FACEBOOK-MARK-XYZ"}) {
      EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
  }
}

}  // namespace
