// Text_Util: small text helpers shared by the text table, the banned-word
// filter and the screens that read line-based files.
//
//   std::string chat = "abcabc";
//   ReplaceString(chat, "bc", "*");          // chat == "a*a*"
//
//   size_t pos = 0;
//   char line[128];
//   while (g_Get_Line(buf, len, pos, line, sizeof line)) { ... }
//
// Numbered-line files ("Text_Data.txt", "Banned_Word.txt") are read with
// g_Read_Data_File and Numbered_Lines:
//
//   header line:  <ignored> TAB <count N> CR LF
//   N lines:      <number> TAB <text> CR LF
//
// Everything here is bounded by the buffers it is given and runs on any
// thread (the title loads texts and banned words on a worker thread).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "data/Text_Lines.h"

// A value for a field of a table text: a text fills a "%s", a number a "%d".
struct Fill_Value {
  Fill_Value(std::string_view text) : m_Field('s'), m_Text(text) {}  // NOLINT: values are passed freely
  Fill_Value(const char* text) : Fill_Value(std::string_view(text != nullptr ? text : "")) {}  // NOLINT
  Fill_Value(const std::string& text) : Fill_Value(std::string_view(text)) {}                  // NOLINT
  Fill_Value(int number) : m_Field('d'), m_Number(std::to_string(number)) {}                   // NOLINT
  char m_Field;                                                                                // 's' or 'd'
  std::string_view m_Text;                                                                     // the text value
  std::string m_Number;  // the number value, formatted

  std::string_view Shown() const { return m_Field == 's' ? m_Text : std::string_view(m_Number); }
};

// A table text with its fields filled: each value fills the next field of
// its kind, left to right ("%s" for a text, "%d" for a number). The texts can
// be replaced by a downloaded "Text_Data.txt", so they are never used as
// printf formats: any other '%' stays as it is, a field without a value stays
// as written, and a value is never searched for fields again.
//
//   g_Fill_Text(g_TEXT.Get_Text(Text_Id::Bonus), {category, 20});
std::string g_Fill_Text(std::string_view format, std::initializer_list<Fill_Value> values);

// Replaces every occurrence of `what` in `text` by `with`, left to right.
// After a replacement the search goes on right after the inserted text, so a
// `with` that contains `what` (e.g. "a" -> "aa") still ends. An empty or null
// `what` replaces nothing; a null `with` counts as "". True if anything was
// replaced.
bool ReplaceString(std::string& text, const char* what, const char* with);

// Copies the next line of `buffer` (of `length` bytes) from `position` into
// `line` (of `line_size` bytes, zeroed first, so every byte after the text is
// NUL). A line ends at a
// carriage return or at the end of the buffer; a CR LF pair is consumed so
// `position` stands at the next line. At most line_size - 1 bytes are copied:
// the rest of an over-long line is skipped up to its line end, so the next
// call still starts at the next line. False (and an empty line) when
// `position` is already at or past the end.
bool g_Get_Line(const char* buffer, size_t length, size_t& position, char* line, size_t line_size);

// Reads a whole file of the data directory (g_Get_File_Path) into `out`.
// False when the name is refused, the file cannot be opened, or it is larger
// than `max_bytes` (logged; such a file is treated as absent).
bool g_Read_Data_File(const char* name, std::string& out, size_t max_bytes);
// The same for a file given by its path.
bool g_Read_File(const std::string& path, std::string& out, size_t max_bytes);

// Copies `text` into `dest` (of `capacity` bytes, NUL-terminated) the way the
// numbered-line files store a field:
//  - a text longer than capacity - 1 bytes is cut, and never inside a UTF-8
//    character (a cut sequence would show as garbage and could match banned
//    words by its bytes);
//  - the stored text ends at the first NUL byte of the field;
//  - each backslash becomes a space and the byte after it a line feed, so the
//    two characters \n of the file read as " \n". A backslash that is the last
//    stored byte has nothing after it and becomes a space only: the text never
//    grows past what was stored.
void g_Store_Text_Field(char* dest, size_t capacity, std::string_view text);

// Walks the numbered lines of a file held in memory. Lines end at a line feed;
// a CR before it belongs to the line end. Never reads past `data`.
class Numbered_Lines {
 public:
  // One of the counted lines.
  struct Entry {
    bool m_Valid = false;     // false: no tab, or the first field is not a number
    long long m_Number = 0;   // the first field
    std::string_view m_Text;  // the second field, without tab, CR or LF
  };

  explicit Numbered_Lines(std::string_view data) : m_Data(data), m_Lines(data) {}

  // Reads the header line and its count (second tab field). False when the
  // file is empty, the header has no second field or it is not a number.
  bool Read_Header(long long& count);

  // Reads the next line into `entry`; false at the end of the data.
  bool Next(Entry& entry);

  // 1-based number of the line last read, for log lines.
  int Line_Number() const { return m_Lines.Line_Number(); }

 private:
  std::string_view m_Data;
  Text_Lines m_Lines;
};

// Logs the lines a loader skips: the first few one by one, then how many more
// when it goes out of scope, so a broken file cannot flood the log.
class Skipped_Lines {
 public:
  static constexpr int LOGGED_LINES = 5;

  explicit Skipped_Lines(const char* what) : m_What(what) {}
  ~Skipped_Lines();
  Skipped_Lines(const Skipped_Lines&) = delete;
  Skipped_Lines& operator=(const Skipped_Lines&) = delete;

  void Add(int line_number, const char* reason);
  int Count() const { return m_Count; }

 private:
  const char* m_What;
  int m_Count = 0;
};

// Parses a decimal number with optional spaces around it and an optional
// sign; false when anything else is in `field` or it does not fit.
bool g_Parse_Number(std::string_view field, long long& value);
