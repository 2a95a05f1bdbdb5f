/*
 * Keeps a chat log in five fixed slots of nodes (name, text, face icon) that are reused as a ring,
 * so no node is created after Init_Util_Chat_Window. Text_Add and Feel_Add both take the next slot
 * through Advance_Ring, fill it, then call Place_Lines for the heights and Text_Visible for what
 * shows. Both walks run backwards from m_Newest and stop at m_Oldest. Set_Touch flips m_Expanded,
 * resizes the plate according to the mode and shows the lines again. Adding lines and touching do
 * nothing until Init_Util_Chat_Window has built the background.
 */
#include "widgets/Util_Chat_Window.h"

#include <cstdint>
#include <memory>

#include "data/CResource.h"
#include "data/Text_Util.h"
#include "engine/LabelTTF.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace {

constexpr const char* kChat_Font = "Arial";
constexpr float kChat_Font_Size = 17.f;
constexpr float kChat_Name_X = 20.f;
constexpr float kChat_Text_X = 120.f;
constexpr float kChat_Icon_X = 130.f;
constexpr float kChat_Icon_Drop = 5.f;
constexpr float kChat_Icon_Scale = 0.5f;
// Slots are spaced like this until the first line places them.
constexpr float kChat_Initial_Spacing = 26.f;
constexpr uint8_t kChat_Plate_Opacity = 100;
constexpr int kChat_Expanded_Lines = 5;

constexpr engine::Color3B kChat_Green{0, 255, 0};
constexpr engine::Color3B kChat_White{255, 255, 255};
constexpr engine::Color3B kChat_Yellow{255, 255, 0};

// Also the mark of a feeling line: Text_Visible shows a slot's icon when its text equals this
// string, and no other flag is kept.
constexpr const char* kChat_Feel_Text = " : ";

// Ring steps over slots 0 to 4: the slot before 0 is 4, the slot after 4 is 0.
int Chat_Ring_Prev(int slot) { return slot == 0 ? Util_Chat_Window::kLines - 1 : slot - 1; }
int Chat_Ring_Next(int slot) { return slot == Util_Chat_Window::kLines - 1 ? 0 : slot + 1; }

// The label starts empty and hidden, and the caller hands it on to its parent. Anchored at its
// lower left corner, its y is the bottom of the line.
std::unique_ptr<engine::LabelTTF> Chat_Line_Label(engine::Color3B colour, float x, float y) {
  auto label = engine::LabelTTF::create("", kChat_Font, kChat_Font_Size);
  label->setAnchorPoint(engine::Vec2{0, 0});
  label->setPosition(x, y);
  label->setColor(colour);
  label->setVisible(false);
  return label;
}

}  // namespace

// The cells do not follow the order of the feeling numbers, hence a case for each. Callers keep
// the cell they have when they get nullopt.
std::optional<engine::Rect> g_Feel_Cell(int feel) {
  switch (feel) {
    case 0: return art::kRoom_Feel.Cell(1, 2);
    case 1: return art::kRoom_Feel.Cell(0, 3);
    case 2: return art::kRoom_Feel.Cell(0, 4);
    case 3: return art::kRoom_Feel.Cell(1, 3);
    default: return std::nullopt;
  }
}

void Util_Chat_Window::Init_Util_Chat_Window(engine::Node* layer, int z, float scale_x, float scale_y, float width,
                                             float line_height, int mode) {
  // A null layer leaves the object as it was, so a later call with a real layer still builds the
  // window.
  if (m_pBackground || !layer) return;
  m_Scale_X = scale_x;
  m_Scale_Y = scale_y;
  m_Width = width;
  m_Line_Height = line_height;
  m_Mode = mode;
  m_Expanded = 0;

  auto background = engine::Sprite::create(art::kChat_Window_Bg.picture);
  background->setTextureRect(engine::Rect{engine::Vec2{0, 0}, engine::Size{width, line_height}});
  background->setColor(engine::Color3B{0, 0, 0});
  background->setOpacity(kChat_Plate_Opacity);
  // With the anchor on the bottom edge a taller rectangle grows upward, which mode 0 relies on and
  // mode 1 has to offset.
  background->setAnchorPoint(engine::Vec2{0.5f, 0.f});
  background->setScale(scale_x, scale_y);
  background->setName("Util_Chat_Window");
  // Only the plate is dark and see-through; the lines keep their own colours.
  background->setCascadeOpacityEnabled(false);
  background->setCascadeColorEnabled(false);
  m_pBackground = layer->add(std::move(background), z);

  // -1 means no line yet. The oldest starts at 0 because the first line goes into slot 0 and is
  // then both newest and oldest.
  m_Newest = -1;
  m_Oldest = 0;
  engine::Texture* feel_sheet = g_Resource.Get_Texture(FEEL_SHEET_TEXTURE);
  for (int i = 0; i < kLines; ++i) {
    const float y = static_cast<float>(i) * kChat_Initial_Spacing;
    Line& line = m_Line[static_cast<size_t>(i)];
    line.name = m_pBackground->add(Chat_Line_Label(kChat_Green, kChat_Name_X, y));
    line.text = m_pBackground->add(Chat_Line_Label(kChat_White, kChat_Text_X, y));
    auto icon = engine::Sprite::createWithTexture(feel_sheet, FEEL_DEFAULT_CELL);
    icon->setScale(kChat_Icon_Scale);
    icon->setAnchorPoint(engine::Vec2{0, 0});
    icon->setPosition(kChat_Icon_X, y - kChat_Icon_Drop);
    icon->setVisible(false);
    line.icon = m_pBackground->add(std::move(icon));
  }
  Text_Visible();
}

void Util_Chat_Window::Set_Position(float x, float y) {
  m_X = x;
  m_Y = y;
  if (m_pBackground) m_pBackground->setPosition(x, y);
}

// Moves m_Newest to the slot to be written. After five lines newest is 4 and oldest 0; the sixth
// line takes slot 0 and pushes oldest on to 1, so the first line is dropped.
void Util_Chat_Window::Advance_Ring() {
  if (m_Newest == -1) {
    m_Newest = 0;
    return;
  }
  m_Newest = Chat_Ring_Next(m_Newest);
  if (m_Newest == m_Oldest) m_Oldest = Chat_Ring_Next(m_Oldest);
}

void Util_Chat_Window::Text_Add(std::string_view name, std::string_view text, int kind) {
  if (!m_pBackground) return;
  Advance_Ring();
  Line& line = m_Line[static_cast<size_t>(m_Newest)];
  if (kind == kKind_System) {
    line.name->setString("[SYSTEM]");
    line.text->setString(g_Fill_Text(" : %s sudah ikut main.", {name}));
    line.name->setColor(kChat_Yellow);
    line.text->setColor(kChat_Yellow);
  } else if (kind == kKind_Chat) {
    line.name->setString(name);
    line.text->setString(g_Fill_Text(" : %s", {text}));
    // Colours are set for each new line because the slot may last have held a yellow system line.
    line.name->setColor(kChat_Green);
    line.text->setColor(kChat_White);
  }
  Place_Lines();
  Text_Visible();
}

void Util_Chat_Window::Feel_Add(std::string_view name, int feel) {
  if (!m_pBackground) return;
  Advance_Ring();
  Line& line = m_Line[static_cast<size_t>(m_Newest)];
  line.text->setString(kChat_Feel_Text);
  line.name->setString(name);
  line.name->setColor(kChat_Green);
  line.text->setColor(kChat_White);
  // For an unknown feeling number the icon keeps the face this slot had before.
  if (const std::optional<engine::Rect> cell = g_Feel_Cell(feel)) line.icon->setTextureRect(*cell);
  Place_Lines();
  Text_Visible();
}

// With a line height of 26 the newest line sits at y 0, the one before it at 26, then 52, up to
// 104 for the fifth. Heights are in the background's own space, so its scale applies on top.
void Util_Chat_Window::Place_Lines() {
  if (m_Newest < 0) return;
  int slot = m_Newest;
  for (int k = 0; k < kLines; ++k) {
    const float y = static_cast<float>(k) * m_Line_Height;
    Line& line = m_Line[static_cast<size_t>(slot)];
    line.name->setPositionY(y);
    line.text->setPositionY(y);
    line.icon->setPositionY(y - kChat_Icon_Drop);
    // Tested after placing the slot, so the oldest line is included and a single line ends the
    // loop at once.
    if (slot == m_Oldest) break;
    slot = Chat_Ring_Prev(slot);
  }
}

void Util_Chat_Window::Text_Visible() {
  if (!m_pBackground) return;
  const int shown = m_Expanded ? kChat_Expanded_Lines : 1;
  // Everything is hidden first, so lines outside the shown range cannot stay visible after a
  // collapse or a new line.
  for (Line& line : m_Line) {
    line.name->setVisible(false);
    line.text->setVisible(false);
    line.icon->setVisible(false);
  }
  if (m_Newest < 0) return;
  int slot = m_Newest;
  for (int k = 0; k < shown; ++k) {
    Line& line = m_Line[static_cast<size_t>(slot)];
    line.name->setVisible(true);
    line.text->setVisible(true);
    line.icon->setVisible(line.text->string() == kChat_Feel_Text);
    if (slot == m_Oldest) break;
    slot = Chat_Ring_Prev(slot);
  }
}

// Needs the background to exist; Set_Touch has checked that before it calls. Five lines of 26 give
// a height of 130 before scaling.
void Util_Chat_Window::Set_Height(float lines) {
  m_pBackground->setTextureRect(engine::Rect{engine::Vec2{0, 0}, engine::Size{m_Width, lines * m_Line_Height}});
}

bool Util_Chat_Window::Set_Touch(engine::Vec2 point) {
  // A miss changes nothing and returns false, so the caller can offer the touch to something else.
  if (!m_pBackground || !m_pBackground->boundingBox().containsPoint(point)) return false;
  m_Expanded = m_Expanded ? 0 : 1;
  const float lines = m_Expanded ? static_cast<float>(kChat_Expanded_Lines) : 1.f;
  if (m_Mode == 0) {
    Set_Height(lines);
  } else if (m_Mode == 1) {
    // The bottom edge moves down by the four added lines, which holds the top edge still. The
    // position is in the layer's space while the line height is in the background's, hence the
    // scale: 4 * 26 * 1.5 = 156. Collapsing goes back to the stored m_Y.
    const float drop = m_Expanded ? static_cast<float>(kChat_Expanded_Lines - 1) * m_Line_Height * m_Scale_Y : 0.f;
    m_pBackground->setPosition(m_X, m_Y - drop);
    Set_Height(lines);
  }
  Text_Visible();
  return true;
}

// The slot is a ring position, not a row on screen; start from Newest() to find the bottom line.
engine::LabelTTF* Util_Chat_Window::Name_Label(int slot) const {
  return slot >= 0 && slot < kLines ? m_Line[static_cast<size_t>(slot)].name : nullptr;
}

engine::LabelTTF* Util_Chat_Window::Text_Label(int slot) const {
  return slot >= 0 && slot < kLines ? m_Line[static_cast<size_t>(slot)].text : nullptr;
}

engine::Sprite* Util_Chat_Window::Feel_Icon(int slot) const {
  return slot >= 0 && slot < kLines ? m_Line[static_cast<size_t>(slot)].icon : nullptr;
}
