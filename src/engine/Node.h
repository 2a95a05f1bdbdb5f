// Node: the element of the scene tree every screen is built from. A node has
// a place (position, anchor, content size, scale, flip, rotation, z-order),
// a look that its children inherit (visible, opacity, colour tint, additive
// blending, a camera offset that shifts what its children draw), a tag and a
// name to find it by, and its own actions and schedules.
//
//   auto popup = std::make_unique<engine::Node>();
//   popup->setContentSize(engine::Size{300, 200});
//   auto* title = popup->add(engine::LabelTTF::create("Hello", "Arial", 20), 1);
//   engine::Node* p = layer->addChild(std::move(popup), 10, kTagPopup);
//   p->setScale(0);
//   p->runAction(engine::Sequence({engine::ScaleTo(0.2f, 1.f), engine::CallFunc([p] { p->removeFromParent(); })}));
//
// Ownership: a parent owns its children (unique_ptr). Everything that can
// call back into a node (its actions, schedules, and whatever other modules
// bind to lifeToken(): listeners, HTTP callbacks, main-thread posts) belongs
// to it and goes with it.
//
// Removal is always safe, also from inside the node's own callbacks (a
// CallFunc, a schedule, a touch handler): removeChild/removeFromParent detach
// the node at once (it leaves the running scene, its actions and schedules
// stop, its lifeToken expires so nothing bound to it is called again, it no
// longer draws or receives input) and hand it to a deferred-release list that
// releaseDeferredNodes() empties; the director calls that once per frame
// after every callback of the frame has run, so the node's memory stays valid
// until then. Outside the director (tests, tools) call releaseDeferredNodes()
// yourself.
//
// Running: a node is "running" while it is in the running scene's tree
// (between onEnter and onExit). Actions and schedules of a node that is not
// running wait (a tree built before the director runs it starts its actions
// when it enters). Subclasses that override onEnter/onExit must call the base.
//
// Children are kept sorted by z-order, then by the order they were added;
// visit() draws children of negative z first, then the node, then the rest.
// Opacity and colour cascade to the children by default (fading a popup fades
// its contents); a node may switch either off for its children.
//
// Performance: visiting the tree, stepping its actions and schedules and
// releasing an empty deferred list do not allocate (an idle frame of a
// screen at rest makes no allocation).
//
// Main thread only (worker threads post with engine::runOnMainThread).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Actions.h"
#include "engine/Geometry.h"

namespace engine {

class Picture_Cache;
class Renderer;

// What a node's draw hook gets from the visit: where it is on screen and the
// look it inherited.
struct RenderState {
  Affine transform;              // node space -> window points
  float opacity = 1.f;           // cascaded opacity, 0-1
  Color3B color{255, 255, 255};  // cascaded tint (multiplied down the tree)
  bool additive = false;         // additive blending (the node's own flag)
};

class Node {
 public:
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  static std::unique_ptr<Node> create() { return std::make_unique<Node>(); }

  // --- introspection (control port, tree dumps) ---
  virtual const char* typeName() const { return "Node"; }
  virtual std::string text() const { return {}; }  // labels and text fields return their text
  virtual bool isEnabled() const { return true; }  // menu items report theirs

  // --- place ---
  void setPosition(Vec2 p) { position_ = p; }
  void setPosition(float x, float y) { position_ = Vec2{x, y}; }
  void setPositionX(float x) { position_.x = x; }
  void setPositionY(float y) { position_.y = y; }
  Vec2 position() const { return position_; }
  float positionX() const { return position_.x; }
  float positionY() const { return position_.y; }

  // (0,0) bottom left .. (1,1) top right of the content rectangle; the point
  // that sits at position() and that scale and rotation turn around.
  void setAnchorPoint(Vec2 a) { anchor_ = a; }
  Vec2 anchorPoint() const { return anchor_; }

  virtual void setContentSize(Size s) { contentSize_ = s; }
  Size contentSize() const { return contentSize_; }

  void setScale(float s) { scaleX_ = scaleY_ = s; }
  void setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
  }
  void setScaleX(float s) { scaleX_ = s; }
  void setScaleY(float s) { scaleY_ = s; }
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  float scale() const { return scaleX_; }  // the x scale, for uniformly scaled nodes

  // Mirrors what the node itself draws (sprites and labels read it in draw);
  // children are not mirrored.
  void setFlipX(bool f) { flipX_ = f; }
  bool isFlipX() const { return flipX_; }

  // Degrees, clockwise as seen on screen.
  void setRotation(float degrees) { rotation_ = degrees; }
  float rotation() const { return rotation_; }

  // The camera of the node's children: the point of the node's space that
  // shows where (0, 0) would be, so children draw (and are hit) shifted by
  // -offset. The OX field pans by moving its layer's camera; the node itself
  // is not moved by its own camera.
  void setCameraOffset(Vec2 o) { camera_ = o; }
  Vec2 cameraOffset() const { return camera_; }

  // Reorders the node among its siblings (after those of the same z).
  void setZOrder(int z);
  int zOrder() const { return z_; }

  void setTag(int t) { tag_ = t; }
  int tag() const { return tag_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& name() const { return name_; }

  // --- look ---
  virtual void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  // It and every ancestor visible.
  bool isVisibleInTree() const;

  virtual void setOpacity(uint8_t o) { opacity_ = o; }
  uint8_t opacity() const { return opacity_; }
  virtual void setColor(Color3B c) { color_ = c; }
  Color3B color() const { return color_; }
  // On by default: children's opacity and colour are multiplied by this node's.
  void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
  bool isCascadeColorEnabled() const { return cascadeColor_; }

  // Additive blending for what this node draws (glows, level-up columns).
  void setAdditiveBlend(bool on) { additive_ = on; }
  bool isAdditiveBlend() const { return additive_; }

  // The picture of an animation frame (Animate calls it); Sprite shows it,
  // other nodes ignore it.
  virtual void setDisplayFrame(const SpriteFrame& frame) { (void)frame; }

  // --- tree ---
  // Takes ownership; returns the child. A null child, a child that already
  // has a parent, or an ancestor of this node is refused and logged
  // (nullptr). tag -1 keeps the child's own tag. A child added to a running
  // node enters at once.
  Node* addChild(std::unique_ptr<Node> child, int z = 0, int tag = -1);
  template <class T>
  T* add(std::unique_ptr<T> child, int z = 0, int tag = -1) {
    T* raw = child.get();
    return addChild(std::unique_ptr<Node>(std::move(child)), z, tag) ? raw : nullptr;
  }
  // Detaches the child now and releases it after the frame (see above): its
  // subtree leaves the running scene (onExit), its actions and schedules are
  // dropped and its lifeToken expires. Ignores a node that is not a child.
  void removeChild(Node* child);
  void removeFromParent();
  void removeAllChildren();
  void removeChildByTag(int tag);
  // Detaches the child and gives it back instead of releasing it, to move it
  // to another parent. Its actions and schedules are kept (paused while it is
  // out of the running tree). nullptr when it is not a child of this node.
  std::unique_ptr<Node> releaseChild(Node* child);
  void reorderChild(Node* child, int z);

  // The first child (in z order) with the tag / name; direct children only.
  Node* getChildByTag(int tag) const;
  Node* getChildByName(std::string_view name) const;
  // Sorted by z, then by the order they were added.
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  std::size_t childrenCount() const { return children_.size(); }
  Node* parent() const { return parent_; }

  // In the running scene (between onEnter and onExit).
  bool isRunning() const { return running_; }

  // Expires when the node is destroyed, and already when it (or an
  // ancestor) is removed for release: callbacks bound to a node check it.
  // releaseChild (moving a node) keeps it.
  // A removed node's token is expired but still bound (never equal to an
  // empty weak_ptr, which some callers treat as "bound to nothing").
  std::weak_ptr<const void> lifeToken() const;

  // --- transforms ---
  // Node space -> parent space (anchor, scale, rotation, position; the
  // parent's camera offset is not included).
  Affine nodeToParentTransform() const;
  // Node space -> window points, through every ancestor and their camera offsets.
  Affine nodeToWorldTransform() const;
  Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
  // For a node scaled to 0 (no inverse) the answer is a finite point far
  // outside any content rectangle, so hit tests miss it.
  Vec2 convertToNodeSpace(Vec2 world) const;
  Vec2 convertToWorldSpace(Vec2 local) const;
  // The content rectangle's box in the parent's space.
  Rect boundingBox() const;
  // The content rectangle's box in window points (ancestors' camera offsets included).
  Rect worldBoundingBox() const;

  // --- drawing ---
  // Draws the node itself; the state carries its world transform and the
  // inherited look. The base draws nothing.
  virtual void draw(Renderer& r, const RenderState& s);
  // Draws the subtree of a visible node in z order; parent is the state of
  // the parent (the director passes a default RenderState for the scene).
  virtual void visit(Renderer& r, const RenderState& parent);
  // The state this node draws with, given its parent's (visit uses it; tests
  // and hit tests may too).
  RenderState stateFor(const RenderState& parent) const;
  // Draws the subtree through one cached picture, rendered again only when
  // something inside it changes (see Picture_Cache); the node's own place,
  // scale, opacity and colour only change where and how the picture is drawn.
  // Off by default; nodes whose class overrides visit() are not cached.
  void setCachedPicture(bool on);
  bool isCachedPicture() const { return picture_ != nullptr; }
  // The cache while it is on (tests look at its renders).
  const Picture_Cache* cachedPicture() const { return picture_.get(); }

  // --- life ---
  // Entering / leaving the running scene. Overrides must call the base, which
  // starts/pauses the node's actions and schedules and passes the call on to
  // the children.
  virtual void onEnter();
  virtual void onExit();

  // --- actions (see Actions.h; stepped by the Scheduler in the order run) ---
  // Starts a copy of the action on this node; it begins on the next scheduler
  // step while the node is running. An empty action is ignored.
  void runAction(const Action& action, int tag = -1);
  void stopAllActions();
  void stopActionByTag(int tag);  // every running action with the tag
  int numberOfRunningActions() const;

  // --- schedules (see Scheduler.h) ---
  // fn(dt) every frame with the frame's dt; a second call replaces the first.
  void scheduleUpdate(std::function<void(float dt)> fn);
  void unscheduleUpdate();
  // fn(interval) every interval seconds, catching up on long frames (bounded,
  // see Scheduler). interval 0 = every frame with the frame's dt. A key that
  // is already scheduled on this node is replaced: its time starts again and
  // it moves to the end of the frame order. A call-back may replace or
  // unschedule itself.
  void schedule(std::function<void(float dt)> fn, float interval, std::string key);
  // Once, after delay seconds (0 = next step).
  void scheduleOnce(std::function<void(float dt)> fn, float delay, std::string key);
  void unschedule(std::string_view key);
  bool isScheduled(std::string_view key) const;
  // Every schedule of the node, the per-frame update included.
  void unscheduleAll();

 private:
  friend class Scheduler;
  friend class Picture_Cache;

  // The node's own draw and its children's visits, in z order.
  void visitContents(Renderer& r, const RenderState& self, const RenderState& parent);

  void insertSorted(std::unique_ptr<Node> child);
  std::unique_ptr<Node> takeChild(Node* child);  // detaches; nullptr if not ours
  void cleanup();                                // stops actions and schedules of the subtree

  Vec2 position_{};
  Vec2 anchor_{};
  Size contentSize_{};
  float scaleX_ = 1.f;
  float scaleY_ = 1.f;
  float rotation_ = 0.f;
  Vec2 camera_{};
  int z_ = 0;
  int tag_ = -1;
  uint64_t arrival_ = 0;  // insertion order among siblings of the same z
  std::string name_;
  bool flipX_ = false;
  bool visible_ = true;
  uint8_t opacity_ = 255;
  Color3B color_{255, 255, 255};
  bool cascadeOpacity_ = true;
  bool cascadeColor_ = true;
  bool additive_ = false;
  bool running_ = false;
  int schedulerRecords_ = 0;  // timers and actions the Scheduler holds for this node

  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::shared_ptr<const void> life_;
  std::unique_ptr<Picture_Cache> picture_;  // set while the subtree draws through a cached picture
};

// Destroys the nodes removed since the last call. The director calls it once
// per frame after all callbacks; never call it from inside a node callback.
void releaseDeferredNodes();
// How many removed nodes wait to be released (tests).
std::size_t deferredNodeCount();

}  // namespace engine
