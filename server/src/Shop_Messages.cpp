// The shop messages of Game_Logic: jewel packs sold by the store (their
// receipts checked and credited once) and money and heart packs bought with
// jewels. Prices and amounts are the shop rows the login reply sends.
#include <algorithm>

#include "Game_Connection.h"
#include "Game_Logic.h"
#include "Server_Message_Io.h"
#include "Store_Receipt.h"
#include "base/Game_Log.h"
#include "net/messages/Post_Codecs.h"
#include "net/messages/Shop_Codecs.h"

namespace {

// Jewel and money balances are held in int, so this cap is the largest value a 32-bit signed int
// can hold.
constexpr long long kJewelCap = 2147483647LL;
constexpr int kPresentKind = 2;  // a present from a player
constexpr int kAttachJewels = 1;

unsigned long long shop_cid(const Game_Connection& c) { return static_cast<unsigned long long>(c.id); }

// The sum is made in long long, so it cannot overflow before it is clamped: 2147483600 plus 100
// under kJewelCap gives 2147483647, not a negative balance. A sum below zero becomes 0.
int add_capped(int value, long long amount, long long cap) {
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(value) + amount, 0, cap));
}

}  // namespace

// Indexes the shop without a check, so the caller must have limited pack to 0 up to SHOP_PACKS -
// 1. The bonus is cut to whole jewels: a pack of 50 at 15 percent gives 50 + 7 = 57.
int Game_Logic::Jewels_Of_Pack(int pack) const {
  const long long amount = m_Config.shop[static_cast<std::size_t>(pack)].jewel_amount;
  // The shop shows the event's bonus beside each pack: it is credited too.
  const long long bonus = static_cast<long long>(amount * m_Config.jewel_bonus_percent * 0.01);
  return static_cast<int>(std::min(kJewelCap, amount + bonus));
}

// A refusal is a normal outcome: it sets a result code, sends the reply and returns Ok. A database
// failure returns Db_Error with no reply. The tests run from the receipt itself to the buyer and
// then the recipient, so the first one that fails decides the code the client gets.
Handle_Result Game_Logic::On_Jewel_Buy(Game_Connection& c, const PN_Packet& frame) {
  Msg_CS_Jewel_Buy in;
  if (!g_Read_Client_Message(c, frame, in)) return Handle_Result::Bad_Input;
  Msg_SC_Jewel_Buy out;
  Player_Row me;
  if (m_Db.Load_Player(c.player_index, me) != Db_Result::Ok) return Handle_Result::Db_Error;

  Store_Receipt receipt;
  const Receipt_Check check =
      g_Check_Store_Receipt(m_Config.store_key, in.m_Receipt.view(), in.m_Signature.view(), receipt);
  const int pack = in.m_Pack;
  const int recipient = in.m_Recipient;
  Player_Row other;
  Db_Result other_found = Db_Result::Not_Found;
  // A negative recipient means the buyer keeps the jewels. Naming oneself skips the load, so
  // other_found stays Not_Found and the request ends as JEWEL_BUY_NO_RECIPIENT.
  if (recipient >= 0 && recipient != c.player_index) {
    other_found = m_Db.Load_Player(recipient, other);
    if (other_found == Db_Result::Error) return Handle_Result::Db_Error;
  }

  if (check == Receipt_Check::No_Key) {
    g_Log("game: connection %llu: jewel receipt refused: the server has no store key", shop_cid(c));
    out.m_Result = JEWEL_BUY_BAD_RECEIPT;
  } else if (check != Receipt_Check::Ok || receipt.pack != pack || pack >= SHOP_PACKS) {
    g_Log("game: connection %llu: jewel receipt refused: %s", shop_cid(c),
          check == Receipt_Check::Bad_Signature ? "bad signature" : "not a receipt of this pack");
    out.m_Result = JEWEL_BUY_BAD_RECEIPT;
  } else if (receipt.player != c.player_index) {
    g_Log("game: connection %llu: jewel receipt of player %d refused for player %d", shop_cid(c), receipt.player,
          c.player_index);
    out.m_Result = JEWEL_BUY_OTHER_PLAYER;
  } else if (recipient >= 0 && other_found != Db_Result::Ok) {
    g_Log("game: connection %llu: present for unknown player %d refused", shop_cid(c), recipient);
    out.m_Result = JEWEL_BUY_NO_RECIPIENT;
  } else {
    // Here pack equals receipt.pack, which the receipt check keeps at 0 or more, and it is below
    // SHOP_PACKS, so the index is valid.
    const int jewels = Jewels_Of_Pack(pack);
    const bool present = recipient >= 0;
    // The order row and the credit share one transaction. If either fails, both are undone and the
    // order does not count as used, so the same receipt can be sent again.
    if (!m_Db.Begin()) return Handle_Result::Db_Error;
    // Adding the order is also the test for a repeated receipt: Exists means it was credited
    // before, and nothing more is written.
    const Db_Result order = m_Db.Add_Store_Order(receipt.order, c.player_index, pack, present ? recipient : -1, Now());
    if (order == Db_Result::Error) {
      m_Db.Rollback();
      return Handle_Result::Db_Error;
    }
    if (order == Db_Result::Exists) {
      m_Db.Rollback();
      g_Log("game: connection %llu: jewel receipt of a used order refused", shop_cid(c));
      out.m_Result = JEWEL_BUY_USED_ORDER;
    } else {
      bool saved = true;
      if (present) {
        // A present goes to the recipient as a post carrying the jewels. The buyer's own row is
        // not touched, so the reply below reports an unchanged balance.
        Post_Row post;
        post.recipient = recipient;
        post.sender = me.player_index;
        post.sender_nick = me.nick;
        post.kind = kPresentKind;
        post.attachment = kAttachJewels;
        post.amount = jewels;
        post.text = "";
        post.title = "NULL";
        post.created = Now();
        saved = m_Db.Add_Post(post) == Db_Result::Ok;
      } else {
        me.jewels = add_capped(me.jewels, jewels, kJewelCap);
        saved = m_Db.Save_Player(me) == Db_Result::Ok;
      }
      // Commit is tried only when the credit was stored; a failure of either one rolls the order
      // back too.
      if (!saved || !m_Db.Commit()) {
        m_Db.Rollback();
        return Handle_Result::Db_Error;
      }
      g_Log("game: connection %llu: jewel pack %d credited (%d jewels%s)", shop_cid(c), pack, jewels,
            present ? ", a present" : "");
      out.m_Result = 0;
      out.m_Jewels = me.jewels;
    }
  }
  g_Send_Server_Message(m_Hub, c, out);
  return Handle_Result::Ok;
}

// Shared body of the money and heart purchases, which differ in message types, shop columns and
// the balance that grows. The money flag must match the message pair given as template arguments.
template <class In, class Out>
Handle_Result Game_Logic::On_Pack_Buy(Game_Connection& c, const PN_Packet& frame, bool money) {
  In in;
  if (!g_Read_Client_Message(c, frame, in)) return Handle_Result::Bad_Input;
  Out out;
  const int pack = in.m_Pack;
  Player_Row me;
  if (m_Db.Load_Player(c.player_index, me) != Db_Result::Ok) return Handle_Result::Db_Error;
  const double now = Now();
  // Refill runs before the purchase, so bought hearts are added to the refilled count. Its result
  // is kept because a refill has to be saved even when the purchase is refused.
  const bool refilled = Refill(me, now);
  if (pack >= SHOP_PACKS) {
    g_Log("game: connection %llu: shop pack %d does not exist", shop_cid(c), pack);
    out.m_Result = PACK_BUY_NO_PACK;
  } else {
    const Shop_Row& row = m_Config.shop[static_cast<std::size_t>(pack)];
    const int price = money ? row.money_price : row.heart_price;
    // A price equal to the balance is accepted: 3 jewels buy a pack priced 3 and leave 0.
    if (price > me.jewels) {
      out.m_Result = PACK_BUY_SHORT;  // nothing taken
    } else {
      me.jewels -= price;
      if (money) {
        me.money = add_capped(me.money, row.money_amount, kJewelCap);
      } else {
        // The limit here is 65535, not max_hearts: with the default settings, 5 hearts plus the 3
        // of pack 1 make 8.
        me.hearts = add_capped(me.hearts, row.heart_amount, 65535);
      }
      out.m_Result = 0;
      out.m_Jewels = me.jewels;
      out.m_Total = money ? me.money : me.hearts;
    }
  }
  // Saved before the reply goes out, so the client is not told of a purchase that failed to store.
  if ((out.m_Result == 0 || refilled) && m_Db.Save_Player(me) != Db_Result::Ok) return Handle_Result::Db_Error;
  g_Send_Server_Message(m_Hub, c, out);
  return Handle_Result::Ok;
}

Handle_Result Game_Logic::On_Money_Buy(Game_Connection& c, const PN_Packet& frame) {
  return On_Pack_Buy<Msg_CS_Money_Buy, Msg_SC_Money_Buy>(c, frame, true);
}

Handle_Result Game_Logic::On_Heart_Buy(Game_Connection& c, const PN_Packet& frame) {
  return On_Pack_Buy<Msg_CS_Heart_Buy, Msg_SC_Heart_Buy>(c, frame, false);
}
