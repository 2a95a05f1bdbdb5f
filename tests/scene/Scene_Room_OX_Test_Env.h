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

#include "Room_Test_Driver.h"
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

constexpr int kOwnIndex = 500;
constexpr const char* kOwnNick = "Andi";
constexpr float kQuestionSeconds = 5.5f;
constexpr float kAnswerSeconds = 3.f;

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

class Room_Fixture : public Room_Driver {
 protected:
  void SetUp() override {
    Room_Driver::SetUp();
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
    Room_Driver::TearDown();
  }

  // The room as the lobby opens it: it asks to come in.
  void Open_Room() {
    room = Show_Screen<Scene_Room_OX>(Scene_Room_OX::scene());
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

  Scene_Room_OX* room = nullptr;
};

}  // namespace room_test
