// Scroll_List: the drag, the tap test, the speed-reset timer and the fling.
#include "widgets/Scroll_List.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

bool Scroll_List::Band::Contains(engine::Vec2 p) const {
  if (edges_inside) return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y;
  return p.x > low.x && p.x < high.x && p.y > low.y && p.y < high.y;
}

void Scroll_List::Set_Extent(float content, float view, float scale) {
  // Content 500 in a view of 300 at scale 2 gives 400: a vertical range of 0 to 400, a horizontal
  // one of -400 to 0. Shorter content gives 0, which makes Can_Scroll() false.
  const float over = std::max(0.f, (content - view) * scale);
  // Vertical lists scroll up from 0; horizontal strips to the left of 0.
  if (m_Settings.axis == Axis::Vertical) {
    m_Low = 0.f;
    m_High = over;
  } else {
    m_Low = -over;
    m_High = 0.f;
  }
}

float Scroll_List::Offset() const {
  if (m_pContent == nullptr) return 0.f;
  return Along(m_pContent->position());
}

void Scroll_List::Move_To(float offset) {
  if (m_pContent == nullptr) return;
  offset = std::clamp(offset, m_Low, m_High);
  if (m_Settings.axis == Axis::Vertical) {
    m_pContent->setPositionY(offset);
  } else {
    m_pContent->setPositionX(offset);
  }
  // Runs even when the clamp left the offset where it was.
  if (m_On_Move) m_On_Move();
}

void Scroll_List::Scroll_To(float offset) { Move_To(offset); }

void Scroll_List::Reset(float offset) {
  m_Dragging = false;
  m_Tap = false;
  m_Speed = 0.f;
  m_Last_Step = 0.f;
  m_Reset_Timer = 0.f;
  Move_To(offset);
}

bool Scroll_List::Began(engine::Vec2 at) {
  if (!m_Settings.band.Contains(at)) return false;
  const float a = Along(at);
  m_Dragging = true;
  m_Tap = true;
  m_Start = a;
  // Keeps the content from jumping to the finger: content at 40 grabbed at 100 stores -60, so a
  // finger at 130 puts it at 70.
  m_Grab_Offset = Offset() - a;
  m_Has_Last = false;
  m_Last_Step = 0.f;
  m_Reset_Timer = 0.f;
  m_Speed = 0.f;
  return true;
}

void Scroll_List::Moved(engine::Vec2 at) {
  if (!m_Dragging) return;
  const float a = Along(at);
  if (Can_Scroll()) Move_To(a + m_Grab_Offset);
  // The first move has nothing to compare with, so a touch with a single move leaves the step at 0
  // and does not fling.
  if (m_Has_Last) m_Last_Step = m_Last - a;
  m_Last = a;
  m_Has_Last = true;
  m_Reset_Timer = -m_Settings.speed_reset_seconds;
  // Not set again during this touch: a finger that strays and comes back is no tap.
  if (std::fabs(a - m_Start) >= m_Settings.tap_slop) m_Tap = false;
}

bool Scroll_List::Ended(engine::Vec2 at) {
  if (!m_Dragging) return false;
  m_Dragging = false;
  // The step is old minus new, so negating it follows the finger: from 100 to 108 stores -8 and
  // flings at +8.
  m_Speed = Can_Scroll() ? -m_Last_Step : 0.f;
  const bool tap = m_Tap && std::fabs(Along(at) - m_Start) < m_Settings.tap_slop;
  m_Tap = false;
  return tap;
}

void Scroll_List::Cancel() {
  m_Dragging = false;
  m_Tap = false;
}

void Scroll_List::Tick(float dt) {
  if (m_Reset_Timer < 0.f) {
    m_Reset_Timer += dt;
    if (m_Reset_Timer >= 0.f) {
      m_Reset_Timer = 0.f;
      m_Last_Step = 0.f;
    }
  }
  if (m_Speed == 0.f || m_Dragging) return;
  const float before = m_Speed;
  // With damping 5 and dt 0.02 a speed of 10 drops to 9. A dt above 0.2 would turn the sign, which
  // counts as stopped.
  const float next = before - before * m_Settings.damping * dt;
  // The decay is geometric: without the floor the speed only shrinks
  // towards the smallest float and the list would creep on every tick.
  const bool same_sign = (next > 0.f) == (before > 0.f) && next != 0.f;
  m_Speed = same_sign && std::fabs(next) >= m_Settings.stop_speed ? next : 0.f;
  // The speed is per tick, so dt is not applied here. At an end of the range the clamp holds the
  // content while the speed decays.
  if (m_Speed != 0.f) Move_To(Offset() + m_Speed);
}
