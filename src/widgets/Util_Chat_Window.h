// Util_Chat_Window: the chat log at the bottom of a room. It keeps the last
// five lines in a ring (the newest at the bottom), shows one line while
// collapsed and all five while expanded; a tap on it toggles the two.
//
//   Util_Chat_Window chat;                       // a member of the room scene
//   chat.Init_Util_Chat_Window(layer, 1000, Sx, Sy, 480, 26, 0);
//   chat.Set_Position(240 * Sx, 90 * Sy);
//   chat.Text_Add("budi", "", 0);                // "[SYSTEM]  : budi sudah ikut main."
//   chat.Text_Add("budi", "halo", 1);            // "budi  : halo"
//   chat.Feel_Add("budi", AVATAR_FEEL_HAPPY);    // "budi  : " and the feeling's face
//   if (chat.Set_Touch(touch_point)) return;     // the touch belongs to the window
//
// Mode 0 grows upward (the bottom edge stays), mode 1 grows downward (the top
// edge stays), any other mode never resizes. The window owns no nodes: the
// background (with the lines as its children) belongs to the layer given to
// Init_Util_Chat_Window. Main thread only.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Geometry.h"
#include "widgets/Art_Catalogue.h"

namespace engine {
class LabelTTF;
class Node;
class Sprite;
}  // namespace engine

// The feeling faces: 64 x 64 cells of resource texture 30, by feeling number
// (0 normal, 1 happy, 2 angry, 3 sad); nullopt for any other number.
inline constexpr int FEEL_SHEET_TEXTURE = 30;
std::optional<engine::Rect> g_Feel_Cell(int feel);
// The cell an icon shows before any feeling is set (the normal face).
inline constexpr engine::Rect FEEL_DEFAULT_CELL = art::kRoom_Feel.Cell(1, 2);

class Util_Chat_Window {
 public:
  static constexpr int kLines = 5;
  static constexpr int kKind_System = 0;
  static constexpr int kKind_Chat = 1;

  Util_Chat_Window() = default;
  Util_Chat_Window(const Util_Chat_Window&) = delete;
  Util_Chat_Window& operator=(const Util_Chat_Window&) = delete;

  // Builds the background (rectangle 0, 0, width, line height) on `layer` at
  // depth z and the five empty, hidden line slots. A second call is ignored.
  void Init_Util_Chat_Window(engine::Node* layer, int z, float scale_x, float scale_y, float width, float line_height,
                             int mode);
  // The collapsed position of the background (its bottom centre).
  void Set_Position(float x, float y);
  // kind 0: a system line about `name` joining (text unused); kind 1: a
  // chat line; other kinds advance the ring and keep the slot's old content.
  void Text_Add(std::string_view name, std::string_view text, int kind);
  // A feeling line: the name, " : " and the feeling's face.
  void Feel_Add(std::string_view name, int feel);
  // True when the point (in the layer's space) lies on the background; then
  // the window toggles between collapsed and expanded.
  bool Set_Touch(engine::Vec2 point);
  // Shows the newest lines (1 collapsed, 5 expanded) and hides the rest.
  void Text_Visible();
  void Print() {}

  bool Is_Expanded() const { return m_Expanded != 0; }
  int Newest() const { return m_Newest; }
  int Oldest() const { return m_Oldest; }
  int Mode() const { return m_Mode; }
  engine::Sprite* Background() const { return m_pBackground; }
  // Slot i's nodes (i in 0..4); nullptr before Init or for another i.
  engine::LabelTTF* Name_Label(int slot) const;
  engine::LabelTTF* Text_Label(int slot) const;
  engine::Sprite* Feel_Icon(int slot) const;

 private:
  struct Line {
    engine::LabelTTF* name = nullptr;
    engine::LabelTTF* text = nullptr;
    engine::Sprite* icon = nullptr;
  };

  void Advance_Ring();
  // Places the kept lines from the newest (bottom) up.
  void Place_Lines();
  void Set_Height(float lines);

  engine::Sprite* m_pBackground = nullptr;
  std::array<Line, kLines> m_Line{};
  float m_Scale_X = 1.f;
  float m_Scale_Y = 1.f;
  int m_Mode = 0;
  int m_Expanded = 0;
  float m_X = 0.f;
  float m_Y = 0.f;
  float m_Width = 0.f;
  float m_Line_Height = 0.f;
  int m_Newest = -1;
  int m_Oldest = 0;
};
