// Screen_Globals: the values one screen leaves for the next.
//
// Screens replace one another; what the next one needs to know about the
// previous one passes through these (and the shared records). They are parts
// of the game state (data/Game_State.h), which owns and resets them.
#pragma once

// The identifier of the screen now in front: 0 logo, 1 title, 2 lobby, 3 OX
// room, 4 shop, 5 post, 6 settings, 7 quiz rooms, 8 every other screen.
extern int& g_List_Scene_ID;
// The shop's tab when it opens: 0 jewels, 1 money, 2 hearts.
extern int& g_Shop_Tab_Index;
// Non-zero when the player has just come back from a quiz room (the lobby
// then skips its review and attendance popups once).
extern int& g_Quiz_Out;
