// The shop headless against a real TestPeer: its tabs and rows from the shop
// tables, the bonus labels, jewel purchases through the store's results
// (Host_Entries, as the host delivers them) and the sandbox sheet of the
// desktop host, money and heart packs with their yes/no boxes and the jewel
// check, present mode, and leaving by the close button and the back key.
#include "Scene_Shop_Test_Env.h"

#include "Recording_Web_Service.h"
#include "data/Web_Services.h"
#include "engine/LabelTTF.h"
#include "host/DesktopHost.h"
#include "widgets/Menu_Ex.h"

namespace shop_test {
namespace {

using Shop_Test = Shop_Fixture;

std::string Label_Text(const engine::LabelTTF* label) { return label ? label->string() : "<none>"; }

TEST_F(Shop_Test, RowsShowTheShopTablesAndTheFirstTabIsTheAskedOne) {
  ASSERT_NE(Enter(2), nullptr);
  EXPECT_EQ(shop->Get_Tab(), Scene_Shop::TAB_HEART);
  // Exactly one layer may show: the asked tab's is visible and the others are hidden.
  for (int t = 0; t < Scene_Shop::TAB_COUNT; ++t) EXPECT_EQ(shop->Get_Tab_Layer(t)->isVisible(), t == 2) << t;
  EXPECT_EQ(g_List_Scene_ID, 4);
  EXPECT_TRUE(host.Called("openInterstitial(Scene_Shop)"));

  struct Row_Case {
    int tab, row;
    std::string amount, price;
  };
  // The values follow from the fixture's tables. Jewel row 5 is 10 * 6 = 60 for 15000 * 6 = 90000,
  // money row 3 is 1000 * 4 for 2 * 4 = 8, and heart row 5 is 6 for 3 * 6 = 18. Only jewels are
  // priced in IDR; the other two tabs cost jewels.
  const Row_Case cases[] = {
      {0, 0, "x 10", "IDR 15000"}, {0, 5, "x 60", "IDR 90000"}, {1, 0, "x 1000", "2"},
      {1, 3, "x 4000", "8"},       {2, 1, "x 2", "6"},          {2, 5, "x 6", "18"},
  };
  for (const Row_Case& c : cases) {
    const Scene_Shop::Row& r = shop->Get_Row(c.tab, c.row);
    EXPECT_EQ(Label_Text(r.m_pLabel_Amount), c.amount) << c.tab << "/" << c.row;
    EXPECT_EQ(Label_Text(r.m_pLabel_Price), c.price) << c.tab << "/" << c.row;
    // The tag is the row number. Tap uses it to pick one of several buttons with the same name,
    // and the purchase tests expect the same number as the pack.
    EXPECT_EQ(r.m_pButton->tag(), c.row);
  }
  // Rows stand 74 points apart from 68 % of the height.
  EXPECT_FLOAT_EQ(shop->Get_Row(0, 0).m_pRow->positionY(), 0.68f * 800.f);
  // 0.68 * 800 = 544 for row 0, and 544 - 3 * 74 = 322 for row 3.
  EXPECT_FLOAT_EQ(shop->Get_Row(0, 3).m_pRow->positionY(), 0.68f * 800.f - 3 * 74.f);
  // Without a bonus event: no bonus labels, no badge.
  EXPECT_EQ(shop->Get_Row(0, 0).m_pLabel_Bonus, nullptr);
  EXPECT_EQ(shop->Get_Bonus_Badge(), nullptr);
  EXPECT_EQ(shop->Get_Present_Banner(), nullptr);

  ASSERT_TRUE(Tap("Tab_Money"));
  EXPECT_EQ(shop->Get_Tab(), Scene_Shop::TAB_MONEY);
  EXPECT_TRUE(shop->Get_Tab_Layer(1)->isVisible());
  EXPECT_FALSE(shop->Get_Tab_Layer(2)->isVisible());
}

TEST_F(Shop_Test, ABonusEventAddsBlinkingBonusesAndThePercentBadge) {
  // Set before Enter, so the shop is built with the event already running.
  g_EVENT_INFO.m_Jewel_Bonus = 25;
  ASSERT_NE(Enter(0), nullptr);
  EXPECT_EQ(Label_Text(shop->Get_Row(0, 0).m_pLabel_Bonus), "(+2)");  // int(10 * 25 * 0.01)
  // Row 3 sells 40 jewels, and 40 * 25 * 0.01 = 10. Row 0 above shows the fraction being cut off,
  // 2.5 giving 2.
  EXPECT_EQ(Label_Text(shop->Get_Row(0, 3).m_pLabel_Bonus), "(+10)");
  // The bonus applies to jewels alone, so the money rows stay without a label.
  EXPECT_EQ(shop->Get_Row(1, 0).m_pLabel_Bonus, nullptr);
  ASSERT_NE(shop->Get_Bonus_Badge(), nullptr);
  EXPECT_EQ(Label_Text(static_cast<engine::LabelTTF*>(Node("m_pLabel_Bonus_Percent"))), "+25%");
  // A running action is all that is checked of the blinking, not how it looks.
  EXPECT_GT(shop->Get_Row(0, 0).m_pLabel_Bonus->numberOfRunningActions(), 0);
  EXPECT_GT(shop->Get_Bonus_Badge()->numberOfRunningActions(), 0);
  EXPECT_TRUE(director().screenshot("shop_jewels_bonus.png"));
  for (const char* tab : {"Tab_Money", "Tab_Heart"}) {
    ASSERT_TRUE(Tap(tab));
    EXPECT_TRUE(director().screenshot(std::string("shop_") + tab + ".png"));
  }
}

// With the store not ready the tap still raises the start hook, but it ends in a box: nothing
// reaches the host's purchase call and no purchase is left pending.
TEST_F(Shop_Test, StoreNotReadyStartsNoPurchase) {
  g_Info.m_Store_Ready.store(0);
  ASSERT_NE(Enter(0), nullptr);
  ASSERT_TRUE(Tap("Callback_Buy_Jewel", 2));
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_CHK, Text_Id::Shop_Updating));
  EXPECT_EQ(host.Count_Prefix("purchaseItem("), 0);
  EXPECT_TRUE(host.Called("hook(jewel_buy_start)"));
  EXPECT_FALSE(shop->Is_Waiting_Store());
  EXPECT_EQ(g_Info.m_Purchase_Pending.load(), 0);
}

TEST_F(Shop_Test, ACancelledPurchaseGivesTheTouchesBackAndSendsNothing) {
  ASSERT_NE(Enter(0), nullptr);
  ASSERT_TRUE(Tap("Callback_Buy_Jewel", 4));
  EXPECT_TRUE(host.Called("purchaseItem(4,)"));
  EXPECT_EQ(g_PLAYER_INFO.m_Select_Index, 4);
  // An open purchase shows in three places: the shop waits, the scene takes no touches and the
  // pending flag is 1. The cancel must undo the first two for the player to go on.
  EXPECT_TRUE(shop->Is_Waiting_Store());
  EXPECT_FALSE(shop->Is_Scene_Touch());
  EXPECT_EQ(g_Info.m_Purchase_Pending.load(), 1);
  Ticks(3);
  EXPECT_TRUE(shop->Is_Waiting_Store());  // the store has not answered
  g_Host_Purchase_Cancelled();
  // The host's call only records the result; the shop picks it up in its next frame.
  Ticks(1);
  EXPECT_FALSE(shop->Is_Waiting_Store());
  EXPECT_TRUE(shop->Is_Touch_Enable());
  // The whole list is compared, so the error is the only event tracked and no successful purchase
  // is reported beside it.
  EXPECT_EQ(Calls_Of("trackEvent("), (std::vector<std::string>{"trackEvent(purchase_jewel_error,-1,,1.000000)"}));
  // Waits for the answer to an alive check, which travels behind anything the shop sent earlier.
  // Without it the count could be 0 merely because a message was still on its way.
  ASSERT_TRUE(Sync());
  EXPECT_EQ(Count_Sent(PT_CS_JEWEL_BUY), 0);
}

TEST_F(Shop_Test, ASoldPackIsForwardedUntouchedAndCreditedOnTheServersWord) {
  ASSERT_NE(Enter(0), nullptr);
  ASSERT_TRUE(Tap("Callback_Buy_Jewel", 1));
  // Quotes, braces and commas are in the receipt on purpose of the comparison below: the text must
  // reach the server byte for byte.
  const std::string receipt = R"({"order":"ab12","pack":1,"player":500,"time":1798000000})";
  const std::string signature(64, 'f');
  ASSERT_TRUE(g_Host_Purchase_Done(1, receipt, signature));
  const auto buy = Next_Message<Msg_CS_Jewel_Buy>();
  EXPECT_EQ(buy.m_Pack, 1);
  // -1 means the buyer keeps the jewels; present mode puts the recipient's index here.
  EXPECT_EQ(buy.m_Recipient, -1);
  EXPECT_EQ(buy.m_Receipt.view(), receipt);
  EXPECT_EQ(buy.m_Signature.view(), signature);
  EXPECT_TRUE(host.Called("trackEvent(purchase_jewel,-1," + receipt + ",1.000000)"));

  Msg_SC_Jewel_Buy credited;
  // The answer carries the new total, not the amount bought: the player had 10 and must end with
  // 30, not 40.
  credited.m_Jewels = 30;
  ASSERT_TRUE(Deliver(credited));
  EXPECT_EQ(g_PLAYER_INFO.m_Jewel, 30);
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_CHK, Text_Id::Purchase_Done));
  EXPECT_TRUE(host.Called("hook(jewel_buy_end)"));
  // The price is that of pack 1 in the fixture's table, 15000 * 2 = 30000. The receipt and
  // signature are those of the sale, kept until the server has answered.
  EXPECT_EQ(Calls_Of("trackPurchaseEvent("),
            (std::vector<std::string>{"trackPurchaseEvent(purchase_jewel,30000.000000,IDR," + receipt + "," +
                                      signature + ")"}));
  EXPECT_TRUE(host.Called("trackEvent(purchase_jewel_success,-1," + receipt + ",1.000000)"));
  ASSERT_TRUE(Press_Box("Callback_Alarm_Box_Ok"));
  EXPECT_TRUE(shop->Is_Touch_Enable());
}

TEST_F(Shop_Test, ARefusedReceiptOnlyReportsTheErrorAndGivesTheTouchesBack) {
  ASSERT_NE(Enter(0), nullptr);
  ASSERT_TRUE(Tap("Callback_Buy_Jewel", 0));
  ASSERT_TRUE(g_Host_Purchase_Done(0, "r", "s"));
  (void)Next_Message<Msg_CS_Jewel_Buy>();
  // The request was read first, so this refusal answers a message that the server side has really
  // received.
  Msg_SC_Jewel_Buy refused;
  refused.m_Result = JEWEL_BUY_USED_ORDER;
  ASSERT_TRUE(Deliver(refused));
  // A refusal must not touch the balance, whatever total the message carries.
  EXPECT_EQ(g_PLAYER_INFO.m_Jewel, 10);
  EXPECT_FALSE(shop->Is_Alarm_Box());
  EXPECT_TRUE(host.Called("trackEvent(purchase_jewel_receipt_error,-1,r,1.000000)"));
  EXPECT_EQ(host.Count_Prefix("trackPurchaseEvent("), 0);
  EXPECT_FALSE(host.Called("hook(jewel_buy_end)"));
  EXPECT_TRUE(shop->Is_Touch_Enable());
}

TEST_F(Shop_Test, TwoReceiptsDeliveredBackToBackAreEachSentWholeInOrder) {
  ASSERT_NE(Enter(0), nullptr);
  ASSERT_TRUE(Tap("Callback_Buy_Jewel", 2));
  // The store finishes this purchase and one left from before in the same
  // moment, before the shop's next frame.
  const std::string first(400, 'A');
  // No frame runs between the two calls, so the results have to queue up. The long receipt comes
  // first, so that remains of it in a reused buffer would show up in the short second one.
  ASSERT_TRUE(g_Host_Purchase_Done(2, first, "sig-a"));
  ASSERT_TRUE(g_Host_Purchase_Done(5, "second", "sig-b"));
  const auto a = Next_Message<Msg_CS_Jewel_Buy>();
  const auto b = Next_Message<Msg_CS_Jewel_Buy>();
  EXPECT_EQ(a.m_Pack, 2);
  EXPECT_EQ(a.m_Receipt.view(), first);
  EXPECT_EQ(a.m_Signature.view(), "sig-a");
  EXPECT_EQ(b.m_Pack, 5);
  EXPECT_EQ(b.m_Receipt.view(), "second");
  EXPECT_EQ(b.m_Signature.view(), "sig-b");
  Msg_SC_Jewel_Buy one;
  // Both answers carry totals, so the second replaces the first and the player ends with 100, not
  // 140.
  one.m_Jewels = 40;
  ASSERT_TRUE(Deliver(one));
  Msg_SC_Jewel_Buy two;
  two.m_Jewels = 100;
  ASSERT_TRUE(Deliver(two));
  EXPECT_EQ(g_PLAYER_INFO.m_Jewel, 100);
  // Each answer reports its own sale.
  const auto sales = Calls_Of("trackPurchaseEvent(");
  ASSERT_EQ(sales.size(), 2u);
  // Answers are matched to sales in the order sent: the first reports pack 2 at 15000 * 3 = 45000,
  // the second pack 5 at 15000 * 6 = 90000.
  EXPECT_NE(sales[0].find("45000.000000,IDR," + first), std::string::npos);
  EXPECT_NE(sales[1].find("90000.000000,IDR,second,sig-b"), std::string::npos);
  EXPECT_EQ(Count_Sent(PT_CS_JEWEL_BUY), 2);
}

// Money and hearts: the yes/no box, then the jewel check (a price equal to
// the jewels buys; one jewel more does not and sends nothing).
struct Pack_Case {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  int tab;
  const char* button;
  int alarm;
  int ask_text;
  int price;  // jewels the player has: 10
  // Whether the request leaves the client; if not, the test ends at the box about missing jewels.
  bool sent;
};

// Shop_Fixture already derives from the test base class, so only the parameter interface is added.
class Shop_Pack_Test : public Shop_Fixture, public ::testing::WithParamInterface<Pack_Case> {};

TEST_P(Shop_Pack_Test, YesBuysWhenTheJewelsSufficeAndTheAnswerIsStored) {
  const Pack_Case c = GetParam();
  // Both tables get the price in row 3, the row tapped below, and before Enter, so that the shop
  // is built with it. Each case then reads only the table of its own tab.
  g_Info.m_Shop_Money_Price[3] = c.price;
  g_Info.m_Shop_Heart_Price[3] = c.price;
  ASSERT_NE(Enter(c.tab), nullptr);
  ASSERT_TRUE(Tap(c.button, 3));
  EXPECT_TRUE(Box_Shows(c.alarm, c.ask_text));
  EXPECT_EQ(g_PLAYER_INFO.m_Select_Index, 3);
  ASSERT_TRUE(Press_Box("Callback_Alarm_Box_Yes"));
  const bool money = c.tab == Scene_Shop::TAB_MONEY;
  const unsigned short type = money ? PT_CS_MONEY_BUY : PT_CS_HEART_BUY;
  if (!c.sent) {
    EXPECT_TRUE(Box_Shows(ALARM_TYPE_CHK, Text_Id::Not_Enough_Gem_Go_Shop));
    // Lets anything sent by mistake arrive before the count is taken.
    ASSERT_TRUE(Sync());
    EXPECT_EQ(Count_Sent(type), 0);
    return;
  }
  // Input stays off between the request and the server's answer.
  EXPECT_FALSE(shop->Is_Touch_Enable());
  if (money) {
    EXPECT_EQ(Next_Message<Msg_CS_Money_Buy>().m_Pack, 3);
    Msg_SC_Money_Buy bought;
    // Jewels and total are both new balances. At a price of 10 the player is left with 0 jewels,
    // and the 5000 replaces the 1000 money held before.
    bought.m_Jewels = 10 - c.price;
    bought.m_Total = 5000;
    ASSERT_TRUE(Deliver(bought));
    EXPECT_EQ(g_PLAYER_INFO.m_Money, 5000);
  } else {
    EXPECT_EQ(Next_Message<Msg_CS_Heart_Buy>().m_Pack, 3);
    Msg_SC_Heart_Buy bought;
    bought.m_Jewels = 10 - c.price;
    bought.m_Total = 6;
    ASSERT_TRUE(Deliver(bought));
    EXPECT_EQ(g_PLAYER_INFO.s_Heart, 6);
  }
  EXPECT_EQ(g_PLAYER_INFO.m_Jewel, 10 - c.price);
  EXPECT_TRUE(host.Called(money ? "hook(money_buy_end)" : "hook(heart_buy_end)"));
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_CHK, Text_Id::Purchase_Done));
}

// Both prices lie at the border of the 10 jewels held, for money and for hearts alike, so a wrong
// comparison in either check fails one case. The lambda names the tests after the case instead of
// numbering them.
INSTANTIATE_TEST_SUITE_P(Packs, Shop_Pack_Test,
                         ::testing::Values(Pack_Case{"MoneyExactlyEnough", 1, "Callback_Buy_Money",
                                                     ALARM_TYPE_BUY_MONEY, Text_Id::Buy_Gold_Ask, 10, true},
                                           Pack_Case{"MoneyOneJewelShort", 1, "Callback_Buy_Money",
                                                     ALARM_TYPE_BUY_MONEY, Text_Id::Buy_Gold_Ask, 11, false},
                                           Pack_Case{"HeartExactlyEnough", 2, "Callback_Buy_Heart",
                                                     ALARM_TYPE_BUY_HEART, Text_Id::Buy_Heart_Ask, 10, true},
                                           Pack_Case{"HeartOneJewelShort", 2, "Callback_Buy_Heart",
                                                     ALARM_TYPE_BUY_HEART, Text_Id::Buy_Heart_Ask, 11, false}),
                         [](const ::testing::TestParamInfo<Pack_Case>& info) { return std::string(info.param.name); });

TEST_F(Shop_Test, TheServersShortAnswerShowsTheJewelBoxAndNoAnswerLeavesTheTotals) {
  ASSERT_NE(Enter(1), nullptr);
  ASSERT_TRUE(Tap("Callback_Buy_Money", 0));
  // Pack 0 costs 2 of the player's 10 jewels, so the shop's own check passes and the request goes
  // out; the refusal can then only come from the server.
  ASSERT_TRUE(Press_Box("Callback_Alarm_Box_Yes"));
  (void)Next_Message<Msg_CS_Money_Buy>();
  Msg_SC_Money_Buy shortfall;
  shortfall.m_Result = PACK_BUY_SHORT;
  ASSERT_TRUE(Deliver(shortfall));
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_CHK, Text_Id::Not_Enough_Gem_Go_Shop));
  // The refused purchase leaves both balances as the fixture set them.
  EXPECT_EQ(g_PLAYER_INFO.m_Money, 1000);
  EXPECT_EQ(g_PLAYER_INFO.m_Jewel, 10);
}

// A gift from start to end: the recipient set beforehand turns the mode on, the purchase carries
// their index, and the server's answer ends the mode.
TEST_F(Shop_Test, PresentModeSellsOnlyJewelsAndCreditsTheRecipient) {
  Recording_Web_Service push;
  Web_Services services;
  services.push_url = push.url();
  g_Set_Web_Services(services);
  // An index other than -1 is what puts the shop into present mode, so it is set before Enter.
  g_PRESENT_INFO.m_Player_Index = 700;
  std::snprintf(g_PRESENT_INFO.m_Nick, sizeof g_PRESENT_INFO.m_Nick, "Budi");
  ASSERT_NE(Enter(1), nullptr);  // a present always opens on the jewels
  EXPECT_TRUE(shop->Is_Present_Mode());
  EXPECT_EQ(shop->Get_Tab(), Scene_Shop::TAB_JEWEL);
  ASSERT_NE(shop->Get_Present_Banner(), nullptr);
  EXPECT_TRUE(shop->Get_Present_Banner()->isVisible());
  EXPECT_EQ(Label_Text(static_cast<engine::LabelTTF*>(Node("m_pLabel_Present_Nick"))),
            "[Budi]\nmenunggu hadiah\ndari kamu!!");
  EXPECT_TRUE(director().screenshot("shop_present.png"));

  // Money and hearts are refused before any yes/no box.
  for (const char* tab : {"Tab_Money", "Tab_Heart"}) {
    ASSERT_TRUE(Tap(tab));
    // The tabs still switch in present mode; the refusal comes at the buy button.
    ASSERT_TRUE(Tap(std::string(tab) == "Tab_Money" ? "Callback_Buy_Money" : "Callback_Buy_Heart", 0));
    EXPECT_TRUE(Box_Shows(ALARM_TYPE_CHK, Text_Id::Only_Gem_Presents)) << tab;
    // The box has to be gone before the next tab can be tapped.
    ASSERT_TRUE(Press_Box("Callback_Alarm_Box_Ok"));
  }
  ASSERT_TRUE(Tap("Tab_Jewel"));
  ASSERT_TRUE(Tap("Callback_Buy_Jewel", 0));
  ASSERT_TRUE(g_Host_Purchase_Done(0, "gift", "sig"));
  const auto buy = Next_Message<Msg_CS_Jewel_Buy>();
  EXPECT_EQ(buy.m_Recipient, 700);
  EXPECT_FALSE(shop->Get_Present_Banner()->isVisible());
  EXPECT_TRUE(host.Called("trackEvent(purchase_jewel,700,gift,1.000000)"));

  Msg_SC_Jewel_Buy sent;
  sent.m_Jewels = 10;  // the buyer's own jewels stay
  ASSERT_TRUE(Deliver(sent));
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_CHK, Text_Id::Gem_Present_Sent));
  EXPECT_TRUE(host.Called("hook(present_start)"));
  // A gift has its own hook; the one for the buyer's own purchases must stay silent.
  EXPECT_FALSE(host.Called("hook(jewel_buy_end)"));
  EXPECT_TRUE(host.Called("trackEvent(purchase_jewel_success,700,gift,1.000000)"));
  // The recipient hears of it through the push web service.
  EXPECT_TRUE(Step_Until([&] {
    // A match at position 0 tests the start of the target, so the query behind the path does not
    // matter.
    for (const std::string& t : push.Targets())
      if (t.rfind("/gcm/gcm_send_quiz_jewel.php", 0) == 0) return true;
    return false;
  }));
  engine::drainMainThreadQueue();
  // The recording service is a local of this test, so its address must not stay in the global
  // settings after it is gone.
  g_Set_Web_Services(Web_Services{});
  // The recipient is cleared once the gift is through, so the next purchase is for the player
  // again.
  EXPECT_EQ(g_PRESENT_INFO.m_Player_Index, -1);
  EXPECT_STREQ(g_PRESENT_INFO.m_Nick, "");
  EXPECT_FALSE(shop->Is_Present_Mode());
}

TEST_F(Shop_Test, CloseSendsShopOutAndTheBackKeyDoesNot) {
  g_PRESENT_INFO.m_Player_Index = 700;
  ASSERT_NE(Enter(0), nullptr);
  director().injectKey(engine::KeyCode::Back);
  director().step(0.f);
  // A second frame gives the scene change asked for by the key its turn.
  director().step(0.f);
  // The registered Main scene has no children, so no shop is found in it.
  EXPECT_EQ(Running_Shop(), nullptr);  // the lobby stands in
  EXPECT_EQ(g_PRESENT_INFO.m_Player_Index, -1);
  EXPECT_TRUE(host.Called("hideBannerAd()"));
  ASSERT_TRUE(Step_Until([] { return true; }));

  ASSERT_NE(Enter(0), nullptr);
  ASSERT_TRUE(Tap("Callback_Menu_Quit"));
  EXPECT_EQ(Next_Message<Msg_CS_Shop_Out>().m_Player_Index, kOwnIndex);
  // Counted over the whole test, after the close button's message has arrived; one sent earlier by
  // the back key would be included and make it 2.
  EXPECT_EQ(Count_Sent(PT_CS_SHOP_OUT), 1);  // only the close button's
}

TEST_F(Shop_Test, TheBackKeyWaitsWhileInputIsRefused) {
  ASSERT_NE(Enter(0), nullptr);
  ASSERT_TRUE(Tap("Callback_Buy_Jewel", 0));  // the store has the purchase
  director().injectKey(engine::KeyCode::Back);
  director().step(0.f);
  // The same object is still running, so the key neither left the shop nor opened it anew.
  EXPECT_EQ(Running_Shop(), shop);
}

TEST_F(Shop_Test, TouchAbleSwitchesTheCloseAndEveryBuyButton) {
  ASSERT_NE(Enter(0), nullptr);
  shop->Touch_Able(false);
  EXPECT_FALSE(shop->Get_Menu()->isEnabled());
  // Buttons on the hidden tabs are checked as well, since a tab switch would bring them up.
  for (int t = 0; t < Scene_Shop::TAB_COUNT; ++t)
    for (int r = 0; r < Scene_Shop::kRows; ++r) EXPECT_FALSE(shop->Get_Row(t, r).m_pButton->isEnabled()) << t << r;
  shop->Touch_Able(true);
  EXPECT_TRUE(shop->Get_Menu()->isEnabled());
  EXPECT_TRUE(shop->Get_Row(2, 5).m_pButton->isEnabled());
}

// The desktop host's sandbox store: the sheet over the shop, answered by
// taps on its own buttons.
class Shop_Sandbox_Test : public Shop_Fixture {
 protected:
  // The base class comes first because it provides the data directory used here. The desktop host
  // then takes the place of the fixture's recording host.
  void SetUp() override {
    Shop_Fixture::SetUp();
    Desktop_Host_Config c;
    c.data_dir = data_dir.path;
    c.analytics_log = data_dir.path + "analytics.log";
    c.store_key = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
    desktop = std::make_unique<DesktopHost>(c);
    g_Set_Host(desktop.get());
  }
  void TearDown() override {
    Run_Empty_Scene();  // the sheet goes with its screen, before its host
    // The recording host is put back before the desktop host is destroyed, so the global host
    // never points at a dead object.
    g_Set_Host(&host);
    desktop.reset();
    Shop_Fixture::TearDown();
  }
  // Owned here, while g_Set_Host gets only the raw pointer; it must live as long as it is the
  // current host.
  std::unique_ptr<DesktopHost> desktop;
};

TEST_F(Shop_Sandbox_Test, BuyOnTheSheetSendsASignedReceiptOfThePlayer) {
  ASSERT_NE(Enter(0), nullptr);
  ASSERT_TRUE(Tap("Callback_Buy_Jewel", 3));
  ASSERT_NE(Node("Store_Buy"), nullptr);
  // The pack whose sheet is open; without an open sheet it is -1.
  EXPECT_EQ(desktop->Open_Purchase(), 3);
  EXPECT_TRUE(director().screenshot("store_sheet.png"));
  ASSERT_TRUE(Tap("Store_Buy"));
  EXPECT_EQ(Node("Store_Buy"), nullptr);
  const auto buy = Next_Message<Msg_CS_Jewel_Buy>();
  EXPECT_EQ(buy.m_Pack, 3);
  // The player in the receipt is the fixture's kOwnIndex, 500. Of the signature only the length is
  // checked.
  EXPECT_NE(buy.m_Receipt.view().find("\"player\":500"), std::string::npos);
  EXPECT_EQ(buy.m_Signature.view().size(), 64u);
}

TEST_F(Shop_Sandbox_Test, CancelOnTheSheetFailsThePurchase) {
  ASSERT_NE(Enter(0), nullptr);
  ASSERT_TRUE(Tap("Callback_Buy_Jewel", 1));
  ASSERT_TRUE(Tap("Store_Cancel"));
  // The cancel reaches the shop through its frames, so the test steps until the shop has stopped
  // waiting.
  ASSERT_TRUE(Step_Until([&] { return !shop->Is_Waiting_Store(); }));
  EXPECT_TRUE(shop->Is_Touch_Enable());
  EXPECT_EQ(desktop->Open_Purchase(), -1);
  ASSERT_TRUE(Sync());
  EXPECT_EQ(Count_Sent(PT_CS_JEWEL_BUY), 0);
}

TEST_F(Shop_Sandbox_Test, ASheetClosedWithItsScreenReportsAFailedPurchase) {
  ASSERT_NE(Enter(0), nullptr);
  ASSERT_TRUE(Tap("Callback_Buy_Jewel", 1));
  Run_Empty_Scene();
  // The shop went with its scene, so the pointer is dropped before anything can use it.
  shop = nullptr;
  engine::drainMainThreadQueue();
  EXPECT_EQ(desktop->Open_Purchase(), -1);
  Host_Purchase r;
  // No shop is left to take the result, so it is still waiting and the test collects it itself.
  // The closed sheet must have reported a failure, or the purchase would stay open with no answer.
  ASSERT_TRUE(g_Host_Take_Purchase(r));
  EXPECT_EQ(r.m_Result, -1);
}

}  // namespace
}  // namespace shop_test
