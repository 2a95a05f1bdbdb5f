// Title_Channel: the title's channel popup (title state 9): fetches the
// channel list "index_real.php" from the channel-list web server, shows one
// row per channel (name, load state, enter button) in a scrolling list, and
// writes the chosen channel's address into g_SERVER_INFO records 0-2.
//
//   m_Channel = std::make_unique<Title_Channel>(*this, [this](int s) { m_nStep = s; });
//   m_Channel->Build(*this);                  // hidden, drawing order 9990
//   ... notice step without a chosen channel: m_Channel->Show(); state 9
//   ... state 9, every tick: m_Channel->Tick(dt);
//   ... touch handlers, while m_Channel->Is_Visible(): Touch_Began/Moved/Ended
//
// Tick runs the show steps of g_SERVER_CHANNEL_Show (0: connecting indicator
// on, 1: blocking fetch, 2/3: indicator off) and the list's fling. A channel
// that is closed or full cannot be entered (its button is disabled).
//
// The list file is read by g_Parse_Channel_List (data/Channel_List.h); row k
// shows channel record k. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "widgets/Scroll_List.h"

class Menu_Ex;
class Scene_Base;

namespace engine {
class LabelTTF;
class Layer;
class LayerColor;
class MenuItem;
class Node;
class Sprite;
}  // namespace engine

class Title_Channel {
 public:
  static constexpr int kZ_Popup = 9990;
  static constexpr float kRowHeight = 74.f;  // "channel_btn.png" is 410 x 74
  static constexpr int kMinScrollChannels = 5;
  static constexpr float kFlingDecay = 5.f;
  static constexpr float kSpeedResetSeconds = 0.1f;
  static constexpr float kFlingStopSpeed = 0.01f;  // points per tick
  static constexpr const char* kListName = "index_real.php";
  static constexpr const char* kListPath = "/channel/";
  static constexpr const char* kVersionCaption = "Triviora Ver3_1.0.4(21)";

  // The widgets of one channel row (owned by the list layer).
  struct Row {
    engine::Sprite* button = nullptr;
    engine::LabelTTF* name = nullptr;
    engine::LabelTTF* state = nullptr;
    Menu_Ex* menu = nullptr;
    engine::MenuItem* enter = nullptr;
  };

  Title_Channel(Scene_Base& screen, std::function<void(int title_state)> set_title_state);
  ~Title_Channel();
  Title_Channel(const Title_Channel&) = delete;
  Title_Channel& operator=(const Title_Channel&) = delete;

  // Builds the popup, hidden, into `parent` at drawing order kZ_Popup.
  void Build(engine::Node& parent);
  void Show();
  void Hide();
  bool Is_Visible() const;

  // One tick of title state 9: the show step, then the scrolling inertia.
  void Tick(float dt);
  // The scrolling inertia alone (Tick runs it too), for a caller that wants
  // it outside state 9; nothing while the popup is hidden.
  void Scroll_Tick(float dt);
  // Fetches the list and fills the popup (blocking).
  void Get_Server_Channel();
  // A channel's enter button (tag = channel number).
  void Callback_Button(int tag);
  void Callback_Channel_Reflesh();
  // Switches the rows' and the refresh button's menus.
  void Set_Touch_Able(bool enable);

  // Popup scrolling, window points. Touch_Began is true when a drag starts.
  bool Touch_Began(engine::Vec2 point);
  void Touch_Moved(engine::Vec2 point);
  void Touch_Ended(engine::Vec2 point);

  // The list's drag band and fling for a screen of this size (no taps: the
  // rows' enter buttons take presses).
  static Scroll_List::Settings List_Settings(engine::Size screen);

  // The load state shown for a channel: "Stop", "Penuh", "Ramai", "Lancar".
  static const char* State_Text(bool open, int users, int capacity);

  engine::Layer* Get_Popup() const { return m_pPopup; }
  engine::Layer* Get_List_Layer() const { return m_pList; }
  engine::Sprite* Get_Background() const { return m_pBackground; }
  engine::LabelTTF* Get_Version_Label() const { return m_pLabel_Version; }
  engine::MenuItem* Get_Refresh_Button() const { return m_pRefresh; }
  const std::vector<Row>& Get_Rows() const { return m_Rows; }
  // The highest the list scrolls, window points (0 when the rows fit).
  float Get_Scroll_Limit() const { return m_Scroll.High(); }
  float Get_List_Height() const;
  bool Is_Dragging() const { return m_Scroll.Is_Dragging(); }
  float Get_Fling_Speed() const { return m_Scroll.Speed(); }
  const Scroll_List& Get_Scroll() const { return m_Scroll; }

 private:
  void Clear_Rows();
  void Build_Rows(int count);
  float Screen_Height() const;

  Scene_Base& m_Screen;
  std::function<void(int)> m_Set_Title_State;

  engine::Layer* m_pPopup = nullptr;
  engine::LayerColor* m_pWhite = nullptr;
  engine::Sprite* m_pBackground = nullptr;
  engine::Layer* m_pList = nullptr;
  engine::LabelTTF* m_pLabel_Version = nullptr;
  Menu_Ex* m_pMenu_Refresh = nullptr;
  engine::MenuItem* m_pRefresh = nullptr;
  std::vector<Row> m_Rows;
  bool m_Touch_Able = true;

  Scroll_List m_Scroll;  // moves m_pList up and down
};
