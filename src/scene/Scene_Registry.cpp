#include "scene/Scene_Registry.h"

#include <map>

#include "base/Game_Log.h"
#include "engine/Director.h"
#include "engine/Scene.h"

namespace {

std::map<Scene_Kind, Scene_Factory>& Factories() {
  static std::map<Scene_Kind, Scene_Factory> factories;
  return factories;
}

std::optional<Scene_Kind> s_Last_Requested;

}  // namespace

void g_Register_Scene(Scene_Kind kind, Scene_Factory factory) {
  if (factory) {
    Factories()[kind] = std::move(factory);
  } else {
    Factories().erase(kind);
  }
}

bool g_Is_Scene_Registered(Scene_Kind kind) { return Factories().count(kind) != 0; }

std::unique_ptr<engine::Scene> g_Create_Scene(Scene_Kind kind) {
  auto it = Factories().find(kind);
  if (it == Factories().end()) return nullptr;
  return it->second();
}

bool g_Replace_Scene(Scene_Kind kind, float fade) {
  s_Last_Requested = kind;
  std::unique_ptr<engine::Scene> scene = g_Create_Scene(kind);
  if (!scene) {
    g_Log("Scene_Registry: no screen registered for %s", g_Scene_Kind_Name(kind));
    return false;
  }
  g_Log("Scene_Registry: replace scene -> %s", g_Scene_Kind_Name(kind));
  engine::Director::instance().replaceScene(std::move(scene), fade);
  return true;
}

std::optional<Scene_Kind> g_Last_Requested_Scene() { return s_Last_Requested; }

void g_Clear_Last_Requested_Scene() { s_Last_Requested.reset(); }

void g_Clear_Scene_Registry() {
  Factories().clear();
  s_Last_Requested.reset();
}

const char* g_Scene_Kind_Name(Scene_Kind kind) {
  switch (kind) {
    case Scene_Kind::Logo: return "Logo";
    case Scene_Kind::Title: return "Title";
    case Scene_Kind::Main: return "Main";
    case Scene_Kind::Room_OX: return "Room_OX";
    case Scene_Kind::Shop: return "Shop";
    case Scene_Kind::Post: return "Post";
    case Scene_Kind::Setting: return "Setting";
    case Scene_Kind::Room_Quiz: return "Room_Quiz";
    case Scene_Kind::Single_Room_Quiz: return "Single_Room_Quiz";
    case Scene_Kind::Room_List: return "Room_List";
    case Scene_Kind::Account_Create: return "Account_Create";
    case Scene_Kind::Account_LogIn: return "Account_LogIn";
    case Scene_Kind::Account_Find_Email: return "Account_Find_Email";
    case Scene_Kind::Account_Find_Pass: return "Account_Find_Pass";
    case Scene_Kind::Character: return "Character";
    case Scene_Kind::CHAR_Year: return "CHAR_Year";
    case Scene_Kind::CHAR_Area_0: return "CHAR_Area_0";
    case Scene_Kind::CHAR_Area_1: return "CHAR_Area_1";
  }
  return "?";
}
