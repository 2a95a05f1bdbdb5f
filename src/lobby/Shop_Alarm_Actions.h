// Shop_Alarm_Actions: what the purchase boxes do on every screen: Yes on a
// money pack box (ALARM_TYPE_BUY_MONEY) or a heart pack box
// (ALARM_TYPE_BUY_HEART) buys the selected pack with jewels, Yes on a jewel
// pack box (ALARM_TYPE_BUY_JEWEL) starts the host store's purchase of it.
//
//   g_Register_Shop_Alarm_Actions();   // once at start, before any screen
//
// The selected pack is g_PLAYER_INFO.m_Select_Index; prices are the shop
// tables of g_Info (from the login reply). The answers (83, 85) and the
// store's result are the shop's to read.
#pragma once

class Scene_Base;

enum class Shop_Goods { Money, Heart };

void g_Register_Shop_Alarm_Actions();

// A pack of money or hearts for jewels: with too few jewels the "not enough
// jewels" box (nothing sent); else the screen's touches are refused and
// PT_CS_MONEY_BUY / PT_CS_HEART_BUY goes out. False when nothing was sent.
bool g_Shop_Buy_With_Jewels(Scene_Base& screen, Shop_Goods goods, int pack);

// Starts the host store's purchase of jewel pack `pack`: with the store not
// ready yet the "shop updating" box; else the pending flag is raised and the
// host's purchaseItem1..6 called. False when no purchase started.
bool g_Shop_Start_Store_Purchase(Scene_Base& screen, int pack);
