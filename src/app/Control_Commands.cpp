/*
 * Turns one parsed request into scene queries, injected input or a screenshot on the main thread,
 * and reports the outcome through the reply passed in with it. handle() compares the command name
 * with the known ones in turn and checks the fields first, so a malformed request injects nothing.
 * Commands that need no further frames answer before handle() returns. A drag or a wait for frames
 * keeps a copy of the reply and carries on from functions that post their own successor to the
 * main thread. Those functions hold a weak pointer to life_ and stop silently once this object is
 * gone.
 */
#include "app/Control_Commands.h"

#include <cmath>
#include <limits>
#include <string>

#include "app/Node_Tree_Json.h"
#include "app/State_Json.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/MainThread.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace app {
namespace {

using nlohmann::json;

json ok_answer() { return {{"ok", true}}; }

// Input dropped by a paused director must not be answered as delivered.
json paused_error() { return g_Control_Error("paused"); }

// A number field that fits a float, or false (a larger double converted to
// float is undefined behaviour).
bool number_field(const json& request, const char* key, float& out) {
  // contains() has to come first: operator[] on a const JSON object is undefined behaviour when
  // the key is missing.
  if (!request.contains(key) || !request[key].is_number()) return false;
  const double v = request[key].get<double>();
  // 1e39, for example, is a finite double but lies above the float maximum of about 3.4e38, so it
  // is refused and `out` keeps its old value.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(v);
  return true;
}

bool string_field(const json& request, const char* key, std::string& out) {
  if (!request.contains(key) || !request[key].is_string()) return false;
  out = request[key].get<std::string>();
  return true;
}

bool integer_field(const json& request, const char* key, int64_t& out) {
  // 10.0 is refused although it is whole, because it parses as a floating-point number. An
  // unsigned value above the int64_t range converts to a negative one, which the callers' lower
  // bounds then reject.
  if (!request.contains(key) || !request[key].is_number_integer()) return false;
  out = request[key].get<int64_t>();
  return true;
}

}  // namespace

Control_Commands::Control_Commands() = default;
Control_Commands::~Control_Commands() = default;

void Control_Commands::handle(const json& request, const Control_Reply& reply) {
  engine::Director& director = engine::Director::instance();
  // value() throws if "cmd" holds something other than a string, so the caller must have checked
  // that, as Control_Port::answer_line() does.
  const std::string cmd = request.value("cmd", "");
  engine::Scene* scene = director.runningScene();

  if (cmd == "scene") {
    if (!scene) return reply.send(g_Control_Error("no scene is running"));
    json answer = ok_answer();
    answer["scene"] = scene->typeName();
    // The hook runs last and gets the filled answer, so a field it sets under an existing key
    // replaces that value.
    if (scene_fields_) scene_fields_(answer);
    return reply.send(std::move(answer));
  }

  if (cmd == "tree") {
    if (!scene) return reply.send(g_Control_Error("no scene is running"));
    json answer = ok_answer();
    answer["root"] = g_Node_Tree_Json(*scene);
    return reply.send(std::move(answer));
  }

  if (cmd == "tap") {
    engine::Vec2 point{};
    // A name takes precedence: "x" and "y" are not even read when both forms are present.
    if (request.contains("name")) {
      std::string name;
      if (!string_field(request, "name", name)) return reply.send(g_Control_Error("\"name\" must be a string"));
      const engine::Node* node = scene ? g_Find_Visible_Node(*scene, name) : nullptr;
      if (!node) return reply.send(g_Control_Error("no visible node named \"" + name + "\""));
      // A box at (100, 40) measuring 60 by 20 gives the point (130, 50).
      const engine::Rect box = node->worldBoundingBox();
      point = engine::Vec2{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    } else if (!number_field(request, "x", point.x) || !number_field(request, "y", point.y)) {
      return reply.send(g_Control_Error("tap needs numbers \"x\" and \"y\", or a \"name\""));
    }
    const int id = next_touch_id_++;
    // The first injection decides: if it is dropped, no Ended follows for a touch that never
    // began.
    if (!director.injectTouch(engine::TouchPhase::Began, id, point)) return reply.send(paused_error());
    director.injectTouch(engine::TouchPhase::Ended, id, point);
    json answer = ok_answer();
    answer["x"] = point.x;
    answer["y"] = point.y;
    return reply.send(std::move(answer));
  }

  if (cmd == "drag") {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!number_field(request, "x0", x0) || !number_field(request, "y0", y0) || !number_field(request, "x1", x1) ||
        !number_field(request, "y1", y1)) {
      return reply.send(g_Control_Error("drag needs numbers \"x0\", \"y0\", \"x1\" and \"y1\""));
    }
    int64_t steps = 10;
    if (request.contains("steps") && !integer_field(request, "steps", steps)) {
      return reply.send(g_Control_Error("\"steps\" must be an integer"));
    }
    // Checked while still 64 bits wide, before the cast to int. The lower bound also keeps
    // drag_step() from dividing by zero.
    if (steps < 1 || steps > k_Max_Drag_Steps) {
      return reply.send(g_Control_Error("\"steps\" must be from 1 to " + std::to_string(k_Max_Drag_Steps)));
    }
    const int id = next_touch_id_++;
    if (!director.injectTouch(engine::TouchPhase::Began, id, engine::Vec2{x0, y0})) {
      return reply.send(paused_error());
    }
    // One move a frame, as a finger would, so per-frame code sees the drag.
    drag_step(id, 1, static_cast<int>(steps), x0, y0, x1, y1, reply);
    return;
  }

  if (cmd == "key") {
    std::string key;
    // The result can be ignored: a missing or non-string field leaves `key` empty, which the next
    // test rejects.
    string_field(request, "key", key);
    if (key != "back" && key != "menu") {
      return reply.send(g_Control_Error("\"key\" must be \"back\" or \"menu\""));
    }
    if (!director.injectKey(key == "back" ? engine::KeyCode::Back : engine::KeyCode::Menu)) {
      return reply.send(paused_error());
    }
    return reply.send(ok_answer());
  }

  if (cmd == "text") {
    std::string text;
    if (!string_field(request, "text", text)) return reply.send(g_Control_Error("\"text\" must be a string"));
    if (!engine::EventDispatcher::instance().attachedTextField()) {
      return reply.send(g_Control_Error("no text field is attached to the keyboard"));
    }
    if (!director.injectText(text)) return reply.send(paused_error());
    return reply.send(ok_answer());
  }

  if (cmd == "frames") {
    int64_t n = 0;
    if (!integer_field(request, "n", n) || n < 0 || n > k_Max_Frames) {
      return reply.send(g_Control_Error("\"n\" must be an integer from 0 to " + std::to_string(k_Max_Frames)));
    }
    // The target is an absolute count: at frame 500 with n = 3 it is 503. With n = 0 it is already
    // reached, so the answer goes out within this call.
    after_frames(director.frames() + static_cast<uint64_t>(n), reply, ok_answer());
    return;
  }

  if (cmd == "state") {
    json answer = g_State_To_Json();
    // Setting a key on a JSON array would throw, so anything but an object is replaced by an empty
    // one. "ok" is written last and wins over a record of the same name.
    if (!answer.is_object()) answer = json::object();
    answer["ok"] = true;
    return reply.send(std::move(answer));
  }

  if (cmd == "screenshot") {
    std::string path;
    if (!string_field(request, "path", path) || path.empty()) {
      return reply.send(g_Control_Error("\"path\" must be a file name"));
    }
    if (!director.screenshot(path)) return reply.send(g_Control_Error("cannot write the screenshot to " + path));
    return reply.send(ok_answer());
  }

  if (cmd == "quit") {
    // Answer first; the port thread ends the program once the line is out.
    return reply.send(ok_answer(), on_quit);
  }

  reply.send(g_Control_Error("unknown command \"" + cmd + "\""));
}

// Checked at the start of each frame; the director counts only frames that
// ran (none while paused), so "n frames" means n frames drawn.
void Control_Commands::after_frames(uint64_t target, Control_Reply reply, json answer) {
  engine::Director& director = engine::Director::instance();
  if (director.frames() >= target) {
    answer["frame"] = director.frames();
    reply.send(std::move(answer));
    return;
  }
  // Posting again instead of looping leaves the main thread free to draw the very frames being
  // waited for.
  engine::runOnMainThread([this, life = std::weak_ptr<int>(life_), target, reply, answer = std::move(answer)] {
    if (life.expired()) return;
    after_frames(target, reply, answer);
  });
}

// Queues a single move and lets that move queue the next, so a drag has at most one step waiting.
// Steps count from 1, since the Began touch already stands for step 0.
void Control_Commands::drag_step(int id, int step, int steps, float x0, float y0, float x1, float y1,
                                 Control_Reply reply) {
  engine::runOnMainThread([=, this, life = std::weak_ptr<int>(life_)] {
    if (life.expired()) return;
    engine::Director& director = engine::Director::instance();
    // With x0 = 0, x1 = 100 and 4 steps, x becomes 25, 50, 75 and 100. Each point is computed from
    // the start, not from the previous point, so rounding errors do not add up.
    const float t = static_cast<float>(step) / static_cast<float>(steps);
    const engine::Vec2 at{x0 + (x1 - x0) * t, y0 + (y1 - y0) * t};
    // Paused half way: the rest of the drag would reach nobody either.
    if (!director.injectTouch(engine::TouchPhase::Moved, id, at)) {
      reply.send(paused_error());
      return;
    }
    if (step < steps) {
      drag_step(id, step + 1, steps, x0, y0, x1, y1, reply);
      return;
    }
    director.injectTouch(engine::TouchPhase::Ended, id, at);
    reply.send(ok_answer());
  });
}

}  // namespace app
