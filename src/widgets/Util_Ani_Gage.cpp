/*
 * Draws a gauge by cutting the bar sprite's texture rectangle to a width proportional to value
 * over total. Init() comes first: it makes the sprite, resets the state and schedules
 * Update_Gage(). Mode 0 cuts the bar directly, while mode 1 cycles through frames stacked in the
 * picture, all cut to the same width. setRate() and setPercent() jump to a value and end a run;
 * Set_Run() lets the updates move m_Current towards m_Target in equal steps.
 */
#include "widgets/Util_Ani_Gage.h"

#include <algorithm>

#include "base/Game_Log.h"

namespace {

// The bar's first cell in the picture.
const engine::Rect kBarCell{engine::Vec2{0, 0}, engine::Size{19, 18}};
// Updates a shown frame is held for after the one that shows it (0.05 s).
constexpr int kFrameWait = 5;

}  // namespace

void Util_Ani_Gage::Init(const std::string& picture, float current, float total, float full_width, float height,
                         float scale_x, float scale_y, float factor, int mode) {
  Init_Bar(engine::Sprite::create(picture, kBarCell), current, total, full_width, height, scale_x, scale_y, factor,
           mode);
}

void Util_Ani_Gage::Init(engine::Texture* picture, float current, float total, float full_width, float height,
                         float scale_x, float scale_y, float factor, int mode) {
  Init_Bar(engine::Sprite::createWithTexture(picture, kBarCell), current, total, full_width, height, scale_x, scale_y,
           factor, mode);
}

void Util_Ani_Gage::Init_Bar(std::unique_ptr<engine::Sprite> bar, float current, float total, float full_width,
                             float height, float scale_x, float scale_y, float factor, int mode) {
  // A repeated Init() replaces the old bar instead of adding a second one.
  if (m_pBar) removeChild(m_pBar);
  m_Current = current;
  m_Target = current;
  m_Total = total;
  m_Width_Full = full_width;
  m_Height = height;
  m_Mode = mode;
  m_Run = false;
  m_Step = 0.f;
  m_Frame_Timer = 0;
  m_Frame_Index = 0;

  // Anchored at the left edge, the bar grows and shrinks at its right end.
  bar->setAnchorPoint(engine::Vec2{0, 0.5f});
  bar->setScale(scale_x * factor, scale_y * factor);
  m_pBar = add(std::move(bar), kBarDepth);

  const float width = Width_For(current);
  Set_Bar_Width(width);
  // Filled in either mode, so that mode 1 has its rectangles before the first update.
  Set_Frame_Width(width);
  schedule([this](float) { Update_Gage(); }, kUpdateSeconds, "Util_Ani_Gage::Update_Gage");
}

float Util_Ani_Gage::Width_For(float value) const {
  // Written as a negation so that a NaN total is caught along with zero and negative ones, before
  // the division.
  if (!(m_Total > 0.f)) return 0.f;
  // A value of 30 out of 120 on a full width of 200 gives 50.
  const float width = value / m_Total * m_Width_Full;
  return width > 0.f ? width : 0.f;  // also NaN
}

void Util_Ani_Gage::Set_Bar_Width(float width) {
  if (m_pBar) m_pBar->setTextureRect(engine::Rect{engine::Vec2{0, 0}, engine::Size{width, m_Height}});
}

void Util_Ani_Gage::Set_Frame_Width(float width) {
  for (int i = 0; i < kFrames; ++i) {
    // Frames lie one below the other: at height 18, frame 2 starts at y 36.
    m_Frame_Rect[static_cast<size_t>(i)] =
        engine::Rect{engine::Vec2{0, static_cast<float>(i) * m_Height}, engine::Size{width, m_Height}};
  }
}

void Util_Ani_Gage::setPos(engine::Vec2 point) {
  if (m_pBar) m_pBar->setPosition(point);
}

void Util_Ani_Gage::setTexture(engine::Texture* texture) {
  if (m_pBar) m_pBar->setTextureKeepRect(texture);
}

void Util_Ani_Gage::setVisible(bool visible) {
  if (m_pBar) m_pBar->setVisible(visible);
}

void Util_Ani_Gage::setRate(float value) {
  m_Current = value;
  m_Target = value;
  Set_Bar_Width(Width_For(value));
  m_Run = false;
}

void Util_Ani_Gage::setPercent(float p) {
  // `p` is a fraction, not 0 to 100: 0.5 of a total of 80 gives 40.
  m_Current = p * m_Total;
  m_Target = m_Current;
  float width = p * m_Width_Full;
  if (!(width > 0.f)) width = 0.f;
  g_Log("1, %f - %f - %f", p, width, m_Width_Full);
  if (m_Mode == 0) {
    Set_Bar_Width(width);
  } else if (m_Mode == 1) {
    Set_Frame_Width(width);
  }
  m_Run = false;
}

void Util_Ani_Gage::Set_Run(float fraction) {
  m_Run = true;
  // Fixed once from the distance at this moment: from 60 to 100 with fraction 0.25 each update
  // adds 10, arriving after four.
  m_Step = (m_Target - m_Current) * fraction;
  g_Log("%f - %f - %f", m_Target, m_Current, m_Step);
}

void Util_Ani_Gage::Update_Gage() {
  if (m_Mode == 1) {
    // Starting at 0, the first update shows a frame at once; from -5 the count is back at 0 on the
    // fifth update after that.
    if (++m_Frame_Timer >= 0) {
      m_Frame_Timer = -kFrameWait;
      if (m_pBar) m_pBar->setTextureRect(m_Frame_Rect[static_cast<size_t>(m_Frame_Index)]);
      m_Frame_Index = (m_Frame_Index + 1) % kFrames;
    }
  }
  // The frames above keep cycling without a run; only the width waits for one.
  if (!m_Run) return;
  // Exact comparison works because the min and max below land on m_Target itself.
  if (m_Current == m_Target) {
    m_Run = false;
  } else if (m_Step >= 0.f) {
    if (m_Current < m_Target) m_Current = std::min(m_Current + m_Step, m_Target);
  } else if (m_Current > m_Target) {
    m_Current = std::max(m_Current + m_Step, m_Target);
  }
  const float width = std::min(Width_For(m_Current), m_Width_Full);
  if (m_Mode == 0) {
    Set_Bar_Width(width);
  } else if (m_Mode == 1) {
    Set_Frame_Width(width);
    // Shows the new width now instead of at the next frame change.
    if (m_pBar) m_pBar->setTextureRect(m_Frame_Rect[static_cast<size_t>(m_Frame_Index)]);
  }
}
