// Scene_Shop: the shop. Three tabs of six packs each: jewels bought with
// real money in the host store, money and hearts bought with jewels. In
// present mode (g_PRESENT_INFO names a recipient, set by the profile panel)
// only jewels can be bought, and the server credits them to the recipient.
//
//   g_Shop_Tab_Index = 2;                 // the tab shown first
//   g_Replace_Scene(Scene_Kind::Shop);    // registered as Scene_Shop::scene()
//
// A jewel purchase: the host store is asked (purchaseItem1..6) and the shop
// waits for the store's result (Host_Entries' queue, read once per result in
// the order the store gave them); a sold pack's receipt and signature go to
// the server untouched (PT_CS_JEWEL_BUY), which answers with the jewels. A
// money or heart pack asks a yes/no box first; its Yes is the purchase box
// action (Shop_Alarm_Actions). The close button leaves for a new lobby with
// PT_CS_SHOP_OUT, the back key without it.
//
// Node names: Callback_Menu_Quit (close); the tab headers Tab_Jewel,
// Tab_Money, Tab_Heart (tag = tab); the tab layers Shop_Tab (tag = tab) with
// their rows `Row` (tag = row) and buy buttons Callback_Buy_Jewel,
// Callback_Buy_Money, Callback_Buy_Heart (tag = row); the labels
// m_pLabel_Amount, m_pLabel_Bonus, m_pLabel_Price; the badge m_pBonus_Badge;
// the present banner m_pPresent_Banner. Main thread only.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "host/Host_Entries.h"
#include "scene/Scene_Base.h"

class Menu_Ex;
struct Msg_SC_Jewel_Buy;
template <unsigned short T>
struct Msg_SC_Pack_Buy;

namespace engine {
class LabelTTF;
class Layer;
class MenuItem;
class Node;
class Scene;
class Sprite;
}  // namespace engine

class Scene_Shop : public Scene_Base {
 public:
  enum Tab { TAB_JEWEL, TAB_MONEY, TAB_HEART, TAB_COUNT };
  static constexpr int kRows = 6;
  static constexpr float kRowStep = 74.f;  // design points between rows
  static constexpr float kRowX = 0.5f;     // of the width
  static constexpr float kRowY = 0.68f;    // of the height, the first row

  // Revenue reported with a sold pack, by pack: its price in the shop table.
  static float Pack_Revenue(int pack);

  // One row of a tab.
  struct Row {
    engine::Sprite* m_pRow = nullptr;
    engine::LabelTTF* m_pLabel_Amount = nullptr;
    engine::LabelTTF* m_pLabel_Bonus = nullptr;  // jewel rows during a bonus event
    engine::LabelTTF* m_pLabel_Price = nullptr;
    engine::MenuItem* m_pButton = nullptr;
  };

  Scene_Shop() = default;
  ~Scene_Shop() override;

  static std::unique_ptr<engine::Scene> scene();
  const char* typeName() const override { return "Scene_Shop"; }

  void Init();
  void Set_Tap(int tab);
  // The screen's per-frame update: one message and the store's results.
  void updateTime_Process(float dt);

  void Touch_Able(bool enable) override;
  void Connect() override;
  void Connect_End() override {}
  bool Packet_Process_Screen(PN_Packet& p, unsigned short type) override;
  void onTouchesBegan(const std::vector<engine::Touch>& touches) override;
  void keyBackClicked() override;

  void Callback_Buy_Jewel(int row);
  void Callback_Buy_Money(int row);
  void Callback_Buy_Heart(int row);
  void Callback_Menu_Quit();

  // ---- what tests and the control port look at ----
  int Get_Tab() const { return m_Tab; }
  bool Is_Present_Mode() const { return m_Present_Mode; }
  bool Is_Waiting_Store() const { return m_Waiting_Store; }
  int Get_Pack() const { return m_Pack; }
  const Row& Get_Row(int tab, int row) const { return m_Rows[tab][row]; }
  engine::Layer* Get_Tab_Layer(int tab) const { return m_pTab_Layer[tab]; }
  engine::Sprite* Get_Tab_Header(int tab) const { return m_pTab_Header[tab]; }
  engine::Node* Get_Bonus_Badge() const { return m_pBonus_Badge; }
  engine::Node* Get_Present_Banner() const { return m_pPresent_Banner; }
  Menu_Ex* Get_Menu() const { return m_pMenu; }

 private:
  // ---- building (Scene_Shop.cpp) ----
  void Build_Tabs();
  void Build_Row(int tab, int row);
  void Build_Bonus_Badge();
  void Build_Present_Banner();
  // ---- buying (Scene_Shop_Buy.cpp) ----
  // Handles one store result, in the order the store delivered them.
  void On_Store_Result(const Host_Purchase& result);
  void Send_Jewel_Buy(const Host_Purchase& result);
  void On_Jewel_Buy(const Msg_SC_Jewel_Buy& m);
  template <unsigned short T>
  void On_Pack_Buy(const Msg_SC_Pack_Buy<T>& m, bool money);
  void Ask_Pack(int row, int alarm_type, int text);
  void Show_Box(int text);

  int m_Tab = TAB_JEWEL;
  int m_Pack = 0;                // the pack index last pressed
  bool m_Waiting_Store = false;  // a jewel purchase is in the host store
  bool m_Present_Mode = false;
  int m_Present_Recipient = -1;      // the present's recipient, fixed on entry
  std::deque<Host_Purchase> m_Sent;  // sold packs sent to the server, answers pending

  Menu_Ex* m_pMenu = nullptr;  // the close button
  std::array<engine::Layer*, TAB_COUNT> m_pTab_Layer{};
  std::array<Menu_Ex*, TAB_COUNT> m_pTab_Menu{};
  std::array<engine::Sprite*, TAB_COUNT> m_pTab_Header{};
  std::array<std::array<Row, kRows>, TAB_COUNT> m_Rows{};
  engine::Node* m_pBonus_Badge = nullptr;
  // The present banner: its plate, two pulsing gifts and the two texts.
  engine::Node* m_pPresent_Banner = nullptr;
  std::array<engine::Node*, 4> m_pBanner_Nodes{};
};
