/*
 * Takes a snapshot of the screen in front as JSON, reading it through gp_Scene_Base and changing
 * nothing. Every read of the screen has a fallback for a null pointer; scene_id comes from a
 * global and needs none.
 */
#include "scene/Scene_State_Json.h"

#include "scene/Scene_Base.h"

nlohmann::json g_Scene_Base_Fields() {
  const Scene_Base* scene = gp_Scene_Base;
  nlohmann::json fields;
  // The screen's own class rather than the engine scene that wraps it.
  if (scene != nullptr) fields["scene"] = scene->typeName();
  fields["scene_id"] = g_List_Scene_ID;
  fields["step"] = scene ? scene->Get_Step() : -1;
  fields["alarm"] = {
      {"visible", scene ? scene->Is_Alarm_Box() : false},
      {"type", scene ? scene->Get_Alarm_Type() : -1},
      {"text", scene ? scene->Get_Alarm_Text() : std::string()},
  };
  fields["touch"] = scene ? scene->Is_Touch_Enable() : false;
  fields["waiting"] = scene ? scene->Is_NT_Delay() : false;
  return fields;
}
