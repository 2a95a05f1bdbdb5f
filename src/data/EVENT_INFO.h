// EVENT_INFO: the day's event values (g_EVENT_INFO), from the login reply.
//
// The lobby shows the attendance and review rewards and the coupon button
// from it; the shop adds the jewel bonus.
#pragma once

struct EVENT_INFO {
  int m_Attendance_Jewel = 0;  // attendance jewels of today
  int m_Review_Jewel = 0;
  int m_Coupon_Switch = 0;
  int m_Jewel_Bonus = 0;  // percent

  void Restore_Initial() { *this = EVENT_INFO{}; }
};

// Part of the game state (data/Game_State.h), which owns and resets it.
extern EVENT_INFO& g_EVENT_INFO;
