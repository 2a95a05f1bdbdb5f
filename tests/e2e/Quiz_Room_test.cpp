// Multiple-choice rooms end to end on one triviora-server with short question
// times and a small bank whose answers the test knows:
// - four programs enter team play from their lobbies; the game starts by
//   itself with four, three questions are answered (one side always right),
//   the result popup shows the winners' gold and everyone is back in the lobby;
// - two programs in single play: the first is the host and starts the game;
// - two friends: one asks the other for team play from her friend card, he
//   accepts, both sit on one side of one team room;
// - one program alone in single play with the bots the server seats.
// Screenshots of a question and of the result popup are written to the
// test's working directory.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "e2e/App_Player.h"
#include "e2e/Game_Server_Process.h"
#include "support/Temp_Dir.h"

namespace {

using json = nlohmann::json;

// Question text -> the number (1-4) of its right answer.
const std::map<std::string, int> kQuizBank = {
    {"Uji ganda satu?", 1},  {"Uji ganda dua?", 2},  {"Uji ganda tiga?", 3},
    {"Uji ganda empat?", 4}, {"Uji ganda lima?", 2}, {"Uji ganda enam?", 3},
};

class Quiz_Room_E2E : public ::testing::Test {
 protected:
  void start(int players, int bots_until_players, int questions) {
    const std::string bank = dir_.path() + "/quiz.txt";
    {
      std::ofstream out(bank);
      int category = 0;
      for (const auto& [text, answer] : kQuizBank)
        out << (category++ % 6) << '|' << answer << '|' << text << "|Pilihan A|Pilihan B|Pilihan C|Pilihan D\n";
    }
    const std::string rules = dir_.path() + "/rules.toml";
    std::ofstream(rules) << "[quiz]\nquestion_seconds = 6\nanswer_seconds = 3\nquestions_per_game = " << questions
                         << "\nbots_until_players = " << bots_until_players
                         << "\nbot_join_seconds = 1\nquestions_file = \"" << bank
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

  // Lobby -> the mode popup -> a room of the mode ("Team" or "Single").
  static void enter_room(App_Player& p, const std::string& mode, const std::string& screen) {
    p.tap("Callback_Menu_MultipleChoice_Select");
    ASSERT_TRUE(p.wait_for_node("Callback_Menu_MultipleChoice_" + mode));
    p.frames(20);
    p.tap("Callback_Menu_MultipleChoice_" + mode);
    ASSERT_EQ(p.wait_for_screen(screen).value("scene", ""), screen);
  }
  // Waits for a question of the bank other than `previous` with its answer
  // buttons shown; its text.
  static std::string wait_for_question(App_Player& p, const std::string& previous) {
    std::string text;
    for (int run = 0; run < 1800; run += 6) {
      const json t = p.tree();
      const json label = App_Player::node_in(t, "m_pLabel_Question");
      text = label.is_object() ? label.value("text", "") : "";
      if (text != previous && kQuizBank.count(text) > 0 && !App_Player::node_in(t, "Callback_Menu_0").is_null())
        return text;
      p.frames(6);
    }
    ADD_FAILURE() << "no question shown; last text \"" << text << "\"";
    return text;
  }
  // Presses answer `number` (1-4) once touch is back.
  static void answer(App_Player& p, int number) {
    p.wait_for([](const json& s) { return s.value("touch", false); }, 600);
    p.tap("Callback_Menu_" + std::to_string(number - 1));
  }
  // Plays `questions` questions; players for whom `right` says false choose a
  // wrong answer. Screenshots the first question as `shot` when given.
  void play(std::vector<App_Player*> ps, int questions, const std::function<bool(int)>& right,
            const std::string& shot = "") {
    std::string question;
    for (int q = 1; q <= questions; ++q) {
      SCOPED_TRACE("question " + std::to_string(q));
      question = wait_for_question(*ps[0], question);
      ASSERT_TRUE(kQuizBank.count(question));
      const int good = kQuizBank.at(question);
      if (q == 1 && !shot.empty()) ps[0]->screenshot(shot);
      for (size_t i = 0; i < ps.size(); ++i) answer(*ps[i], right(static_cast<int>(i)) ? good : good % 4 + 1);
      for (App_Player* p : ps) ASSERT_TRUE(p->wait_for_node("Correct_Mark", good - 1, 1800));
    }
  }
  static void wait_for_result(App_Player& p) { ASSERT_TRUE(p.wait_for_node("Callback_Result_Close", -99, 2400)); }
  static void close_result(App_Player& p) {
    p.tap("Callback_Result_Close");
    EXPECT_EQ(p.wait_for_lobby().value("scene", ""), "Scene_Main");
  }

  Temp_Dir dir_;
  Game_Server_Process server_;
  App_Player players_[4];
  int count_ = 0;
};

TEST_F(Quiz_Room_E2E, FourPlayersPlayATeamGameToTheResult) {
  ASSERT_NO_FATAL_FAILURE(start(4, 0, 3));
  const char* const names[] = {"AnaTim", "BudiTim", "CicaTim", "DediTim"};
  std::vector<App_Player*> all;
  std::vector<int> money_before;
  for (int i = 0; i < 4; ++i) {
    ASSERT_NO_FATAL_FAILURE(players_[i].create_player(std::string(names[i]) + "@example.com", "rahasia123", names[i]));
    ASSERT_NO_FATAL_FAILURE(players_[i].enter_lobby());
    all.push_back(&players_[i]);
  }
  for (App_Player* p : all) {
    ASSERT_NO_FATAL_FAILURE(enter_room(*p, "Team", "Scene_Room_Quiz"));
    money_before.push_back(player(*p).value("money", -1));
  }
  // Seats by arrival: Ana and Budi one side, Cica and Dedi the other.
  ASSERT_NO_FATAL_FAILURE(play(
      all, 3, [](int i) { return i < 2; }, "quiz_team_question.png"));
  for (App_Player* p : all) ASSERT_NO_FATAL_FAILURE(wait_for_result(*p));
  players_[0].frames(20);
  players_[0].screenshot("quiz_team_result.png");
  // The right side earned more gold than the wrong one, and the popup says it.
  const int ana_gold = std::stoi(players_[0].node("m_pLabel_Gold").value("text", "0"));
  const int cica_gold = std::stoi(players_[2].node("m_pLabel_Gold").value("text", "0"));
  EXPECT_GT(ana_gold, cica_gold);
  for (App_Player* p : all) ASSERT_NO_FATAL_FAILURE(close_result(*p));
  EXPECT_EQ(player(players_[0]).value("money", -1), money_before[0] + ana_gold);
  EXPECT_EQ(player(players_[2]).value("money", -1), money_before[2] + cica_gold);
  for (App_Player* p : all) p->ok({{"cmd", "quit"}});
}

TEST_F(Quiz_Room_E2E, TwoPlayersPlayASingleGameTheHostStarts) {
  ASSERT_NO_FATAL_FAILURE(start(2, 0, 2));
  App_Player& ana = players_[0];
  App_Player& budi = players_[1];
  ASSERT_NO_FATAL_FAILURE(ana.create_player("ana.single@example.com", "rahasia123", "AnaSolo"));
  ASSERT_NO_FATAL_FAILURE(budi.create_player("budi.single@example.com", "rahasia123", "BudiSolo"));
  for (App_Player* p : {&ana, &budi}) ASSERT_NO_FATAL_FAILURE(p->enter_lobby());
  ASSERT_NO_FATAL_FAILURE(enter_room(ana, "Single", "Scene_Single_Room_Quiz"));
  ASSERT_TRUE(ana.wait_for_node("Callback_Menu_Start", -99, 900));  // the first one in is the host
  ASSERT_NO_FATAL_FAILURE(enter_room(budi, "Single", "Scene_Single_Room_Quiz"));
  budi.frames(30);
  EXPECT_FALSE(budi.has_node("Callback_Menu_Start"));
  ASSERT_TRUE(ana.wait_for_node("Seat_Name", 1, 900));  // Budi sits beside her
  ana.tap("Callback_Menu_Start");
  ASSERT_NO_FATAL_FAILURE(play(
      {&ana, &budi}, 2, [](int i) { return i == 0; }, "quiz_single_question.png"));
  for (App_Player* p : {&ana, &budi}) ASSERT_NO_FATAL_FAILURE(wait_for_result(*p));
  ana.frames(20);
  ana.screenshot("quiz_single_result.png");
  EXPECT_GT(std::stoi(ana.node("m_pLabel_Gold").value("text", "0")),
            std::stoi(budi.node("m_pLabel_Gold").value("text", "0")));
  for (App_Player* p : {&ana, &budi}) ASSERT_NO_FATAL_FAILURE(close_result(*p));
  for (App_Player* p : {&ana, &budi}) p->ok({{"cmd", "quit"}});
}

TEST_F(Quiz_Room_E2E, AFriendAcceptsATeamPlayRequestAndBothSitOnOneSide) {
  ASSERT_NO_FATAL_FAILURE(start(2, 0, 2));
  App_Player& ana = players_[0];
  App_Player& budi = players_[1];
  ASSERT_NO_FATAL_FAILURE(ana.create_player("ana.pair@example.com", "rahasia123", "AnaPair"));
  ASSERT_NO_FATAL_FAILURE(budi.create_player("budi.pair@example.com", "rahasia123", "BudiPair"));
  for (App_Player* p : {&ana, &budi}) ASSERT_NO_FATAL_FAILURE(p->enter_lobby());
  const int budi_index = player(budi).value("player_index", -1);
  ASSERT_NO_FATAL_FAILURE(App_Player::become_friends(ana, budi, "BudiPair"));

  // Ana asks from Budi's card; Budi says yes to the box.
  ana.tap("Tab_Friends");
  ASSERT_TRUE(ana.wait_for_node("Card", budi_index));
  ana.tap_tagged("Card", budi_index);
  ASSERT_TRUE(ana.wait_for_node("Callback_Couple_Invite"));
  ana.tap("Callback_Couple_Invite");
  EXPECT_EQ(ana.wait_for_alarm()["alarm"].value("text", ""), "Sudah kirim permintaan main Team Play");
  ana.tap("Callback_Alarm_Box_Ok");
  const json box = budi.wait_for_alarm();
  EXPECT_EQ(box["alarm"].value("text", ""), "[AnaPair] minta main Team Play\nIngin main bersama?");
  budi.tap("Callback_Alarm_Box_Yes");

  // Both lobbies go to one team room, on one side.
  for (App_Player* p : {&ana, &budi})
    ASSERT_EQ(p->wait_for_screen("Scene_Room_Quiz").value("scene", ""), "Scene_Room_Quiz");
  for (App_Player* p : {&ana, &budi}) {
    EXPECT_TRUE(p->wait_for_node("Seat_Name", 0, 900));
    EXPECT_TRUE(p->wait_for_node("Seat_Name", 1, 900));
  }
  const std::vector<std::string> texts = ana.visible_texts();
  bool budi_shown = false;
  for (const std::string& t : texts) budi_shown = budi_shown || t.find("BudiPair") != std::string::npos;
  EXPECT_TRUE(budi_shown);
  for (App_Player* p : {&ana, &budi}) {
    p->tap("Callback_Menu_Quit");
    EXPECT_EQ(p->wait_for_lobby().value("scene", ""), "Scene_Main");
  }
  for (App_Player* p : {&ana, &budi}) p->ok({{"cmd", "quit"}});
}

TEST_F(Quiz_Room_E2E, ALonePlayerPlaysASingleGameWithBots) {
  ASSERT_NO_FATAL_FAILURE(start(1, 4, 2));
  App_Player& ana = players_[0];
  ASSERT_NO_FATAL_FAILURE(ana.create_player("ana.quizbots@example.com", "rahasia123", "AnaBotQ"));
  ASSERT_NO_FATAL_FAILURE(ana.enter_lobby());
  ASSERT_NO_FATAL_FAILURE(enter_room(ana, "Single", "Scene_Single_Room_Quiz"));
  EXPECT_TRUE(ana.wait_for_node("Seat_Name", 3, 900));  // the bots fill the room
  ASSERT_TRUE(ana.wait_for_node("Callback_Menu_Start", -99, 900));
  ana.tap("Callback_Menu_Start");
  ASSERT_NO_FATAL_FAILURE(play({&ana}, 2, [](int) { return true; }));
  ASSERT_NO_FATAL_FAILURE(wait_for_result(ana));
  EXPECT_GT(std::stoi(ana.node("m_pLabel_Gold").value("text", "0")), 0);
  ASSERT_NO_FATAL_FAILURE(close_result(ana));
  ana.ok({{"cmd", "quit"}});
}

}  // namespace
