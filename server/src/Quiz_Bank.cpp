/*
 * Loads multiple-choice questions from text and picks random unused ones, using the file, line and
 * text helpers of the true/false bank. Load_File feeds Load_Text, which skips bad lines and swaps
 * in the new list only when it is not empty, so a failed load leaves the previous questions in
 * place. The used flags belong to the caller and go by index into the current list.
 */
#include "Quiz_Bank.h"

#include "Question_Bank.h"
#include "base/Game_Log.h"

namespace {

constexpr int kQuizFields = 7;

// Why a line is not a question, or nullptr with `q` filled.
const char* parse_quiz_line(std::string_view line, Quiz_Question& q) {
  std::array<std::string_view, kQuizFields> f;
  std::size_t start = 0;
  for (int i = 0; i < kQuizFields; ++i) {
    const std::size_t bar = line.find('|', start);
    const bool last = i == kQuizFields - 1;
    // Each field but the last must end in a bar, and the last must not contain one. A line
    // therefore needs exactly six bars: five fail at an earlier field and seven fail at the last,
    // so no question or answer can contain '|'.
    if (last != (bar == std::string_view::npos)) return "not 'category|answer|question|four answers'";
    f[static_cast<std::size_t>(i)] =
        g_Trim_Question_Blanks(line.substr(start, last ? line.size() - start : bar - start));
    start = bar + 1;
  }
  if (f[0].size() != 1 || f[0][0] < '0' || f[0][0] >= '0' + OX_CATEGORIES) return "category is not 0 to 5";
  if (f[1].size() != 1 || f[1][0] < '1' || f[1][0] > '4') return "answer is not 1 to 4";
  if (f[2].empty()) return "empty question";
  if (f[2].size() > Quiz_Bank::kMaxTextBytes) return "question longer than 511 bytes";
  // Starts at the question, whose emptiness and length were checked above, so only the four
  // answers get those tests here; all five texts get the byte check.
  for (std::size_t i = 2; i < f.size(); ++i) {
    if (i > 2 && f[i].empty()) return "empty answer";
    if (i > 2 && f[i].size() > Quiz_Bank::kMaxChoiceBytes) return "answer longer than 127 bytes";
    if (!g_Question_Text_Is_Clean(f[i])) return "text with control bytes or invalid UTF-8";
  }
  q.category = static_cast<uint8_t>(f[0][0] - '0');
  // Stays 1 to 4 as written in the file, whereas choices is indexed from 0.
  q.answer = static_cast<uint8_t>(f[1][0] - '0');
  q.text = std::string(f[2]);
  for (std::size_t i = 0; i < q.choices.size(); ++i) q.choices[i] = std::string(f[3 + i]);
  return nullptr;
}

}  // namespace

bool Quiz_Bank::Load_File(const std::string& path) {
  std::string text;
  if (!g_Read_Question_File(path, kMaxFileBytes, "quiz questions", text)) return false;
  return Load_Text(text, path);
}

bool Quiz_Bank::Load_Text(std::string_view text, const std::string& source) {
  std::vector<Quiz_Question> out;
  int skipped = 0;
  g_For_Question_Lines(text, [&](int line_no, std::string_view line) {
    if (out.size() >= kMaxQuestions) {
      g_Log("quiz questions: %s: more than %zu questions; the rest is not read", source.c_str(), kMaxQuestions);
      return false;
    }
    Quiz_Question q;
    if (const char* why = parse_quiz_line(line, q)) {
      g_Log_Limited("quiz questions: %s line %d skipped: %s", source.c_str(), line_no, why);
      ++skipped;
      return true;
    }
    out.push_back(std::move(q));
    return true;
  });
  if (out.empty()) {
    g_Log("quiz questions: %s holds no question (%d lines skipped)", source.c_str(), skipped);
    return false;
  }
  m_Questions = std::move(out);
  m_Skipped = skipped;
  g_Log("quiz questions: %zu from %s (%d lines skipped)", m_Questions.size(), source.c_str(), skipped);
  return true;
}

// A flag vector shorter than the list is accepted: questions beyond its end count as unused. The
// result is -1 once nothing is left, so callers must test it before using it as an index.
int Quiz_Bank::Pick(const std::vector<bool>& used, std::mt19937& rng) const {
  std::size_t left = 0;
  for (std::size_t i = 0; i < m_Questions.size(); ++i) left += (i < used.size() && used[i]) ? 0 : 1;
  if (left == 0) return -1;
  std::size_t k = std::uniform_int_distribution<std::size_t>(0, left - 1)(rng);
  for (std::size_t i = 0; i < m_Questions.size(); ++i) {
    if (i < used.size() && used[i]) continue;
    if (k-- == 0) return static_cast<int>(i);
  }
  return -1;
}
