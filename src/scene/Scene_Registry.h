// Scene_Registry: screens created by kind, so the scene base (and any screen)
// can go to a screen that is built in another module:
//
//   g_Register_Scene(Scene_Kind::Logo, [] { return Scene_Logo::scene(); });   // at start
//   g_Replace_Scene(Scene_Kind::Shop);          // next frame the shop runs
//
// Every request is recorded (g_Last_Requested_Scene), also one for a kind
// that has no factory yet, which is refused with a log line. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace engine {
class Scene;
}

enum class Scene_Kind {
  Logo,
  Title,
  Main,
  Room_OX,
  Shop,
  Post,
  Setting,
  Room_Quiz,
  Single_Room_Quiz,
  Room_List,
  Account_Create,
  Account_LogIn,
  Account_Find_Email,
  Account_Find_Pass,
  Character,
  CHAR_Year,
  CHAR_Area_0,
  CHAR_Area_1,
};
inline constexpr int SCENE_KIND_COUNT = static_cast<int>(Scene_Kind::CHAR_Area_1) + 1;

using Scene_Factory = std::function<std::unique_ptr<engine::Scene>()>;

// Registers (or replaces; an empty factory removes) the factory of a kind.
void g_Register_Scene(Scene_Kind kind, Scene_Factory factory);
bool g_Is_Scene_Registered(Scene_Kind kind);
// A new scene of the kind, or nullptr when none is registered.
std::unique_ptr<engine::Scene> g_Create_Scene(Scene_Kind kind);
// Replaces the running scene with a new one of the kind (applied by the
// director between frames). False, with a log line, when nothing is
// registered for the kind.
bool g_Replace_Scene(Scene_Kind kind, float fade = 0.f);
// The kind of the last g_Replace_Scene call (registered or not).
std::optional<Scene_Kind> g_Last_Requested_Scene();
void g_Clear_Last_Requested_Scene();
// Every factory removed and no request recorded (tests).
void g_Clear_Scene_Registry();
// "Logo", "Title", ... for logs.
const char* g_Scene_Kind_Name(Scene_Kind kind);
// The number g_List_Scene_ID holds while a screen of the kind is in front:
// 0 logo, 1 title, 2 lobby, 3 OX room, 4 shop, 5 post, 6 settings, 7 both
// quiz rooms, 8 every other screen. Each screen sets it when it starts:
//   g_List_Scene_ID = g_Scene_List_ID(Scene_Kind::Main);
int g_Scene_List_ID(Scene_Kind kind);
