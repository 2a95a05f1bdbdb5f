// Notice_Text_Info: the notices of the login reply (g_NOTICE_TEXT_INFO),
// shown one after another by the title.
//
// The login reply gives a count and that many texts; only the first
// NOTICE_TEXT_MAX fit, and a decoder stores at most that many:
//
//   int n = std::min(count, NOTICE_TEXT_MAX);
#pragma once

inline constexpr int NOTICE_TEXT_MAX = 32;
inline constexpr int NOTICE_TEXT_SIZE = 256;  // at most 255 bytes and the NUL

struct Notice_Text_Info {
  char m_Notice[NOTICE_TEXT_MAX][NOTICE_TEXT_SIZE] = {};
  int m_Index = 0;  // the next notice to show
  int m_Count = 0;  // 0 .. NOTICE_TEXT_MAX

  void Restore_Initial();
};

// Part of the game state (data/Game_State.h), which owns and resets it.
extern Notice_Text_Info& g_NOTICE_TEXT_INFO;
