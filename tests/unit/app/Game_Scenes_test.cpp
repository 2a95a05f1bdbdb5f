// The list of screens: which kinds g_Register_Game_Scenes makes known to the
// scene registry (the same list the desktop program and the JNI bridge use).
#include "app/Game_Scenes.h"

#include <gtest/gtest.h>

#include "scene/Scene_Registry.h"

namespace {

TEST(Game_Scenes, RegistersEveryBuiltScreenAndNoOther) {
  g_Clear_Scene_Registry();
  g_Register_Game_Scenes();
  // The screens built so far; the others are refused by the registry.
  const Scene_Kind built[] = {
      Scene_Kind::Logo,
      Scene_Kind::Title,
      Scene_Kind::Account_Create,
      Scene_Kind::Account_LogIn,
      Scene_Kind::Account_Find_Pass,
      Scene_Kind::Account_Find_Email,
      Scene_Kind::Character,
      Scene_Kind::CHAR_Year,
      Scene_Kind::CHAR_Area_0,
      Scene_Kind::CHAR_Area_1,
      Scene_Kind::Main,
      Scene_Kind::Post,
      Scene_Kind::Room_OX,
      Scene_Kind::Room_Quiz,
      Scene_Kind::Single_Room_Quiz,
      Scene_Kind::Room_List,
      Scene_Kind::Shop,
      Scene_Kind::Setting,
  };
  int registered = 0;
  for (int k = 0; k < SCENE_KIND_COUNT; ++k) registered += g_Is_Scene_Registered(static_cast<Scene_Kind>(k)) ? 1 : 0;
  for (Scene_Kind kind : built) EXPECT_TRUE(g_Is_Scene_Registered(kind)) << g_Scene_Kind_Name(kind);
  EXPECT_EQ(registered, static_cast<int>(std::size(built)));
  g_Clear_Scene_Registry();
}

}  // namespace
