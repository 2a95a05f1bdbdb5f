// Ox_Game: the question cycle of a room, its rewards, stop and continue, and
// the O/X moves.
#include <algorithm>
#include <climits>
#include <cmath>

#include "Game_Logic.h"
#include "Ox_Game.h"
#include "Ox_Rewards.h"
#include "Server_Message_Io.h"
#include "base/Game_Log.h"

namespace {
// The field where an avatar may stand (fractions of the world width and the
// screen height); the O half ends at 0.375.
constexpr float kMinX = 0.02f, kMaxX = 0.98f, kSplitX = 0.375f, kMinXOfX = 0.38f;
constexpr float kMinY = 0.13f, kMaxY = 0.55f;
}  // namespace

// Resets the per-game state and hands over to Ask. r.used gets one flag per bank question because
// Ask writes it at the index that Pick returns, and Pick treats indices past the end of a shorter
// vector as unused.
void Ox_Game::Begin_Game(Ox_Room& r) {
  r.asked = 0;
  r.used.assign(m_Bank.Size(), false);
  for (Ox_Seat& s : r.seats) {
    s.streak = s.lost_streak = 0;
    if (s.used && s.bot) Plan_Bot(r, s);
  }
  g_Log("ox: room %d: the game starts", r.number);
  Ask(r);
}

// Opens the next question. An exhausted bank is an ordinary way for a game to finish: Pick gives
// -1 and End_Game pays the standing streaks before the room goes back to waiting.
void Ox_Game::Ask(Ox_Room& r) {
  const int q = m_Bank.Pick(r.used, m_Rng);
  if (q < 0) {
    g_Log("ox: room %d: no question left in the bank", r.number);
    End_Game(r);
    return;
  }
  r.used[static_cast<std::size_t>(q)] = true;
  ++r.asked;
  r.question = q;
  r.phase = Ox_Phase::Question;
  const double now = m_Clock();
  r.phase_end = now + m_Config.ox_question_seconds;
  const Ox_Question& question = m_Bank.At(static_cast<std::size_t>(q));
  for (Ox_Seat& s : r.seats) {
    // Fixes who takes part in this question. A seat announced later stays unasked, so Reveal
    // passes over it and its streak neither grows nor breaks.
    s.asked = s.used && s.announced;
    s.lost_streak = 0;  // a continue is only offered until the next question
    s.bot_move_at = -1;
  }
  Msg_SC_Quiz out;
  out.m_Kind = WIRE_QUIZ_QUESTION;
  out.m_Question = question.text;
  out.m_Category = question.category;
  out.m_Answer = question.answer_o ? WIRE_OX_SIDE_O : WIRE_OX_SIDE_X;
  Broadcast(r, out);
  for (std::size_t i = 0; i < r.seats.size(); ++i) {
    Ox_Seat& s = r.seats[i];
    if (s.used && s.bot && s.asked) {
      // The lower limit of 0.6 keeps the range valid for the distribution, whose upper bound must
      // not fall below 0.5. With 10 seconds per question a bot moves between 0.5 and 8 seconds in;
      // with half a second the range becomes 0.5 to 0.6.
      const double latest = std::max(0.6, m_Config.ox_question_seconds * 0.8);
      s.bot_move_at = now + std::uniform_real_distribution<double>(0.5, latest)(m_Rng);
      // The draw covers 1 to 100 inclusive, so a setting of 0 never comes out right and 100 always
      // does.
      s.bot_right = std::uniform_int_distribution<int>(1, 100)(m_Rng) <= m_Config.ox_bot_right_percent;
    }
  }
}

// Closes the question that Ask opened. r.question must still be its bank index, since End_Game
// sets it to -1. What counts is the side each seat stands on at this moment, so the last accepted
// move decides.
void Ox_Game::Reveal(Ox_Room& r) {
  const bool answer_o = m_Bank.At(static_cast<std::size_t>(r.question)).answer_o;
  r.phase = Ox_Phase::Answer;
  r.phase_end = m_Clock() + m_Config.ox_answer_seconds;
  for (std::size_t i = 0; i < r.seats.size(); ++i) {
    if (r.seats[i].used && r.seats[i].asked) Judge(r, static_cast<int>(i), answer_o);
  }
  for (std::size_t i = 0; i < r.seats.size(); ++i) {
    if (r.seats[i].used && r.seats[i].bot && r.seats[i].asked) Bot_After_Answer(r, static_cast<int>(i));
  }
}

// Settles one seat: streak first, then experience, then the messages. Clearing asked keeps the
// seat from being judged twice for one question.
void Ox_Game::Judge(Ox_Room& r, int seat, bool answer_o) {
  Ox_Seat& s = r.seats[static_cast<std::size_t>(seat)];
  s.asked = false;
  const int before = s.streak;
  // Compares two truths, so standing on X when the answer is X gives false == false, which is
  // right.
  const bool right = (s.side == WIRE_OX_SIDE_O) == answer_o;
  if (right) {
    s.streak = std::min(s.streak + 1, 0xffff);  // the stop answer carries the streak as a word
  } else {
    // Sets the ended streak aside for Grade_Continue, which can restore it until the next Ask. A
    // wrong answer on an empty streak stores 0, and that leaves nothing to buy back.
    s.lost_streak = s.streak;
    s.streak = 0;
  }
  const int gain = right ? m_Config.ox_exp_per_right : 0;
  int levels = 0;
  if (s.bot) {
    // A bot has no database row here: its level and experience live in the seat, and the threshold
    // is worked out afresh from the level. For a player the row is the source and the seat
    // receives a copy.
    int needed = g_Ox_Exp_Needed(m_Config, s.level);
    levels = g_Ox_Add_Exp(m_Config, s.level, s.exp, needed, gain);
  } else {
    Game_Connection* c = Connection_Of(s);
    Player_Row p;
    if (m_Db.Load_Player(s.player_index, p) != Db_Result::Ok) {
      g_Log("ox: room %d: player %d not judged, the database failed", r.number, s.player_index);
      return;
    }
    levels = g_Ox_Add_Exp(m_Config, p.level, p.exp, p.exp_needed, gain);
    if (gain > 0 && m_Db.Save_Player(p) != Db_Result::Ok) {
      g_Log("ox: room %d: experience of player %d not saved", r.number, s.player_index);
    }
    s.exp = p.exp;
    s.level = p.level;
    if (c != nullptr) {
      Msg_SC_Quiz out;
      out.m_Kind = WIRE_QUIZ_ANSWER;
      out.m_Exp_Gain = gain;
      out.m_Level = static_cast<uint8_t>(std::clamp(p.level, 0, 255));
      out.m_Exp = p.exp;
      out.m_Exp_Max = p.exp_needed;
      out.m_Grade_Step = before;
      // With 10 gold per step, a right answer that makes the streak 3 sends base 60 and range 40,
      // because four steps are worth 100. A wrong answer sends base 0 and range 10, the worth of a
      // first step, with the price taken from the streak just lost.
      const int base = right ? g_Ox_Pot(m_Config, s.streak) : 0;
      const int next = g_Ox_Pot(m_Config, s.streak + 1);
      out.m_Gold_Base = base;
      out.m_Gold_Range = next - g_Ox_Pot(m_Config, s.streak);
      out.m_Continue_Price = g_Ox_Continue_Price(m_Config, right ? s.streak : s.lost_streak);
      g_Send_Server_Message(m_Hub, *c, out);
    }
  }
  if (levels > 0) {
    Msg_SC_Level_Up up;
    up.m_Seat = seat;
    Broadcast(r, up);
  }
}

// Turns the seat's streak into gold. The streak is zeroed before the payment, so one run cannot be
// paid twice. A bot or an empty streak counts as success without touching the database or sending
// anything.
bool Ox_Game::Collect(Ox_Room& r, int seat) {
  Ox_Seat& s = r.seats[static_cast<std::size_t>(seat)];
  const int steps = s.streak;
  s.streak = 0;
  if (s.bot || steps <= 0) return true;
  Player_Row p;
  if (m_Db.Load_Player(s.player_index, p) != Db_Result::Ok) return false;
  // The sum is made in long long and capped, since a large balance plus the pot could overflow an
  // int.
  p.money = static_cast<int>(std::min<long long>(INT_MAX, static_cast<long long>(p.money) + g_Ox_Pot(m_Config, steps)));
  if (m_Db.Save_Player(p) != Db_Result::Ok) return false;
  g_Log("ox: room %d: player %d collects %d gold for %d steps", r.number, s.player_index, g_Ox_Pot(m_Config, steps),
        steps);
  // The gold is already saved at this point; a player without a connection only misses the
  // message.
  if (Game_Connection* c = Connection_Of(s)) {
    Msg_SC_Grade_Stop out;
    out.m_Grade_Step = static_cast<uint16_t>(steps);
    out.m_Money = p.money;
    g_Send_Server_Message(m_Hub, *c, out);
  }
  return true;
}

void Ox_Game::End_Game(Ox_Room& r) {
  for (std::size_t i = 0; i < r.seats.size(); ++i) {
    Ox_Seat& s = r.seats[i];
    if (!s.used) continue;
    // Collect has to run before the resets below, because it reads the streak they clear. A failed
    // payment is logged and the remaining seats are still paid.
    if (!Collect(r, static_cast<int>(i)))
      g_Log("ox: room %d: gold of seat %zu not paid, the database failed", r.number, i);
    s.streak = s.lost_streak = 0;
    s.asked = false;
  }
  r.phase = Ox_Phase::Waiting;
  r.question = -1;
  g_Log("ox: room %d: the game ended after %d questions", r.number, r.asked);
  Msg_SC_Quiz over;
  over.m_Kind = WIRE_QUIZ_WAITING;
  Broadcast(r, over);
  if (r.host >= 0) {  // the host's start button comes back with the waiting room
    Msg_SC_Room_Admin admin;
    admin.m_Seat = r.host;
    Broadcast(r, admin);
  }
}

Handle_Result Ox_Game::Start(Game_Connection& c, const Msg_CS_MC_Start& m) {
  const Where w = Find(c);
  // The null test comes first because the other conditions read the room. A refusal is only logged
  // and still returns Ok.
  if (w.room == nullptr || w.room->host != w.seat || w.room->phase != Ox_Phase::Waiting || m.m_Start != 1) {
    g_Log("ox: connection %llu: start refused (not the host of a waiting room)", cid(c));
    return Handle_Result::Ok;
  }
  if (!m_Has_Bank) {
    g_Log("ox: room %d: no questions are loaded; the game cannot start", w.room->number);
    return Handle_Result::Ok;
  }
  Begin_Game(*w.room);
  return Handle_Result::Ok;
}

// ---- moves ----

void Ox_Game::Move(Ox_Room& r, int seat, uint8_t side, float x, float y) {
  Ox_Seat& s = r.seats[static_cast<std::size_t>(seat)];
  s.side = side == WIRE_OX_SIDE_O ? WIRE_OX_SIDE_O : WIRE_OX_SIDE_X;
  // Position is forced into the half of the chosen side, so the two cannot disagree: x 0.9 with
  // side O becomes 0.375, and x 0.1 with side X becomes 0.38.
  s.x = s.side == WIRE_OX_SIDE_O ? std::clamp(x, kMinX, kSplitX) : std::clamp(x, kMinXOfX, kMaxX);
  s.y = std::clamp(y, kMinY, kMaxY);
  Msg_SC_OX_Select out;
  out.m_Seat = seat;
  out.m_Side = s.side;
  out.m_X = s.x;
  out.m_Y = s.y;
  Broadcast(r, out);
}

Handle_Result Ox_Game::Select(Game_Connection& c, const Msg_CS_OX_Select& m) {
  const Where w = Find(c);
  if (w.room == nullptr || !w.room->seats[static_cast<std::size_t>(w.seat)].announced) {
    g_Log("ox: connection %llu: O/X move outside a room; ignored", cid(c));
    return Handle_Result::Ok;
  }
  // Infinities and NaN are stopped here because the clamps in Move would let a NaN through to the
  // whole room.
  if (m.m_Side > 1 || !std::isfinite(m.m_X) || !std::isfinite(m.m_Y)) {
    g_Log("ox: connection %llu: O/X move with side %u or a position that is not a number; ignored", cid(c), m.m_Side);
    return Handle_Result::Ok;
  }
  Move(*w.room, w.seat, m.m_Side, m.m_X, m.m_Y);
  return Handle_Result::Ok;
}

// ---- stop and continue ----

Handle_Result Ox_Game::Grade_Stop(Game_Connection& c) {
  const Where w = Find(c);
  // Collect sends no answer for an empty streak, so that case is kept out of it and gets its own
  // reply below, with the unchanged balance.
  if (w.room != nullptr && w.room->seats[static_cast<std::size_t>(w.seat)].streak > 0) {
    return Collect(*w.room, w.seat) ? Handle_Result::Ok : Handle_Result::Db_Error;
  }
  Player_Row p;
  if (m_Db.Load_Player(c.player_index, p) != Db_Result::Ok) return Handle_Result::Db_Error;
  Msg_SC_Grade_Stop out;
  out.m_Result = 1;  // nothing to collect
  out.m_Money = p.money;
  g_Send_Server_Message(m_Hub, c, out);
  return Handle_Result::Ok;
}

// Sells back the streak that Judge set aside. The reply carries the jewel balance whether the
// streak was kept, there was nothing to keep, or the jewels did not suffice; a database failure
// returns without a reply.
Handle_Result Ox_Game::Grade_Continue(Game_Connection& c) {
  const Where w = Find(c);
  Player_Row p;
  if (m_Db.Load_Player(c.player_index, p) != Db_Result::Ok) return Handle_Result::Db_Error;
  Msg_SC_Grade_Continue out;
  Ox_Seat* s = w.room != nullptr ? &w.room->seats[static_cast<std::size_t>(w.seat)] : nullptr;
  const int price = s != nullptr ? g_Ox_Continue_Price(m_Config, s->lost_streak) : 0;
  if (s == nullptr || s->lost_streak <= 0) {
    out.m_Result = 2;  // nothing to keep
  } else if (p.jewels < price) {
    out.m_Result = 1;
  } else {
    p.jewels -= price;
    // The payment is saved before the streak comes back, so a failed save leaves the seat as it
    // was, with the offer still open.
    if (m_Db.Save_Player(p) != Db_Result::Ok) return Handle_Result::Db_Error;
    g_Log("ox: room %d: player %d pays %d jewels to keep a streak of %d", w.room->number, p.player_index, price,
          s->lost_streak);
    s->streak = s->lost_streak;
    // Clearing the offer makes a repeated request end in result 2 instead of charging again.
    s->lost_streak = 0;
  }
  out.m_Jewels = p.jewels;
  g_Send_Server_Message(m_Hub, c, out);
  return Handle_Result::Ok;
}
