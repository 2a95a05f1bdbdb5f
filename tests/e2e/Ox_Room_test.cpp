// OX rooms end to end on one triviora-server with short question times and a
// small question bank whose answers the test knows (so each player can pick
// the side he means to):
// - three programs: Ana creates a room, Budi and Cica join it from the room
//   list, Ana starts; five questions are played on different sides; Ana is
//   always right and stops with her gold at her third, Budi goes wrong after
//   a right answer and continues with jewels, Cica chats and everyone sees
//   the line; all leave to the lobby with their progress kept;
// - one program alone in a room the server fills with bots, three questions.
// Screenshots of the room list, a question, an answer and the result panel
// are written to the test's working directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "e2e/App_Player.h"
#include "e2e/Game_Server_Process.h"
#include "support/Temp_Dir.h"

namespace {

using json = nlohmann::json;

// Short texts type out quickly; the answer of each is known to the players.
const std::map<std::string, bool> kBank = {
    {"Uji satu benar.", true},   {"Uji dua salah.", false}, {"Uji tiga benar.", true},
    {"Uji empat salah.", false}, {"Uji lima benar.", true}, {"Uji enam salah.", false},
};

class Ox_Room_E2E : public ::testing::Test {
 protected:
  void start(int players, int bots_until_players, int questions) {
    const std::string bank = dir_.path() + "/ox.txt";
    {
      std::ofstream out(bank);
      int category = 0;
      for (const auto& [text, right] : kBank)
        out << (category++ % 6) << '|' << (right ? 'O' : 'X') << '|' << text << '\n';
    }
    const std::string rules = dir_.path() + "/rules.toml";
    std::ofstream(rules) << "[ox]\nquestion_seconds = 7\nanswer_seconds = 4\nquestions_per_game = " << questions
                         << "\nbots_until_players = " << bots_until_players << "\nquestions_file = \"" << bank
                         << "\"\n[event]\nattendance_jewels = 0\n";
    ASSERT_TRUE(server_.start({"--config", rules})) << server_.log();
    count_ = players;
    for (int i = 0; i < count_; ++i)
      ASSERT_TRUE(players_[i].app().start(server_.client_args(), /*game=*/true)) << players_[i].app().log();
  }
  void TearDown() override {
    if (!HasFailure()) return;
    for (int i = 0; i < count_; ++i) std::cerr << "--- player " << i << " ---\n" << players_[i].app().log();
    std::cerr << "\n--- server log ---\n" << server_.log() << "\n";
  }

  static json player(App_Player& p) { return p.ok({{"cmd", "state"}})["player"]; }

  // From the room list into a new normal room, as its host.
  static void create_room(App_Player& p) {
    p.tap("Callback_Menu_Create_Room");
    ASSERT_TRUE(p.wait_for_node("Callback_Menu_Create_Room_Normal"));
    p.frames(20);
    p.tap("Callback_Menu_Create_Room_Normal");
    ASSERT_EQ(p.wait_for_screen("Scene_Room_OX").value("scene", ""), "Scene_Room_OX");
    ASSERT_TRUE(p.wait_for_node("Callback_MC_Start", -99, 600));
  }
  // From the room list into its first room.
  static void join_first_room(App_Player& p) {
    ASSERT_TRUE(p.wait_for_node("Row", 0));
    p.tap("Callback_Button");
    ASSERT_EQ(p.wait_for_screen("Scene_Room_OX").value("scene", ""), "Scene_Room_OX");
  }
  // Waits for the next question to be typed out whole; its text.
  static std::string wait_for_question(App_Player& p, const std::string& previous) {
    std::string text;
    for (int run = 0; run < 1800; run += 6) {
      const json t = p.tree();
      const json label = App_Player::node_in(t, "m_pLabel_Question");
      text = label.is_object() ? label.value("text", "") : "";
      if (!App_Player::node_in(t, "m_pGage_Question").is_null() && text != previous && kBank.count(text) > 0) {
        return text;
      }
      p.frames(6);
    }
    ADD_FAILURE() << "no question typed out; last text \"" << text << "\"";
    return text;
  }
  // Taps the O (left) or X (right) half of the field; the avatar moves when
  // the server confirms, which gives touch back. A tap that lands on another
  // player's name opens his profile instead: it is closed and another spot of
  // the same half is tried.
  static void choose(App_Player& p, bool o_side) {
    const float xs[] = {40, 110, 180, 75};
    const float ys[] = {150, 250, 330, 200};
    for (int attempt = 0; attempt < 8; ++attempt) {
      p.wait_for([](const json& s) { return s.value("touch", false); }, 600);
      const float x = o_side ? xs[attempt % 4] : 480 - xs[attempt % 4];
      p.ok({{"cmd", "tap"}, {"x", x}, {"y", ys[(attempt / 2) % 4]}});
      p.wait_for([&](const json& s) { return s.value("touch", false) || p.has_node("Callback_Close"); }, 600);
      if (!p.has_node("Callback_Close")) return;
      p.tap("Callback_Close");
    }
    ADD_FAILURE() << "every tap on the " << (o_side ? "O" : "X") << " half opened a profile";
  }
  // Waits until the answer's result panel has opened.
  static void wait_for_result(App_Player& p) { ASSERT_TRUE(p.wait_for_node("m_pResult_Panel", -99, 1800)); }

  Temp_Dir dir_;
  Game_Server_Process server_;
  App_Player players_[3];
  int count_ = 0;
};

TEST_F(Ox_Room_E2E, ThreePlayersPlayFiveQuestionsWithAStopAContinueAndAChatLine) {
  ASSERT_NO_FATAL_FAILURE(start(3, 0, 5));
  App_Player& ana = players_[0];
  App_Player& budi = players_[1];
  App_Player& cica = players_[2];
  const char* const names[] = {"AnaOX", "BudiOX", "CicaOX"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NO_FATAL_FAILURE(players_[i].create_player(std::string(names[i]) + "@example.com", "rahasia123", names[i]));
    ASSERT_NO_FATAL_FAILURE(players_[i].enter_lobby());
  }
  const json budi_start = player(budi);
  const json ana_start = player(ana);

  ASSERT_NO_FATAL_FAILURE(ana.open_room_list());
  ASSERT_NO_FATAL_FAILURE(create_room(ana));
  for (App_Player* p : {&budi, &cica}) {
    ASSERT_NO_FATAL_FAILURE(p->open_room_list());
    ASSERT_NO_FATAL_FAILURE(join_first_room(*p));
  }
  budi.screenshot("ox_waiting_guest.png");
  // Everyone sees the three names.
  ana.frames(30);
  for (const char* name : names) {
    const std::vector<std::string> texts = ana.visible_texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), name), texts.end()) << name;
  }

  ana.tap("Callback_MC_Start");
  std::string question;
  bool ana_stopped = false, budi_continued = false, budi_was_right = false;
  for (int q = 1; q <= 5; ++q) {
    SCOPED_TRACE("question " + std::to_string(q));
    question = wait_for_question(ana, question);
    ASSERT_TRUE(kBank.count(question));
    const bool answer_o = kBank.at(question);
    if (q == 2) ana.screenshot("ox_question.png");

    // Ana always right; Budi right at first, then wrong once his streak runs;
    // Cica alternates.
    const bool budi_right = !budi_was_right || budi_continued;
    choose(ana, answer_o);
    choose(budi, budi_right ? answer_o : !answer_o);
    choose(cica, q % 2 == 0);
    if (q == 1) {
      cica.tap("Callback_Menu_CHAT");
      cica.ok({{"cmd", "text"}, {"text", "Halo semua\n"}});
      cica.frames(12);
    }

    for (App_Player* p : {&ana, &budi, &cica}) ASSERT_NO_FATAL_FAILURE(wait_for_result(*p));
    if (q == 2) ana.screenshot("ox_result_panel.png");

    if (q == 3 && !ana_stopped) {
      ASSERT_TRUE(ana.has_node("Callback_Menu_Grade_Stop"));
      const int money_before = player(ana).value("money", -1);
      ana.tap("Callback_Menu_Grade_Stop");
      ana.wait_for([&](const json&) { return player(ana).value("money", -1) > money_before; }, 600);
      EXPECT_GT(player(ana).value("money", -1), money_before);
      ana_stopped = true;
    }
    if (budi_was_right && !budi_right && !budi_continued) {
      ASSERT_TRUE(budi.has_node("Callback_Menu_Grade_Continue"));
      budi.screenshot("ox_wrong_answer.png");
      const int jewels_before = player(budi).value("jewel", -1);
      budi.tap("Callback_Menu_Grade_Continue");
      budi.wait_for([&](const json&) { return player(budi).value("jewel", -1) < jewels_before; }, 600);
      EXPECT_LT(player(budi).value("jewel", -1), jewels_before);
      budi_continued = true;
    }
    if (budi_right) budi_was_right = true;
  }
  EXPECT_TRUE(ana_stopped);
  EXPECT_TRUE(budi_continued);

  // Cica's line reached the others' chat windows or bubbles.
  for (App_Player* p : {&ana, &budi}) {
    bool seen = false;
    for (const std::string& t : p->visible_texts()) seen = seen || t.find("Halo semua") != std::string::npos;
    EXPECT_TRUE(seen);
  }

  // Everyone leaves to the lobby with the progress kept.
  for (App_Player* p : {&ana, &budi, &cica}) {
    p->tap("Callback_Menu_Quit");
    EXPECT_EQ(p->wait_for_lobby().value("scene", ""), "Scene_Main");
  }
  EXPECT_GT(player(ana).value("money", -1), ana_start.value("money", -1));
  EXPECT_LT(player(budi).value("jewel", -1), budi_start.value("jewel", -1));
  for (App_Player* p : {&ana, &budi, &cica}) p->ok({{"cmd", "quit"}});
}

TEST_F(Ox_Room_E2E, ALonePlayerPlaysThreeQuestionsWithBots) {
  ASSERT_NO_FATAL_FAILURE(start(1, 4, 3));
  App_Player& ana = players_[0];
  ASSERT_NO_FATAL_FAILURE(ana.create_player("ana.bots@example.com", "rahasia123", "AnaBots"));
  ASSERT_NO_FATAL_FAILURE(ana.enter_lobby());
  ASSERT_NO_FATAL_FAILURE(ana.open_room_list());
  ana.screenshot("ox_room_list.png");
  ASSERT_NO_FATAL_FAILURE(create_room(ana));

  // Bots take the seats beside hers.
  EXPECT_TRUE(ana.wait_for_node("Seat_Name", 1, 900));
  ana.screenshot("ox_waiting_host.png");

  ana.tap("Callback_MC_Start");
  std::string question;
  for (int q = 1; q <= 3; ++q) {
    SCOPED_TRACE("question " + std::to_string(q));
    question = wait_for_question(ana, question);
    ASSERT_TRUE(kBank.count(question));
    if (q == 1) ana.screenshot("ox_question_bots.png");
    choose(ana, kBank.at(question));
    ASSERT_NO_FATAL_FAILURE(wait_for_result(ana));
    if (q == 1) ana.screenshot("ox_answer_bots.png");
    EXPECT_TRUE(ana.has_node("Callback_Menu_Grade_Stop"));  // right every time
  }
  ana.tap("Callback_Menu_Quit");
  EXPECT_EQ(ana.wait_for_lobby().value("scene", ""), "Scene_Main");
  ana.ok({{"cmd", "quit"}});
}

}  // namespace
