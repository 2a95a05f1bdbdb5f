// Two players in the lobby end to end: one game server (triviora-server on
// free ports, its own data directory) and two desktop programs, each with a
// fresh data directory, played through their control ports. Ana finds Budi
// by his nickname, Budi accepts in his post box, Ana opens Budi's profile
// from her friend strip and sends him a heart and a message, Budi collects
// both in his post box; both lobbies show the change. Screenshots of a lobby,
// its friends tab, an open profile panel, the post box and an open message are written to the
// test's working directory.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "e2e/App_Player.h"
#include "e2e/Game_Server_Process.h"

namespace {

using json = nlohmann::json;

class Lobby_Friends_E2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.start()) << server_.log();
    for (App_Player* p : {&ana_, &budi_})
      ASSERT_TRUE(p->app().start(server_.client_args(), /*game=*/true)) << p->app().log();
  }
  void TearDown() override {
    if (!HasFailure()) return;
    std::cerr << "--- Ana's log ---\n"
              << ana_.app().log() << "\n--- Budi's log ---\n"
              << budi_.app().log() << "\n--- server log ---\n"
              << server_.log() << "\n";
  }

  // From the welcome notice into the lobby; the player's own record.
  json enter_lobby(App_Player& p) {
    p.tap("Callback_Notice_Yes");
    const json scene = p.wait_for_lobby();
    EXPECT_EQ(scene.value("scene", ""), "Scene_Main") << scene.dump();
    EXPECT_TRUE(scene.value("touch", false)) << scene.dump();
    return p.ok({{"cmd", "state"}})["player"];
  }
  // Lobby → post box, waiting until its list has arrived.
  void open_post_box(App_Player& p) {
    p.tap("Callback_Menu_Post");
    p.wait_for_screen("Scene_Post");
  }
  // Post box → a new lobby.
  void back_to_lobby(App_Player& p) {
    p.tap("Callback_Menu_Quit");
    p.wait_for_lobby();
  }
  // Friends tab of the lobby: waits for the card of `index`.
  bool friend_card_shows(App_Player& p, int index) {
    p.tap("Tab_Friends");
    p.wait_for_screen("Scene_Main");
    return p.wait_for_node("Card", index);
  }
  // Opens the first post in the list and waits for its detail popup.
  void open_first_post(App_Player& p) {
    ASSERT_TRUE(p.wait_for_node("Callback_Post_Read"));
    p.tap("Callback_Post_Read");
    ASSERT_TRUE(p.wait_for_node("Callback_Post_OK"));
  }

  Game_Server_Process server_;
  App_Player ana_, budi_;
};

TEST_F(Lobby_Friends_E2E, TwoPlayersBecomeFriendsAndExchangeAHeartAndAMessage) {
  ASSERT_NO_FATAL_FAILURE(ana_.create_player("ana@example.com", "rahasiaana1", "AnaKuis"));
  ASSERT_NO_FATAL_FAILURE(budi_.create_player("budi@example.com", "rahasiabudi1", "BudiKuis"));
  const json ana = enter_lobby(ana_);
  const json budi = enter_lobby(budi_);
  const int ana_index = ana.value("player_index", -1);
  const int budi_index = budi.value("player_index", -1);
  ASSERT_GE(ana_index, 0);
  ASSERT_GE(budi_index, 0);
  ana_.screenshot("lobby.png");

  // Ana searches Budi's nickname on her friends tab.
  EXPECT_EQ(ana_.ask_friendship("BudiKuis"), "Permintaan teman sudah dikirim");

  // Budi accepts the request in his post box.
  open_post_box(budi_);
  ASSERT_NO_FATAL_FAILURE(open_first_post(budi_));
  budi_.tap("Callback_Post_Accept");
  EXPECT_EQ(budi_.answer_alarm(), "Sudah jadi teman dengan\n[AnaKuis]\nSilakan cek di Friend list");
  budi_.wait_for_screen("Scene_Post");
  back_to_lobby(budi_);
  EXPECT_TRUE(friend_card_shows(budi_, ana_index));

  // Ana's next lobby lists Budi; his card opens his profile.
  open_post_box(ana_);
  back_to_lobby(ana_);
  ASSERT_TRUE(friend_card_shows(ana_, budi_index));
  ana_.frames(20);
  ana_.screenshot("lobby_friends.png");
  const int ana_hearts = ana_.ok({{"cmd", "state"}})["player"].value("heart", -1);
  ana_.tap_tagged("Card", budi_index);
  ASSERT_TRUE(ana_.wait_for_node("Callback_Send_Heart"));
  ana_.screenshot("profile.png");

  ana_.tap("Callback_Send_Heart");
  EXPECT_EQ(ana_.answer_alarm(), "Heart sudah dikirim ke\n[BudiKuis]");
  ana_.tap_tagged("Card", budi_index);
  ASSERT_TRUE(ana_.wait_for_node("Callback_Send_Post"));
  ana_.tap("Callback_Send_Post");
  ASSERT_TRUE(ana_.wait_for_node("Profile_Field_Area"));
  ana_.tap("Profile_Field_Area");
  ana_.ok({{"cmd", "text"}, {"text", "Halo Budi, main yuk\n"}});
  ana_.frames(3);
  ana_.tap("Callback_Post_Send_Post");
  EXPECT_EQ(ana_.answer_alarm(), "Pesan sudah dikirim ke\n[BudiKuis]");
  // A message costs the sender a heart; the lobby's label follows the record.
  const json ana_after = ana_.ok({{"cmd", "state"}})["player"];
  EXPECT_EQ(ana_after.value("heart", -1), ana_hearts - 1);
  const json ana_heart_label = ana_.node("m_pLabel_Heart");
  ASSERT_FALSE(ana_heart_label.is_null());
  EXPECT_EQ(ana_heart_label.value("text", ""), std::to_string(ana_hearts - 1));

  // Budi's lobby shows the post badge; he collects the heart and reads the message.
  open_post_box(budi_);
  back_to_lobby(budi_);
  EXPECT_TRUE(budi_.wait_for_node("m_pPost_Badge"));
  const int budi_hearts = budi_.ok({{"cmd", "state"}})["player"].value("heart", -1);
  open_post_box(budi_);
  ASSERT_TRUE(budi_.wait_for_node("Callback_Post_Read"));
  budi_.screenshot("post_box.png");
  bool collected_heart = false, read_message = false;
  for (int post = 0; post < 2; ++post) {
    ASSERT_NO_FATAL_FAILURE(open_first_post(budi_));
    const json text = budi_.node("m_pLabel_Text");
    if (!text.is_null() && text.value("text", "") == "Halo Budi, main yuk") {
      read_message = true;
      budi_.frames(20);  // the popup has grown to full size
      budi_.screenshot("post_message.png");
    } else {
      collected_heart = true;
    }
    budi_.tap("Callback_Post_DELETE");
    budi_.wait_for_screen("Scene_Post");
  }
  EXPECT_TRUE(collected_heart);
  EXPECT_TRUE(read_message);
  EXPECT_TRUE(budi_.wait_for_node("m_pLabel_No_Post"));
  back_to_lobby(budi_);
  const json budi_after = budi_.ok({{"cmd", "state"}})["player"];
  EXPECT_EQ(budi_after.value("heart", -1), budi_hearts + 1);
  const json budi_heart_label = budi_.node("m_pLabel_Heart");
  ASSERT_FALSE(budi_heart_label.is_null());
  EXPECT_EQ(budi_heart_label.value("text", ""), std::to_string(budi_hearts + 1));

  for (App_Player* p : {&ana_, &budi_}) p->ok({{"cmd", "quit"}});
}

}  // namespace
