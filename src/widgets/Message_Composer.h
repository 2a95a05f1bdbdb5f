// Message_Composer: the popup where the player writes a short message to
// another player (the profile panel's message button, the post box's reply).
// One plate with an input well and its text field, a cancel and a send
// button; it grows in and shrinks out as a Popup, and checks the text
// against the banned words.
//
//   Message_Composer::Look look = ...;      // pictures, names and places of the screen
//   m_Composer.Build(*this, kZ_Write, look, [this](engine::Sprite* plate) { ... avatar, labels ... });
//   m_Composer.Open();                      // clears the field, grows in
//   ... touch began: if (m_Composer.Touch_Field(point)) ...  (the keyboard opens, 30 characters)
//   m_Composer.Close([this] { ... });       // shrinks out, hides
//   if (Message_Composer::Has_Banned_Word(text)) ... refuse
//
// The field takes at most kMessageMax characters (the host keyboard's
// limit, set when the field is touched). Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Popup.h"
#include "widgets/Sheet_Button.h"

class Menu_Ex;
class Scene_Base;
class TextField_Ex;

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class Message_Composer {
 public:
  static constexpr int kMessageMax = 30;  // characters
  static constexpr int kFieldIndex = 0;   // host keyboard field index
  // Inside the plate: the input well and its field, the two buttons.
  static constexpr engine::Vec2 kFieldAt{210, 190};
  static constexpr engine::Size kFieldSize{300, 30};
  static constexpr float kFieldFontSize = 22.f;
  static constexpr float kCancelX = 120.f, kSendX = 300.f, kButtonsY = 60.f;

  // What differs between the screens that use it.
  struct Look {
    const char* plate_picture = nullptr;
    engine::Size plate_size;  // the plate's size while its picture is missing ({0, 0}: none)
    const char* plate_name = nullptr;
    engine::Vec2 position;            // window points
    engine::Vec2 scale{1.f, 1.f};     // when open
    const char* area_name = nullptr;  // the input well
    const char* field_name = nullptr;
    std::string placeholder;
    engine::Color3B ink{0, 0, 0};     // the typed text's colour: dark, as the input well is light
    bool limit_at_build = false;      // tell the host keyboard the limit when built, too
    const char* menu_name = nullptr;  // may be null
    engine::Size menu_size;           // {0, 0}: the menu's own
    Art_Sheet button_sheet{};
    Sheet_States cancel_states;
    Sheet_States send_states;
  };

  // Builds the plate, hidden, into `parent` at drawing order `z`. `decorate`
  // adds what the screen shows on the plate under the well (avatar, labels).
  // Cancel and send call `on_cancel` and `on_send` (they close the popup).
  void Build(engine::Node& parent, int z, const Look& look, Scene_Base* field_owner,
             const std::function<void(engine::Sprite* plate)>& decorate, std::function<void()> on_cancel,
             std::function<void()> on_send);

  // Clears the field and grows in.
  void Open();
  // Shrinks out, hides, then runs `on_closed`. The keyboard is the
  // screen's to close (the post box closes it, the profile panel leaves it).
  void Close(std::function<void()> on_closed = {});
  // Hides at once.
  void Hide();
  bool Is_Open() const { return m_Popup.Is_Open(); }
  // Its grow and shrink, for a screen that closes it with its own steps.
  Popup& Get_Popup() { return m_Popup; }

  // A touch on the input well opens the keyboard for the field; true then.
  bool Touch_Field(engine::Vec2 point);
  std::string Text() const;

  // True when the text holds a banned word (checked on a copy: the text as
  // typed stays as it is).
  static bool Has_Banned_Word(const std::string& text);

  engine::Sprite* Get_Plate() const { return m_pPlate; }
  engine::Sprite* Get_Field_Area() const { return m_pField_Area; }
  TextField_Ex* Get_Field() const { return m_pField; }
  Menu_Ex* Get_Menu() const { return m_pMenu; }

 private:
  Popup m_Popup;
  engine::Sprite* m_pPlate = nullptr;
  engine::Sprite* m_pField_Area = nullptr;
  TextField_Ex* m_pField = nullptr;
  Menu_Ex* m_pMenu = nullptr;
};
