// Scheduler: steps every node's schedules and actions once per frame. The
// director calls Scheduler::instance().update(dt) once per frame with its
// clock's dt (tests call it directly with chosen frame lengths).
//
//   layer->schedule([this](float dt) { updateTime_Process(dt); }, 0.1f, "tick");
//   layer->scheduleUpdate([this](float dt) { update(dt); });
//
// Nodes register through their own methods (Node::schedule, runAction, ...);
// everything registered is bound to its node: it waits while the node is not
// in the running scene and is dropped when the node is removed or destroyed.
//
// Order within a frame (deterministic):
//   1. timers (per-frame updates, interval and once schedules) in the order
//      they were registered, across all nodes;
//   2. actions in the order they were run.
// Something registered during update() first runs on the next update().
//
// Interval schedules catch up: a frame longer than the interval fires the
// callback several times, each with the interval as dt, and keeps the rest
// (a 0.35 s frame fires a 0.1 s schedule 3 times and keeps 0.05 s). The
// catch-up is bounded to kMaxCatchUpSeconds worth of firings per frame (at
// least one); time beyond that is dropped in whole intervals, keeping the
// phase. A frame of 60 s (the app was paused) thus fires a 0.1 s tick 10
// times, not 600. An interval of 0 (or below kTimeEpsilon, or not a
// number) means every frame, with the frame's dt.
//
// Stepping a frame does not allocate: not for timers that are not due, nor
// for stepping running actions (their state is built by runAction). Only
// registering, running an action and what the call-backs do allocate.
// Main thread only; worker threads post with engine::runOnMainThread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Actions.h"

namespace engine {

class Node;
class ActionRun;  // a running action's state (Action_Run.h)

class Scheduler {
 public:
  static constexpr double kMaxCatchUpSeconds = 1.0;

  static Scheduler& instance();

  // One frame: timers, then actions. Negative or non-finite dt counts as 0.
  void update(float dt);
  bool isUpdating() const { return updating_; }

  // --- used through Node ---
  void scheduleUpdate(Node* node, std::function<void(float)> fn);
  void unscheduleUpdate(Node* node);
  void schedule(Node* node, std::function<void(float)> fn, float interval, std::string key, bool once = false);
  void unschedule(Node* node, std::string_view key);
  bool isScheduled(const Node* node, std::string_view key) const;
  void unscheduleAll(Node* node);

  void runAction(Node* node, const Action& action, int tag);
  void stopAllActions(Node* node);
  void stopActionByTag(Node* node, int tag);
  int numberOfRunningActions(const Node* node) const;

  // Everything of the node, at once (its destructor calls it).
  void removeAllFor(Node* node);

  // Live records held (tests).
  std::size_t timerCount() const;
  std::size_t actionCount() const;

  ~Scheduler();

 private:
  Scheduler();

  struct Timer {
    Node* node = nullptr;
    std::function<void(float)> fn;
    std::string key;  // "" for the per-frame update
    bool isUpdate = false;
    bool once = false;
    double interval = 0;  // seconds; 0 = every frame with the frame's dt
    double elapsed = 0;
    bool dead = false;
  };
  struct RunningAction {
    Node* node = nullptr;
    int tag = -1;
    std::unique_ptr<ActionRun> run;
    bool dead = false;
  };

  void killTimer(Timer& t);
  void killAction(RunningAction& a);
  void stopAction(RunningAction& a);  // killed by request: the action may restore what it borrowed
  void stepTimer(Timer& t, double dt);
  void sweep();
  void sweepIfIdle();

  std::vector<std::unique_ptr<Timer>> timers_;
  std::vector<std::unique_ptr<RunningAction>> actions_;
  bool updating_ = false;
  bool needsSweep_ = false;
  bool sweeping_ = false;
};

}  // namespace engine
