// A connection closed in the middle of a multiple-choice room's broadcast
// leaves its seat only once the room is done with the message: the others
// still hear it whole, and the last player going this way does not pull the
// room away under the loop that is sending.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Closing_Hub.h"
#include "Game_Connection.h"
#include "Game_Database.h"
#include "Game_Logic.h"
#include "Quiz_Game.h"
#include "Server_Config.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Quiz_Codecs.h"
#include "support/Temp_Dir.h"

namespace {

class Quiz_Batch_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(db.Open(dir.path() + "/t.db"));
    rules.quiz_questions_file = dir.write("quiz.txt", "0|1|Satu|a|b|c|d\n1|2|Dua|a|b|c|d\n");
    logic = std::make_unique<Game_Logic>(rules, db, hub);
    hub.logic = logic.get();
    logic->Set_Room_Clock([this] { return now; }, 1);
  }
  template <class M>
  void Handle(Game_Connection& c, M m) {
    m.m_Key = c.key;
    PN_Packet p;
    ASSERT_TRUE(m.Encode(p));
    ASSERT_EQ(logic->Handle(c, p), Handle_Result::Ok);
  }
  // A player seated in a room of the mode (0 single, 1 team).
  std::unique_ptr<Game_Connection> Seated(const char* nick, int mode) {
    auto c = g_Batch_Player(db, hub, nick, ++next_id);
    Msg_CS_Quiz_Enter enter;
    enter.m_Mode = mode;
    Handle(*c, enter);
    Handle(*c, Msg_CS_Couple_In{});
    return c;
  }
  Quiz_Game& Quiz() { return logic->Quiz_Rooms(); }

  Temp_Dir dir;
  Game_Database db;
  Server_Config rules;
  Closing_Hub hub;
  std::unique_ptr<Game_Logic> logic;
  double now = 100;
  uint64_t next_id = 0;
};

TEST_F(Quiz_Batch_Test, TheLastPlayerClosedDuringAChatBroadcastClosesTheRoomAfterIt) {
  auto a = Seated("Ana", 0);
  ASSERT_EQ(Quiz().Room_Count(), 1);
  hub.victim = a.get();
  hub.close_on = PT_SC_COUPLE_CHAT;
  Msg_CS_Couple_Chat chat;
  chat.m_Text = "Halo";
  Handle(*a, chat);
  EXPECT_EQ(hub.Count(a->id, PT_SC_COUPLE_CHAT), 1);
  EXPECT_EQ(Quiz().Room_Count(), 0) << "the room went with its last player, after the broadcast";
}

TEST_F(Quiz_Batch_Test, ATeamPlayerClosedWhileTheAnswerGoesOutIsFreedAfterItAndCallsTheGameOff) {
  std::vector<std::unique_ptr<Game_Connection>> p;
  for (const char* nick : {"Ana", "Bima", "Cici", "Dedi"}) p.push_back(Seated(nick, 1));
  now += Quiz_Game::kStartSeconds;
  logic->Tick();            // the first question
  hub.victim = p[0].get();  // seat 0 goes while the answer is sent
  hub.close_on = PT_SC_COUPLE_QUIZ;
  now += rules.quiz_question_seconds;
  logic->Tick();
  for (std::size_t s = 1; s < 4; ++s) {
    // waiting, starting, the question, the answer, the call-off
    EXPECT_EQ(hub.Count(p[s]->id, PT_SC_COUPLE_QUIZ), 5) << "seat " << s << " heard the answer whole";
    std::vector<unsigned short> heard;
    for (const auto& [to, type] : hub.sent)
      if (to == p[s]->id) heard.push_back(type);
    ASSERT_GE(heard.size(), 3u);
    const std::vector<unsigned short> last(heard.end() - 3, heard.end());
    EXPECT_EQ(last, (std::vector<unsigned short>{PT_SC_COUPLE_QUIZ, PT_SC_COUPLE_OUT, PT_SC_COUPLE_QUIZ}))
        << "seat 0 is freed after the answer, then the game is called off";
  }
  EXPECT_EQ(Quiz().Room_Count(), 1);
}

TEST_F(Quiz_Batch_Test, APlayerLeavingWhoseLeaveClosesTheLastOtherLeavesNoRoomBehind) {
  auto a = Seated("Ana", 0), b = Seated("Bima", 0);
  ASSERT_EQ(Quiz().Room_Count(), 1);
  hub.victim = b.get();  // b's connection breaks on the leave of a
  hub.close_on = PT_SC_COUPLE_OUT;
  logic->On_Disconnect(*a);
  EXPECT_EQ(hub.Count(b->id, PT_SC_COUPLE_OUT), 1);
  EXPECT_EQ(Quiz().Room_Count(), 0);
}

}  // namespace
