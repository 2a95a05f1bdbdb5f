// Scene_Shop: buying: jewel packs through the host store and the server's
// check of their receipts, money and heart packs for jewels, and the
// messages the shop handles (after the base's common handling).
#include <string>

#include "base/Game_Log.h"
#include "data/GAME_TEXT.h"
#include "data/Info.h"
#include "data/Player_Info.h"
#include "data/Present_Info.h"
#include "data/Text_Id.h"
#include "engine/Node.h"
#include "host/Host.h"
#include "host/Host_Entries.h"
#include "lobby/Push_Web.h"
#include "lobby/Scene_Shop.h"
#include "lobby/Shop_Alarm_Actions.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "net/messages/Shop_Codecs.h"
#include "scene/Alarm_Types.h"
#include "scene/Main_Message_Io.h"

// ---- per frame ----

void Scene_Shop::updateTime_Process(float dt) {
  (void)dt;
  Packet_Process();
  // Every store result is taken once, oldest first, whether this shop asked
  // for it or an earlier visit did: a sold pack always reaches the server.
  Host_Purchase result;
  if (g_Host_Take_Purchase(result)) {
    On_Store_Result(result);
  } else if (m_Waiting_Store && g_Info.m_Purchase_Pending.load() == 0) {
    On_Store_Result(Host_Purchase{});  // the flag was cleared with no result: nothing was sold
  }
}

// ---- jewels ----

void Scene_Shop::Callback_Buy_Jewel(int row) {
  Play_Click_Sound();
  g_Get_Host().jewel_buy_start();
  m_Pack = row;
  g_PLAYER_INFO.m_Select_Index = row;
  if (!g_Shop_Start_Store_Purchase(*this, row)) return;
  m_Waiting_Store = true;
  CHK_Touch_Able(false);  // until the store answers
}

void Scene_Shop::On_Store_Result(const Host_Purchase& result) {
  // A result while no purchase of this shop waits (one the store delivered
  // late, or a second one back to back) is handled all the same.
  const bool awaited = m_Waiting_Store && g_Info.m_Purchase_Pending.load() == 0;
  if (awaited) m_Waiting_Store = false;
  const std::string recipient = std::to_string(g_PRESENT_INFO.m_Player_Index);
  if (result.m_Result < 0 || result.m_Result >= kRows) {
    g_Log("TEST =========> g_Info.m_iap_Result == -1");
    if (awaited) CHK_Touch_Able(true);
    g_Get_Host().trackEvent("purchase_jewel_error", recipient, result.m_Receipt, 1.0);
    return;
  }
  g_Log("TEST =========> g_Info.m_iap_Result < 6");
  if (m_pPresent_Banner) m_pPresent_Banner->setVisible(false);
  Send_Jewel_Buy(result);
  g_Get_Host().trackEvent("purchase_jewel", recipient, result.m_Receipt, 1.0);
}

void Scene_Shop::Send_Jewel_Buy(const Host_Purchase& result) {
  Msg_CS_Jewel_Buy m;
  m.m_Pack = static_cast<uint8_t>(result.m_Result);  // the pack the store sold
  m.m_Recipient = m_Present_Mode ? g_PRESENT_INFO.m_Player_Index : -1;
  m.m_Receipt = result.m_Receipt;
  m.m_Signature = result.m_Signature;
  if (g_Send_Main_Message(m)) m_Sent.push_back(result);
}

void Scene_Shop::On_Jewel_Buy(const Msg_SC_Jewel_Buy& m) {
  // The answers come in the order the purchases were sent.
  Host_Purchase sold;
  if (!m_Sent.empty()) {
    sold = std::move(m_Sent.front());
    m_Sent.pop_front();
  }
  Host& host = g_Get_Host();
  const std::string recipient = std::to_string(g_PRESENT_INFO.m_Player_Index);
  if (m.m_Result != 0) {
    host.trackEvent("purchase_jewel_receipt_error", recipient, sold.m_Receipt, 1.0);
    CHK_Touch_Able(true);  // nothing else follows that would give the touches back
    return;
  }
  host.trackPurchaseEvent("purchase_jewel", Pack_Revenue(sold.m_Result), "IDR", sold.m_Receipt, sold.m_Signature);
  host.trackEvent("purchase_jewel_success", recipient, sold.m_Receipt, 1.0);
  if (!m_Present_Mode) {
    host.jewel_buy_end();
    Show_Box(Text_Id::Purchase_Done);
  } else {
    Push_Send_Jewel(g_PRESENT_INFO.m_Player_Index);
    host.present_start();
    Show_Box(Text_Id::Gem_Present_Sent);
    m_Present_Mode = false;
  }
  g_PRESENT_INFO.Reset();
  g_PLAYER_INFO.m_Jewel = m.m_Jewels;
}

// ---- money and hearts ----

void Scene_Shop::Ask_Pack(int row, int alarm_type, int text) {
  if (m_Present_Mode) {
    Show_Box(Text_Id::Only_Gem_Presents);
    return;
  }
  m_Pack = row;
  g_PLAYER_INFO.m_Select_Index = row;
  Call_Alarm_Box(alarm_type, g_TEXT.Get_Text(text), kAlarmFontSize);
}

void Scene_Shop::Callback_Buy_Money(int row) {
  Play_Click_Sound();
  g_Get_Host().money_buy_start();
  Ask_Pack(row, ALARM_TYPE_BUY_MONEY, Text_Id::Buy_Gold_Ask);
}

void Scene_Shop::Callback_Buy_Heart(int row) {
  Play_Click_Sound();
  g_Get_Host().heart_buy_start();
  Ask_Pack(row, ALARM_TYPE_BUY_HEART, Text_Id::Buy_Heart_Ask);
}

template <unsigned short T>
void Scene_Shop::On_Pack_Buy(const Msg_SC_Pack_Buy<T>& m, bool money) {
  CHK_Touch_Able(true);
  if (m.m_Result == 0) {
    g_PLAYER_INFO.m_Jewel = m.m_Jewels;
    if (money) {
      g_PLAYER_INFO.m_Money = m.m_Total;
      g_Get_Host().money_buy_end();
    } else {
      g_PLAYER_INFO.s_Heart = m.m_Total;
      g_Get_Host().heart_buy_end();
    }
    Show_Box(Text_Id::Purchase_Done);
  } else if (m.m_Result == 1) {
    Show_Box(Text_Id::Not_Enough_Gem_Go_Shop);
  }
}

void Scene_Shop::Show_Box(int text) { Call_Alarm_Box(ALARM_TYPE_CHK, g_TEXT.Get_Text(text), kAlarmFontSize); }

// ---- messages ----

bool Scene_Shop::Packet_Process_Screen(PN_Packet& p, unsigned short type) {
  switch (type) {
    case PT_SC_JEWEL_BUY: {
      Msg_SC_Jewel_Buy m;
      if (g_Read_Main_Message(*this, p, m)) On_Jewel_Buy(m);
      return true;
    }
    case PT_SC_MONEY_BUY: {
      Msg_SC_Money_Buy m;
      if (g_Read_Main_Message(*this, p, m)) On_Pack_Buy(m, true);
      return true;
    }
    case PT_SC_HEART_BUY: {
      Msg_SC_Heart_Buy m;
      if (g_Read_Main_Message(*this, p, m)) On_Pack_Buy(m, false);
      return true;
    }
    default: return false;
  }
}
