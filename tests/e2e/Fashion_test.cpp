// Avatar items and coupons end to end: triviora-server on free ports and
// desktop programs with fresh data directories, played through their
// control ports. Ana buys a top with gold on her fashion tab and wears it
// (the second tap on its card); Budi, who opens her profile from her friend
// request, sees her avatar change. A coupon code added with the server's
// admin command is redeemed on the lobby's keypad once, and refused the
// second time. Screenshots of the fashion tab and the profiles are written
// to the test's working directory.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "e2e/App_Player.h"
#include "e2e/Child_Process.h"
#include "e2e/Game_Server_Process.h"

namespace {

using json = nlohmann::json;

struct Surface_Free {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, Surface_Free>;

// Pixels of the window box (x, y, w, h; origin bottom left) that differ
// between two screenshots of the same size, as a fraction of the box.
double Changed_Share(const std::string& a_path, const std::string& b_path, const json& box) {
  Surface a(IMG_Load(a_path.c_str())), b(IMG_Load(b_path.c_str()));
  if (!a || !b) return -1;
  Surface ca(SDL_ConvertSurfaceFormat(a.get(), SDL_PIXELFORMAT_RGBA32, 0));
  Surface cb(SDL_ConvertSurfaceFormat(b.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!ca || !cb || ca->w != cb->w || ca->h != cb->h) return -1;
  const int x0 = std::max(0, static_cast<int>(box["x"].get<double>()));
  const int x1 = std::min(ca->w, static_cast<int>(box["x"].get<double>() + box["w"].get<double>()));
  const int top = ca->h - static_cast<int>(box["y"].get<double>() + box["h"].get<double>());
  const int y0 = std::max(0, top), y1 = std::min(ca->h, top + static_cast<int>(box["h"].get<double>()));
  int changed = 0, total = 0;
  for (int y = y0; y < y1; ++y) {
    const auto* ra = static_cast<const unsigned char*>(ca->pixels) + y * ca->pitch;
    const auto* rb = static_cast<const unsigned char*>(cb->pixels) + y * cb->pitch;
    for (int x = x0; x < x1; ++x) {
      ++total;
      changed += std::memcmp(ra + 4 * x, rb + 4 * x, 3) != 0;
    }
  }
  return total > 0 ? static_cast<double>(changed) / total : -1;
}

class Fashion_E2E : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.start()) << server_.log(); }
  void TearDown() override {
    if (!HasFailure()) return;
    std::cerr << "--- Ana's log ---\n"
              << ana_.app().log() << "\n--- Budi's log ---\n"
              << budi_.app().log() << "\n--- server log ---\n"
              << server_.log() << "\n";
  }
  void Start(App_Player& p) { ASSERT_TRUE(p.app().start(server_.client_args(), /*game=*/true)) << p.app().log(); }

  json enter_lobby(App_Player& p) {
    p.tap("Callback_Notice_Yes");
    const json scene = p.wait_for_lobby();
    EXPECT_EQ(scene.value("scene", ""), "Scene_Main") << scene.dump();
    return player(p);
  }
  static json player(App_Player& p) { return p.ok({{"cmd", "state"}})["player"]; }
  // Lets frames run until the player's record satisfies `done`.
  static bool wait_for_player(App_Player& p, const std::function<bool(const json&)>& done, int max_frames = 600) {
    for (int run = 0; run <= max_frames; run += 6) {
      if (done(player(p))) return true;
      p.frames(6);
    }
    return false;
  }
  // The box of the top worn on the avatar of the open profile panel.
  static json profile_top(App_Player& p) {
    const json panel = App_Player::node_in(p.tree(), "Profile_Panel");
    if (panel.is_null()) return json();
    return App_Player::node_in(json{{"root", panel}}, "Avatar_Part_0");
  }
  // Budi, in the post box, opens Ana's request and from it her profile, and shoots it.
  static json shoot_profile(App_Player& p, const std::string& path) {
    EXPECT_TRUE(p.wait_for_node("Callback_Post_Read"));
    p.tap("Callback_Post_Read");
    EXPECT_TRUE(p.wait_for_node("Callback_Post_Profile"));
    p.tap("Callback_Post_Profile");
    EXPECT_TRUE(p.wait_for_node("Callback_Send_Present"));
    p.frames(30);  // the panel has grown in and the avatar stands still enough
    p.screenshot(path);
    return profile_top(p);
  }

  Game_Server_Process server_;
  App_Player ana_, budi_;
};

TEST_F(Fashion_E2E, APlayerBuysAndWearsAnItemAndAnotherSeesItOnHerProfile) {
  ASSERT_NO_FATAL_FAILURE(Start(ana_));
  ASSERT_NO_FATAL_FAILURE(Start(budi_));
  ASSERT_NO_FATAL_FAILURE(ana_.create_player("ana@example.com", "rahasiaana1", "AnaKuis"));
  ASSERT_NO_FATAL_FAILURE(budi_.create_player("budi@example.com", "rahasiabudi1", "BudiKuis"));
  enter_lobby(ana_);
  enter_lobby(budi_);

  // Ana asks Budi for friendship; from that post Budi opens her profile.
  EXPECT_EQ(ana_.ask_friendship("BudiKuis"), "Permintaan teman sudah dikirim");
  budi_.tap("Callback_Menu_Post");
  budi_.wait_for_screen("Scene_Post");
  const json before_box = shoot_profile(budi_, "fashion_profile_before.png");
  ASSERT_FALSE(before_box.is_null()) << "the profile's avatar wears a top";
  budi_.tap("Callback_Close");
  budi_.wait_for_screen("Scene_Post");

  // Ana: the first top for sale, bought with gold through the box.
  ana_.tap("Tab_Fashion");
  ASSERT_TRUE(ana_.wait_for_node("Item_Card", 1));
  ana_.screenshot("fashion_tab.png");
  const int money = player(ana_).value("money", -1);
  ana_.tap("Callback_Fashion_Slot_Buy_Money");
  EXPECT_EQ(ana_.answer_alarm("Callback_Alarm_Box_Yes"), "Ingin beli dengan Gold?");
  ASSERT_TRUE(wait_for_player(ana_, [](const json& p) { return p["buy_level"][0] == 2; }));
  EXPECT_EQ(player(ana_).value("money", -1), money - 500) << "item 1 of the male tops costs 500 gold";
  ana_.wait_for_screen("Scene_Main");
  EXPECT_TRUE(ana_.node("Callback_Fashion_Slot_Buy_Money", 1).is_null()) << "an owned card has no buy menu";

  // The first tap previews it, the second wears it.
  ana_.tap_tagged("Item_Card", 1);
  ana_.frames(12);
  EXPECT_EQ(player(ana_)["wear_item"][0], 0);
  ana_.tap_tagged("Item_Card", 1);
  ASSERT_TRUE(wait_for_player(ana_, [](const json& p) { return p["wear_item"][0] == 1; }));
  ana_.wait_for_screen("Scene_Main");
  EXPECT_FALSE(ana_.node("m_pItem_Worn", 1).is_null());
  EXPECT_TRUE(ana_.node("m_pItem_Worn", 0).is_null());
  ana_.screenshot("fashion_worn.png");

  // Budi opens her profile again: the server's answer dresses her in it.
  const json after_box = shoot_profile(budi_, "fashion_profile_after.png");
  ASSERT_FALSE(after_box.is_null());
  const double changed = Changed_Share("fashion_profile_before.png", "fashion_profile_after.png", after_box);
  EXPECT_GT(changed, 0.05) << "the top on her profile's avatar is another picture";

  for (App_Player* p : {&ana_, &budi_}) p->ok({{"cmd", "quit"}});
}

TEST_F(Fashion_E2E, ACouponAddedByTheAdminCommandIsRedeemedOnce) {
  Child_Process admin;
  ASSERT_TRUE(admin.start(TRIVIORA_SERVER_EXE,
                          {"admin", "--data", server_.data_dir(), "coupon", "add", "20261226", "--jewels", "50"}, {},
                          server_.data_dir() + "/../admin-stderr.txt"));
  const std::optional<int> status = admin.wait_exit(std::chrono::seconds(30));
  ASSERT_TRUE(status.has_value());
  ASSERT_EQ(*status, 0) << admin.stderr_text();

  ASSERT_NO_FATAL_FAILURE(Start(ana_));
  ASSERT_NO_FATAL_FAILURE(ana_.create_player("ana@example.com", "rahasiaana1", "AnaKuis"));
  const int jewels = enter_lobby(ana_).value("jewel", -1);

  auto redeem = [this](const std::string& code) {
    ana_.tap("Callback_Menu_Coupon");
    ASSERT_TRUE(ana_.wait_for_node("Callback_Coupon_Ok"));
    for (char digit : code) ana_.tap_tagged("Callback_Coupon_Num_Button", digit - '0');
    EXPECT_EQ(ana_.node("m_pLabel_Coupon_Num", 7).value("text", ""), std::string(1, code.back()));
    ana_.tap("Callback_Coupon_Ok");
  };
  ASSERT_NO_FATAL_FAILURE(redeem("20261226"));
  ASSERT_TRUE(ana_.wait_for_node("m_pLabel_Coupon_Reward"));
  EXPECT_EQ(ana_.node("m_pLabel_Coupon_Reward").value("text", ""), "Kamu dapat 50 Gem");
  ana_.frames(20);
  ana_.screenshot("coupon_reward.png");
  EXPECT_EQ(player(ana_).value("jewel", -1), jewels + 50);
  EXPECT_EQ(ana_.node("m_pLabel_Jewel").value("text", ""), std::to_string(jewels + 50));

  // The reward display goes with a touch; the same code again is refused.
  ana_.ok({{"cmd", "tap"}, {"x", 240}, {"y", 400}});
  ana_.wait_for_screen("Scene_Main");
  ASSERT_NO_FATAL_FAILURE(redeem("20261226"));
  EXPECT_EQ(ana_.answer_alarm(), "Kupon sudah terpakai");
  EXPECT_EQ(player(ana_).value("jewel", -1), jewels + 50);

  ana_.ok({{"cmd", "quit"}});
}

}  // namespace
