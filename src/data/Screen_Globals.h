// Screen_Globals: the values one screen leaves for the next.
//
// Screens replace one another; what the next one needs to know about the
// previous one passes through these (and the shared records). They are parts
// of the game state (data/Game_State.h), which owns and resets them.
#pragma once

// The identifier of the screen now in front: g_Scene_List_ID of its kind
// (scene/Scene_Registry.h), set by each screen when it starts.
extern int& g_List_Scene_ID;
// The shop's tab when it opens: 0 jewels, 1 money, 2 hearts.
extern int& g_Shop_Tab_Index;
// Non-zero when the player has just come back from a quiz room (the lobby
// then skips its review and attendance popups once).
extern int& g_Quiz_Out;
