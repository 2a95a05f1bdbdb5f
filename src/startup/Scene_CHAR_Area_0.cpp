// Scene_CHAR_Area_0: building the picker and its list, scrolling, choosing a
// row, and the message drain.
#include "startup/Scene_CHAR_Area_0.h"

#include <algorithm>

#include "base/Game_Log.h"
#include "data/ACCOUNT_INFO.h"
#include "data/Area_Tables.h"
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

// Builds a scrolling list of rows under a fixed header and turns a tap on a row into a stored
// choice. Init stacks the layers and calls Build_List, which fills m_pList with row sprites and
// attaches that layer to m_Scroll. Touches pass through m_Scroll, and a release it accepts is
// tested against m_Rows; the row's tag then goes to Choose_Row before the form's scene is opened
// again. Row_Count, Row_Text, Choose_Row and Title_Row are virtual, so a derived picker changes
// the contents and keeps the mechanics.
constexpr const char* kBackgroundPicture = art::kSub_Bg.picture;
// sub_bg with the list window cut out: rows scrolled out of the window
// hide under it instead of drawing over the header.
constexpr const char* kCoverPicture = art::kSub_List_Cover.picture;
constexpr const Art_Sheet& kRowSheet = art::kBtn_Input;
constexpr float kTitleX = 0.5f, kTitleY = 0.93f;
constexpr float kQuitX = 0.89f, kQuitY = 0.93f;
// One line inside the row's well (two lines of the row's size do not fit
// its height): the longest names are cut there with an ellipsis, at their size.
constexpr float kRowLabelWidth = 290.f;
constexpr int kRowLabelLines = 1;

constexpr int kZ_White = -1;
constexpr int kZ_Background = 0;
constexpr int kZ_List = 1;
constexpr int kZ_Cover = 2;
constexpr int kZ_Title = 3;
constexpr int kZ_Menu = 5;

}  // namespace

std::unique_ptr<engine::Scene> Scene_CHAR_Area_0::scene() { return g_Screen_Scene<Scene_CHAR_Area_0>(); }

Scroll_List::Settings Scene_CHAR_Area_0::List_Settings(engine::Size win) {
  // Only the lengths scale with the window: at a height of 800 the band runs from 104 to 656 and
  // the slop is 24.
  Scroll_List::Settings s;
  s.axis = Scroll_List::Axis::Vertical;
  s.band.low.y = kTouchLow * win.height;
  s.band.high.y = kTouchHigh * win.height;
  s.tap_slop = kTapSlop * win.height;
  s.damping = kFlingDecay;
  s.speed_reset_seconds = kSpeedResetSeconds;
  s.stop_speed = kFlingStop;
  return s;
}

void Scene_CHAR_Area_0::Init() {
  g_List_Scene_ID = g_Scene_List_ID(Scene_Kind::CHAR_Area_0);
  setTouchEnabled(true);
  setKeypadEnabled(true);
  Init_Scene();

  const float w = m_Win_Width;
  const float h = m_Win_Height;

  auto white = engine::LayerColor::create(engine::Color3B{255, 255, 255}, 255);
  white->setName("White_Background");
  add(std::move(white), kZ_White);

  Add_Background(kBackgroundPicture, kZ_Background);

  // The list needs m_Win_Width, m_Win_Height and the scales, and its z must stay between the
  // background and the cover.
  Build_List();

  auto cover = engine::Sprite::create(kCoverPicture);
  cover->setName("List_Cover");
  cover->setPosition(0.5f * w, 0.5f * h);
  cover->setScale(m_Sx, m_Sy);
  add(std::move(cover), kZ_Cover);

  auto title = g_Sheet_Sprite(art::kSub_Title, {0, Title_Row()});
  title->setName("Title_Bar");
  title->setPosition(kTitleX * w, kTitleY * h);
  title->setScale(m_Sx, m_Sy);
  add(std::move(title), kZ_Title);

  auto menu = Menu_Ex::create();
  menu->setName("Menu_CHAR_Area");
  menu->Set_Scale_Base(m_Sx, m_Sy);
  Add_Quit_Button(*menu, kQuitX * w, kQuitY * h, [this] { Callback_Menu_Quit(); });
  m_pMenu = add(std::move(menu), kZ_Menu);

  scheduleUpdate([this](float dt) { updateTime_Process(dt); });
}

void Scene_CHAR_Area_0::Build_List() {
  auto list = engine::Layer::create();
  list->setName("List");
  m_pList = add(std::move(list), kZ_List);

  // A negative count would turn into a huge size_t in the reserve below.
  m_Row_Count = std::max(0, Row_Count());
  m_Rows.clear();
  m_Rows.reserve(static_cast<size_t>(m_Row_Count));
  for (int i = 0; i < m_Row_Count; ++i) {
    auto row = g_Sheet_Sprite(kRowSheet);  // measures the cell even without the picture
    row->setName("Row");
    // The tag is the table index that Touch_Ended hands to Choose_Row.
    row->setTag(i);
    // At height 800 and m_Sy 1, row 0 sits at y 620, row 1 at 550 and row 9 at -10, below the
    // screen until the list layer moves up.
    row->setPosition(0.5f * m_Win_Width, kFirstRowY * m_Win_Height - kRowHeight * static_cast<float>(i) * m_Sy);
    row->setScale(m_Sx, m_Sy);

    auto label = engine::LabelTTF::create(Row_Text(i), "Arial", kRowFontSize);
    label->setName("Row_Label");
    // Child coordinates are in the row's own unscaled cell, so m_Sx and m_Sy are not applied again
    // here.
    label->setPosition(0.5f * kRowSheet.cell.width, 0.5f * kRowSheet.cell.height);
    label->setColor(engine::Color3B{0, 0, 0});
    label->setDimensions(engine::Size{kRowLabelWidth, 0});
    label->setMaxLines(kRowLabelLines);
    row->addChild(std::move(label));

    m_Rows.push_back(m_pList->add(std::move(row)));
  }
  // This assignment replaces the whole scroller, so the layer and the extent have to be set after
  // it.
  m_Scroll = Scroll_List(List_Settings(engine::Size{m_Win_Width, m_Win_Height}));
  m_Scroll.Attach(m_pList);
  // Ten rows make 700 design points, 160 more than the window. Eight exceed it by 20 and seven
  // fit, which is why kScrollRowsMin is 8; changing the row height or window means revisiting it.
  m_Scroll.Set_Extent(kRowHeight * static_cast<float>(m_Row_Count), kScrollWindow, m_Sy);
}

// ---- the rows ----

int Scene_CHAR_Area_0::Row_Count() const { return s_AREA_1_Max; }

const char* Scene_CHAR_Area_0::Row_Text(int row) const { return g_Get_Area_1(row); }

void Scene_CHAR_Area_0::Choose_Row(int row) {
  g_Log("===============>>>> %d", row);
  // The record keeps the index in an unsigned char, so a row index must not exceed 255.
  g_ACCOUNT_INFO.m_Area1 = static_cast<unsigned char>(row);
}

// ---- scrolling ----

float Scene_CHAR_Area_0::Get_List_Height() const { return m_pList->positionY(); }

void Scene_CHAR_Area_0::onTouchesBegan(const std::vector<engine::Touch>& touches) {
  if (!touches.empty()) Touch_Began(touches.front().location);
}
void Scene_CHAR_Area_0::onTouchesMoved(const std::vector<engine::Touch>& touches) {
  if (!touches.empty()) Touch_Moved(touches.front().location);
}
void Scene_CHAR_Area_0::onTouchesEnded(const std::vector<engine::Touch>& touches) {
  if (!touches.empty()) Touch_Ended(touches.front().location);
}
void Scene_CHAR_Area_0::onTouchesCancelled(const std::vector<engine::Touch>& touches) {
  (void)touches;
  // A cancelled touch chooses nothing and leaves the list where it is.
  m_Scroll.Cancel();
}

void Scene_CHAR_Area_0::Touch_Began(engine::Vec2 at) {
  if (Is_Touch_Enable()) m_Scroll.Began(at);
}

void Scene_CHAR_Area_0::Touch_Moved(engine::Vec2 at) {
  // A list too short to scroll ignores the finger until it lifts.
  if (!Is_Touch_Enable() || m_Row_Count < kScrollRowsMin) return;
  m_Scroll.Moved(at);
}

void Scene_CHAR_Area_0::Touch_Ended(engine::Vec2 at) {
  if (!Is_Touch_Enable() || !m_Scroll.Ended(at)) return;
  // Row boxes are in list space, so the scroll offset is taken off first: with the list raised by
  // 160, a tap at y 430 is tested at 270. The list moves only vertically, so x stays.
  const engine::Vec2 in_list{at.x, at.y - Get_List_Height()};
  for (engine::Sprite* row : m_Rows) {
    // The first box that contains the point wins; a tap beside the rows falls through and changes
    // nothing.
    if (!row->boundingBox().containsPoint(in_list)) continue;
    Choose_Row(row->tag());
    Play_Click_Sound();
    g_Replace_Scene(Scene_Kind::Character);
    return;
  }
}

void Scene_CHAR_Area_0::updateTime_Process(float dt) {
  Packet_Process();
  m_Scroll.Tick(dt);
}

// ---- leaving ----

void Scene_CHAR_Area_0::Back_To_Form() {
  Play_Click_Sound();
  g_Replace_Scene(Scene_Kind::Character);
}

void Scene_CHAR_Area_0::Callback_Menu_Quit() { Back_To_Form(); }

// The key does not pass through the menu, so disabling the menu cannot stop it and the touch state
// is checked here.
void Scene_CHAR_Area_0::keyBackClicked() {
  if (Is_Touch_Enable()) Back_To_Form();
}

// ---- messages and touch ----

bool Scene_CHAR_Area_0::Packet_Process_Screen(PN_Packet& p, unsigned short type) {
  if (type != PT_SC_ROOM_IN_MY) return false;
  Drop_Room_In_My(p);  // the picker only wants its touch back
  return true;
}

void Scene_CHAR_Area_0::Touch_Able(bool enable) {
  // The menu pointer is null until Init has added it.
  if (m_pMenu != nullptr) m_pMenu->setEnabled(enable);
  Scene_Base::Touch_Able(enable);
}
