// The OX room list end to end: one game server and two desktop programs. Ana
// opens the room list from her lobby's OX button (no room yet) and creates a
// normal room; Budi's room list then shows it as its first row with Ana in
// it, and his back key takes him to the lobby. Screenshots of the empty list,
// the create popup and Budi's list are written to the test's working
// directory.
#include <gtest/gtest.h>

#include <string>

#include "e2e/App_Player.h"
#include "e2e/Game_Server_Process.h"

namespace {

using json = nlohmann::json;

class Room_List_E2E : public ::testing::Test {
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

  Game_Server_Process server_;
  App_Player ana_, budi_;
};

TEST_F(Room_List_E2E, ARoomAnaCreatesIsListedForBudi) {
  ASSERT_NO_FATAL_FAILURE(ana_.create_player("ana.ox@example.com", "rahasiaana1", "AnaOX"));
  ASSERT_NO_FATAL_FAILURE(budi_.create_player("budi.ox@example.com", "rahasiabudi1", "BudiOX"));
  ASSERT_NO_FATAL_FAILURE(ana_.enter_lobby());
  ASSERT_NO_FATAL_FAILURE(budi_.enter_lobby());

  ASSERT_NO_FATAL_FAILURE(ana_.open_room_list());
  EXPECT_TRUE(ana_.wait_for_node("m_pLabel_No_Room"));
  ana_.screenshot("room_list_empty.png");
  ana_.tap("Callback_Menu_Create_Room");
  ASSERT_TRUE(ana_.wait_for_node("Callback_Menu_Create_Room_Normal"));
  ana_.frames(20);  // the popup has grown to full size
  ana_.screenshot("room_list_create.png");
  ana_.tap("Callback_Menu_Create_Room_Normal");

  ASSERT_NO_FATAL_FAILURE(budi_.open_room_list());
  ASSERT_TRUE(budi_.wait_for_node("Row", 0));
  EXPECT_EQ(budi_.node("m_pLabel_Title").value("text", ""), "1. Benar Salah");
  EXPECT_EQ(budi_.node("m_pLabel_Players").value("text", "").rfind("(1/", 0), 0u)
      << budi_.node("m_pLabel_Players").dump();
  EXPECT_TRUE(budi_.has_node("Callback_Button"));
  EXPECT_FALSE(budi_.has_node("m_pLabel_No_Room"));
  budi_.screenshot("room_list_one_room.png");

  budi_.ok({{"cmd", "key"}, {"key", "back"}});
  EXPECT_EQ(budi_.wait_for_lobby().value("scene", ""), "Scene_Main");
  for (App_Player* p : {&ana_, &budi_}) p->ok({{"cmd", "quit"}});
}

}  // namespace
