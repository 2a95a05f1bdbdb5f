// Shared set-up of the OX room tests: a Test_Screen opens the connection to
// a TestPeer and exchanges the key, then a real Scene_Room_OX takes it over
// (as the lobby hands it over in the game) and sends its room-in request.
// The room is driven the way a player does: touches through the normal
// input dispatch, text through the keyboard path, the back key as a key.
//
//   class Room_Test : public Room_Fixture {};
//   TEST_F(Room_Test, ...) {
//     Enter({Other(1, 0.6f, 0.3f)});          // own seat 0 and one other player
//     Tap_At({240, 240});
//     Msg_CS_OX_Select m = Next_Message<Msg_CS_OX_Select>();
//   }
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Scene_Test_Env.h"
#include "Sent_Message_Check.h"
#include "data/GAME_TEXT.h"
#include "data/Info.h"
#include "data/Player_Info.h"
#include "engine/EventDispatcher.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "net/NT_Packet_Buffer.h"
#include "net/Packet_Types.h"
#include "net/messages/All_Codecs.h"
#include "rooms/Scene_Room_OX.h"
#include "scene/Alarm_Types.h"
#include "support/Codec_Frames.h"

namespace room_test {

using scene_test::director;
using scene_test::Step_Until;

constexpr int kOwnIndex = 500;
constexpr const char* kOwnNick = "Andi";
constexpr float kQuestionSeconds = 5.5f;
constexpr float kAnswerSeconds = 3.f;

inline engine::Node* Find_Node(engine::Node* root, const std::string& name, int tag = -2) {
  if (root == nullptr) return nullptr;
  if (root->name() == name && (tag == -2 || root->tag() == tag)) return root;
  for (const auto& child : root->children()) {
    if (engine::Node* found = Find_Node(child.get(), name, tag)) return found;
  }
  return nullptr;
}

// One player entry of the room-in messages.
inline Wire_Room_Player Other(int seat, float x, float y, int index = 700, const char* name = "Budi",
                              bool host = false) {
  Wire_Room_Player e;
  e.m_Player_Index = index + seat;
  e.m_Seat = seat;
  e.m_Host = host ? 1 : 0;
  e.m_Name = name;
  e.m_Value = 40;
  e.m_X = x;
  e.m_Y = y;
  e.m_Gender = 1;
  return e;
}

class Room_Fixture : public scene_test::Scene_Fixture {
 protected:
  void SetUp() override {
    Scene_Fixture::SetUp();
    ASSERT_TRUE(Connect_Keyed(peer));
    Player_Info& pl = g_PLAYER_INFO;
    pl.m_Player_Index = kOwnIndex;
    std::snprintf(pl.m_Nick, sizeof pl.m_Nick, "%s", kOwnNick);
    pl.m_Jewel = 12;
    pl.m_Money = 3400;
    pl.m_Level = 9;
    pl.m_Exp = 30;
    pl.m_Exp_Max = 120;
    g_Info.m_OX_Question_Time = kQuestionSeconds;
    g_Info.m_OX_Answer_Time = kAnswerSeconds;
    g_byKey = 0x21;
  }

  void TearDown() override {
    room = nullptr;
    Scene_Fixture::TearDown();
  }

  // The room as the lobby opens it: it asks to come in.
  void Open_Room() {
    engine::Director& d = director();
    if (engine::Scene* old = d.runningScene()) {
      old->removeAllChildren();
      old->unscheduleAll();
      old->stopAllActions();
    }
    screen = nullptr;  // the Test_Screen goes with its scene
    auto scene = Scene_Room_OX::scene();
    room = dynamic_cast<Scene_Room_OX*>(scene->children().front().get());
    d.replaceScene(std::move(scene));
    d.step(0.f);
    ASSERT_NE(Next(PT_CS_ROOM_IN), nullptr);
  }

  static Msg_SC_Room_In_My Room_In_My(int seat, bool host, const std::vector<Wire_Room_Player>& others, float x = 0.3f,
                                      float y = 0.3f) {
    Msg_SC_Room_In_My m;
    m.m_Player_Index = kOwnIndex;
    m.m_Seat = seat;
    m.m_Room = 7;
    m.m_Host = host ? 1 : 0;
    m.m_X = x;
    m.m_Y = y;
    for (const Wire_Room_Player& e : others) m.m_Players.push_back(e);
    return m;
  }

  // Opens the room and answers its request: own seat 0 (a guest unless
  // `host`), with the players given.
  void Enter(const std::vector<Wire_Room_Player>& others = {}, bool host = false, int seat = 0) {
    Open_Room();
    ASSERT_TRUE(Deliver(g_Frame_Of(Room_In_My(seat, host, others))));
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
    const int before = alives();
    if (!peer.send(Msg_SC_Alive_Check{})) return false;
    return Step_Until([&] { return alives() > before; });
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

  static Msg_SC_Quiz Question(const std::string& text = "Matahari terbit di timur?", unsigned char answer = 1,
                              unsigned char category = 3) {
    Msg_SC_Quiz m;
    m.m_Kind = WIRE_QUIZ_QUESTION;
    m.m_Question = text;
    m.m_Category = category;
    m.m_Answer = answer;
    return m;
  }

  static Msg_SC_Quiz Answer(int grade_step, int exp_gain = 5, int gold_base = 100, int gold_range = 400,
                            int price = 5) {
    Msg_SC_Quiz m;
    m.m_Kind = WIRE_QUIZ_ANSWER;
    m.m_Exp_Gain = exp_gain;
    m.m_Level = 9;
    m.m_Exp = 60;
    m.m_Exp_Max = 120;
    m.m_Grade_Step = grade_step;
    m.m_Gold_Base = gold_base;
    m.m_Gold_Range = gold_range;
    m.m_Continue_Price = price;
    return m;
  }

  // The server confirms a move of a seat.
  bool Move(int seat, unsigned char side, float x, float y = 0.3f) {
    Msg_SC_OX_Select m;
    m.m_Seat = seat;
    m.m_Side = side;
    m.m_X = x;
    m.m_Y = y;
    return Send(m);
  }

  bool Box_Shows(int type, const std::string& text) const {
    return room->Is_Alarm_Box() && room->Get_Alarm_Type() == type && room->Get_Alarm_Text() == text;
  }
  bool Box_Shows_Text(int text_index) const { return Box_Shows(ALARM_TYPE_CHK, g_TEXT.Get_Text(text_index)); }

  std::string Label(const std::string& name) const {
    engine::Node* n = Node(name);
    return n ? n->text() : std::string("<none>");
  }

  Scene_Room_OX* room = nullptr;
};

}  // namespace room_test
