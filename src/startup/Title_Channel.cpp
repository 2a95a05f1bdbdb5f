// Title_Channel: the channel popup — fetching its list file, its rows, the
// choice and the scrolling list.
#include "startup/Title_Channel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "base/File_Path.h"
#include "base/Game_Log.h"
#include "data/Channel_List.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "data/SERVER_INFO.h"
#include "data/Text_Util.h"
#include "data/Web_Services.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "scene/Scene_Base.h"
#include "startup/Http_File_Download.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Sheet_Button.h"

namespace {

constexpr const char* kRowPicture = art::kChannel_Btn.picture;
constexpr const char* kBackgroundPicture = art::kPopup_Channel_Bg.picture;
constexpr const char* kCoverPicture = art::kPopup_Channel_Cover.picture;

// "Ya" of the common sheet; its disabled cell is the pressed "Ya", greyed
// so a full or closed channel reads as such.
constexpr Sheet_States Enter_States() {
  Sheet_States s = One_Cell({0, 0});
  s.disabled = Sheet_Cell{1, 0};
  s.disabled_tint = engine::Color3B{150, 150, 150};
  return s;
}
constexpr engine::Color3B kBlack{0, 0, 0};

constexpr float kRowTopY = 0.6f;  // of the screen height, row 0's centre
constexpr float kLabelFontSize = 18.f;
constexpr engine::Vec2 kNameAt{46, 35};  // inside the row picture
constexpr float kNameWidth = 120.f;      // up to the state well (x 170 of the row picture)
constexpr engine::Vec2 kStateAt{210, 35};
constexpr engine::Vec2 kEnterAt{350, 35};
constexpr engine::Vec2 kRefreshAt{445, 605};  // inside the popup picture
constexpr float kMenuBandLow = 0.22f;         // of the screen height
constexpr float kMenuBandHigh = 0.82f;
constexpr float kDragBandLow = 0.13f;
constexpr float kDragBandHigh = 0.67f;
// 296 = four rows above the bottom of the list window, 20 the margin under
// the last row.
constexpr float kScrollRows = 296.f;
constexpr float kScrollMargin = 20.f;
}  // namespace

Title_Channel::Title_Channel(Scene_Base& screen, std::function<void(int title_state)> set_title_state)
    : m_Screen(screen), m_Set_Title_State(std::move(set_title_state)) {}

Title_Channel::~Title_Channel() = default;

float Title_Channel::Screen_Height() const { return Scene_Base::kDesignHeight * m_Screen.Get_Scale_Y(); }

Scroll_List::Settings Title_Channel::List_Settings(engine::Size screen) {
  Scroll_List::Settings s;
  s.axis = Scroll_List::Axis::Vertical;
  s.band.low.y = kDragBandLow * screen.height;
  s.band.high.y = kDragBandHigh * screen.height;
  s.damping = kFlingDecay;
  s.speed_reset_seconds = kSpeedResetSeconds;
  s.stop_speed = kFlingStopSpeed;
  return s;
}

const char* Title_Channel::State_Text(bool open, int users, int capacity) {
  if (!open) return "Stop";
  // A capacity of 0 would make the ratio 0/0; such a channel is as full as
  // its disabled button says.
  if (capacity <= users) return "Penuh";
  const float ratio = static_cast<float>(users) / static_cast<float>(capacity);
  if (ratio >= 1.0f) return "Penuh";
  if (ratio >= 0.8f) return "Ramai";
  return "Lancar";
}

void Title_Channel::Build(engine::Node& parent) {
  const float sx = m_Screen.Get_Scale_X();
  const float sy = m_Screen.Get_Scale_Y();
  const float w = Scene_Base::kDesignWidth * sx;
  const float h = Scene_Base::kDesignHeight * sy;

  auto popup = engine::Layer::create();
  popup->setName("m_pPopup_Channel");
  popup->setVisible(false);
  m_pPopup = parent.add(std::move(popup), kZ_Popup);

  m_pWhite = m_pPopup->add(engine::LayerColor::create(engine::colors::kWhite, 255, w, h), 0);

  auto bg = engine::Sprite::create(kBackgroundPicture);
  bg->setName("m_pPopup_Channel_Bg");
  bg->setPosition(0.5f * w, 0.5f * h);
  bg->setScale(sx, sy);
  m_pBackground = m_pPopup->add(std::move(bg), 1);

  auto list = engine::Layer::create();
  list->setName("m_pLayer_Channel_List");
  m_pList = m_pPopup->add(std::move(list), 2);
  m_Scroll = Scroll_List(List_Settings(engine::Size{w, h}));
  m_Scroll.Attach(m_pList);

  // Rows scrolled past the list window go under the panel's frame.
  auto cover = engine::Sprite::create(kCoverPicture);
  cover->setPosition(0.5f * w, 0.5f * h);
  cover->setScale(sx, sy);
  m_pPopup->add(std::move(cover), 3);

  // The picture's bottom-left corner, in window points.
  const engine::Vec2 origin{0.5f * w - 0.5f * Scene_Base::kDesignWidth * sx,
                            0.5f * h - 0.5f * Scene_Base::kDesignHeight * sy};
  auto refresh = g_Sheet_Button(art::kBtn_Common_S, Pressed_Right({0, 1}), "Callback_Channel_Reflesh",
                                [this] { Callback_Channel_Reflesh(); });
  refresh->setPosition(origin.x + kRefreshAt.x * sx, origin.y + kRefreshAt.y * sy);
  refresh->setScale(sx, sy);
  m_pRefresh = refresh.get();
  auto menu = Menu_Ex::create(std::move(refresh));
  menu->Set_Scale_Base(sx, sy);
  m_pMenu_Refresh = m_pPopup->add(std::move(menu), 4);

  auto version = engine::LabelTTF::create(kVersionCaption, "Arial", 14);
  version->setName("m_pLabel_Version");
  version->setColor(kBlack);
  version->setAnchorPoint(engine::Vec2{1.f, 1.f});
  version->setPosition(0.95f * w, 0.99f * h);
  m_pLabel_Version = m_pPopup->add(std::move(version), 5);
}

void Title_Channel::Show() {
  if (m_pPopup != nullptr) m_pPopup->setVisible(true);
}

void Title_Channel::Hide() {
  if (m_pPopup != nullptr) m_pPopup->setVisible(false);
  m_Scroll.Cancel();
}

bool Title_Channel::Is_Visible() const { return m_pPopup != nullptr && m_pPopup->isVisible(); }

float Title_Channel::Get_List_Height() const { return m_pList != nullptr ? m_pList->positionY() : 0.f; }

void Title_Channel::Set_Touch_Able(bool enable) {
  m_Touch_Able = enable;
  if (m_pMenu_Refresh != nullptr) m_pMenu_Refresh->setEnabled(enable);
  for (Row& r : m_Rows)
    if (r.menu != nullptr) r.menu->setEnabled(enable);
}

void Title_Channel::Tick(float dt) {
  switch (g_SERVER_CHANNEL_Show) {
    case CHANNEL_SHOW_START:
      m_Screen.On_NT_Delay(true);
      g_SERVER_CHANNEL_Show = CHANNEL_SHOW_FETCH;
      break;
    case CHANNEL_SHOW_FETCH:
      Get_Server_Channel();
      g_SERVER_CHANNEL_Show = CHANNEL_SHOW_DONE;
      break;
    default:
      // Only the step that ends a fetch hides the indicator, so a login's
      // wait later on is left alone.
      if (g_SERVER_CHANNEL_Show == CHANNEL_SHOW_DONE) m_Screen.On_NT_Delay(false);
      g_SERVER_CHANNEL_Show = CHANNEL_SHOW_IDLE;
      break;
  }
  Scroll_Tick(dt);
}

void Title_Channel::Scroll_Tick(float dt) {
  if (Is_Visible()) m_Scroll.Tick(dt);
}

void Title_Channel::Clear_Rows() {
  if (m_pList != nullptr) m_pList->removeAllChildren();
  m_Rows.clear();
}

void Title_Channel::Get_Server_Channel() {
  g_SERVER_CHANNEL_Count_Max = 0;
  g_SERVER_CHANNEL_Index = -1;

  std::string bytes;
  const bool fetched = g_Http_File_Download(g_Get_Web_Services().channel_url, kListPath, kListName, -1) &&
                       g_Read_Data_File(kListName, bytes, CHANNEL_LIST_MAX_BYTES) && !bytes.empty();
  Channel_List list;
  if (fetched) {
    // A list without channels leaves the popup as it is; the refresh button fetches again.
    if (!g_Parse_Channel_List(bytes, list)) return;
    g_Apply_Channel_List(list);
  }

  m_Screen.On_NT_Delay(false);
  if (!fetched) {
    Hide();
    m_Set_Title_State(3);
    return;
  }
  Build_Rows(list.m_Count);
  g_SERVER_CHANNEL_Count_Max = list.m_Count;
  m_Scroll.Set_Extent(kRowHeight * static_cast<float>(list.m_Count), kScrollRows + kScrollMargin,
                      m_Screen.Get_Scale_Y());
}

void Title_Channel::Build_Rows(int count) {
  Clear_Rows();
  if (m_pList == nullptr) return;
  const float sx = m_Screen.Get_Scale_X();
  const float sy = m_Screen.Get_Scale_Y();
  const float h = Screen_Height();

  for (int k = 0; k < count; ++k) {
    const SERVER_CHANNEL_INFO& info = g_SERVER_CHANNEL_INFO[k];
    Row row;

    auto button = engine::Sprite::create(kRowPicture);
    button->setName("Row");
    button->setTag(k);
    button->setPosition(0.5f * Scene_Base::kDesignWidth * sx, kRowTopY * h - static_cast<float>(k) * kRowHeight * sy);
    button->setScale(sx, sy);
    row.button = m_pList->add(std::move(button));

    auto name = engine::LabelTTF::create(info.m_Name, "Arial", kLabelFontSize);
    name->setName("m_pLabel_Channel_Name");
    name->setColor(kBlack);
    name->setAnchorPoint(engine::Vec2{0.f, 0.5f});
    name->setPosition(kNameAt);
    // A long name from the list is cut before the state well, at its size.
    name->setHorizontalAlignment(engine::TextAlignH::Left);
    name->setDimensions(engine::Size{kNameWidth, 0});
    name->setMaxLines(1);
    row.name = row.button->add(std::move(name), 1);

    const float ratio =
        info.m_Capacity != 0 ? static_cast<float>(info.m_Users) / static_cast<float>(info.m_Capacity) : 0.f;
    g_Log("f_ServerState[%d]:%f", k, static_cast<double>(ratio));
    auto state =
        engine::LabelTTF::create(State_Text(info.m_Open != 0, info.m_Users, info.m_Capacity), "Arial", kLabelFontSize);
    state->setName("m_pLabel_Channel_State");
    state->setColor(kBlack);  // centred on the row's state well
    state->setPosition(kStateAt);
    row.state = row.button->add(std::move(state), 1);

    auto enter = g_Sheet_Button(
        art::kBtn_Common, Enter_States(), "Callback_Button",
        [this](engine::MenuItem* sender) { Callback_Button(sender != nullptr ? sender->tag() : -1); }, info.m_Channel);
    enter->setPosition(kEnterAt);
    enter->setEnabled(info.m_Open != 0 && info.m_Capacity > info.m_Users);
    row.enter = enter.get();
    auto menu = Menu_Ex::create(std::move(enter));
    // Rows scrolled under the frame must not take a press.
    menu->Set_Box(2, kMenuBandLow * h, kMenuBandHigh * h);
    menu->setEnabled(m_Touch_Able);
    row.menu = row.button->add(std::move(menu), 2);

    m_Rows.push_back(row);
  }
}

void Title_Channel::Callback_Button(int tag) {
  Scene_Base::Play_Click_Sound();
  const int count = std::clamp(g_SERVER_CHANNEL_Count_Max, 0, SERVER_CHANNEL_MAX);
  for (int i = 0; i < count; ++i) {
    const SERVER_CHANNEL_INFO& info = g_SERVER_CHANNEL_INFO[i];
    if (info.m_Channel != tag) continue;
    for (int s = 0; s < 3; ++s) {
      std::snprintf(g_SERVER_INFO[s].m_Address, sizeof g_SERVER_INFO[s].m_Address, "%s", info.m_Address);
      g_SERVER_INFO[s].m_Port = info.m_Port;
    }
    Hide();
    m_Set_Title_State(3);
    g_SERVER_CHANNEL_Index = info.m_Channel;
    g_Log("Callback_Button: channel %d (%s:%d)", info.m_Channel, info.m_Address, info.m_Port);
    return;
  }
}

void Title_Channel::Callback_Channel_Reflesh() {
  Scene_Base::Play_Click_Sound();
  m_Scroll.Reset(0.f);  // a fling left over must not move the new list
  Clear_Rows();
  g_SERVER_CHANNEL_Show = CHANNEL_SHOW_START;
}

bool Title_Channel::Touch_Began(engine::Vec2 point) { return Is_Visible() && m_Scroll.Began(point); }

void Title_Channel::Touch_Moved(engine::Vec2 point) {
  // Fewer channels than a window full never move.
  if (!Is_Visible() || g_SERVER_CHANNEL_Count_Max < kMinScrollChannels) return;
  m_Scroll.Moved(point);
}

void Title_Channel::Touch_Ended(engine::Vec2 point) { m_Scroll.Ended(point); }
