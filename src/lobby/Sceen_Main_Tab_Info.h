// Sceen_Main_Tab_Info: the lobby's info line above the tab headers: an
// icon cell and one left-aligned line that says what the open tab offers
// (the play and friends hints, the gold bonus of the shown fashion part or
// of the pet).
//
//   m_Tab_Info.Init_Tab_Info(this, winSize, m_Sx, m_Sy);
//   m_Tab_Info.Set_Tap(0);                 // play tab hint
//   m_Tab_Info.Set_Bonus(2, level);        // part 2's bonus, shows tab 2
//
// Its nodes live in the parent layer (the plate "m_pTab_Info_Plate", the
// icon "m_pTab_Info_Icon", the label "m_pLabel_Tab_Info"). Main thread only.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/Geometry.h"

namespace engine {
class LabelTTF;
class Node;
class Sprite;
}  // namespace engine

class Sceen_Main_Tab_Info {
 public:
  static constexpr int kBufferSize = 512;
  static constexpr int kPetPart = 6;

  void Init_Tab_Info(engine::Node* parent, engine::Size screen, float sx, float sy);
  // Tab 0 play, 1 friends, 2 fashion (the remembered part), 3 pet.
  void Set_Tap(int tab);
  // Formats the bonus line of a part (0-5 fashion, 6 pet) for `level`
  // bought levels (the bonus is level - 1) and shows its tab.
  void Set_Bonus(unsigned char part, int level);

  engine::LabelTTF* Get_Label() const { return m_pLabel; }
  engine::Sprite* Get_Icon() const { return m_pIcon; }
  int Get_Part() const { return m_Part; }

 private:
  void Show(const std::string& text);

  float m_Sx = 1.f, m_Sy = 1.f;
  engine::Sprite* m_pPlate = nullptr;
  engine::Sprite* m_pIcon = nullptr;
  engine::LabelTTF* m_pLabel = nullptr;
  char m_Fashion_Text[kBufferSize] = {};
  char m_Pet_Text[kBufferSize] = {};
  int m_Part = 0;
};
