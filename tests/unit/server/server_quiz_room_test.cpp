// The multiple-choice rooms over real sockets: a whole team game with its
// scores, choices and rewards; a single game started by its host; a team
// game called off; team-play requests between two lobbies and their
// refusals; bots that make a team of four for a lone player. The rooms' clock
// is the test's: a step of it makes the server send what became due on its
// next tick, so no test waits through a question.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Server_Fixture.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Quiz_Codecs.h"
#include "support/Peer_Messages.h"

namespace {

using namespace std::chrono_literals;
using Peer = std::unique_ptr<Client_Peer>;
using Team_In_My = Msg_SC_Couple_In_My<Couple_Room::Team>;
using Team_In_Other = Msg_SC_Couple_In_Other<Couple_Room::Team>;
using Single_In_My = Msg_SC_Couple_In_My<Couple_Room::Single>;
using Single_In_Other = Msg_SC_Couple_In_Other<Couple_Room::Single>;

// Plays the quiz rooms through client connections to a server whose room clock the test moves by
// hand. A test starts the server with its rules, logs players in, takes them from the lobby to a
// seat, and then alternates between moving the clock and reading what the room sent. The helpers
// send one request and read its answer, so messages are consumed in the order the server produces
// them, and a test has to read what its earlier steps caused. These two constants are the modes
// sent with a lobby entry.
constexpr int kModeSingle = 0, kModeTeam = 1;

// Three questions; a question's right answer is the digit its text ends with.
constexpr const char* kQuizBank =
    "0|1|Soal 1|satu|dua|tiga|empat\n"
    "3|2|Soal 2|satu|dua|tiga|empat\n"
    "5|3|Soal 3|satu|dua|tiga|empat\n";

// The bank's texts carry their answer, so "Soal 2" gives '2' - '0' = 2. An empty text gives 0,
// which is not a valid choice.
uint8_t quiz_answer_of(const Msg_SC_Couple_Quiz& q) {
  const std::string_view text = q.m_Question.view();
  return text.empty() ? 0 : static_cast<uint8_t>(text.back() - '0');
}

// Adds quiz rules, a movable clock and the request helpers to the server fixture. Each test has to
// call Start_Rooms before it logs a player in, and the expected amounts are then computed from the
// rules stored there.
class Quiz_Room_Test : public Server_Fixture {
 protected:
  // Small round numbers make scores and gold easy to trace: a right answer brings 10 points and 20
  // gold, a win 100 gold. A refill time of 86400 seconds, a whole day, keeps hearts from coming
  // back while a test compares them, and no attendance jewels are given.
  Server_Config Rules() {
    Server_Config r = g_Fast_Rules();
    r.quiz_questions_file = dir.write("quiz.txt", kQuizBank);
    r.quiz_questions_per_game = 2;
    r.quiz_question_seconds = 10;
    r.quiz_answer_seconds = 4;
    r.quiz_points_per_right = 10;
    r.quiz_gold_per_right = 20;
    r.quiz_win_gold = 100;
    r.quiz_exp_per_right = 10;
    r.heart_refill_seconds = 86400;
    r.attendance_jewels = 0;
    return r;
  }
  void Start_Rooms(const Server_Config& r) {
    rules = r;
    Local_Server_Options o;
    o.data_dir = dir.path() + "/server";
    o.rules = r;
    // The callback holds its own shared pointer to the clock, so the value outlives the fixture's
    // member if the server still asks for the time. It is atomic because the server may read it
    // while the test thread moves it.
    o.room_clock = [t = clock] { return t->load(); };
    o.room_seed = 11;
    ASSERT_TRUE(server.start(o));
  }
  // Only the test thread writes the clock, so a separate load and store lose no step.
  void Advance(double seconds) { clock->store(clock->load() + seconds); }

  static std::optional<Msg_SC_Quiz_Enter> Enter_Lobby(Client_Peer& c, int mode) {
    Msg_CS_Quiz_Enter m;
    m.m_Mode = mode;
    EXPECT_TRUE(g_Send_Message(c, m));
    return g_Expect_Message<Msg_SC_Quiz_Enter>(c);
  }
  // The room scene's first message and the room's answer to it.
  template <class In_My>
  static In_My Come_In(Client_Peer& c) {
    // When no answer arrives, the caller gets a default message, and its own checks then fail
    // instead of an empty optional being read.
    EXPECT_TRUE(g_Send_Message(c, Msg_CS_Couple_In{}));
    return g_Expect_Message<In_My>(c).value_or(In_My{});
  }
  // From the lobby into a room: the entry, the seat and the waiting state.
  template <class In_My>
  static In_My Enter(Client_Peer& c, int mode) {
    // The order matters: a seat is given only after an accepted entry. Reading the waiting state
    // here leaves the next state message, usually the start, for the caller.
    const auto entered = Enter_Lobby(c, mode);
    EXPECT_TRUE(entered && entered->m_Result == 0);
    In_My in = Come_In<In_My>(c);
    EXPECT_EQ(Next_State(c).m_State, WIRE_COUPLE_WAITING);
    return in;
  }
  static Msg_SC_Couple_Quiz Next_State(Client_Peer& c) {
    return g_Expect_Message<Msg_SC_Couple_Quiz>(c).value_or(Msg_SC_Couple_Quiz{});
  }
  // Waiting for the echo makes sure the room has taken the choice before the test moves the clock.
  // Without it the time limit could pass first and the choice would be lost.
  static Msg_SC_Couple_Select Choose(Client_Peer& c, uint8_t choice) {
    Msg_CS_Couple_Select m;
    m.m_Choice = choice;
    EXPECT_TRUE(g_Send_Message(c, m));
    return g_Expect_Message<Msg_SC_Couple_Select>(c).value_or(Msg_SC_Couple_Select{});
  }
  static Msg_SC_Couple_Out Leave_Room(Client_Peer& c) {
    EXPECT_TRUE(g_Send_Message(c, Msg_CS_Couple_Out{}));
    return g_Expect_Message<Msg_SC_Couple_Out>(c).value_or(Msg_SC_Couple_Out{});
  }
  // Four players seated in one team room (seats 0-3 in this order).
  std::vector<Peer> Team_Of_Four() {
    std::vector<Peer> peers;
    for (const char* nick : {"Ana", "Bima", "Cici", "Dedi"}) {
      peers.push_back(Player(nick));
      const Team_In_My in = Enter<Team_In_My>(*peers.back(), kModeTeam);
      EXPECT_EQ(in.m_Seat, static_cast<int>(peers.size()) - 1);
      EXPECT_EQ(in.m_Players.size(), peers.size() - 1);
      // Everyone seated earlier is told of the newcomer, and these messages are read here so that
      // they do not mix with later ones. For the third player that is two peers. The starting
      // state set off by the fourth player is left unread for the caller.
      for (std::size_t o = 0; o + 1 < peers.size(); ++o) {
        const auto other = g_Expect_Message<Team_In_Other>(*peers[o]);
        EXPECT_TRUE(other && other->m_Player.m_Name.view() == nick);
      }
    }
    return peers;
  }
  // Returns the result code of the answer, or 255 when none came, a value apart from the codes 0
  // to 3 that the tests expect. The cool-down is written only when an answer arrived.
  static int Ask(Client_Peer& c, int asked, int own, float* cool_down = nullptr) {
    Msg_CS_Couple_Ask m;
    m.m_Other_Index = asked;
    m.m_Own_Index = own;
    EXPECT_TRUE(g_Send_Message(c, m));
    const auto r = g_Expect_Message<Msg_SC_Couple_Ask>(c);
    if (r && cool_down != nullptr) *cool_down = r->m_Cool_Down;
    return r ? r->m_Result : 255;
  }
  // A player's login after his session has ended (the server may still be closing it).
  Decoded_Login Login_Again(const std::string& nick) {
    Decoded_Login d;
    // Makes up to 100 tries with a pause of 20 ms after each failure, so about two seconds of
    // waiting besides the logins themselves. Each try uses a new connection. If none succeeds, the
    // last failed login is returned for the caller to check.
    for (int i = 0; i < 100 && d.result != 0; ++i) {
      Client_Peer again;
      EXPECT_TRUE(again.Connect(Port()));
      d = Login(again, nick + "@example.com", "secret12");
      if (d.result != 0) std::this_thread::sleep_for(20ms);
    }
    return d;
  }

  std::shared_ptr<std::atomic<double>> clock = std::make_shared<std::atomic<double>>(1000.0);
};

// Follows one game along the clock: 3 seconds to the start, then twice 10 seconds of question and
// 4 of answer. Seats 0 and 1 play against seats 2 and 3, and the rewards are checked first in the
// end message and then in a new login.
TEST_F(Quiz_Room_Test, ATeamGameOfFourPlaysToItsEndWithScoresChoicesAndStoredRewards) {
  Start_Rooms(Rules());
  std::vector<Peer> p = Team_Of_Four();
  for (Peer& c : p) {
    const Msg_SC_Couple_Quiz starting = Next_State(*c);
    EXPECT_EQ(starting.m_State, WIRE_COUPLE_STARTING) << "the fourth player starts the game";
  }
  Advance(3);

  // Who chooses what: 'r' right, 'w' wrong, '-' nothing; the seconds to wait before choosing.
  struct Plan {
    const char* choices;
    double wait_before[4];
  };
  // In the first question A and C are right, C after 3 seconds, B is wrong and D stays silent. In
  // the second only B and D are right, all choosing at once.
  const Plan plans[2] = {{"rwr-", {0, 0, 3, 0}}, {"wrwr", {0, 0, 0, 0}}};
  std::set<std::string> asked;
  for (int q = 0; q < 2; ++q) {
    SCOPED_TRACE(q);
    uint8_t answer = 0;
    for (Peer& c : p) {
      const Msg_SC_Couple_Quiz question = Next_State(*c);
      ASSERT_EQ(question.m_State, WIRE_COUPLE_QUESTION);
      EXPECT_EQ(question.m_Seconds, 10);
      EXPECT_EQ(question.m_Number, q);
      EXPECT_EQ(question.m_Answers[1].view(), "dua");
      answer = quiz_answer_of(question);
      // Four players add the same text, which the set keeps once, so two entries at the end mean
      // two different questions.
      asked.insert(std::string(question.m_Question.view()));
    }
    // Steps to the next choice and wraps after 4, so it stays within 1 to 4 and never equals the
    // answer: 1 gives 2, 3 gives 4, 4 gives 1.
    const uint8_t wrong = static_cast<uint8_t>(answer % 4 + 1);
    double waited = 0;
    for (int s = 0; s < 4; ++s) {
      const char what = plans[q].choices[s];
      if (what == '-') continue;
      Advance(plans[q].wait_before[s]);
      waited += plans[q].wait_before[s];
      // A first chooses wrong and then right. His 20 points after this question show that the last
      // choice is the one that scores.
      if (s == 0 && q == 0) {  // a later choice replaces an earlier one; each is echoed
        EXPECT_EQ(Choose(*p[0], wrong).m_Choice, wrong);
      }
      const Msg_SC_Couple_Select echo = Choose(*p[static_cast<std::size_t>(s)], what == 'r' ? answer : wrong);
      EXPECT_EQ(echo.m_Seat, s);
    }
    // Choose has already read each player's own echo, so a choice message found here would be
    // somebody else's.
    for (int s = 1; s < 4; ++s) {
      EXPECT_FALSE(p[static_cast<std::size_t>(s)]->Got(PT_SC_COUPLE_SELECT, 50ms))
          << "the others' choices are not shown before the answer";
    }
    // Only the rest of the question time is added: 7 seconds in the first round, where C used up
    // 3, and 10 in the second. A full 10 in both would run into the answer time and shift the
    // rounds after it.
    Advance(10 - waited);
    // Each player is shown one message per seat that chose, his own included. The first plan has
    // one '-', so 3 messages come, the second has none, so 4.
    const int chosen = static_cast<int>(std::string_view(plans[q].choices).find('-') == std::string_view::npos ? 4 : 3);
    for (Peer& c : p) {
      // Collected by seat, so the check does not depend on the order in which the choices arrive.
      std::map<int, int> shown;
      for (int k = 0; k < chosen; ++k) {
        const auto choice = g_Expect_Message<Msg_SC_Couple_Select>(*c);
        ASSERT_TRUE(choice);
        shown[choice->m_Seat] = choice->m_Choice;
      }
      for (int s = 0; s < 4; ++s) {
        const char what = plans[q].choices[s];
        if (what == '-') {
          EXPECT_EQ(shown.count(s), 0u) << "no choice, nothing shown";
        } else {
          EXPECT_EQ(shown[s], what == 'r' ? answer : wrong) << "the final choice of seat " << s;
        }
      }
      const Msg_SC_Couple_Quiz shown_answer = Next_State(*c);
      ASSERT_EQ(shown_answer.m_State, WIRE_COUPLE_ANSWER);
      EXPECT_EQ(shown_answer.m_Answer, answer);
      // Right: 10 points plus the whole seconds left. After the first: A 20,
      // C 17 (chose with 7 left); after the second B and D have 20 each.
      const int after_first[4] = {20, 0, 17, 0};
      // Scores add up over the game. A and C are wrong this time and keep 20 and 17, while B and D
      // each gain 10 points plus 10 seconds left.
      const int after_second[4] = {20, 20, 17, 20};
      for (int s = 0; s < 4; ++s) EXPECT_EQ(shown_answer.m_Scores[s], (q == 0 ? after_first : after_second)[s]);
    }
    Advance(4);
  }
  EXPECT_EQ(asked.size(), 2u) << "no question twice";

  // Sides: A+B 40 against C+D 37. Gold: 20 per right answer (one each), 100 more to the winners.
  const int gold[4] = {120, 120, 20, 20};
  const int wins[4] = {1, 1, 0, 0};
  for (int s = 0; s < 4; ++s) {
    const Msg_SC_Couple_Quiz end = Next_State(*p[static_cast<std::size_t>(s)]);
    ASSERT_EQ(end.m_State, WIRE_COUPLE_END);
    EXPECT_EQ(end.m_Reason, WIRE_COUPLE_END_NORMAL);
    EXPECT_EQ(end.m_Gold, gold[s]);
    // The message carries the new balance beside the gold won, so A's is the starting money plus
    // 120.
    EXPECT_EQ(end.m_Money, rules.start_money + gold[s]);
    EXPECT_EQ(end.m_Grade[0], wins[s]) << "the player record's wins come first";
  }
  // The players leave from their result popups: nothing follows the end.
  for (std::size_t s = 0; s < 4; ++s) EXPECT_FALSE(p[s]->Got(PT_SC_COUPLE_QUIZ, 100ms)) << "seat " << s;

  const Msg_SC_Couple_Out own = Leave_Room(*p[0]);
  EXPECT_EQ(own.m_Seat, 0);
  EXPECT_TRUE(own.m_Own_Tail) << "the leaver's copy carries his hearts";
  EXPECT_EQ(own.m_Hearts, rules.start_hearts - rules.quiz_entry_hearts);
  EXPECT_GT(own.m_Heart_Time, 0.0f);
  for (std::size_t s = 1; s < 4; ++s) {
    const auto out = g_Expect_Message<Msg_SC_Couple_Out>(*p[s]);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->m_Seat, 0);
    EXPECT_FALSE(out->m_Own_Tail) << "the others learn the seat only";
    EXPECT_FALSE(p[s]->Got(PT_SC_COUPLE_QUIZ, 50ms)) << "a game over is not called off";
  }

  // The old session has to end before Ana can log in again, and what the new login reports comes
  // from storage, not from the room.
  p[0].reset();
  const Decoded_Login ana = Login_Again("Ana");
  ASSERT_EQ(ana.result, 0);
  EXPECT_EQ(ana.money, rules.start_money + 120);
  // The login's record has the wins at index 1, while the end message above has them at index 0.
  EXPECT_EQ(ana.grade[1], 1) << "one win stored";
  EXPECT_EQ(ana.exp, 10) << "experience for the right answer";
  EXPECT_EQ(ana.hearts, rules.start_hearts - rules.quiz_entry_hearts);
}

// Covers the rules of a single room in one run: a paid entry before a seat, repeated requests
// without a second effect, a start by the host alone and only with company, and a game that
// outlasts its host.
TEST_F(Quiz_Room_Test, TheSingleRoomHostStartsWithTwoOrMoreAndPassesTheHostOnLeaving) {
  Start_Rooms(Rules());
  Peer a = Player("Ana"), b = Player("Bima");

  const Single_In_My refused = Come_In<Single_In_My>(*b);
  EXPECT_NE(refused.m_Result, 0) << "no seat without an accepted entry";
  EXPECT_EQ(refused.m_Seat, -1);

  const auto entered = Enter_Lobby(*a, kModeSingle);
  // The second entry comes before a seat is taken. Equal heart counts in both answers show that
  // only the first one cost anything.
  const auto entered_again = Enter_Lobby(*a, kModeSingle);
  ASSERT_TRUE(entered && entered_again);
  EXPECT_EQ(entered->m_Hearts, rules.start_hearts - rules.quiz_entry_hearts);
  EXPECT_EQ(entered_again->m_Hearts, entered->m_Hearts) << "an entry asked twice is paid once";
  const Single_In_My in_a = Come_In<Single_In_My>(*a);
  EXPECT_EQ(Next_State(*a).m_State, WIRE_COUPLE_WAITING);
  EXPECT_EQ(in_a.m_Seat, 0);
  EXPECT_EQ(in_a.m_Host, 1) << "the first player is the host";
  EXPECT_EQ(Come_In<Single_In_My>(*a).m_Seat, 0) << "coming in twice gives the same seat";
  // The room gives no refusal for a start it does not accept, so the test can only check that no
  // state message comes.
  ASSERT_TRUE(g_Send_Message(*a, Msg_CS_Couple_Start{}));
  EXPECT_FALSE(a->Got(PT_SC_COUPLE_QUIZ, 200ms)) << "one player cannot start";

  const Single_In_My in_b = Enter<Single_In_My>(*b, kModeSingle);
  EXPECT_EQ(in_b.m_Seat, 1);
  EXPECT_EQ(in_b.m_Host, 0);
  ASSERT_EQ(in_b.m_Players.size(), 1u);
  EXPECT_EQ(in_b.m_Players[0].m_Host, 1) << "the host flag travels in single rooms";
  const auto b_arrives = g_Expect_Message<Single_In_Other>(*a);
  ASSERT_TRUE(b_arrives);
  EXPECT_EQ(b_arrives->m_Player.m_Seat, 1);
  EXPECT_EQ(b_arrives->m_Player.m_Host, 0);
  EXPECT_FALSE(a->Got(PT_SC_COUPLE_IN_OTHER, 100ms)) << "A's second coming in was not shown as a new player";

  ASSERT_TRUE(g_Send_Message(*b, Msg_CS_Couple_Start{}));
  EXPECT_FALSE(a->Got(PT_SC_COUPLE_QUIZ, 200ms)) << "only the host starts";
  ASSERT_TRUE(g_Send_Message(*a, Msg_CS_Couple_Start{}));
  for (Client_Peer* c : {a.get(), b.get()}) EXPECT_EQ(Next_State(*c).m_State, WIRE_COUPLE_STARTING);

  // Choices outside a question, or outside 1-4, are ignored.
  Msg_CS_Couple_Select early;
  early.m_Choice = 2;
  ASSERT_TRUE(g_Send_Message(*b, early));
  Advance(3);
  EXPECT_EQ(Next_State(*b).m_State, WIRE_COUPLE_QUESTION);
  // 0 and 5 lie just outside the valid choices, and 255 is the largest value the field can hold.
  for (const uint8_t bad : {uint8_t{0}, uint8_t{5}, uint8_t{255}}) {
    Msg_CS_Couple_Select m;
    m.m_Choice = bad;
    ASSERT_TRUE(g_Send_Message(*b, m));
  }
  EXPECT_FALSE(b->Got(PT_SC_COUPLE_SELECT, 200ms));
  EXPECT_EQ(Choose(*b, 4).m_Choice, 4) << "the connection goes on";

  // The host leaves mid-game: the game goes on, the host passes to B.
  EXPECT_TRUE(Leave_Room(*a).m_Own_Tail);
  const auto out = g_Expect_Message<Msg_SC_Couple_Out>(*b);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->m_Seat, 0);
  // The others first learn that the seat is free and then who the new host is, here B in seat 1.
  const auto admin = g_Expect_Message<Msg_SC_Room_Admin>(*b);
  ASSERT_TRUE(admin);
  EXPECT_EQ(admin->m_Seat, 1);
  Advance(10);
  EXPECT_EQ(Next_State(*b).m_State, WIRE_COUPLE_ANSWER) << "a single game goes on without the leaver";
}

// A dropped connection has the effect of a leave: the remaining three read the freed seat first
// and then an end state whose reason is the call-off.
TEST_F(Quiz_Room_Test, ATeamPlayerDroppingCallsTheGameOffForTheOthers) {
  Start_Rooms(Rules());
  std::vector<Peer> p = Team_Of_Four();
  for (Peer& c : p) EXPECT_EQ(Next_State(*c).m_State, WIRE_COUPLE_STARTING);
  Advance(3);
  for (Peer& c : p) EXPECT_EQ(Next_State(*c).m_State, WIRE_COUPLE_QUESTION);
  p[2].reset();  // the connection closes: the seat is given up as by a leave
  for (std::size_t s : {0u, 1u, 3u}) {
    const auto out = g_Expect_Message<Msg_SC_Couple_Out>(*p[s]);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->m_Seat, 2);
    const Msg_SC_Couple_Quiz off = Next_State(*p[s]);
    EXPECT_EQ(off.m_State, WIRE_COUPLE_END);
    EXPECT_EQ(off.m_Reason, WIRE_COUPLE_END_CALLED_OFF);
  }
  // This passes the moment the question would have ended, so a round still running would now send
  // its answer.
  Advance(10);
  EXPECT_FALSE(p[0]->Got(PT_SC_COUPLE_QUIZ, 200ms)) << "no answer follows a called-off game";
  EXPECT_TRUE(Leave_Room(*p[0]).m_Own_Tail) << "the others go back to the lobby";
  for (std::size_t s : {1u, 3u}) {
    const auto out = g_Expect_Message<Msg_SC_Couple_Out>(*p[s]);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->m_Seat, 0);
  }
}

// Traces a request through its steps: A asks, B is shown the request and accepts, both get the
// same confirm value and send it back, and both are then entered. Neither sends a lobby entry of
// his own, and each still comes into the room by himself.
TEST_F(Quiz_Room_Test, AnAcceptedTeamPlayRequestSeatsBothPlayersOnOneSide) {
  Start_Rooms(Rules());
  Peer a = Player("Ana"), b = Player("Bima"), c = Player("Cici");
  const int ia = Index_Of("Ana"), ib = Index_Of("Bima");
  float cool_down = 0;
  ASSERT_EQ(Ask(*a, ib, ia, &cool_down), 0);
  EXPECT_FLOAT_EQ(cool_down, 30.0f);
  const auto asked = g_Expect_Message<Msg_SC_Couple_Request>(*b);
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->m_Player_Index, ia);
  EXPECT_EQ(asked->m_Nick.view(), "Ana");

  ASSERT_TRUE(g_Send_Message(*b, Msg_CS_Couple_Ready{}));
  Msg_CS_Couple_Request yes;
  // The indexes are seen from the sender, so in B's reply the other player is A, the one who
  // asked.
  yes.m_Other_Index = ia;
  yes.m_Own_Index = ib;
  ASSERT_TRUE(g_Send_Message(*b, yes));
  const auto confirm_a = g_Expect_Message<Msg_SC_Couple_Confirm>(*a);
  const auto confirm_b = g_Expect_Message<Msg_SC_Couple_Confirm>(*b);
  ASSERT_TRUE(confirm_a && confirm_b);
  EXPECT_EQ(confirm_a->m_Value, confirm_b->m_Value);

  Msg_CS_Couple_Confirm wrong;
  wrong.m_Value = confirm_a->m_Value + 1;
  ASSERT_TRUE(g_Send_Message(*a, wrong));
  EXPECT_FALSE(a->Got(PT_SC_QUIZ_ENTER, 200ms)) << "a value that does not match confirms nothing";
  for (Client_Peer* peer : {a.get(), b.get()}) {
    Msg_CS_Couple_Confirm back;
    back.m_Value = confirm_a->m_Value;
    ASSERT_TRUE(g_Send_Message(*peer, back));
  }
  for (Client_Peer* peer : {a.get(), b.get()}) {
    const auto entered = g_Expect_Message<Msg_SC_Quiz_Enter>(*peer);
    ASSERT_TRUE(entered);
    EXPECT_EQ(entered->m_Result, 0);
    EXPECT_EQ(entered->m_Hearts, rules.start_hearts - rules.quiz_entry_hearts) << "each pays his hearts";
  }

  // A comes in first and sits on side 0; the seat beside him is kept for B,
  // so a player entering alone meanwhile sits on the other side.
  const Team_In_My in_a = Come_In<Team_In_My>(*a);
  EXPECT_EQ(in_a.m_Seat, 0);
  // Seat 1 is still empty when C enters alone, yet C gets seat 2, the first of the other side.
  const Team_In_My in_c = Enter<Team_In_My>(*c, kModeTeam);
  EXPECT_EQ(in_c.m_Seat, 2);
  const Team_In_My in_b = Come_In<Team_In_My>(*b);
  EXPECT_EQ(in_b.m_Seat, 1) << "B sits beside A";
  ASSERT_EQ(in_b.m_Players.size(), 2u) << "in the same room as A (and C)";
  std::set<int> others;
  for (const auto& e : in_b.m_Players) others.insert(e.m_Player_Index);
  EXPECT_TRUE(others.count(ia));
  // A reads the arrivals in the order they happened, C before B.
  const auto c_for_a = g_Expect_Message<Team_In_Other>(*a);
  const auto b_for_a = g_Expect_Message<Team_In_Other>(*a);
  ASSERT_TRUE(c_for_a && b_for_a);
  EXPECT_EQ(c_for_a->m_Player.m_Seat, 2);
  EXPECT_EQ(b_for_a->m_Player.m_Seat, 1);
  EXPECT_EQ(b_for_a->m_Player.m_Player_Index, ib);
}

TEST_F(Quiz_Room_Test, TeamPlayRequestsAreRefusedForOfflineBusyForgedCoolingDownOrHeartless) {
  Server_Config r = Rules();
  // With one heart to start with, a single room entry is enough to leave D without any, which the
  // last checks need.
  r.start_hearts = 1;
  r.max_hearts = 5;
  Start_Rooms(r);
  Peer a = Player("Ana"), b = Player("Bima"), c = Player("Cici"), d = Player("Dedi");
  const int ia = Index_Of("Ana"), ib = Index_Of("Bima"), ic = Index_Of("Cici"), id = Index_Of("Dedi");

  EXPECT_EQ(Ask(*a, 999999, ia), 1) << "no such player online";
  EXPECT_EQ(Ask(*a, ia, ia), 1) << "oneself";
  EXPECT_EQ(Ask(*a, ib, ic), 1) << "an own index that is another player's";
  EXPECT_FALSE(b->Got(PT_SC_COUPLE_REQUEST, 100ms));

  ASSERT_EQ(Ask(*a, ib, ia), 0);
  EXPECT_EQ(Ask(*c, ib, ic), 1) << "B has a request open: busy";
  // D is free and has no request open, so the refusal comes from A's own cool-down, started by
  // asking B.
  EXPECT_EQ(Ask(*a, id, ia), 1) << "within A's cool-down";
  // One second more than the 30 second cool-down.
  Advance(31);  // the cool-down is over; B's open request was dropped unanswered
  EXPECT_EQ(Ask(*c, ib, ic), 0);

  // D spends his only heart on a room: in a room he is busy, outside it he has no hearts.
  Enter<Single_In_My>(*d, kModeSingle);
  EXPECT_EQ(Ask(*a, id, ia), 1) << "D is in a room";
  Leave_Room(*d);
  // The codes tell whose hearts are missing: 3 for the player asked, 2 for the one asking.
  EXPECT_EQ(Ask(*a, id, ia), 3) << "D has no hearts";
  EXPECT_EQ(Ask(*d, ia, id), 2) << "the asker has no hearts";
  const auto no_hearts = Enter_Lobby(*d, kModeTeam);
  ASSERT_TRUE(no_hearts);
  EXPECT_EQ(no_hearts->m_Result, 2) << "an entry without hearts";
}

TEST_F(Quiz_Room_Test, BotsMakeATeamOfFourForALonePlayerAndPlayToTheEnd) {
  Server_Config r = Rules();
  // Bots fill the room up to four players, so three join Ana, and at 100 percent their choices can
  // be predicted from the question.
  r.quiz_bots_until_players = 4;
  r.quiz_bot_right_percent = 100;
  Start_Rooms(r);
  Peer a = Player("Ana");
  Enter<Team_In_My>(*a, kModeTeam);
  EXPECT_FALSE(a->Got(PT_SC_COUPLE_IN_OTHER, 100ms)) << "bots come after a short wait";
  Advance(2);
  std::set<int> bot_seats;
  for (int i = 0; i < 3; ++i) {
    const auto bot = g_Expect_Message<Team_In_Other>(*a);
    ASSERT_TRUE(bot);
    EXPECT_FALSE(bot->m_Player.m_Name.empty());
    bot_seats.insert(bot->m_Player.m_Seat);
  }
  EXPECT_EQ(bot_seats, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(Next_State(*a).m_State, WIRE_COUPLE_STARTING);
  Advance(3);
  for (int q = 0; q < 2; ++q) {
    const Msg_SC_Couple_Quiz question = Next_State(*a);
    ASSERT_EQ(question.m_State, WIRE_COUPLE_QUESTION);
    // Ana never chooses, so the three choice messages that follow all come from bots.
    Advance(10);
    for (int i = 0; i < 3; ++i) {
      const auto choice = g_Expect_Message<Msg_SC_Couple_Select>(*a);
      ASSERT_TRUE(choice);
      EXPECT_TRUE(bot_seats.count(choice->m_Seat));
      EXPECT_EQ(choice->m_Choice, quiz_answer_of(question)) << "these bots are always right";
    }
    const Msg_SC_Couple_Quiz answer = Next_State(*a);
    ASSERT_EQ(answer.m_State, WIRE_COUPLE_ANSWER);
    EXPECT_EQ(answer.m_Scores[0], 0);
    // Only a lower bound is checked, since the points for seconds left depend on when the bot
    // chose: at least 10 after the first question and 20 after the second.
    EXPECT_GE(answer.m_Scores[1], 10 * (q + 1)) << "a right bot scores";
    Advance(4);
  }
  const Msg_SC_Couple_Quiz end = Next_State(*a);
  ASSERT_EQ(end.m_State, WIRE_COUPLE_END);
  EXPECT_EQ(end.m_Gold, 0) << "no right answer, the other side won";
  EXPECT_FALSE(a->Got(PT_SC_COUPLE_QUIZ, 100ms)) << "nothing follows the end";

  // Asks the server for its lobby counts and takes the entry at index 3. A missing answer gives
  // -1, which cannot be mistaken for a count.
  auto quiz_rooms = [&] {
    EXPECT_TRUE(g_Send_Message(*a, Msg_CS_Main_Info{}));
    const auto info = g_Expect_Message<Msg_SC_Main_Info>(*a);
    return info ? info->m_Lobby_Count[3] : -1;
  };
  // The room outlives its finished game for as long as Ana stays in it.
  EXPECT_EQ(quiz_rooms(), 1);
  Leave_Room(*a);
  EXPECT_EQ(quiz_rooms(), 0) << "the bots leave with the last player";
}

}  // namespace
