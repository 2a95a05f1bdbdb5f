// Actions stepped by the scheduler: exact end values whatever the frame
// lengths, overshoot carried through sequences and repeats, easing end
// points, call-backs that stop or remove their own node.
#include <gtest/gtest.h>

#include "Scenegraph_Fixture.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"

namespace {

using engine::Action;
using engine::Color3B;
using engine::Node;
using engine::Vec2;

// Records the frames an Animate shows.
class FrameNode : public Node {
 public:
  // Adds one entry per call, so a frame that is set twice in a row shows up as a repeat in the
  // exact lists the tests compare.
  void setDisplayFrame(const engine::SpriteFrame& f) override { shown.push_back(f.texture); }
  std::vector<std::string> shown;
};

// The tests put nodes under root_, start actions on them and move time on with step or steps. The
// tree owns the nodes and the tests hold plain pointers, so a pointer is good only as long as its
// node is in the tree or waiting for its deferred release.
class ActionsTest : public RunningRootTest {};

// Frames following a pattern (cycled) whose sum is exactly `total`; the last
// one is cut short to land on it.
std::vector<float> framesSumming(double total, const std::vector<float>& pattern) {
  // The pattern must not be empty and must add up to more than zero over a cycle, or the loop
  // would divide by zero or never reach the total.
  std::vector<float> out;
  double sum = 0;
  for (size_t i = 0;; ++i) {
    const double f = pattern[i % pattern.size()];
    // The small margin absorbs rounding in the sum; without it a tiny extra frame could follow the
    // one that was meant to be last. For 0.2 with the pattern 0.016, 0.05, 0.3, the third frame
    // would overshoot and is cut to 0.134.
    if (sum + f >= total - 1e-7) {
      out.push_back(static_cast<float>(total - sum));
      return out;
    }
    out.push_back(static_cast<float>(f));
    sum += f;
  }
}

// One kind of action with its end state, for a node that starts at (10, 20) with scale 0.
// expectEnd reports each wrong value, while atEnd only answers yes or no, so it can also be used
// to check that the end has not been reached.
struct TimedAction {
  const char* name;
  std::function<Action(float d)> make;
  std::function<void(const Node&)> expectEnd;
  std::function<bool(const Node&)> atEnd;  // to see it has not ended early
};

const std::vector<TimedAction>& timedActions() {
  // End values are compared with ==, so an action has to land on its target itself; a last
  // interpolation step that is off by one rounding fails.
  static const std::vector<TimedAction> list = {
      {"MoveTo",
       [](float d) {
         return engine::MoveTo(d, Vec2{100.3f, -20.7f});
       },
       [](const Node& n) {
         EXPECT_EQ(n.position().x, 100.3f);
         EXPECT_EQ(n.position().y, -20.7f);
       },
       [](const Node& n) {
         return n.position() == Vec2{100.3f, -20.7f};
       }},
      {"MoveBy",
       [](float d) {
         return engine::MoveBy(d, Vec2{0.3f, 0.1f});
       },
       [](const Node& n) {
         // The expected value is the same float sum of start and offset, since the decimal result
         // 10.3 need not be the same float.
         EXPECT_EQ(n.position(), (Vec2{10.f, 20.f} + Vec2{0.3f, 0.1f}));
       },
       [](const Node& n) {
         return n.position() == Vec2{10.f, 20.f} + Vec2{0.3f, 0.1f};
       }},
      {"ScaleTo", [](float d) { return engine::ScaleTo(d, 1.0f); },
       [](const Node& n) {
         EXPECT_EQ(n.scaleX(), 1.0f);
         EXPECT_EQ(n.scaleY(), 1.0f);
       },
       [](const Node& n) { return n.scaleX() == 1.0f; }},
      {"ScaleToXY", [](float d) { return engine::ScaleTo(d, 1.1f, 0.9f); },
       [](const Node& n) {
         EXPECT_EQ(n.scaleX(), 1.1f);
         EXPECT_EQ(n.scaleY(), 0.9f);
       },
       [](const Node& n) { return n.scaleX() == 1.1f; }},
      {"FadeOut", [](float d) { return engine::FadeOut(d); }, [](const Node& n) { EXPECT_EQ(n.opacity(), 0); },
       [](const Node& n) { return n.opacity() == 0; }},
      {"TintTo", [](float d) { return engine::TintTo(d, 255, 0, 0); },
       [](const Node& n) {
         EXPECT_EQ(n.color(), (Color3B{255, 0, 0}));
       },
       [](const Node& n) {
         return n.color() == Color3B{255, 0, 0};
       }},
      {"RotateBy", [](float d) { return engine::RotateBy(d, 33.3f); },
       [](const Node& n) { EXPECT_EQ(n.rotation(), 33.3f); }, [](const Node& n) { return n.rotation() == 33.3f; }},
      {"EaseOutScale", [](float d) { return engine::EaseOut(engine::ScaleTo(d, 1.0f), 2.f); },
       [](const Node& n) { EXPECT_EQ(n.scaleX(), 1.0f); }, [](const Node& n) { return n.scaleX() == 1.0f; }},
      {"SequenceOfHalves",
       [](float d) {
         // Each half gets d / 2, so the whole lasts d like the other rows. From (10, 20) the two
         // moves add 5 on each axis.
         return engine::Sequence({engine::MoveBy(d / 2, Vec2{5, 0}), engine::MoveBy(d / 2, Vec2{0, 5})});
       },
       [](const Node& n) {
         EXPECT_EQ(n.position(), (Vec2{15.f, 25.f}));
       },
       [](const Node& n) {
         return n.position() == Vec2{15.f, 25.f};
       }},
  };
  return list;
}

struct FrameCase {
  const char* name;
  float duration;
  std::vector<float> pattern;
};

TEST_F(ActionsTest, EndsExactlyAtItsDurationWhateverTheFrameLengths) {
  // "uneven" overshoots with its third frame, which is cut to 0.134. "uneven long" adds up to
  // 0.366 after three frames, so its end falls on a last frame of only one millisecond.
  const std::vector<FrameCase> frames = {
      {"one frame", 0.2f, {0.2f}},
      {"two tenths", 0.2f, {0.1f}},
      {"sixtieths", 0.2f, {1.f / 60.f}},
      {"uneven", 0.2f, {0.016f, 0.05f, 0.3f, 0.001f}},
      {"uneven long", 0.367f, {0.016f, 0.05f, 0.3f, 0.001f}},
      {"milliseconds", 0.5f, {0.001f}},
      {"thirds of a tenth", 0.1f, {0.1f / 3.f}},
  };
  for (const FrameCase& fc : frames) {
    for (const TimedAction& ta : timedActions()) {
      SCOPED_TRACE(std::string(fc.name) + " / " + ta.name);
      Node* n = addNode();
      n->setPosition(Vec2{10, 20});
      // Scale 0 keeps the scale actions away from their end values at the start.
      n->setScale(0.f);
      n->runAction(ta.make(fc.duration));
      const std::vector<float> f = framesSumming(fc.duration, fc.pattern);
      // All frames but the last: after each of them the action must still be running.
      for (size_t i = 0; i + 1 < f.size(); ++i) {
        step(f[i]);
        ASSERT_EQ(n->numberOfRunningActions(), 1) << "ended early at frame " << i;
      }
      step(f.back());
      ta.expectEnd(*n);
      // The action must leave the node in the very step that reaches its end, not one step later.
      EXPECT_EQ(n->numberOfRunningActions(), 0);
      n->removeFromParent();
    }
  }
}

TEST_F(ActionsTest, NotAtTheEndValueOneFrameBeforeTheEnd) {
  for (const TimedAction& ta : timedActions()) {
    SCOPED_TRACE(ta.name);
    Node* n = addNode();
    n->setPosition(Vec2{10, 20});
    n->setScale(0.f);
    n->runAction(ta.make(0.2f));
    // Adds up to 0.19 of 0.2 seconds; the step of 0.01 further down completes it.
    steps({0.1f, 0.09f});
    EXPECT_FALSE(ta.atEnd(*n));
    step(0.01f);
    EXPECT_TRUE(ta.atEnd(*n));
  }
}

TEST_F(ActionsTest, ZeroDurationActionsCompleteOnTheFirstStep) {
  struct Case {
    const char* name;
    Action action;
    std::function<bool(const Node&)> done;
  };
  // The CallFunc row captures this counter by reference, so it is declared before the table and
  // outlives it.
  int calls = 0;
  // Negative and NaN durations must behave like 0. NaN needs care because comparisons such as
  // elapsed >= duration are false for it, and an action relying on one would never finish. The
  // CallFunc row asks for exactly one call, so running twice fails as well.
  const std::vector<Case> cases = {
      {"MoveTo 0", engine::MoveTo(0, Vec2{7, 8}),
       [](const Node& n) {
         return n.position() == Vec2{7, 8};
       }},
      {"FadeTo 0", engine::FadeTo(0, 3), [](const Node& n) { return n.opacity() == 3; }},
      {"negative duration", engine::ScaleTo(-1.f, 4.f), [](const Node& n) { return n.scaleX() == 4.f; }},
      {"NaN duration", engine::ScaleTo(std::nanf(""), 5.f), [](const Node& n) { return n.scaleX() == 5.f; }},
      {"CallFunc", engine::CallFunc([&calls] { ++calls; }), [&calls](const Node&) { return calls == 1; }},
      {"Hide", engine::Hide(), [](const Node& n) { return !n.isVisible(); }},
      {"Place", engine::Place(Vec2{1, 2}),
       [](const Node& n) {
         return n.position() == Vec2{1, 2};
       }},
      {"empty Sequence", engine::Sequence({}), [](const Node&) { return true; }},
      {"Spawn of instants", engine::Spawn({engine::Hide(), engine::Place(Vec2{3, 3})}),
       [](const Node& n) {
         return !n.isVisible() && n.position() == Vec2{3, 3};
       }},
      {"DelayTime 0", engine::DelayTime(0), [](const Node&) { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = addNode();
    n->runAction(c.action);
    // A step of no time at all is enough to begin and finish these actions.
    step(0.f);
    EXPECT_TRUE(c.done(*n));
    EXPECT_EQ(n->numberOfRunningActions(), 0);
    n->removeFromParent();
  }
}

TEST_F(ActionsTest, CallFuncInSequenceFiresOnTheFrameItIsReached) {
  struct Case {
    const char* name;
    std::vector<float> frames;
    int firesAtFrame;  // 1-based
  };
  // The call is due after 0.2 + 0.3 = 0.5 seconds. "overshoot" reaches 0.6 in its second frame,
  // and "uneven" adds up to 0.5 with its fifth: 0.016 + 0.05 + 0.3 + 0.001 + 0.133. The frames
  // after that show that the call does not come again later.
  const std::vector<Case> cases = {
      {"tenths", {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, 5},
      {"sixtieths", std::vector<float>(40, 1.f / 60.f), 30},
      {"overshoot", {0.3f, 0.3f, 0.3f}, 2},
      {"one long frame", {2.f}, 1},
      {"uneven", {0.016f, 0.05f, 0.3f, 0.001f, 0.133f, 0.1f}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = addNode();
    int frame = 0;
    int firedAt = 0;
    n->runAction(engine::Sequence(
        {engine::DelayTime(0.2f), engine::ScaleTo(0.3f, 2.f), engine::CallFunc([&] { firedAt = frame; })}));
    for (float f : c.frames) {
      // Counted up before the step, so the call-back sees the 1-based number of the frame it runs
      // in; a firedAt of 0 means that it never ran.
      ++frame;
      step(f);
    }
    EXPECT_EQ(firedAt, c.firesAtFrame);
    EXPECT_EQ(n->scaleX(), 2.f);
    n->removeFromParent();
  }
}

TEST_F(ActionsTest, SequenceCarriesTheOvershootIntoTheNextAction) {
  Node* n = addNode();
  n->runAction(engine::Sequence({engine::MoveBy(0.1f, Vec2{10, 0}), engine::MoveBy(0.1f, Vec2{0, 10})}));
  // The first move uses 0.1 of the 0.15 seconds. The other 0.05 goes to the second move, which is
  // then half done at y = 5. Dropping the rest would leave y at 0.
  step(0.15f);
  EXPECT_FLOAT_EQ(n->position().x, 10.f);
  EXPECT_NEAR(n->position().y, 5.f, 1e-3);
  step(0.05f);
  EXPECT_EQ(n->position(), (Vec2{10, 10}));
  EXPECT_EQ(n->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, InstantsBetweenTimedActionsRunInOrderWithinOneStep) {
  Node* n = addNode();
  std::vector<std::string> log;
  n->runAction(
      engine::Sequence({engine::CallFunc([&] { log.push_back("a"); }), engine::MoveTo(0.1f, Vec2{1, 0}),
                        engine::CallFunc([&] { log.push_back("b"); }), engine::CallFunc([&] { log.push_back("c"); }),
                        engine::DelayTime(0.1f), engine::CallFunc([&] { log.push_back("d"); })}));
  // With no time passing, the call at the front runs and the sequence stops at the move.
  step(0.f);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  // The move ends, and both calls behind it run in the same step, up to the delay.
  step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
  step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(ActionsTest, EasingCurvesStartAtZeroAndEndExactly) {
  struct Case {
    const char* name;
    std::function<Action(Action)> wrap;
    float atQuarter;  // expected progress at t = 0.25
  };
  // The expected values follow from t = 0.25: EaseIn raises t to the rate, 0.25 squared being
  // 0.0625; EaseOut raises it to 1 / rate, the square root being 0.5; EaseInOut at this point
  // gives half of (2t) squared, which is 0.125. A rate of zero or less has no usable curve and
  // leaves the progress linear.
  const std::vector<Case> cases = {
      {"EaseIn 2", [](Action a) { return engine::EaseIn(std::move(a), 2.f); }, 0.0625f},
      {"EaseIn 3", [](Action a) { return engine::EaseIn(std::move(a), 3.f); }, 0.015625f},
      {"EaseOut 2", [](Action a) { return engine::EaseOut(std::move(a), 2.f); }, 0.5f},
      {"EaseInOut 2", [](Action a) { return engine::EaseInOut(std::move(a), 2.f); }, 0.125f},
      {"EaseIn 0 is linear", [](Action a) { return engine::EaseIn(std::move(a), 0.f); }, 0.25f},
      {"EaseOut negative is linear", [](Action a) { return engine::EaseOut(std::move(a), -2.f); }, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = addNode();
    n->runAction(c.wrap(engine::MoveTo(1.f, Vec2{100, 0})));
    step(0.f);
    EXPECT_EQ(n->position().x, 0.f);
    step(0.25f);
    EXPECT_NEAR(n->position().x, 100.f * c.atQuarter, 1e-3);
    // Brings the time to 0.99, where each curve must still be short of 100. The last 0.01 must
    // then give exactly 100.
    steps({0.25f, 0.25f, 0.24f});
    EXPECT_LT(n->position().x, 100.f);
    step(0.01f);
    EXPECT_EQ(n->position().x, 100.f);
    EXPECT_EQ(n->numberOfRunningActions(), 0);
    n->removeFromParent();
  }
}

TEST_F(ActionsTest, SpawnLastsAsLongAsItsLongestPart) {
  Node* n = addNode();
  n->runAction(engine::Spawn({engine::MoveTo(0.2f, Vec2{10, 0}), engine::FadeTo(0.5f, 0)}));
  steps({0.1f, 0.1f});
  EXPECT_EQ(n->position().x, 10.f);
  // After 0.2 of 0.5 seconds, 60 percent of the opacity is left, about 153. The tolerance of 1
  // covers rounding to a whole number.
  EXPECT_NEAR(n->opacity(), 255 * 0.6, 1.0);
  EXPECT_EQ(n->numberOfRunningActions(), 1);
  // The move ended: moving the node now is not undone by the spawn.
  n->setPosition(Vec2{-5, -5});
  // Takes the total to 0.5, the length of the fade.
  steps({0.2f, 0.1f});
  EXPECT_EQ(n->opacity(), 0);
  EXPECT_EQ(n->position(), (Vec2{-5, -5}));
  EXPECT_EQ(n->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, RepeatRunsItsCyclesAndCarriesTime) {
  struct Case {
    const char* name;
    int times;
    std::vector<float> frames;
    int expectCalls;
    bool expectDone;
  };
  // One cycle lasts 0.1 seconds. "one long frame" has time for ten cycles but must stop at three.
  // "part way" finishes two and is 0.05 into the third, so it is still running. Zero or negative
  // counts never call and finish on the first step.
  const std::vector<Case> cases = {
      {"three cycles of tenths", 3, {0.1f, 0.1f, 0.1f}, 3, true},
      {"one long frame", 3, {1.f}, 3, true},
      {"uneven", 3, {0.016f, 0.05f, 0.3f}, 3, true},
      {"part way", 5, {0.25f}, 2, false},
      {"zero times", 0, {0.f}, 0, true},
      {"negative times", -2, {0.f}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = addNode();
    int calls = 0;
    n->runAction(
        engine::Repeat(engine::Sequence({engine::DelayTime(0.1f), engine::CallFunc([&calls] { ++calls; })}), c.times));
    steps(c.frames);
    EXPECT_EQ(calls, c.expectCalls);
    EXPECT_EQ(n->numberOfRunningActions(), c.expectDone ? 0 : 1);
    n->removeFromParent();
  }
}

TEST_F(ActionsTest, RepeatOfRelativeMoveAddsUpExactlyPerCycle) {
  Node* n = addNode();
  n->runAction(engine::Repeat(engine::MoveBy(0.1f, Vec2{2, 0}), 4));
  // Four cycles of 0.1 seconds. Each one has to start from where the last ended, at 0, 2, 4 and 6,
  // so a rounding error in one cycle would show in the exact end value of 8.
  steps(framesSumming(0.4, {0.016f, 0.05f, 0.3f, 0.001f}));
  EXPECT_EQ(n->position(), (Vec2{8, 0}));
  EXPECT_EQ(n->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, RepeatOfInstantFiresEveryCycleAtOnce) {
  Node* n = addNode();
  int calls = 0;
  n->runAction(engine::Repeat(engine::CallFunc([&calls] { ++calls; }), 3));
  // The body takes no time, so the three cycles fit into a step of zero length.
  step(0.f);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(n->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, RepeatForeverKeepsGoing) {
  Node* n = addNode();
  int calls = 0;
  n->runAction(
      engine::RepeatForever(engine::Sequence({engine::DelayTime(0.1f), engine::CallFunc([&calls] { ++calls; })})));
  EXPECT_TRUE(engine::RepeatForever(engine::DelayTime(1)).isForever());
  // 1000 steps of 0.05 make 50 seconds, or 500 cycles of 0.1. A cycle that lost its overshoot or
  // rounding rest would drift away from that count.
  for (int i = 0; i < 1000; ++i) step(0.05f);
  EXPECT_EQ(calls, 500);
  EXPECT_EQ(n->numberOfRunningActions(), 1);
}

TEST_F(ActionsTest, AnEndlessPartMakesItsCombinationEndless) {
  struct Case {
    const char* name;
    Action action;
    float expectX;  // after 1.05 s
  };
  // Moves 10 units per second without end. The same value goes into all the rows and each run
  // keeps its own progress.
  const Action forever = engine::RepeatForever(engine::MoveBy(0.1f, Vec2{1, 0}));
  // After 1.05 seconds the sequence has spent 0.05 in its delay and moved 10; the others have
  // moved the full 10.5. In the Repeat row the first cycle never ends, so the count of 3 is never
  // used up.
  const std::vector<Case> cases = {
      {"Sequence", engine::Sequence({engine::DelayTime(0.05f), forever}), 10.f},
      {"Spawn", engine::Spawn({engine::FadeOut(0.2f), forever}), 10.5f},
      {"Repeat", engine::Repeat(forever, 3), 10.5f},
      {"EaseIn leaves it as it is", engine::EaseIn(forever, 3.f), 10.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.action.isForever());
    Node* n = addNode();
    n->runAction(c.action);
    for (int i = 0; i < 21; ++i) step(0.05f);
    EXPECT_NEAR(n->position().x, c.expectX, 1e-3);
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    n->removeFromParent();
  }
}

TEST_F(ActionsTest, RepeatForeverOfAnInstantRunsOncePerStep) {
  Node* n = addNode();
  int calls = 0;
  n->runAction(engine::RepeatForever(engine::CallFunc([&calls] { ++calls; })));
  // The number of calls depends on the number of steps, not on their length. A body that takes no
  // time could otherwise repeat forever within one step.
  steps({0.f, 0.1f, 10.f});
  EXPECT_EQ(calls, 3);
}

TEST_F(ActionsTest, RepeatForeverCatchUpIsBoundedAfterAHugeFrame) {
  Node* n = addNode();
  int calls = 0;
  n->runAction(
      engine::RepeatForever(engine::Sequence({engine::DelayTime(0.01f), engine::CallFunc([&calls] { ++calls; })})));
  // 3600 seconds hold 360000 cycles of 0.01. The limit keeps one huge frame, as after a long
  // pause, from running them all at once.
  step(3600.f);
  EXPECT_LE(calls, engine::kMaxCyclesPerStep + 1);
  EXPECT_GE(calls, engine::kMaxCyclesPerStep);
  // Back to normal afterwards, in phase.
  calls = 0;
  // Ten normal steps give ten calls, so the cycles that were dropped are not made up for later.
  for (int i = 0; i < 10; ++i) step(0.01f);
  EXPECT_EQ(calls, 10);
}

TEST_F(ActionsTest, AnimateShowsEachFrameForItsDelayAndEndsOnTheLast) {
  auto* n = root_->add(std::make_unique<FrameNode>());
  const std::vector<engine::SpriteFrame> frames = {{"a", {}}, {"b", {}}, {"c", {}}};
  // Three frames of 0.1 seconds, played twice, last 0.6 seconds.
  n->runAction(engine::Animate(frames, 0.1f, 2));
  // The first frame appears as soon as the action begins, before any time has passed.
  step(0.f);
  EXPECT_EQ(n->shown, (std::vector<std::string>{"a"}));
  step(0.1f);
  EXPECT_EQ(n->shown.back(), "b");
  // The frame follows from the time alone: 0.35 falls in the fourth slot, which is "a" again. "c"
  // was due from 0.2 to 0.3, within this step, and is not shown afterwards.
  step(0.25f);  // 0.35: second loop's first frame
  EXPECT_EQ(n->shown, (std::vector<std::string>{"a", "b", "a"}));
  // At 0.6 a plain wrap-around would give "a" once more; the end has to hold the last frame, "c".
  step(0.25f);  // 0.6: the end
  EXPECT_EQ(n->shown, (std::vector<std::string>{"a", "b", "a", "c"}));
  EXPECT_EQ(n->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, AnimateForeverCyclesTheFramesWithTenthFrames) {
  auto* n = root_->add(std::make_unique<FrameNode>());
  std::vector<engine::SpriteFrame> frames;
  for (const char* t : {"0", "1", "2", "3"}) frames.push_back({t, {}});
  n->runAction(engine::RepeatForever(engine::Animate(frames, 0.1f)));
  step(0.f);
  // Each step lands right on a frame change, where a small rounding error would repeat or skip a
  // frame. One frame at time 0 and nine steps make ten entries.
  for (int i = 0; i < 9; ++i) step(0.1f);
  EXPECT_EQ(n->shown, (std::vector<std::string>{"0", "1", "2", "3", "0", "1", "2", "3", "0", "1"}));
}

TEST_F(ActionsTest, BlinkTogglesAndRestoresVisibility) {
  Node* n = addNode();
  n->runAction(engine::Blink(1.f, 2));
  struct Probe {
    float dt;
    bool visible;
  };
  // Two blinks in one second take half a second each, hidden first and shown later. The probes
  // fall at 0.1, 0.4, 0.6, 0.9 and 1.0 seconds, and the last is the end, where the node is visible
  // again.
  const std::vector<Probe> probes = {{0.1f, false}, {0.3f, true}, {0.2f, false}, {0.3f, true}, {0.1f, true}};
  for (const Probe& p : probes) {
    step(p.dt);
    EXPECT_EQ(n->isVisible(), p.visible);
  }
  EXPECT_EQ(n->numberOfRunningActions(), 0);
}

TEST_F(ActionsTest, BlinkStoppedEarlyGivesTheVisibilityBack) {
  struct Case {
    const char* name;
    bool visibleBefore;
    std::function<void(Node&)> stop;
  };
  // Each row ends the blink in a different way. The second starts from a hidden node, so always
  // making the node visible at the stop would fail.
  const std::vector<Case> cases = {
      {"stopAllActions, was visible", true, [](Node& n) { n.stopAllActions(); }},
      {"stopActionByTag, was hidden", false, [](Node& n) { n.stopActionByTag(5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = addNode();
    n->setVisible(c.visibleBefore);
    // Tag 5 is what stopActionByTag looks for in the second row. The delay makes the blink start
    // in the middle of the sequence, so stopping has to reach the part that is running inside the
    // outer actions.
    n->runAction(engine::RepeatForever(engine::Sequence({engine::DelayTime(0.05f), engine::Blink(1.f, 2)})), 5);
    step(0.1f);  // 0.05 into the blink: toggled
    EXPECT_NE(n->isVisible(), c.visibleBefore);
    c.stop(*n);
    EXPECT_EQ(n->isVisible(), c.visibleBefore);
    n->removeFromParent();
  }
}

TEST_F(ActionsTest, RelativeAndFromActionsReadTheNodeWhenTheyBegin) {
  Node* n = addNode();
  n->runAction(engine::MoveBy(0.1f, Vec2{5, 0}));
  n->runAction(engine::FadeTo(0.1f, 100));
  // Set after runAction but before the first step. The move must start from here and reach 105;
  // reading the position in runAction would give 5.
  n->setPosition(Vec2{100, 0});
  n->setOpacity(0);
  step(0.1f);
  EXPECT_EQ(n->position(), (Vec2{105, 0}));
  EXPECT_EQ(n->opacity(), 100);

  // The same holds inside a sequence: MoveBy starts from 10, where MoveTo ended, and not from the
  // 105 at which the sequence began.
  n->runAction(engine::Sequence({engine::MoveTo(0.1f, Vec2{10, 0}), engine::MoveBy(0.1f, Vec2{5, 0})}));
  steps({0.1f, 0.1f});
  EXPECT_EQ(n->position(), (Vec2{15, 0}));
}

TEST_F(ActionsTest, OneActionValueRunsIndependentlyOnSeveralNodesAndAgain) {
  const Action move = engine::MoveBy(0.2f, Vec2{10, 0});
  Node* a = addNode();
  Node* b = addNode();
  b->setPosition(Vec2{50, 0});
  a->runAction(move);
  step(0.1f);
  // Starts 0.1 later than on the first node, so after the next step one run is done and the other
  // is half way, at 55.
  b->runAction(move);
  step(0.1f);
  EXPECT_EQ(a->position(), (Vec2{10, 0}));
  EXPECT_NEAR(b->position().x, 55.f, 1e-4);
  // The finished value can be run again and adds another 10 from the current position.
  a->runAction(move);
  step(0.2f);
  EXPECT_EQ(a->position(), (Vec2{20, 0}));
  EXPECT_EQ(b->position(), (Vec2{60, 0}));
}

TEST_F(ActionsTest, StopAllActionsAndStopByTag) {
  Node* n = addNode();
  n->runAction(engine::MoveTo(1.f, Vec2{100, 0}), 1);
  n->runAction(engine::FadeOut(1.f), 2);
  // Shares tag 2 with the fade: a tag need not be unique, and stopping by tag ends both.
  n->runAction(engine::ScaleTo(1.f, 0.f), 2);
  EXPECT_EQ(n->numberOfRunningActions(), 3);
  step(0.5f);
  n->stopActionByTag(2);
  EXPECT_EQ(n->numberOfRunningActions(), 1);
  // Stopped actions leave the values where they are; they neither jump to the end nor go back to
  // the start.
  const uint8_t opacity = n->opacity();
  const float scale = n->scaleX();
  step(0.25f);
  EXPECT_EQ(n->opacity(), opacity);
  EXPECT_EQ(n->scaleX(), scale);
  EXPECT_NEAR(n->position().x, 75.f, 1e-3);
  n->stopAllActions();
  EXPECT_EQ(n->numberOfRunningActions(), 0);
  step(0.25f);
  EXPECT_NEAR(n->position().x, 75.f, 1e-3);
}

TEST_F(ActionsTest, CallFuncThatStopsItsNodesActionsEndsTheSequenceThere) {
  Node* n = addNode();
  int after = 0;
  n->runAction(engine::FadeOut(1.f));
  // The call stops the sequence it is part of while that sequence is being stepped. The step must
  // notice this on return and must not go on to the Place or the second call.
  n->runAction(engine::Sequence({engine::CallFunc([n] { n->stopAllActions(); }), engine::Place(Vec2{99, 99}),
                                 engine::CallFunc([&after] { ++after; })}));
  step(0.1f);
  EXPECT_EQ(n->numberOfRunningActions(), 0);
  EXPECT_EQ(n->position(), (Vec2{0, 0}));
  EXPECT_EQ(after, 0);
  step(0.1f);
  EXPECT_EQ(after, 0);
}

TEST_F(ActionsTest, CallFuncThatStopsAndRestartsRunsTheNewActionNextStep) {
  Node* n = addNode();
  n->runAction(engine::Sequence({engine::CallFunc([n] {
                                   n->stopAllActions();
                                   n->runAction(engine::MoveTo(0.1f, Vec2{10, 0}));
                                 }),
                                 engine::Place(Vec2{99, 99})}));
  step(0.1f);
  // The new action gets none of the current step's time. It has its full 0.1 seconds ahead and
  // finishes with the next step.
  EXPECT_EQ(n->position(), (Vec2{0, 0}));
  EXPECT_EQ(n->numberOfRunningActions(), 1);
  step(0.1f);
  EXPECT_EQ(n->position(), (Vec2{10, 0}));
}

TEST_F(ActionsTest, CallFuncThatRemovesItsNodeIsSafeAndTheNodeGoesAfterTheFrame) {
  bool destroyed = false;
  // The tree takes ownership; the flag shows when the node is really destroyed.
  Node* n = root_->add(std::make_unique<TrackedNode>(&destroyed));
  std::weak_ptr<const void> life = n->lifeToken();
  int after = 0;
  // A second action on the same node, so the removal must also end actions other than the one
  // making the call.
  n->runAction(engine::RepeatForever(engine::RotateBy(0.1f, 10)));
  n->runAction(engine::Sequence({engine::DelayTime(0.1f), engine::CallFunc([n] { n->removeFromParent(); }),
                                 engine::CallFunc([&after] { ++after; })}));
  step(0.1f);
  EXPECT_EQ(root_->childrenCount(), 0u);
  EXPECT_TRUE(life.expired());  // what is bound to it stops at once
  EXPECT_FALSE(destroyed);      // the node itself stays until the frame ends
  EXPECT_EQ(after, 0);
  // The pointer may still be used here because the node is only detached. It must not be touched
  // after releaseDeferredNodes.
  EXPECT_EQ(n->numberOfRunningActions(), 0);
  engine::releaseDeferredNodes();
  EXPECT_TRUE(destroyed);
  step(0.1f);
  EXPECT_EQ(after, 0);
}

TEST_F(ActionsTest, RemoveSelfDetachesTheNode) {
  bool destroyed = false;
  Node* n = root_->add(std::make_unique<TrackedNode>(&destroyed));
  n->runAction(engine::Sequence({engine::FadeOut(0.2f), engine::RemoveSelf()}));
  step(0.1f);
  // Half way through the fade the node is still attached: RemoveSelf waits for its turn in the
  // sequence.
  EXPECT_EQ(root_->childrenCount(), 1u);
  step(0.1f);
  EXPECT_EQ(root_->childrenCount(), 0u);
  // The action belongs to the node it removes, so destroying the node at once would pull the
  // running action away from under the step.
  EXPECT_FALSE(destroyed);
  engine::releaseDeferredNodes();
  EXPECT_TRUE(destroyed);
}

TEST_F(ActionsTest, CallFuncThatRemovesTheParentOfItsNode) {
  Node* parent = addNode();
  Node* child = parent->add(std::make_unique<Node>());
  int siblingSteps = 0;
  Node* sibling = parent->add(std::make_unique<Node>());
  sibling->runAction(
      engine::RepeatForever(engine::Sequence({engine::DelayTime(0.05f), engine::CallFunc([&] { ++siblingSteps; })})));
  // The call removes an ancestor, which takes the calling node and its sibling out of the running
  // tree in the middle of a step.
  child->runAction(engine::CallFunc([parent] { parent->removeFromParent(); }));
  step(0.1f);
  EXPECT_EQ(root_->childrenCount(), 0u);
  EXPECT_EQ(sibling->numberOfRunningActions(), 0);
  // Taken after the removing step, because calls made before the removal are allowed; from here on
  // the count must not grow.
  const int seen = siblingSteps;
  step(0.1f);
  EXPECT_EQ(siblingSteps, seen);
}

TEST_F(ActionsTest, ActionsWaitUntilTheNodeEntersTheRunningTree) {
  auto built = std::make_unique<Node>();
  built->runAction(engine::MoveTo(0.2f, Vec2{20, 0}));
  Node* child = built->add(std::make_unique<Node>());
  child->runAction(engine::FadeOut(0.2f));
  // Longer than both actions, so they would be finished if time counted for nodes outside the
  // tree.
  step(0.5f);
  EXPECT_EQ(built->position(), (Vec2{0, 0}));
  EXPECT_EQ(child->opacity(), 255);
  // Ownership passes to the tree, and the returned pointer is the way to reach the node from here
  // on.
  Node* n = root_->addChild(std::move(built));
  step(0.1f);
  EXPECT_NEAR(n->position().x, 10.f, 1e-3);
  // Out of the tree again: paused, the time does not count.
  std::unique_ptr<Node> out = root_->releaseChild(n);
  step(1.f);
  EXPECT_NEAR(out->position().x, 10.f, 1e-3);
  root_->addChild(std::move(out));
  // The 0.1 seconds from before the pause plus these 0.1 complete both actions. The child pauses
  // and resumes with its parent.
  step(0.1f);
  EXPECT_EQ(n->position(), (Vec2{20, 0}));
  EXPECT_EQ(child->opacity(), 0);
}

TEST_F(ActionsTest, ActionsGoWithTheirNode) {
  // The scheduler is shared by the whole process, so the test compares with the count at its start
  // instead of with 0.
  const std::size_t before = engine::Scheduler::instance().actionCount();
  auto shared = std::make_shared<int>(0);
  {
    // Never added to the tree: its actions are registered all the same and have to go when the
    // node is destroyed.
    auto n = std::make_unique<Node>();
    n->runAction(engine::RepeatForever(engine::CallFunc([shared] { ++*shared; })));
    n->runAction(engine::MoveTo(1.f, Vec2{1, 1}));
    EXPECT_EQ(engine::Scheduler::instance().actionCount(), before + 2);
  }
  EXPECT_EQ(engine::Scheduler::instance().actionCount(), before);
  step(0.1f);
  EXPECT_EQ(*shared, 0);
}

TEST_F(ActionsTest, EmptyActionsAreIgnored) {
  Node* n = addNode();
  n->runAction(Action());
  n->runAction(engine::RepeatForever(Action()));
  n->runAction(engine::Sequence({Action(), engine::Place(Vec2{4, 4}), Action()}));
  // Only the sequence counts. The empty action and the endless repeat of nothing are not started,
  // and the empty parts of the sequence are skipped.
  EXPECT_EQ(n->numberOfRunningActions(), 1);
  step(0.f);
  EXPECT_EQ(n->position(), (Vec2{4, 4}));
}

TEST_F(ActionsTest, RotateToTakesTheShortWayAndJumpByLands) {
  Node* n = addNode();
  n->setRotation(350.f);
  n->runAction(engine::RotateTo(0.2f, 10.f));
  // From 350 to 10 the short way is 20 degrees up through 360, so the middle is 360, compared as
  // 0. The long way down would be at 180 here.
  step(0.1f);
  EXPECT_NEAR(std::fmod(n->rotation() + 360.f, 360.f), 0.f, 1e-3);
  step(0.1f);
  EXPECT_NEAR(std::fmod(n->rotation(), 360.f), 10.f, 1e-3);

  n->runAction(engine::JumpBy(0.3f, Vec2{30, 0}, 12.f, 1));
  // Half way through a single jump the node is at its peak height of 12 and has covered half the
  // distance, 15. At the end the height has to be exactly 0 again.
  step(0.15f);
  EXPECT_NEAR(n->position().x, 15.f, 1e-3);
  EXPECT_NEAR(n->position().y, 12.f, 1e-3);
  step(0.15f);
  EXPECT_EQ(n->position(), (Vec2{30, 0}));
}

}  // namespace
