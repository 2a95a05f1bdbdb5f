// Shared set-up of the account screen tests: runs one real account screen
// headless, points server entry 1 at a TestPeer, and drives the screen the
// way a player does: taps on named buttons through the normal input
// dispatch, text through the keyboard path, the back key as a key event.
//
//   class Account_LogIn_Test : public Account_Fixture<Scene_Account_LogIn> {};
//   TEST_F(Account_LogIn_Test, ...) {
//     Type("Callback_Menu_Account", "a@b.c");
//     Tap("Callback_Menu_OK");
//     ASSERT_TRUE(Accept_And_Key());              // the peer accepted, the seed went out
//     auto request = peer.expect(PT_CS_ACCOUNT_CHK);
//   }
//
// The title and character creation are stood in for by small Test_Screens
// registered under their kinds, so a hand-over really happens (and the
// connection can be seen to survive it); the four account screens are
// registered for real.
#pragma once

#include <string>

#include "data/GAME_TEXT.h"
#include "engine/EventDispatcher.h"
#include "engine/LabelTTF.h"
#include "net/Packet_Types.h"
#include "net/messages/Account_Codecs.h"
#include "scene/Alarm_Types.h"
#include "scene/Scene_Test_Env.h"
#include "startup/Scene_Account_Create.h"
#include "startup/Scene_Account_Find_Email.h"
#include "startup/Scene_Account_Find_Pass.h"
#include "startup/Scene_Account_Form.h"
#include "startup/Scene_Account_LogIn.h"
#include "widgets/TextField_Ex.h"

// Its own namespace: the other screens' fixtures have helpers of the same
// names.
namespace account_test {

using scene_test::director;
using scene_test::Step_Until;
using scene_test::Test_Screen;

// The first node named `name` under `root` (depth first), or nullptr.
inline engine::Node* Find_Node(engine::Node* root, const std::string& name) {
  if (root == nullptr) return nullptr;
  if (root->name() == name) return root;
  for (const auto& child : root->children()) {
    if (engine::Node* found = Find_Node(child.get(), name)) return found;
  }
  return nullptr;
}

// The screen of the running scene (its first Scene_Base child).
inline Scene_Base* Running_Screen() {
  engine::Scene* scene = director().runningScene();
  if (scene == nullptr) return nullptr;
  for (const auto& child : scene->children()) {
    if (auto* screen = dynamic_cast<Scene_Base*>(child.get())) return screen;
  }
  return nullptr;
}

inline std::unique_ptr<engine::Scene> Stand_In_Scene(int scene_id) {
  auto scene = engine::Scene::create();
  auto screen = std::make_unique<Test_Screen>();
  Test_Screen* raw = screen.get();
  scene->addChild(std::move(screen));
  raw->Init(scene_id);
  return scene;
}

template <class Screen>
class Account_Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    director();
    g_Reset_All_Records();
    g_Clear_Scene_Registry();
    g_Set_Host(&host);
    ASSERT_TRUE(data_dir.Ok());
    ASSERT_TRUE(peer.ok());
    std::snprintf(g_SERVER_INFO[1].m_Address, sizeof g_SERVER_INFO[1].m_Address, "127.0.0.1");
    g_SERVER_INFO[1].m_Port = peer.port();
    g_Register_Scene(Scene_Kind::Title, [] { return Stand_In_Scene(1); });
    g_Register_Scene(Scene_Kind::Character, [] { return Stand_In_Scene(8); });
    g_Register_Scene(Scene_Kind::Account_Create, [] { return Scene_Account_Create::scene(); });
    g_Register_Scene(Scene_Kind::Account_LogIn, [] { return Scene_Account_LogIn::scene(); });
    g_Register_Scene(Scene_Kind::Account_Find_Pass, [] { return Scene_Account_Find_Pass::scene(); });
    g_Register_Scene(Scene_Kind::Account_Find_Email, [] { return Scene_Account_Find_Email::scene(); });
    Run_Screen();
  }

  void TearDown() override {
    engine::Director& d = director();
    d.resume();
    if (engine::Scene* old = d.runningScene()) old->removeAllChildren();
    d.replaceScene(engine::Scene::create());
    d.step(0.f);
    Scene_Base::NT_DISCONNECT();
    engine::drainMainThreadQueue();
    g_Set_Host(nullptr);
    g_Clear_Scene_Registry();
    g_Reset_All_Records();
  }

  // A new scene of the screen under test, applied by one frame.
  void Run_Screen() {
    engine::Director& d = director();
    d.resume();
    if (engine::Scene* old = d.runningScene()) {
      old->removeAllChildren();
      old->unscheduleAll();
      old->stopAllActions();
    }
    auto scene = Screen::scene();
    screen = dynamic_cast<Screen*>(scene->children().front().get());
    d.replaceScene(std::move(scene));
    d.step(0.f);
  }

  engine::Node* Node(const std::string& name) const { return Find_Node(director().runningScene(), name); }
  TextField_Ex* Field(const std::string& name) const { return dynamic_cast<TextField_Ex*>(Node(name)); }

  // A touch began and ended at the centre of the named node, then the frames
  // the menu's release animation needs before the button fires.
  bool Tap(const std::string& name) {
    engine::Node* node = Node(name);
    if (node == nullptr) return false;
    const engine::Rect box = node->worldBoundingBox();
    const engine::Vec2 centre{box.origin.x + 0.5f * box.size.width, box.origin.y + 0.5f * box.size.height};
    engine::Director& d = director();
    d.injectTouch(engine::TouchPhase::Began, 1, centre);
    d.step(0.f);
    d.injectTouch(engine::TouchPhase::Ended, 1, centre);
    d.step(0.f);
    for (int i = 0; i < 4; ++i) d.step(0.03f);  // past Menu_Ex::kReleaseSeconds
    return true;
  }

  // Taps the input button and types the text as the keyboard would.
  bool Type(const std::string& button, const std::string& text) {
    if (!Tap(button)) return false;
    if (!text.empty()) director().injectText(text);
    director().step(0.f);
    return true;
  }

  void Back() {
    director().injectKey(engine::KeyCode::Back);
    director().step(0.f);
  }

  // After OK: the peer accepted the screen's connection and sent the key
  // seed, so the screen's Connect_End sends its request.
  bool Accept_And_Key() {
    if (!peer.waitClient()) return false;
    const uint8_t seed[NT_KEY_SIZE] = {2, 7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5, 9, 0, 4, 5,
                                       2, 3, 5, 3, 6, 0, 2, 8, 7, 4, 7, 1, 3, 5, 2, 6};
    if (!Step_Until([] { return gp_NT_Socket != nullptr && gp_NT_Socket->Is_Connected() != 0; })) return false;
    return peer.sendSeed(seed, 1);
  }

  // A reply from the peer, stepped until `done` holds.
  bool Reply(const PN_Packet& p, const std::function<bool()>& done) {
    if (!peer.send(p)) return false;
    return Step_Until(done);
  }

  bool Alarm_Shows(int text_index) const {
    return screen->Is_Alarm_Box() && screen->Get_Alarm_Type() == ALARM_TYPE_CHK &&
           screen->Get_Alarm_Text() == g_TEXT.Get_Text(text_index);
  }

  // Presses the alarm's OK and lets the box shrink away.
  void Close_Alarm() {
    for (int i = 0; i < 5; ++i) director().step(0.05f);  // the box has grown
    Tap("Callback_Alarm_Box_Ok");
    for (int i = 0; i < 10; ++i) director().step(0.05f);
  }

  // The screen was replaced by a scene of `kind`, whose screen has the type
  // name given (the stand-ins are Test_Screens). `screen` is gone after it.
  bool Handed_Over_To(Scene_Kind kind, const std::string& type_name = "Test_Screen") {
    const bool done = Step_Until([&] {
      Scene_Base* now = Running_Screen();
      return g_Last_Requested_Scene() == kind && !director().hasPendingScene() && now != nullptr &&
             now->typeName() == type_name;
    });
    if (done) screen = nullptr;
    return done;
  }

  // A request as the server's codec reads it (the read cursor then stands
  // after its last field).
  template <class M>
  static M Read(PN_Packet& p) {
    M m;
    EXPECT_TRUE(m.Decode(p)) << g_Packet_Type_Name(M::kType);
    return m;
  }

  // The next request of `type`, its read cursor at the payload; the screen
  // runs its frames meanwhile (it sends from them). nullptr after the wait.
  std::unique_ptr<PN_Packet> Request(unsigned short type) {
    std::unique_ptr<PN_Packet> frame;
    Step_Until([&] {
      frame = peer.expect(type, std::chrono::milliseconds(0));
      return frame != nullptr;
    });
    if (frame) frame->ReUse();
    return frame;
  }

  bool Screenshot(const std::string& file) {
    director().step(0.f);
    return director().screenshot(file);
  }

  Temp_Data_Dir data_dir;
  Recording_Host host;
  TestPeer peer;
  Screen* screen = nullptr;
};

}  // namespace account_test
