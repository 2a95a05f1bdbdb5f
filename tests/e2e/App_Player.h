// App_Player: plays the desktop program through its control port the way a
// person would: waits for screens, taps named buttons, types into fields.
// Every wait is bounded in frames; a failed step records a test failure.
//
//   App_Player player;
//   ASSERT_TRUE(player.app().start({}, /*game=*/true));
//   player.wait_for_screen("Scene_Title", 9);
//   player.tap("Callback_Button");
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "e2e/App_Driver.h"

class App_Player {
 public:
  using json = nlohmann::json;

  App_Driver& app() { return app_; }

  json ok(const json& request) {
    const json answer = app_.ask(request);
    EXPECT_EQ(answer.value("ok", false), true) << request.dump() << " -> " << answer.dump();
    return answer;
  }

  void frames(int n) { ok({{"cmd", "frames"}, {"n", n}}); }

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
  // The screen (and step, unless -2) is running, no alarm shows and it takes touches.
  json wait_for_screen(const std::string& screen, int step = -2, int max_frames = 3600) {
    return wait_for(
        [&](const json& s) {
          return s.value("scene", "") == screen && (step == -2 || s.value("step", -9) == step) &&
                 !s["alarm"].value("visible", false) && s.value("touch", false);
        },
        max_frames);
  }
  // An alarm box shows; the scene answer (its "alarm" holds type and text).
  json wait_for_alarm(int max_frames = 600) {
    return wait_for([](const json& s) { return s["alarm"].value("visible", false); }, max_frames);
  }

  json tree() { return app_.ask({{"cmd", "tree"}}); }
  // The first visible node named `name` (with `tag` unless it is -99), or null json.
  json node(const std::string& name, int tag = -99) { return node_in(tree(), name, tag); }
  // The same in a tree answer already taken.
  static json node_in(const json& t, const std::string& name, int tag = -99) {
    std::function<const json*(const json&)> find = [&](const json& n) -> const json* {
      if (n.value("name", "") == name && (tag == -99 || n.value("tag", -99) == tag) && n.value("visible", false)) {
        return &n;
      }
      if (!n.contains("children")) return nullptr;
      for (const json& child : n["children"]) {
        if (const json* found = find(child)) return found;
      }
      return nullptr;
    };
    const json* found = t.contains("root") ? find(t["root"]) : nullptr;
    return found ? *found : json();
  }
  bool has_node(const std::string& name, int tag = -99) { return !node(name, tag).is_null(); }
  // Lets frames run until the visible node exists; false after `max_frames`.
  bool wait_for_node(const std::string& name, int tag = -99, int max_frames = 600) {
    for (int run = 0; run <= max_frames; run += 6) {
      if (has_node(name, tag)) return true;
      frames(6);
    }
    return false;
  }

  void tap(const std::string& name) {
    ok({{"cmd", "tap"}, {"name", name}});
    frames(6);
  }
  // The lobby, running and taking touches once its event popups (which hold
  // the input while they show) are answered.
  json wait_for_lobby(int max_frames = 3600) {
    wait_for([](const json& s) { return s.value("scene", "") == "Scene_Main" && !s.value("waiting", false); },
             max_frames);
    answer_event_popups();
    return wait_for_screen("Scene_Main", -2, max_frames);
  }
  // The lobby's event popups answered as a player would: the day's
  // attendance reward taken, the review offer declined (it comes back on the
  // next lobby entry). Nothing happens when neither shows.
  void answer_event_popups() {
    frames(6);
    for (const char* button : {"Callback_Attendance_Menu_OK", "Callback_Review_Box_No"}) {
      if (!has_node(button)) continue;
      tap(button);
      frames(20);  // it shrinks away and gives the input back
    }
  }
  // Taps the centre of the visible node `name` whose tag is `tag`.
  void tap_tagged(const std::string& name, int tag) {
    const json n = node(name, tag);
    ASSERT_FALSE(n.is_null()) << name << " " << tag;
    const double x = n["x"].get<double>() + n["w"].get<double>() / 2;
    const double y = n["y"].get<double>() + n["h"].get<double>() / 2;
    ok({{"cmd", "tap"}, {"x", x}, {"y", y}});
    frames(6);
  }
  void type_into(const std::string& field_button, const std::string& text) {
    tap(field_button);
    ok({{"cmd", "text"}, {"text", text + "\n"}});
    frames(3);
  }
  void screenshot(const std::string& path) { ok({{"cmd", "screenshot"}, {"path", path}}); }

  // Past the login's welcome notice into the lobby.
  void enter_lobby() {
    tap("Callback_Notice_Yes");
    const json scene = wait_for_lobby();
    ASSERT_EQ(scene.value("scene", ""), "Scene_Main") << scene.dump();
  }
  // Lobby -> room list (after the OX button's fly-in), its list received.
  void open_room_list() {
    tap("Callback_Menu_OX");
    const json scene = wait_for_screen("Scene_Room_list");
    ASSERT_EQ(scene.value("scene", ""), "Scene_Room_list") << scene.dump();
    ASSERT_TRUE(wait_for([](const json& s) { return s.value("touch", false); }).value("touch", false));
  }
  // The text of every visible label of the running screen, in tree order.
  std::vector<std::string> visible_texts() {
    std::vector<std::string> texts;
    std::function<void(const json&)> walk = [&](const json& n) {
      if (!n.value("visible", false)) return;
      if (n.contains("text")) texts.push_back(n.value("text", ""));
      if (n.contains("children")) {
        for (const json& child : n["children"]) walk(child);
      }
    };
    const json t = tree();
    if (t.contains("root")) walk(t["root"]);
    return texts;
  }

  // From a fresh data directory: patch, the first channel, a new e-mail
  // account, a male character named `nick`, the "registered" alarm and
  // touch-to-start, up to the login's welcome notice (title step 8).
  void create_player(const std::string& email, const std::string& password, const std::string& nick) {
    json scene = wait_for_screen("Scene_Title", 9);
    ASSERT_EQ(scene.value("step", -9), 9) << scene.dump();
    ASSERT_TRUE(wait_for_node("Callback_Button", -99, 3600));

    tap("Callback_Button");  // the first open channel
    scene = wait_for_screen("Scene_Title", 3);
    ASSERT_EQ(scene.value("step", -9), 3) << scene.dump();
    ASSERT_TRUE(has_node("Callback_Account_Create"));

    // Creating an account needs the agreement first.
    tap("Callback_Account_Create");
    scene = wait_for_alarm(120);
    EXPECT_EQ(scene["alarm"].value("type", -1), 0) << scene.dump();
    tap("Callback_Alarm_Box_Ok");
    wait_for_screen("Scene_Title", 3);
    tap("Callback_Terms_CHK");
    tap("Callback_Account_Create");

    scene = wait_for_screen("Scene_Account_Create");
    ASSERT_EQ(scene.value("scene", ""), "Scene_Account_Create") << scene.dump();
    type_into("Callback_Menu_Account", email);
    type_into("Callback_Menu_PW_0", password);
    type_into("Callback_Menu_PW_1", password);
    tap("Callback_Menu_OK");

    scene = wait_for_screen("Scene_Character");
    ASSERT_EQ(scene.value("scene", ""), "Scene_Character") << scene.dump();
    tap("Callback_Menu_Man");
    type_into("Callback_Menu_Nick", nick);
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
    scene = wait_for_alarm(3600);
    ASSERT_EQ(scene["alarm"].value("type", -1), 10) << scene.dump();
    tap("Callback_Alarm_Box_Ok");
    scene = wait_for_screen("Scene_Title", 5);
    ASSERT_EQ(scene.value("step", -9), 5) << scene.dump();

    ok({{"cmd", "tap"}, {"x", 240}, {"y", 300}});
    // The local server's welcome notice.
    scene = wait_for([&](const json& s) { return s.value("step", -9) == 8 && has_node("Callback_Notice_Yes"); });
    ASSERT_EQ(scene.value("step", -9), 8) << scene.dump();
  }

  // Answers the alarm box that shows with `button`; its text.
  std::string answer_alarm(const std::string& button = "Callback_Alarm_Box_Ok") {
    const json scene = wait_for_alarm();
    EXPECT_TRUE(scene["alarm"].value("visible", false)) << scene.dump();
    frames(6);
    tap(button);
    frames(12);
    return scene["alarm"].value("text", "");
  }
  // From the lobby: asks `nick` for friendship through the friend search;
  // the answer box's text.
  std::string ask_friendship(const std::string& nick) {
    tap("Tab_Friends");
    tap("Callback_Menu_Friend_Find");
    type_into("Callback_Friend_Find_Input", nick);
    tap("Callback_Friend_Find_OK");
    return answer_alarm();
  }
  // Both in their lobbies: `asker` finds `other` by his nickname, `other`
  // accepts in his post box; both end in a fresh lobby whose friend strip
  // lists the other.
  static void become_friends(App_Player& asker, App_Player& other, const std::string& other_nick) {
    EXPECT_EQ(asker.ask_friendship(other_nick), "Permintaan teman sudah dikirim");
    for (App_Player* p : {&other, &asker}) {
      p->tap("Callback_Menu_Post");
      p->wait_for_screen("Scene_Post");
      if (p == &other) {
        ASSERT_TRUE(other.wait_for_node("Callback_Post_Read"));
        other.tap("Callback_Post_Read");
        ASSERT_TRUE(other.wait_for_node("Callback_Post_Accept"));
        other.tap("Callback_Post_Accept");
        other.answer_alarm();
        other.wait_for_screen("Scene_Post");
      }
      p->tap("Callback_Menu_Quit");
      p->wait_for_lobby();
    }
  }

 private:
  App_Driver app_;
};
