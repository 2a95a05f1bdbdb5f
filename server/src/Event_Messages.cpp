// The event messages of Game_Logic: the store-review reward (once per
// player) and coupon codes (each once per player, a limited number of tries
// per player and hour). The daily attendance reward is credited at login.
#include <algorithm>
#include <string>

#include "Game_Connection.h"
#include "Game_Logic.h"
#include "Server_Message_Io.h"
#include "base/Game_Log.h"
#include "net/messages/Event_Codecs.h"

namespace {

// Stored in the player's row once the reward is given; it blocks a second one.
constexpr int kReviewRewarded = 1;

unsigned long long event_cid(const Game_Connection& c) { return static_cast<unsigned long long>(c.id); }

// Adds a reward without leaving the wire's int range or going below zero.
int add_clamped(int value, int delta) {
  // The sum is made in 64 bits so that it cannot overflow before the clamp. 2147483600 plus 100
  // gives 2147483647, and 5 plus -10 gives 0.
  return static_cast<int>(std::clamp(static_cast<long long>(value) + delta, 0LL, 2147483647LL));
}

}  // namespace

// The length must match exactly and only the characters 0 to 9 pass, so spaces and signs are
// refused. The coupon admin command uses the same test.
bool g_Is_Coupon_Code(const std::string& code) {
  return code.size() == WIRE_COUPON_DIGITS &&
         std::all_of(code.begin(), code.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

Handle_Result Game_Logic::On_Review(Game_Connection& c, const PN_Packet& frame) {
  Msg_CS_Review in;
  if (!g_Read_Client_Message(c, frame, in)) return Handle_Result::Bad_Input;
  Player_Row p;
  if (m_Db.Load_Player(c.player_index, p) != Db_Result::Ok) return Handle_Result::Db_Error;
  Msg_SC_Review out;
  // A configured reward of 0 or less turns the offer off. The client gets the same result code in
  // both cases; only the log tells them apart.
  if (m_Config.review_jewels <= 0 || p.review == kReviewRewarded) {
    out.m_Result = 1;
    g_Log("game: connection %llu: no review reward (%s)", event_cid(c),
          p.review == kReviewRewarded ? "given before" : "none offered");
    Send(c, out);
    return Handle_Result::Ok;
  }
  // The mark and the jewels go out in one Save_Player call, so neither is saved without the other.
  p.review = kReviewRewarded;
  p.jewels = add_clamped(p.jewels, m_Config.review_jewels);
  if (m_Db.Save_Player(p) != Db_Result::Ok) return Handle_Result::Db_Error;
  out.m_Jewels = p.jewels;
  Send(c, out);
  return Handle_Result::Ok;
}

Handle_Result Game_Logic::On_Coupon(Game_Connection& c, const PN_Packet& frame) {
  Msg_CS_Coupon in;
  if (!g_Read_Client_Message(c, frame, in)) return Handle_Result::Bad_Input;
  Msg_SC_Coupon out;
  // The length is given explicitly, so the code does not depend on a terminating zero in the wire
  // field.
  const std::string code(reinterpret_cast<const char*>(in.m_Code), WIRE_COUPON_DIGITS);
  // Checked before the try counter, so a malformed code costs the player no try.
  if (!g_Is_Coupon_Code(code)) {
    g_Log("game: connection %llu: a coupon code that is not 8 digits; refused", event_cid(c));
    out.m_Result = COUPON_BAD_INPUT;
    Send(c, out);
    return Handle_Result::Ok;
  }
  // With coupons switched off the answer is the same as for an unknown code, and no try is
  // counted.
  if (m_Config.coupon_switch != 1) {
    out.m_Result = COUPON_UNKNOWN;
    Send(c, out);
    return Handle_Result::Ok;
  }
  // Every try counts, so codes cannot be guessed by trying them all.
  if (!m_Coupon_Tries.Take(std::to_string(c.player_index), Now())) {
    g_Log_Limited("game: connection %llu: too many coupon tries this hour", event_cid(c));
    out.m_Result = COUPON_TOO_MANY;
    Send(c, out);
    return Handle_Result::Ok;
  }
  Coupon_Row coupon;
  const Db_Result found = m_Db.Find_Coupon(code, coupon);
  if (found == Db_Result::Error) return Handle_Result::Db_Error;
  // A disabled code is answered like one that does not exist.
  if (found != Db_Result::Ok || !coupon.enabled) {
    out.m_Result = COUPON_UNKNOWN;
    Send(c, out);
    return Handle_Result::Ok;
  }

  // The use record and the credit are committed together. If the credit fails, the rollback also
  // removes the use, so the player can try the code again.
  if (!m_Db.Begin()) return Handle_Result::Db_Error;
  const Db_Result used = m_Db.Use_Coupon(code, c.player_index, Now());
  if (used == Db_Result::Error) return m_Db.Rollback(), Handle_Result::Db_Error;
  if (used == Db_Result::Exists) {
    m_Db.Rollback();
    out.m_Result = COUPON_USED;
    Send(c, out);
    return Handle_Result::Ok;
  }
  // Loaded inside the transaction, after the use is recorded, so the reward is added to the
  // balance as it stands then.
  Player_Row p;
  if (m_Db.Load_Player(c.player_index, p) != Db_Result::Ok) return m_Db.Rollback(), Handle_Result::Db_Error;
  p.jewels = add_clamped(p.jewels, coupon.jewels);
  p.money = add_clamped(p.money, coupon.money);
  if (m_Db.Save_Player(p) != Db_Result::Ok || !m_Db.Commit()) return m_Db.Rollback(), Handle_Result::Db_Error;
  g_Log("game: connection %llu: coupon used (%d jewels, %d money)", event_cid(c), coupon.jewels, coupon.money);
  out.m_Jewels = p.jewels;
  out.m_Money = p.money;
  // The coupon's nominal amounts, which can exceed what the balance gained when the clamp cut it
  // off.
  out.m_Reward_Jewels = coupon.jewels;
  out.m_Reward_Money = coupon.money;
  Send(c, out);
  return Handle_Result::Ok;
}
