// Ox_Game: the OX rooms of the local server: the room list, creating,
// entering and leaving rooms, the host, the question cycle with its rewards,
// stop and continue, chat, invitations and the bots.
//
// Game_Logic decodes each client message and hands it here; everything runs
// on the game loop's thread. Time comes from an injected clock (seconds), so
// tests step it instead of sleeping through question times; the loop calls
// Tick often (every few milliseconds), which runs what is due:
//
//   Ox_Game ox(config, db, hub, logic, clock, seed);
//   ox.Load_Questions();                  // ox.questions_file or the built-in bank
//   ox.Room_Create(c, msg);  ...
//   ox.Tick();                            // questions, answers, bots
//   ox.Leave(c);                          // a connection ends
//
// A question: PT_SC_QUIZ 0 to every announced seat, question_seconds to walk
// (PT_CS_OX_SELECT, broadcast as PT_SC_OX_SELECT); then each seat is judged by
// the side it stands on and gets its PT_SC_QUIZ 1 (experience, level, streak,
// gold, continue price; a level-up is PT_SC_LEVEL_UP to all); answer_seconds
// for stop (gold of the streak collected) or continue (jewels keep a streak
// a wrong answer ended). After questions_per_game questions, or when the bank
// has none left, the streaks still running are collected, PT_SC_QUIZ 2 ends
// the game and the host may start again.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Connection_Hub.h"
#include "Game_Connection.h"
#include "Game_Database.h"
#include "Ox_Room.h"
#include "Question_Bank.h"
#include "Server_Config.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Room_Codecs.h"

class Game_Logic;

class Ox_Game {
 public:
  using Clock = std::function<double()>;  // seconds, never going back

  Ox_Game(const Server_Config& cfg, Game_Database& db, Connection_Hub& hub, const Game_Logic& logic, Clock clock,
          uint32_t seed);

  // Loads ox.questions_file (empty: the built-in content file). False
  // (logged) when no question could be read: rooms then refuse to start.
  bool Load_Questions();
  // Replaces the clock and the random seed (tests; before the first room).
  void Set_Clock(Clock clock, uint32_t seed) {
    m_Clock = std::move(clock);
    m_Rng.seed(seed);
  }
  const Question_Bank& Bank() const { return m_Bank; }

  Handle_Result Room_List(Game_Connection& c);
  Handle_Result Room_Create(Game_Connection& c, const Msg_CS_Room_Create& m);
  Handle_Result Room_Enter(Game_Connection& c, const Msg_CS_Room_Enter& m);
  Handle_Result Room_In(Game_Connection& c);
  Handle_Result Room_Out(Game_Connection& c);
  Handle_Result Select(Game_Connection& c, const Msg_CS_OX_Select& m);
  Handle_Result Chat(Game_Connection& c, const Msg_CS_Chat& m);
  Handle_Result Grade_Stop(Game_Connection& c);
  Handle_Result Grade_Continue(Game_Connection& c);
  Handle_Result Start(Game_Connection& c, const Msg_CS_MC_Start& m);
  Handle_Result Invite_List(Game_Connection& c, const Msg_CS_Invite_List& m);
  Handle_Result Room_Request(Game_Connection& c, const Msg_CS_Room_Request& m);
  Handle_Result Room_Confirm(Game_Connection& c, const Msg_CS_Room_Confirm& m);
  // The connection ends: its seat is given up as by PT_CS_ROOM_OUT. Inside a
  // Batch the seat only stops hearing the room and is freed when the batch
  // ends: a send that closes a connection (its output overflowed, or the
  // peer is gone) must not change the seats a loop of the room is walking.
  void Leave(Game_Connection& c);
  class Batch {
   public:
    explicit Batch(Ox_Game& g) : m_Game(g) { ++m_Game.m_Depth; }
    ~Batch() {
      if (--m_Game.m_Depth == 0) m_Game.Flush_Leaves();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Ox_Game& m_Game;
  };
  void Tick();

  int Room_Count() const { return static_cast<int>(m_Rooms.size()); }
  // Something runs on the clock (a room, an invitation waiting for its answer).
  bool Has_Timers() const { return !m_Rooms.empty() || !m_Invitations.empty(); }
  // True while the connection holds a seat (the multiple-choice rooms ask before pairing it).
  bool In_Room(const Game_Connection& c) const { return m_Seat_Of.count(c.id) != 0; }

 private:
  struct Where {
    Ox_Room* room = nullptr;
    int seat = -1;
  };
  struct Invitation {
    int inviter = 0;
    int room = 0;
    double at = 0;
  };

  void Flush_Leaves();
  Where Find(const Game_Connection& c);
  Ox_Room* Room(int number);
  Game_Connection* Connection_Of(const Ox_Seat& s);
  // Sends to every announced human seat (but `except`).
  template <class M>
  void Broadcast(Ox_Room& r, const M& m, int except = -1);
  Wire_Room_Player Entry(const Ox_Room& r, int seat) const;
  void Place(Ox_Seat& s, int seat);  // a spot on the O half, by seat so names do not cover each other
  // Frees a seat: PT_SC_ROOM_OUT to the others, the host passed on, the
  // room closed when no player is left.
  void Free_Seat(Ox_Room& r, int seat, const char* why);
  void Pass_Host(Ox_Room& r);
  void Close_Room(int number);
  void Fill_Bots(Ox_Room& r);
  bool Make_Room_For_Human(Ox_Room& r);

  // The question cycle (Ox_Game_Play.cpp).
  void Begin_Game(Ox_Room& r);
  void Ask(Ox_Room& r);
  void Reveal(Ox_Room& r);
  void End_Game(Ox_Room& r);
  void Judge(Ox_Room& r, int seat, bool answer_o);
  // Pays a human seat the gold of its streak; false on a database failure.
  bool Collect(Ox_Room& r, int seat);
  void Move(Ox_Room& r, int seat, uint8_t side, float x, float y);
  // Bots (Ox_Bots.cpp).
  int Seat_Bot(Ox_Room& r);
  void Plan_Bot(Ox_Room& r, Ox_Seat& s);
  void Run_Bots(Ox_Room& r, double now);
  void Bot_After_Answer(Ox_Room& r, int seat);
  void Bot_Chat(Ox_Room& r, int seat);

  const Server_Config& m_Config;
  Game_Database& m_Db;
  Connection_Hub& m_Hub;
  const Game_Logic& m_Logic;
  Clock m_Clock;
  std::mt19937 m_Rng;
  Question_Bank m_Bank;
  bool m_Has_Bank = false;
  std::map<int, std::unique_ptr<Ox_Room>> m_Rooms;
  std::map<uint64_t, std::pair<int, int>> m_Seat_Of;  // connection id -> room number, seat
  std::map<int, Invitation> m_Invitations;            // invited player -> the latest invitation
  int m_Depth = 0;                                    // open Batches
  std::vector<uint64_t> m_Leaving;                    // connections whose seats are freed when the batch ends
  int m_Next_Room = 1;
  int m_Next_Bot = 0;
};

template <class M>
inline void Ox_Game::Broadcast(Ox_Room& r, const M& m, int except) {
  PN_Packet p;
  if (!m.Encode(p)) return;
  for (std::size_t i = 0; i < r.seats.size(); ++i) {
    if (static_cast<int>(i) == except || !r.seats[i].announced) continue;
    if (Game_Connection* c = Connection_Of(r.seats[i])) {
      PN_Packet copy(p);  // Send scrambles the frame it is given
      m_Hub.Send(*c, copy);
    }
  }
}
