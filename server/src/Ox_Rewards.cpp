/*
 * Pure arithmetic for gold, jewels and experience, computed from the configuration and the
 * caller's values without any state of its own.
 */
#include "Ox_Rewards.h"

#include <algorithm>
#include <climits>

int g_Ox_Pot(const Server_Config& cfg, int steps) {
  if (steps <= 0) return 0;
  const long long n = steps;
  return static_cast<int>(std::min<long long>(INT_MAX, cfg.ox_gold_per_step * (n * (n + 1) / 2)));
}

int g_Ox_Continue_Price(const Server_Config& cfg, int steps) {
  if (steps <= 0) return 0;
  // Rounds up to blocks of five: streaks of 1 to 5 cost one unit, and 7 gives (7 + 4) / 5 = 2
  // units.
  return cfg.ox_continue_jewels * ((steps + 4) / 5);
}

int g_Ox_Exp_Needed(const Server_Config& cfg, int level) {
  return static_cast<int>(
      std::min<long long>(INT_MAX, static_cast<long long>(cfg.start_exp_needed) * std::max(1, level)));
}

int g_Ox_Add_Exp(const Server_Config& cfg, int& level, int& exp, int& needed, int gain) {
  exp = static_cast<int>(std::min<long long>(INT_MAX, static_cast<long long>(exp) + std::max(0, gain)));
  if (needed <= 0) needed = g_Ox_Exp_Needed(cfg, level);
  int gained = 0;
  // With 100 needed at level 1, 210 experience leaves 110 at level 2, where 200 are needed.
  while (level < OX_MAX_LEVEL && exp >= needed) {
    exp -= needed;
    ++level;
    ++gained;
    needed = g_Ox_Exp_Needed(cfg, level);
  }
  return gained;
}
