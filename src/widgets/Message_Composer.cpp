// Message_Composer: building the writing popup, its keyboard and the
// banned-word check.
#include "widgets/Message_Composer.h"

#include <cstdio>
#include <utility>

#include "data/BANNED_WORD.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "widgets/Menu_Ex.h"
#include "widgets/TextField_Ex.h"

// Everything hangs under the plate, so its position, scale and visibility carry over to the field
// and buttons. The node tree owns the nodes, and the members only keep the pointers that add
// returns.
void Message_Composer::Build(engine::Node& parent, int z, const Look& look, Scene_Base* field_owner,
                             const std::function<void(engine::Sprite* plate)>& decorate,
                             std::function<void()> on_cancel, std::function<void()> on_send) {
  auto plate = engine::Sprite::create(look.plate_picture);
  // The given size is a fallback: a plate that already has a width from its picture keeps it.
  if (look.plate_size.width > 0.f && plate->contentSize().width <= 0.f) plate->setContentSize(look.plate_size);
  plate->setName(look.plate_name);
  plate->setPosition(look.position);
  plate->setScale(look.scale.x, look.scale.y);
  plate->setVisible(false);
  m_pPlate = parent.add(std::move(plate), z);
  m_Popup = Popup(m_pPlate, look.scale);

  // Runs once the plate is in the tree but before the field and menu exist, so it can only work on
  // the plate itself.
  if (decorate) decorate(m_pPlate);

  // Shares the field's position one layer below it, and serves as the touch target in Touch_Field.
  auto area = g_Sheet_Sprite(art::kBtn_Input);
  area->setName(look.area_name);
  area->setPosition(kFieldAt);
  m_pField_Area = m_pPlate->add(std::move(area), 1);

  auto field = TextField_Ex::textFieldWithPlaceHolder(look.placeholder, kFieldSize, engine::TextAlignH::Left, "arial",
                                                      kFieldFontSize);
  field->setName(look.field_name);
  field->setPosition(kFieldAt);
  field->setColor(look.ink);
  field->Set_Scene_Base(field_owner);
  // Without this flag the length limit is first set when Touch_Field accepts a tap.
  if (look.limit_at_build) field->Set_CHAR_Count_Max(kFieldIndex, kMessageMax);
  m_pField = m_pPlate->add(std::move(field), 2);

  auto menu = Menu_Ex::create();
  if (look.menu_name != nullptr) menu->setName(look.menu_name);
  menu->setPosition(0, 0);
  if (look.menu_size.width > 0.f) menu->setContentSize(look.menu_size);
  m_pMenu = m_pPlate->add(std::move(menu), 3);
  auto cancel = g_Sheet_Button(look.button_sheet, look.cancel_states, "Callback_Post_Cancle", std::move(on_cancel));
  cancel->setPosition(kCancelX, kButtonsY);
  m_pMenu->addChild(std::move(cancel));
  auto send = g_Sheet_Button(look.button_sheet, look.send_states, "Callback_Post_Send_Post", std::move(on_send));
  send->setPosition(kSendX, kButtonsY);
  m_pMenu->addChild(std::move(send));
}

// Each opening starts with an empty field. Close and Hide leave the field's text alone.
void Message_Composer::Open() {
  if (m_pField != nullptr) m_pField->setString("");
  m_Popup.Open();
}

void Message_Composer::Close(std::function<void()> on_closed) { m_Popup.Close(std::move(on_closed)); }

void Message_Composer::Hide() { m_Popup.Hide(); }

// Returns true only when the tap lands on the visible input area of an open popup. Build sets area
// and field together, so the area's null check covers both.
bool Message_Composer::Touch_Field(engine::Vec2 point) {
  if (!Is_Open() || m_pField_Area == nullptr || !m_pField_Area->isVisible()) return false;
  if (!m_pField_Area->worldBoundingBox().containsPoint(point)) return false;
  m_pField->attachWithIME();
  m_pField->Set_CHAR_Count_Max(kFieldIndex, kMessageMax);
  m_pField->Set_CHAR_Count_Index(kFieldIndex);
  return true;
}

std::string Message_Composer::Text() const { return m_pField != nullptr ? m_pField->string() : std::string(); }

bool Message_Composer::Has_Banned_Word(const std::string& text) {
  char checked[256];
  // Passing the text through "%s" copies percent signs literally, and the check works on this
  // terminated copy of at most 255 bytes, not on the caller's string.
  std::snprintf(checked, sizeof checked, "%s", text.c_str());
  return g_BANNED_WORD.CHK_Text(checked, sizeof checked) != 0;
}
