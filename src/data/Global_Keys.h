// Global_Keys: the two bytes every login and message carries.
//
// g_byKey is the session key byte the server hands out with the login reply
// (and again with the friend list); every client message after login starts
// with it. g_byOS_Version names the client platform in the login message.
#pragma once

inline constexpr unsigned char OS_VERSION_THIS_PLATFORM = 3;

// Parts of the game state (data/Game_State.h), which owns and resets them.
extern unsigned char& g_byKey;
extern unsigned char& g_byOS_Version;
