#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "base/Game_Log.h"
#include "engine/Picture_Cache.h"
#include "engine/Scheduler.h"

namespace engine {

namespace {

// Never destroyed, like the scheduler: nodes left at exit are not released
// during static destruction.
std::vector<std::unique_ptr<Node>>& deferred() {
  static auto* list = new std::vector<std::unique_ptr<Node>>();
  return *list;
}

uint64_t nextArrival() {
  static uint64_t counter = 0;
  return ++counter;
}

// Bound to a control block that is already gone: expired, yet not empty.
const std::weak_ptr<const void>& expiredToken() {
  static const std::weak_ptr<const void> token = [] {
    auto gone = std::make_shared<char>(0);
    return std::weak_ptr<const void>(gone);
  }();
  return token;
}

uint8_t mulByte(uint8_t a, uint8_t b) { return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127u) / 255u); }

}  // namespace

Node::Node() : life_(std::make_shared<char>(0)) {}

Node::~Node() {
  // Children first, while this node is still whole; a child's destructor
  // that reaches back to us finds no children to act on.
  std::vector<std::unique_ptr<Node>> kids = std::move(children_);
  children_.clear();
  for (auto& k : kids) k->parent_ = nullptr;
  kids.clear();
  Scheduler::instance().removeAllFor(this);
}

std::weak_ptr<const void> Node::lifeToken() const {
  if (life_) return life_;
  return expiredToken();
}

// --- place ---

void Node::setZOrder(int z) {
  if (parent_) {
    parent_->reorderChild(this, z);
  } else {
    z_ = z;
  }
}

bool Node::isVisibleInTree() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->visible_) return false;
  }
  return true;
}

// --- tree ---

void Node::insertSorted(std::unique_ptr<Node> child) {
  const int z = child->z_;
  auto at = std::upper_bound(children_.begin(), children_.end(), z,
                             [](int value, const std::unique_ptr<Node>& c) { return value < c->z_; });
  children_.insert(at, std::move(child));
}

Node* Node::addChild(std::unique_ptr<Node> child, int z, int tag) {
  if (!child) return nullptr;
  if (child->parent_) {
    // Another owner holds it already: letting this pointer go would free it
    // under that owner, so it is left alone.
    g_Log("Node: addChild of a node that already has a parent refused");
    (void)child.release();
    return nullptr;
  }
  for (const Node* p = this; p; p = p->parent_) {
    if (p == child.get()) {
      // Adding an ancestor under its own descendant would make a loop; it
      // cannot be destroyed here either (it contains this node), so it goes
      // to the deferred release like a removed node.
      g_Log("Node: addChild of a node under its own descendant refused");
      child->cleanup();
      deferred().push_back(std::move(child));
      return nullptr;
    }
  }
  Node* raw = child.get();
  raw->z_ = z;
  if (tag != -1) raw->tag_ = tag;
  raw->arrival_ = nextArrival();
  raw->parent_ = this;
  insertSorted(std::move(child));
  if (running_ && !raw->running_) raw->onEnter();
  return raw;
}

std::unique_ptr<Node> Node::takeChild(Node* child) {
  if (!child || child->parent_ != this) return nullptr;
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<Node> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

void Node::cleanup() {
  Scheduler::instance().removeAllFor(this);
  // What is bound to the node's life (listeners, HTTP call-backs,
  // observers) stops now, not when the node is finally destroyed.
  life_.reset();
  for (auto& c : children_) c->cleanup();
}

void Node::removeChild(Node* child) {
  std::unique_ptr<Node> owned = takeChild(child);
  if (!owned) return;
  // Stopped before onExit so that nothing of it runs again this frame.
  owned->cleanup();
  if (owned->running_) owned->onExit();
  deferred().push_back(std::move(owned));
}

void Node::removeFromParent() {
  if (parent_) parent_->removeChild(this);
}

void Node::removeAllChildren() {
  std::vector<std::unique_ptr<Node>> kids = std::move(children_);
  children_.clear();
  for (auto& k : kids) {
    k->parent_ = nullptr;
    k->cleanup();
  }
  for (auto& k : kids) {
    if (k->running_) k->onExit();
    deferred().push_back(std::move(k));
  }
}

void Node::removeChildByTag(int tag) { removeChild(getChildByTag(tag)); }

std::unique_ptr<Node> Node::releaseChild(Node* child) {
  std::unique_ptr<Node> owned = takeChild(child);
  if (owned && owned->running_) owned->onExit();
  return owned;
}

void Node::reorderChild(Node* child, int z) {
  if (!child || child->parent_ != this) return;
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
  if (it == children_.end()) return;
  std::unique_ptr<Node> owned = std::move(*it);
  children_.erase(it);
  owned->z_ = z;
  owned->arrival_ = nextArrival();  // after the siblings already at that z
  insertSorted(std::move(owned));
}

Node* Node::getChildByTag(int tag) const {
  for (const auto& c : children_) {
    if (c->tag_ == tag) return c.get();
  }
  return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
  }
  return nullptr;
}

// --- transforms ---

Affine Node::nodeToParentTransform() const {
  const float rad = rotation_ * std::numbers::pi_v<float> / 180.f;
  // Clockwise on a y-up screen.
  const float cs = rotation_ == 0.f ? 1.f : std::cos(rad);
  const float sn = rotation_ == 0.f ? 0.f : std::sin(rad);
  Affine t;
  t.a = cs * scaleX_;
  t.b = -sn * scaleX_;
  t.c = sn * scaleY_;
  t.d = cs * scaleY_;
  const float ax = anchor_.x * contentSize_.width;
  const float ay = anchor_.y * contentSize_.height;
  t.tx = position_.x - (t.a * ax + t.c * ay);
  t.ty = position_.y - (t.b * ax + t.d * ay);
  return t;
}

Affine Node::nodeToWorldTransform() const {
  Affine t = nodeToParentTransform();
  for (const Node* p = parent_; p; p = p->parent_) {
    t = p->nodeToParentTransform() * Affine::translation(-p->camera_.x, -p->camera_.y) * t;
  }
  return t;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
  const Affine t = nodeToWorldTransform();
  // A node scaled to 0 (a popup at the start of its grow) covers no point.
  if (t.determinant() == 0.f) return Vec2{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
  return t.inverse().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Rect Node::boundingBox() const { return nodeToParentTransform().applyRect(Rect{Vec2{0, 0}, contentSize_}); }

Rect Node::worldBoundingBox() const { return nodeToWorldTransform().applyRect(Rect{Vec2{0, 0}, contentSize_}); }

// --- drawing ---

void Node::draw(Renderer& r, const RenderState& s) {
  (void)r;
  (void)s;
}

RenderState Node::stateFor(const RenderState& parent) const {
  RenderState s;
  s.transform = parent.transform * nodeToParentTransform();
  s.opacity = parent.opacity * (static_cast<float>(opacity_) / 255.f);
  s.color =
      Color3B{mulByte(parent.color.r, color_.r), mulByte(parent.color.g, color_.g), mulByte(parent.color.b, color_.b)};
  s.additive = additive_;
  return s;
}

void Node::setCachedPicture(bool on) {
  if (on == (picture_ != nullptr)) return;
  picture_ = on ? std::make_unique<Picture_Cache>() : nullptr;
}

void Node::visit(Renderer& r, const RenderState& parent) {
  if (!visible_) return;
  const RenderState self = stateFor(parent);
  if (picture_ && picture_->visit(*this, r, self)) return;
  visitContents(r, self, parent);
}

void Node::visitContents(Renderer& r, const RenderState& self, const RenderState& parent) {
  RenderState forChildren = self;
  if (camera_.x != 0.f || camera_.y != 0.f) {
    forChildren.transform = self.transform * Affine::translation(-camera_.x, -camera_.y);
  }
  // Without cascading, children inherit what this node inherited.
  if (!cascadeOpacity_) forChildren.opacity = parent.opacity;
  if (!cascadeColor_) forChildren.color = parent.color;
  forChildren.additive = false;

  size_t i = 0;
  for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(r, forChildren);
  draw(r, self);
  for (; i < children_.size(); ++i) children_[i]->visit(r, forChildren);
}

// --- life ---

void Node::onEnter() {
  running_ = true;
  // A child's onEnter may add or remove siblings; start over when the list
  // changed under us (only children not yet running are entered).
  for (size_t i = 0; i < children_.size(); ++i) {
    Node* c = children_[i].get();
    if (c->running_) continue;
    c->onEnter();
    if (i >= children_.size() || children_[i].get() != c) i = static_cast<size_t>(-1);
  }
}

void Node::onExit() {
  running_ = false;
  for (size_t i = 0; i < children_.size(); ++i) {
    Node* c = children_[i].get();
    if (!c->running_) continue;
    c->onExit();
    if (i >= children_.size() || children_[i].get() != c) i = static_cast<size_t>(-1);
  }
}

// --- actions and schedules ---

void Node::runAction(const Action& action, int tag) { Scheduler::instance().runAction(this, action, tag); }
void Node::stopAllActions() { Scheduler::instance().stopAllActions(this); }
void Node::stopActionByTag(int tag) { Scheduler::instance().stopActionByTag(this, tag); }
int Node::numberOfRunningActions() const { return Scheduler::instance().numberOfRunningActions(this); }

void Node::scheduleUpdate(std::function<void(float dt)> fn) {
  Scheduler::instance().scheduleUpdate(this, std::move(fn));
}
void Node::unscheduleUpdate() { Scheduler::instance().unscheduleUpdate(this); }
void Node::schedule(std::function<void(float dt)> fn, float interval, std::string key) {
  Scheduler::instance().schedule(this, std::move(fn), interval, std::move(key));
}
void Node::scheduleOnce(std::function<void(float dt)> fn, float delay, std::string key) {
  Scheduler::instance().schedule(this, std::move(fn), delay, std::move(key), true);
}
void Node::unschedule(std::string_view key) { Scheduler::instance().unschedule(this, key); }
bool Node::isScheduled(std::string_view key) const { return Scheduler::instance().isScheduled(this, key); }
void Node::unscheduleAll() { Scheduler::instance().unscheduleAll(this); }

// --- deferred release ---

void releaseDeferredNodes() {
  if (Scheduler::instance().isUpdating()) {
    g_Log("Node: releaseDeferredNodes called from inside the scheduler; left for later");
    return;
  }
  auto& list = deferred();
  // Destroying a node may remove more nodes (its destructor's doing): loop
  // until nothing is left, taking the list out each time.
  int rounds = 0;
  while (!list.empty() && rounds++ < 64) {
    std::vector<std::unique_ptr<Node>> now;
    now.swap(list);
    now.clear();
  }
}

std::size_t deferredNodeCount() { return deferred().size(); }

}  // namespace engine
