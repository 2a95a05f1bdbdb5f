// Game_Scenes: the list of screens. Registers every screen of the game with
// the scene registry; it sits above the screens (library triviora_screens),
// so the scene base never names a screen. The desktop program and the JNI
// bridge call it once before the first screen runs, so both builds know the
// same screens (a static registration object could be dropped when the game
// is linked into a shared library).
#pragma once

void g_Register_Game_Scenes();
