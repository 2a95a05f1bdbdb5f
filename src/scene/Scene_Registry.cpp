/*
 * Maps each screen kind to a factory, builds screens from it on request and hands them to the
 * Director. The factories are registered at run time, while names and list numbers come from a
 * fixed table, so those work for a kind without a factory too. The last requested kind is kept
 * apart from both. Nothing here is locked.
 */
#include "scene/Scene_Registry.h"

#include <map>

#include "base/Game_Log.h"
#include "engine/Director.h"
#include "engine/Scene.h"

namespace {

// Built on first use, so a registration made during static initialisation does not depend on the
// order of source files.
std::map<Scene_Kind, Scene_Factory>& Factories() {
  static std::map<Scene_Kind, Scene_Factory> factories;
  return factories;
}

std::optional<Scene_Kind> s_Last_Requested;

constexpr int kOther_Screens_List_ID = 8;

struct Kind_Info {
  Scene_Kind kind;
  const char* name;
  int list_id;  // g_List_Scene_ID
};

// In the order of Scene_Kind.
constexpr Kind_Info kKinds[SCENE_KIND_COUNT] = {
    {Scene_Kind::Logo, "Logo", 0},
    {Scene_Kind::Title, "Title", 1},
    {Scene_Kind::Main, "Main", 2},
    {Scene_Kind::Room_OX, "Room_OX", 3},
    {Scene_Kind::Shop, "Shop", 4},
    {Scene_Kind::Post, "Post", 5},
    {Scene_Kind::Setting, "Setting", 6},
    {Scene_Kind::Room_Quiz, "Room_Quiz", 7},
    {Scene_Kind::Single_Room_Quiz, "Single_Room_Quiz", 7},
    {Scene_Kind::Room_List, "Room_List", kOther_Screens_List_ID},
    {Scene_Kind::Account_Create, "Account_Create", kOther_Screens_List_ID},
    {Scene_Kind::Account_LogIn, "Account_LogIn", kOther_Screens_List_ID},
    {Scene_Kind::Account_Find_Email, "Account_Find_Email", kOther_Screens_List_ID},
    {Scene_Kind::Account_Find_Pass, "Account_Find_Pass", kOther_Screens_List_ID},
    {Scene_Kind::Character, "Character", kOther_Screens_List_ID},
    {Scene_Kind::CHAR_Year, "CHAR_Year", kOther_Screens_List_ID},
    {Scene_Kind::CHAR_Area_0, "CHAR_Area_0", kOther_Screens_List_ID},
    {Scene_Kind::CHAR_Area_1, "CHAR_Area_1", kOther_Screens_List_ID},
};

// Info_Of uses the kind as an index, so a misplaced row would give wrong names and numbers. A
// missing row is caught as well: the unfilled last element has kind 0, which does not match its
// index.
constexpr bool Kinds_In_Order() {
  for (int i = 0; i < SCENE_KIND_COUNT; ++i) {
    if (static_cast<int>(kKinds[i].kind) != i) return false;
  }
  return true;
}
static_assert(Kinds_In_Order(), "kKinds follows Scene_Kind");

// Null for a value cast from outside the enum; the callers then fall back to "?" and list number
// 8.
const Kind_Info* Info_Of(Scene_Kind kind) {
  const int i = static_cast<int>(kind);
  return i >= 0 && i < SCENE_KIND_COUNT ? &kKinds[i] : nullptr;
}

}  // namespace

void g_Register_Scene(Scene_Kind kind, Scene_Factory factory) {
  // An empty factory is never stored, so g_Create_Scene can call whatever it finds.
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
  // Recorded before the lookup, so a refused request counts too. The running scene stays when no
  // new one could be built.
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
  const Kind_Info* info = Info_Of(kind);
  return info != nullptr ? info->name : "?";
}

// Not reversible: Room_Quiz and Single_Room_Quiz both give 7.
int g_Scene_List_ID(Scene_Kind kind) {
  const Kind_Info* info = Info_Of(kind);
  return info != nullptr ? info->list_id : kOther_Screens_List_ID;
}
