// Room_Chat_Input: the rooms' chat input layer, feeling menu and bubble timing.
#include "rooms/Room_Chat_Input.h"

#include <cstdio>
#include <optional>

#include "base/Game_Log.h"
#include "data/BANNED_WORD.h"
#include "data/GAME_TEXT.h"
#include "data/Text_Id.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "net/messages/Room_Codecs.h"
#include "scene/Scene_Base.h"
#include "widgets/AVATAR_INFO.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Menu_Ex.h"
#include "widgets/TextField_Ex.h"
#include "widgets/Util_Chat_Window.h"
#include "widgets/Util_Speak_Box.h"

namespace {

// Carries chat lines and feelings between a room's scene and its players. Build_Input and
// Build_Feel_Menu create hidden nodes in the scene and keep pointers to them, so they must run
// before Open, Close, Take_Line or the menu calls. A typed line goes from Open through the field
// to Take_Line; a feeling goes from a button's tag through Token_Of to a token. Received text of
// both kinds ends in Show_Received, which tells them apart. The bubble functions keep no state
// here: their timing lives in actions on the bubble node.
constexpr int kChatKeyboardField = 0;  // host keyboard field
constexpr float kFeelMenuX = 300.f, kFeelMenuY0 = 142.f, kFeelMenuDY = 66.f;
constexpr float kChatInputY = 0.5f;  // of H

}  // namespace

// Divides the origin of the feeling's rect by the cell size to get column and row: with 60 x 60
// cells, an origin of (120, 60) gives {2, 1}.
Sheet_Cell Room_Chat_Input::Feel_Sheet_Cell(int feel) {
  const engine::Rect cell = g_Feel_Cell(feel).value_or(FEEL_DEFAULT_CELL);
  return {static_cast<int>(cell.origin.x / art::kRoom_Feel.cell.width),
          static_cast<int>(cell.origin.y / art::kRoom_Feel.cell.height)};
}

void Room_Chat_Input::Build_Input(Scene_Base& scene, int z) {
  const engine::Size win = engine::Director::instance().winSize();
  const float sx = scene.Get_Scale_X(), sy = scene.Get_Scale_Y();
  m_pLayer = scene.add(engine::LayerColor::create({0, 0, 0}, 150), z);
  m_pLayer->setName("m_pChat_Layer");
  m_pLayer->setVisible(false);
  auto* plate = m_pLayer->add(g_Sheet_Sprite(art::kBtn_Input, {0, 0}), 0);
  plate->setName("m_pChat_Plate");
  plate->setPosition(0.5f * win.width, kChatInputY * win.height);
  plate->setScale(sx, sy);
  auto field = TextField_Ex::textFieldWithPlaceHolder(g_TEXT.Get_Text(Text_Id::Enter_Text), engine::Size{290, 30},
                                                      engine::TextAlignH::Left, "Arial", 20);
  field->setName("TextField_Chat");
  field->setPosition(0.5f * win.width, kChatInputY * win.height);
  field->setScale(sx, sy);
  field->setColor({64, 40, 24});
  m_pField = m_pLayer->add(std::move(field), 1);
  m_pField->Set_Scene_Base(&scene);
  // The limit is stored under the field number that Open selects later, so the two must stay the
  // same.
  m_pField->Set_CHAR_Count_Max(kChatKeyboardField, kChatMax);
}

void Room_Chat_Input::Build_Feel_Menu(Scene_Base& scene, int z, std::function<void(engine::MenuItem*)> on_icon) {
  const float sx = scene.Get_Scale_X(), sy = scene.Get_Scale_Y();
  m_pFeel_Menu = scene.add(Menu_Ex::create(), z);
  m_pFeel_Menu->setName("m_pMenu_Feel");
  m_pFeel_Menu->Set_Scale_Base(sx, sy);
  for (int k = 0; k < kFeelCount; ++k) {
    // The loop number becomes the tag that Token_Of reads back as the feeling. on_icon is passed
    // without a move because the next button needs it too.
    auto item = g_Sheet_Button(art::kRoom_Feel, One_Cell(Feel_Sheet_Cell(k)), "Callback_Menu_Feel_Icon", on_icon, k);
    // Before scaling, y runs 142, 208, 274, 340 for feelings 0 to 3.
    item->setPosition(kFeelMenuX * sx, (kFeelMenuY0 + static_cast<float>(k) * kFeelMenuDY) * sy);
    item->setScale(sx, sy);
    m_pFeel_Menu->addItem(std::move(item));
  }
  m_pFeel_Menu->setVisible(false);
}

// The field is emptied here and not in Close, because Take_Line reads the text after closing.
void Room_Chat_Input::Open() {
  m_pLayer->setVisible(true);
  m_pField->setString("");
  m_pField->attachWithIME();
  m_pField->Set_CHAR_Count_Index(kChatKeyboardField);
}

void Room_Chat_Input::Close() {
  m_pField->detachWithIME();
  m_pLayer->setVisible(false);
}

// The null test lets a room ask before Build_Input has run.
bool Room_Chat_Input::Is_Open() const { return m_pLayer != nullptr && m_pLayer->isVisible(); }

std::string Room_Chat_Input::Take_Line() {
  Close();
  const std::string typed = m_pField->text();
  if (typed.empty()) return typed;
  g_Log("[CHAT] %s", typed.c_str());
  char line[WIRE_CHAT_SIZE] = {};
  // Keeps at most WIRE_CHAT_SIZE - 1 bytes and the ending zero. Passing the text through "%s"
  // keeps a typed percent sign from being read as a format.
  std::snprintf(line, sizeof line, "%s", typed.c_str());
  g_BANNED_WORD.CHK_Text(line, sizeof line);
  return line;
}

void Room_Chat_Input::Toggle_Feel_Menu() { m_pFeel_Menu->setVisible(!m_pFeel_Menu->isVisible()); }

void Room_Chat_Input::Hide_Feel_Menu() { m_pFeel_Menu->setVisible(false); }

void Room_Chat_Input::Set_Feel_Icon(engine::MenuItemSprite* button, int feel) {
  if (feel < 0 || feel >= kFeelCount || button == nullptr) return;
  const std::optional<engine::Rect> cell = g_Feel_Cell(feel);
  if (!cell) return;
  // Both images change, or the old face would come back while the button is pressed. The cast
  // skips an image that is null or no sprite.
  for (engine::Node* image : {button->normalImage(), button->selectedImage()}) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(image)) sprite->setTextureRect(*cell);
  }
}

const char* Room_Chat_Input::Token_Of(const engine::MenuItem* button) {
  if (button == nullptr) return nullptr;
  const int feel = button->tag();
  if (feel < 0 || feel >= kFeelCount) return nullptr;
  return kFeelToken[static_cast<size_t>(feel)];
}

// `end` comes 5.1 s after the call: 0.1 s of growing and 5 s of rest. Without a bubble node it
// does not run at all.
void Room_Chat_Input::Pop_Bubble(Util_Speak_Box& box, std::string_view text, std::function<void()> end) {
  box.Set_Text(text);
  box.Set_Visible(true);
  engine::Node* bubble = box.Bubble();
  if (bubble == nullptr) return;
  // Drops the sequence of an earlier line, whose `end` would otherwise cut this one short.
  bubble->stopAllActions();
  const float sx = bubble->scaleX(), sy = bubble->scaleY();  // Set_Text gave the bubble its scale
  bubble->setScale(0.f);
  bubble->runAction(engine::Sequence(
      {engine::ScaleTo(0.1f, sx, sy), engine::DelayTime(kChatBubbleSeconds), engine::CallFunc(std::move(end))}));
}

// Stops no running action: called from Pop_Bubble's `end`, it starts when that sequence has
// nothing left to do. The scale stays 0 until Set_Text gives a new one.
void Room_Chat_Input::Shrink_Bubble(Util_Speak_Box& box, std::function<void()> end) {
  engine::Node* bubble = box.Bubble();
  if (bubble == nullptr) return;
  bubble->runAction(engine::Sequence({engine::ScaleTo(0.1f, 0.f), engine::CallFunc(std::move(end))}));
}

void Room_Chat_Input::Show_Received(Util_Chat_Window& window, AVATAR_INFO& avatar, const char* name,
                                    const std::string& text) {
  // Tests whether a feeling was found, not its number, so feeling 0 counts as well.
  if (const std::optional<int> feel = g_Feel_Of_Token(text)) {
    avatar.Set_Feel(static_cast<unsigned char>(*feel), true);
    window.Feel_Add(name, *feel);
  } else {
    window.Text_Add(name, text, 1);
  }
}
