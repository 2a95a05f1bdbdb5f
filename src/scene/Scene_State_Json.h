// Scene_State_Json: the scene base's fields of the screen in front, for the
// control port's scene command.
//
//   commands.set_scene_fields([](nlohmann::json& answer) { answer.update(g_Scene_Base_Fields()); });
//
// {"scene": the screen's class name (only with a screen in front, so it
//  replaces the wrapping engine scene's "Scene"),
//  "scene_id": g_List_Scene_ID, "step": the scene step,
//  "alarm": {"visible", "type", "text"}, "touch": the effective touch state,
//  "waiting": the connecting indicator shown}. Without a screen in front
// (gp_Scene_Base none): step -1, no alarm (type -1, text ""), touch and
// waiting false. Main thread.
#pragma once

#include <nlohmann/json.hpp>

nlohmann::json g_Scene_Base_Fields();
