// The shop under test: a Scene_Shop running on the connection the shared
// fixture opened to a real TestPeer, with shop tables as the login reply
// fills them, and helpers that tap its nodes, deliver the server's answers
// and read back what it sent.
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "Scene_Test_Env.h"
#include "Sent_Message_Check.h"
#include "data/EVENT_INFO.h"
#include "data/GAME_TEXT.h"
#include "data/Info.h"
#include "data/Player_Info.h"
#include "data/Present_Info.h"
#include "data/Text_Id.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "host/Host_Entries.h"
#include "lobby/Scene_Shop.h"
#include "lobby/Shop_Alarm_Actions.h"
#include "net/messages/Common_Codecs.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Shop_Codecs.h"
#include "scene/Alarm_Types.h"
#include "support/Codec_Frames.h"

namespace shop_test {

using namespace scene_test;

constexpr int kOwnIndex = 500;
constexpr unsigned char kKey = 0x21;

inline engine::Node* Find_Shop_Node(engine::Node* root, const std::string& name, int tag = -2) {
  if (root == nullptr) return nullptr;
  if (root->name() == name && (tag == -2 || root->tag() == tag) && root->isVisibleInTree()) return root;
  for (const auto& child : root->children())
    if (engine::Node* found = Find_Shop_Node(child.get(), name, tag)) return found;
  return nullptr;
}

class Shop_Fixture : public Scene_Fixture {
 protected:
  void SetUp() override {
    g_Register_Shop_Alarm_Actions();
    Scene_Fixture::SetUp();
    g_Host_Entries_Restore_Initial();
    ASSERT_TRUE(Connect_Keyed(peer));
    g_byKey = kKey;
    Player_Info& pl = g_PLAYER_INFO;
    pl.m_Player_Index = kOwnIndex;
    std::snprintf(pl.m_Nick, sizeof pl.m_Nick, "Aku");
    pl.m_Jewel = 10;
    pl.m_Money = 1000;
    pl.s_Heart = 2;
    for (int r = 0; r < SHOP_PACK_COUNT; ++r) {
      g_Info.m_Shop_Jewel_Amount[r] = static_cast<unsigned short>(10 * (r + 1));
      g_Info.m_Shop_Jewel_Price[r] = 15000.f * static_cast<float>(r + 1);
      g_Info.m_Shop_Money_Amount[r] = 1000 * (r + 1);
      g_Info.m_Shop_Money_Price[r] = 2 * (r + 1);
      g_Info.m_Shop_Heart_Amount[r] = r + 1;
      g_Info.m_Shop_Heart_Price[r] = 3 * (r + 1);
    }
    g_Info.m_Store_Ready.store(1);
    g_Register_Scene(Scene_Kind::Shop, [] { return Scene_Shop::scene(); });
    // The lobby is another module's: a bare scene stands in for it.
    g_Register_Scene(Scene_Kind::Main, [] { return engine::Scene::create(); });
  }

  void TearDown() override {
    shop = nullptr;
    Scene_Fixture::TearDown();
    g_Host_Entries_Restore_Initial();
  }

  // A new shop on tab `tab`, applied by one frame.
  Scene_Shop* Enter(int tab = 0) {
    g_Shop_Tab_Index = tab;
    engine::Director& d = director();
    if (engine::Scene* old = d.runningScene()) old->removeAllChildren();
    screen = nullptr;
    d.replaceScene(Scene_Shop::scene());
    d.step(0.f);
    shop = Running_Shop();
    return shop;
  }

  static Scene_Shop* Running_Shop() {
    engine::Scene* scene = director().runningScene();
    if (scene == nullptr || scene->children().empty()) return nullptr;
    return dynamic_cast<Scene_Shop*>(scene->children().front().get());
  }

  engine::Node* Node(const std::string& name, int tag = -2) const {
    return Find_Shop_Node(director().runningScene(), name, tag);
  }

  // A touch began and ended at the centre of the visible node, then the
  // frames a menu's release needs before its button fires.
  bool Tap(const std::string& name, int tag = -2) {
    engine::Node* node = Node(name, tag);
    if (node == nullptr) return false;
    const engine::Rect box = node->worldBoundingBox();
    const engine::Vec2 at{box.origin.x + 0.5f * box.size.width, box.origin.y + 0.5f * box.size.height};
    engine::Director& d = director();
    d.injectTouch(engine::TouchPhase::Began, 1, at);
    d.step(0.f);
    d.injectTouch(engine::TouchPhase::Ended, 1, at);
    d.step(0.f);
    for (int i = 0; i < 4; ++i) d.step(0.03f);
    return true;
  }

  // Presses a button of the alarm box and lets the box shrink away.
  bool Press_Box(const std::string& button) {
    for (int i = 0; i < 5; ++i) director().step(0.05f);
    const bool tapped = Tap(button);
    for (int i = 0; i < 10; ++i) director().step(0.05f);
    return tapped;
  }

  // Every message the peer sent before has been handled: the shop answers
  // an alive check in order, so its answer comes after them.
  bool Sync() {
    const int before = Count_Sent(PT_CS_ALIVE);
    if (!peer.send(Msg_SC_Alive_Check{})) return false;
    return Step_Until([&] { return Count_Sent(PT_CS_ALIVE) > before; });
  }
  template <class M>
  bool Deliver(const M& m) {
    return peer.send(g_Frame_Of(m)) && Sync();
  }

  int Count_Sent(unsigned short type) const {
    int n = 0;
    for (unsigned short t : peer.receivedTypes()) n += t == type;
    return n;
  }

  // The next request M the shop sent, read back whole; frames run meanwhile.
  template <class M>
  M Next_Message() {
    std::unique_ptr<PN_Packet> got;
    Step_Until(
        [&] {
          got = peer.expect(M::kType, std::chrono::milliseconds(1));
          return got != nullptr;
        },
        5000);
    return Decode_Sent<M>(got.get(), kKey);
  }

  bool Box_Shows(int type, int text) const {
    return shop->Is_Alarm_Box() && shop->Get_Alarm_Type() == type && shop->Get_Alarm_Text() == g_TEXT.Get_Text(text);
  }

  // The host calls beginning with `prefix`, in order.
  std::vector<std::string> Calls_Of(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : host.Calls())
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }

  Scene_Shop* shop = nullptr;
};

}  // namespace shop_test
