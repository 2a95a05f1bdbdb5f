// Util_Speak_Box: the speech bubble over an avatar. It shows a chat line in
// a bubble sized by the text's height (five size classes), or, for a
// feeling token ("AVATAR_FEEL_HAPPY", ...), that feeling's face on a bubble
// half as wide.
//
//   Util_Speak_Box speak;                              // one per seat, a member of the room
//   speak.Init_Util_Speak_Box(layer, bubble_sheet, Sx, Sy);
//   speak.Set_Position(x, y);
//   speak.Set_Text("halo semua");                      // class 1, the label at (50, 35)
//   speak.Set_Text("AVATAR_FEEL_SAD");                 // the sad face, no text
//
// The bubble (with the label and the face as its children) belongs to the
// layer given to Init_Util_Speak_Box. Main thread only.
#pragma once

#include <optional>
#include <string_view>

#include "engine/Geometry.h"

namespace engine {
class LabelTTF;
class Node;
class Sprite;
class Texture;
}  // namespace engine

// The feeling a chat text stands for (0 normal, 1 happy, 2 angry, 3 sad), or
// nullopt when the text is not one of the four tokens.
std::optional<int> g_Feel_Of_Token(std::string_view text);

class Util_Speak_Box {
 public:
  static constexpr int kClasses = 5;

  Util_Speak_Box() = default;
  Util_Speak_Box(const Util_Speak_Box&) = delete;
  Util_Speak_Box& operator=(const Util_Speak_Box&) = delete;

  // Only the first call has an effect: the bubble from `bubble_sheet` (its
  // class 0 cell), the label ("TEST") and the face as its children.
  void Init_Util_Speak_Box(engine::Node* layer, engine::Texture* bubble_sheet, float scale_x, float scale_y);
  // A chat line or a feeling token; nothing before Init.
  void Set_Text(std::string_view text);
  // The bubble and its label.
  void Set_Visible(bool visible);
  void Set_Position(float x, float y);
  void Set_Z(int z);
  void Set_Stop() {}

  // The bubble sheet's cell of a size class (0..4; others clamp).
  static engine::Rect Class_Cell(int size_class);
  // The size class of a text `height` units high: above 75 class 4, above 56
  // class 3, above 37 class 2, above 18 class 1, otherwise 0.
  static int Class_For_Height(float height);
  // Where the label's centre sits in the bubble for a size class.
  static engine::Vec2 Label_Position(int size_class);

  int Size_Class() const { return m_Size_Class; }
  engine::Sprite* Bubble() const { return m_pBubble; }
  engine::LabelTTF* Label() const { return m_pLabel; }
  engine::Sprite* Feel_Icon() const { return m_pFeel; }

 private:
  engine::Sprite* m_pBubble = nullptr;
  engine::LabelTTF* m_pLabel = nullptr;
  engine::Sprite* m_pFeel = nullptr;
  float m_Scale_X = 1.f;
  float m_Scale_Y = 1.f;
  int m_Size_Class = 0;
  float m_X = 0.f;
  float m_Y = 0.f;
};
