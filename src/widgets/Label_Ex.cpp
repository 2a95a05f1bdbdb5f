#include "widgets/Label_Ex.h"

#include <algorithm>

#include "engine/Actions.h"

namespace {

bool In(unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }

}  // namespace

void Label_Ex::Set_Label(engine::LabelTTF* label) {
  m_pLabel = label;
  m_Label_Life = label ? label->lifeToken() : std::weak_ptr<const void>();
}

engine::LabelTTF* Label_Ex::Get_Label() const { return m_Label_Life.expired() ? nullptr : m_pLabel; }

void Label_Ex::Init_Ex(float step_time) {
  m_Text.clear();
  m_Text_Shown.clear();
  m_Pos = 0;
  m_Length = 0;
  m_Run = false;
  m_Step_Time = step_time;
  m_Time_Acc = 0.f;
}

void Label_Ex::Set_String_ANI(std::string_view text) {
  if (text.size() > kMaxTextBytes) {
    m_Text = kTooLongText;
    return;
  }
  m_Text.assign(text);
  m_Pos = 0;
  m_Length = m_Text.size();
  m_Text_Shown.clear();
  if (engine::LabelTTF* label = Get_Label()) label->setString(m_Text_Shown);
}

void Label_Ex::Process(float dt) {
  engine::LabelTTF* label = Get_Label();
  if (!label) return;
  m_Time_Acc += dt;
  // Within the engine's time tolerance, so frame sums such as 0.02 + 0.02 +
  // 0.01 count as a 0.05 s step instead of coming a frame late.
  if (m_Time_Acc + static_cast<float>(engine::kTimeEpsilon) < m_Step_Time) return;
  m_Time_Acc -= m_Step_Time;
  if (m_Run && m_Length > 0) Reveal_One();
}

void Label_Ex::Reveal_One() {
  // The length may be older than the full text (a refused long text keeps
  // it), so the text's own size bounds every read.
  const size_t end = std::min(m_Length, m_Text.size());
  if (m_Pos >= end) {
    m_Run = false;
    return;
  }
  const auto at = [this](size_t i) { return static_cast<unsigned char>(m_Text[i]); };
  const unsigned char lead = at(m_Pos);
  if (In(lead, 0xE0, 0xEF) && m_Pos + 2 < end && In(at(m_Pos + 1), 0x80, 0xBF) && In(at(m_Pos + 2), 0x80, 0xBF)) {
    m_Pos += 2;
  } else if (In(lead, 0xB0, 0xC8) && m_Pos + 1 < end && In(at(m_Pos + 1), 0xA1, 0xFE)) {
    m_Pos += 1;
  }
  m_Text_Shown.assign(m_Text, 0, m_Pos + 1);
  if (engine::LabelTTF* label = Get_Label()) label->setString(m_Text_Shown);
  m_Pos += 1;
  if (m_Pos >= end) m_Run = false;
}
