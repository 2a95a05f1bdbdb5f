/*
 * Shows one text or one feeling face in a bubble whose sheet cell, label position and scale are
 * chosen anew on each Set_Text. A text that g_Feel_Of_Token recognises takes the face branch with
 * a fixed size class; other text is measured in the label and Class_For_Height picks the class.
 * Both branches leave their result in m_Size_Class, from which the bubble's cell is set at the
 * end. The label and the face are children of the bubble, so they move and scale with it.
 */
#include "widgets/Util_Speak_Box.h"

#include <algorithm>
#include <array>
#include <memory>

#include "data/CResource.h"
#include "engine/LabelTTF.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "widgets/Util_Chat_Window.h"

namespace {

constexpr float kSpeak_Label_Width = 95.f;
constexpr float kSpeak_Font_Size = 17.f;
constexpr float kSpeak_Centre_X = 50.f;
constexpr float kSpeak_Feel_Icon_Y = 33.f;
constexpr float kSpeak_Feel_Label_Y = 35.f;
constexpr float kSpeak_Hidden_Icon_Y = 23.f;
constexpr float kSpeak_Half_Width = 0.5f;

// The index of a token is the feeling number passed to g_Feel_Cell, so the order must match the
// cases there.
constexpr std::array<const char*, 4> kSpeak_Feel_Tokens{"AVATAR_FEEL_NORAML", "AVATAR_FEEL_HAPPY", "AVATAR_FEEL_ANGRY",
                                                        "AVATAR_FEEL_SAD"};

// Each class: the lowest text height above which it is used, where the label
// sits, and its cell in the bubble sheet (one column, top to bottom).
struct Speak_Size_Class {
  // Exclusive: a height equal to it still belongs to a lower class.
  float above_height;
  float label_y;
  float cell_y;
  float cell_height;
};
// Heights must rise from row to row, since Class_For_Height takes the first match from the end.
// Each cell starts where the one above ends, for example 240 + 112 = 352.
constexpr std::array<Speak_Size_Class, Util_Speak_Box::kClasses> kSpeak_Size_Classes{{
    {-1.f, 23.f, 0.f, 80.f},
    {18.f, 35.f, 80.f, 80.f},
    {37.f, 47.f, 160.f, 80.f},
    {56.f, 59.f, 240.f, 112.f},
    {75.f, 71.f, 352.f, 130.f},
}};

}  // namespace

// The whole text must equal a token; a token inside a longer sentence stays ordinary text.
std::optional<int> g_Feel_Of_Token(std::string_view text) {
  for (size_t i = 0; i < kSpeak_Feel_Tokens.size(); ++i) {
    if (text == kSpeak_Feel_Tokens[i]) return static_cast<int>(i);
  }
  return std::nullopt;
}

engine::Rect Util_Speak_Box::Class_Cell(int size_class) {
  const Speak_Size_Class& c = kSpeak_Size_Classes[static_cast<size_t>(std::clamp(size_class, 0, kClasses - 1))];
  return engine::Rect{engine::Vec2{0, c.cell_y}, engine::Size{art::kSpeak_Bubble.cell.width, c.cell_height}};
}

// Tries the largest class first. A height of 38 fails 75 and 56 but exceeds 37, giving class 2;
// exactly 37 gives class 1.
int Util_Speak_Box::Class_For_Height(float height) {
  for (int c = kClasses - 1; c > 0; --c) {
    if (height > kSpeak_Size_Classes[static_cast<size_t>(c)].above_height) return c;
  }
  return 0;  // also NaN
}

engine::Vec2 Util_Speak_Box::Label_Position(int size_class) {
  return engine::Vec2{kSpeak_Centre_X,
                      kSpeak_Size_Classes[static_cast<size_t>(std::clamp(size_class, 0, kClasses - 1))].label_y};
}

void Util_Speak_Box::Init_Util_Speak_Box(engine::Node* layer, engine::Texture* bubble_sheet, float scale_x,
                                         float scale_y) {
  if (m_pBubble || !layer) return;
  m_Scale_X = scale_x;
  m_Scale_Y = scale_y;
  m_Size_Class = 0;

  auto bubble = engine::Sprite::createWithTexture(bubble_sheet, Class_Cell(0));
  // The position marks a point 30 % up the bubble, so a taller cell grows both ways: an 80 high
  // cell reaches 24 below it, a 130 high one 39, before scaling.
  bubble->setAnchorPoint(engine::Vec2{0.5f, 0.3f});
  bubble->setScale(scale_x, scale_y);
  bubble->setName("Util_Speak_Box");
  m_pBubble = layer->add(std::move(bubble));

  auto label = engine::LabelTTF::create("TEST", "Arial", kSpeak_Font_Size, engine::Size{kSpeak_Label_Width, 0},
                                        engine::TextAlignH::Center, engine::TextAlignV::Center);
  label->setColor(engine::Color3B{0, 0, 0});
  label->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
  m_pLabel = m_pBubble->add(std::move(label));

  auto feel = engine::Sprite::createWithTexture(g_Resource.Get_Texture(FEEL_SHEET_TEXTURE), FEEL_DEFAULT_CELL);
  feel->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
  m_pFeel = m_pBubble->add(std::move(feel));
}

// The same nodes serve both kinds of content, so each branch sets visibility, scale and position
// in full; otherwise a text after a face would keep the narrow bubble.
void Util_Speak_Box::Set_Text(std::string_view text) {
  if (!m_pBubble) return;
  m_pLabel->setString("");
  m_pLabel->setString(text);

  if (const std::optional<int> feel = g_Feel_Of_Token(text)) {
    m_pLabel->setVisible(false);
    // Set_Visible(true) turns the label on again even while a face shows; the empty string keeps
    // it blank then.
    m_pLabel->setString("");
    if (const std::optional<engine::Rect> cell = g_Feel_Cell(*feel)) m_pFeel->setTextureRect(*cell);
    m_pFeel->setVisible(true);
    m_pFeel->setPosition(kSpeak_Centre_X, kSpeak_Feel_Icon_Y);
    m_pBubble->setScale(m_Scale_X * kSpeak_Half_Width, m_Scale_Y);
    // The face is a child of the narrowed bubble: widen it back so it stays round.
    m_pFeel->setScale(1.f / kSpeak_Half_Width, 1.f);
    m_pLabel->setPosition(kSpeak_Centre_X, kSpeak_Feel_Label_Y);
    // Class 1 matches the label height of 35 used here.
    m_Size_Class = 1;
  } else {
    m_pLabel->setVisible(true);
    m_pFeel->setVisible(false);
    m_pFeel->setPosition(kSpeak_Centre_X, kSpeak_Hidden_Icon_Y);
    m_pBubble->setScale(m_Scale_X, m_Scale_Y);
    m_pFeel->setScale(1.f);
    // Measured after the new string is set, because the class depends on this text. A height of 40
    // gives class 2: label at (50, 47), cell from 160, 80 high.
    m_Size_Class = Class_For_Height(m_pLabel->contentSize().height);
    m_pLabel->setPosition(Label_Position(m_Size_Class));
  }
  m_pBubble->setTextureRect(Class_Cell(m_Size_Class));
}

// The face's own flag is left alone, since Set_Text decides whether it shows.
void Util_Speak_Box::Set_Visible(bool visible) {
  if (m_pBubble) m_pBubble->setVisible(visible);
  if (m_pLabel) m_pLabel->setVisible(visible);
}

void Util_Speak_Box::Set_Position(float x, float y) {
  m_X = x;
  m_Y = y;
  if (m_pBubble) m_pBubble->setPosition(x, y);
}

// Orders the bubble among its siblings, then gives label and face the same z inside the bubble. A
// bubble without a parent skips the first step.
void Util_Speak_Box::Set_Z(int z) {
  if (!m_pBubble) return;
  if (engine::Node* parent = m_pBubble->parent()) parent->reorderChild(m_pBubble, z);
  m_pBubble->reorderChild(m_pLabel, z);
  m_pBubble->reorderChild(m_pFeel, z);
}
