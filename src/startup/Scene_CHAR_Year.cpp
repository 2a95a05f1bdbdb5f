// Scene_CHAR_Year: the six age buttons, the quit button and the message drain.
#include "startup/Scene_CHAR_Year.h"

#include "data/ACCOUNT_INFO.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "scene/Scene_Registry.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Sheet_Button.h"

namespace {

// Shows a column of buttons and stores the tag of the pressed one as the age value in
// g_ACCOUNT_INFO. Init builds the title, the menu and the buttons, then schedules the frame update
// that drains messages. A button press, the quit button and the back key all end by opening a new
// Scene_Character, which reads the record again; only the button press writes to it.
constexpr const char* kBackgroundPicture = art::kSub_Bg.picture;
constexpr Sheet_Cell kTitleCell{0, 5};  // "Pilih Usia" of art::kSub_Title
constexpr const Art_Sheet& kButtonSheet = art::kBtn_Input;

constexpr float kTitleX = 0.5f, kTitleY = 0.93f;
constexpr float kQuitX = 0.89f, kQuitY = 0.93f;
// Button i is centred at 0.73 - 0.1 i of the height.
constexpr float kFirstButtonY = 0.73f;
// The six centres run from 0.73 down to 0.23 of the height.
constexpr float kButtonStepY = 0.1f;
constexpr float kLabelFontSize = 24.f;

// The order matters: entry i labels the button whose tag is 10 * i + 10, so a moved text would
// store another range's value.
constexpr const char* kButtonTexts[Scene_CHAR_Year::kButtons] = {"Umur 10~19", "Umur 20~29", "Umur 30~39",
                                                                 "Umur 40~49", "Umur 50~59", "Umur 60~69"};

}  // namespace

std::unique_ptr<engine::Scene> Scene_CHAR_Year::scene() { return g_Screen_Scene<Scene_CHAR_Year>(); }

void Scene_CHAR_Year::Init() {
  g_List_Scene_ID = g_Scene_List_ID(Scene_Kind::CHAR_Year);
  setTouchEnabled(true);
  setKeypadEnabled(true);
  Init_Scene();

  const float w = m_Win_Width;
  const float h = m_Win_Height;

  Add_Background(kBackgroundPicture, 0);

  auto title = g_Sheet_Sprite(art::kSub_Title, kTitleCell);
  title->setName("Title_Bar");
  title->setPosition(kTitleX * w, kTitleY * h);
  title->setScale(m_Sx, m_Sy);
  add(std::move(title), 1);

  auto menu = Menu_Ex::create();
  menu->setName("Menu_CHAR_Year");
  menu->Set_Scale_Base(m_Sx, m_Sy);
  m_pMenu = add(std::move(menu), 5);

  Add_Quit_Button(*m_pMenu, kQuitX * w, kQuitY * h, [this] { Callback_Menu_Quit(); });

  for (int i = 0; i < kButtons; ++i) {
    // The last argument is the tag, 10 for i = 0 up to 60 for i = 5. These values must match the
    // years in Scene_Character's kYears, or the form shows its "choose age" text instead of a
    // range.
    auto button = g_Sheet_Button(
        kButtonSheet, Pressed_Right({0, 0}), "Callback_Menu_Btn",
        [this](engine::MenuItem* sender) { Callback_Menu_Btn(sender); }, 10 * i + 10);
    button->setPosition(0.5f * w, (kFirstButtonY - kButtonStepY * static_cast<float>(i)) * h);
    button->setScale(m_Sx, m_Sy);
    // The label rides on the button (in its own 324 x 70 space), so it
    // follows the button's press animation.
    auto label = engine::LabelTTF::create(kButtonTexts[i], "Arial", kLabelFontSize);
    label->setPosition(0.5f * kButtonSheet.cell.width, 0.5f * kButtonSheet.cell.height);
    label->setColor(engine::Color3B{0, 0, 0});
    button->addChild(std::move(label), 1);
    m_pMenu->addItem(std::move(button));
  }

  scheduleUpdate([this](float dt) { updateTime_Process(dt); });
}

void Scene_CHAR_Year::updateTime_Process(float dt) {
  (void)dt;
  Packet_Process();
}

void Scene_CHAR_Year::Callback_Menu_Btn(engine::MenuItem* sender) {
  Play_Click_Sound();
  // The tags end at 60, so the cast to unsigned char loses nothing.
  g_ACCOUNT_INFO.m_Year = static_cast<unsigned char>(sender->tag());
  g_Replace_Scene(Scene_Kind::Character);
}

void Scene_CHAR_Year::Callback_Menu_Quit() {
  Play_Click_Sound();
  g_Replace_Scene(Scene_Kind::Character);
}

void Scene_CHAR_Year::keyBackClicked() {
  // The back key bypasses the menu, so it has to check for itself that touch is enabled.
  if (!Is_Touch_Enable()) return;
  Play_Click_Sound();
  g_Replace_Scene(Scene_Kind::Character);
}

bool Scene_CHAR_Year::Packet_Process_Screen(PN_Packet& p, unsigned short type) {
  // Returning false tells the caller that this screen did not take the message.
  if (type != PT_SC_ROOM_IN_MY) return false;
  Drop_Room_In_My(p);  // the picker only wants its touch back
  return true;
}

void Scene_CHAR_Year::Touch_Able(bool enable) {
  // The menu does not exist before Init adds it; the base call comes either way, so the state
  // keyBackClicked reads is updated too.
  if (m_pMenu != nullptr) m_pMenu->setEnabled(enable);
  Scene_Base::Touch_Able(enable);
}
