// Ox_Rewards: the numbers of an OX challenge, from the game rules.
//
//   g_Ox_Pot(cfg, 3)              // gold a streak of 3 right answers is worth
//   g_Ox_Continue_Price(cfg, 7)   // jewels to keep a streak of 7 after a wrong answer
//   g_Ox_Add_Exp(cfg, level, exp, needed, 10)   // levels gained
#pragma once

#include "Server_Config.h"

inline constexpr int OX_MAX_LEVEL = 255;  // the level travels as a byte

// Gold of a streak of `steps` right answers: gold_per_step * n(n+1)/2,
// bounded to the int range.
int g_Ox_Pot(const Server_Config& cfg, int steps);
// Jewels to keep a streak of `steps` (0 when there is nothing to keep).
int g_Ox_Continue_Price(const Server_Config& cfg, int steps);
// Experience needed to pass `level`.
int g_Ox_Exp_Needed(const Server_Config& cfg, int level);
// Adds `gain` experience, passing levels while it reaches what the level
// needs (never past OX_MAX_LEVEL); returns the levels gained.
int g_Ox_Add_Exp(const Server_Config& cfg, int& level, int& exp, int& needed, int gain);
