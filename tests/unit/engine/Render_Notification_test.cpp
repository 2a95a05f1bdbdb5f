// Notification centre: posts by name, observers bound to their owner's life.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Notification.h"

namespace {

using engine::NotificationCenter;

TEST(RenderNotification, PostCallsTheObserversOfThatNameInOrder) {
  NotificationCenter& nc = NotificationCenter::instance();
  auto a = std::make_unique<engine::Node>();
  auto b = std::make_unique<engine::Node>();
  std::vector<std::string> calls;
  // The owners are added as a then b, which fixes the expected call order; the "n_other" observer
  // of a must stay silent, so the post returns 2, not 3.
  nc.addObserver(a.get(), "n_order", [&](const std::string& n) { calls.push_back("a:" + n); });
  nc.addObserver(b.get(), "n_order", [&](const std::string& n) { calls.push_back("b:" + n); });
  nc.addObserver(a.get(), "n_other", [&](const std::string& n) { calls.push_back("a:" + n); });

  EXPECT_EQ(nc.post("n_order"), 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:n_order", "b:n_order"}));
  EXPECT_EQ(nc.post("n_nobody"), 0);
  // The callbacks hold references to this test's locals while the centre is shared by the whole
  // process, so none may stay registered after the return.
  nc.removeAllObservers(a.get());
  nc.removeAllObservers(b.get());
}

TEST(RenderNotification, ObserverDiesWithItsNode) {
  NotificationCenter& nc = NotificationCenter::instance();
  int called = 0;
  auto node = std::make_unique<engine::Node>();
  nc.addObserver(node.get(), "n_life", [&](const std::string&) { ++called; });
  EXPECT_EQ(nc.post("n_life"), 1);
  // Destroying the node is the only unregistering done here: the next post finds nobody and the
  // counter stays at 1.
  node.reset();
  EXPECT_EQ(nc.post("n_life"), 0);
  EXPECT_EQ(called, 1);

  // The same for a plain owner token.
  auto token = std::make_shared<int>(0);
  // The centre is handed a weak pointer, so the registration does not keep the token alive and the
  // reset below really ends its life. Name and counter are shared with the node part, hence the
  // total of 2.
  nc.addObserver(std::weak_ptr<const void>(token), "n_life", [&](const std::string&) { ++called; });
  EXPECT_EQ(nc.post("n_life"), 1);
  token.reset();
  EXPECT_EQ(nc.post("n_life"), 0);
  EXPECT_EQ(called, 2);
}

TEST(RenderNotification, RemoveObserverStopsOnlyThatName) {
  NotificationCenter& nc = NotificationCenter::instance();
  auto node = std::make_unique<engine::Node>();
  int x = 0, y = 0;
  nc.addObserver(node.get(), "n_x", [&](const std::string&) { ++x; });
  nc.addObserver(node.get(), "n_y", [&](const std::string&) { ++y; });
  // Both observers have the same owner, so this shows that removal matches on owner and name
  // together: x stays 0 while y still reaches 1.
  nc.removeObserver(node.get(), "n_x");
  nc.post("n_x");
  nc.post("n_y");
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 1);
  nc.removeAllObservers(node.get());
}

TEST(RenderNotification, ObserversChangingTheListDuringAPostAreSafe) {
  NotificationCenter& nc = NotificationCenter::instance();
  auto self = std::make_unique<engine::Node>();
  auto victim = std::make_unique<engine::Node>();
  auto later = std::make_unique<engine::Node>();
  int victimCalls = 0, laterCalls = 0, selfCalls = 0;
  // The first observer destroys the second's owner and adds a third.
  nc.addObserver(self.get(), "n_mutate", [&](const std::string&) {
    ++selfCalls;
    // This runs inside the post, before the victim's turn, so its observer must be skipped
    // although it was registered when the post began.
    victim.reset();
    nc.addObserver(later.get(), "n_mutate", [&](const std::string&) { ++laterCalls; });
    nc.removeAllObservers(self.get());  // and removes itself
  });
  nc.addObserver(victim.get(), "n_mutate", [&](const std::string&) { ++victimCalls; });

  // Only the first observer counts: the second lost its owner and the third came too late.
  EXPECT_EQ(nc.post("n_mutate"), 1);
  EXPECT_EQ(victimCalls, 0);
  EXPECT_EQ(laterCalls, 0);  // added during the post: from the next one on
  // The first observer has removed itself, so the 1 returned now is the third one's call.
  EXPECT_EQ(nc.post("n_mutate"), 1);
  EXPECT_EQ(laterCalls, 1);
  EXPECT_EQ(selfCalls, 1);
  nc.removeAllObservers(later.get());
}

}  // namespace
