// Ox_Game: bot players. A bot is an ordinary seat to every client (it is
// announced with a name and an avatar, it walks, it chats); it has no
// connection and no database row, and its progress lasts as long as its seat.
#include <algorithm>
#include <iterator>

#include "Ox_Game.h"
#include "base/Game_Log.h"

namespace {

constexpr int kBotIndexBase = 1000000000;  // bot player indexes: never an account's
constexpr int kBotChatPercent = 15;        // chance of a chat line after an answer
constexpr int kBotContinueFrom = 3;        // a bot pays to keep a streak of at least this

const char* const kBotNames[] = {"Rina",  "Dodi", "Sari",    "Agus", "Wulan", "Bayu",
                                 "Putri", "Eko",  "Lestari", "Joko", "Indah", "Fajar"};
const char* const kBotLines[] = {"Halo semua!",  "Ayo semangat!",     "Wah, susah juga ya", "Aku yakin benar",
                                 "Hampir saja!", "AVATAR_FEEL_HAPPY", "AVATAR_FEEL_SAD",    "AVATAR_FEEL_ANGRY"};

}  // namespace

void Ox_Game::Fill_Bots(Ox_Room& r) {
  const int want = std::min(m_Config.ox_bots_until_players, static_cast<int>(r.seats.size()));
  while (r.Humans() > 0 && r.Players() < want) {
    if (Seat_Bot(r) < 0) break;
  }
}

int Ox_Game::Seat_Bot(Ox_Room& r) {
  auto free = std::find_if(r.seats.begin(), r.seats.end(), [](const Ox_Seat& s) { return !s.used; });
  if (free == r.seats.end()) return -1;
  const int seat = static_cast<int>(free - r.seats.begin());
  Ox_Seat& s = *free;
  s = Ox_Seat{};
  s.used = s.announced = s.bot = true;
  s.player_index = kBotIndexBase + (m_Next_Bot++ % 100000000);
  s.name = kBotNames[std::uniform_int_distribution<std::size_t>(0, std::size(kBotNames) - 1)(m_Rng)];
  s.gender = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 1)(m_Rng));
  s.level = std::uniform_int_distribution<int>(1, 20)(m_Rng);
  Place(s, seat);
  Plan_Bot(r, s);
  g_Log("ox: room %d: bot %s takes seat %d", r.number, s.name.c_str(), seat);
  Msg_SC_Room_In_Other in;
  in.m_Player = Entry(r, seat);
  Broadcast(r, in);
  return seat;
}

void Ox_Game::Plan_Bot(Ox_Room&, Ox_Seat& s) {
  s.bot_jewels = 3;
  s.bot_stop_at = std::uniform_int_distribution<int>(3, 8)(m_Rng);
}

void Ox_Game::Run_Bots(Ox_Room& r, double now) {
  const bool answer_o = m_Bank.At(static_cast<std::size_t>(r.question)).answer_o;
  for (std::size_t i = 0; i < r.seats.size(); ++i) {
    Ox_Seat& s = r.seats[i];
    if (!s.used || !s.bot || s.bot_move_at < 0 || now < s.bot_move_at) continue;
    s.bot_move_at = -1;
    const bool go_o = s.bot_right == answer_o;
    const float x = go_o ? std::uniform_real_distribution<float>(0.05f, 0.33f)(m_Rng)
                         : std::uniform_real_distribution<float>(0.42f, 0.95f)(m_Rng);
    const float y = std::uniform_real_distribution<float>(0.15f, 0.5f)(m_Rng);
    Move(r, static_cast<int>(i), go_o ? WIRE_OX_SIDE_O : WIRE_OX_SIDE_X, x, y);
  }
}

void Ox_Game::Bot_After_Answer(Ox_Room& r, int seat) {
  Ox_Seat& s = r.seats[static_cast<std::size_t>(seat)];
  if (s.streak > 0 && s.streak >= s.bot_stop_at) {
    Collect(r, seat);
    s.bot_stop_at = std::uniform_int_distribution<int>(3, 8)(m_Rng);
  } else if (s.lost_streak >= kBotContinueFrom && s.bot_jewels > 0) {
    --s.bot_jewels;
    s.streak = s.lost_streak;
    s.lost_streak = 0;
  }
  if (std::uniform_int_distribution<int>(1, 100)(m_Rng) <= kBotChatPercent) Bot_Chat(r, seat);
}

void Ox_Game::Bot_Chat(Ox_Room& r, int seat) {
  Msg_SC_Chat out;
  out.m_Seat = seat;
  out.m_Text = kBotLines[std::uniform_int_distribution<std::size_t>(0, std::size(kBotLines) - 1)(m_Rng)];
  Broadcast(r, out);
}
