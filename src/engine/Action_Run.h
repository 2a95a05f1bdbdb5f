// Action_Run: the running state of one action started on a node, for the
// Scheduler (screens use Actions.h and Node::runAction instead).
//
//   ActionRun run(action.def());
//   bool finished = run.step(node, dt, recordStopped);  // once per frame
//
// The run keeps its description alive, reads the node's start values on its
// first step and counts that step's dt. `stopped` is checked after every
// call-back inside the run: once it is set (stopAllActions, the node removed
// or destroyed) nothing further of the run touches the node.
#pragma once

#include <memory>

namespace engine {

class Node;
struct ActionDef;
struct RunNode;

class ActionRun {
 public:
  explicit ActionRun(std::shared_ptr<const ActionDef> def);
  ~ActionRun();
  ActionRun(const ActionRun&) = delete;
  ActionRun& operator=(const ActionRun&) = delete;

  // Advances by dt seconds; true once the action has completed.
  bool step(Node& node, double dt, const bool& stopped);
  // Stopped before its end (stopAllActions, stopActionByTag): lets actions
  // that borrowed a node state give it back (Blink's visibility).
  void stop(Node& node);
  // Seconds; negative for an endless action.
  double duration() const;

 private:
  std::shared_ptr<const ActionDef> def_;
  std::unique_ptr<RunNode> root_;
  double elapsed_ = 0;
  bool begun_ = false;
  bool finished_ = false;
};

}  // namespace engine
