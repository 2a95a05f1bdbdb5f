#include "widgets/LabelAtlas_Ex.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "base/Game_Log.h"

namespace {

// atoi's reading (leading blanks, a sign, digits) without its undefined
// overflow: the value is clamped to the int range.
int Leading_Int(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

LabelAtlas_Ex::LabelAtlas_Ex(std::string_view text, const std::string& charMapFile, int itemWidth, int itemHeight,
                             int startChar)
    : engine::LabelAtlas("", charMapFile, itemWidth, itemHeight, startChar) {
  setString(text);
}

std::unique_ptr<LabelAtlas_Ex> LabelAtlas_Ex::create(std::string_view text, const std::string& charMapFile,
                                                     int itemWidth, int itemHeight, int startChar) {
  return std::make_unique<LabelAtlas_Ex>(text, charMapFile, itemWidth, itemHeight, startChar);
}

std::string LabelAtlas_Ex::Group_Thousands(std::string_view text) {
  if (text.size() > kMaxTextChars) return {};
  if (text.size() <= 2) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 3);
  // The first group holds what is left over after the groups of three.
  const size_t first = text.size() % 3 == 0 ? 3 : text.size() % 3;
  out.append(text.substr(0, first));
  for (size_t i = first; i < text.size(); i += 3) {
    out.push_back(',');
    out.append(text.substr(i, 3));
  }
  return out;
}

void LabelAtlas_Ex::setString(std::string_view text) {
  if (text.size() > kMaxTextChars) {
    g_Log("LabelAtlas_Ex::setString: text of %zu characters refused (at most %zu)", text.size(), kMaxTextChars);
    return;
  }
  m_Number_Show = Leading_Int(text);
  // The engine label sets the content size from what it shows (commas too).
  engine::LabelAtlas::setString(Group_Thousands(text));
}

void LabelAtlas_Ex::Init_Ex(int unused) {
  (void)unused;
  m_Count = false;
  m_Count_Factor = kCountFactor;
  m_Step = 0;
  m_Number_Current = 0;
  m_Number_Target = 0;
  m_Number_Show = 0;
  schedule([this](float) { Update_Count(); }, kUpdateSeconds, "LabelAtlas_Ex::Update_Count");
}

void LabelAtlas_Ex::Show_Number(int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", value);
  setString(buf);
}

void LabelAtlas_Ex::setNumber(int from, int to) {
  m_Count = true;
  m_Step = (static_cast<double>(to) - from) * m_Count_Factor;
  if (m_Step >= 0 && m_Step < 1) {
    m_Step = 1;
  } else if (m_Step >= -1 && m_Step < 0) {
    m_Step = -1;
  }
  m_Number_Current = from;
  m_Number_Target = to;
  Show_Number(from);
}

void LabelAtlas_Ex::setNumber(int to) {
  // The shown value holds an int (setString) or a step of the count, which
  // stays between two ints, so the conversion is in range.
  setNumber(static_cast<int>(m_Number_Show), to);
}

void LabelAtlas_Ex::Update_Count() {
  if (!m_Count) return;
  if (m_Number_Current == m_Number_Target) {
    Show_Number(static_cast<int>(m_Number_Target));
    m_Count = false;
    return;
  }
  if (m_Step > 0 && m_Number_Current < m_Number_Target) {
    m_Number_Current = std::min(m_Number_Current + m_Step, m_Number_Target);
  } else if (m_Step < 0 && m_Number_Current > m_Number_Target) {
    m_Number_Current = std::max(m_Number_Current + m_Step, m_Number_Target);
  }
  Show_Number(static_cast<int>(m_Number_Current));
  m_Number_Show = m_Number_Current;
}
