// Text_Lines, Line_Fields: the lines of a text file held in memory and the
// tab-separated fields of one line, as views into the bytes (nothing copied).
//
//   Text_Lines lines(bytes);
//   std::string_view line;
//   while (lines.Next(line)) {
//     const Line_Fields f(line);
//     if (f.Count() >= 2) use(f[0], f[1]);
//   }
//
// A line ends at a line feed; one carriage return before it belongs to the
// line end. The last line needs no line feed; an empty file has no line.
// Never reads past the bytes it is given.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

class Text_Lines {
 public:
  explicit Text_Lines(std::string_view data) : m_Data(data) {}

  // The next line, without LF and its CR; false at the end of the data.
  bool Next(std::string_view& line) {
    if (m_Pos >= m_Data.size()) return false;
    const size_t lf = m_Data.find('\n', m_Pos);
    const size_t end = lf == std::string_view::npos ? m_Data.size() : lf;
    line = m_Data.substr(m_Pos, end - m_Pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    m_Pos = lf == std::string_view::npos ? m_Data.size() : lf + 1;
    ++m_Line;
    return true;
  }

  // 1-based number of the line last read, for log lines.
  int Line_Number() const { return m_Line; }

 private:
  std::string_view m_Data;
  size_t m_Pos = 0;
  int m_Line = 0;
};

class Line_Fields {
 public:
  // Fields past the last one kept are dropped (no list here uses as many).
  static constexpr int kMaxFields = 16;

  explicit Line_Fields(std::string_view line) {
    size_t start = 0;
    while (m_Count < kMaxFields) {
      const size_t tab = line.find('\t', start);
      m_Field[static_cast<size_t>(m_Count++)] =
          line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
  }

  // Fields in the line: 1 for a line without a tab (also an empty one).
  int Count() const { return m_Count; }
  // Field `i`, or an empty view past the last field.
  std::string_view operator[](int i) const {
    return i >= 0 && i < m_Count ? m_Field[static_cast<size_t>(i)] : std::string_view();
  }

 private:
  std::array<std::string_view, kMaxFields> m_Field{};
  int m_Count = 0;
};
