// Quiz_Room: one multiple-choice room of the local server and its four seats
// (plain data; the rules that change them are Quiz_Game's).
//
// A seat is taken when its player's room scene asks to come in
// (PT_CS_COUPLE_IN) and heard by the room from then on. In a team room, a
// seat may be kept for the partner of a team pair who has not come in yet.
// Bots take seats too; they have no connection.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "net/messages/Quiz_Codecs.h"

enum class Quiz_Phase { Waiting, Starting, Question, Answer };

struct Quiz_Seat {
  bool used = false;
  bool bot = false;
  bool gone = false;  // the connection ended; the seat is freed at the end of the batch
  int player_index = -1;
  uint64_t connection = 0;  // the seat's connection id (0 for a bot)
  std::string name;
  uint8_t level = 1;
  uint8_t gender = 0;
  uint8_t wear[WIRE_AVATAR_PARTS] = {};
  uint8_t wear_level[WIRE_AVATAR_PARTS] = {};

  // A free seat kept for a team partner (player index, -1: none) until then.
  int kept_for = -1;
  double kept_until = 0;

  // The game.
  uint8_t choice = 0;      // 1-4 this question, 0 none
  int choice_seconds = 0;  // whole seconds left when it was chosen
  int score = 0;
  int rights = 0;
  double bot_choose_at = -1;  // when the bot chooses this question (-1: done)
  bool bot_right = false;

  bool Free_For_Player() const { return !used && kept_for < 0; }
};

struct Quiz_Room {
  int number = 0;
  Couple_Room kind = Couple_Room::Team;
  std::array<Quiz_Seat, WIRE_COUPLE_SEATS> seats;
  int host = -1;  // single rooms: the host's seat, -1 none

  Quiz_Phase phase = Quiz_Phase::Waiting;
  double phase_end = 0;     // room clock
  int question = -1;        // bank index of the current question
  int asked = 0;            // questions asked this game
  std::vector<bool> used;   // bank questions asked this game
  double bot_join_at = -1;  // when bots sit down (-1: none planned)

  bool Team() const { return kind == Couple_Room::Team; }
  bool Running() const { return phase != Quiz_Phase::Waiting; }
  int Players() const {
    int n = 0;
    for (const Quiz_Seat& s : seats) n += s.used ? 1 : 0;
    return n;
  }
  int Humans() const {
    int n = 0;
    for (const Quiz_Seat& s : seats) n += s.used && !s.bot ? 1 : 0;
    return n;
  }
  int Kept() const {
    int n = 0;
    for (const Quiz_Seat& s : seats) n += !s.used && s.kept_for >= 0 ? 1 : 0;
    return n;
  }
};
