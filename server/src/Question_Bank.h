// Question_Bank: the true/false questions of the OX rooms, read from a plain
// text file an operator may replace (the rule ox.questions_file).
//
// One question per line: category (0 to 5), answer O or X, text, separated by
// '|'; blank lines and lines starting with '#' are comments:
//
//   0|O|Candi Borobudur terletak di Provinsi Jawa Tengah.
//
// A line that does not fit (unknown category or answer, empty or over-long
// text, control bytes, invalid UTF-8) is skipped with a log line naming it;
// the rest load. The file is read up to a bounded size and count.
//
//   Question_Bank bank;
//   if (!bank.Load_File(path)) ...            // logged: unreadable or no question at all
//   int q = bank.Pick(used, rng);             // an unused question, -1 when none is left
//   bank.At(q).text
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// The text file rules the question banks share (this one and Quiz_Bank).
// Reads at most max_bytes of the file; a longer file is cut after its last
// whole line within them (logged, prefixed with `what`). False (logged) when
// it cannot be read.
bool g_Read_Question_File(const std::string& path, std::size_t max_bytes, const char* what, std::string& text);
// Well-formed UTF-8 without control bytes (tabs excepted).
bool g_Question_Text_Is_Clean(std::string_view s);
// Without the blanks (spaces, tabs, a CR) at both ends.
std::string_view g_Trim_Question_Blanks(std::string_view s);
// Calls f(line number, line) for every line that is not blank or a '#'
// comment, trimmed; stops early when f returns false.
template <class F>
void g_For_Question_Lines(std::string_view text, F&& f) {
  int line_no = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = g_Trim_Question_Blanks(text.substr(pos, end - pos));
    pos = end + 1;
    ++line_no;
    if (line.empty() || line.front() == '#') continue;
    if (!f(line_no, line)) return;
  }
}

inline constexpr int OX_CATEGORIES = 6;  // 0 history .. 5 social/politics; 6 on the wire means mixed

struct Ox_Question {
  uint8_t category = 0;
  bool answer_o = true;  // true: O (right), false: X (wrong)
  std::string text;
};

class Question_Bank {
 public:
  static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
  static constexpr std::size_t kMaxQuestions = 20000;
  static constexpr std::size_t kMaxTextBytes = 511;  // what the question message carries

  // Replaces the questions with those of the file. False (logged, nothing
  // changed) when the file cannot be read or holds no valid question.
  bool Load_File(const std::string& path);
  // The same from text; `source` names it in log lines.
  bool Load_Text(std::string_view text, const std::string& source);

  std::size_t Size() const { return m_Questions.size(); }
  std::size_t Count(int category) const;
  const Ox_Question& At(std::size_t i) const { return m_Questions[i]; }
  // Lines skipped by the last load.
  int Skipped() const { return m_Skipped; }

  // A question whose entry in `used` is false (`used` sized to Size()),
  // chosen at random; -1 when every one was used.
  int Pick(const std::vector<bool>& used, std::mt19937& rng) const;

 private:
  std::vector<Ox_Question> m_Questions;
  int m_Skipped = 0;
};
