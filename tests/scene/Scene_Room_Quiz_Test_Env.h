// Shared set-up of the multiple-choice room tests: a Test_Screen opens the
// connection to a TestPeer and exchanges the key, then a real
// Scene_Room_Quiz or Scene_Single_Room_Quiz takes it over and sends its
// room-in request (42). Helpers build the server's messages of both room kinds.
//
//   class Quiz_Test : public Quiz_Fixture {};
//   TEST_F(Quiz_Test, ...) {
//     Enter_Team(0, {1, 2, 3});                      // own seat 0 and three others
//     ASSERT_TRUE(Send(Question()));
//     ASSERT_TRUE(Tap("Callback_Menu_2"));
//   }
#pragma once

#ifndef TRIVIORA_SERVER_PATCH_DIR
#define TRIVIORA_SERVER_PATCH_DIR ""
#endif

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Room_Test_Driver.h"
#include "data/BANNED_WORD.h"
#include "data/CResource.h"
#include "data/GAME_TEXT.h"
#include "data/Info.h"
#include "data/Loaded_Tables.h"
#include "data/Player_Info.h"
#include "net/messages/Quiz_Codecs.h"
#include "rooms/Scene_Room_Quiz.h"
#include "rooms/Scene_Single_Room_Quiz.h"

namespace room_test {

constexpr int kQuizOwnIndex = 500;
constexpr const char* kQuizOwnNick = "Andi";

// One seated player of the entry messages: index 700 + seat, named by seat.
template <Couple_Room R>
Wire_Couple_Player<R> Quiz_Player(int seat, bool host = false) {
  Wire_Couple_Player<R> e;
  e.m_Player_Index = 700 + seat;
  e.m_Seat = seat;
  e.m_Host = host ? 1 : 0;
  e.m_Name = "Pemain" + std::to_string(seat);
  e.m_Level = static_cast<uint8_t>(3 + seat);
  e.m_Gender = static_cast<uint8_t>(seat % 2);
  for (uint8_t& l : e.m_Wear_Level) l = 1;
  return e;
}

class Quiz_Fixture : public Room_Driver {
 protected:
  void SetUp() override {
    Room_Driver::SetUp();
    ASSERT_TRUE(Connect_Keyed(peer));
    Player_Info& pl = g_PLAYER_INFO;
    pl.m_Player_Index = kQuizOwnIndex;
    std::snprintf(pl.m_Nick, sizeof pl.m_Nick, "%s", kQuizOwnNick);
    pl.m_Money = 3400;
    pl.m_Level = 9;
    pl.m_Exp = 30;
    pl.m_Exp_Max = 120;
    for (unsigned char& l : pl.m_Buy_Level) l = 1;
    g_byKey = 0x21;
    Install_Avatar_Pictures();
  }

  void TearDown() override {
    room = nullptr;
    Room_Driver::TearDown();
    g_Resource.Replace_Catalogue(Resource_Catalogue{});
  }

  // The local server's pack gives the avatars their items and pictures, so a
  // seat can be seen and tapped (the texts stay; the records are fresh each test).
  void Install_Avatar_Pictures() {
    // What the patch download leaves in the data directory: the pack and its pictures.
    std::error_code ec;
    std::filesystem::copy(TRIVIORA_SERVER_PATCH_DIR, data_dir.path,
                          std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive,
                          ec);
    ASSERT_FALSE(ec) << "the local server's pack (build triviora_server_content): " << ec.message();
    Loaded_Tables tables;
    int reports = 0;
    tables.Load_Catalogue(data_dir.path + "Quiz.Pac", [&reports](const std::string& title, const std::string& text) {
      ++reports;
      ADD_FAILURE() << title << ": " << text;
    });
    EXPECT_EQ(reports, 0);
    GAME_TEXT kept_text;  // the built-in texts the tests compare with
    tables.Install(kept_text, g_BANNED_WORD, g_Info);
    g_Resource.Replace_Catalogue(tables.Take_Catalogue());
  }

  // The room as the lobby opens it: it asks to come in.
  void Open_Quiz(bool single) {
    room = single ? Show_Screen<Scene_Room_Quiz>(Scene_Single_Room_Quiz::scene())
                  : Show_Screen<Scene_Room_Quiz>(Scene_Room_Quiz::scene());
    ASSERT_NE(room, nullptr);
    ASSERT_NE(Next(PT_CS_COUPLE_IN), nullptr);
  }
  Scene_Single_Room_Quiz* Single() const { return dynamic_cast<Scene_Single_Room_Quiz*>(room); }

  // The team room with the own seat and the other seats given.
  void Enter_Team(int seat, const std::vector<int>& others) {
    Open_Quiz(false);
    Msg_SC_Couple_In_My<Couple_Room::Team> m;
    m.m_Player_Index = kQuizOwnIndex;
    m.m_Seat = seat;
    for (int s : others) m.m_Players.push_back(Quiz_Player<Couple_Room::Team>(s));
    ASSERT_TRUE(Send(m));
  }

  // The single room with the own seat (host or not) and the other seats; `host_seat` is the other host.
  void Enter_Single(int seat, bool host, const std::vector<int>& others, int host_seat = -1) {
    Open_Quiz(true);
    Msg_SC_Couple_In_My<Couple_Room::Single> m;
    m.m_Player_Index = kQuizOwnIndex;
    m.m_Seat = seat;
    m.m_Host = host ? 1 : 0;
    for (int s : others) m.m_Players.push_back(Quiz_Player<Couple_Room::Single>(s, s == host_seat));
    ASSERT_TRUE(Send(m));
  }

  static Msg_SC_Couple_Quiz State(uint8_t state, uint8_t seconds = 0) {
    Msg_SC_Couple_Quiz m;
    m.m_State = state;
    m.m_Seconds = seconds;
    return m;
  }
  static Msg_SC_Couple_Quiz Question(uint8_t number = 0, uint8_t category = 2, uint8_t seconds = 10) {
    Msg_SC_Couple_Quiz m = State(WIRE_COUPLE_QUESTION, seconds);
    m.m_Number = number;
    m.m_Question = "Ibu kota Indonesia adalah?";
    m.m_Category = category;
    const char* answers[] = {"Jakarta", "Bandung", "Surabaya", "Medan"};
    for (int i = 0; i < 4; ++i) m.m_Answers[i] = answers[i];
    return m;
  }
  static Msg_SC_Couple_Quiz Answer_Of(uint8_t answer, std::array<int32_t, 4> scores = {}, uint8_t seconds = 3) {
    Msg_SC_Couple_Quiz m = State(WIRE_COUPLE_ANSWER, seconds);
    m.m_Answer = answer;
    for (int i = 0; i < 4; ++i) m.m_Scores[i] = scores[static_cast<size_t>(i)];
    return m;
  }
  static Msg_SC_Couple_Quiz End(uint8_t reason, int32_t gold = 0, int32_t money = 0) {
    Msg_SC_Couple_Quiz m = State(WIRE_COUPLE_END);
    m.m_Reason = reason;
    m.m_Gold = gold;
    m.m_Money = money;
    m.m_Grade[0] = 11;
    m.m_Grade[1] = 12;
    m.m_Grade[2] = 13;
    return m;
  }
  bool Select(int seat, uint8_t choice) {
    Msg_SC_Couple_Select m;
    m.m_Seat = seat;
    m.m_Choice = choice;
    return Send(m);
  }

  // The own leave answer (with its tail) arrives; true once a scene was asked for.
  bool Own_Out(int seat, int hearts = 4) {
    Msg_SC_Couple_Out out;
    out.m_Seat = seat;
    out.m_Own_Tail = true;
    out.m_Hearts = hearts;
    out.m_Heart_Gift_Time = 30.f;
    out.m_Heart_Time = 120.f;
    return peer.send(g_Frame_Of(out)) && Step_Until([] { return g_Last_Requested_Scene().has_value(); });
  }

  // A tap in the middle of a seat's avatar.
  void Tap_Seat(int seat) {
    Tap_At({Scene_Room_Quiz::kSeatX[static_cast<size_t>(seat)] * 480.f, Scene_Room_Quiz::kSeatFeetY * 800.f + 40.f});
  }

  Scene_Room_Quiz* room = nullptr;
};

}  // namespace room_test
