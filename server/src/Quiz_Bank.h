// Quiz_Bank: the multiple-choice questions of the quiz rooms, read from a
// plain text file an operator may replace (the rule quiz.questions_file).
//
// One question per line, seven fields separated by '|': category (0 to 5, as
// in the OX bank), the right answer (1 to 4), the question, the four answers;
// blank lines and lines starting with '#' are comments:
//
//   3|2|Planet terbesar di tata surya adalah?|Mars|Jupiter|Venus|Bumi
//
// A line that does not fit (a field missing or too many, an unknown category
// or answer, an empty or over-long text, control bytes, invalid UTF-8) is
// skipped with a log line naming it and counted; the rest load. The file is
// read up to a bounded size and count.
//
//   Quiz_Bank bank;
//   if (!bank.Load_File(path)) ...        // logged: unreadable or no question at all
//   int q = bank.Pick(used, rng);         // an unused question, -1 when none is left
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

struct Quiz_Question {
  uint8_t category = 0;
  uint8_t answer = 1;  // 1-4
  std::string text;
  std::array<std::string, 4> choices;
};

class Quiz_Bank {
 public:
  static constexpr std::size_t kMaxFileBytes = 8 * 1024 * 1024;
  static constexpr std::size_t kMaxQuestions = 20000;
  static constexpr std::size_t kMaxTextBytes = 511;    // what the question message carries
  static constexpr std::size_t kMaxChoiceBytes = 127;  // what an answer of the message carries

  // Replaces the questions with those of the file. False (logged, nothing
  // changed) when the file cannot be read or holds no valid question.
  bool Load_File(const std::string& path);
  // The same from text; `source` names it in log lines.
  bool Load_Text(std::string_view text, const std::string& source);

  std::size_t Size() const { return m_Questions.size(); }
  const Quiz_Question& At(std::size_t i) const { return m_Questions[i]; }
  // Lines skipped by the last load.
  int Skipped() const { return m_Skipped; }
  // A question whose entry in `used` is false, at random; -1 when none is left.
  int Pick(const std::vector<bool>& used, std::mt19937& rng) const;

 private:
  std::vector<Quiz_Question> m_Questions;
  int m_Skipped = 0;
};
