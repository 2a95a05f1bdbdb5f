// Shared set-up of the lobby tests: a Test_Screen opens the connection to a
// TestPeer and exchanges the key, then a real Scene_Main takes it over (as
// the title hands it over in the game), so what the lobby sends on entering
// reaches the peer. The lobby is driven the way a player does: taps on
// named nodes through the normal input dispatch, text through the keyboard
// path, the back key as a key event.
//
//   class Lobby_Test : public Main_Fixture {};
//   TEST_F(Lobby_Test, ...) {
//     Enter();                               // records first, then the lobby
//     Tap("Callback_Menu_Feel");
//     Msg_CS_Feel feel = Next_Message<Msg_CS_Feel>();
//   }
#pragma once

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "Scene_Test_Env.h"
#include "Sent_Message_Check.h"
#include "data/BANNED_WORD.h"
#include "data/EVENT_INFO.h"
#include "data/GAME_TEXT.h"
#include "data/Info.h"
#include "data/Player_Info.h"
#include "engine/EventDispatcher.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "lobby/Scene_Main.h"
#include "net/NT_Packet_Buffer.h"
#include "net/Packet_Types.h"
#include "net/messages/Common_Codecs.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Post_Codecs.h"
#include "net/messages/Profile_Codecs.h"
#include "scene/Alarm_Types.h"
#include "support/Codec_Frames.h"
#include "widgets/TextField_Ex.h"

namespace main_test {

using scene_test::director;
using scene_test::Step_Until;
using scene_test::Test_Screen;

constexpr int kOwnIndex = 500;
constexpr const char* kOwnNick = "Andi";

inline engine::Node* Find_Node(engine::Node* root, const std::string& name, int tag = -2) {
  if (root == nullptr) return nullptr;
  if (root->name() == name && (tag == -2 || root->tag() == tag)) return root;
  for (const auto& child : root->children()) {
    if (engine::Node* found = Find_Node(child.get(), name, tag)) return found;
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

// One friend entry as the friend list message carries it.
struct Wire_Friend {
  int index;
  std::string nick;
  unsigned char online = 1;
  unsigned char gender = 0;
  unsigned char iq = 10;
  unsigned char feel = 0;
  unsigned short grade = 0;
};

class Main_Fixture : public scene_test::Scene_Fixture {
 protected:
  void SetUp() override {
    Scene_Fixture::SetUp();
    ASSERT_TRUE(Connect_Keyed(peer));
    Player_Info& pl = g_PLAYER_INFO;
    pl.m_Player_Index = kOwnIndex;
    std::snprintf(pl.m_Nick, sizeof pl.m_Nick, "%s", kOwnNick);
    pl.s_Heart = 5;
    pl.m_Jewel = 12;
    pl.m_Money = 3400;
    g_Info.m_Max_Heart = 5;
    g_byKey = 0x21;
    // The room counts are answered as the server does (nothing open), so
    // the request does not keep the connecting indicator up.
    peer.on(PT_CS_MAIN_INFO, [](const PN_Packet&, PN_Packet& reply) { return Msg_SC_Main_Info{}.Encode(reply); });
  }

  void TearDown() override {
    lobby = nullptr;
    g_BANNED_WORD.Clear();
    Scene_Fixture::TearDown();
  }

  // The lobby, entered from the screen `from` (1 title, 3 OX room, ...).
  void Enter(int from = 1) {
    g_List_Scene_ID = from;
    engine::Director& d = director();
    if (engine::Scene* old = d.runningScene()) {
      old->removeAllChildren();
      old->unscheduleAll();
      old->stopAllActions();
    }
    screen = nullptr;  // the Test_Screen goes with its scene
    auto scene = Scene_Main::scene();
    lobby = dynamic_cast<Scene_Main*>(scene->children().front().get());
    d.replaceScene(std::move(scene));
    Frame(0.f);
  }

  // One frame that takes a real program's frame time: answers the peer sends
  // meanwhile arrive as they would (a frame at rest takes no time to draw,
  // so bare steps would outrun even a peer on the same machine).
  static void Frame(float dt) {
    director().step(dt);
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }

  engine::Node* Node(const std::string& name, int tag = -2) const {
    return Find_Node(director().runningScene(), name, tag);
  }

  // A touch began and ended at a window point, then the frames a menu's
  // release animation needs before its button fires.
  void Touch_At(engine::Vec2 at) {
    engine::Director& d = director();
    d.injectTouch(engine::TouchPhase::Began, 1, at);
    Frame(0.f);
    d.injectTouch(engine::TouchPhase::Ended, 1, at);
    Frame(0.f);
    for (int i = 0; i < 4; ++i) Frame(0.03f);
  }

  static engine::Vec2 Centre(engine::Node* node) {
    const engine::Rect box = node->worldBoundingBox();
    return {box.origin.x + 0.5f * box.size.width, box.origin.y + 0.5f * box.size.height};
  }

  bool Tap(const std::string& name, int tag = -2) {
    engine::Node* node = Node(name, tag);
    if (node == nullptr || !node->isVisibleInTree()) return false;
    Touch_At(Centre(node));
    return true;
  }

  void Drag(float x0, float x1, float y, int steps) {
    engine::Director& d = director();
    d.injectTouch(engine::TouchPhase::Began, 1, {x0, y});
    d.step(0.f);
    for (int i = 1; i <= steps; ++i) {
      d.injectTouch(engine::TouchPhase::Moved, 1, {x0 + (x1 - x0) * i / steps, y});
      d.step(0.f);
    }
    d.injectTouch(engine::TouchPhase::Ended, 1, {x1, y});
    d.step(0.f);
  }

  void Back() {
    director().injectKey(engine::KeyCode::Back);
    director().step(0.f);
  }

  void Type(const std::string& text) {
    director().injectText(text);
    director().step(0.f);
  }

  // Every message the peer sent before has been handled: the lobby answers
  // an alive check in order, so its answer comes after them.
  bool Sync() {
    auto alives = [this] {
      int n = 0;
      for (unsigned short t : peer.receivedTypes()) n += t == PT_CS_ALIVE;
      return n;
    };
    const int before = alives();
    if (!peer.send(Msg_SC_Alive_Check{})) return false;
    return Step_Until([&] { return alives() > before; });
  }

  // Sends a message from the peer and steps until the lobby handled it.
  bool Deliver(const PN_Packet& p) { return peer.send(p) && Sync(); }

  // The next request M the lobby sent, read back whole (Decode_Sent); the
  // lobby runs its frames meanwhile.
  template <class M>
  M Next_Message() {
    std::unique_ptr<PN_Packet> got = Next(M::kType);
    return Decode_Sent<M>(got.get(), g_byKey);
  }

  // The next request of `type` the lobby sent, its cursor after the key
  // byte (checked); the lobby runs its frames meanwhile.
  std::unique_ptr<PN_Packet> Next(unsigned short type) {
    std::unique_ptr<PN_Packet> got;
    Step_Until(
        [&] {
          got = peer.expect(type, std::chrono::milliseconds(1));
          return got != nullptr;
        },
        5000);
    if (got) {
      unsigned char key = 0;
      *got >> key;
      EXPECT_EQ(key, g_byKey) << "type " << type;
    }
    return got;
  }

  int Count_Sent(unsigned short type) const {
    int n = 0;
    for (unsigned short t : peer.receivedTypes()) n += t == type;
    return n;
  }

  bool Box_Shows(int type, const std::string& text) const {
    return lobby->Is_Alarm_Box() && lobby->Get_Alarm_Type() == type && lobby->Get_Alarm_Text() == text;
  }
  bool Box_Shows_Text(int text_index) const { return Box_Shows(ALARM_TYPE_CHK, g_TEXT.Get_Text(text_index)); }

  // Presses the box's OK (or the given button) and lets it shrink away.
  void Close_Box(const std::string& button = "Callback_Alarm_Box_Ok") {
    for (int i = 0; i < 5; ++i) director().step(0.05f);
    Tap(button);
    for (int i = 0; i < 10; ++i) director().step(0.05f);
  }

  static Msg_SC_Friend_List Friend_List_Message(const std::vector<Wire_Friend>& friends, unsigned char key = 0x33) {
    Msg_SC_Friend_List m;
    m.m_New_Key = key;
    for (const Wire_Friend& f : friends) {
      Wire_Friend_Entry e;
      e.m_Player_Index = f.index;
      e.m_Nick = f.nick;
      e.m_Online = f.online;
      e.m_Gender = f.gender;
      e.m_Level = f.iq;
      e.m_Feel = f.feel;
      e.m_Grade = f.grade;
      m.m_Friends.push_back(e);
    }
    return m;
  }
  static PN_Packet Friend_List(const std::vector<Wire_Friend>& friends, unsigned char key = 0x33) {
    return g_Frame_Of(Friend_List_Message(friends, key));
  }

  // Opens the friends tab and answers its friend list request.
  void Open_Friends(const std::vector<Wire_Friend>& friends) {
    ASSERT_TRUE(Tap("Tab_Friends"));
    ASSERT_NE(Next(PT_CS_FRIEND_LIST), nullptr);
    ASSERT_TRUE(Deliver(Friend_List(friends)));
    g_byKey = 0x33;
    // One base tick sees that the answer came and takes the indicator down.
    director().step(0.1f);
  }

  static PN_Packet Profile(int index, const std::string& nick, unsigned char feel = 1, unsigned char r = 0) {
    Msg_SC_Profile m;
    m.m_Result = r;
    m.m_Player_Index = index;
    m.m_Nick = nick;
    m.m_Gender = 1;
    m.m_Age = 20;
    m.m_Area1 = 1;
    m.m_Area2 = 2;
    m.m_Iq = 33;
    m.m_Grade = 10;
    m.m_Wins = 7;
    m.m_Feel = feel;
    m.m_Status = "Halo";
    for (uint8_t& level : m.m_Levels) level = 1;
    return g_Frame_Of(m);
  }

  std::string Label(const std::string& name) const {
    engine::Node* n = Node(name);
    return n ? n->text() : std::string("<none>");
  }

  Scene_Main* lobby = nullptr;
};

}  // namespace main_test
