/*
 * Turns a text file into an in-memory list of true/false questions and hands out random unused
 * ones by index. Load_File reads a bounded amount and passes it to Load_Text, which parses into a
 * local list and replaces the held questions only if at least one line was good. Pick keeps no
 * record of its own: the caller owns the used flags, and they fit only the list loaded when they
 * were made. The reading, trimming and text checks are shared with the other bank.
 */
#include "Question_Bank.h"

#include <fstream>
#include <iterator>

#include "base/Game_Log.h"

namespace {

// Why a line is not a question, or nullptr with `q` filled.
const char* parse_question_line(std::string_view line, Ox_Question& q) {
  // Only the first two bars separate fields, so the question text may itself contain '|'. A
  // missing first bar carries npos over to b, and one test then covers both cases.
  const std::size_t a = line.find('|');
  const std::size_t b = a == std::string_view::npos ? a : line.find('|', a + 1);
  if (b == std::string_view::npos) return "not 'category|O or X|text'";
  const std::string_view cat = g_Trim_Question_Blanks(line.substr(0, a));
  const std::string_view ans = g_Trim_Question_Blanks(line.substr(a + 1, b - a - 1));
  const std::string_view text = g_Trim_Question_Blanks(line.substr(b + 1));
  if (cat.size() != 1 || cat[0] < '0' || cat[0] >= '0' + OX_CATEGORIES) return "category is not 0 to 5";
  if (ans != "O" && ans != "X") return "answer is not O or X";
  if (text.empty()) return "empty text";
  if (text.size() > Question_Bank::kMaxTextBytes) return "text longer than 511 bytes";
  if (!g_Question_Text_Is_Clean(text)) return "text with control bytes or invalid UTF-8";
  q.category = static_cast<uint8_t>(cat[0] - '0');
  q.answer_o = ans == "O";
  q.text = std::string(text);
  return nullptr;
}

}  // namespace

bool Question_Bank::Load_File(const std::string& path) {
  std::string text;
  if (!g_Read_Question_File(path, kMaxFileBytes, "ox questions", text)) return false;
  return Load_Text(text, path);
}

bool Question_Bank::Load_Text(std::string_view text, const std::string& source) {
  std::vector<Ox_Question> out;
  int skipped = 0;
  g_For_Question_Lines(text, [&](int line_no, std::string_view line) {
    // Returning false ends the line loop, while a bad line returns true so that reading goes on.
    if (out.size() >= kMaxQuestions) {
      g_Log("ox questions: %s: more than %zu questions; the rest is not read", source.c_str(), kMaxQuestions);
      return false;
    }
    Ox_Question q;
    if (const char* why = parse_question_line(line, q)) {
      g_Log_Limited("ox questions: %s line %d skipped: %s", source.c_str(), line_no, why);
      ++skipped;
      return true;
    }
    out.push_back(std::move(q));
    return true;
  });
  if (out.empty()) {
    g_Log("ox questions: %s holds no question (%d lines skipped)", source.c_str(), skipped);
    return false;
  }
  m_Questions = std::move(out);
  m_Skipped = skipped;
  g_Log("ox questions: %zu from %s (%d lines skipped)", m_Questions.size(), source.c_str(), skipped);
  return true;
}

std::size_t Question_Bank::Count(int category) const {
  std::size_t n = 0;
  for (const Ox_Question& q : m_Questions) n += q.category == category ? 1 : 0;
  return n;
}

// Counts the unused questions, draws a rank among them, then walks to that rank, so each unused
// question is equally likely. With flags {true, false, false} and rank 1, index 1 lowers the rank
// to 0 and index 2 is returned.
int Question_Bank::Pick(const std::vector<bool>& used, std::mt19937& rng) const {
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

// ---- shared with Quiz_Bank ----

bool g_Read_Question_File(const std::string& path, std::size_t max_bytes, const char* what, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    g_Log("%s: cannot read %s", what, path.c_str());
    return false;
  }
  // Asks for one byte more than allowed, because getting that byte is how an oversized file shows
  // itself.
  text.assign(max_bytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > max_bytes) {
    g_Log("%s: %s is larger than %zu bytes; only the start is read", what, path.c_str(), max_bytes);
    text.resize(max_bytes);
    const std::size_t last = text.rfind('\n');
    text.resize(last == std::string::npos ? 0 : last);  // no half line
  }
  return true;
}

bool g_Question_Text_Is_Clean(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      if ((b < 0x20 && b != '\t') || b == 0x7f) return false;
      ++i;
      continue;
    }
    int more = 0;
    // The lead byte tells how many continuation bytes follow: 0xC3 calls for one, so 0xC3 0xA9
    // passes and moves on by two. 0xC0 and 0xC1 are refused because they could only start an
    // overlong form of ASCII.
    if ((b & 0xe0) == 0xc0 && b >= 0xc2) more = 1;
    else if ((b & 0xf0) == 0xe0) more = 2;
    else if ((b & 0xf8) == 0xf0 && b <= 0xf4) more = 3;
    else return false;
    // Refuses a sequence cut off by the end of the text, which also keeps the loop below inside
    // it.
    if (i + static_cast<std::size_t>(more) >= s.size()) return false;
    for (int k = 1; k <= more; ++k) {
      if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0xc0) != 0x80) return false;
    }
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
}

std::string_view g_Trim_Question_Blanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}
