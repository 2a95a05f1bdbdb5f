#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Action_Run.h"
#include "engine/Node.h"

namespace engine {

namespace {

bool timer_reached(double t, double end) { return t >= end - kTimeEpsilon; }

// Keeps the live records in order and drops the dead ones. Destroying a
// record destroys its call-back, whose captures may call back into the
// scheduler (register, kill): slots are reset in place, and every loop of the
// scheduler skips null slots, before the range is erased.
template <class T>
void compact(std::vector<std::unique_ptr<T>>& v) {
  const size_t n = v.size();
  size_t w = 0;
  for (size_t r = 0; r < n; ++r) {
    if (v[r] && !v[r]->dead) {
      if (w != r) std::swap(v[w], v[r]);
      ++w;
    }
  }
  for (size_t i = w; i < n; ++i) v[i].reset();
  v.erase(v.begin() + static_cast<std::ptrdiff_t>(w), v.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace

// Never destroyed: nodes may outlive any static destructor order.
Scheduler& Scheduler::instance() {
  static Scheduler* scheduler = new Scheduler();
  return *scheduler;
}

Scheduler::Scheduler() {
  timers_.reserve(64);
  actions_.reserve(128);
}

Scheduler::~Scheduler() = default;

void Scheduler::update(float dtIn) {
  if (updating_) return;  // a call-back stepping the clock again is ignored
  const double dt = (std::isfinite(dtIn) && dtIn > 0.f) ? static_cast<double>(dtIn) : 0.0;
  updating_ = true;

  // What is registered during this update (by a timer or an action alike)
  // waits for the next one.
  const size_t timerCount = timers_.size();
  const size_t actionCount = actions_.size();
  for (size_t i = 0; i < timerCount; ++i) {
    Timer* t = timers_[i].get();
    if (!t || t->dead || !t->node->isRunning()) continue;
    stepTimer(*t, dt);
  }

  for (size_t i = 0; i < actionCount; ++i) {
    RunningAction* a = actions_[i].get();
    if (!a || a->dead || !a->node->isRunning()) continue;
    if (a->run->step(*a->node, dt, a->dead)) killAction(*a);
  }

  updating_ = false;
  if (needsSweep_) sweep();
}

void Scheduler::stepTimer(Timer& t, double dt) {
  if (t.isUpdate || t.interval <= 0) {
    if (t.once) killTimer(t);
    t.fn(static_cast<float>(dt));
    return;
  }
  t.elapsed += dt;
  // At most kMaxCatchUpSeconds worth of firings per frame, at least one.
  const double bound = std::min(1e6, std::floor(kMaxCatchUpSeconds / t.interval + kTimeEpsilon));
  const int maxFires = std::max(1, static_cast<int>(bound));
  int fired = 0;
  while (!t.dead && t.node->isRunning() && timer_reached(t.elapsed, t.interval)) {
    if (fired >= maxFires) {
      // Drop whole intervals, keeping the phase; a remainder that is a
      // whole interval in all but rounding is dropped too.
      t.elapsed = std::fmod(t.elapsed, t.interval);
      if (timer_reached(t.elapsed, t.interval)) t.elapsed = 0;
      break;
    }
    t.elapsed = std::max(0.0, t.elapsed - t.interval);
    ++fired;
    if (t.once) killTimer(t);
    t.fn(static_cast<float>(t.interval));
  }
}

void Scheduler::killTimer(Timer& t) {
  if (t.dead) return;
  t.dead = true;
  --t.node->schedulerRecords_;
  needsSweep_ = true;
}

void Scheduler::killAction(RunningAction& a) {
  if (a.dead) return;
  a.dead = true;
  --a.node->schedulerRecords_;
  needsSweep_ = true;
}

void Scheduler::stopAction(RunningAction& a) {
  killAction(a);
  a.run->stop(*a.node);  // may call the node's setters, which may re-enter
}

void Scheduler::sweep() {
  if (updating_ || sweeping_) return;
  sweeping_ = true;
  while (needsSweep_) {
    needsSweep_ = false;
    compact(timers_);
    compact(actions_);
  }
  sweeping_ = false;
}

void Scheduler::sweepIfIdle() {
  if (needsSweep_ && !updating_) sweep();
}

void Scheduler::scheduleUpdate(Node* node, std::function<void(float)> fn) {
  if (!node || !fn) return;
  unscheduleUpdate(node);
  auto t = std::make_unique<Timer>();
  t->node = node;
  t->fn = std::move(fn);
  t->isUpdate = true;
  timers_.push_back(std::move(t));
  ++node->schedulerRecords_;
}

void Scheduler::unscheduleUpdate(Node* node) {
  if (!node || node->schedulerRecords_ == 0) return;
  for (auto& t : timers_) {
    if (t && !t->dead && t->node == node && t->isUpdate) killTimer(*t);
  }
  sweepIfIdle();
}

void Scheduler::schedule(Node* node, std::function<void(float)> fn, float interval, std::string key, bool once) {
  if (!node || !fn) return;
  unschedule(node, key);  // a re-scheduled key starts again, at the end of the order
  auto t = std::make_unique<Timer>();
  t->node = node;
  t->fn = std::move(fn);
  t->key = std::move(key);
  t->once = once;
  // Intervals too short to tell from rounding run every frame instead.
  t->interval = (std::isfinite(interval) && interval >= kTimeEpsilon) ? static_cast<double>(interval) : 0.0;
  timers_.push_back(std::move(t));
  ++node->schedulerRecords_;
}

void Scheduler::unschedule(Node* node, std::string_view key) {
  if (!node || node->schedulerRecords_ == 0) return;
  for (auto& t : timers_) {
    if (t && !t->dead && t->node == node && !t->isUpdate && t->key == key) killTimer(*t);
  }
  sweepIfIdle();
}

bool Scheduler::isScheduled(const Node* node, std::string_view key) const {
  if (!node || node->schedulerRecords_ == 0) return false;
  return std::any_of(timers_.begin(), timers_.end(), [&](const std::unique_ptr<Timer>& t) {
    return t && !t->dead && t->node == node && !t->isUpdate && t->key == key;
  });
}

void Scheduler::unscheduleAll(Node* node) {
  if (!node || node->schedulerRecords_ == 0) return;
  for (auto& t : timers_) {
    if (t && !t->dead && t->node == node) killTimer(*t);
  }
  sweepIfIdle();
}

void Scheduler::runAction(Node* node, const Action& action, int tag) {
  if (!node || action.empty()) return;
  auto a = std::make_unique<RunningAction>();
  a->node = node;
  a->tag = tag;
  a->run = std::make_unique<ActionRun>(action.def());
  actions_.push_back(std::move(a));
  ++node->schedulerRecords_;
}

void Scheduler::stopAllActions(Node* node) {
  if (!node || node->schedulerRecords_ == 0) return;
  for (size_t i = 0; i < actions_.size(); ++i) {
    RunningAction* a = actions_[i].get();
    if (a && !a->dead && a->node == node) stopAction(*a);
  }
  sweepIfIdle();
}

void Scheduler::stopActionByTag(Node* node, int tag) {
  if (!node || node->schedulerRecords_ == 0) return;
  for (size_t i = 0; i < actions_.size(); ++i) {
    RunningAction* a = actions_[i].get();
    if (a && !a->dead && a->node == node && a->tag == tag) stopAction(*a);
  }
  sweepIfIdle();
}

int Scheduler::numberOfRunningActions(const Node* node) const {
  if (!node || node->schedulerRecords_ == 0) return 0;
  return static_cast<int>(std::count_if(actions_.begin(), actions_.end(), [&](const std::unique_ptr<RunningAction>& a) {
    return a && !a->dead && a->node == node;
  }));
}

void Scheduler::removeAllFor(Node* node) {
  if (!node || node->schedulerRecords_ == 0) return;
  for (auto& t : timers_) {
    if (t && !t->dead && t->node == node) killTimer(*t);
  }
  for (auto& a : actions_) {
    if (a && !a->dead && a->node == node) killAction(*a);
  }
  sweepIfIdle();
}

std::size_t Scheduler::timerCount() const {
  return static_cast<std::size_t>(
      std::count_if(timers_.begin(), timers_.end(), [](const std::unique_ptr<Timer>& t) { return t && !t->dead; }));
}

std::size_t Scheduler::actionCount() const {
  return static_cast<std::size_t>(std::count_if(actions_.begin(), actions_.end(),
                                                [](const std::unique_ptr<RunningAction>& a) { return a && !a->dead; }));
}

}  // namespace engine
