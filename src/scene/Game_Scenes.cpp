#include "scene/Game_Scenes.h"

#include "scene/Scene_Registry.h"

// Each screen module adds its registration here as it is built.
void g_Register_Game_Scenes() {}
