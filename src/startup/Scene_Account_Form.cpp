/*
 * Builds the common parts of the account screens and carries their request cycle. A screen calls
 * Init_Form first, since it creates the menu that the button helpers add to, and then adds its
 * fields, buttons and labels. m_Fields holds the fields in the order they were added, and that
 * position is the index used everywhere else. Start_Request turns touch off and connects; incoming
 * messages pass through Packet_Process_Screen, which keeps PT_SC_CONNECT and gives the rest to the
 * screen.
 */
#include "startup/Scene_Account_Form.h"

#include <algorithm>
#include <cstring>

#include "data/GAME_TEXT.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "scene/Alarm_Types.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Sheet_Button.h"
#include "widgets/TextField_Ex.h"

namespace {

// Where the cells sit in their sheets.
constexpr int kOKRow = 4;  // the "OK" row of the alarm box's button sheet

constexpr float kTitleY = 0.93f;
constexpr float kQuitX = 0.89f;
constexpr float kQuitY = 0.93f;
// One line inside the input well it lies over (the well's rim left free), so
// a long text scrolls there instead of running to the screen's edges.
constexpr float kFieldInset = 16.f;
// In unscaled picture units: Add_Field scales the field by the same m_Sx as the button, so the
// inset keeps its proportion.
constexpr float kFieldWidth = Scene_Account_Form::kInputPicture.cell.width - 2 * kFieldInset;

constexpr int kZ_Background = -1;
constexpr int kZ_Title = 1;
constexpr int kZ_Menu = 2;
// Above kZ_Menu, because each field lies on its input button, which is part of the menu.
constexpr int kZ_Field = 3;
constexpr int kZ_Label = 3;

}  // namespace

// With capacity 5 and "abc" followed by C3 A9, n starts at 4; text[4] is A9, a continuation byte,
// so n drops to 3 and "abc" is copied without half a character.
void g_Copy_Account_Text(char* dest, size_t capacity, const std::string& text) {
  if (dest == nullptr || capacity == 0) return;
  // Clearing the whole buffer supplies the terminating NUL and removes the tail of a longer
  // earlier text.
  std::memset(dest, 0, capacity);
  size_t n = std::min(text.size(), capacity - 1);
  // Never end inside a UTF-8 character: step back over continuation bytes.
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(dest, text.data(), n);
}

// Must run before any Add_Field, Add_OK_Button or Add_Find_Button, as these reach m_pMenu through
// Add_Button without a null check.
void Scene_Account_Form::Init_Form(Scene_Kind kind, Title_Cell title) {
  g_List_Scene_ID = g_Scene_List_ID(kind);
  setTouchEnabled(true);
  setKeypadEnabled(true);
  Init_Scene();

  const float w = m_Win_Width;
  const float h = m_Win_Height;

  Add_Background(kBackgroundPicture, kZ_Background);

  auto bar = g_Sheet_Sprite(kTitlePicture, {0, static_cast<int>(title)});
  bar->setName("Title_Bar");
  bar->setPosition(0.5f * w, kTitleY * h);
  bar->setScale(m_Sx, m_Sy);
  add(std::move(bar), kZ_Title);

  auto menu = Menu_Ex::create();
  menu->setName("Menu_Account");
  menu->Set_Scale_Base(m_Sx, m_Sy);
  m_pMenu = add(std::move(menu), kZ_Menu);

  // The lambda calls the virtual Callback_Menu_Quit, so each screen decides where its quit button
  // leads.
  Add_Quit_Button(*m_pMenu, kQuitX * w, kQuitY * h, [this] { Callback_Menu_Quit(); });
}

// The menu takes ownership of the item; the returned pointer is only borrowed.
engine::MenuItem* Scene_Account_Form::Add_Button(std::unique_ptr<engine::MenuItem> item, const char* name,
                                                 engine::Vec2 at) {
  item->setName(name);
  item->setPosition(at);
  item->setScale(m_Sx, m_Sy);
  return m_pMenu->addItem(std::move(item));
}

// Button and field share one centre point, so the text sits in its well. The button is what opens
// the keyboard, through the callback that ends in Open_Field.
int Scene_Account_Form::Add_Field(const Field_Layout& layout, std::function<void()> callback) {
  const engine::Vec2 at{0.5f * m_Win_Width, layout.y * m_Win_Height};
  Field entry;
  entry.host_index = layout.host_index;
  auto button = g_Sheet_Button(kInputPicture, Pressed_Right({0, 0}), layout.button_name, std::move(callback));
  entry.button = Add_Button(std::move(button), layout.button_name, at);

  auto field = TextField_Ex::textFieldWithPlaceHolder(g_TEXT.Get_Text(layout.placeholder_text),
                                                      engine::Size{kFieldWidth, kFieldHeight},
                                                      engine::TextAlignH::Center, kFieldFont, kFieldFontSize);
  field->setName(layout.field_name);
  field->Set_Scene_Base(this);
  field->setSecureTextEntry(layout.secure);
  field->setPosition(at);
  field->setScale(m_Sx, m_Sy);
  field->setColor(engine::Color3B{64, 40, 24});  // dark ink on the light input well
  // A field with host index -1 skips this, and layout.maximum then has no effect.
  if (layout.host_index >= 0) field->Set_CHAR_Count_Max(layout.host_index, layout.maximum);
  entry.field = add(std::move(field), kZ_Field);

  // The index returned is the entry's place: the third call on a form returns 2.
  m_Fields.push_back(entry);
  return static_cast<int>(m_Fields.size()) - 1;
}

engine::MenuItem* Scene_Account_Form::Add_OK_Button(float y, std::function<void()> callback) {
  return Add_Button(g_Sheet_Button(kOKPicture, Pressed_Right({0, kOKRow}), "Callback_Menu_OK", std::move(callback)),
                    "Callback_Menu_OK", engine::Vec2{0.5f * m_Win_Width, y * m_Win_Height});
}

engine::MenuItem* Scene_Account_Form::Add_Find_Button(const char* name, int cell, float y,
                                                      std::function<void()> callback) {
  return Add_Button(g_Sheet_Button(kFindPicture, Pressed_Right({0, cell}), name, std::move(callback)), name,
                    engine::Vec2{0.5f * m_Win_Width, y * m_Win_Height});
}

engine::LabelTTF* Scene_Account_Form::Add_Help_Label(const char* name, const std::string& text, float y,
                                                     engine::Color3B color) {
  auto label = engine::LabelTTF::create(text, "Arial", kHelpFontSize, engine::Size{kHelpWidth, 0},
                                        engine::TextAlignH::Center, engine::TextAlignV::Center);
  label->setName(name);
  label->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
  label->setPosition(0.5f * m_Win_Width, y * m_Win_Height);
  label->setScale(m_Sx, m_Sy);
  label->setColor(color);
  return add(std::move(label), kZ_Label);
}

// The plate is found again by its name among the label's children, so repeated calls resize one
// plate instead of stacking several.
void Scene_Account_Form::Fit_Help_Plate(engine::LabelTTF& label) {
  constexpr engine::Color3B kPlateColor{11, 37, 69};
  constexpr float kPadX = 12.f, kPadY = 4.f;
  engine::Node* plate = nullptr;
  for (const auto& child : label.children()) {
    if (child->name() == "Help_Plate") plate = child.get();
  }
  if (plate == nullptr) {
    plate = label.add(engine::LayerColor::create(kPlateColor, 255), -1);
    plate->setName("Help_Plate");
  }
  // As wide as the longest line, not the whole wrapping width.
  float widest = 0.f;
  const std::string text = label.text();
  // The last line has no '\n'; min turns npos into the text's size, and end + 1 then ends the
  // loop. For "ab\ncd" the passes are 0..2 and 3..5, and start = 6 stops. An empty text makes one
  // pass.
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    widest = std::max(
        widest, engine::LabelTTF::create(text.substr(start, end - start), "Arial", kHelpFontSize)->contentSize().width);
    start = end + 1;
  }
  const engine::Size box = label.contentSize();
  // Each line is measured without wrapping, so a wrapped one can come out wider than the label;
  // the label's width is the limit.
  widest = std::min(widest, box.width);
  plate->setContentSize(engine::Size{widest + 2 * kPadX, box.height + 2 * kPadY});
  // Centres the plate on the text: with a box 440 wide and a widest line of 200, the plate is 224
  // wide and starts at 120 - 12 = 108.
  plate->setPosition((box.width - widest) / 2.f - kPadX, -kPadY);
}

TextField_Ex* Scene_Account_Form::Get_Field(int index) const {
  if (index < 0 || index >= Field_Count()) return nullptr;
  return m_Fields[static_cast<size_t>(index)].field;
}

bool Scene_Account_Form::Is_Field_Active(int index) const {
  if (index < 0 || index >= Field_Count()) return false;
  return m_Fields[static_cast<size_t>(index)].active;
}

// Flags of other fields stay as they are, so several can be active at once. An index outside the
// form is ignored.
void Scene_Account_Form::Open_Field(int index) {
  if (index < 0 || index >= Field_Count()) return;
  Field& f = m_Fields[static_cast<size_t>(index)];
  Play_Click_Sound();
  f.field->attachWithIME();
  f.active = true;
  if (f.host_index >= 0) f.field->Set_CHAR_Count_Index(f.host_index);
}

// Goes through the fields in the order they were added and stops at the first active one, so each
// back press clears one flag. True tells the key handler that the press is used up.
bool Scene_Account_Form::Close_First_Active_Field() {
  for (Field& f : m_Fields) {
    if (!f.active) continue;
    f.field->detachWithIME();
    f.active = false;
    return true;
  }
  return false;
}

void Scene_Account_Form::Close_All_Fields() {
  for (Field& f : m_Fields) {
    // Detaches every field whatever its flag says.
    f.field->detachWithIME();
    f.active = false;
  }
}

// Returns a copy, which stays valid after the field is closed; an unknown index gives an empty
// string.
std::string Scene_Account_Form::Field_Text(int index) const {
  const TextField_Ex* field = Get_Field(index);
  return field != nullptr ? field->inputText() : std::string();
}

void Scene_Account_Form::Touch_Able(bool enable) {
  // m_pMenu is null until Init_Form has created it, so an earlier touch change reaches only the
  // base class.
  if (m_pMenu != nullptr) m_pMenu->setEnabled(enable);
  Scene_Base::Touch_Able(enable);
}

bool Scene_Account_Form::Packet_Process_Screen(PN_Packet& p, unsigned short type) {
  if (type == PT_SC_CONNECT) {
    Packet_Process_Connect(p);
    return true;
  }
  return Packet_Process_Reply(p, type);
}

// Touch goes off before connecting, so a second tap on OK cannot start another request. The reply
// handler has to end the wait: with an alarm, a scene change or CHK_Touch_Able(true).
void Scene_Account_Form::Start_Request() {
  CHK_Touch_Able(false);
  Connect();
}

void Scene_Account_Form::Alarm_Text(int text_index) {
  Call_Alarm_Box(ALARM_TYPE_CHK, g_TEXT.Get_Text(text_index), kAlarmFont);
}
