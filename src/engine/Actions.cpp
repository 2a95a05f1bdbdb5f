/*
 * Turns immutable action descriptions into stepped changes on a node. The factory functions near
 * the end build ActionDef objects; makeRun creates a matching RunNode tree that holds the changing
 * state of one run, and ActionRun drives its root. Each step passes the total elapsed time to
 * seek, and the combining runs convert it to local time for their children, down to the leaves
 * that write to the node. begin must come before the first seek, because start values are read
 * there. The stopped flag travels down by reference, so a change made in a call-back is seen at
 * once.
 */
#include "engine/Actions.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Action_Run.h"
#include "engine/Node.h"

namespace engine {

// Every run works on local time: seconds since it began, never decreasing,
// 0 <= t <= d for a finite action. A parent hands each child exactly the
// child's duration when the child completes, so end values are exact.
struct RunNode {
  explicit RunNode(double duration) : d(duration) {}
  virtual ~RunNode() = default;
  double d;  // seconds; negative = endless
  // Reads the node's start values; called again when a Repeat restarts it.
  virtual void begin(Node& n) = 0;
  // Takes the total local time, not the time since the last call. The caller has to call begin
  // first.
  virtual void seek(Node& n, double t, const bool& stopped) = 0;
  // Stopped (stopAllActions, stopActionByTag) while begun and not finished.
  virtual void stop(Node& n) { (void)n; }
};

// Shared by every run made from it, so whatever changes while running belongs in the RunNode. The
// duration is fixed at construction, which lets a combination work out its own from children that
// are already built.
struct ActionDef {
  explicit ActionDef(double duration) : duration(duration) {}
  virtual ~ActionDef() = default;
  double duration;  // negative = endless
  virtual std::unique_ptr<RunNode> makeRun() const = 0;
};

namespace {

// NaN, infinite and negative input all become 0. A negative duration is the mark of an endless
// action, so one from a caller must not get through.
double cleanDuration(float d) { return (std::isfinite(d) && d > 0.f) ? static_cast<double>(d) : 0.0; }

// With an end of 0.2, a time of 0.19995 already counts as reached. An end of 0 is reached at once,
// as local time is never below 0.
bool reached(double t, double end) { return t >= end - kTimeEpsilon; }

// A zero-length tween reports 1 straight away, which puts it on its end value and avoids a
// division by zero.
float progress(double t, double d) {
  if (d <= 0 || t >= d) return 1.f;
  if (t <= 0) return 0.f;
  return static_cast<float>(t / d);
}

// Lands exactly on b at the end: a + (b - a) * 1 need not equal b in floats.
float lerp(float a, float b, float p) { return p >= 1.f ? b : a + (b - a) * p; }
Vec2 lerp(Vec2 a, Vec2 b, float p) { return p >= 1.f ? b : Vec2{a.x + (b.x - a.x) * p, a.y + (b.y - a.y) * p}; }
// Works in float and rounds to nearest: from 255 to 0 at p = 0.25 gives 191.25, stored as 191.
uint8_t lerpByte(uint8_t a, uint8_t b, float p) {
  if (p >= 1.f) return b;
  const float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * p;
  return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

template <class Def>
Action make(Def def) {
  return Action(std::make_shared<const Def>(std::move(def)));
}

// --- tweens: begin reads the start, apply(p) sets the value at progress p ---

struct TweenRun : RunNode {
  using RunNode::RunNode;
  // The value is worked out afresh from the start value and p, not added up from frame to frame,
  // so the frame rate does not affect where it goes. Changes made to the same property from
  // elsewhere are overwritten by the next seek.
  void seek(Node& n, double t, const bool&) override { apply(n, progress(t, d)); }
  virtual void apply(Node& n, float p) = 0;
};

// The end point is settled in begin: with delta x = 5, a node at x = 10 ends at 15. Because apply
// sets an absolute position, two moves running side by side on one node do not add up; the one
// applied last wins.
struct MoveDef : ActionDef {
  MoveDef(double d, Vec2 v, bool relative) : ActionDef(d), value(v), relative(relative) {}
  Vec2 value;
  bool relative;
  struct Run : TweenRun {
    explicit Run(const MoveDef& def) : TweenRun(def.duration), def(def) {}
    // A plain reference, as in the other runs. ActionRun holds the root description for as long as
    // the run exists, and a combination's description holds those of its children.
    const MoveDef& def;
    Vec2 from, to;
    void begin(Node& n) override {
      from = n.position();
      to = def.relative ? from + def.value : def.value;
    }
    void apply(Node& n, float p) override { n.setPosition(lerp(from, to, p)); }
  };
  std::unique_ptr<RunNode> makeRun() const override { return std::make_unique<Run>(*this); }
};

// A relative scale multiplies the start value: a node at 2 scaled by 1.5 ends at 3.
struct ScaleDef : ActionDef {
  ScaleDef(double d, float sx, float sy, bool relative) : ActionDef(d), sx(sx), sy(sy), relative(relative) {}
  float sx, sy;
  bool relative;
  struct Run : TweenRun {
    explicit Run(const ScaleDef& def) : TweenRun(def.duration), def(def) {}
    const ScaleDef& def;
    float fromX = 1, fromY = 1, toX = 1, toY = 1;
    void begin(Node& n) override {
      fromX = n.scaleX();
      fromY = n.scaleY();
      toX = def.relative ? fromX * def.sx : def.sx;
      toY = def.relative ? fromY * def.sy : def.sy;
    }
    void apply(Node& n, float p) override { n.setScale(lerp(fromX, toX, p), lerp(fromY, toY, p)); }
  };
  std::unique_ptr<RunNode> makeRun() const override { return std::make_unique<Run>(*this); }
};

struct RotateDef : ActionDef {
  RotateDef(double d, float deg, bool relative) : ActionDef(d), degrees(deg), relative(relative) {}
  float degrees;
  bool relative;
  struct Run : TweenRun {
    explicit Run(const RotateDef& def) : TweenRun(def.duration), def(def) {}
    const RotateDef& def;
    float from = 0, to = 0;
    // For the absolute case, going from 350 to 10 gives remainder(-340, 360) = 20, so the node
    // ends at 370 rather than 10. The angle is the same, but code that compares rotation values
    // must allow for whole turns.
    void begin(Node& n) override {
      from = n.rotation();
      if (def.relative) {
        to = from + def.degrees;
      } else {
        // The short way round, as a turning dial is expected to go.
        to = from + std::remainder(def.degrees - from, 360.f);
      }
    }
    void apply(Node& n, float p) override { n.setRotation(lerp(from, to, p)); }
  };
  std::unique_ptr<RunNode> makeRun() const override { return std::make_unique<Run>(*this); }
};

// A straight move with parabolic hops added to y. Negative jump counts become 0, which keeps frac
// at 0 and leaves just the straight move.
struct JumpDef : ActionDef {
  JumpDef(double d, Vec2 delta, float height, int jumps)
      : ActionDef(d), delta(delta), height(height), jumps(std::max(jumps, 0)) {}
  Vec2 delta;
  float height;
  int jumps;
  struct Run : TweenRun {
    explicit Run(const JumpDef& def) : TweenRun(def.duration), def(def) {}
    const JumpDef& def;
    Vec2 from;
    void begin(Node& n) override { from = n.position(); }
    void apply(Node& n, float p) override {
      if (p >= 1.f) {
        n.setPosition(from + def.delta);
        return;
      }
      // frac is the position inside the current hop. With 2 jumps, p = 0.25 gives frac 0.5, and 4
      // * 0.5 * 0.5 = 1 puts the node at the full height; at frac 0 the hop adds nothing.
      const float frac = std::fmod(p * static_cast<float>(def.jumps), 1.f);
      const float hop = def.height * 4.f * frac * (1.f - frac);
      n.setPosition(Vec2{from.x + def.delta.x * p, from.y + def.delta.y * p + hop});
    }
  };
  std::unique_ptr<RunNode> makeRun() const override { return std::make_unique<Run>(*this); }
};

struct FadeDef : ActionDef {
  FadeDef(double d, uint8_t to) : ActionDef(d), to(to) {}
  uint8_t to;
  struct Run : TweenRun {
    explicit Run(const FadeDef& def) : TweenRun(def.duration), def(def) {}
    const FadeDef& def;
    uint8_t from = 255;
    void begin(Node& n) override { from = n.opacity(); }
    void apply(Node& n, float p) override { n.setOpacity(lerpByte(from, def.to, p)); }
  };
  std::unique_ptr<RunNode> makeRun() const override { return std::make_unique<Run>(*this); }
};

struct TintDef : ActionDef {
  TintDef(double d, Color3B to) : ActionDef(d), to(to) {}
  Color3B to;
  struct Run : TweenRun {
    explicit Run(const TintDef& def) : TweenRun(def.duration), def(def) {}
    const TintDef& def;
    Color3B from;
    void begin(Node& n) override { from = n.color(); }
    void apply(Node& n, float p) override {
      n.setColor(Color3B{lerpByte(from.r, def.to.r, p), lerpByte(from.g, def.to.g, p), lerpByte(from.b, def.to.b, p)});
    }
  };
  std::unique_ptr<RunNode> makeRun() const override { return std::make_unique<Run>(*this); }
};

// Remembers the visibility found in begin and flips around it, so a hidden node blinks into view
// and ends hidden again.
struct BlinkDef : ActionDef {
  BlinkDef(double d, int times) : ActionDef(d), times(std::max(times, 0)) {}
  int times;
  struct Run : RunNode {
    explicit Run(const BlinkDef& def) : RunNode(def.duration), def(def) {}
    const BlinkDef& def;
    bool original = true;
    void begin(Node& n) override { original = n.isVisible(); }
    // A stop may fall in a toggled half, so the remembered visibility has to be put back here.
    void stop(Node& n) override { n.setVisible(original); }
    void seek(Node& n, double t, const bool&) override {
      // Besides ending the blink, this keeps a count of 0 or a zero duration away from the
      // division and the fmod below.
      if (def.times == 0 || reached(t, d)) {
        n.setVisible(original);
        return;
      }
      // Each slice: the first half toggled, the second half as it was.
      const double slice = d / def.times;
      // With d = 1 and 2 times, a slice lasts 0.5: t = 0.1 is in the toggled half, t = 0.3 in the
      // half that shows the original state.
      const double within = std::fmod(t, slice);
      n.setVisible(within < slice / 2 ? !original : original);
    }
  };
  std::unique_ptr<RunNode> makeRun() const override { return std::make_unique<Run>(*this); }
};

// Leaves the node alone; its duration is what holds back the next child of a Sequence or the next
// cycle of a Repeat.
struct DelayDef : ActionDef {
  using ActionDef::ActionDef;
  struct Run : RunNode {
    using RunNode::RunNode;
    void begin(Node&) override {}
    void seek(Node&, double, const bool&) override {}
  };
  std::unique_ptr<RunNode> makeRun() const override { return std::make_unique<Run>(duration); }
};

struct AnimateDef : ActionDef {
  // The base class is initialised first, so f.size() is read before f is moved into frames.
  AnimateDef(std::vector<SpriteFrame> f, double delay, int loops)
      : ActionDef(delay * static_cast<double>(f.size()) * std::max(loops, 1)), frames(std::move(f)), delay(delay) {}
  std::vector<SpriteFrame> frames;
  double delay;
  struct Run : RunNode {
    explicit Run(const AnimateDef& def) : RunNode(def.duration), def(def) {}
    const AnimateDef& def;
    long shown = -1;
    // Forgetting the shown frame makes a repeated run set its first frame again.
    void begin(Node&) override { shown = -1; }
    void seek(Node& n, double t, const bool&) override {
      const auto count = static_cast<long>(def.frames.size());
      if (count == 0) return;
      // The last frame is the default: it is used at the end of the run and when the delay is 0.
      long index = count - 1;
      if (def.delay > 0 && !reached(t, d)) {
        // fmod before the cast: a tiny delay must not overflow the integer.
        const double k = std::floor((t + kTimeEpsilon) / def.delay);
        // Wraps the running frame number for the loops: with 3 frames of 0.1 s, t = 0.35 gives k =
        // 3 and index 0, the first frame of the second loop.
        index = static_cast<long>(std::fmod(k, static_cast<double>(count)));
      }
      // The node is touched just when the index changes, so a frame set from elsewhere stays until
      // the next change.
      if (index == shown) return;
      shown = index;
      n.setDisplayFrame(def.frames[static_cast<size_t>(index)]);
    }
  };
  std::unique_ptr<RunNode> makeRun() const override { return std::make_unique<Run>(*this); }
};

// --- instants: fire once on the first seek ---

struct InstantRun : RunNode {
  InstantRun() : RunNode(0) {}
  bool done = false;
  // Re-arms the action, so that inside a Repeat it fires once per cycle.
  void begin(Node&) override { done = false; }
  void seek(Node& n, double, const bool&) override {
    if (done) return;
    done = true;  // before firing: the call-back may re-enter the scheduler
    fire(n);
  }
  virtual void fire(Node& n) = 0;
};

struct CallFuncDef : ActionDef {
  explicit CallFuncDef(std::function<void()> fn) : ActionDef(0), fn(std::move(fn)) {}
  // Lives in the shared description, so runs of the same Action call the same function object,
  // including any state it captured by value.
  std::function<void()> fn;
  struct Run : InstantRun {
    explicit Run(const CallFuncDef& def) : def(def) {}
    const CallFuncDef& def;
    void fire(Node&) override {
      if (def.fn) def.fn();
    }
  };
  std::unique_ptr<RunNode> makeRun() const override { return std::make_unique<Run>(*this); }
};

struct NodeOpDef : ActionDef {
  enum class Op { Show, Hide, Place, RemoveSelf };
  NodeOpDef(Op op, Vec2 at = {}) : ActionDef(0), op(op), at(at) {}
  Op op;
  Vec2 at;
  struct Run : InstantRun {
    explicit Run(const NodeOpDef& def) : def(def) {}
    const NodeOpDef& def;
    void fire(Node& n) override {
      switch (def.op) {
        case Op::Show: n.setVisible(true); break;
        case Op::Hide: n.setVisible(false); break;
        case Op::Place: n.setPosition(def.at); break;
        // Removal sets stopped, which the combining runs check after the child's seek before going
        // on.
        case Op::RemoveSelf: n.removeFromParent(); break;
      }
    }
  };
  std::unique_ptr<RunNode> makeRun() const override { return std::make_unique<Run>(*this); }
};

// --- combinations ---

std::vector<Action> nonEmpty(std::vector<Action> in) {
  // Empty Actions have no description, and the combinations below dereference def() without a
  // check, so they must be dropped before those are built.
  std::erase_if(in, [](const Action& a) { return a.empty(); });
  return in;
}

// Runs its children in list order. Each child begins when the one before it has finished, so it
// reads the node as that one left it.
struct SequenceDef : ActionDef {
  static double total(const std::vector<Action>& list) {
    double sum = 0;
    for (const Action& a : list) {
      const double d = a.def()->duration;
      // One endless child makes the whole sequence endless.
      if (d < 0) return -1;
      sum += d;
    }
    return sum;
  }
  // total runs in the base initialiser, before list is moved from.
  explicit SequenceDef(std::vector<Action> list) : ActionDef(total(list)), list(std::move(list)) {}
  std::vector<Action> list;

  struct Run : RunNode {
    explicit Run(const SequenceDef& def) : RunNode(def.duration) {
      double at = 0;
      for (const Action& a : def.list) {
        // Start offsets within the sequence: children of 0.5, 0.2 and 0 seconds start at 0, 0.5
        // and 0.7. An endless child adds nothing, which does no harm because the children after it
        // are never reached.
        starts.push_back(at);
        children.push_back(a.def()->makeRun());
        if (a.def()->duration > 0) at += a.def()->duration;
      }
    }
    std::vector<std::unique_ptr<RunNode>> children;
    std::vector<double> starts;
    size_t current = 0;
    bool currentBegun = false;
    void begin(Node&) override {
      current = 0;
      currentBegun = false;
    }
    void seek(Node& n, double t, const bool& stopped) override {
      // One long frame may complete several children. With children of 0.5 and 0.2 seconds, a seek
      // from 0.4 to 0.6 first brings the first to exactly 0.5, then begins the second and seeks it
      // to 0.1.
      while (current < children.size()) {
        RunNode& c = *children[current];
        // A child may complete up to kTimeEpsilon early, which would give the next one a slightly
        // negative local time; it starts at 0 instead.
        const double local = std::max(0.0, t - starts[current]);
        if (!currentBegun) {
          currentBegun = true;
          c.begin(n);
        }
        if (c.d >= 0 && reached(local, c.d)) {
          c.seek(n, c.d, stopped);
          // The child may have run a call-back that ended the action; beginning the next child
          // would touch the node again.
          if (stopped) return;
          ++current;
          currentBegun = false;
          continue;  // the time left over goes to the next one
        }
        c.seek(n, local, stopped);
        return;
      }
    }
    void stop(Node& n) override {
      // Just the current child can be under way: earlier ones have finished and later ones have
      // not begun.
      if (current < children.size() && currentBegun) children[current]->stop(n);
    }
  };
  std::unique_ptr<RunNode> makeRun() const override { return std::make_unique<Run>(*this); }
};

// Feeds the same local time to every child still running. An empty list has length 0 and completes
// on the first step.
struct SpawnDef : ActionDef {
  static double longest(const std::vector<Action>& list) {
    double m = 0;
    for (const Action& a : list) {
      const double d = a.def()->duration;
      if (d < 0) return -1;
      m = std::max(m, d);
    }
    return m;
  }
  explicit SpawnDef(std::vector<Action> list) : ActionDef(longest(list)), list(std::move(list)) {}
  std::vector<Action> list;

  struct Run : RunNode {
    explicit Run(const SpawnDef& def) : RunNode(def.duration) {
      for (const Action& a : def.list) children.push_back(a.def()->makeRun());
      done.assign(children.size(), 0);
    }
    std::vector<std::unique_ptr<RunNode>> children;
    std::vector<char> done;
    void begin(Node& n) override {
      std::fill(done.begin(), done.end(), 0);
      // All children begin before any is stepped, so they read the same start state whatever their
      // order in the list.
      for (auto& c : children) c->begin(n);
    }
    void seek(Node& n, double t, const bool& stopped) override {
      for (size_t i = 0; i < children.size(); ++i) {
        // A finished child is left alone, so it does not keep writing its end value while longer
        // children go on.
        if (done[i]) continue;
        RunNode& c = *children[i];
        if (c.d >= 0 && reached(t, c.d)) {
          // Marked before the seek, so a stop that arrives during it passes this child over.
          done[i] = 1;
          c.seek(n, c.d, stopped);
        } else {
          c.seek(n, t, stopped);
        }
        if (stopped) return;
      }
    }
    void stop(Node& n) override {
      for (size_t i = 0; i < children.size(); ++i) {
        if (!done[i]) children[i]->stop(n);
      }
    }
  };
  std::unique_ptr<RunNode> makeRun() const override { return std::make_unique<Run>(*this); }
};

// Uses a single child run again for each cycle. begin reads the node anew each time, so a MoveBy
// of 10 repeated 3 times moves it by 30.
struct RepeatDef : ActionDef {
  static double total(const Action& a, int times) {
    if (times <= 0) return 0;
    const double d = a.def()->duration;
    return d < 0 ? -1 : d * times;
  }
  RepeatDef(Action a, int times) : ActionDef(total(a, times)), inner(std::move(a)), times(std::max(times, 0)) {}
  Action inner;
  int times;

  struct Run : RunNode {
    explicit Run(const RepeatDef& def) : RunNode(def.duration), def(def), child(def.inner.def()->makeRun()) {}
    const RepeatDef& def;
    std::unique_ptr<RunNode> child;
    int cycle = 0;
    bool cycleBegun = false;
    void begin(Node&) override {
      cycle = 0;
      cycleBegun = false;
    }
    void seek(Node& n, double t, const bool& stopped) override {
      const double cd = child->d;
      // Time left over goes on to later cycles: with a 0.5 s child, a seek from 0.4 to 1.1
      // finishes cycles 0 and 1 and begins cycle 2 at 0.1. A zero-length child runs its remaining
      // cycles in one seek, so a CallFunc repeated 3 times is called 3 times in the same step.
      // kMaxCyclesPerStep does not apply here.
      while (cycle < def.times) {
        if (!cycleBegun) {
          cycleBegun = true;
          child->begin(n);
        }
        if (cd < 0) {  // an endless inner action never finishes its first cycle
          child->seek(n, t, stopped);
          return;
        }
        const double local = std::max(0.0, t - cd * cycle);
        if (reached(local, cd)) {
          child->seek(n, cd, stopped);
          if (stopped) return;
          ++cycle;
          cycleBegun = false;
          continue;
        }
        child->seek(n, local, stopped);
        return;
      }
    }
    void stop(Node& n) override {
      if (cycle < def.times && cycleBegun) child->stop(n);
    }
  };
  std::unique_ptr<RunNode> makeRun() const override { return std::make_unique<Run>(*this); }
};

// Like RepeatDef without a count. It keeps the start time of the current cycle instead of a cycle
// number, so whole cycles can be skipped by moving that time forward.
struct ForeverDef : ActionDef {
  explicit ForeverDef(Action a) : ActionDef(-1), inner(std::move(a)) {}
  Action inner;

  struct Run : RunNode {
    explicit Run(const ForeverDef& def) : RunNode(-1), child(def.inner.def()->makeRun()) {}
    std::unique_ptr<RunNode> child;
    double cycleStart = 0;
    bool cycleBegun = false;
    void begin(Node&) override {
      cycleStart = 0;
      cycleBegun = false;
    }
    void seek(Node& n, double t, const bool& stopped) override {
      const double cd = child->d;
      // Handled apart because the code below divides by cd and needs a cycle that has an end.
      if (cd <= 0) {
        // Endless inside endless: just run it. Zero-length: once per step.
        if (!cycleBegun || cd == 0) {
          cycleBegun = true;
          child->begin(n);
        }
        child->seek(n, cd == 0 ? 0.0 : t, stopped);
        return;
      }
      // Drop whole cycles beyond the per-step bound, keeping the phase.
      const double behind = std::floor((t - cycleStart) / cd);
      // With cd = 0.1 and 100.05 s pending, behind is 1000, so cycleStart moves up by 744 cycles,
      // or 74.4 s. That leaves 256 whole cycles to play and the same 0.05 s into the next.
      if (behind > kMaxCyclesPerStep) cycleStart += (behind - kMaxCyclesPerStep) * cd;
      // Room for 256 whole cycles, one more that reached may complete slightly early, and the pass
      // that seeks the cycle under way. The bound also ends the loop when cd is no longer than
      // kTimeEpsilon, where reached is true even at local time 0.
      for (int cycles = 0; cycles <= kMaxCyclesPerStep + 1; ++cycles) {
        if (!cycleBegun) {
          cycleBegun = true;
          child->begin(n);
        }
        const double local = std::max(0.0, t - cycleStart);
        if (reached(local, cd)) {
          child->seek(n, cd, stopped);
          if (stopped) return;
          cycleStart += cd;
          cycleBegun = false;
          continue;
        }
        child->seek(n, local, stopped);
        return;
      }
    }
    void stop(Node& n) override {
      if (cycleBegun) child->stop(n);
    }
  };
  std::unique_ptr<RunNode> makeRun() const override { return std::make_unique<Run>(*this); }
};

// Bends the time handed to the child, not the values the child sets, so easing a Sequence speeds
// up or slows down the sequence as a whole. The total duration stays the same.
struct EaseDef : ActionDef {
  enum class Kind { In, Out, InOut };
  EaseDef(Action a, Kind k, float r)
      : ActionDef(a.def()->duration), inner(std::move(a)), kind(k), rate((std::isfinite(r) && r > 0.f) ? r : 1.f) {}
  Action inner;
  Kind kind;
  float rate;

  // Maps progress to progress. At rate 2, In turns 0.5 into 0.25 and Out turns it into about 0.71;
  // InOut turns 0.25 into 0.125 and 0.75 into 0.875. The curves never fall, so the child's time
  // does not run backwards.
  double ease(double p) const {
    if (p <= 0) return 0;
    if (p >= 1) return 1;
    switch (kind) {
      case Kind::In: return std::pow(p, static_cast<double>(rate));
      case Kind::Out: return std::pow(p, 1.0 / rate);
      case Kind::InOut: {
        const double q = p * 2;
        return q < 1 ? 0.5 * std::pow(q, static_cast<double>(rate))
                     : 1.0 - 0.5 * std::pow(2 - q, static_cast<double>(rate));
      }
    }
    return p;
  }

  struct Run : RunNode {
    explicit Run(const EaseDef& def) : RunNode(def.duration), def(def), child(def.inner.def()->makeRun()) {}
    const EaseDef& def;
    std::unique_ptr<RunNode> child;
    void begin(Node& n) override { child->begin(n); }
    void stop(Node& n) override { child->stop(n); }
    void seek(Node& n, double t, const bool& stopped) override {
      // The end skips the curve, so the child gets exactly d and lands on its end value. It also
      // covers d = 0, where t / d has no meaning.
      if (d <= 0 || t >= d) {
        child->seek(n, d, stopped);
        return;
      }
      // With d = 2 and In at rate 2, t = 1 is progress 0.5, eased to 0.25, so the child is sent to
      // 0.5 s.
      child->seek(n, def.ease(t / d) * d, stopped);
    }
  };
  std::unique_ptr<RunNode> makeRun() const override { return std::make_unique<Run>(*this); }
};

Action ease(Action a, EaseDef::Kind kind, float rate) {
  // EaseDef reads the inner description at once, so an empty Action must not reach it. An endless
  // one has no duration to measure progress against.
  if (a.empty() || a.isForever()) return a;
  return make(EaseDef(std::move(a), kind, rate));
}

}  // namespace

float Action::duration() const { return def_ ? static_cast<float>(def_->duration) : 0.f; }

Action MoveTo(float duration, Vec2 position) { return make(MoveDef(cleanDuration(duration), position, false)); }
Action MoveBy(float duration, Vec2 delta) { return make(MoveDef(cleanDuration(duration), delta, true)); }
Action ScaleTo(float duration, float s) { return ScaleTo(duration, s, s); }
Action ScaleTo(float duration, float sx, float sy) { return make(ScaleDef(cleanDuration(duration), sx, sy, false)); }
Action ScaleBy(float duration, float s) { return ScaleBy(duration, s, s); }
Action ScaleBy(float duration, float sx, float sy) { return make(ScaleDef(cleanDuration(duration), sx, sy, true)); }
Action RotateTo(float duration, float degrees) { return make(RotateDef(cleanDuration(duration), degrees, false)); }
Action RotateBy(float duration, float degrees) { return make(RotateDef(cleanDuration(duration), degrees, true)); }
Action JumpBy(float duration, Vec2 delta, float height, int jumps) {
  return make(JumpDef(cleanDuration(duration), delta, height, jumps));
}
// Starts from the opacity the node has, not from 0: a node already at 255 shows no change.
Action FadeIn(float duration) { return FadeTo(duration, 255); }
Action FadeOut(float duration) { return FadeTo(duration, 0); }
Action FadeTo(float duration, uint8_t opacity) { return make(FadeDef(cleanDuration(duration), opacity)); }
Action TintTo(float duration, Color3B color) { return make(TintDef(cleanDuration(duration), color)); }
Action TintTo(float duration, uint8_t r, uint8_t g, uint8_t b) { return TintTo(duration, Color3B{r, g, b}); }
Action Blink(float duration, int times) { return make(BlinkDef(cleanDuration(duration), times)); }
Action DelayTime(float duration) { return make(DelayDef(cleanDuration(duration))); }
Action Animate(std::vector<SpriteFrame> frames, float delayPerFrame, int loops) {
  // The delay of a single frame is cleaned here; AnimateDef multiplies it up to the full duration.
  return make(AnimateDef(std::move(frames), cleanDuration(delayPerFrame), loops));
}

Action CallFunc(std::function<void()> fn) { return make(CallFuncDef(std::move(fn))); }
Action Show() { return make(NodeOpDef(NodeOpDef::Op::Show)); }
Action Hide() { return make(NodeOpDef(NodeOpDef::Op::Hide)); }
Action Place(Vec2 position) { return make(NodeOpDef(NodeOpDef::Op::Place, position)); }
Action RemoveSelf() { return make(NodeOpDef(NodeOpDef::Op::RemoveSelf)); }

Action Sequence(std::initializer_list<Action> actions) { return Sequence(std::vector<Action>(actions)); }
// A list with nothing in it still gives a non-empty Action, of duration 0, that completes on its
// first step.
Action Sequence(std::vector<Action> actions) { return make(SequenceDef(nonEmpty(std::move(actions)))); }
Action Spawn(std::initializer_list<Action> actions) { return Spawn(std::vector<Action>(actions)); }
Action Spawn(std::vector<Action> actions) { return make(SpawnDef(nonEmpty(std::move(actions)))); }
Action Repeat(Action action, int times) {
  // RepeatDef needs a description to ask for the duration and to make its child run.
  if (action.empty()) return action;
  return make(RepeatDef(std::move(action), times));
}
Action RepeatForever(Action action) {
  if (action.empty()) return action;
  return make(ForeverDef(std::move(action)));
}
Action EaseIn(Action action, float rate) { return ease(std::move(action), EaseDef::Kind::In, rate); }
Action EaseOut(Action action, float rate) { return ease(std::move(action), EaseDef::Kind::Out, rate); }
Action EaseInOut(Action action, float rate) { return ease(std::move(action), EaseDef::Kind::InOut, rate); }

// --- the root run ---

ActionRun::ActionRun(std::shared_ptr<const ActionDef> def) : def_(std::move(def)) {
  // Without a description root_ stays null, and step then reports completion at once.
  if (def_) root_ = def_->makeRun();
}

// Defined here because destroying root_ needs the complete RunNode type, which the header just
// declares.
ActionRun::~ActionRun() = default;

double ActionRun::duration() const { return def_ ? def_->duration : 0.0; }

bool ActionRun::step(Node& node, double dt, const bool& stopped) {
  if (!root_ || stopped) return true;
  if (finished_) return true;
  if (!begun_) {
    begun_ = true;
    // Delayed to the first step, so start values are those of the node at that moment and not at
    // construction.
    root_->begin(node);
  }
  elapsed_ += dt;
  const double d = root_->d;
  if (d >= 0 && reached(elapsed_, d)) {
    // Set before the last seek, because a call-back in it may come back to this run; step and stop
    // then find it finished and leave the node alone.
    finished_ = true;
    // Passes d rather than elapsed_, which may lie slightly before or well past the end, so the
    // tree finishes on its exact end values.
    root_->seek(node, d, stopped);
    return true;
  }
  root_->seek(node, elapsed_, stopped);
  return false;
}

void ActionRun::stop(Node& node) {
  // A run that has not begun has borrowed nothing from the node, and a finished one has already
  // given it back. Setting finished_ afterwards makes a second stop do nothing and later steps
  // return true.
  if (root_ && begun_ && !finished_) root_->stop(node);
  finished_ = true;
}

}  // namespace engine
