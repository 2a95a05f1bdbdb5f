// The shop end to end: one game server (triviora-server, its rules naming
// the store key) and two desktop programs whose settings hold the same key.
// Ana buys a jewel pack on the sandbox store's sheet, then money and hearts
// with those jewels; Budi, from the friend request Ana sent him, opens her
// profile and buys her a jewel present; Ana collects it in her post box.
// Screenshots of the three shop tabs, the purchase sheet and the present
// shop are written to the test's working directory.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e/App_Player.h"
#include "e2e/Game_Server_Process.h"

namespace {

using json = nlohmann::json;

const char* const kKey = "5a5b5c5d5e5f606162636465666768696a6b6c6d6e6f707172737475767778ff";

class Shop_E2E : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string rules = dir_.path() + "/rules.toml";
    std::ofstream(rules) << "[store]\nkey = \"" << kKey << "\"\n[event]\nattendance_jewels = 0\n";
    ASSERT_TRUE(server_.start({"--config", rules})) << server_.log();
    const std::string settings = dir_.path() + "/settings.toml";
    std::ofstream(settings) << "store_key = \"" << kKey << "\"\n";
    std::vector<std::string> args = server_.client_args();
    args.insert(args.end(), {"--config", settings});
    for (App_Player* p : {&ana_, &budi_}) ASSERT_TRUE(p->app().start(args, /*game=*/true)) << p->app().log();
  }
  void TearDown() override {
    if (!HasFailure()) return;
    std::cerr << "--- Ana's log ---\n"
              << ana_.app().log() << "\n--- Budi's log ---\n"
              << budi_.app().log() << "\n--- server log ---\n"
              << server_.log() << "\n";
  }

  json enter_lobby(App_Player& p) {
    p.tap("Callback_Notice_Yes");
    const json scene = p.wait_for_lobby();
    EXPECT_EQ(scene.value("scene", ""), "Scene_Main") << scene.dump();
    return player(p);
  }
  json player(App_Player& p) { return p.ok({{"cmd", "state"}})["player"]; }
  // Buys row `row` of the jewel tab on the store's sheet; the box's text.
  std::string buy_jewels(App_Player& p, int row, const std::string& sheet_shot = "") {
    p.tap_tagged("Callback_Buy_Jewel", row);
    EXPECT_TRUE(p.wait_for_node("Store_Buy"));
    if (!sheet_shot.empty()) p.screenshot(sheet_shot);
    p.tap("Store_Buy");
    return p.answer_alarm();
  }

  Temp_Dir dir_;
  Game_Server_Process server_;
  App_Player ana_, budi_;
};

TEST_F(Shop_E2E, JewelsOnTheStoreSheetThenMoneyAndHeartsAndAJewelPresent) {
  ASSERT_NO_FATAL_FAILURE(ana_.create_player("ana@example.com", "rahasiaana1", "AnaKuis"));
  ASSERT_NO_FATAL_FAILURE(budi_.create_player("budi@example.com", "rahasiabudi1", "BudiKuis"));
  const json ana_start = enter_lobby(ana_);
  enter_lobby(budi_);

  // Ana: a jewel pack (10 jewels by the default table) on the sandbox sheet.
  ana_.tap("Callback_Menu_Shop");
  ana_.wait_for_screen("Scene_Shop");
  ana_.frames(12);
  ana_.screenshot("shop_jewels.png");
  EXPECT_EQ(buy_jewels(ana_, 0, "shop_store_sheet.png"), "Pembelian sudah selesai");
  const int jewels = ana_start.value("jewel", -1) + 10;
  EXPECT_EQ(player(ana_).value("jewel", -1), jewels);

  // Money and hearts for those jewels (pack 0: 1 jewel each).
  ana_.tap("Tab_Money");
  ana_.screenshot("shop_money.png");
  ana_.tap_tagged("Callback_Buy_Money", 0);
  EXPECT_EQ(ana_.answer_alarm("Callback_Alarm_Box_Yes"), "Ingin beli Gold?");
  EXPECT_EQ(ana_.answer_alarm(), "Pembelian sudah selesai");
  ana_.tap("Tab_Heart");
  ana_.screenshot("shop_hearts.png");
  ana_.tap_tagged("Callback_Buy_Heart", 0);
  EXPECT_EQ(ana_.answer_alarm("Callback_Alarm_Box_Yes"), "Ingin beli Heart?");
  EXPECT_EQ(ana_.answer_alarm(), "Pembelian sudah selesai");
  const json ana_after = player(ana_);
  EXPECT_EQ(ana_after.value("jewel", -1), jewels - 2);
  EXPECT_EQ(ana_after.value("money", -1), ana_start.value("money", -1) + 1000);
  EXPECT_EQ(ana_after.value("heart", -1), ana_start.value("heart", -1) + 1);
  ana_.tap("Callback_Menu_Quit");
  ana_.wait_for_lobby();

  // Ana asks Budi for friendship; from that post Budi opens her profile
  // and sends her a jewel present.
  EXPECT_EQ(ana_.ask_friendship("BudiKuis"), "Permintaan teman sudah dikirim");

  budi_.tap("Callback_Menu_Post");
  budi_.wait_for_screen("Scene_Post");
  ASSERT_TRUE(budi_.wait_for_node("Callback_Post_Read"));
  budi_.tap("Callback_Post_Read");
  ASSERT_TRUE(budi_.wait_for_node("Callback_Post_Profile"));
  budi_.tap("Callback_Post_Profile");
  ASSERT_TRUE(budi_.wait_for_node("Callback_Send_Present"));
  budi_.tap("Callback_Send_Present");
  EXPECT_EQ(budi_.answer_alarm("Callback_Alarm_Box_Yes"), "Pidah ke Shop untuk kirim Gem ke\n[AnaKuis]");
  budi_.wait_for_screen("Scene_Shop");
  budi_.frames(12);
  budi_.screenshot("shop_present.png");
  const int budi_jewels = player(budi_).value("jewel", -1);
  EXPECT_EQ(buy_jewels(budi_, 1), "Sudah kirim hadiah Gem");
  EXPECT_EQ(player(budi_).value("jewel", -1), budi_jewels);

  // Ana collects the present: 30 jewels (pack 1).
  ana_.tap("Callback_Menu_Post");
  ana_.wait_for_screen("Scene_Post");
  ASSERT_TRUE(ana_.wait_for_node("Callback_Post_Read"));
  ana_.tap("Callback_Post_Read");
  ASSERT_TRUE(ana_.wait_for_node("Callback_Post_DELETE"));
  ana_.tap("Callback_Post_DELETE");
  ana_.wait_for_screen("Scene_Post");
  EXPECT_EQ(player(ana_).value("jewel", -1), jewels - 2 + 30);

  for (App_Player* p : {&ana_, &budi_}) p->ok({{"cmd", "quit"}});
}

}  // namespace
