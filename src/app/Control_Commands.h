// Control_Commands: what each control-port command does, on the main thread.
//
//   app::Control_Commands commands;
//   commands.on_quit = [] { engine::Director::instance().end(); };
//   app::Control_Port port([&](const nlohmann::json& req, app::Control_Reply reply) {
//     commands.handle(req, reply);
//   });
//
// Commands and answers (every answer has "ok"; failures add "error"):
//   scene       {"scene": type name of the running scene} plus whatever the
//               scene-fields hook adds (screens add scene_id, step, alarm...)
//   tree        {"root": node} with node = {type, name, tag, visible, enabled,
//               x, y, w, h, z, text, children}; x, y, w, h the world bounding
//               box in window points (origin bottom left); visible only when
//               the node and every ancestor are visible
//   tap         {"x","y"} or {"name"}: touch began and ended there (a name
//               means the centre of the first visible node so named, in tree
//               order); answered once the touch was dispatched, with the
//               point used as "x", "y"
//   drag        {"x0","y0","x1","y1","steps"}: began, `steps` moves (one a
//               frame), ended; answered after the end
//   key         {"key": "back"|"menu"}
//   text        {"text"}: inserted into the attached text field ("\n" ends
//               the input); an error when no field is attached
//   frames      {"n"}: answered after n more frames were drawn (n = 0: at
//               once), with "frame": the director's frame count then
//   state       the shared records (g_State_To_Json), merged into the answer
//   screenshot  {"path"}: a PNG of the current frame
//   quit        answered, then the program ends (on_quit after the write)
// Input goes through Director::inject*, the same dispatch as SDL input. A
// paused director drops input, so tap, drag, key and text then answer
// {"ok":false,"error":"paused"}. Coordinates must be finite and fit a float.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/Control_Port.h"

namespace app {

class Control_Commands {
 public:
  using Scene_Fields = std::function<void(nlohmann::json& answer)>;

  Control_Commands();
  ~Control_Commands();
  Control_Commands(const Control_Commands&) = delete;
  Control_Commands& operator=(const Control_Commands&) = delete;

  // Main thread only.
  void handle(const nlohmann::json& request, const Control_Reply& reply);

  // Runs on the control port's thread after the quit answer was written.
  std::function<void()> on_quit;
  // Lets the screens add their own fields to the scene answer.
  void set_scene_fields(Scene_Fields fields) { scene_fields_ = std::move(fields); }

  // Bounds that keep a mistaken request from tying the program up.
  static constexpr int64_t k_Max_Frames = 1000000;
  static constexpr int k_Max_Drag_Steps = 10000;

 private:
  void after_frames(uint64_t target, Control_Reply reply, nlohmann::json answer);
  void drag_step(int id, int step, int steps, float x0, float y0, float x1, float y1, Control_Reply reply);

  Scene_Fields scene_fields_;
  int next_touch_id_ = 1000;                              // injected touches never reuse the mouse's id 0
  std::shared_ptr<int> life_ = std::make_shared<int>(0);  // per-frame work checks it
};

}  // namespace app
