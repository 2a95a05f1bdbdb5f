// Shared pieces of the node, action and scheduler tests: a node that reports
// its destruction, and a fixture whose root is "running" (entered), so that
// the actions and schedules of nodes added under it are stepped.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Node.h"
#include "engine/Scheduler.h"

// Tells when it is destroyed.
class TrackedNode : public engine::Node {
 public:
  explicit TrackedNode(bool* destroyed) : destroyed_(destroyed) {}
  ~TrackedNode() override { *destroyed_ = true; }

 private:
  bool* destroyed_;
};

class RunningRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::make_unique<engine::Node>();
    root_->onEnter();
  }
  void TearDown() override {
    root_->onExit();
    root_.reset();
    engine::releaseDeferredNodes();
  }
  engine::Node* addNode() { return root_->add(std::make_unique<engine::Node>()); }
  static void step(float dt) { engine::Scheduler::instance().update(dt); }
  static void steps(const std::vector<float>& frames) {
    for (float f : frames) step(f);
  }

  std::unique_ptr<engine::Node> root_;
};
