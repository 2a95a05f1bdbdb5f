/*
 * Turns a player's row, the login timers and the server's configuration into the login answer. The
 * message is filled field by field first, then encoded once to measure it, and the payload bytes
 * still unused are given to the configured notices. The second function encodes the finished
 * message into the caller's packet.
 */
#include "Login_Reply.h"

#include "base/Game_Log.h"

Msg_SC_Login g_Login_Reply_Message(const Login_Reply& r, const Server_Config& cfg) {
  Msg_SC_Login m;
  const Player_Row& pl = r.player;
  Wire_Login_Player& out = m.m_Player;
  out.m_Key = r.key;
  out.m_Player_Index = pl.player_index;
  out.m_Nick = pl.nick;
  out.m_Gender = static_cast<uint8_t>(pl.gender);
  out.m_Age = static_cast<uint8_t>(pl.age);
  out.m_Area1 = static_cast<uint8_t>(pl.area1);
  out.m_Area2 = static_cast<uint8_t>(pl.area2);
  out.m_Level = static_cast<uint8_t>(pl.level);
  out.m_Exp = pl.exp;
  out.m_Exp_Max = pl.exp_needed;
  out.m_Jewel = pl.jewels;
  out.m_Money = pl.money;
  out.m_Heart = pl.hearts;
  out.m_Feel = static_cast<uint8_t>(pl.feel);
  out.m_Status = pl.status;
  out.m_Grade[0] = static_cast<uint16_t>(pl.grade);
  out.m_Grade[1] = static_cast<uint16_t>(pl.wins);
  out.m_Review = static_cast<uint8_t>(pl.review);
  out.m_Heart_Gift_Time = r.gift_cooldown;
  out.m_Heart_Time = r.heart_timer;
  out.m_OX_Room_Capacity = cfg.ox_room_capacity;
  // Ties the two limits at compile time: the loop below does not look at what push_back returns,
  // so a longer list could lose friends unnoticed.
  static_assert(FRIEND_LIMIT == WIRE_LOGIN_FRIEND_MAX, "the reply carries the whole friend list");
  for (const Friend_Entry& f : r.friends) m.m_Friends.push_back(g_Wire_Friend_Entry(f));
  for (int i = 0; i < WIRE_AVATAR_PARTS; ++i) m.m_Shop.m_Avatar[i] = {pl.buy_level[i], pl.wear[i]};
  m.m_Shop.m_OX_Question_Seconds = static_cast<uint8_t>(cfg.ox_question_seconds);
  m.m_Shop.m_OX_Answer_Seconds = static_cast<uint8_t>(cfg.ox_answer_seconds);
  for (int i = 0; i < WIRE_SHOP_PACKS; ++i) {
    const Shop_Row& s = cfg.shop[static_cast<std::size_t>(i)];
    Wire_Shop_Pack& pack = m.m_Shop.m_Pack[i];
    pack.m_Money_Amount = s.money_amount;
    pack.m_Money_Price = s.money_price;
    pack.m_Heart_Amount = s.heart_amount;
    pack.m_Heart_Price = s.heart_price;
    pack.m_Jewel_Amount = static_cast<uint16_t>(s.jewel_amount);
    pack.m_Jewel_Price = s.jewel_price;
  }
  // Copied by position, so the order given beside the arrays in Login_Reply is the order on the
  // wire.
  for (int i = 0; i < 4; ++i) {
    m.m_Tail.m_Event[i] = r.events[i];
    m.m_Tail.m_Lobby_Count[i] = r.lobby_counters[i];
  }
  m.m_Tail.m_Settings_Word = static_cast<uint16_t>(cfg.settings_word);
  m.m_Tail.m_Max_Heart = static_cast<uint16_t>(cfg.max_hearts);

  // The notices take the room the rest leaves in the frame, in order.
  PN_Packet without_notices;
  // A trial encoding while the notice list is still empty; its length is what everything else
  // costs.
  m.Encode(without_notices);
  int room = PN_Packet::kMaxPayload - without_notices.Get_Length();
  for (const std::string& n : cfg.notices) {
    // A notice costs its text plus one byte. With 10 bytes of room, a 4-letter notice takes 5; a
    // 6-letter one then needs 7 and ends the loop, even if a shorter one follows.
    const int size = static_cast<int>(n.size()) + 1;
    if (size > room || m.m_Notices.full()) break;
    room -= size;
    m.m_Notices.push_back(Wire_Notice(n));  // notices hold at most 255 bytes, as the field
  }
  // The loop stops at the first notice that does not fit, so the difference in sizes is exactly
  // the tail that was dropped.
  if (m.m_Notices.size() < cfg.notices.size()) {
    g_Log("login reply: %d of %zu notices left out, the frame is full",
          static_cast<int>(cfg.notices.size() - m.m_Notices.size()), cfg.notices.size());
  }
  return m;
}

void g_Write_Login_Reply(PN_Packet& p, const Login_Reply& r, const Server_Config& cfg) {
  g_Login_Reply_Message(r, cfg).Encode(p);
}
