// A connection closed in the middle of a room's broadcast (its output buffer
// overflowed, as the game server closes it) leaves its seat only once the
// room is done with the message: the last player of a room going this way
// does not pull the room away under the loop that is sending.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "Closing_Hub.h"
#include "Connection_Hub.h"
#include "Game_Connection.h"
#include "Game_Database.h"
#include "Game_Logic.h"
#include "Ox_Game.h"
#include "Server_Config.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Room_Codecs.h"
#include "support/Temp_Dir.h"

namespace {

class Ox_Batch_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(db.Open(dir.path() + "/t.db"));
    rules.ox_bots_until_players = 3;
    rules.ox_questions_file = dir.write("q.txt", "0|O|Satu\n1|X|Dua\n");
    logic = std::make_unique<Game_Logic>(rules, db, hub);
    hub.logic = logic.get();
    logic->Rooms().Set_Clock([this] { return now; }, 1);
  }
  std::unique_ptr<Game_Connection> Player(const char* nick) { return g_Batch_Player(db, hub, nick, ++next_id); }
  template <class M>
  void Handle(Game_Connection& c, M m) {
    m.m_Key = c.key;
    PN_Packet p;
    ASSERT_TRUE(m.Encode(p));
    ASSERT_EQ(logic->Handle(c, p), Handle_Result::Ok);
  }
  // A room with `c` seated and announced (bots join it).
  void Seat(Game_Connection& c) {
    Handle(c, Msg_CS_Room_Create{});
    Msg_CS_Room_Enter enter;
    enter.m_Kind = 1;
    enter.m_Room = 1;
    Handle(c, enter);
    Handle(c, Msg_CS_Room_In{});
  }

  Temp_Dir dir;
  Game_Database db;
  Server_Config rules;
  Closing_Hub hub;
  std::unique_ptr<Game_Logic> logic;
  double now = 100;
  uint64_t next_id = 0;
};

TEST_F(Ox_Batch_Test, TheLastPlayerClosedDuringAChatBroadcastClosesTheRoomAfterIt) {
  auto a = Player("Ana");
  Seat(*a);
  ASSERT_EQ(logic->Rooms().Room_Count(), 1);
  hub.victim = a.get();
  hub.close_on = PT_SC_CHAT;
  Msg_CS_Chat chat;
  chat.m_Text = "Halo";
  Handle(*a, chat);
  EXPECT_EQ(hub.Count(a->id, PT_SC_CHAT), 1);
  EXPECT_EQ(logic->Rooms().Room_Count(), 0) << "the room went with its last player, after the broadcast";
}

TEST_F(Ox_Batch_Test, APlayerClosedWhileTheAnswersGoOutIsFreedAfterThem) {
  auto a = Player("Ana"), b = Player("Bima");
  Seat(*a);
  Msg_CS_Room_Enter enter;
  enter.m_Kind = 1;
  enter.m_Room = 1;
  Handle(*b, enter);
  Handle(*b, Msg_CS_Room_In{});
  Handle(*a, Msg_CS_MC_Start{});
  hub.victim = a.get();  // the host goes while the answers are sent
  hub.close_on = PT_SC_QUIZ;
  now += rules.ox_question_seconds;
  logic->Tick();
  EXPECT_EQ(hub.Count(b->id, PT_SC_QUIZ), 2) << "the question and b's answer";
  EXPECT_GE(hub.Count(b->id, PT_SC_ROOM_OUT), 1) << "a's seat is freed";
  EXPECT_EQ(hub.Count(b->id, PT_SC_ROOM_ADMIN), 1) << "b is the host now";
  EXPECT_EQ(logic->Rooms().Room_Count(), 1);
  hub.victim = b.get();
  hub.close_on = PT_SC_QUIZ;
  now += rules.ox_answer_seconds;
  logic->Tick();  // the next question closes the last player
  EXPECT_EQ(logic->Rooms().Room_Count(), 0);
}

TEST_F(Ox_Batch_Test, APlayerLeavingWhoseRoomOutClosesTheLastOtherLeavesNoRoomBehind) {
  auto a = Player("Ana"), b = Player("Bima");
  rules.ox_bots_until_players = 0;
  Seat(*a);
  Msg_CS_Room_Enter enter;
  enter.m_Kind = 1;
  enter.m_Room = 1;
  Handle(*b, enter);
  Handle(*b, Msg_CS_Room_In{});
  hub.victim = b.get();  // b's connection breaks on the room out of a's leaving
  hub.close_on = PT_SC_ROOM_OUT;
  logic->On_Disconnect(*a);
  EXPECT_EQ(hub.Count(b->id, PT_SC_ROOM_OUT), 1);
  EXPECT_EQ(logic->Rooms().Room_Count(), 0);
}

}  // namespace
