#include "Login_Reply.h"

#include "base/Game_Log.h"

namespace {
using u8 = unsigned char;
using u16 = unsigned short;
// Bytes after the notices: event values, two words, lobby counters, update value.
constexpr int kTail = 4 * 4 + 2 * 2 + 4 * 4 + 4;
}  // namespace

void g_Write_Login_Reply(PN_Packet& p, const Login_Reply& r, const Server_Config& cfg) {
  const Player_Row& pl = r.player;
  p << static_cast<u8>(0) << r.key << pl.player_index << pl.nick.c_str() << static_cast<u8>(pl.gender)
    << static_cast<u8>(pl.age) << static_cast<u8>(pl.area1) << static_cast<u8>(pl.area2)
    << static_cast<u8>(pl.level) << pl.exp << pl.exp_needed << pl.jewels << pl.money << pl.hearts
    << static_cast<u8>(pl.feel) << pl.status.c_str() << static_cast<u16>(pl.grade) << static_cast<u16>(pl.wins)
    << static_cast<u16>(0) << static_cast<u16>(0) << static_cast<u8>(pl.review) << r.gift_cooldown
    << r.heart_timer << 0.0f;
  for (int i = 0; i < 4; ++i) p << 0;  // player values A to D
  p << cfg.ox_room_capacity << static_cast<int>(r.friends.size());
  for (const Friend_Entry& f : r.friends) g_Write_Friend_Entry(p, f);
  for (int i = 0; i < 7; ++i) p << pl.buy_level[i] << pl.wear[i];
  p << static_cast<u8>(cfg.ox_question_seconds) << static_cast<u8>(cfg.ox_answer_seconds);
  for (const Shop_Row& s : cfg.shop) {
    p << s.money_amount << s.money_price << s.heart_amount << s.heart_price << static_cast<u16>(0) << 0.0f
      << static_cast<u16>(s.jewel_amount) << s.jewel_price;
  }
  int room = PN_Packet::kMaxPayload - p.Get_Length() - 4 - kTail;
  int count = 0;
  for (const std::string& n : cfg.notices) {
    const int size = static_cast<int>(n.size()) + 1;
    if (size > room) break;
    room -= size;
    ++count;
  }
  if (count < static_cast<int>(cfg.notices.size())) {
    g_Log("login reply: %d of %zu notices left out, the frame is full", static_cast<int>(cfg.notices.size()) - count,
          cfg.notices.size());
  }
  p << count;
  for (int i = 0; i < count; ++i) p << cfg.notices[static_cast<std::size_t>(i)].c_str();
  for (int e : r.events) p << e;
  p << static_cast<u16>(cfg.settings_word) << static_cast<u16>(cfg.max_hearts);
  for (int c : r.lobby_counters) p << c;
  p << 0;  // update value
}
