/*
 * Builds one page of engine nodes and routes touches, keys and typed text back to them. The
 * constructor works out the scale and calls Build, which hands each node to its parent through add
 * or addItem and keeps raw pointers to the few that handlers change later. Those pointers are
 * borrowed and stay usable only while the nodes remain in the tree. The touch handlers and the
 * toggle button share m_iDrag_Touch, which ties a drag to a single finger from its first touch to
 * its release.
 */
#include "app/Showcase_Scene.h"

#include <algorithm>
#include <utility>

#include "base/Game_Log.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"

namespace app {
namespace {

// Design canvas of the screens.
constexpr float k_Design_W = 480.f;
constexpr float k_Design_H = 800.f;

constexpr engine::Color3B k_Text{240, 240, 240};
constexpr engine::Color3B k_Highlight{255, 210, 63};

}  // namespace

std::unique_ptr<Showcase_Scene> Showcase_Scene::scene() {
  auto scene = std::make_unique<Showcase_Scene>();
  scene->add(std::make_unique<Showcase_Layer>());
  return scene;
}

Showcase_Layer::Showcase_Layer() {
  const engine::Size win = engine::Director::instance().winSize();
  // The axes scale independently: a 720 x 800 window gives m_fSx = 1.5 and m_fSy = 1, so pictures
  // stretch to fill the window instead of keeping their proportions.
  m_fSx = win.width / k_Design_W;
  m_fSy = win.height / k_Design_H;
  setTouchEnabled(true);
  setKeypadEnabled(true);
  // Build reads m_fSx and m_fSy, so both must be set before this call.
  Build();
}

Showcase_Layer::~Showcase_Layer() {
  // The field holds this layer as its delegate. Unhooking it here keeps a field that outlives this
  // destructor body from calling into a layer already being torn down.
  if (m_pTextField) m_pTextField->setDelegate(nullptr);
}

void Showcase_Layer::Build() {
  const float sx = m_fSx;
  const float sy = m_fSy;
  // Text takes the smaller scale so that it does not outgrow the tighter axis: with scales 1.5 and
  // 1 the title stays at size 30, while at(240, 750) moves it to (360, 750).
  const float font = std::min(sx, sy);
  auto at = [sx, sy](float x, float y) { return engine::Vec2{x * sx, y * sy}; };

  auto background = engine::Sprite::create("showcase_background.png");
  background->setName("Background");
  background->setAnchorPoint(engine::Vec2{0, 0});
  const engine::Size bg = background->contentSize();
  // A picture without a size would cause a division by zero, so its scale is then left alone.
  // Otherwise a picture 240 wide in a window 480 wide is scaled by 2.
  if (bg.width > 0 && bg.height > 0) {
    background->setScale(k_Design_W * sx / bg.width, k_Design_H * sy / bg.height);
  }
  add(std::move(background), -10);

  auto title = engine::LabelTTF::create("Triviora engine showcase", "Arial", 30 * font);
  title->setName("m_pLabel_Title");
  title->setPosition(at(240, 750));
  title->setColor(k_Text);
  // A slow glow in and out: TintTo on a label.
  title->runAction(
      engine::RepeatForever(engine::Sequence({engine::TintTo(1.5f, k_Highlight), engine::TintTo(1.5f, k_Text)})));
  add(std::move(title), 1);

  auto info = engine::LabelTTF::create(
      "This is not the game: it is a page that puts the 2D engine layer to work. "
      "Tap the buttons, drag the star, tap the field and type. "
      "Escape is the back key and F1 the menu key.",
      "Arial", 17 * font, engine::Size{400 * sx, 0}, engine::TextAlignH::Center);
  info->setName("m_pLabel_Info");
  info->setPosition(at(240, 665));
  info->setColor(k_Text);
  add(std::move(info), 1);

  // The star pulses; dragging it moves it (onTouches*).
  auto star = engine::Sprite::create("showcase_star.png");
  star->setName("Star");
  star->setPosition(at(120, 496));
  star->setScale(sx, sy);
  // ScaleTo is given absolute scales, so each target must include sx and sy. With sx = 1.5 the
  // width swings between 1.5 and 1.725; a plain 1.15 would lose the window's scale.
  star->runAction(engine::RepeatForever(engine::Sequence(
      {engine::EaseOut(engine::ScaleTo(0.6f, 1.15f * sx, 1.15f * sy), 2.f), engine::ScaleTo(0.6f, sx, sy)})));
  // The local star is empty after the move, so everything below goes through the pointer that add
  // returns.
  m_pStar = add(std::move(star), 2);
  auto glow = engine::Sprite::create("showcase_star.png");
  glow->setName("Star_Glow");
  glow->setAdditiveBlend(true);
  glow->setOpacity(90);
  const engine::Size star_size = m_pStar->contentSize();
  // The glow is a child of the star, so its position is in the star's own unscaled space and takes
  // no sx or sy. It follows the star's pulse, drag and hiding without code of its own.
  glow->setPosition(engine::Vec2{star_size.width / 2, star_size.height / 2});
  glow->runAction(engine::RepeatForever(engine::Sequence({engine::FadeTo(0.8f, 20), engine::FadeTo(0.8f, 110)})));
  m_pStar->add(std::move(glow), 1);

  // A still, solid square the render test finds by colour.
  auto marker = engine::Sprite::create("showcase_marker.png");
  marker->setName("Marker");
  marker->setPosition(at(240, 496));
  marker->setScale(sx, sy);
  add(std::move(marker), 2);

  // Four frames cut from one strip, 0.1 s each, forever.
  auto spinner = engine::Sprite::create("showcase_spinner.png", engine::Rect{{0, 0}, {64, 64}});
  spinner->setName("Spinner");
  spinner->setPosition(at(360, 496));
  spinner->setScale(sx, sy);
  std::vector<engine::SpriteFrame> frames;
  for (int i = 0; i < 4; ++i) {
    // Frame i starts 64 * i pixels into the strip, so the last one covers 192 to 256. One round
    // takes 0.4 s.
    frames.push_back(engine::SpriteFrame{"showcase_spinner.png", engine::Rect{{64.f * i, 0}, {64, 64}}});
  }
  spinner->runAction(engine::RepeatForever(engine::Animate(frames, 0.1f)));
  add(std::move(spinner), 2);

  auto count = engine::LabelTTF::create("Taps: 0", "Arial", 22 * font);
  count->setName("m_pLabel_Count");
  count->setPosition(at(240, 410));
  count->setColor(k_Text);
  m_pLabel_Count = add(std::move(count), 1);

  // Buttons: normal / selected / disabled pictures, each with a caption.
  auto button = [&](const char* name, const char* caption, engine::MenuItem::Callback cb, float y,
                    engine::LabelTTF** caption_out) {
    // The item is returned rather than added to the menu, so the caller can still change it, as is
    // done for the disabled button.
    auto item = engine::MenuItemImage::create("showcase_button_normal.png", "showcase_button_selected.png",
                                              "showcase_button_disabled.png", std::move(cb));
    item->setName(name);
    item->setPosition(at(240, y));
    item->setScale(sx, sy);
    // The size is a plain 22, not 22 * font, because the caption is a child of the item and
    // already gets the item's scale. Multiplying here would scale it twice.
    auto label = engine::LabelTTF::create(caption, "Arial", 22);
    label->setName(std::string(name) + "_Caption");
    const engine::Size s = item->contentSize();
    label->setPosition(engine::Vec2{s.width / 2, s.height / 2});
    engine::LabelTTF* raw = item->add(std::move(label), 1);
    if (caption_out) *caption_out = raw;
    return item;
  };
  auto menu = engine::Menu::create();
  menu->setName("Menu");
  // The callbacks capture this layer by raw pointer. That holds because the menu is added to the
  // same layer and does not outlive it.
  menu->addItem(button(
      "Callback_Menu_Count", "Tap me", [this](engine::MenuItem*) { Callback_Menu_Count(); }, 340, nullptr));
  menu->addItem(button(
      "Callback_Menu_Toggle", "Hide star", [this](engine::MenuItem*) { Callback_Menu_Toggle(); }, 265,
      &m_pLabel_Toggle));
  auto disabled = button(
      "Callback_Menu_Disabled", "Disabled",
      [](engine::MenuItem*) { g_Log("Showcase: a disabled button was activated"); }, 190, nullptr);
  disabled->setEnabled(false);
  menu->addItem(std::move(disabled));
  add(std::move(menu), 5);

  // The text field sits in a frame; tapping the frame attaches the keyboard.
  auto frame = engine::Sprite::create("showcase_field.png");
  frame->setName("Field_Frame");
  frame->setPosition(at(240, 112));
  frame->setScale(sx, sy);
  m_pField_Frame = add(std::move(frame), 3);
  // The field gets its scale through its box and font size, not through setScale as the frame
  // does. Its position must match the frame's for the two to line up.
  auto field = engine::TextFieldTTF::create("Tap here and type", engine::Size{290 * sx, 30 * sy},
                                            engine::TextAlignH::Left, "Arial", 20 * font);
  field->setName("TextField_Name");
  field->setPosition(at(240, 112));
  field->setColor(engine::Color3B{20, 20, 20});
  field->setDelegate(this);
  m_pTextField = add(std::move(field), 4);

  auto echo = engine::LabelTTF::create("", "Arial", 18 * font);
  echo->setName("m_pLabel_Echo");
  echo->setPosition(at(240, 62));
  echo->setColor(k_Text);
  m_pLabel_Echo = add(std::move(echo), 1);

  auto key = engine::LabelTTF::create("Key: none", "Arial", 16 * font);
  key->setName("m_pLabel_Key");
  key->setPosition(at(240, 28));
  key->setColor(k_Text);
  m_pLabel_Key = add(std::move(key), 1);
}

void Showcase_Layer::Callback_Menu_Count() {
  ++m_iTaps;
  m_pLabel_Count->setString("Taps: " + std::to_string(m_iTaps));
  // A short pop on every tap.
  m_pLabel_Count->stopAllActions();
  // The old action is stopped first, or a second tap within 0.2 s would leave two ScaleTo actions
  // working on one label. The pop ends at 1 and not at sx because the label's window scale is
  // already in its font size.
  m_pLabel_Count->setScale(1.3f);
  m_pLabel_Count->runAction(engine::EaseOut(engine::ScaleTo(0.2f, 1.f), 2.f));
}

void Showcase_Layer::Callback_Menu_Toggle() {
  // The star's own visibility is the only record of the toggle, so the caption below is derived
  // from it and names what the next tap will do.
  const bool show = !m_pStar->isVisible();
  m_pStar->setVisible(show);
  // Hiding the star also ends a drag, or a finger still held down would go on moving it unseen.
  // After it is shown again, a new touch is needed to pick it up.
  if (!show) m_iDrag_Touch = -1;
  if (m_pLabel_Toggle) m_pLabel_Toggle->setString(show ? "Hide star" : "Show star");
}

void Showcase_Layer::onTouchesBegan(const std::vector<engine::Touch>& touches) {
  for (const engine::Touch& t : touches) {
    // The frame is tested first, so where the star lies over it the touch goes to the field and
    // starts no drag.
    if (m_pField_Frame->worldBoundingBox().containsPoint(t.location)) {
      m_pTextField->attachWithIME();
      continue;
    }
    if (m_pTextField->isAttached()) m_pTextField->detachWithIME();
    // Only the first finger on the star takes the drag. A second one finds m_iDrag_Touch already
    // set and is ignored until the first is lifted.
    if (m_iDrag_Touch < 0 && m_pStar->isVisibleInTree() && m_pStar->worldBoundingBox().containsPoint(t.location)) {
      m_iDrag_Touch = t.id;
    }
  }
}

void Showcase_Layer::onTouchesMoved(const std::vector<engine::Touch>& touches) {
  for (const engine::Touch& t : touches) {
    if (t.id != m_iDrag_Touch) continue;
    // The finger's move, taken into the star's parent space.
    const engine::Vec2 now = convertToNodeSpace(t.location);
    const engine::Vec2 before = convertToNodeSpace(t.previous);
    // Adding the difference keeps the grip point: a finger going from (100, 200) to (110, 195)
    // shifts the star by (10, -5) instead of making its centre jump to the finger.
    m_pStar->setPosition(m_pStar->position() + (now - before));
  }
}

void Showcase_Layer::onTouchesEnded(const std::vector<engine::Touch>& touches) {
  for (const engine::Touch& t : touches) {
    if (t.id == m_iDrag_Touch) m_iDrag_Touch = -1;
  }
}

// A cancelled touch must release the drag too. An id left in m_iDrag_Touch would block later
// drags, since a new one starts only when it is negative.
void Showcase_Layer::onTouchesCancelled(const std::vector<engine::Touch>& touches) { onTouchesEnded(touches); }

void Showcase_Layer::keyBackClicked() { m_pLabel_Key->setString("Key: back"); }

void Showcase_Layer::keyMenuClicked() { m_pLabel_Key->setString("Key: menu"); }

bool Showcase_Layer::onTextFieldInsertText(engine::TextFieldTTF* sender, std::string& text) {
  // Only a text that is exactly one newline triggers the echo. Whatever arrives, text is left
  // unchanged and the result is false.
  if (text == "\n") {
    m_pLabel_Echo->setString("You typed: " + sender->inputText());
    // A Blink remembers the visibility it starts from: start from shown, not
    // from the hidden phase of a Blink still running.
    m_pLabel_Echo->stopAllActions();
    m_pLabel_Echo->setVisible(true);
    m_pLabel_Echo->runAction(engine::Blink(0.6f, 3));
  }
  return false;
}

}  // namespace app
