/*
 * Turns a Yes on a purchase box into a buy message paid with jewels or a purchase in the host's
 * store. The registered actions pass the pack selected in g_PLAYER_INFO to one of two buy
 * functions, which check its range before using it. Neither function changes the jewel count; they
 * only start the purchase.
 */
#include "lobby/Shop_Alarm_Actions.h"

#include <cstdint>

#include "base/Game_Log.h"
#include "data/GAME_TEXT.h"
#include "data/Info.h"
#include "data/Player_Info.h"
#include "data/Text_Id.h"
#include "host/Host.h"
#include "net/messages/Shop_Codecs.h"
#include "scene/Alarm_Types.h"
#include "scene/Main_Message_Io.h"
#include "scene/Scene_Base.h"

namespace {

bool shop_pack_exists(int pack) { return pack >= 0 && pack < SHOP_PACK_COUNT; }

template <class M>
void send_pack_buy(int pack) {
  M m;
  m.m_Pack = static_cast<uint8_t>(pack);
  g_Send_Main_Message(m);
}

}  // namespace

bool g_Shop_Buy_With_Jewels(Scene_Base& screen, Shop_Goods goods, int pack) {
  // Must come before the price lookup, because pack indexes the price tables directly.
  if (!shop_pack_exists(pack)) {
    g_Log("Result_Alarm_Box: no shop pack %d, nothing bought", pack);
    return false;
  }
  const int price = goods == Shop_Goods::Money ? g_Info.m_Shop_Money_Price[pack] : g_Info.m_Shop_Heart_Price[pack];
  // A price equal to the balance passes: with 50 jewels a pack costing 50 is requested, one
  // costing 51 brings up the box.
  if (price > g_PLAYER_INFO.m_Jewel) {
    screen.Call_Alarm_Box(ALARM_TYPE_CHK, g_TEXT.Get_Text(Text_Id::Not_Enough_Gem_Go_Shop), Scene_Base::kAlarmFontSize);
    return false;
  }
  screen.CHK_Touch_Able(false);
  if (goods == Shop_Goods::Money) {
    send_pack_buy<Msg_CS_Money_Buy>(pack);
  } else {
    send_pack_buy<Msg_CS_Heart_Buy>(pack);
  }
  return true;
}

bool g_Shop_Start_Store_Purchase(Scene_Base& screen, int pack) {
  if (g_Info.m_Store_Ready.load() == 0) {
    screen.Call_Alarm_Box(ALARM_TYPE_CHK, g_TEXT.Get_Text(Text_Id::Shop_Updating), Scene_Base::kAlarmFontSize);
    return false;
  }
  if (!shop_pack_exists(pack)) {
    g_Log("Result_Alarm_Box: no jewel pack %d, nothing bought", pack);
    return false;
  }
  // Raised before the host is called, so a store result arriving during the call already finds the
  // flag set.
  g_Info.m_Purchase_Pending.store(1);
  g_Get_Host().purchaseItem(pack, "");
  return true;
}

void g_Register_Shop_Alarm_Actions() {
  Scene_Base::Add_Common_Alarm_Actions("shop", [](Scene_Base& screen) {
    Scene_Base* s = &screen;
    // The pack is read when the box is answered, not at registration. The action holds a bare
    // pointer, so it must not run once its screen is gone.
    screen.Register_Alarm_Action(ALARM_TYPE_BUY_MONEY, [s](int result) {
      if (result == ALARM_RESULT_YES) g_Shop_Buy_With_Jewels(*s, Shop_Goods::Money, g_PLAYER_INFO.m_Select_Index);
    });
    screen.Register_Alarm_Action(ALARM_TYPE_BUY_HEART, [s](int result) {
      if (result == ALARM_RESULT_YES) g_Shop_Buy_With_Jewels(*s, Shop_Goods::Heart, g_PLAYER_INFO.m_Select_Index);
    });
    screen.Register_Alarm_Action(ALARM_TYPE_BUY_JEWEL, [s](int result) {
      if (result == ALARM_RESULT_YES) g_Shop_Start_Store_Purchase(*s, g_PLAYER_INFO.m_Select_Index);
    });
  });
}
