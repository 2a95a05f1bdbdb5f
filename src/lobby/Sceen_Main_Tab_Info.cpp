/*
 * Drives one line of text with an icon on a plate, switched by tab number. Set_Bonus formats a
 * gold bonus into a buffer and then goes through Set_Tap, which picks the icon cell and puts the
 * text on the label. The fashion and pet lines have a buffer each, so either can be shown again
 * later without being formatted anew. Nothing shows until Init_Tab_Info has run, but a bonus
 * formatted earlier is kept.
 */
#include "lobby/Sceen_Main_Tab_Info.h"

#include <string>

#include "data/GAME_TEXT.h"
#include "data/Text_Id.h"
#include "data/Text_Util.h"
#include "engine/LabelTTF.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "widgets/Art_Catalogue.h"

namespace {

constexpr const char* kIconPicture = art::kMain_Tab_Info_Icon.picture;
constexpr const char* kPlatePicture = art::kMain_Info_Line.picture;
constexpr float kIconCell = art::kMain_Tab_Info_Icon.cell.width;
constexpr float kIconX = 0.08f, kLabelX = 0.13f, kLineY = 0.04f;
constexpr float kLabelWidth = 400.f;
constexpr float kFontSize = 16.f;
// The plate holds two lines of the label's size: a longer text wraps there
// at its own size (the end of a third line would be cut with an ellipsis).
constexpr float kLabelHeight = art::kMain_Info_Line.cell.height;
constexpr int kLabelLines = 2;

constexpr int kFriend_Max = 100;

// Icon cells (x, y) of the parts 0-6 in the icon picture.
constexpr engine::Vec2 kPartCell[7] = {{40, 0}, {80, 0}, {0, 40}, {40, 40}, {80, 40}, {0, 80}, {0, 0}};

// Cuts the text to capacity - 1 bytes and closes it with a zero, so a 512-byte buffer keeps up to
// 511 bytes. capacity has to be at least 1, because the unsigned subtraction would wrap at 0.
void Copy(char* dst, std::size_t capacity, const std::string& text) {
  const std::size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
  text.copy(dst, n);
  dst[n] = '\0';
}

}  // namespace

void Sceen_Main_Tab_Info::Init_Tab_Info(engine::Node* parent, engine::Size screen, float sx, float sy) {
  // The label is created last, so a set m_pLabel means the plate and icon exist too. Set_Tap
  // relies on that when it tests the label alone.
  if (parent == nullptr || m_pLabel != nullptr) return;
  m_pPlate = parent->add(engine::Sprite::create(kPlatePicture), 20);
  m_pPlate->setName("m_pTab_Info_Plate");
  m_pPlate->setPosition(0.5f * screen.width, kLineY * screen.height);
  m_pPlate->setScale(sx, sy);
  m_pIcon = parent->add(engine::Sprite::create(kIconPicture, engine::Rect{{0, 0}, {kIconCell, kIconCell}}), 21);
  m_pIcon->setName("m_pTab_Info_Icon");
  m_pIcon->setPosition(kIconX * screen.width, kLineY * screen.height);
  m_pIcon->setScale(sx * 0.8f, sy * 0.8f);
  m_pLabel = parent->add(engine::LabelTTF::create("", "Arial", kFontSize, engine::Size{kLabelWidth, kLabelHeight},
                                                  engine::TextAlignH::Left, engine::TextAlignV::Center),
                         21);
  m_pLabel->setMaxLines(kLabelLines);
  m_pLabel->setName("m_pLabel_Tab_Info");
  m_pLabel->setAnchorPoint({0.f, 0.5f});
  m_pLabel->setPosition(kLabelX * screen.width, kLineY * screen.height);
  m_pLabel->setScale(sx, sy);
  m_pLabel->setColor(engine::Color3B{0, 0, 0});
  m_Sx = sx;
  m_Sy = sy;
}

void Sceen_Main_Tab_Info::Show(const std::string& text) { m_pLabel->setString(text); }

void Sceen_Main_Tab_Info::Set_Bonus(unsigned char part, int level) {
  // Level 4, for example, gives a bonus of 3.
  const int bonus = level - 1;
  if (part < kPetPart) {
    Copy(m_Fashion_Text, sizeof m_Fashion_Text,
         g_Fill_Text(g_TEXT.Get_Text(Text_Id::Category_Bonus_Gold),
                     {g_TEXT.Get_Text(Text_Id::Category_First + part), bonus}));
    // Has to be set before Set_Tap(2), which picks the icon by m_Part: part 2 gives the cell at
    // (0, 40). The pet branch leaves m_Part alone, so the fashion tab returns to its last part.
    m_Part = part;
    Set_Tap(2);
  } else if (part == kPetPart) {
    Copy(m_Pet_Text, sizeof m_Pet_Text,
         g_Fill_Text(g_TEXT.Get_Text(Text_Id::Category_Bonus_Gold), {g_TEXT.Get_Text(Text_Id::All_Categories), bonus}));
    Set_Tap(3);
  } else {
    // A part above 6 formats nothing and brings back the remembered fashion line.
    Set_Tap(2);
  }
}

void Sceen_Main_Tab_Info::Set_Tap(int tab) {
  if (m_pLabel == nullptr) return;
  auto cell = [this](engine::Vec2 at) { m_pIcon->setTextureRect(engine::Rect{at, {kIconCell, kIconCell}}); };
  switch (tab) {
    case 0:
      cell({0, 0});
      Show(g_TEXT.Get_Text(Text_Id::Items_Earn_More_Gold));
      break;
    case 1:
      cell({0, 0});
      Show(g_Fill_Text(g_TEXT.Get_Text(Text_Id::Friend_List_Max), {kFriend_Max}));
      break;
    case 2:
      if (m_Part >= 0 && m_Part <= kPetPart) cell(kPartCell[m_Part]);
      Show(m_Fashion_Text);
      break;
    case 3:
      cell({0, 0});
      Show(m_Pet_Text);
      break;
    default: break;
  }
}
