// The control-port commands against the real director (headless) and the
// showcase scene, stepped frame by frame by the test, with a real client on
// 127.0.0.1. The end-to-end tests drive the whole program the same way; this
// one runs in-process so the sanitizer build covers the command code.
#include "app/Control_Commands.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <iterator>
#include <thread>
#include <vector>

#include "Line_Client.h"
#include "app/App.h"
#include "app/Control_Port.h"
#include "app/Showcase_Scene.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "support/Temp_Dir.h"

namespace {

using nlohmann::json;

// Runs director, scene, command handler and port in one process. The test's own thread plays the
// main thread: a request from the socket is handled only while drive() steps frames, so a client
// may talk to the port only inside drive().
class Control_Commands_Test : public ::testing::Test {
 protected:
  // The search path and the director have to be ready before the scene is created. The port starts
  // last, so no request can arrive before there is a scene to act on. Port 0 lets the system pick
  // a free one, which drive() reads back through port().
  void SetUp() override {
    engine::FileUtils::instance().setWritablePath(dir_.path());
    const std::string assets = app::g_Find_Assets_Dir();
    ASSERT_FALSE(assets.empty());
    engine::FileUtils::instance().addSearchPath(assets + "/showcase");
    engine::DirectorConfig config;
    config.headless = true;
    ASSERT_TRUE(engine::Director::instance().init(config));
    engine::Director::instance().runWithScene(app::Showcase_Scene::scene());
    commands_.on_quit = [this] { quit_ = true; };
    std::string error;
    ASSERT_TRUE(port_.start({"127.0.0.1", 0}, error)) << error;
  }
  // The port goes first, so that no client request is passed on to a director that has already
  // shut down.
  void TearDown() override {
    port_.stop();
    engine::Director::instance().shutdown();
  }

  // Runs `script` on a client thread while this thread steps frames, as the
  // main loop would; bounded so a lost answer fails instead of hanging.
  void drive(const std::function<void(Line_Client&)>& script, float dt = 1.f / 60.f) {
    // Set even when connecting or authenticating failed. The script is then skipped and the
    // captured results keep their initial values, which the checks after drive() turn into
    // failures.
    std::atomic<bool> done{false};
    std::thread client([&] {
      Line_Client c;
      if (c.connect(port_.port()) && c.auth("commands-test")) script(c);
      done = true;
    });
    // At 0.5 ms or more per round the limit is at least 10 s of real time. The scene sees only dt,
    // so simulated time does not depend on the sleep.
    for (int i = 0; i < 20000 && !done; ++i) {
      engine::Director::instance().step(dt);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // After the join the test may read what the script stored without a lock.
    client.join();
  }

  // Gives null when no line came back and a discarded value when the line is not JSON, as parsing
  // is told not to throw.
  static json ask(Line_Client& c, const json& request) {
    const auto line = c.ask(request.dump());
    return line ? json::parse(*line, nullptr, false) : json();
  }

  // Depth-first, a node before its children, so the first match in tree order wins. Null means
  // that no node has the name.
  static json find(const json& node, const std::string& name) {
    if (node.value("name", "") == name) return node;
    for (const auto& child : node.value("children", json::array())) {
      json found = find(child, name);
      if (!found.is_null()) return found;
    }
    return json();
  }

  Temp_Dir dir_;
  app::Control_Commands commands_;
  // Declared after commands_, which its handler calls, so the port is destroyed before it.
  app::Control_Port port_{[this](const json& req, app::Control_Reply reply) { commands_.handle(req, reply); },
                          "commands-test"};
  std::atomic<bool> quit_{false};
};

TEST_F(Control_Commands_Test, InputCommandsChangeTheShowcase) {
  json count_after_tap, star_before, star_after, echo, key, frames0, frames4, unknown;
  drive([&](Line_Client& c) {
    ask(c, {{"cmd", "tap"}, {"name", "Callback_Menu_Count"}});
    count_after_tap = find(ask(c, {{"cmd", "tree"}})["root"], "m_pLabel_Count");
    star_before = find(ask(c, {{"cmd", "tree"}})["root"], "Star");
    // Half the size added to the corner gives the centre, so the drag starts on the star itself.
    const float x = star_before["x"].get<float>() + star_before["w"].get<float>() / 2;
    const float y = star_before["y"].get<float>() + star_before["h"].get<float>() / 2;
    ask(c, {{"cmd", "drag"}, {"x0", x}, {"y0", y}, {"x1", x - 40}, {"y1", y + 30}, {"steps", 4}});
    star_after = find(ask(c, {{"cmd", "tree"}})["root"], "Star");
    ask(c, {{"cmd", "tap"}, {"name", "TextField_Name"}});
    // The newline ends the input and is not part of the echoed text.
    ask(c, {{"cmd", "text"}, {"text", "abc\n"}});
    echo = find(ask(c, {{"cmd", "tree"}})["root"], "m_pLabel_Echo");
    ask(c, {{"cmd", "key"}, {"key", "menu"}});
    key = find(ask(c, {{"cmd", "tree"}})["root"], "m_pLabel_Key");
    frames0 = ask(c, {{"cmd", "frames"}, {"n", 0}});
    frames4 = ask(c, {{"cmd", "frames"}, {"n", 4}});
    unknown = ask(c, {{"cmd", "jump"}});
  });
  EXPECT_EQ(count_after_tap["text"], "Taps: 1");
  // Centres are compared because a change of size about the centre also moves the corner: a width
  // going from 20 to 24 shifts x by -2 but leaves the centre where it was.
  const auto centre = [](const json& n, const char* xy, const char* wh) {
    return n[xy].get<float>() + n[wh].get<float>() / 2;
  };
  EXPECT_NEAR(centre(star_after, "x", "w") - centre(star_before, "x", "w"), -40.f, 1.f);
  EXPECT_NEAR(centre(star_after, "y", "h") - centre(star_before, "y", "h"), 30.f, 1.f);
  EXPECT_EQ(echo["text"], "You typed: abc");
  EXPECT_EQ(key["text"], "Key: menu");
  // At least 4, not exactly 4, since frames also pass between the two requests.
  EXPECT_GE(frames4["frame"].get<int64_t>() - frames0["frame"].get<int64_t>(), 4);
  EXPECT_EQ(unknown, app::g_Control_Error("unknown command \"jump\""));
}

TEST_F(Control_Commands_Test, InputWhileThePausedDirectorDropsItAnswersPaused) {
  json attached;
  // Attaches the text field before the pause, so the later text request has a field to go to and
  // is held back only by the pause.
  drive([&](Line_Client& c) { attached = ask(c, {{"cmd", "tap"}, {"name", "TextField_Name"}}); });
  ASSERT_EQ(attached.value("ok", false), true);

  engine::Director::instance().pause();
  const json requests[] = {
      {{"cmd", "tap"}, {"name", "Callback_Menu_Count"}},
      {{"cmd", "tap"}, {"x", 10}, {"y", 10}},
      {{"cmd", "drag"}, {"x0", 10}, {"y0", 10}, {"x1", 50}, {"y1", 50}, {"steps", 3}},
      {{"cmd", "key"}, {"key", "menu"}},
      {{"cmd", "text"}, {"text", "abc\n"}},
  };
  std::vector<json> answers;
  json count_paused, echo_paused, key_paused;
  drive([&](Line_Client& c) {
    for (const json& r : requests) answers.push_back(ask(c, r));
    // The tree is still answered while paused, which lets the labels be read before resume() could
    // deliver anything late.
    count_paused = find(ask(c, {{"cmd", "tree"}})["root"], "m_pLabel_Count");
    echo_paused = find(ask(c, {{"cmd", "tree"}})["root"], "m_pLabel_Echo");
    key_paused = find(ask(c, {{"cmd", "tree"}})["root"], "m_pLabel_Key");
  });
  engine::Director::instance().resume();
  ASSERT_EQ(answers.size(), std::size(requests));
  for (size_t i = 0; i < answers.size(); ++i) {
    EXPECT_EQ(answers[i], app::g_Control_Error("paused")) << requests[i].dump();
  }
  EXPECT_EQ(count_paused["text"], "Taps: 0");
  EXPECT_NE(echo_paused["text"], "You typed: abc");
  EXPECT_NE(key_paused["text"], "Key: menu");

  json tap, count;
  drive([&](Line_Client& c) {
    tap = ask(c, {{"cmd", "tap"}, {"name", "Callback_Menu_Count"}});
    count = find(ask(c, {{"cmd", "tree"}})["root"], "m_pLabel_Count");
  });
  EXPECT_EQ(tap.value("ok", false), true);
  // One tap, not two: the tap made during the pause was dropped, not kept for later.
  EXPECT_EQ(count["text"], "Taps: 1");
}

TEST_F(Control_Commands_Test, CoordinatesOutsideTheFloatRangeAreRefused) {
  // The largest float is about 3.4e38. 1e39 is a valid double in the JSON but has no finite float
  // value, while 3e38 still fits.
  const struct {
    json request;
    bool ok;
  } cases[] = {
      {{{"cmd", "tap"}, {"x", 1e39}, {"y", 0}}, false},
      {{{"cmd", "tap"}, {"x", 0}, {"y", -1e39}}, false},
      {{{"cmd", "drag"}, {"x0", 0}, {"y0", 0}, {"x1", 1e300}, {"y1", 0}}, false},
      {{{"cmd", "drag"}, {"x0", -1e39}, {"y0", 0}, {"x1", 0}, {"y1", 0}}, false},
      {{{"cmd", "tap"}, {"x", 3e38}, {"y", -3e38}}, true},  // large, but a float
  };
  std::vector<json> answers;
  drive([&](Line_Client& c) {
    for (const auto& k : cases) answers.push_back(ask(c, k.request));
  });
  ASSERT_EQ(answers.size(), std::size(cases));
  for (size_t i = 0; i < answers.size(); ++i) {
    SCOPED_TRACE(cases[i].request.dump());
    // The default is the opposite of the expected value, so an answer without "ok" fails in either
    // case.
    EXPECT_EQ(answers[i].value("ok", !cases[i].ok), cases[i].ok);
    if (!cases[i].ok) {
      EXPECT_TRUE(answers[i].contains("error"));
    }
  }
}

TEST_F(Control_Commands_Test, EchoIsShownAfterASecondInputEndsDuringItsBlink) {
  // Short frames, so the second input lands in the first blink's hidden
  // phase (0.1 s) even when a few frames pass between requests.
  const float dt = 0.002f;
  json first, second, echo;
  drive(
      [&](Line_Client& c) {
        ask(c, {{"cmd", "tap"}, {"name", "TextField_Name"}});
        first = ask(c, {{"cmd", "text"}, {"text", "a\n"}});
        ask(c, {{"cmd", "tap"}, {"name", "TextField_Name"}});
        second = ask(c, {{"cmd", "text"}, {"text", "b\n"}});
        // 400 frames of 0.002 s are 0.8 s of scene time.
        ask(c, {{"cmd", "frames"}, {"n", 400}});  // both blinks are over
        echo = find(ask(c, {{"cmd", "tree"}})["root"], "m_pLabel_Echo");
      },
      dt);
  EXPECT_EQ(first, json({{"ok", true}}));
  EXPECT_EQ(second, json({{"ok", true}}));
  EXPECT_EQ(echo["text"].get<std::string>().rfind("You typed: ", 0), 0u) << echo["text"];
  EXPECT_EQ(echo["visible"], true);
}

TEST_F(Control_Commands_Test, QuitAnswersThenEndsAndScreenshotWritesAFile) {
  json shot, bad_shot, quit;
  const std::string path = dir_.path() + "/frame.png";
  drive([&](Line_Client& c) {
    shot = ask(c, {{"cmd", "screenshot"}, {"path", path}});
    // A path that is not a string must be refused with an answer, leaving the connection usable
    // for the quit that follows.
    bad_shot = ask(c, {{"cmd", "screenshot"}, {"path", 7}});
    quit = ask(c, {{"cmd", "quit"}});
  });
  EXPECT_EQ(shot, json({{"ok", true}}));
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(bad_shot.value("ok", true), false);
  EXPECT_EQ(quit, json({{"ok", true}}));
  // No frames are stepped any more. The quit callback may come after the client has read its
  // answer, so it gets about 2 s.
  for (int i = 0; i < 2000 && !quit_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(quit_);
}

}  // namespace
