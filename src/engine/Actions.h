// Actions: timed changes of a node (move, scale, fade, tint, blink, frame
// animation) and the ways to combine them (sequence, spawn, repeat, easing,
// call-backs), run on a node and stepped by the Scheduler with each frame's dt.
//
//   node->runAction(engine::Sequence({engine::DelayTime(0.5f), engine::ScaleTo(0.2f, 1.0f),
//                                     engine::CallFunc([this] { Callback_Menu_OK_End(); })}));
//   sprite->runAction(engine::RepeatForever(engine::Animate(frames, 0.1f)));
//
// An Action is a cheap value: a shared, immutable description. runAction
// starts a private running copy, so one Action may be run on many nodes or
// kept and run again. A default-constructed Action is empty (runAction
// ignores it).
//
// Timing: an action of duration D is at its exact end value once the frames
// stepped since it started add up to D (within kTimeEpsilon, so float sums
// such as 0.1 + 0.1 never leave it at 0.9999 of the way nor fire a following
// CallFunc a frame late); the time a frame has left over passes on to the
// next action of a Sequence or the next cycle of a Repeat, so long frames
// lose nothing. A zero-duration action (CallFunc, Show, a 0 s MoveTo)
// completes on its first step. Relative actions (MoveBy, ScaleBy, RotateBy,
// JumpBy) and "from the current value" actions read the node when they begin
// running, not when runAction is called.
//
// Stopping: a CallFunc may stop its node's actions or remove its node; the
// action that called it stops there (nothing after it runs) and nothing is
// destroyed while it is still executing.
//
// Catch-up bound: RepeatForever runs at most kMaxCyclesPerStep cycles in one
// step and drops whole cycles beyond that (keeping the phase), so one huge
// frame after a long pause does not replay thousands of cycles. A
// RepeatForever of a zero-duration action runs it once per step.
//
// Easing: EaseIn(a, rate) follows t^rate, EaseOut(a, rate) t^(1/rate),
// EaseInOut the two halves; all start at 0 and end exactly at 1.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class Node;
struct ActionDef;  // the description (Actions.cpp)

// Frame sums within this many seconds of a duration or boundary count as
// having reached it.
inline constexpr double kTimeEpsilon = 1e-4;
inline constexpr int kMaxCyclesPerStep = 256;

class Action {
 public:
  Action() = default;
  explicit Action(std::shared_ptr<const ActionDef> def) : def_(std::move(def)) {}

  bool empty() const { return !def_; }
  explicit operator bool() const { return !empty(); }
  // Seconds; a negative value means forever (RepeatForever).
  float duration() const;
  bool isForever() const { return duration() < 0.f; }

  const std::shared_ptr<const ActionDef>& def() const { return def_; }

 private:
  std::shared_ptr<const ActionDef> def_;
};

// --- interval actions (negative durations count as 0) ---
Action MoveTo(float duration, Vec2 position);
Action MoveBy(float duration, Vec2 delta);
// Scales to s (both axes) or to sx, sy.
Action ScaleTo(float duration, float s);
Action ScaleTo(float duration, float sx, float sy);
Action ScaleBy(float duration, float s);
Action ScaleBy(float duration, float sx, float sy);
Action RotateTo(float duration, float degrees);
Action RotateBy(float duration, float degrees);
// Hops `jumps` times by `height` while moving by delta.
Action JumpBy(float duration, Vec2 delta, float height, int jumps);
Action FadeIn(float duration);   // to 255
Action FadeOut(float duration);  // to 0
Action FadeTo(float duration, uint8_t opacity);
Action TintTo(float duration, Color3B color);
Action TintTo(float duration, uint8_t r, uint8_t g, uint8_t b);
// Toggles visibility `times` times over the duration, evenly; restores the
// visibility the node had when it began, also when it is stopped early.
Action Blink(float duration, int times);
Action DelayTime(float duration);
// The frames one after another, delayPerFrame each, `loops` times (0 or
// less counts as 1); ends showing the last frame.
Action Animate(std::vector<SpriteFrame> frames, float delayPerFrame, int loops = 1);

// --- instant actions ---
Action CallFunc(std::function<void()> fn);
Action Show();
Action Hide();
Action Place(Vec2 position);
// Removes the node from its parent (deferred release, see Node.h).
Action RemoveSelf();

// --- combinations ---
// One after another; empty entries are skipped.
Action Sequence(std::initializer_list<Action> actions);
Action Sequence(std::vector<Action> actions);
// All at once; lasts as long as the longest.
Action Spawn(std::initializer_list<Action> actions);
Action Spawn(std::vector<Action> actions);
// `times` cycles (0 or less: completes at once without running the action).
Action Repeat(Action action, int times);
// Never completes; stopped by stopAllActions/stopActionByTag or with its node.
// A RepeatForever inside a Sequence, Spawn or Repeat makes that one endless too.
Action RepeatForever(Action action);
// rate <= 0 counts as 1 (linear). Easing an endless action leaves it unchanged.
Action EaseIn(Action action, float rate);
Action EaseOut(Action action, float rate);
Action EaseInOut(Action action, float rate);

}  // namespace engine
