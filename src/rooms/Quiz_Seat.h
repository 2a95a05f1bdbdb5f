// Quiz_Seat: one of the four seats of a multiple-choice room: the OX room's
// seat (avatar, name label on its plate, speech bubble) plus what the quiz
// keeps of its player: level, item level bonus and the answer chosen. The
// single room's host icon is the avatar's host badge (AVATAR_INFO::Effect_Admin).
//
//   Quiz_Seat& s = m_Seat[n];
//   s.Init_Quiz_Seat(stage, Sx, Sy, win, n);      // once, when the room is built
//   s.m_Bonus = Quiz_Seat::Item_Level_Bonus(levels);
//   s.Reset();                                     // the player left
//
// Main thread only.
#pragma once

#include "rooms/Room_Player.h"

struct Quiz_Seat : Room_Player {
  static constexpr int kItemKinds = 7;
  static constexpr unsigned char kNoChoice = 255;
  static constexpr float kQuizNameFontSize = 15.f;
  static constexpr float kQuizNameWidth = 90.f;  // design units: the plates of four seats stay apart
  static constexpr float kAvatarScale = 0.6f;    // the avatars stand under the resting question box

  int m_Level = 0;
  int m_Bonus = 0;                     // item level bonus
  unsigned char m_Choice = kNoChoice;  // 1-4, or none

  // The bonus of seven item levels L0..L6: the sum over i = 0..5 of
  // (Li + L6 - 2), logged step by step.
  static int Item_Level_Bonus(const unsigned char* levels);

  // The seat's nodes on `stage` (all hidden), its speech bubble on
  // `bubble_layer` at depth `bubble_z`; the OX seat's ground and heart stay hidden.
  void Init_Quiz_Seat(engine::Node* stage, engine::Node* bubble_layer, int bubble_z, float sx, float sy,
                      engine::Size win, int slot);
  // Shows or hides the seat (the parts of the OX seat a quiz has no use for stay hidden).
  void Show(bool visible);
  // The empty seat: no player, no choice, nothing shown.
  void Reset();
};
