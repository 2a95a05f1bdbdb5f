// Scene_Base: construction, Init_Scene, the clock, touch gating and the
// connecting / loading indicators. The connection, the tick, the alarm box
// and the message pump live in the Scene_Base_*.cpp files beside this one.
#include "scene/Scene_Base.h"

#include <cmath>
#include <vector>

#include "base/Game_Log.h"
#include "data/Info.h"
#include "data/PUSH_INFO.h"
#include "data/Player_Info.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "host/Host.h"
#include "net/NT_Socket.h"
#include "net/PN_Packet.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Sheet_Button.h"

Scene_Base* gp_Scene_Base = nullptr;

namespace {

constexpr const char* kConnectingPicture = "connecting(128x128).png";
constexpr const char* kLoadingPicture = "loading(128x128).png";
constexpr float kIndicatorCell = 128.f;

// The 8 frames of a 128 x 128 strip, left to right.
std::vector<engine::SpriteFrame> Strip_Frames(const char* picture) {
  std::vector<engine::SpriteFrame> frames;
  frames.reserve(Scene_Base::kIndicatorFrames);
  for (int i = 0; i < Scene_Base::kIndicatorFrames; ++i) {
    frames.push_back(
        engine::SpriteFrame{picture, engine::Rect{{i * kIndicatorCell, 0.f}, {kIndicatorCell, kIndicatorCell}}});
  }
  return frames;
}

}  // namespace

Scene_Base::Scene_Base() {
  const engine::Size win = engine::Director::instance().winSize();
  m_Win_Width = win.width;
  m_Win_Height = win.height;
  m_Sx = m_Win_Width / kDesignWidth;
  m_Sy = m_Win_Height / kDesignHeight;
  for (auto& running : m_Connect_Running) running = std::make_shared<std::atomic<bool>>(false);
  // Registered before anything a screen schedules, so a screen's own update
  // already sees this frame's time in Get_Time_Delta.
  schedule([this](float dt) { m_Clock_Seconds += dt; }, 0.f, "Scene_Base_Clock");
  Register_Common_Alarm_Actions();
}

Scene_Base::~Scene_Base() {
  // A worker still connecting ends within the 5 s connect limit; its result
  // is dropped with this screen (the posted completion checks lifeToken).
  for (std::thread& t : m_Connect_Thread) {
    if (t.joinable()) t.join();
  }
  if (gp_Scene_Base == this) gp_Scene_Base = nullptr;
}

void Scene_Base::Init_Scene() {
  // The open connections carry over: the screen in front is the one that
  // takes their messages.
  gp_Scene_Base = this;

  if (!m_Alarm_Box.Is_Created()) {
    Create_Alarm_Box();
    Create_Indicators();
  }

  schedule([this](float dt) { updateTime_Process(dt); }, kTickSeconds, "updateTime_Process");
  schedule([this](float) { Show_Link_Failure(); }, 0.f, "Show_Link_Failure");

  if (g_List_Scene_ID != 0 && g_PUSH_INFO.m_State.load() == PUSH_STATE_NONE && gp_NT_Socket != nullptr &&
      gp_NT_Socket->Is_Connected() != 0 && g_PLAYER_INFO.m_Player_Index >= 0) {
    g_Get_Host().GetPushToken();
  }
}

float Scene_Base::Get_Time_Delta() {
  const auto now = static_cast<uint32_t>(static_cast<uint64_t>(std::floor(m_Clock_Seconds * 1000.0)));
  if (!m_Tick_Time_Started) {
    m_Tick_Time_Started = true;
    m_Last_Tick_Time = now;
    return 0.f;
  }
  const uint32_t elapsed = now - m_Last_Tick_Time;  // wraps like the 32-bit clock it models
  m_Last_Tick_Time = now;
  return static_cast<float>(elapsed) / 1000.f;
}

// ---- touch gating ----

void Scene_Base::Touch_Able(bool enable) { m_Touch_Enable = enable ? 1 : 0; }

void Scene_Base::CHK_Touch_Able(bool flag) {
  if (m_pPopup != nullptr) {
    m_pPopup->Touch_Able(flag);
    if (m_pPopup->isVisible()) return;
  }
  m_Scene_Touch = flag ? 1 : 0;
  g_Log(flag ? "---------- SCENE_TOUCH_YES ----------" : "---------- SCENE_TOUCH_NO ----------");
  Touch_Able(m_Scene_Touch != 0 && m_NT_Idle != 0);
}

void Scene_Base::On_NT_Delay(bool waiting) {
  m_NT_Idle = waiting ? 0 : 1;
  Touch_Able(m_Scene_Touch != 0 && m_NT_Idle != 0);
  if (m_pConnecting != nullptr) m_pConnecting->setVisible(waiting);
}

bool Scene_Base::Is_NT_Delay() const { return m_pConnecting != nullptr && m_pConnecting->isVisible(); }

bool Scene_Base::Is_Alarm_Box() const { return m_Alarm_Box.Is_Shown(); }

// ---- indicators ----

void Scene_Base::Create_Indicators() {
  const engine::Vec2 centre{0.5f * m_Win_Width, 0.5f * m_Win_Height};
  const engine::Action spin_connecting =
      engine::RepeatForever(engine::Animate(Strip_Frames(kConnectingPicture), kIndicatorFrameSeconds));
  const engine::Action spin_loading =
      engine::RepeatForever(engine::Animate(Strip_Frames(kLoadingPicture), kIndicatorFrameSeconds));

  auto connecting = engine::Layer::create();
  connecting->setName("Connecting");
  auto spinner = engine::Sprite::create(kConnectingPicture, engine::Rect{{0, 0}, {kIndicatorCell, kIndicatorCell}});
  spinner->setPosition(centre);
  spinner->setScale(m_Sx, m_Sy);
  spinner->runAction(spin_connecting);
  connecting->addChild(std::move(spinner));
  connecting->setVisible(false);
  m_pConnecting = add(std::move(connecting), kZ_Indicator);

  auto loading = engine::Layer::create();
  loading->setName("Loading");
  auto loading_spinner =
      engine::Sprite::create(kLoadingPicture, engine::Rect{{0, 0}, {kIndicatorCell, kIndicatorCell}});
  loading_spinner->setPosition(centre);
  loading_spinner->setScale(m_Sx, m_Sy);
  loading_spinner->runAction(spin_loading);
  loading->addChild(std::move(loading_spinner));
  // The percentage sits under the spinner's centre, inside the strip's
  // free space below the wheel.
  auto percent = engine::LabelTTF::create("100%", "Arial", 20);
  percent->setName("m_pLabel_Loading");
  percent->setPosition(centre.x, centre.y - 0.0375f * m_Win_Height);
  percent->setScale(m_Sx, m_Sy);
  m_pLabel_Loading = loading->add(std::move(percent));
  loading->setVisible(false);
  m_pLoading = add(std::move(loading), kZ_Indicator);
}

// ---- helpers ----

bool Scene_Base::Send_Main(PN_Packet& p) {
  if (gp_NT_Socket == nullptr) {
    g_Log("Scene_Base: no connection, message %d not sent", p.Get_Type());
    return false;
  }
  return gp_NT_Socket->Send_Packet(p) >= 0;
}

// One line to switch when the resource manager's Play_Sound takes over.
void Scene_Base::Play_Click_Sound() {
  if (g_Info.m_Sound_Effect_On != 0) engine::Audio::instance().playEffect("SOUND_UI_Click.wav");
}

engine::Sprite* Scene_Base::Add_Background(const char* picture, int z) {
  auto background = engine::Sprite::create(picture);
  background->setName("Background");
  background->setPosition(0.5f * m_Win_Width, 0.5f * m_Win_Height);
  background->setScale(m_Sx, m_Sy);
  return add(std::move(background), z);
}

engine::MenuItem* Scene_Base::Add_Quit_Button(Menu_Ex& menu, float x, float y, std::function<void()> on_tap) {
  auto quit = g_Sheet_Button(art::kBtn_Common_S, Pressed_Right({0, 0}), "Callback_Menu_Quit", std::move(on_tap));
  quit->setPosition(x, y);
  quit->setScale(m_Sx, m_Sy);
  return menu.addItem(std::move(quit));
}
