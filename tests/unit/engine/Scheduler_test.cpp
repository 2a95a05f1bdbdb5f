// The scheduler: per-frame updates and interval schedules bound to nodes,
// catch-up on long frames and its bound, the order within a frame, and
// schedules that remove or outlive their own node.
#include <gtest/gtest.h>

#include "Scenegraph_Fixture.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scheduler.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime calls these on every allocation of the process.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Only this thread's allocations, and only while counting.
thread_local bool t_counting = false;
thread_local long t_allocations = 0;
// Runs inside the allocator, so it must not allocate itself. Both variables are thread-local: an
// allocation on another thread sees that thread's own flag, which is false there, and is not
// counted.
void onMalloc(const volatile void*, size_t) {
  if (t_counting) ++t_allocations;
}
void onFree(const volatile void*) {}
bool installCounter() {
  // A function-local static, so the hooks are installed once per process however often this is
  // called. Zero from the runtime counts as failure, and the test asserts on it.
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
  return installed;
}
#endif

using engine::Node;

class SchedulerTest : public RunningRootTest {};

TEST_F(SchedulerTest, IntervalSchedulesCatchUpOnLongFramesWithTheIntervalAsDt) {
  struct Case {
    const char* name;
    float interval;
    std::vector<float> frames;
    std::vector<int> firesPerFrame;
  };
  // Time left after a firing carries over. In the first row 0.35 s fires three times and keeps
  // 0.05, which the next 0.05 s frame completes. In the hundredths row 0.016 fires once and keeps
  // 0.006; then 0.056 fires 5, 0.306 fires 30, 0.007 fires none and 0.010 fires 1. Where the
  // frames add up to the interval in decimal, the firing is expected on that very frame, although
  // the float sum may land slightly to either side.
  const std::vector<Case> cases = {
      {"0.35 s frame then 0.05", 0.1f, {0.35f, 0.05f}, {3, 1}},
      {"tenths exactly", 0.1f, {0.1f, 0.1f, 0.1f}, {1, 1, 1}},
      {"sixtieths",
       0.1f,
       {1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f, 1 / 60.f},
       {0, 0, 0, 0, 0, 1, 0}},
      {"uneven, hundredths", 0.01f, {0.016f, 0.05f, 0.3f, 0.001f, 0.003f}, {1, 5, 30, 0, 1}},
      {"uneven, tenths", 0.1f, {0.016f, 0.05f, 0.3f, 0.001f, 0.033f}, {0, 0, 3, 0, 1}},
      {"short frames add up", 0.1f, {0.03f, 0.03f, 0.03f, 0.01f}, {0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new node per case, so no leftover time from the previous row shifts the first firing.
    Node* n = addNode();
    int fires = 0;
    std::vector<float> dts;
    n->schedule(
        [&](float dt) {
          ++fires;
          dts.push_back(dt);
        },
        c.interval, "tick");
    for (size_t i = 0; i < c.frames.size(); ++i) {
      fires = 0;
      step(c.frames[i]);
      EXPECT_EQ(fires, c.firesPerFrame[i]) << "frame " << i;
    }
    // Exact equality is intended: a caught-up call gets the interval itself, not the frame length
    // or a share of it.
    for (float dt : dts) EXPECT_EQ(dt, c.interval);
    // The callback holds references to fires and dts, which end with this iteration, so its
    // schedule has to go before the next step.
    n->removeFromParent();
  }
}

TEST_F(SchedulerTest, CatchUpIsBoundedToOneSecondOfFirings) {
  struct Case {
    const char* name;
    float interval;
    float hugeFrame;
    int expectFires;
  };
  // The expected count is one second divided by the interval: 1 / 0.1 = 10, 1 / 0.01 = 100, 1 /
  // 0.5 = 2. For the 2 s interval that gives less than one, and the schedule still fires once.
  const std::vector<Case> cases = {
      {"tenth tick after a minute", 0.1f, 60.f, 10},
      {"hundredth tick after a minute", 0.01f, 60.f, 100},
      {"half-second tick after ten seconds", 0.5f, 10.f, 2},
      {"slow tick fires at least once", 2.f, 30.f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = addNode();
    int fires = 0;
    n->schedule([&](float) { ++fires; }, c.interval, "tick");
    step(c.hugeFrame);
    EXPECT_EQ(fires, c.expectFires);
    // The dropped time is gone: the next firing needs a whole interval again.
    fires = 0;
    // Two half intervals: if some of the dropped time were still stored, the first half could
    // already fire.
    step(c.interval * 0.5f);
    EXPECT_EQ(fires, 0);
    step(c.interval * 0.5f);
    EXPECT_EQ(fires, 1);
    n->removeFromParent();
  }
}

TEST_F(SchedulerTest, PerFrameUpdateGetsTheFrameDtAndIntervalZeroIsPerFrame) {
  Node* n = addNode();
  std::vector<float> updates, zeros;
  n->scheduleUpdate([&](float dt) { updates.push_back(dt); });
  // An interval of zero goes by frames, so the callback receives the frame length and not its
  // interval of 0.
  n->schedule([&](float dt) { zeros.push_back(dt); }, 0.f, "every frame");
  for (float f : {0.016f, 0.3f, 0.001f}) step(f);
  EXPECT_EQ(updates, (std::vector<float>{0.016f, 0.3f, 0.001f}));
  EXPECT_EQ(zeros, updates);
  // A second scheduleUpdate replaces the first.
  int second = 0;
  n->scheduleUpdate([&](float) { ++second; });
  step(0.1f);
  // Still 3 after a fourth frame: the replaced callback was not called again.
  EXPECT_EQ(updates.size(), 3u);
  EXPECT_EQ(second, 1);
  n->unscheduleUpdate();
  step(0.1f);
  EXPECT_EQ(second, 1);
  // Three frames plus two more: neither replacing nor stopping the update touches the schedule
  // under its own key.
  EXPECT_EQ(zeros.size(), 5u);
}

TEST_F(SchedulerTest, IntervalsTooShortOrInvalidRunOncePerFrame) {
  // Caught up literally, 1e-7 would mean 200,000 calls for the 0.02 s frame. NaN needs its own row
  // because comparisons such as < and <= with it are false, so a plain minimum check would let it
  // pass.
  for (float interval : {0.f, 1e-7f, -0.1f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(interval);
    Node* n = addNode();
    std::vector<float> dts;
    n->schedule([&](float dt) { dts.push_back(dt); }, interval, "fast");
    step(0.02f);
    step(0.5f);
    // Two frames give two calls, and each gets the frame length, not the interval.
    EXPECT_EQ(dts, (std::vector<float>{0.02f, 0.5f}));
    n->removeFromParent();
  }
}

TEST_F(SchedulerTest, BadFrameLengthsCountAsZero) {
  Node* n = addNode();
  std::vector<float> updates;
  int ticks = 0;
  n->scheduleUpdate([&](float dt) { updates.push_back(dt); });
  n->schedule([&](float) { ++ticks; }, 0.1f, "tick");
  // Negative, NaN and infinite. The update still runs on each of these frames but sees 0, and the
  // infinite one must not make the interval schedule catch up.
  for (float f : {-1.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) step(f);
  EXPECT_EQ(updates, (std::vector<float>{0.f, 0.f, 0.f}));
  EXPECT_EQ(ticks, 0);
}

TEST_F(SchedulerTest, FrameOrderIsTimersInRegistrationOrderThenActionsInRunOrder) {
  Node* a = addNode();
  Node* b = addNode();
  std::vector<std::string> log;
  // Started before the timers are registered but expected last in the log, which shows that
  // actions form a second phase of the frame. An endless repeat of an instant action runs once per
  // frame.
  a->runAction(engine::RepeatForever(engine::CallFunc([&] { log.push_back("action a"); })));
  b->schedule([&](float) { log.push_back("tick b"); }, 0.1f, "tick");
  a->scheduleUpdate([&](float) { log.push_back("update a"); });
  b->runAction(engine::RepeatForever(engine::CallFunc([&] { log.push_back("action b"); })));
  // Registered after a's update and logged after it: per-frame updates and interval schedules
  // share one order.
  a->schedule([&](float) { log.push_back("tick a"); }, 0.1f, "tick");
  step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"tick b", "update a", "tick a", "action a", "action b"}));
  log.clear();
  // A second frame shows that firing does not move a timer or an action to another place in the
  // order.
  step(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"tick b", "update a", "tick a", "action a", "action b"}));
}

TEST_F(SchedulerTest, RegisteredDuringAFrameFirstRunsOnTheNext) {
  Node* n = addNode();
  int inner = 0;
  int actions = 0;
  // With a delay of 0 this fires on the first step, so both registrations below happen while the
  // frame is being processed.
  n->scheduleOnce(
      [&](float) {
        n->scheduleUpdate([&](float) { ++inner; });
        n->runAction(engine::CallFunc([&] { ++actions; }));
      },
      0.f, "once");
  step(0.1f);
  // Still 0 although the first frame went on after the registration, to its later timers and its
  // actions.
  EXPECT_EQ(inner, 0);
  EXPECT_EQ(actions, 0);
  step(0.1f);
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(actions, 1);
}

TEST_F(SchedulerTest, ScheduleOnceFiresOnceAfterItsDelay) {
  Node* n = addNode();
  int fires = 0;
  n->scheduleOnce([&](float) { ++fires; }, 0.25f, "later");
  EXPECT_TRUE(n->isScheduled("later"));
  // 0.2 s in total, short of the 0.25 s delay.
  for (float f : {0.1f, 0.1f}) step(f);
  EXPECT_EQ(fires, 0);
  // The total is now 1.2 s, enough for four delays of 0.25 s, but a one-shot does not catch up.
  step(1.f);
  EXPECT_EQ(fires, 1);
  EXPECT_FALSE(n->isScheduled("later"));
  step(1.f);
  EXPECT_EQ(fires, 1);
}

TEST_F(SchedulerTest, UnscheduleByKeyAndAll) {
  Node* n = addNode();
  int a = 0, b = 0, u = 0;
  n->schedule([&](float) { ++a; }, 0.1f, "a");
  n->schedule([&](float) { ++b; }, 0.1f, "b");
  n->scheduleUpdate([&](float) { ++u; });
  step(0.1f);
  n->unschedule("a");
  EXPECT_FALSE(n->isScheduled("a"));
  EXPECT_TRUE(n->isScheduled("b"));
  // Only b and the update run here, so a stays at 1 while b and u reach 2.
  step(0.1f);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  // Takes the per-frame update along with the keyed schedules: u stays at 2 as well.
  n->unscheduleAll();
  step(0.1f);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(u, 2);
  EXPECT_FALSE(n->isScheduled("b"));
}

TEST_F(SchedulerTest, ReschedulingAKeyReplacesItAndRestartsItsTime) {
  Node* n = addNode();
  std::vector<std::string> log;
  n->schedule([&](float) { log.push_back("old"); }, 0.1f, "tick");
  // Half of the old schedule's interval passes before it is replaced.
  step(0.05f);
  n->schedule([&](float) { log.push_back("new"); }, 0.1f, "tick");
  // 0.1 s since the first registration, but 0.05 s since the second. An empty log shows that the
  // old callback is gone and that its elapsed time was not handed on.
  step(0.05f);
  EXPECT_TRUE(log.empty());
  step(0.05f);
  EXPECT_EQ(log, (std::vector<std::string>{"new"}));
}

TEST_F(SchedulerTest, ACallbackMayUnscheduleOrRescheduleItself) {
  Node* n = addNode();
  int selfStop = 0;
  n->schedule(
      [&](float) {
        ++selfStop;
        n->unschedule("stop");
      },
      0.1f, "stop");
  // Replacing the running function from inside it must not destroy it mid-call.
  auto counter = std::make_shared<int>(0);
  // The function refers to itself by reference, so this local must outlive each step that can run
  // it.
  std::function<void(float)> again = [n, counter, &again](float) {
    ++*counter;
    n->schedule(again, 0.1f, "again");
  };
  n->schedule(again, 0.1f, "again");
  step(0.5f);  // would catch up 5 times if the callbacks stayed
  EXPECT_EQ(selfStop, 1);
  // The new registration starts at zero and waits for the next frame, so the rest of the 0.5 s
  // goes neither to it nor to the old one.
  EXPECT_EQ(*counter, 1);
  step(0.1f);
  EXPECT_EQ(selfStop, 1);
  EXPECT_EQ(*counter, 2);
}

TEST_F(SchedulerTest, SchedulesWaitWhileTheNodeIsOutOfTheRunningTree) {
  auto built = std::make_unique<Node>();
  int ticks = 0;
  // Scheduling works before the node has a parent; the timer just does not advance yet.
  built->schedule([&](float) { ++ticks; }, 0.1f, "tick");
  step(1.f);
  EXPECT_EQ(ticks, 0);
  Node* n = root_->addChild(std::move(built));
  // One tick, not several: the 1 s that passed outside the tree was not saved up.
  step(0.1f);
  EXPECT_EQ(ticks, 1);
  step(0.05f);
  // releaseChild hands the node back with its schedules paused. removeFromParent, by contrast,
  // drops them, as the next test checks.
  std::unique_ptr<Node> out = root_->releaseChild(n);
  EXPECT_FALSE(out->isRunning());
  step(5.f);
  EXPECT_EQ(ticks, 1);
  root_->addChild(std::move(out));
  step(0.05f);  // the 0.05 s from before the pause plus this one
  EXPECT_EQ(ticks, 2);
}

TEST_F(SchedulerTest, SchedulesGoWithTheirNode) {
  // The scheduler is shared by the whole process, so the counts are compared with this baseline.
  const std::size_t before = engine::Scheduler::instance().timerCount();
  // The use count tells whether the callbacks were destroyed: each stored one holds a share, and 1
  // means only this variable is left.
  auto captured = std::make_shared<int>(0);
  Node* n = addNode();
  n->schedule([captured](float) { ++*captured; }, 0.1f, "tick");
  n->scheduleUpdate([captured](float) { ++*captured; });
  EXPECT_EQ(engine::Scheduler::instance().timerCount(), before + 2);
  n->removeFromParent();
  // Dropped at removal (the call-backs and what they hold), not only at release.
  EXPECT_EQ(engine::Scheduler::instance().timerCount(), before);
  EXPECT_EQ(captured.use_count(), 1);
  step(0.2f);
  EXPECT_EQ(*captured, 0);
  // Removal only queued the node; it is released here. n must not be used after removeFromParent
  // in any case.
  engine::releaseDeferredNodes();

  // Destroyed directly, never in a tree.
  {
    // This node never passes through removeFromParent, so its destruction alone has to drop the
    // timer.
    auto loose = std::make_unique<Node>();
    loose->schedule([captured](float) { ++*captured; }, 0.1f, "tick");
    EXPECT_EQ(captured.use_count(), 2);
  }
  EXPECT_EQ(captured.use_count(), 1);
  EXPECT_EQ(engine::Scheduler::instance().timerCount(), before);
}

TEST_F(SchedulerTest, ANodeRemovingItselfFromItsOwnScheduleStopsAtOnce) {
  bool destroyed = false;
  Node* n = root_->add(std::make_unique<TrackedNode>(&destroyed));
  int ticks = 0;
  int updates = 0;
  // The callback removes its node during the first of five due firings, so the catch-up loop has
  // to notice the removal before it calls again.
  n->schedule(
      [&](float) {
        ++ticks;
        n->removeFromParent();
      },
      0.1f, "tick");
  n->runAction(engine::RepeatForever(engine::CallFunc([&] { ++updates; })));
  step(0.5f);  // would fire 5 times
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(updates, 0);  // its actions stopped before their turn in the frame
  // Removed but still alive: the node is destroyed by releaseDeferredNodes, called outside the
  // frame.
  EXPECT_FALSE(destroyed);
  engine::releaseDeferredNodes();
  EXPECT_TRUE(destroyed);
  step(0.5f);
  EXPECT_EQ(ticks, 1);
}

TEST_F(SchedulerTest, RemovingAnotherNodeInAScheduleSkipsItsLaterTimers) {
  Node* a = addNode();
  Node* b = addNode();
  int bTicks = 0;
  // Registered first, so it runs before b's timer, which is due in the same frame and already in
  // line.
  a->schedule([&](float) { b->removeFromParent(); }, 0.1f, "remove b");
  b->schedule([&](float) { ++bTicks; }, 0.1f, "tick");
  step(0.1f);
  EXPECT_EQ(bTicks, 0);
}

TEST_F(SchedulerTest, ReleaseFromInsideACallbackIsPostponed) {
  bool destroyed = false;
  Node* n = root_->add(std::make_unique<TrackedNode>(&destroyed));
  n->scheduleOnce(
      [&](float) {
        n->removeFromParent();
        engine::releaseDeferredNodes();  // must not destroy the node under its own call-back
        EXPECT_FALSE(destroyed);
      },
      0.f, "once");
  step(0.1f);
  // The refused release is not made up for when the frame ends; the node waits for the next call
  // from outside.
  EXPECT_FALSE(destroyed);
  engine::releaseDeferredNodes();
  EXPECT_TRUE(destroyed);
}

TEST_F(SchedulerTest, NestedUpdateFromACallbackIsIgnored) {
  Node* n = addNode();
  int updates = 0;
  n->scheduleUpdate([&](float) {
    ++updates;
    // If this were not ignored, each update would start another one and the recursion would not
    // end.
    engine::Scheduler::instance().update(0.1f);
  });
  step(0.1f);
  EXPECT_EQ(updates, 1);
}

TEST_F(SchedulerTest, AnIdleFrameDoesNotAllocate) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "counts allocations through the sanitizer runtime (the sanitizer build runs it)";
#else
  ASSERT_TRUE(installCounter());
  {  // the counter does see an allocation
    // A count of zero at the end proves nothing unless the hook works, so it is tried first.
    // Counting stops before the assertion, which keeps the test framework's own allocations out.
    t_allocations = 0;
    t_counting = true;
    auto probe = std::make_unique<std::string>(100, 'x');
    t_counting = false;
    ASSERT_GT(t_allocations, 0);
  }
  // A screen at rest: timers not due, a per-frame update, endless and long
  // actions running, a tree to draw.
  int updates = 0, calls = 0;
  Node* screen = addNode();
  screen->scheduleUpdate([&](float) { ++updates; });
  // The whole test covers about 2 s, so a 30 s interval never comes due. The 100 s moves below
  // likewise never finish.
  screen->schedule([](float) {}, 30.f, "slow tick");
  for (int i = 0; i < 50; ++i) {
    Node* n = screen->addChild(std::make_unique<Node>(), i % 3 - 1);
    n->setOpacity(200);
    n->setCameraOffset(engine::Vec2{1, 1});
    n->add(std::make_unique<Node>())->runAction(engine::MoveTo(100.f, engine::Vec2{50, 50}));
  }
  // One round takes 0.5 + 0.8 + 0.3 = 1.6 s, so the endless repeat starts over within the measured
  // 2 s, and restarting must not allocate either.
  screen->runAction(engine::RepeatForever(
      engine::Sequence({engine::ScaleTo(0.5f, 1.01f), engine::ScaleTo(0.8f, 0.99f), engine::DelayTime(0.3f)})));
  screen->runAction(
      engine::RepeatForever(engine::Sequence({engine::DelayTime(0.05f), engine::CallFunc([&] { ++calls; })})));
  engine::Renderer renderer(nullptr, engine::Size{480, 800});
  // One frame first: the actions begin, and first-use set-up (the release
  // list) happens once per process.
  step(0.016f);
  engine::releaseDeferredNodes();
  root_->visit(renderer, engine::RenderState{});

  // Reset after the warm-up frame. Between here and the end of the loop there are no test macros,
  // since they could allocate and spoil the count.
  t_allocations = 0;
  t_counting = true;
  for (int frame = 0; frame < 120; ++frame) {
    step(1.f / 60.f);
    engine::releaseDeferredNodes();
    root_->visit(renderer, engine::RenderState{});
  }
  t_counting = false;
  EXPECT_EQ(t_allocations, 0);
  // The warm-up frame plus the 120 measured ones.
  EXPECT_EQ(updates, 121);
  // 2 s hold at most 40 rounds of 0.05 s; the lower bound leaves room for rounds that take an
  // extra frame.
  EXPECT_GT(calls, 30);
#endif
}

}  // namespace
