// The multiple-choice question bank: lines checked and skipped, bounds,
// picking without repeats, and the shipped file.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "Quiz_Bank.h"
#include "support/Temp_Dir.h"

namespace {

// Loads multiple-choice questions from written files, from text in memory and from the shipped
// file, and checks what the bank keeps. The first test derives the expected totals from a table of
// rows, the second shows that a failed load leaves the earlier questions in place, and the third
// draws questions until none is left, with the used flags kept by the test. Each row holds a
// category, the number of the right answer, the question and four answers.
TEST(Quiz_Bank, BadLinesAreSkippedAndCountedAndTheRestLoads) {
  struct Line {
    std::string text;
    bool loads;
  };
  const std::string choices = "|satu|dua|tiga|empat";
  const std::vector<Line> lines = {
      {"3|2|Planet terbesar?|Mars|Jupiter|Venus|Bumi", true},
      {" 5 | 4 | Ibu kota Jawa Timur? | Bandung | Semarang | Medan | Surabaya \r", true},  // blanks, CR LF
      {"2|1|Tari Kecak berasal dari \xC3\xA9?" + choices, true},
      {"# a comment", false},
      {"", false},
      {"6|1|category 6 is not a category" + choices, false},
      {"x|1|no number" + choices, false},
      {"0|0|answer 0" + choices, false},
      {"0|5|answer 5" + choices, false},
      {"0|12|two digits" + choices, false},
      {"0|1|" + choices, false},  // empty question
      {"0|1|three answers|satu|dua|tiga", false},
      {"0|1|five answers|satu|dua|tiga|empat|lima", false},
      {"0|1|an empty answer|satu||tiga|empat", false},
      {"0|1|" + std::string(Quiz_Bank::kMaxTextBytes + 1, 'q') + choices, false},
      {"0|1|" + std::string(Quiz_Bank::kMaxTextBytes, 'q') + choices, true},
      {"0|1|long answer|" + std::string(Quiz_Bank::kMaxChoiceBytes + 1, 'a') + "|dua|tiga|empat", false},
      {"0|1|longest answer|" + std::string(Quiz_Bank::kMaxChoiceBytes, 'a') + "|dua|tiga|empat", true},
      {"0|1|bad \xC3 UTF-8" + choices, false},
      {"0|1|control in an answer|sa\x01tu|dua|tiga|empat", false},
  };
  std::string file;
  int expected = 0, skipped = 0;
  for (const Line& l : lines) {
    file += l.text + "\n";
    expected += l.loads ? 1 : 0;
    // Comments and empty lines do not count as skipped. Of the 20 rows 5 load, 13 are skipped and
    // 2 are neither.
    const bool comment = l.text.empty() || l.text[0] == '#';
    skipped += !l.loads && !comment ? 1 : 0;
  }
  Temp_Dir dir;
  Quiz_Bank bank;
  ASSERT_TRUE(bank.Load_File(dir.write("quiz.txt", file)));
  EXPECT_EQ(bank.Size(), static_cast<std::size_t>(expected));
  EXPECT_EQ(bank.Skipped(), skipped);
  EXPECT_EQ(bank.At(0).category, 3);
  EXPECT_EQ(bank.At(0).answer, 2);
  // The answer number counts from 1 and the choices from 0, so answer 2 is choices[1].
  EXPECT_EQ(bank.At(0).choices[1], "Jupiter");
  EXPECT_EQ(bank.At(1).text, "Ibu kota Jawa Timur?") << "blanks and CR trimmed";
  EXPECT_EQ(bank.At(1).choices[3], "Surabaya");
  EXPECT_EQ(bank.At(1).answer, 4);
}

TEST(Quiz_Bank, FilesWithoutQuestionsAreRefusedAndKeepTheOldBank) {
  Temp_Dir dir;
  Quiz_Bank bank;
  ASSERT_TRUE(bank.Load_File(dir.write("good.txt", "0|1|Soal|a|b|c|d\n")));
  // Each text fails for its own reason: nothing in it, only a comment, an answer number above 4,
  // or bytes that are not UTF-8. The size of 1 after each shows that the good question stayed.
  for (const char* text : {"", "# only a comment\n", "0|9|bad answer|a|b|c|d\n", "\xff\xfe binary\n"}) {
    EXPECT_FALSE(bank.Load_File(dir.write("bad.txt", text)));
    EXPECT_EQ(bank.Size(), 1u);
  }
  EXPECT_FALSE(bank.Load_File(dir.path() + "/missing.txt"));
  EXPECT_EQ(bank.Size(), 1u);
}

TEST(Quiz_Bank, PickGivesEveryQuestionOnceThenNone) {
  std::string file;
  // Eight questions keep the number a single digit, which the cast from '0' + i needs. The last
  // row is "1|1|Soal 7|a|b|c|d".
  for (int i = 0; i < 8; ++i) {
    file += static_cast<char>('0' + i % 6);
    file += "|1|Soal ";
    file += static_cast<char>('0' + i);
    file += "|a|b|c|d\n";
  }
  Quiz_Bank bank;
  ASSERT_TRUE(bank.Load_Text(file, "test"));
  std::mt19937 rng(3);
  std::vector<bool> used(bank.Size(), false);
  std::set<int> seen;
  for (std::size_t i = 0; i < bank.Size(); ++i) {
    const int q = bank.Pick(used, rng);
    ASSERT_GE(q, 0);
    // The test sets the flag after each pick. A question drawn twice would leave the set smaller
    // than the bank.
    used[static_cast<std::size_t>(q)] = true;
    seen.insert(q);
  }
  EXPECT_EQ(seen.size(), bank.Size());
  EXPECT_EQ(bank.Pick(used, rng), -1);
}

TEST(Quiz_Bank, TheShippedFileLoadsWhole) {
  Quiz_Bank bank;
  ASSERT_TRUE(bank.Load_File(std::string(TRIVIORA_SOURCE_DIR) + "/server/content/quiz_questions.txt"));
  EXPECT_EQ(bank.Skipped(), 0);
  std::set<int> categories;
  for (std::size_t i = 0; i < bank.Size(); ++i) categories.insert(bank.At(i).category);
  // The loader refuses category 6, so six different values mean that 0 to 5 all occur.
  EXPECT_EQ(categories.size(), 6u) << "every category has questions";
}

}  // namespace
