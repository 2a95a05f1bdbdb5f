// Ox_Room: one OX room of the local server and its seats (plain data; the
// rules that change them are Ox_Game's).
//
// A seat is taken when a player's entry is accepted (PT_SC_ROOM_ENTER 0) and
// announced to the room when his client asks to come in (PT_CS_ROOM_IN); only
// announced seats hear the room. Bots take seats too and are announced at
// once; they have no connection.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class Ox_Phase { Waiting, Question, Answer };

struct Ox_Seat {
  bool used = false;
  bool announced = false;
  bool bot = false;
  int player_index = -1;
  uint64_t connection = 0;  // the seat's connection id (0 for a bot)
  bool gone = false;        // the connection ended; the seat is freed at the end of the batch
  std::string name;
  int exp = 0;
  int level = 1;
  float x = 0.2f, y = 0.3f;  // fractions of the world width and the screen height
  uint8_t side = 1;          // 1 O, 0 X: a new seat stands on O, as the client draws it
  uint8_t gender = 0;
  uint8_t wear[7] = {};

  // The challenge.
  bool asked = false;       // heard the current question (a seat taken during it sits it out)
  int streak = 0;           // right answers in a row
  int lost_streak = 0;      // the streak a wrong answer just ended; kept by a continue until the next question
  int bot_jewels = 0;       // what a bot may still spend on continues this game
  int bot_stop_at = 0;      // a bot stops once its streak reaches this
  double bot_move_at = -1;  // when the bot walks this question (-1: done)
  bool bot_right = false;   // the bot walks to the right side this question
};

struct Ox_Room {
  int number = 0;
  uint8_t kind = 1;  // 1 normal, 2 secret (not listed)
  double created = 0;
  std::vector<Ox_Seat> seats;  // capacity seats
  int host = -1;               // seat of the host, -1 none

  Ox_Phase phase = Ox_Phase::Waiting;
  double phase_end = 0;    // room clock
  int question = -1;       // bank index of the current question
  int asked = 0;           // questions asked this game
  std::vector<bool> used;  // bank questions asked this game

  bool Secret() const { return kind == 2; }
  int Players() const {
    int n = 0;
    for (const Ox_Seat& s : seats) n += s.used ? 1 : 0;
    return n;
  }
  int Humans() const {
    int n = 0;
    for (const Ox_Seat& s : seats) n += s.used && !s.bot ? 1 : 0;
    return n;
  }
  int Bots() const { return Players() - Humans(); }
};
