// Driving a room screen in the scene tests the way a player does: taps at
// points or on named nodes through the normal input dispatch, drags, the
// back key, typed text, frames of time, and the message round trip with the
// TestPeer (deliver a frame and wait until the screen has taken it, the next
// message of a type the screen sent). The OX and the multiple-choice room
// fixtures derive from it.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Scene_Test_Env.h"
#include "Sent_Message_Check.h"
#include "data/GAME_TEXT.h"
#include "engine/EventDispatcher.h"
#include "net/Packet_Types.h"
#include "net/messages/All_Codecs.h"
#include "scene/Alarm_Types.h"
#include "support/Codec_Frames.h"

namespace room_test {

using scene_test::director;
using scene_test::Step_Until;

inline engine::Node* Find_Node(engine::Node* root, const std::string& name, int tag = -2) {
  if (root == nullptr) return nullptr;
  if (root->name() == name && (tag == -2 || root->tag() == tag)) return root;
  for (const auto& child : root->children()) {
    if (engine::Node* found = Find_Node(child.get(), name, tag)) return found;
  }
  return nullptr;
}

class Room_Driver : public scene_test::Scene_Fixture {
 protected:
  // A screen takes over from the Test_Screen (which goes with its scene), as
  // the lobby hands the connection over in the game; one frame runs.
  template <class Screen>
  Screen* Show_Screen(std::unique_ptr<engine::Scene> scene) {
    engine::Director& d = director();
    if (engine::Scene* old = d.runningScene()) {
      old->removeAllChildren();
      old->unscheduleAll();
      old->stopAllActions();
    }
    screen = nullptr;
    auto* shown = dynamic_cast<Screen*>(scene->children().front().get());
    d.replaceScene(std::move(scene));
    d.step(0.f);
    return shown;
  }

  engine::Node* Node(const std::string& name, int tag = -2) const {
    return Find_Node(director().runningScene(), name, tag);
  }

  // A touch began and ended at a window point, then the frames a menu's
  // release animation needs before its button fires.
  void Tap_At(engine::Vec2 at) {
    engine::Director& d = director();
    d.injectTouch(engine::TouchPhase::Began, 1, at);
    d.step(0.f);
    d.injectTouch(engine::TouchPhase::Ended, 1, at);
    d.step(0.f);
    for (int i = 0; i < 4; ++i) d.step(0.03f);
  }

  static engine::Vec2 Centre(engine::Node* node) {
    const engine::Rect box = node->worldBoundingBox();
    return {box.origin.x + 0.5f * box.size.width, box.origin.y + 0.5f * box.size.height};
  }

  bool Tap(const std::string& name, int tag = -2) {
    engine::Node* node = Node(name, tag);
    if (node == nullptr || !node->isVisibleInTree()) return false;
    Tap_At(Centre(node));
    return true;
  }

  // Began at `from`, moved through the points, ended at the last one.
  void Drag(engine::Vec2 from, const std::vector<engine::Vec2>& through) {
    engine::Director& d = director();
    d.injectTouch(engine::TouchPhase::Began, 1, from);
    d.step(0.f);
    for (const engine::Vec2& p : through) {
      d.injectTouch(engine::TouchPhase::Moved, 1, p);
      d.step(0.f);
    }
    d.injectTouch(engine::TouchPhase::Ended, 1, through.empty() ? from : through.back());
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

  // Frames of dt seconds, `seconds` long in all.
  static void Run_For(float seconds, float dt = 0.05f) {
    for (float t = 0.f; t < seconds - 1e-4f; t += dt) director().step(dt);
  }

  // Every message the peer sent before has been handled: the room answers
  // an alive check in order, so its answer comes after them.
  bool Sync() {
    auto alives = [this] {
      int n = 0;
      for (unsigned short t : peer.receivedTypes()) n += t == PT_CS_ALIVE;
      return n;
    };
    // The client also sends alives of its own on a timer, and one of those
    // may still be on its way: asked twice, the second reply cannot come
    // before the first check (sent after everything before it) was handled.
    for (int round = 0; round < 2; ++round) {
      const int before = alives();
      if (!peer.send(Msg_SC_Alive_Check{})) return false;
      if (!Step_Until([&] { return alives() > before; })) return false;
    }
    return true;
  }

  bool Deliver(const PN_Packet& p) { return peer.send(p) && Sync(); }
  template <class M>
  bool Send(const M& m) {
    return Deliver(g_Frame_Of(m));
  }

  template <class M>
  M Next_Message() {
    std::unique_ptr<PN_Packet> got = Next(M::kType);
    return Decode_Sent<M>(got.get(), g_byKey);
  }

  std::unique_ptr<PN_Packet> Next(unsigned short type) {
    std::unique_ptr<PN_Packet> got;
    Step_Until(
        [&] {
          got = peer.expect(type, std::chrono::milliseconds(1));
          return got != nullptr;
        },
        5000);
    return got;
  }

  // Whether the room sent a message of `type` since the last look (after
  // the alive round trip, so nothing is still on its way).
  bool Sent(unsigned short type) {
    if (!Sync()) return false;
    return peer.expect(type, std::chrono::milliseconds(1)) != nullptr;
  }

  // The screen in front shows an alarm box of `type` with `text`.
  bool Box_Shows(int type, const std::string& text) const {
    return gp_Scene_Base != nullptr && gp_Scene_Base->Is_Alarm_Box() && gp_Scene_Base->Get_Alarm_Type() == type &&
           gp_Scene_Base->Get_Alarm_Text() == text;
  }
  bool Box_Shows_Text(int text_index) const { return Box_Shows(ALARM_TYPE_CHK, g_TEXT.Get_Text(text_index)); }

  std::string Label(const std::string& name) const {
    engine::Node* n = Node(name);
    return n ? n->text() : std::string("<none>");
  }
};

}  // namespace room_test
