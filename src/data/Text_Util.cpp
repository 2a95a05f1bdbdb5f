#include "data/Text_Util.h"

#include <algorithm>

#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/File_Path.h"
#include "base/Game_Log.h"

bool ReplaceString(std::string& text, const char* what, const char* with) {
  if (what == nullptr || what[0] == '\0') return false;
  if (with == nullptr) with = "";
  const size_t what_len = std::strlen(what);
  const size_t with_len = std::strlen(with);
  bool replaced = false;
  size_t pos = text.find(what, 0, what_len);
  while (pos != std::string::npos) {
    text.replace(pos, what_len, with, with_len);
    replaced = true;
    // Searching from inside the inserted text would find `what` again there
    // whenever `with` contains it, and never stop.
    pos = text.find(what, pos + with_len, what_len);
  }
  return replaced;
}

bool g_Get_Line(const char* buffer, size_t length, size_t& position, char* line, size_t line_size) {
  // The whole line buffer, so no byte of an earlier, longer line is left behind
  // the terminator for a caller that looks past it.
  if (line != nullptr && line_size > 0) std::memset(line, 0, line_size);
  if (buffer == nullptr || position >= length) return false;
  size_t copied = 0;
  size_t pos = position;
  while (pos < length && buffer[pos] != '\r') {
    if (line != nullptr && copied + 1 < line_size) line[copied++] = buffer[pos];
    ++pos;
  }
  if (line != nullptr && line_size > 0) line[copied] = '\0';
  // A lone CR is consumed as well: leaving it would make the next call stop on
  // it again and return the same empty line forever.
  if (pos < length && buffer[pos] == '\r') {
    ++pos;
    if (pos < length && buffer[pos] == '\n') ++pos;
  }
  position = pos;
  return true;
}

bool g_Read_Data_File(const char* name, std::string& out, size_t max_bytes) {
  out.clear();
  const std::string path = g_Get_File_Path(name);
  if (path.empty()) return false;
  return g_Read_File(path, out, max_bytes);
}

bool g_Read_File(const std::string& path, std::string& out, size_t max_bytes) {
  out.clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return false;
  if (size > max_bytes) {
    g_Log("[FILE] %s is larger than %zu bytes, ignored", path.c_str(), max_bytes);
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string data(static_cast<size_t>(size), '\0');
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  // The file may have shrunk since it was measured; keep what was read.
  data.resize(static_cast<size_t>(in.gcount()));
  out = std::move(data);
  return true;
}

namespace {
bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

void g_Store_Text_Field(char* dest, size_t capacity, std::string_view text) {
  if (dest == nullptr || capacity == 0) return;
  const size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  size_t len = text.size();
  if (len > capacity - 1) {
    len = capacity - 1;
    // Step back to the start of the UTF-8 character the cut falls into; a
    // character has at most three continuation bytes.
    size_t back = 0;
    while (len > 0 && back < 3 && is_continuation(static_cast<unsigned char>(text[len]))) {
      --len;
      ++back;
    }
    // Still inside continuation bytes: not UTF-8, so a plain byte cut it is.
    if (is_continuation(static_cast<unsigned char>(text[len]))) len += back;
  }
  std::memcpy(dest, text.data(), len);
  dest[len] = '\0';
  for (size_t i = 0; i < len; ++i) {
    if (dest[i] != '\\') continue;
    dest[i] = ' ';
    if (i + 1 < len) dest[++i] = '\n';
  }
}

bool g_Parse_Number(std::string_view field, long long& value) {
  size_t begin = 0;
  size_t end = field.size();
  while (begin < end && field[begin] == ' ') ++begin;
  while (end > begin && field[end - 1] == ' ') --end;
  if (begin < end && field[begin] == '+') {
    ++begin;
    if (begin < end && field[begin] == '-') return false;
  }
  if (begin == end) return false;
  const char* first = field.data() + begin;
  const char* last = field.data() + end;
  long long parsed = 0;
  const auto result = std::from_chars(first, last, parsed);
  if (result.ec != std::errc() || result.ptr != last) return false;
  value = parsed;
  return true;
}

namespace {
// The field after the first tab, up to the next tab or the line end.
bool second_field(std::string_view line, std::string_view& first, std::string_view& second) {
  const size_t tab = line.find('\t');
  if (tab == std::string_view::npos) return false;
  first = line.substr(0, tab);
  second = line.substr(tab + 1);
  const size_t end = second.find_first_of("\t\r");
  if (end != std::string_view::npos) second = second.substr(0, end);
  return true;
}
}  // namespace

bool Numbered_Lines::Read_Header(long long& count) {
  m_Lines = Text_Lines(m_Data);
  std::string_view line;
  if (!m_Lines.Next(line)) return false;
  std::string_view first;
  std::string_view second;
  if (!second_field(line, first, second)) return false;
  return g_Parse_Number(second, count);
}

bool Numbered_Lines::Next(Entry& entry) {
  entry = Entry{};
  std::string_view line;
  if (!m_Lines.Next(line)) return false;
  std::string_view first;
  if (!second_field(line, first, entry.m_Text)) return true;
  entry.m_Valid = g_Parse_Number(first, entry.m_Number);
  return true;
}

void Skipped_Lines::Add(int line_number, const char* reason) {
  ++m_Count;
  if (m_Count <= LOGGED_LINES) g_Log("%s line %d: %s, skipped", m_What, line_number, reason);
}

Skipped_Lines::~Skipped_Lines() {
  if (m_Count > LOGGED_LINES) g_Log("%s: %d more lines skipped", m_What, m_Count - LOGGED_LINES);
}

std::string g_Fill_Text(std::string_view format, std::initializer_list<Fill_Value> values) {
  // Where each value goes in the format, found per kind from the left.
  struct Fill {
    std::size_t at;
    std::string_view shown;
  };
  Fill fills[16];
  std::size_t count = 0;
  std::size_t next_text = 0, next_number = 0;
  for (const Fill_Value& v : values) {
    std::size_t& from = v.m_Field == 's' ? next_text : next_number;
    const char field[3] = {'%', v.m_Field, '\0'};
    const std::size_t at = format.find(field, from);
    if (at == std::string_view::npos || count == std::size(fills)) continue;
    from = at + 2;
    fills[count++] = Fill{at, v.Shown()};
  }
  std::sort(fills, fills + count, [](const Fill& a, const Fill& b) { return a.at < b.at; });
  std::string out;
  out.reserve(format.size() + 32);
  std::size_t copied = 0;
  for (std::size_t i = 0; i < count; ++i) {
    out.append(format.substr(copied, fills[i].at - copied));
    out.append(fills[i].shown);
    copied = fills[i].at + 2;
  }
  out.append(format.substr(copied));
  return out;
}
