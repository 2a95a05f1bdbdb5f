// Shared set-up of the scene tests: one headless director per process with
// the built art and sounds on the search paths, a small screen derived from
// Scene_Base that records what reaches it, and a fixture that gives every
// test clean records, a recording host, a temporary data directory and
// helpers to connect the screen to a real TestPeer on 127.0.0.1.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/Game_State.h"
#include "data/Global_Keys.h"
#include "data/SERVER_INFO.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/MainThread.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "net/NT_Socket.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "scene/Connections.h"
#include "scene/Scene_Base.h"
#include "scene/Scene_Registry.h"
#include "support/Data_Dir.h"
#include "support/Recording_Host.h"
#include "support/TestPeer.h"

#ifndef TRIVIORA_BUILD_ASSETS_DIR
#define TRIVIORA_BUILD_ASSETS_DIR ""
#endif

namespace scene_test {

inline engine::Director& director() {
  static bool ready = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::DirectorConfig cfg;
    cfg.headless = true;
    const bool ok = engine::Director::instance().init(cfg);
    engine::FileUtils::instance().addSearchPath(std::string(TRIVIORA_BUILD_ASSETS_DIR) + "/art");
    engine::FileUtils::instance().addSearchPath(std::string(TRIVIORA_BUILD_ASSETS_DIR) + "/sound");
    return ok;
  }();
  EXPECT_TRUE(ready);
  return engine::Director::instance();
}

// A screen of the kind every real screen is: Init sets its identifier, calls
// Init_Scene, builds one button of its own and pumps messages every frame.
class Test_Screen : public Scene_Base {
 public:
  static constexpr float kButtonX = 240.f;
  static constexpr float kButtonY = 700.f;

  const char* typeName() const override { return "Test_Screen"; }

  void Init(int scene_id) {
    g_List_Scene_ID = scene_id;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    Init_Scene();
    auto button = std::make_unique<engine::MenuItem>([this](engine::MenuItem*) { ++button_presses; });
    button->setName("Callback_Test_Button");
    button->setContentSize(engine::Size{100, 50});
    button->setPosition(kButtonX, kButtonY);
    menu = add(engine::Menu::create(std::move(button)));
    scheduleUpdate([this](float) {
      if (Packet_Process()) ++messages_taken;
    });
  }

  bool Packet_Process_Screen(PN_Packet& p, unsigned short type) override {
    screen_types.push_back(type);
    if (type == PT_SC_CONNECT) Packet_Process_Connect(p);
    return false;
  }
  void Connect_End() override { ++connect_end_count; }
  void Login_Connect_End() override { ++login_connect_end_count; }
  void Quiz_Connect_End() override { ++quiz_connect_end_count; }
  void Touch_Able(bool on) override {
    if (menu != nullptr) menu->setEnabled(on);
    Scene_Base::Touch_Able(on);
  }
  void Result_Alarm_Box(int type, int result) override {
    results.push_back({type, result});
    Scene_Base::Result_Alarm_Box(type, result);
  }

  // Test access to the protected state.
  void Set_Pass_240(bool on) { m_Result_240_Is_Normal = on; }
  void Set_Popup(Embedded_Panel* panel) { m_pPopup = panel; }

  engine::Menu* menu = nullptr;
  int button_presses = 0;
  int messages_taken = 0;
  int connect_end_count = 0;
  int login_connect_end_count = 0;
  int quiz_connect_end_count = 0;
  std::vector<unsigned short> screen_types;
  std::vector<std::pair<int, int>> results;
};

// Runs a new scene holding a new Test_Screen (applied by one frame).
inline Test_Screen* Run_Test_Screen(int scene_id = 2) {
  engine::Director& d = director();
  d.resume();
  if (engine::Scene* old = d.runningScene()) {
    old->removeAllChildren();
    old->unscheduleAll();
    old->stopAllActions();
  }
  auto scene = engine::Scene::create();
  auto screen = std::make_unique<Test_Screen>();
  Test_Screen* raw = screen.get();
  scene->addChild(std::move(screen));
  raw->Init(scene_id);
  d.replaceScene(std::move(scene));
  d.step(0.f);
  return raw;
}

// Steps frames of 0 s (no tick) until pred holds or `ms` passed.
inline bool Step_Until(const std::function<bool()>& pred, int ms = 8000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > until) return false;
    director().step(0.f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// n frames of 0.1 s: one base tick each.
inline void Ticks(int n) {
  for (int i = 0; i < n; ++i) director().step(0.1f);
}

class Scene_Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    director();
    g_Reset_All_Records();
    g_Clear_Scene_Registry();
    g_Set_Host(&host);
    ASSERT_TRUE(data_dir.Ok());
    screen = Run_Test_Screen();
  }

  void TearDown() override {
    // The screen (and whatever it scheduled) goes before the connection.
    Run_Empty_Scene();
    Connections::instance().Close_All();
    engine::drainMainThreadQueue();
    g_Set_Host(nullptr);
    g_Clear_Scene_Registry();
    g_Reset_All_Records();
  }

  static void Run_Empty_Scene() {
    engine::Director& d = director();
    d.resume();
    if (engine::Scene* old = d.runningScene()) old->removeAllChildren();
    d.replaceScene(engine::Scene::create());
    d.step(0.f);
  }

  // Points server entry 1 at the peer, connects through the screen's
  // Connect() and waits for the worker's result and the peer's accept.
  bool Connect_Screen(TestPeer& p) {
    if (!p.ok()) return false;
    std::snprintf(g_SERVER_INFO[1].m_Address, sizeof g_SERVER_INFO[1].m_Address, "127.0.0.1");
    g_SERVER_INFO[1].m_Port = p.port();
    screen->Connect();
    if (!Step_Until([&] { return !screen->Is_Connecting() && gp_NT_Socket != nullptr; })) return false;
    return gp_NT_Socket->Is_Connected() != 0 && p.waitClient();
  }

  // Connects and exchanges the key seed; Connect_End has run once.
  bool Connect_Keyed(TestPeer& p) {
    if (!Connect_Screen(p)) return false;
    const uint8_t seed[NT_KEY_SIZE] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3,
                                       2, 3, 8, 4, 6, 2, 6, 4, 3, 3, 8, 3, 2, 7, 9, 5};
    if (!p.sendSeed(seed, 1)) return false;
    if (!Step_Until([&] { return screen->connect_end_count == 1; })) return false;
    screen->screen_types.clear();  // tests look at what came after the key
    return true;
  }

  // Sends a frame from the peer and steps until the screen's pump took it.
  bool Deliver(TestPeer& p, const PN_Packet& packet) {
    if (gp_NT_Socket == nullptr || !p.send(packet)) return false;
    const int taken = screen->messages_taken;
    return Step_Until([&] { return screen->messages_taken > taken; });
  }

  Temp_Data_Dir data_dir;
  Recording_Host host;
  Test_Screen* screen = nullptr;
  TestPeer peer;
};

}  // namespace scene_test
