// Scroll_List: drag-and-fling scrolling of one content node along one axis,
// shared by every list and strip the player drags (channel list, area
// pickers, friend strip, post list).
//
//   m_Scroll = Scroll_List(Scene_Post::List_Settings(winSize()));
//   m_Scroll.Attach(m_pList);                     // the node that moves
//   m_Scroll.Set_Extent(rows * step * sy, view * sy);
//   onTouchesBegan:  m_Scroll.Began(at);          // false outside the touch band
//   onTouchesMoved:  m_Scroll.Moved(at);
//   onTouchesEnded:  if (m_Scroll.Ended(at)) ... a tap on the row under `at`
//   every frame:     m_Scroll.Tick(dt);
//
// The offset is the content node's position along the axis, clamped to the
// scroll range: a vertical list goes from 0 up to (content - view), a
// horizontal strip from -(content - view) to 0; content no longer than the
// view does not scroll. While dragging, the content follows the finger and
// the latest step of the finger is remembered; a finger that rests
// `speed_reset_seconds` forgets it. Lifting the finger flings on at the
// negated last step (points per tick), decaying by speed x damping x dt each
// tick; the fling stops when the speed changes sign or falls below
// `stop_speed`, and a stopped list does no per-frame work. A touch that
// never moved `tap_slop` or more along the axis from where it began is a
// tap. Main thread only.
#pragma once

#include <functional>
#include <limits>

#include "engine/Geometry.h"

namespace engine {
class Node;
}  // namespace engine

class Scroll_List {
 public:
  enum class Axis { Horizontal, Vertical };

  // Where a drag may start, window points. Without `edges_inside` a touch
  // exactly on an edge starts nothing.
  struct Band {
    engine::Vec2 low{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    engine::Vec2 high{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    bool edges_inside = false;

    bool Contains(engine::Vec2 p) const;
  };

  struct Settings {
    Axis axis = Axis::Vertical;
    Band band;
    float tap_slop = 0.f;              // window points along the axis; 0: no touch is a tap
    float damping = 5.f;               // per second
    float speed_reset_seconds = 0.1f;  // a finger resting this long before lifting gives no fling
    float stop_speed = 0.01f;          // points per tick; a slower fling has stopped
  };

  Scroll_List() = default;
  explicit Scroll_List(const Settings& settings) : m_Settings(settings) {}

  // The node that moves (owned by the tree; it must outlive its use here).
  void Attach(engine::Node* content) { m_pContent = content; }
  // Content and view lengths along the axis, times `scale` to window points.
  // The current offset is not moved: Scroll_To or Clamp does that.
  void Set_Extent(float content, float view, float scale = 1.f);
  // Called after every move of the content (drag or fling).
  void Set_On_Move(std::function<void()> on_move) { m_On_Move = std::move(on_move); }

  // True when the touch is inside the band and a drag starts.
  bool Began(engine::Vec2 at);
  void Moved(engine::Vec2 at);
  // Ends the drag and starts the fling; true when the touch was a tap.
  bool Ended(engine::Vec2 at);
  // Ends the drag with neither a tap nor a fling.
  void Cancel();
  // The speed-reset timer and the fling.
  void Tick(float dt);
  // Ends any drag and fling and puts the content at `offset` (clamped).
  void Reset(float offset = 0.f);
  // Puts the content at `offset`, clamped to the scroll range.
  void Scroll_To(float offset);
  // Pulls the content back inside the scroll range (after Set_Extent).
  void Clamp() { Scroll_To(Offset()); }

  const Settings& Get_Settings() const { return m_Settings; }
  engine::Node* Get_Content() const { return m_pContent; }
  float Offset() const;
  float Low() const { return m_Low; }    // lowest offset
  float High() const { return m_High; }  // highest offset
  bool Can_Scroll() const { return m_High > m_Low; }
  float Speed() const { return m_Speed; }
  float Last_Step() const { return m_Last_Step; }
  bool Is_Dragging() const { return m_Dragging; }
  // Dragged or flinging: the list still needs its ticks.
  bool Is_Moving() const { return m_Dragging || m_Speed != 0.f; }

 private:
  float Along(engine::Vec2 p) const { return m_Settings.axis == Axis::Vertical ? p.y : p.x; }
  void Move_To(float offset);

  Settings m_Settings;
  engine::Node* m_pContent = nullptr;
  std::function<void()> m_On_Move;
  float m_Low = 0.f;
  float m_High = 0.f;

  bool m_Dragging = false;
  bool m_Tap = false;         // still a tap candidate
  float m_Start = 0.f;        // where the touch began, along the axis
  float m_Grab_Offset = 0.f;  // offset - touch at the start
  bool m_Has_Last = false;
  float m_Last = 0.f;         // touch of the latest move
  float m_Last_Step = 0.f;    // last - new of the latest move
  float m_Reset_Timer = 0.f;  // negative after a move; at 0 the last step is forgotten
  float m_Speed = 0.f;        // points per tick, added to the offset
};
