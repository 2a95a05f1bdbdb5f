// Quiz_Game: the multiple-choice ("couple") rooms of the local server: the
// entry from the lobby, seats, the question cycle with its scores and
// rewards, leaving, chat, the single room's host, team-play requests between
// two lobbies, and the bots.
//
// Game_Logic decodes each client message and hands it here; everything runs
// on the game loop's thread, on an injected clock (seconds) that tests step:
//
//   Quiz_Game quiz(config, db, hub, logic, clock, seed);
//   quiz.Load_Questions();                 // quiz.questions_file or the built-in bank
//   quiz.Enter(c, msg);  quiz.Couple_In(c);  ...
//   quiz.Tick();                           // phases, bots, expiring requests
//   quiz.Leave(c);                         // a connection ends
//
// Entering: PT_CS_QUIZ_ENTER (mode 0 single, 1 team) spends quiz.entry_hearts
// and gives the connection a pass; its room scene's PT_CS_COUPLE_IN then takes
// a seat in a waiting room of that kind with a free seat (or a new room). A
// team pair (below) comes in on one side of one team room. The entrant gets
// PT_SC_COUPLE_IN_MY and the waiting state, the others PT_SC_COUPLE_IN_OTHER.
//
// A game: state 1 (about to start, kStartSeconds), then quiz.questions_per_game
// questions (never one twice; fewer when the bank runs out), each state 2 for
// quiz.question_seconds and state 3 for quiz.answer_seconds, then state 4 and
// the room waits again (state 0). A team room (seats 0-1 against 2-3) starts
// when its fourth player sits down; a single room when its host sends
// PT_CS_COUPLE_START with two to four players seated.
//
// Choices (PT_CS_COUPLE_SELECT, 1-4, during state 2; a later one replaces an
// earlier one) are echoed at once to the chooser only; right before state 3
// every seat's final choice goes to everyone.
//
// Scoring: a right answer scores quiz.points_per_right plus the whole seconds
// that were left when it was chosen. Team play adds up the two seats of a
// side; the side with the higher total wins (both sides on a tie). Single play:
// every player with the highest score wins. Rewards, paid at a normal end to
// every human still seated: quiz.gold_per_right gold per right answer, plus
// quiz.win_gold for a winner, into the player's money; one more win (the
// record's grade word 1) for a winner; quiz.exp_per_right experience per right
// answer with the OX rooms' level rules (Ox_Rewards).
//
// Leaving (PT_CS_COUPLE_OUT or the connection ending): PT_SC_COUPLE_OUT to the
// room; the leaver's own copy carries his hearts and timers. A human leaving
// a running team game calls it off (state 4 reason 10 to the others); a
// single game goes on without him. The single room's host passes to the next
// human (PT_SC_ROOM_ADMIN). Bots leave with the last human.
//
// Team-play requests: PT_CS_COUPLE_ASK (98) -> PT_SC_COUPLE_ASK (99) to the
// asker and PT_SC_COUPLE_REQUEST (100) to the asked player; his yes is
// PT_CS_COUPLE_READY (103) and PT_CS_COUPLE_REQUEST (101), then both get
// PT_SC_COUPLE_CONFIRM (102) with a pairing value and send it back
// (PT_CS_COUPLE_CONFIRM, 105); with both values in, both pay their hearts and
// get PT_SC_QUIZ_ENTER 0. A request not completed within
// quiz.couple_confirm_seconds is dropped.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Connection_Hub.h"
#include "Game_Connection.h"
#include "Game_Database.h"
#include "Quiz_Bank.h"
#include "Quiz_Room.h"
#include "Server_Config.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Quiz_Codecs.h"

class Game_Logic;

class Quiz_Game {
 public:
  using Clock = std::function<double()>;   // seconds, never going back
  static constexpr int kStartSeconds = 3;  // state 1 lasts this long

  Quiz_Game(const Server_Config& cfg, Game_Database& db, Connection_Hub& hub, const Game_Logic& logic, Clock clock,
            uint32_t seed);

  // Loads quiz.questions_file (empty: the built-in content file). False
  // (logged) when no question could be read: games then do not start.
  bool Load_Questions();
  void Set_Clock(Clock clock, uint32_t seed) {
    m_Clock = std::move(clock);
    m_Rng.seed(seed);
  }
  const Quiz_Bank& Bank() const { return m_Bank; }

  Handle_Result Enter(Game_Connection& c, const Msg_CS_Quiz_Enter& m);  // 40
  Handle_Result Couple_In(Game_Connection& c);                          // 42
  Handle_Result Couple_Out(Game_Connection& c);                         // 45
  Handle_Result Select(Game_Connection& c, const Msg_CS_Couple_Select& m);
  Handle_Result Chat(Game_Connection& c, const Msg_CS_Couple_Chat& m);
  Handle_Result Start(Game_Connection& c, const Msg_CS_Couple_Start& m);
  // Team-play requests between lobbies (Quiz_Couple.cpp).
  Handle_Result Couple_Ask(Game_Connection& c, const Msg_CS_Couple_Ask& m);          // 98
  Handle_Result Couple_Request(Game_Connection& c, const Msg_CS_Couple_Request& m);  // 101
  Handle_Result Couple_Ready(Game_Connection& c);                                    // 103
  Handle_Result Couple_Confirm(Game_Connection& c, const Msg_CS_Couple_Confirm& m);  // 105

  // The connection ends: its seat is given up as by PT_CS_COUPLE_OUT, its pass
  // and requests dropped. Inside a Batch the seat only stops hearing the room
  // and is freed when the batch ends, so a send that closes a connection
  // never changes the seats a loop of the room is walking.
  void Leave(Game_Connection& c);
  class Batch {
   public:
    explicit Batch(Quiz_Game& g) : m_Game(g) { ++m_Game.m_Depth; }
    ~Batch() {
      if (--m_Game.m_Depth == 0) m_Game.Flush_Leaves();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Quiz_Game& m_Game;
  };
  void Tick();

  // True while the connection holds a seat (or a seat is kept for it).
  bool In_Room(const Game_Connection& c) const;
  int Room_Count() const { return static_cast<int>(m_Rooms.size()); }
  // Something runs on the clock (a room, an entry or a team-play request waiting).
  bool Has_Timers() const { return !m_Rooms.empty() || !m_Passes.empty() || !m_Asks.empty(); }

 private:
  struct Where {
    Quiz_Room* room = nullptr;
    int seat = -1;
  };
  // What an accepted PT_CS_QUIZ_ENTER gives a connection until it comes in.
  struct Pass {
    Couple_Room kind = Couple_Room::Team;
    int partner = -1;  // a team pair's other player, -1 none
  };
  // A team-play request on its way (Quiz_Couple.cpp).
  struct Couple_Ask_State {
    int asker = -1, asked = -1;
    double at = 0;  // when it was asked (room clock)
    int value = 0;  // the pairing value once the asked player said yes (0 before)
    bool asker_confirmed = false, asked_confirmed = false;
  };

  void Flush_Leaves();
  Where Find(const Game_Connection& c);
  Quiz_Room* Room(int number);
  Game_Connection* Connection_Of(const Quiz_Seat& s);
  // Sends to every human seat still connected (but `except`).
  template <class M>
  void Broadcast(Quiz_Room& r, const M& m, int except = -1);
  template <Couple_Room R>
  Wire_Couple_Player<R> Entry(const Quiz_Room& r, int seat) const;
  // Sends the entrant his room (and, with to_others, the room the entrant).
  template <Couple_Room R>
  void Announce(Quiz_Room& r, int seat, Game_Connection& c, bool to_others);
  // A waiting room of `kind` with a free seat (a team pair: a free side),
  // made when there is none; nullptr when no room may be made.
  Quiz_Room* Room_For(Couple_Room kind, bool pair, int& seat);
  Quiz_Room* New_Room(Couple_Room kind);
  // A seat kept in a team room for this player, or {}.
  Where Kept_For(int player_index);
  void Sit(Quiz_Room& r, int seat, Game_Connection& c, const Player_Row& p);
  // PT_SC_COUPLE_IN_MY with a result of 1 and no seat (-1).
  void Refuse_Seat(Game_Connection& c);
  // Frees a seat: PT_SC_COUPLE_OUT to the others, a running team game called
  // off, the host passed on, the room closed when no human is left.
  void Free_Seat(Quiz_Room& r, int seat, const char* why);
  void Pass_Host(Quiz_Room& r);
  void Close_Room(int number);
  void Send_State(Quiz_Room& r, uint8_t state, int seconds, Game_Connection* only = nullptr);

  // The question cycle (Quiz_Game_Play.cpp).
  void Begin_Game(Quiz_Room& r);
  void Ask(Quiz_Room& r);
  void Reveal(Quiz_Room& r);
  void End_Game(Quiz_Room& r);
  void Call_Off(Quiz_Room& r);
  void Choose(Quiz_Room& r, int seat, uint8_t choice, double now);
  void Run_Phase(Quiz_Room& r, double now);
  // The seats that won the game just played.
  std::array<bool, WIRE_COUPLE_SEATS> Winners(const Quiz_Room& r) const;
  // Pays a human seat its rewards and sends its end state; false on a database failure.
  bool Reward(Quiz_Room& r, int seat, bool winner);
  // Bots (Quiz_Bots.cpp).
  void Plan_Bots(Quiz_Room& r);
  void Fill_Bots(Quiz_Room& r);
  void Plan_Bot_Choices(Quiz_Room& r, double now);
  void Run_Bots(Quiz_Room& r, double now);
  // Team-play requests (Quiz_Couple.cpp).
  Couple_Ask_State* Ask_Of(int player_index);
  void Drop_Asks_Of(int player_index);
  void Expire_Asks(double now);
  bool Busy(const Game_Connection& c) const;
  // Spends the hearts of a pair's two players and lets both in; false on a database failure.
  bool Admit_Pair(const Couple_Ask_State& a);

  const Server_Config& m_Config;
  Game_Database& m_Db;
  Connection_Hub& m_Hub;
  const Game_Logic& m_Logic;
  Clock m_Clock;
  std::mt19937 m_Rng;
  Quiz_Bank m_Bank;
  bool m_Has_Bank = false;
  std::map<int, std::unique_ptr<Quiz_Room>> m_Rooms;
  std::map<uint64_t, std::pair<int, int>> m_Seat_Of;  // connection id -> room number, seat
  std::map<uint64_t, Pass> m_Passes;                  // connection id -> its accepted entry
  std::vector<Couple_Ask_State> m_Asks;
  std::map<int, double> m_Last_Ask;  // asker's player index -> when his last request went out
  int m_Depth = 0;                   // open Batches
  std::vector<uint64_t> m_Leaving;   // connections whose seats are freed when the batch ends
  int m_Next_Room = 1;
  int m_Next_Bot = 0;
};

template <class M>
inline void Quiz_Game::Broadcast(Quiz_Room& r, const M& m, int except) {
  PN_Packet p;
  if (!m.Encode(p)) return;
  for (std::size_t i = 0; i < r.seats.size(); ++i) {
    if (static_cast<int>(i) == except) continue;
    if (Game_Connection* c = Connection_Of(r.seats[i])) {
      PN_Packet copy(p);  // Send scrambles the frame it is given
      m_Hub.Send(*c, copy);
    }
  }
}

template <Couple_Room R>
inline Wire_Couple_Player<R> Quiz_Game::Entry(const Quiz_Room& r, int seat) const {
  const Quiz_Seat& s = r.seats[static_cast<std::size_t>(seat)];
  Wire_Couple_Player<R> e;
  e.m_Player_Index = s.player_index;
  e.m_Seat = seat;
  e.m_Host = r.host == seat ? 1 : 0;
  e.m_Name = s.name;
  e.m_Level = s.level;
  e.m_Gender = s.gender;
  std::memcpy(e.m_Wear, s.wear, sizeof e.m_Wear);
  std::memcpy(e.m_Wear_Level, s.wear_level, sizeof e.m_Wear_Level);
  return e;
}
