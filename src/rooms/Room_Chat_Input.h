// Room_Chat_Input: what the rooms share of chat and feelings: the chat input
// layer (dimmed, holding a TextField_Ex of at most 31 characters whose owner
// is the scene), the feeling menu (four buttons tagged 0-3), the own feeling
// button's face, the speech bubble's timing of a said line, and what a
// received chat text does (a feeling token changes the avatar's face and
// writes a feeling line, anything else a chat line).
//
//   m_Chat.Build_Input(*this, kZ_Chat_Input);
//   m_Chat.Build_Feel_Menu(*this, 950, [this](engine::MenuItem* b) { Callback_Menu_Feel_Icon(b); });
//   m_Chat.Open();                                  // Callback_Menu_CHAT
//   std::string line = m_Chat.Take_Line();          // TextField_Ex_Input: closed, masked
//   Room_Chat_Input::Pop_Bubble(seat.m_Speak_Box, text, [this, n] { Callback_Player_CHAT_End(n); });
//
// Nodes: m_pChat_Layer, m_pChat_Plate, TextField_Chat, m_pMenu_Feel,
// Callback_Menu_Feel_Icon (tag = feeling). Main thread only.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "widgets/Sheet_Button.h"

class AVATAR_INFO;
class Menu_Ex;
class Scene_Base;
class TextField_Ex;
class Util_Chat_Window;
class Util_Speak_Box;
namespace engine {
class LayerColor;
class MenuItem;
class MenuItemSprite;
}  // namespace engine

class Room_Chat_Input {
 public:
  static constexpr int kChatMax = 31;
  static constexpr int kFeelCount = 4;
  static constexpr float kChatBubbleSeconds = 5.f;
  // The feeling tokens, sent and received as chat text, by feeling.
  static constexpr std::array<const char*, kFeelCount> kFeelToken = {"AVATAR_FEEL_NORAML", "AVATAR_FEEL_HAPPY",
                                                                     "AVATAR_FEEL_ANGRY", "AVATAR_FEEL_SAD"};
  // The feeling's cell of the feeling sheet as a button cell (the normal
  // face for a number that is no feeling).
  static Sheet_Cell Feel_Sheet_Cell(int feel);

  void Build_Input(Scene_Base& scene, int z);
  void Build_Feel_Menu(Scene_Base& scene, int z, std::function<void(engine::MenuItem*)> on_icon);

  // The layer shows, the field is emptied and takes the keyboard.
  void Open();
  // Keyboard closed, layer hidden.
  void Close();
  bool Is_Open() const;
  // The input ended: closes, and gives the typed text with banned words
  // masked, cut to a chat line ("" when nothing was typed; the text is logged).
  std::string Take_Line();

  void Toggle_Feel_Menu();
  void Hide_Feel_Menu();
  // The feeling's face on the own feeling button (nothing for another number).
  static void Set_Feel_Icon(engine::MenuItemSprite* button, int feel);
  // The token of a feeling button, or nullptr for a tag that is no feeling.
  static const char* Token_Of(const engine::MenuItem* button);

  // A said line: the bubble shows the text, grows from 0 in 0.1 s, stays 5 s,
  // then `end` runs (which calls Shrink_Bubble).
  static void Pop_Bubble(Util_Speak_Box& box, std::string_view text, std::function<void()> end);
  // The bubble shrinks to 0 in 0.1 s, then `end` runs (which hides it).
  static void Shrink_Bubble(Util_Speak_Box& box, std::function<void()> end);
  // A received chat text of a seated player: a feeling token gives his
  // avatar that face and writes a feeling line, other text a chat line.
  static void Show_Received(Util_Chat_Window& window, AVATAR_INFO& avatar, const char* name, const std::string& text);

  engine::LayerColor* Layer() const { return m_pLayer; }
  TextField_Ex* Field() const { return m_pField; }
  Menu_Ex* Feel_Menu() const { return m_pFeel_Menu; }

 private:
  engine::LayerColor* m_pLayer = nullptr;
  TextField_Ex* m_pField = nullptr;
  Menu_Ex* m_pFeel_Menu = nullptr;
};
