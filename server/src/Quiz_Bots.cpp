// Quiz_Game: bot players. A bot is an ordinary seat to every client (an entry
// with a name and an avatar, a choice shown with the answer); it has no
// connection and no database row, and sits only while a human is seated.
#include <algorithm>
#include <iterator>

#include "Quiz_Game.h"
#include "base/Game_Log.h"

namespace {

constexpr int kQuizBotIndexBase = 1100000000;  // bot player indexes: never an account's (nor an OX bot's)

const char* const kQuizBotNames[] = {"Rina",  "Dodi", "Sari",    "Agus", "Wulan", "Bayu",
                                     "Putri", "Eko",  "Lestari", "Joko", "Indah", "Fajar"};

}  // namespace

void Quiz_Game::Plan_Bots(Quiz_Room& r) {
  const int want = std::min(m_Config.quiz_bots_until_players, WIRE_COUPLE_SEATS);
  if (r.Running() || r.Humans() == 0 || r.Players() + r.Kept() >= want) return;
  r.bot_join_at = m_Clock() + m_Config.quiz_bot_join_seconds;
}

void Quiz_Game::Fill_Bots(Quiz_Room& r) {
  r.bot_join_at = -1;
  const int want = std::min(m_Config.quiz_bots_until_players, WIRE_COUPLE_SEATS);
  for (int i = 0; i < WIRE_COUPLE_SEATS && r.Humans() > 0 && r.Players() + r.Kept() < want; ++i) {
    Quiz_Seat& s = r.seats[static_cast<std::size_t>(i)];
    if (!s.Free_For_Player()) continue;
    s = Quiz_Seat{};
    s.used = s.bot = true;
    s.player_index = kQuizBotIndexBase + (m_Next_Bot++ % 100000000);
    s.name = kQuizBotNames[std::uniform_int_distribution<std::size_t>(0, std::size(kQuizBotNames) - 1)(m_Rng)];
    s.gender = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 1)(m_Rng));
    s.level = static_cast<uint8_t>(std::uniform_int_distribution<int>(1, 20)(m_Rng));
    std::fill(std::begin(s.wear_level), std::end(s.wear_level), uint8_t{1});
    g_Log("quiz: room %d: bot %s takes seat %d", r.number, s.name.c_str(), i);
    if (r.Team()) {
      Msg_SC_Couple_In_Other<Couple_Room::Team> in;
      in.m_Player = Entry<Couple_Room::Team>(r, i);
      Broadcast(r, in);
    } else {
      Msg_SC_Couple_In_Other<Couple_Room::Single> in;
      in.m_Player = Entry<Couple_Room::Single>(r, i);
      Broadcast(r, in);
    }
  }
}

void Quiz_Game::Plan_Bot_Choices(Quiz_Room& r, double now) {
  const double latest = std::max(0.6, m_Config.quiz_question_seconds * 0.8);
  for (Quiz_Seat& s : r.seats) {
    if (!s.used || !s.bot) continue;
    s.bot_choose_at = now + std::uniform_real_distribution<double>(0.5, latest)(m_Rng);
    s.bot_right = std::uniform_int_distribution<int>(1, 100)(m_Rng) <= m_Config.quiz_bot_right_percent;
  }
}

void Quiz_Game::Run_Bots(Quiz_Room& r, double now) {
  const uint8_t answer = m_Bank.At(static_cast<std::size_t>(r.question)).answer;
  for (int i = 0; i < WIRE_COUPLE_SEATS; ++i) {
    Quiz_Seat& s = r.seats[static_cast<std::size_t>(i)];
    if (!s.used || !s.bot || s.bot_choose_at < 0 || now < s.bot_choose_at) continue;
    s.bot_choose_at = -1;
    uint8_t choice = answer;
    if (!s.bot_right) {  // one of the three others
      const int k = std::uniform_int_distribution<int>(1, WIRE_COUPLE_ANSWERS - 1)(m_Rng);
      choice = static_cast<uint8_t>((answer - 1 + k) % WIRE_COUPLE_ANSWERS + 1);
    }
    Choose(r, i, choice, now);
  }
}
