// Alarm_Box: the modal box every screen owns: a dim layer, the popup
// picture, a text label and the eight buttons of "btn_common(102x54).png",
// built into the screen's layer (the box and the dim layer are children of
// the screen, so node names and z-orders are the screen's):
//
//   m_Alarm_Box.Create(*this, win, m_Sx, m_Sy, handlers);   // hidden
//   m_Alarm_Box.Set_Text(text, 22);  m_Alarm_Box.Place_Buttons(type);
//   m_Alarm_Box.Open(type);                                  // dim + grow
//   ... a button's handler: m_Alarm_Box.Shrink([this] { m_Alarm_Box.Hide(); ... });
//
// The box only shows and animates; which buttons a type shows is its table
// (Alarm_Box.cpp), what a press does is the screen's (Alarm_Actions.h).
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/Geometry.h"

class Menu_Ex;

namespace engine {
class LabelTTF;
class Layer;
class LayerColor;
class MenuItem;
class Sprite;
}  // namespace engine

// The buttons of the alarm box, by their row in "btn_common(102x54).png".
enum Alarm_Button {
  ALARM_BUTTON_YES = 0,
  ALARM_BUTTON_NO = 1,
  ALARM_BUTTON_RECONNECT = 2,
  ALARM_BUTTON_GO_LOGO = 3,
  ALARM_BUTTON_OK = 4,
  ALARM_BUTTON_BUY_MONEY = 5,  // the three shop buttons are never shown
  ALARM_BUTTON_BUY_JEWEL = 6,
  ALARM_BUTTON_PRESENT = 7,
  ALARM_BUTTON_COUNT = 8,
};

class Alarm_Box {
 public:
  static constexpr float kPopupSeconds = 0.2f;  // grow / shrink
  static constexpr int kFontSize = 22;          // every caller's text size
  static constexpr int kZ_Dim = 10000;
  static constexpr int kZ_Box = 10001;
  static constexpr int kTag_Box = 10001;
  // The box's buttons come before every menu of the screen.
  static constexpr int kMenuPriority = -256;

  using Handlers = std::array<std::function<void()>, ALARM_BUTTON_COUNT>;

  // Builds the dim layer and the box into `owner`, both hidden; a press on
  // button b runs handlers[b] (an empty handler: the button does nothing).
  void Create(engine::Layer& owner, engine::Size window, float sx, float sy, Handlers handlers);
  bool Is_Created() const { return m_pBox != nullptr; }

  // A null or empty text keeps the label's text (and font size).
  void Set_Text(const char* text, int font_size);
  std::string Get_Text() const;
  // Shows the buttons of `type` at their places; false for a type without a
  // layout, whose box keeps the previous buttons.
  bool Place_Buttons(int type);
  // Shows the dim layer and the box (raised for the quit type), which grows
  // from nothing in kPopupSeconds; its buttons take presses again.
  void Open(int type);
  // A press: the buttons stop taking presses, the box shrinks, then `end`.
  void Shrink(std::function<void()> end);
  // Hides the box and the dim layer.
  void Hide();
  bool Is_Shown() const;

  engine::LayerColor* Get_Dim_Layer() const { return m_pDim_Layer; }
  engine::Layer* Get_Box() const { return m_pBox; }
  engine::LabelTTF* Get_Label() const { return m_pLabel; }
  engine::MenuItem* Get_Button(int button) const;

 private:
  engine::Size m_Window;
  engine::LayerColor* m_pDim_Layer = nullptr;
  engine::Layer* m_pBox = nullptr;
  engine::LabelTTF* m_pLabel = nullptr;
  Menu_Ex* m_pMenu = nullptr;
  std::array<engine::MenuItem*, ALARM_BUTTON_COUNT> m_pButton{};
};
