// The avatar item messages of Game_Logic: buying the next level of a part
// (52 -> 53) and choosing the worn item (56 -> 57). Prices come from the
// pack's item catalogues (Avatar_Prices) of the player's gender set; what is
// bought and worn is stored with the player, so the login reply, the friend
// list, profiles and rooms show it to everyone.
#include "Game_Connection.h"
#include "Game_Logic.h"
#include "Server_Message_Io.h"
#include "base/Game_Log.h"
#include "net/messages/Shop_Codecs.h"

namespace {

unsigned long long avatar_cid(const Game_Connection& c) { return static_cast<unsigned long long>(c.id); }

}  // namespace

Handle_Result Game_Logic::On_Avatar_Buy(Game_Connection& c, const PN_Packet& frame) {
  Msg_CS_Avatar_Buy in;
  if (!g_Read_Client_Message(c, frame, in)) return Handle_Result::Bad_Input;
  Player_Row me;
  if (m_Db.Load_Player(c.player_index, me) != Db_Result::Ok) return Handle_Result::Db_Error;
  const int part = in.m_Part;
  const int item = in.m_Item;
  const bool money = in.m_Currency == 0;

  Msg_SC_Avatar_Buy out;
  out.m_Part = in.m_Part;
  const bool part_ok = part < AVATAR_PART_COUNT;
  const int level = part_ok ? me.buy_level[part] : 0;
  const Avatar_Price* price = m_Prices.Get(me.gender, part, item);
  const int cost = price == nullptr ? 0 : (money ? price->money : price->jewels);
  if (!part_ok || price == nullptr || in.m_Currency > 1 || cost <= 0) {
    g_Log("game: connection %llu: avatar item %d of part %d is not sold for %s; refused", avatar_cid(c), item, part,
          money ? "money" : "jewels");
    out.m_Result = AVATAR_BUY_NO_ITEM;
  } else if (item != level) {
    g_Log("game: connection %llu: avatar item %d of part %d refused: level %d is next", avatar_cid(c), item, part,
          level);
    out.m_Result = AVATAR_BUY_OUT_OF_ORDER;
  } else if (cost > (money ? me.money : me.jewels)) {
    out.m_Result = money ? AVATAR_BUY_SHORT_MONEY : AVATAR_BUY_SHORT_JEWELS;  // nothing taken
  } else {
    (money ? me.money : me.jewels) -= cost;
    me.buy_level[part] = static_cast<unsigned char>(level + 1);
    if (!m_Db.Begin()) return Handle_Result::Db_Error;
    if (m_Db.Save_Player(me) != Db_Result::Ok || !m_Db.Commit()) {
      m_Db.Rollback();
      return Handle_Result::Db_Error;
    }
    g_Log("game: connection %llu: avatar item %d of part %d bought for %d %s", avatar_cid(c), item, part, cost,
          money ? "money" : "jewels");
    out.m_Result = 0;
  }
  out.m_Level = part_ok ? me.buy_level[part] : 0;
  out.m_Jewels = me.jewels;
  out.m_Money = me.money;
  g_Send_Server_Message(m_Hub, c, out);
  return Handle_Result::Ok;
}

Handle_Result Game_Logic::On_Avatar_Select(Game_Connection& c, const PN_Packet& frame) {
  Msg_CS_Avatar_Select in;
  if (!g_Read_Client_Message(c, frame, in)) return Handle_Result::Bad_Input;
  Player_Row me;
  if (m_Db.Load_Player(c.player_index, me) != Db_Result::Ok) return Handle_Result::Db_Error;
  const int part = in.m_Part;
  const int item = in.m_Item;

  Msg_SC_Avatar_Select out;
  out.m_Part = in.m_Part;
  out.m_Item = in.m_Item;
  // Owned: inside the catalogue and below the part's bought level.
  const bool owned =
      part < AVATAR_PART_COUNT && m_Prices.Get(me.gender, part, item) != nullptr && item < me.buy_level[part];
  if (!owned) {
    g_Log("game: connection %llu: avatar item %d of part %d is not owned; not worn", avatar_cid(c), item, part);
    out.m_Result = AVATAR_SELECT_NOT_OWNED;
  } else {
    me.wear[part] = static_cast<unsigned char>(item);
    if (m_Db.Save_Player(me) != Db_Result::Ok) return Handle_Result::Db_Error;
    out.m_Result = 0;
  }
  g_Send_Server_Message(m_Hub, c, out);
  return Handle_Result::Ok;
}
