// The OX rooms over real sockets: the room list, entering and leaving, the
// host, whole games with stops and continues, players dropping, bots and
// invitations. The rooms' clock is the test's: a step of it makes the server
// send what became due on its next tick, so no test waits through a question.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "Server_Fixture.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Profile_Codecs.h"
#include "net/messages/Room_Codecs.h"
#include "support/Peer_Messages.h"

namespace {

using namespace std::chrono_literals;
using Peer = std::unique_ptr<Client_Peer>;

// Five questions with known answers; the games below read the answer from
// the question message and walk to the side they want.
constexpr const char* kSmallBank = "0|O|Satu\n1|X|Dua\n2|O|Tiga\n3|X|Empat\n4|O|Lima\n";

// Runs whole room scenarios against a local server: a test adjusts the rules, starts the server
// with Start_Rooms, connects peers with Player, and then checks the messages each peer gets for
// what the others send. The server reads the time of its rooms from the shared clock, so a
// question or an answer period ends when the test calls Advance. Start_Rooms has to come before
// the first Player. Peers leave some messages unread, so the tests count on a wait for one message
// type passing over the others, while several messages of the same type are read in order.
class Ox_Room_Test : public Server_Fixture {
 protected:
  // The periods of 10 and 5 seconds are repeated as plain numbers in the Advance calls of the
  // tests, so a change here has to be made there too. Attendance gives no jewels, which leaves the
  // continue price as the reason for a changed jewel count.
  Server_Config Rules() {
    Server_Config r = g_Fast_Rules();
    r.ox_questions_file = dir.write("ox.txt", kSmallBank);
    r.ox_question_seconds = 10;
    r.ox_answer_seconds = 5;
    r.attendance_jewels = 0;
    return r;
  }
  void Start_Rooms(const Server_Config& r) {
    rules = r;
    Local_Server_Options o;
    o.data_dir = dir.path() + "/server";
    o.rules = r;
    // The lambda holds its own shared_ptr to the clock. The members of this class are destroyed
    // before those of the base fixture, and the copy keeps the clock alive for as long as the
    // callback exists.
    o.room_clock = [t = clock] { return t->load(); };
    o.room_seed = 7;
    ASSERT_TRUE(server.start(o));
  }
  // Steps the rooms' clock; the server acts on it within a tick.
  void Advance(double seconds) { clock->store(clock->load() + seconds); }

  // Creating a room does not seat its creator; the kind and number returned here still have to go
  // through Enter. Helpers that return a value cannot use ASSERT, which needs a void function, so
  // a missing reply comes back as a default message.
  static Msg_SC_Room_Create Create_Room(Client_Peer& c, bool secret) {
    Msg_CS_Room_Create m;
    m.m_Secret = secret ? 1 : 0;
    EXPECT_TRUE(g_Send_Message(c, m));
    return g_Expect_Message<Msg_SC_Room_Create>(c).value_or(Msg_SC_Room_Create{});
  }
  // A missing reply gives 255, so it cannot be mistaken for 0, which means admitted. The tests
  // below expect 1 for a full room, 2 for too few hearts and 3 for an unknown room.
  static int Enter_Result(Client_Peer& c, uint8_t kind, int room) {
    Msg_CS_Room_Enter m;
    m.m_Kind = kind;
    m.m_Room = room;
    EXPECT_TRUE(g_Send_Message(c, m));
    const auto r = g_Expect_Message<Msg_SC_Room_Enter>(c);
    return r ? r->m_Result : 255;
  }
  // Enters and comes in; the room's answer for the entrant.
  static Msg_SC_Room_In_My Enter(Client_Peer& c, const Msg_SC_Room_Create& room) {
    // Entry takes two messages: the first asks for admission by kind and number, the second brings
    // the player in and is answered with the players already there.
    EXPECT_EQ(Enter_Result(c, room.m_Kind, room.m_Room), 0);
    EXPECT_TRUE(g_Send_Message(c, Msg_CS_Room_In{}));
    return g_Expect_Message<Msg_SC_Room_In_My>(c).value_or(Msg_SC_Room_In_My{});
  }
  // Question, answer and waiting state all arrive as this one message type, so callers have to
  // check m_Kind to know which of them they got.
  static Msg_SC_Quiz Next_Quiz(Client_Peer& c) { return g_Expect_Message<Msg_SC_Quiz>(c).value_or(Msg_SC_Quiz{}); }
  // Walks to a side and waits for the room to show it.
  static Msg_SC_OX_Select Walk(Client_Peer& c, uint8_t side, float x = -1, float y = 0.3f) {
    Msg_CS_OX_Select m;
    m.m_Side = side;
    // A negative x picks a spot well inside the chosen half: 0.2 for O and 0.7 for X, on either
    // side of the border at 0.375.
    m.m_X = x >= 0 ? x : (side == WIRE_OX_SIDE_O ? 0.2f : 0.7f);
    m.m_Y = y;
    EXPECT_TRUE(g_Send_Message(c, m));
    // Waiting for the room's copy makes sure the server has taken the move before the test steps
    // the clock.
    return g_Expect_Message<Msg_SC_OX_Select>(c).value_or(Msg_SC_OX_Select{});
  }
  static uint8_t Other(uint8_t side) { return side == WIRE_OX_SIDE_O ? WIRE_OX_SIDE_X : WIRE_OX_SIDE_O; }

  // Atomic because the test writes it while the running server reads it.
  std::shared_ptr<std::atomic<double>> clock = std::make_shared<std::atomic<double>>(1000.0);
};

TEST_F(Ox_Room_Test, RoomListHidesSecretRoomsAndShowsFullOnesWhichRefuseEntry) {
  Server_Config r = Rules();
  // With two seats per room, Cici and Dedi fill the third room, and Eka stays outside to look at
  // the list and try the doors.
  r.ox_room_capacity = 2;
  Start_Rooms(r);
  Peer a = Player("Ana"), b = Player("Bima"), c = Player("Cici"), d = Player("Dedi"), e = Player("Eka");
  const Msg_SC_Room_Create normal = Create_Room(*a, false);
  const Msg_SC_Room_Create secret = Create_Room(*b, true);
  const Msg_SC_Room_Create full = Create_Room(*c, false);
  Enter(*a, normal);
  Enter(*b, secret);
  Enter(*c, full);
  Enter(*d, full);

  ASSERT_TRUE(g_Send_Message(*e, Msg_CS_Room_List{}));
  const auto list = g_Expect_Message<Msg_SC_Room_List>(*e);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->m_Rooms.size(), 2u) << "the secret room is not listed";
  // The rows come in the order in which the rooms were created.
  EXPECT_EQ(list->m_Rooms[0].m_Room, normal.m_Room);
  EXPECT_EQ(list->m_Rooms[0].m_Players, 1);
  EXPECT_EQ(list->m_Rooms[1].m_Room, full.m_Room);
  EXPECT_EQ(list->m_Rooms[1].m_Players, 2);
  EXPECT_EQ(list->m_Rooms[1].m_Kind, full.m_Kind);
  EXPECT_NE(secret.m_Kind, normal.m_Kind);

  ASSERT_TRUE(g_Send_Message(*e, Msg_CS_Main_Info{}));
  const auto counters = g_Expect_Message<Msg_SC_Main_Info>(*e);
  ASSERT_TRUE(counters);
  // The counter includes the secret room, so it says 3 where the list has 2 rows.
  EXPECT_EQ(counters->m_Lobby_Count[1], 3) << "the lobby's OX room count";

  EXPECT_EQ(Enter_Result(*e, full.m_Kind, full.m_Room), 1) << "full";
  // The kind is a valid one, so that only the number can be the cause of the refusal.
  EXPECT_EQ(Enter_Result(*e, normal.m_Kind, 99999), 3) << "no such room";
  EXPECT_EQ(Enter_Result(*e, secret.m_Kind, secret.m_Room), 0) << "a secret room is entered by its number";
}

TEST_F(Ox_Room_Test, EntrySpendsHeartsAndIsRefusedWithoutThem) {
  Server_Config r = Rules();
  r.start_hearts = 5;
  r.ox_entry_hearts = 2;
  // A refill takes a day, so no heart comes back while the test runs.
  r.heart_refill_seconds = 86400;
  Start_Rooms(r);
  Peer a = Player("Ana");
  // Each entry costs 2 hearts: 5 - 2 = 3, then 3 - 2 = 1. The last heart is below the price, so
  // the third entry is refused. Leaving does not give hearts back.
  for (int hearts_left : {3, 1}) {
    Enter(*a, Create_Room(*a, false));
    ASSERT_TRUE(g_Send_Message(*a, Msg_CS_Room_Out{}));
    const auto out = g_Expect_Message<Msg_SC_Room_Out>(*a);
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->m_Own_Tail) << "the leaver's copy carries his hearts";
    EXPECT_EQ(out->m_Hearts, hearts_left);
    EXPECT_GT(out->m_Heart_Time, 0.0f) << "the refill runs below the maximum";
  }
  const Msg_SC_Room_Create room = Create_Room(*a, false);
  EXPECT_EQ(Enter_Result(*a, room.m_Kind, room.m_Room), 2) << "one heart is not enough";
  // Coming in after a refused entry still has to be answered, with a result other than 0, so the
  // client is not left waiting.
  ASSERT_TRUE(g_Send_Message(*a, Msg_CS_Room_In{}));
  const auto in = g_Expect_Message<Msg_SC_Room_In_My>(*a);
  ASSERT_TRUE(in);
  EXPECT_NE(in->m_Result, 0) << "no seat, no room";
}

TEST_F(Ox_Room_Test, EnteringShowsEveryoneAndLeavingPassesTheHostOn) {
  Start_Rooms(Rules());
  Peer a = Player("Ana"), b = Player("Bima"), c = Player("Cici");
  const Msg_SC_Room_Create room = Create_Room(*a, false);
  const Msg_SC_Room_In_My in_a = Enter(*a, room);
  EXPECT_EQ(in_a.m_Room, room.m_Room);
  EXPECT_EQ(in_a.m_Host, 1) << "the first player is the host";
  EXPECT_TRUE(in_a.m_Players.empty());
  EXPECT_EQ(in_a.m_Player_Index, Index_Of("Ana"));
  EXPECT_LE(in_a.m_X, 0.3f) << "a new seat stands on the O half";

  const Msg_SC_Room_In_My in_b = Enter(*b, room);
  EXPECT_EQ(in_b.m_Host, 0);
  ASSERT_EQ(in_b.m_Players.size(), 1u);
  EXPECT_EQ(in_b.m_Players[0].m_Name.view(), "Ana");
  EXPECT_EQ(in_b.m_Players[0].m_Seat, in_a.m_Seat);
  EXPECT_EQ(in_b.m_Players[0].m_Host, 1);
  // Players already in the room learn of an entrant through this message, while the entrant gets
  // the full list in its own reply. The seat has to be the same in both.
  const auto b_arrives = g_Expect_Message<Msg_SC_Room_In_Other>(*a);
  ASSERT_TRUE(b_arrives);
  EXPECT_EQ(b_arrives->m_Player.m_Name.view(), "Bima");
  EXPECT_EQ(b_arrives->m_Player.m_Seat, in_b.m_Seat);
  const Msg_SC_Room_In_My in_c = Enter(*c, room);
  EXPECT_EQ(in_c.m_Players.size(), 2u);
  ASSERT_TRUE(g_Expect_Message<Msg_SC_Room_In_Other>(*a));
  ASSERT_TRUE(g_Expect_Message<Msg_SC_Room_In_Other>(*b));

  ASSERT_TRUE(g_Send_Message(*a, Msg_CS_Room_Out{}));
  const auto own = g_Expect_Message<Msg_SC_Room_Out>(*a);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->m_Seat, in_a.m_Seat);
  EXPECT_TRUE(own->m_Own_Tail);
  for (Client_Peer* p : {b.get(), c.get()}) {
    const auto out = g_Expect_Message<Msg_SC_Room_Out>(*p);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->m_Seat, in_a.m_Seat);
    EXPECT_FALSE(out->m_Own_Tail) << "the others learn the seat only";
    const auto admin = g_Expect_Message<Msg_SC_Room_Admin>(*p);
    ASSERT_TRUE(admin);
    EXPECT_EQ(admin->m_Seat, in_b.m_Seat) << "the next player is the host";
  }
  // The start by a player who is not the host is tried first, while no game runs; after the host's
  // start a question would arrive in any case and prove nothing.
  EXPECT_TRUE(g_Send_Message(*c, Msg_CS_MC_Start{}));
  EXPECT_FALSE(b->Got(PT_SC_QUIZ, 300ms)) << "only the host starts";
  EXPECT_TRUE(g_Send_Message(*b, Msg_CS_MC_Start{}));
  EXPECT_EQ(Next_Quiz(*c).m_Kind, WIRE_QUIZ_QUESTION);
}

// The streaks, question by question: A is right, collects one step and starts again, then is right
// twice, ending with 2. B misses, then is right twice, ending with 2. C is right twice, misses the
// third and pays to keep its 2. So all three are paid for step 2 at the end, each by a different
// way.
TEST_F(Ox_Room_Test, AWholeGameOfThreeWithStopsContinuesLevelsAndPersistedProgress) {
  Server_Config r = Rules();
  r.ox_questions_per_game = 3;
  r.start_exp_needed = 20;  // two right answers pass level 1
  r.ox_exp_per_right = 10;
  r.ox_gold_per_step = 100;
  r.ox_continue_jewels = 1;
  Start_Rooms(r);
  Decoded_Login login_c;
  Peer a = Player("Ana"), b = Player("Bima"), c = Player("Cici", &login_c);
  const Msg_SC_Room_Create room = Create_Room(*a, false);
  const int seat_a = Enter(*a, room).m_Seat;
  Enter(*b, room);
  const int seat_c = Enter(*c, room).m_Seat;
  ASSERT_TRUE(g_Send_Message(*a, Msg_CS_MC_Start{}));

  // Each question: who walks to the right side. A stops after the first,
  // B misses the first, C misses the third and pays to keep its streak.
  const bool right[3][3] = {{true, false, true}, {true, true, true}, {true, true, false}};
  // These pointers only borrow the peers. The one to C must not be used once c is reset near the
  // end of the test.
  Client_Peer* peers[3] = {a.get(), b.get(), c.get()};
  std::set<std::string> asked;
  for (int q = 0; q < 3; ++q) {
    SCOPED_TRACE(q);
    uint8_t answer = 0;
    // All three read the question before anyone walks. They get the same text, so the set grows by
    // one each round and holds 3 at the end.
    for (int p = 0; p < 3; ++p) {
      const Msg_SC_Quiz question = Next_Quiz(*peers[p]);
      ASSERT_EQ(question.m_Kind, WIRE_QUIZ_QUESTION);
      answer = question.m_Answer;
      asked.insert(std::string(question.m_Question.view()));
    }
    for (int p = 0; p < 3; ++p) {
      const uint8_t side = right[q][p] ? answer : Other(answer);
      EXPECT_EQ(Walk(*peers[p], side).m_Side, side);
      // The others have to read their copy of this move now. Left unread, it would be the first
      // move the next player's Walk finds, and that would return the wrong side.
      for (int o = 0; o < 3; ++o) {
        if (o != p) {
          ASSERT_TRUE(g_Expect_Message<Msg_SC_OX_Select>(*peers[o])) << "moves are shown to all";
        }
      }
    }
    // Ends the question's 10 seconds, on which the server grades where everyone stands.
    Advance(10);
    for (int p = 0; p < 3; ++p) {
      const Msg_SC_Quiz a_msg = Next_Quiz(*peers[p]);
      ASSERT_EQ(a_msg.m_Kind, WIRE_QUIZ_ANSWER);
      EXPECT_EQ(a_msg.m_Exp_Gain, right[q][p] ? 10 : 0);
    }
    // Stop and continue belong to the answer period, so they are sent after the answer has been
    // read and before the Advance(5) that ends it.
    if (q == 0) {
      ASSERT_TRUE(g_Send_Message(*a, Msg_CS_Grade_Stop{}));
      const auto stop = g_Expect_Message<Msg_SC_Grade_Stop>(*a);
      ASSERT_TRUE(stop);
      EXPECT_EQ(stop->m_Result, 0);
      EXPECT_EQ(stop->m_Grade_Step, 1);
      // One right answer is one step, which pays 100.
      EXPECT_EQ(stop->m_Money, r.start_money + 100);
      ASSERT_TRUE(g_Send_Message(*b, Msg_CS_Grade_Continue{}));
      const auto nothing = g_Expect_Message<Msg_SC_Grade_Continue>(*b);
      ASSERT_TRUE(nothing);
      EXPECT_NE(nothing->m_Result, 0) << "a miss of the first question leaves nothing to keep";
    }
    if (q == 1) {
      // A: right twice (first and second) -> level 2; everyone sees it.
      for (Client_Peer* p : peers) {
        const auto up = g_Expect_Message<Msg_SC_Level_Up>(*p);
        ASSERT_TRUE(up);
        // A and C both reach 20 experience in this round, while B has 10. Two level-ups are
        // therefore due and each peer reads just one here, so either seat is accepted.
        EXPECT_TRUE(up->m_Seat == seat_a || up->m_Seat == seat_c);
      }
    }
    if (q == 2) {
      ASSERT_TRUE(g_Send_Message(*c, Msg_CS_Grade_Continue{}));
      const auto paid = g_Expect_Message<Msg_SC_Grade_Continue>(*c);
      ASSERT_TRUE(paid);
      EXPECT_EQ(paid->m_Result, 0);
      EXPECT_EQ(paid->m_Jewels, login_c.jewels - 1) << "a streak of 2 costs one jewel";
    }
    // Ends the answer period: the next question follows, or after the third one the end of the
    // game.
    Advance(5);
  }
  EXPECT_EQ(asked.size(), 3u) << "no question twice";

  // The end: the running streaks are paid (A 2, B 2, C 2 kept), then the waiting room.
  for (Client_Peer* p : peers) {
    const auto paid = g_Expect_Message<Msg_SC_Grade_Stop>(*p);
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->m_Grade_Step, 2);
  }
  for (Client_Peer* p : peers) {
    EXPECT_EQ(Next_Quiz(*p).m_Kind, WIRE_QUIZ_WAITING);
    const auto admin = g_Expect_Message<Msg_SC_Room_Admin>(*p);
    ASSERT_TRUE(admin);
    // A is still the host: stopping collected the streak but did not give up the seat.
    EXPECT_EQ(admin->m_Seat, seat_a);
  }

  // Progress is in the database: C logs in again (once the old session has ended).
  c.reset();
  Decoded_Login d;
  // The server may still be closing C's old session, so the login is tried up to 100 times with 20
  // ms between tries, each on a new connection. The loop needs a fresh Decoded_Login to hold a
  // result other than 0, or it would not run at all.
  for (int i = 0; i < 100 && d.result != 0; ++i) {
    Client_Peer again;
    ASSERT_TRUE(again.Connect(Port()));
    d = Login(again, "Cici@example.com", "secret12");
    if (d.result != 0) std::this_thread::sleep_for(20ms);
  }
  ASSERT_EQ(d.result, 0);
  // C gained 300 over the game, more than 2 × 100 for its two steps, so the gain is not simply the
  // step count times ox_gold_per_step.
  EXPECT_EQ(d.money, login_c.money + 300);
  EXPECT_EQ(d.jewels, login_c.jewels - 1);
  EXPECT_EQ(d.level, 2);
  EXPECT_EQ(d.exp, 0) << "20 of the 20 needed went into the level";
  EXPECT_EQ(d.hearts, login_c.hearts - r.ox_entry_hearts);
}

TEST_F(Ox_Room_Test, ContinueIsRefusedWithoutJewels) {
  Server_Config r = Rules();
  r.start_jewels = 0;
  Start_Rooms(r);
  Peer a = Player("Ana");
  Enter(*a, Create_Room(*a, false));
  ASSERT_TRUE(g_Send_Message(*a, Msg_CS_MC_Start{}));
  // The right answer builds a streak of 1 and the miss then ends it. Without the first round there
  // would be nothing to offer a continue for.
  for (bool right : {true, false}) {
    const Msg_SC_Quiz q = Next_Quiz(*a);
    ASSERT_EQ(q.m_Kind, WIRE_QUIZ_QUESTION);
    Walk(*a, right ? q.m_Answer : Other(q.m_Answer));
    Advance(10);
    const Msg_SC_Quiz answer = Next_Quiz(*a);
    ASSERT_EQ(answer.m_Kind, WIRE_QUIZ_ANSWER);
    // Only the first round goes on to the next question. After the miss the clock stays in the
    // answer period, where the continue and the stop below are sent.
    if (right) {
      Advance(5);
      continue;
    }
    EXPECT_EQ(answer.m_Grade_Step, 1) << "the streak the miss ended";
    EXPECT_EQ(answer.m_Continue_Price, 1);
  }
  ASSERT_TRUE(g_Send_Message(*a, Msg_CS_Grade_Continue{}));
  const auto refused = g_Expect_Message<Msg_SC_Grade_Continue>(*a);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->m_Result, 1);
  EXPECT_EQ(refused->m_Jewels, 0);
  ASSERT_TRUE(g_Send_Message(*a, Msg_CS_Grade_Stop{}));
  const auto stop = g_Expect_Message<Msg_SC_Grade_Stop>(*a);
  ASSERT_TRUE(stop);
  EXPECT_NE(stop->m_Result, 0) << "the streak was not kept: nothing to collect";
}

TEST_F(Ox_Room_Test, APlayerDroppingMidQuestionLeavesTheGameGoingForTheOthers) {
  Start_Rooms(Rules());
  Peer a = Player("Ana"), b = Player("Bima"), c = Player("Cici");
  const Msg_SC_Room_Create room = Create_Room(*a, false);
  Enter(*a, room);
  const int seat_b = Enter(*b, room).m_Seat;
  Enter(*c, room);
  ASSERT_TRUE(g_Send_Message(*a, Msg_CS_MC_Start{}));
  for (Client_Peer* p : {a.get(), b.get(), c.get()}) ASSERT_EQ(Next_Quiz(*p).m_Kind, WIRE_QUIZ_QUESTION);
  b.reset();
  // Waiting for the seat to be freed makes sure the server has noticed the drop before the
  // question is graded.
  for (Client_Peer* p : {a.get(), c.get()}) {
    const auto out = g_Expect_Message<Msg_SC_Room_Out>(*p);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->m_Seat, seat_b);
  }
  Advance(10);
  for (Client_Peer* p : {a.get(), c.get()}) EXPECT_EQ(Next_Quiz(*p).m_Kind, WIRE_QUIZ_ANSWER);
  Advance(5);
  for (Client_Peer* p : {a.get(), c.get()}) EXPECT_EQ(Next_Quiz(*p).m_Kind, WIRE_QUIZ_QUESTION);
  // Dedi comes in while a question is open, so a running game does not close the room to
  // newcomers.
  Peer d = Player("Dedi");
  const Msg_SC_Room_In_My in_d = Enter(*d, room);
  EXPECT_EQ(in_d.m_Seat, seat_b) << "the dropped seat is free again";
}

TEST_F(Ox_Room_Test, NoQuestionTwiceAndTheGameEndsWhenTheBankRunsOut) {
  Server_Config r = Rules();
  // Far more than the five questions in the bank, so it is the bank and not this limit that ends
  // the game.
  r.ox_questions_per_game = 50;
  Start_Rooms(r);
  Peer a = Player("Ana");
  Enter(*a, Create_Room(*a, false));
  // The second game runs in the same room without entering again. The set of seen questions is new
  // for each game, since the bank is available in full once more.
  for (int game = 0; game < 2; ++game) {
    ASSERT_TRUE(g_Send_Message(*a, Msg_CS_MC_Start{}));
    std::set<std::string> seen;
    for (int q = 0; q < 5; ++q) {
      const Msg_SC_Quiz question = Next_Quiz(*a);
      ASSERT_EQ(question.m_Kind, WIRE_QUIZ_QUESTION);
      EXPECT_TRUE(seen.insert(std::string(question.m_Question.view())).second) << "asked twice";
      Advance(10);
      ASSERT_EQ(Next_Quiz(*a).m_Kind, WIRE_QUIZ_ANSWER);
      Advance(5);
    }
    EXPECT_EQ(Next_Quiz(*a).m_Kind, WIRE_QUIZ_WAITING) << "five questions, then the bank is used up";
    ASSERT_TRUE(g_Expect_Message<Msg_SC_Room_Admin>(*a));
  }
}

TEST_F(Ox_Room_Test, MovesAreClampedToTheFieldAndPositionsThatAreNoNumberIgnored) {
  Start_Rooms(Rules());
  Peer a = Player("Ana"), b = Player("Bima");
  const Msg_SC_Room_Create room = Create_Room(*a, false);
  Enter(*a, room);
  Enter(*b, room);
  // Both values lie outside the O half and are pulled to its edge; the move is not refused. The
  // same happens below on the X side, with a y under the lower bound of 0.13.
  const Msg_SC_OX_Select far_o = Walk(*a, WIRE_OX_SIDE_O, 0.9f, 2.0f);
  EXPECT_LE(far_o.m_X, 0.375f) << "an O move stays on the O half";
  EXPECT_LE(far_o.m_Y, 0.55f);
  const Msg_SC_OX_Select far_x = Walk(*a, WIRE_OX_SIDE_X, 0.1f, -1.0f);
  EXPECT_GT(far_x.m_X, 0.375f);
  EXPECT_GE(far_x.m_Y, 0.13f);
  // Bima's copies of the two valid moves are read here, so that any move he gets later must come
  // from the bad messages.
  ASSERT_TRUE(g_Expect_Message<Msg_SC_OX_Select>(*b));
  ASSERT_TRUE(g_Expect_Message<Msg_SC_OX_Select>(*b));

  // Built by hand because Walk cannot send this: NaN >= 0 is false, so it would put its default x
  // in place of the NaN.
  Msg_CS_OX_Select nan;
  nan.m_Side = WIRE_OX_SIDE_O;
  nan.m_X = std::numeric_limits<float>::quiet_NaN();
  ASSERT_TRUE(g_Send_Message(*a, nan));
  Msg_CS_OX_Select bad_side;
  bad_side.m_Side = 7;
  ASSERT_TRUE(g_Send_Message(*a, bad_side));
  // One wait covers both bad messages. It watches Bima, as an accepted move would be shown to him
  // too.
  EXPECT_FALSE(b->Got(PT_SC_OX_SELECT, 300ms));
  EXPECT_EQ(Walk(*a, WIRE_OX_SIDE_O).m_Side, WIRE_OX_SIDE_O) << "the connection goes on";
}

TEST_F(Ox_Room_Test, ChatAndFeelingsGoToEveryoneAndTheProfileWorksInsideARoom) {
  Start_Rooms(Rules());
  Peer a = Player("Ana"), b = Player("Bima");
  const Msg_SC_Room_Create room = Create_Room(*a, false);
  const int seat_a = Enter(*a, room).m_Seat;
  Enter(*b, room);
  // A feeling travels as ordinary chat text and has to arrive unchanged. The sender gets a copy as
  // well, so both peers are read for each text.
  for (const char* text : {"Halo semua!", "AVATAR_FEEL_HAPPY"}) {
    Msg_CS_Chat m;
    m.m_Text = text;
    ASSERT_TRUE(g_Send_Message(*a, m));
    for (Client_Peer* p : {a.get(), b.get()}) {
      const auto chat = g_Expect_Message<Msg_SC_Chat>(*p);
      ASSERT_TRUE(chat);
      EXPECT_EQ(chat->m_Seat, seat_a);
      EXPECT_EQ(chat->m_Text.view(), text);
    }
  }
  Msg_CS_Profile profile;
  profile.m_Player_Index = Index_Of("Ana");
  ASSERT_TRUE(g_Send_Message(*b, profile));
  const auto shown = g_Expect_Message<Msg_SC_Profile>(*b);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->m_Nick.view(), "Ana");
}

TEST_F(Ox_Room_Test, BotsAreSeatedAsOrdinaryPlayersAndPlay) {
  Server_Config r = Rules();
  // Ana is one of the four, which leaves three seats for bots.
  r.ox_bots_until_players = 4;
  r.ox_bot_right_percent = 100;
  Start_Rooms(r);
  Peer a = Player("Ana");
  const Msg_SC_Room_Create room = Create_Room(*a, false);
  Enter(*a, room);
  std::set<int> bot_seats;
  for (int i = 0; i < 3; ++i) {
    const auto bot = g_Expect_Message<Msg_SC_Room_In_Other>(*a);
    ASSERT_TRUE(bot);
    EXPECT_FALSE(bot->m_Player.m_Name.empty());
    EXPECT_EQ(bot->m_Player.m_Host, 0);
    bot_seats.insert(bot->m_Player.m_Seat);
  }
  EXPECT_EQ(bot_seats.size(), 3u);
  EXPECT_FALSE(a->Got(PT_SC_ROOM_IN_OTHER, 200ms)) << "three bots and the player make four";

  // Bima only looks at the list and does not enter, so the room keeps its four players for the
  // game below.
  Peer b = Player("Bima");
  ASSERT_TRUE(g_Send_Message(*b, Msg_CS_Room_List{}));
  const auto list = g_Expect_Message<Msg_SC_Room_List>(*b);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->m_Rooms.size(), 1u);
  EXPECT_EQ(list->m_Rooms[0].m_Players, 4) << "bots count as players";

  ASSERT_TRUE(g_Send_Message(*a, Msg_CS_MC_Start{}));
  for (int q = 0; q < 2; ++q) {
    const Msg_SC_Quiz question = Next_Quiz(*a);
    ASSERT_EQ(question.m_Kind, WIRE_QUIZ_QUESTION);
    Advance(9);  // the bots walk within the first 80 % of the time
    for (int i = 0; i < 3; ++i) {
      // The bots may move in any order, so the seat is looked up in the set and not compared with
      // a fixed one.
      const auto move = g_Expect_Message<Msg_SC_OX_Select>(*a);
      ASSERT_TRUE(move);
      EXPECT_TRUE(bot_seats.count(move->m_Seat));
      EXPECT_EQ(move->m_Side, question.m_Answer) << "these bots are always right";
    }
    // 9 + 1 completes the 10 seconds. Stopping at 9 first lets the bots' moves arrive while the
    // question is still open.
    Advance(1);
    EXPECT_EQ(Next_Quiz(*a).m_Kind, WIRE_QUIZ_ANSWER);
    Advance(5);
  }
}

TEST_F(Ox_Room_Test, InvitationsFromTheRoomBringAnotherPlayerIn) {
  Start_Rooms(Rules());
  Peer a = Player("Ana"), b = Player("Bima"), c = Player("Cici");
  const Msg_SC_Room_Create room = Create_Room(*a, false);
  Enter(*a, room);
  // Cici sits in a room of her own, which keeps her off the list of players to invite and makes
  // her the busy one below.
  const Msg_SC_Room_Create other_room = Create_Room(*c, false);
  Enter(*c, other_room);

  Msg_CS_Invite_List online;
  online.m_Which = 1;
  ASSERT_TRUE(g_Send_Message(*a, online));
  const auto list = g_Expect_Message<Msg_SC_Invite_List>(*a);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->m_Rows.size(), 1u) << "players in rooms and oneself are not offered";
  EXPECT_EQ(list->m_Rows[0].m_Player_Index, Index_Of("Bima"));
  EXPECT_EQ(list->m_Rows[0].m_Name.view(), "Bima");
  // With m_Which left at its default the request is for friends. Having none is a success with an
  // empty list, not an error.
  Msg_CS_Invite_List friends;
  ASSERT_TRUE(g_Send_Message(*a, friends));
  const auto no_friends = g_Expect_Message<Msg_SC_Invite_List>(*a);
  ASSERT_TRUE(no_friends);
  EXPECT_EQ(no_friends->m_Result, 0);
  EXPECT_TRUE(no_friends->m_Rows.empty());

  Msg_CS_Room_Request busy;
  busy.m_Other_Index = Index_Of("Cici");
  busy.m_Own_Index = Index_Of("Ana");
  ASSERT_TRUE(g_Send_Message(*a, busy));
  // The inviter is told at once whether the invitation went out: 1 for a player who is busy, 0 for
  // one who was asked.
  EXPECT_EQ(g_Expect_Message<Msg_SC_Room_Ask>(*a).value_or(Msg_SC_Room_Ask{}).m_Result, 1) << "in a room: busy";

  Msg_CS_Room_Request ask;
  ask.m_Other_Index = Index_Of("Bima");
  ask.m_Own_Index = Index_Of("Ana");
  ASSERT_TRUE(g_Send_Message(*a, ask));
  EXPECT_EQ(g_Expect_Message<Msg_SC_Room_Ask>(*a).value_or(Msg_SC_Room_Ask{}).m_Result, 0);
  const auto invited = g_Expect_Message<Msg_SC_Room_Request>(*b);
  ASSERT_TRUE(invited);
  EXPECT_EQ(invited->m_Player_Index, Index_Of("Ana"));
  EXPECT_EQ(invited->m_Nick.view(), "Ana");

  // Sent over Cici's connection while Bima's invitation is still open. It has to be refused
  // without using that invitation up, as Bima accepts it right after.
  Msg_CS_Room_Confirm wrong_inviter;
  wrong_inviter.m_Other_Index = Index_Of("Cici");
  wrong_inviter.m_Own_Index = Index_Of("Bima");
  ASSERT_TRUE(g_Send_Message(*c, wrong_inviter));
  EXPECT_NE(g_Expect_Message<Msg_SC_Room_Confirm>(*c).value_or(Msg_SC_Room_Confirm{}).m_Result, 0)
      << "nobody invited Cici";

  Msg_CS_Room_Confirm yes;
  yes.m_Other_Index = Index_Of("Ana");
  yes.m_Own_Index = Index_Of("Bima");
  ASSERT_TRUE(g_Send_Message(*b, yes));
  const auto confirm = g_Expect_Message<Msg_SC_Room_Confirm>(*b);
  ASSERT_TRUE(confirm);
  ASSERT_EQ(confirm->m_Result, 0);
  EXPECT_EQ(confirm->m_Room, room.m_Room);
  // Accepting only tells the kind and number of the room. Bima still has to enter, so the two
  // values are put into the form that Enter takes, and he finds Ana as the one player there.
  Msg_SC_Room_Create as_created;
  as_created.m_Kind = confirm->m_Kind;
  as_created.m_Room = confirm->m_Room;
  EXPECT_EQ(Enter(*b, as_created).m_Players.size(), 1u);
}

}  // namespace
