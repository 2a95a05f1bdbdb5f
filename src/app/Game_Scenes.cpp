/*
 * Hands the scene registry one factory per screen, keyed by Scene_Kind, together with the shop's
 * alarm actions. Each factory is a lambda without captures that calls the screen's static scene()
 * when it is run, so the registration code itself builds no scene. A new screen needs both its
 * header among the includes and its line in the list, since the lambda names the class.
 */
#include "app/Game_Scenes.h"

#include "lobby/Scene_Main.h"
#include "lobby/Scene_Post.h"
#include "lobby/Scene_Room_list.h"
#include "lobby/Scene_Setting.h"
#include "lobby/Scene_Shop.h"
#include "lobby/Shop_Alarm_Actions.h"
#include "rooms/Scene_Room_OX.h"
#include "rooms/Scene_Room_Quiz.h"
#include "rooms/Scene_Single_Room_Quiz.h"
#include "scene/Scene_Registry.h"
#include "startup/Scene_Account_Create.h"
#include "startup/Scene_Account_Find_Email.h"
#include "startup/Scene_Account_Find_Pass.h"
#include "startup/Scene_Account_LogIn.h"
#include "startup/Scene_CHAR_Area_0.h"
#include "startup/Scene_CHAR_Area_1.h"
#include "startup/Scene_CHAR_Year.h"
#include "startup/Scene_Character.h"
#include "startup/Scene_Logo.h"
#include "startup/Scene_Title.h"

// Each screen module adds its registration here as it is built; a kind with
// no screen yet is refused by the registry with a log line.
void g_Register_Game_Scenes() {
  // The kind is an ordinary run-time argument, so the compiler cannot check that it matches the
  // class in the lambda. When a line is copied for a new screen, change both halves.
  g_Register_Scene(Scene_Kind::Logo, [] { return Scene_Logo::scene(); });
  g_Register_Scene(Scene_Kind::Title, [] { return Scene_Title::scene(); });
  g_Register_Scene(Scene_Kind::Account_Create, [] { return Scene_Account_Create::scene(); });
  g_Register_Scene(Scene_Kind::Account_LogIn, [] { return Scene_Account_LogIn::scene(); });
  g_Register_Scene(Scene_Kind::Account_Find_Pass, [] { return Scene_Account_Find_Pass::scene(); });
  g_Register_Scene(Scene_Kind::Account_Find_Email, [] { return Scene_Account_Find_Email::scene(); });
  g_Register_Scene(Scene_Kind::Character, [] { return Scene_Character::scene(); });
  g_Register_Scene(Scene_Kind::CHAR_Year, [] { return Scene_CHAR_Year::scene(); });
  g_Register_Scene(Scene_Kind::CHAR_Area_0, [] { return Scene_CHAR_Area_0::scene(); });
  g_Register_Scene(Scene_Kind::CHAR_Area_1, [] { return Scene_CHAR_Area_1::scene(); });
  g_Register_Scene(Scene_Kind::Main, [] { return Scene_Main::scene(); });
  g_Register_Scene(Scene_Kind::Post, [] { return Scene_Post::scene(); });
  g_Register_Scene(Scene_Kind::Room_OX, [] { return Scene_Room_OX::scene(); });
  g_Register_Scene(Scene_Kind::Room_Quiz, [] { return Scene_Room_Quiz::scene(); });
  g_Register_Scene(Scene_Kind::Single_Room_Quiz, [] { return Scene_Single_Room_Quiz::scene(); });
  g_Register_Scene(Scene_Kind::Room_List, [] { return Scene_Room_list::scene(); });
  g_Register_Scene(Scene_Kind::Shop, [] { return Scene_Shop::scene(); });
  // The shop needs more than its scene: its alarm actions are registered in the same pass, so they
  // too are in place before the first screen runs.
  g_Register_Shop_Alarm_Actions();
  g_Register_Scene(Scene_Kind::Setting, [] { return Scene_Setting::scene(); });
}
