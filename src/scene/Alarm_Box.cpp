/*
 * Builds one popup, hidden, and reuses its nodes for each alarm instead of creating new ones. A
 * type number picks a row of a constant table, and that row places and shows at most two of the
 * eight prebuilt buttons. Create has to run first; until then the other calls do nothing or return
 * an empty result. Text, buttons and opening are separate steps, so a caller sets the first two
 * before Open. Closing takes two steps as well: Shrink animates and then runs the caller's
 * function, which is where Hide belongs. The owner layer holds the nodes, and the members here are
 * borrowed pointers.
 */
#include "scene/Alarm_Box.h"

#include "data/GAME_TEXT.h"
#include "data/Text_Id.h"
#include "engine/Actions.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "scene/Alarm_Types.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Sheet_Button.h"

namespace {

constexpr float kButtonRowY = 0.41f;  // of the window height
constexpr float kLabelY = 0.54f;      // of the window height
constexpr float kLabelWidth = 350.f;
constexpr float kLabelFontSize = 17.f;
// On a window 800 high the box centre moves from 400 to 600.
constexpr float kQuitBoxRaise = 0.25f;  // type 11 sits this much of the height higher

// Node names (the control port taps buttons by the name of their callback).
constexpr const char* kButtonNames[ALARM_BUTTON_COUNT] = {
    "Callback_Alarm_Box_Yes",       "Callback_Alarm_Box_No",      "Callback_Alarm_Box_Reconnect",
    "Callback_Alarm_Box_Go_Logo",   "Callback_Alarm_Box_Ok",      "Callback_Alarm_Box_Buy_Money",
    "Callback_Alarm_Box_Buy_Jewel", "Callback_Alarm_Box_Present",
};

// The buttons of each type and their x position (fraction of the width).
struct Button_Place {
  // Place_Buttons skips negative values, so a default Button_Place means an unused place.
  int button = -1;  // Alarm_Button, -1 = none
  float x = 0.f;
};
struct Alarm_Layout {
  Button_Place first;
  Button_Place second;
};

constexpr Button_Place kOk{ALARM_BUTTON_OK, 0.5f};
constexpr Button_Place kGoLogo{ALARM_BUTTON_GO_LOGO, 0.5f};
constexpr Button_Place kNone{};
// On a window 480 wide, No stands at 120 and Yes at 360.
constexpr Alarm_Layout kNoYes{{ALARM_BUTTON_NO, 0.25f}, {ALARM_BUTTON_YES, 0.75f}};
constexpr Alarm_Layout kYesNo{{ALARM_BUTTON_YES, 0.25f}, {ALARM_BUTTON_NO, 0.75f}};

// Indexed directly by type, so the rows must keep the order of Alarm_Type. A row left out at the
// end would still compile and give a box without buttons, because Button_Place defaults to -1.
constexpr Alarm_Layout kAlarmLayouts[ALARM_TYPE_COUNT] = {
    /* 0 CHK */ {kOk, kNone},
    /* 1 SCOKET_CONNECT_FAIL */ {{ALARM_BUTTON_RECONNECT, 0.25f}, {ALARM_BUTTON_GO_LOGO, 0.75f}},
    /* 2 SCOKET_NT_DELAY */ {kGoLogo, kNone},
    /* 3 SERVER_DISCONNECT */ {kGoLogo, kNone},
    /* 4 VERSION_ERROR */ {kOk, kNone},
    /* 5 PACKET_ERROR */ {kGoLogo, kNone},
    /* 6 PATCH_ERROR */ {kGoLogo, kNone},
    /* 7 NO_MONEY */ kNoYes,
    /* 8 NO_JEWEL */ kNoYes,
    /* 9 NO_HEART */ kNoYes,
    /* 10 GO_TITLE */ {kOk, kNone},
    /* 11 QUIT */ kYesNo,
    /* 12 CHK_SERVER */ {kOk, kNone},
    /* 13 BUY_MONEY */ kNoYes,
    /* 14 BUY_JEWEL */ kNoYes,
    /* 15 BUY_MAIN_MONEY */ kNoYes,
    /* 16 BUY_MAIN_JEWEL */ kNoYes,
    /* 17 BUY_PET_MONEY */ kNoYes,
    /* 18 BUY_PET_JEWEL */ kNoYes,
    /* 19 DEL_CHK */ {kOk, kNone},
    /* 20 COUPLE */ kNoYes,
    /* 21 DUP */ kNoYes,
    /* 22 BUY_HEART */ kNoYes,
    /* 23 PACKET_ERROR_DUP */ {kOk, kNone},
    /* 24 UPDATE */ {{ALARM_BUTTON_YES, 0.5f}, kNone},
    /* 25 COUPLE_SEND */ kNoYes,
    /* 26 QUIT_NO */ {{ALARM_BUTTON_NO, 0.5f}, kNone},
    /* 27 ROOM_REQUEST */ kYesNo,
};

}  // namespace

void Alarm_Box::Create(engine::Layer& owner, engine::Size window, float sx, float sy, Handlers handlers) {
  m_Window = window;
  const float w = window.width;
  const float h = window.height;

  auto dim = engine::LayerColor::create(engine::Color3B{0, 0, 0}, 200);
  dim->setName("Dim_Layer");
  dim->setVisible(false);
  m_pDim_Layer = owner.add(std::move(dim), kZ_Dim);

  // The box covers the window and grows around its centre.
  auto box = engine::Layer::create();
  box->setName("Alarm_Box");
  // Open and Shrink scale the box, and the centre anchor keeps its middle in place while they do.
  box->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
  box->setPosition(0.5f * w, 0.5f * h);

  auto background = engine::Sprite::create(art::kPopup_Common.picture);
  background->setPosition(0.5f * w, 0.5f * h);
  background->setScale(sx, sy);
  box->add(std::move(background));

  // Any text: Call_Alarm_Box sets the real one before the box shows.
  auto label =
      engine::LabelTTF::create(g_TEXT.Get_Text(Text_Id::Download_No_Internet), "Arial", kLabelFontSize,
                               engine::Size{kLabelWidth, 0}, engine::TextAlignH::Left, engine::TextAlignV::Center);
  label->setName("m_pLabel_Alarm");
  label->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
  label->setPosition(0.5f * w, kLabelY * h);
  label->setScale(sx, sy);
  label->setColor(engine::Color3B{64, 40, 24});  // dark ink on the light popup
  m_pLabel = box->add(std::move(label));

  auto menu = Menu_Ex::create();
  menu->setName("Alarm_Menu");
  menu->Set_Scale_Base(sx, sy);
  menu->setTouchPriority(kMenuPriority);
  for (int b = 0; b < ALARM_BUTTON_COUNT; ++b) {
    // Each handler moves into its button's own function, so `handlers` is used up here. The test
    // inside matters because calling an empty std::function throws.
    auto item =
        g_Sheet_Button(art::kBtn_Common, Pressed_Right({0, b}), kButtonNames[b], [handler = std::move(handlers[b])] {
          if (handler) handler();
        });
    item->setPosition(0.5f * w, kButtonRowY * h);
    item->setScale(sx, sy);
    item->setVisible(false);
    // The raw pointer is taken before the move below, which leaves `item` empty.
    m_pButton[b] = item.get();
    menu->addItem(std::move(item));
  }
  m_pMenu = box->add(std::move(menu));

  box->setVisible(false);
  // Set last, so a non-null m_pBox means the label, menu and buttons exist too. The other methods
  // rely on this and mostly test m_pBox alone.
  m_pBox = owner.add(std::move(box), kZ_Box, kTag_Box);
}

// Also returns nullptr for a valid button before Create, since the array starts out empty.
engine::MenuItem* Alarm_Box::Get_Button(int button) const {
  if (button < 0 || button >= ALARM_BUTTON_COUNT) return nullptr;
  return m_pButton[button];
}

void Alarm_Box::Set_Text(const char* text, int font_size) {
  if (m_pLabel == nullptr || text == nullptr || text[0] == '\0') return;
  m_pLabel->setFontSize(static_cast<float>(font_size));
  m_pLabel->setString(text);
}

std::string Alarm_Box::Get_Text() const { return m_pLabel != nullptr ? m_pLabel->string() : std::string(); }

bool Alarm_Box::Place_Buttons(int type) {
  if (m_pBox == nullptr || type < 0 || type >= ALARM_TYPE_COUNT) return false;
  // Clears what the previous type showed: going from type 7 to type 0, No and Yes disappear and
  // only Ok is left. The type is checked before this, so an unknown one leaves the old buttons
  // alone.
  for (engine::MenuItem* item : m_pButton) item->setVisible(false);
  const Alarm_Layout& layout = kAlarmLayouts[type];
  for (const Button_Place& place : {layout.first, layout.second}) {
    if (place.button < 0) continue;
    engine::MenuItem* item = m_pButton[place.button];
    // Placed anew each time because types share buttons: Yes is at 0.75 of the width for type 7,
    // 0.25 for type 11 and 0.5 for type 24.
    item->setPosition(place.x * m_Window.width, kButtonRowY * m_Window.height);
    item->setVisible(true);
  }
  return true;
}

void Alarm_Box::Open(int type) {
  if (m_pBox == nullptr) return;
  const float raise = type == ALARM_TYPE_QUIT ? kQuitBoxRaise * m_Window.height : 0.f;
  // Set at every opening, so the box comes back to the centre after a raised quit box.
  m_pBox->setPosition(0.5f * m_Window.width, 0.5f * m_Window.height + raise);
  m_pDim_Layer->setVisible(true);
  m_pBox->setVisible(true);
  m_pMenu->setEnabled(true);
  // A shrink may still be running from the last press. Stopping it keeps its end function from
  // hiding the box that opens now.
  m_pBox->stopAllActions();
  m_pBox->setScale(0.f);
  m_pBox->runAction(engine::ScaleTo(kPopupSeconds, 1.f));
}

// `end` runs only if the animation finishes: it is dropped when there is no box, or when Open or
// another Shrink stops the sequence first.
void Alarm_Box::Shrink(std::function<void()> end) {
  if (m_pBox == nullptr) return;
  // One press per box: the buttons stay visible while it shrinks.
  m_pMenu->setEnabled(false);
  m_pBox->stopAllActions();
  m_pBox->runAction(engine::Sequence({engine::ScaleTo(kPopupSeconds, 0.f), engine::CallFunc([end = std::move(end)] {
                                        if (end) end();
                                      })}));
}

// Takes effect at once and leaves the scale alone; Open sets the scale back to zero before
// growing.
void Alarm_Box::Hide() {
  if (m_pBox == nullptr) return;
  m_pDim_Layer->setVisible(false);
  m_pBox->setVisible(false);
}

// Still true while the box shrinks, until Hide is called.
bool Alarm_Box::Is_Shown() const { return m_pBox != nullptr && m_pBox->isVisible(); }
