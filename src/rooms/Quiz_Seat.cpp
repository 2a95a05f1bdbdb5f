// Quiz_Seat: a multiple-choice room's seat.
#include "rooms/Quiz_Seat.h"

#include "base/Game_Log.h"
#include "engine/LabelTTF.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

int Quiz_Seat::Item_Level_Bonus(const unsigned char* levels) {
  if (levels == nullptr) return 0;
  const int top = levels[kItemKinds - 1];  // the level of item kind 6 counts with each other kind
  int bonus = 0;
  for (int i = 0; i < kItemKinds - 1; ++i) {
    bonus += levels[i] + top - 2;
    g_Log("Bonus_Point : %d", bonus);
    g_Log("sAvatar[Bonus_Index] : %d", static_cast<int>(levels[i]));
    g_Log("sAvatar[AVATAR_KIND_06] : %d", top);
  }
  return bonus;
}

void Quiz_Seat::Init_Quiz_Seat(engine::Node* stage, engine::Node* bubble_layer, int bubble_z, float sx, float sy,
                               engine::Size win, int slot) {
  Init_Room_Player(stage, sx, sy, win, slot, kAvatarScale, bubble_layer);
  m_Speak_Box.Set_Z(bubble_z);
  // Four names share the width: a long one wraps under its plate.
  m_pName_Label->setFontSize(kQuizNameFontSize);
  m_pName_Label->setDimensions(engine::Size{kQuizNameWidth, 0});
  m_pName_Label->setHorizontalAlignment(engine::TextAlignH::Center);
  Reset();
}

void Quiz_Seat::Show(bool visible) {
  Set_Visible(visible);
  m_pGround->setVisible(false);
  m_pCouple_Heart->setVisible(false);
}

void Quiz_Seat::Reset() {
  if (engine::Node* bubble = m_Speak_Box.Bubble()) bubble->stopAllActions();
  Room_Player::Reset();
  m_Level = 0;
  m_Bonus = 0;
  m_Choice = kNoChoice;
}
