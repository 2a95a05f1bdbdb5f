// Quiz_Game: the question cycle of a room, the choices, the scores, the
// winners and their rewards, and the single room's start.
#include <algorithm>
#include <climits>
#include <cmath>

#include "Game_Logic.h"
#include "Ox_Rewards.h"
#include "Quiz_Game.h"
#include "Server_Message_Io.h"
#include "base/Game_Log.h"

namespace {
// Reward holds the stored win count at this cap and clamps it again before the cast to 16 bits.
constexpr int kQuizMaxWins = 0xffff;  // the wins travel as a word
// Sums are built in long long and pinned to the int range here, so a total past 2147483647 stays
// there instead of wrapping to a negative number.
int quiz_clamp_int(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }
}  // namespace

// With `only` set, one connection is told; otherwise the whole room hears it. The seconds travel
// in one byte, so 300 goes out as 255 and a negative value as 0.
void Quiz_Game::Send_State(Quiz_Room& r, uint8_t state, int seconds, Game_Connection* only) {
  Msg_SC_Couple_Quiz m;
  m.m_State = state;
  m.m_Seconds = static_cast<uint8_t>(std::clamp(seconds, 0, 255));
  if (only != nullptr) {
    g_Send_Server_Message(m_Hub, *only, m);
  } else {
    Broadcast(r, m);
  }
}

// Resets the room for a new game but asks nothing yet: Run_Phase calls Ask once kStartSeconds have
// passed. Without a question bank it returns early and the room stays in Waiting.
void Quiz_Game::Begin_Game(Quiz_Room& r) {
  if (!m_Has_Bank) {
    g_Log("quiz: room %d: no questions are loaded; the game cannot start", r.number);
    return;
  }
  r.asked = 0;
  r.question = -1;
  // One flag per bank question, sized afresh because Ask indexes it with the bank index that Pick
  // returns.
  r.used.assign(m_Bank.Size(), false);
  // Run_Phase looks at this time only while Waiting, so one left set would still be pending when
  // the game is over.
  r.bot_join_at = -1;
  for (Quiz_Seat& s : r.seats) {
    s.score = s.rights = 0;
    s.choice = 0;
  }
  r.phase = Quiz_Phase::Starting;
  r.phase_end = m_Clock() + kStartSeconds;
  g_Log("quiz: room %d: the game starts with %d players", r.number, r.Players());
  Send_State(r, WIRE_COUPLE_STARTING, kStartSeconds);
}

// Opens the next question. When Pick finds none left, the game ends early and is paid by the
// scores reached so far.
void Quiz_Game::Ask(Quiz_Room& r) {
  const int q = m_Bank.Pick(r.used, m_Rng);
  if (q < 0) {
    g_Log("quiz: room %d: no question left in the bank", r.number);
    End_Game(r);
    return;
  }
  r.used[static_cast<std::size_t>(q)] = true;
  r.question = q;
  // Read once, so the deadline and the bots' plan count from the same moment.
  const double now = m_Clock();
  r.phase = Quiz_Phase::Question;
  r.phase_end = now + m_Config.quiz_question_seconds;
  // Reveal takes 0 as no answer; a choice left from the previous question would be scored again.
  for (Quiz_Seat& s : r.seats) s.choice = 0;
  const Quiz_Question& question = m_Bank.At(static_cast<std::size_t>(q));
  Msg_SC_Couple_Quiz m;
  m.m_State = WIRE_COUPLE_QUESTION;
  m.m_Seconds = static_cast<uint8_t>(m_Config.quiz_question_seconds);
  m.m_Number = static_cast<uint8_t>(std::min(r.asked, 255));  // 0-based; the room shows it + 1
  m.m_Question = question.text;
  m.m_Category = question.category;
  for (std::size_t i = 0; i < question.choices.size(); ++i) m.m_Answers[i] = question.choices[i];
  // Raised after the message took the old value, so the first question travels as 0 while `asked`
  // becomes 1. Run_Phase compares this count with the questions per game.
  ++r.asked;
  Plan_Bot_Choices(r, now);
  Broadcast(r, m);
}

// A later choice in the same question replaces the earlier one together with its time bonus, so
// changing one's mind costs seconds.
void Quiz_Game::Choose(Quiz_Room& r, int seat, uint8_t choice, double now) {
  Quiz_Seat& s = r.seats[static_cast<std::size_t>(seat)];
  s.choice = choice;
  // Whole seconds left, rounded down: with phase_end 100 and now 92.4, 7.6 becomes 7. A choice
  // after the deadline gets 0, not a negative bonus.
  s.choice_seconds = std::max(0, static_cast<int>(std::floor(r.phase_end - now)));
}

// Closes the question: sends the choices, adds the points, then sends the answer with the new
// totals. r.question must be a valid bank index, as Ask leaves it.
void Quiz_Game::Reveal(Quiz_Room& r) {
  const uint8_t answer = m_Bank.At(static_cast<std::size_t>(r.question)).answer;
  // Everyone's final choice first, so each room shows the others right or wrong.
  for (int i = 0; i < WIRE_COUPLE_SEATS; ++i) {
    Quiz_Seat& s = r.seats[static_cast<std::size_t>(i)];
    if (!s.used || s.choice == 0) continue;
    Msg_SC_Couple_Select choice;
    choice.m_Seat = i;
    choice.m_Choice = s.choice;
    Broadcast(r, choice);
    if (s.choice == answer) {
      // The seconds left are added to the fixed points: at 10 points per right answer, a choice
      // made with 7 seconds left earns 17.
      s.score = quiz_clamp_int(static_cast<long long>(s.score) + m_Config.quiz_points_per_right + s.choice_seconds);
      ++s.rights;
    }
  }
  r.phase = Quiz_Phase::Answer;
  r.phase_end = m_Clock() + m_Config.quiz_answer_seconds;
  Msg_SC_Couple_Quiz m;
  m.m_State = WIRE_COUPLE_ANSWER;
  m.m_Seconds = static_cast<uint8_t>(m_Config.quiz_answer_seconds);
  m.m_Answer = answer;
  for (int i = 0; i < WIRE_COUPLE_SEATS; ++i) m.m_Scores[i] = r.seats[static_cast<std::size_t>(i)].score;
  Broadcast(r, m);
}

// Ties have several winners. In a team room seats 0 and 1 play seats 2 and 3: 30 + 20 against 50 +
// 0 makes all four win. In a single room each seated player with the best score wins.
std::array<bool, WIRE_COUPLE_SEATS> Quiz_Game::Winners(const Quiz_Room& r) const {
  std::array<bool, WIRE_COUPLE_SEATS> won{};
  // Widened before the team sums, since two scores near the int limit would overflow when added as
  // int.
  const auto score = [&](int i) { return static_cast<long long>(r.seats[static_cast<std::size_t>(i)].score); };
  if (r.Team()) {
    const long long first = score(0) + score(1), second = score(2) + score(3);
    won[0] = won[1] = first >= second;
    won[2] = won[3] = second >= first;
  } else {
    long long best = LLONG_MIN;
    for (int i = 0; i < WIRE_COUPLE_SEATS; ++i)
      if (r.seats[static_cast<std::size_t>(i)].used) best = std::max(best, score(i));
    // The `used` test matters here too: a free seat's score could equal the best one.
    for (int i = 0; i < WIRE_COUPLE_SEATS; ++i) won[i] = r.seats[static_cast<std::size_t>(i)].used && score(i) == best;
  }
  return won;
}

// Loads the player's row, adds gold, a win and experience, and saves it. False means the load or
// the save failed, and then the player is sent no result.
bool Quiz_Game::Reward(Quiz_Room& r, int seat, bool winner) {
  const Quiz_Seat& s = r.seats[static_cast<std::size_t>(seat)];
  Player_Row p;
  if (m_Db.Load_Player(s.player_index, p) != Db_Result::Ok) return false;
  // Right answers pay even the losers: at 10 gold each and 100 for winning, 5 right answers give a
  // winner 150 and a loser 50.
  const long long gold =
      static_cast<long long>(m_Config.quiz_gold_per_right) * s.rights + (winner ? m_Config.quiz_win_gold : 0);
  p.money = quiz_clamp_int(static_cast<long long>(p.money) + gold);
  if (winner) p.wins = std::min(p.wins + 1, kQuizMaxWins);
  const long long exp_gain = static_cast<long long>(m_Config.quiz_exp_per_right) * s.rights;
  g_Ox_Add_Exp(m_Config, p.level, p.exp, p.exp_needed, quiz_clamp_int(exp_gain));
  // Saved before the message goes out, so the client is shown only money that is already stored.
  if (m_Db.Save_Player(p) != Db_Result::Ok) return false;
  g_Log("quiz: room %d: player %d %s with %d right answers, %lld gold", r.number, s.player_index,
        winner ? "wins" : "loses", s.rights, gold);
  // A player without a connection has been paid by now and just misses the message.
  if (Game_Connection* c = Connection_Of(s)) {
    Msg_SC_Couple_Quiz m;
    m.m_State = WIRE_COUPLE_END;
    m.m_Reason = WIRE_COUPLE_END_NORMAL;
    m.m_Gold = quiz_clamp_int(gold);
    m.m_Money = p.money;
    m.m_Grade[0] = static_cast<uint16_t>(std::clamp(p.wins, 0, kQuizMaxWins));
    g_Send_Server_Message(m_Hub, *c, m);
  }
  return true;
}

// Winners are settled once, before anyone is paid, and a failed reward does not stop the next
// seat's. Bots count when the winners are found but get no reward. Scores stay in the seats until
// Begin_Game clears them.
void Quiz_Game::End_Game(Quiz_Room& r) {
  const std::array<bool, WIRE_COUPLE_SEATS> won = Winners(r);
  for (int i = 0; i < WIRE_COUPLE_SEATS; ++i) {
    const Quiz_Seat& s = r.seats[static_cast<std::size_t>(i)];
    if (!s.used || s.bot) continue;
    if (!Reward(r, i, won[static_cast<std::size_t>(i)]))
      g_Log("quiz: room %d: rewards of seat %d not paid, the database failed", r.number, i);
  }
  r.phase = Quiz_Phase::Waiting;
  r.question = -1;
  // The players leave when they close their result popups; a waiting state
  // sent now would only bring the host character over that popup and clear
  // the scores behind it. Whoever comes in later is told the room waits.
  g_Log("quiz: room %d: the game ended after %d questions", r.number, r.asked);
}

// Ends the game without Winners or Reward: nobody is paid for the questions answered so far.
void Quiz_Game::Call_Off(Quiz_Room& r) {
  g_Log("quiz: room %d: a player left; the team game is called off", r.number);
  r.phase = Quiz_Phase::Waiting;
  r.question = -1;
  Msg_SC_Couple_Quiz m;
  m.m_State = WIRE_COUPLE_END;
  m.m_Reason = WIRE_COUPLE_END_CALLED_OFF;
  Broadcast(r, m);
}

// Takes at most one phase change per call. Each new deadline counts from the clock at the change,
// so a late call delays the rest of the game rather than skipping a phase.
void Quiz_Game::Run_Phase(Quiz_Room& r, double now) {
  switch (r.phase) {
    case Quiz_Phase::Waiting:
      if (r.bot_join_at >= 0 && now >= r.bot_join_at) {
        Fill_Bots(r);
        // Only a full team room starts by itself; a single room filled with bots still waits for
        // its host's Start.
        if (r.Team() && r.Players() == WIRE_COUPLE_SEATS) Begin_Game(r);
      }
      return;
    case Quiz_Phase::Starting:
      if (now >= r.phase_end) Ask(r);
      return;
    case Quiz_Phase::Question:
      // Bots go before the deadline test, so a bot choice due by now is in place when Reveal
      // counts.
      Run_Bots(r, now);
      if (now >= r.phase_end) Reveal(r);
      return;
    case Quiz_Phase::Answer:
      if (now < r.phase_end) return;
      // With 10 questions per game, the tenth Ask raises `asked` to 10, and the game ends once
      // that answer has been shown.
      if (r.asked >= m_Config.quiz_questions_per_game) {
        End_Game(r);
      } else {
        Ask(r);
      }
      return;
  }
}

// Choices that come too late or are out of range are logged and dropped with Ok, not reported as
// bad input.
Handle_Result Quiz_Game::Select(Game_Connection& c, const Msg_CS_Couple_Select& m) {
  const Where w = Find(c);
  if (w.room == nullptr || w.room->phase != Quiz_Phase::Question) {
    g_Log("quiz: connection %llu: a choice outside a question; ignored", cid(c));
    return Handle_Result::Ok;
  }
  // Zero has to be refused as well, because a seat's choice of 0 means none.
  if (m.m_Choice < 1 || m.m_Choice > WIRE_COUPLE_ANSWERS) {
    g_Log("quiz: connection %llu: choice %u is not 1 to 4; ignored", cid(c), m.m_Choice);
    return Handle_Result::Ok;
  }
  Choose(*w.room, w.seat, m.m_Choice, m_Clock());
  Msg_SC_Couple_Select echo;  // to the chooser alone: the others see it with the answer
  echo.m_Seat = w.seat;
  echo.m_Choice = m.m_Choice;
  g_Send_Server_Message(m_Hub, c, echo);
  return Handle_Result::Ok;
}

// Refuses a running room too, since Begin_Game would wipe the scores of the game in progress.
Handle_Result Quiz_Game::Start(Game_Connection& c, const Msg_CS_Couple_Start& m) {
  const Where w = Find(c);
  if (w.room == nullptr || w.room->Team() || w.room->host != w.seat || w.room->Running() || m.m_Start != 1) {
    g_Log("quiz: connection %llu: start refused (not the host of a waiting single room)", cid(c));
    return Handle_Result::Ok;
  }
  // Bots are counted here, so a host with one bot has enough players.
  const int players = w.room->Players();
  if (players < 2) {
    g_Log("quiz: room %d: start refused, %d player seated (2 to 4 play)", w.room->number, players);
    return Handle_Result::Ok;
  }
  Begin_Game(*w.room);
  return Handle_Result::Ok;
}
