// The OX question bank (lines checked and skipped, bounds, picking without
// repeats, the shipped file) and the reward numbers of a challenge.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Ox_Rewards.h"
#include "Question_Bank.h"
#include "Server_Config.h"
#include "support/Temp_Dir.h"

namespace {

// Runs the OX question bank on written files, on text in memory and on the shipped file, and the
// reward functions on a configuration filled in by hand. The first test puts good and bad rows in
// one file and works out from the rows themselves how many must load and how many must count as
// skipped. Loaded questions are read back by index, while the picking test keeps the flags of used
// questions itself.
TEST(Question_Bank, BadLinesAreSkippedAndTheRestLoads) {
  struct Line {
    std::string text;
    bool loads;
  };
  const std::vector<Line> lines = {
      {"0|O|Candi Borobudur terletak di Jawa Tengah.", true},
      {"5|X|Bendera Indonesia berwarna merah dan biru.\r", true},  // CR LF file
      {"  3 | O |  Air mendidih pada suhu 100 derajat Celsius.  ", true},
      {"2|O|Tari Kecak berasal dari Bali; kata \xC3\xA9 UTF-8", true},
      {"# a comment", false},
      {"", false},
      {"6|O|category 6 is the mixed marker, not a category", false},
      {"9|O|no such category", false},
      {"-1|O|negative", false},
      {"0|o|lowercase answer", false},
      {"0|Y|neither O nor X", false},
      {"0|O|", false},
      {"0|O", false},
      {"0 O text without separators", false},
      {"0|O|" + std::string(Question_Bank::kMaxTextBytes + 1, 'x'), false},
      {"0|O|" + std::string(Question_Bank::kMaxTextBytes, 'x'), true},
      {"0|O|bad \xC3 UTF-8", false},
      {"0|O|control \x01 byte", false},
  };
  std::string file;
  int expected = 0, skipped = 0;
  for (const Line& l : lines) {
    file += l.text + "\n";
    expected += l.loads ? 1 : 0;
    // Comments and empty lines are passed over without being counted, so the skipped total takes
    // only the other bad rows. The 18 rows split into 5 that load, 11 skipped and 2 that count as
    // neither.
    const bool comment = l.text.empty() || l.text[0] == '#';
    skipped += !l.loads && !comment ? 1 : 0;
  }
  Temp_Dir dir;
  Question_Bank bank;
  ASSERT_TRUE(bank.Load_File(dir.write("q.txt", file)));
  EXPECT_EQ(bank.Size(), static_cast<std::size_t>(expected));
  EXPECT_EQ(bank.Skipped(), skipped);
  EXPECT_EQ(bank.At(0).category, 0);
  EXPECT_TRUE(bank.At(0).answer_o);
  EXPECT_EQ(bank.At(1).text, "Bendera Indonesia berwarna merah dan biru.") << "CR and blanks trimmed";
  EXPECT_FALSE(bank.At(1).answer_o);
  // Questions keep the order of the file, so index 2 is the third row, whose category is read
  // despite the blanks around it.
  EXPECT_EQ(bank.At(2).category, 3);
}

TEST(Question_Bank, AFileWithoutQuestionsOrMissingKeepsWhatWasLoaded) {
  Temp_Dir dir;
  Question_Bank bank;
  ASSERT_TRUE(bank.Load_Text("1|O|Satu\n", "test"));
  // None of the three lines is a question, as 7 is outside the categories, so the load fails and
  // must leave "Satu" in place.
  EXPECT_FALSE(bank.Load_File(dir.write("bad.txt", "# only\nnonsense\n7|O|x\n")));
  EXPECT_FALSE(bank.Load_File(dir.path() + "/missing.txt"));
  ASSERT_EQ(bank.Size(), 1u);
  EXPECT_EQ(bank.At(0).text, "Satu");
}

TEST(Question_Bank, PickGivesEveryQuestionOnceThenNone) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += std::to_string(i % 6) + "|X|Pertanyaan " + std::to_string(i) + "\n";
  Question_Bank bank;
  ASSERT_TRUE(bank.Load_Text(text, "test"));
  std::mt19937 rng(3);
  std::vector<bool> used(bank.Size(), false);
  std::set<int> seen;
  for (std::size_t i = 0; i < bank.Size(); ++i) {
    const int q = bank.Pick(used, rng);
    // Pick returns -1 when nothing is left, and cast to std::size_t that would index far outside
    // the flags, so a failure has to stop the test here.
    ASSERT_GE(q, 0);
    EXPECT_TRUE(seen.insert(q).second);
    used[static_cast<std::size_t>(q)] = true;
  }
  EXPECT_EQ(bank.Pick(used, rng), -1);
}

TEST(Question_Bank, TheShippedBankHasThirtyCleanQuestionsPerCategoryWithoutRepeats) {
  Question_Bank bank;
  const auto file = std::filesystem::path(TRIVIORA_SOURCE_DIR) / "server/content/ox_questions.txt";
  ASSERT_TRUE(bank.Load_File(file.string()));
  EXPECT_EQ(bank.Skipped(), 0);
  std::set<std::string> texts;
  for (std::size_t i = 0; i < bank.Size(); ++i) EXPECT_TRUE(texts.insert(bank.At(i).text).second) << bank.At(i).text;
  for (int c = 0; c < OX_CATEGORIES; ++c) EXPECT_GE(bank.Count(c), 30u) << "category " << c;
}

TEST(Ox_Rewards, PotsPricesAndLevels) {
  Server_Config cfg;
  cfg.ox_gold_per_step = 100;
  cfg.ox_continue_jewels = 2;
  cfg.start_exp_needed = 50;
  struct Pot_Case {
    int steps, gold, price;
  };
  // The pot is 100 times the sum of 1 to n: 5 steps give 100 * 15 = 1500. The price goes up by 2
  // with each started block of five steps, so 5 steps cost 2, 6 cost 4 and 65 cost 2 * 13 = 26.
  for (const Pot_Case c : {Pot_Case{0, 0, 0}, Pot_Case{1, 100, 2}, Pot_Case{2, 300, 2}, Pot_Case{5, 1500, 2},
                           Pot_Case{6, 2100, 4}, Pot_Case{65, 214500, 26}}) {
    EXPECT_EQ(g_Ox_Pot(cfg, c.steps), c.gold) << c.steps;
    EXPECT_EQ(g_Ox_Continue_Price(cfg, c.steps), c.price) << c.steps;
  }
  cfg.ox_gold_per_step = 100000;
  // Unbounded, this pot would be 100000 * 60000 * 60001 / 2, about 180 trillion, far above what a
  // 32-bit int holds.
  EXPECT_EQ(g_Ox_Pot(cfg, 60000), 2147483647) << "bounded, never wrapped";

  int level = 1, exp = 40, needed = 50;
  EXPECT_EQ(g_Ox_Add_Exp(cfg, level, exp, needed, 170), 2);  // 210: 50 to level 2, 100 to level 3, 60 left
  EXPECT_EQ(level, 3);
  EXPECT_EQ(exp, 60);
  EXPECT_EQ(needed, 150);
  level = OX_MAX_LEVEL;
  exp = 0;
  EXPECT_EQ(g_Ox_Add_Exp(cfg, level, exp, needed, 2000000000), 0) << "the top level stays";
  EXPECT_EQ(level, OX_MAX_LEVEL);
}

}  // namespace
