// The node tree: ownership and deferred release, z-order and visit order,
// the look handed down in the RenderState, transforms and bounding boxes,
// entering and leaving the running tree.
#include <gtest/gtest.h>

#include "Scenegraph_Fixture.h"

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scheduler.h"

namespace {

using engine::Affine;
using engine::Color3B;
using engine::Node;
using engine::Rect;
using engine::RenderState;
using engine::Size;
using engine::Vec2;

// Name and state are held by value, so an entry can be read after the node has changed or gone.
struct Drawn {
  std::string name;
  RenderState state;
};

// Records what it is given to draw and when it enters or leaves.
class RecordingNode : public Node {
 public:
  // Both lists are borrowed and must outlive the node. Passing null for one turns off that kind of
  // record.
  RecordingNode(std::string n, std::vector<Drawn>* drawn, std::vector<std::string>* life = nullptr)
      : drawn_(drawn), life_(life) {
    setName(std::move(n));
  }
  void draw(engine::Renderer&, const RenderState& s) override {
    if (drawn_) drawn_->push_back({name(), s});
  }
  // The base call comes first and enters the children, so descendants are recorded before their
  // parent: "enter a1", then "enter a".
  void onEnter() override {
    Node::onEnter();
    if (life_) life_->push_back("enter " + name());
  }
  // Recorded before the base call passes the exit down, so a parent appears ahead of its
  // descendants: "exit a", then "exit a1".
  void onExit() override {
    if (life_) life_->push_back("exit " + name());
    Node::onExit();
  }

 private:
  std::vector<Drawn>* drawn_;
  std::vector<std::string>* life_;
};

class NodeTest : public ::testing::Test {
 protected:
  // The queue of removed nodes is shared by all tests. Emptying it here destroys those nodes while
  // the lists they point to still exist.
  void TearDown() override { engine::releaseDeferredNodes(); }

  // Runs one visit with a default RenderState and returns the names in drawing order. drawn_ is
  // cleared first and stays filled afterwards, so drawnNamed() reports on the latest pass.
  std::vector<std::string> visitOrder(Node& root) {
    drawn_.clear();
    root.visit(renderer_, RenderState{});
    std::vector<std::string> names;
    for (const Drawn& d : drawn_) names.push_back(d.name);
    return names;
  }
  // Returns null when the node was not drawn. The pointer leads into drawn_, so the next
  // visitOrder() makes it invalid.
  const Drawn* drawnNamed(const std::string& n) const {
    for (const Drawn& d : drawn_) {
      if (d.name == n) return &d;
    }
    return nullptr;
  }
  // The parent takes ownership; the returned pointer is only for use while the node lives.
  RecordingNode* addRecording(Node& parent, const std::string& name, int z = 0) {
    return parent.add(std::make_unique<RecordingNode>(name, &drawn_, &life_), z);
  }

  // Built on a null pointer, which is enough here because RecordingNode::draw ignores the renderer
  // it is given.
  engine::Renderer renderer_{nullptr, Size{480, 800}};
  std::vector<Drawn> drawn_;
  std::vector<std::string> life_;
};

void expectRectNear(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.origin.x, want.origin.x, 1e-3);
  EXPECT_NEAR(got.origin.y, want.origin.y, 1e-3);
  EXPECT_NEAR(got.size.width, want.size.width, 1e-3);
  EXPECT_NEAR(got.size.height, want.size.height, 1e-3);
}

// The children are added out of order on purpose: "b" and "f" share z -1 and "c" and "d" share z
// 0, so both sorting by z and keeping insertion order within one z are put to the test.
TEST_F(NodeTest, ChildrenAreOrderedByZThenByInsertion) {
  auto root = std::make_unique<RecordingNode>("root", &drawn_);
  addRecording(*root, "c", 0);
  addRecording(*root, "a", -2);
  addRecording(*root, "e", 1);
  RecordingNode* d = addRecording(*root, "d", 0);
  addRecording(*root, "b", -1);
  addRecording(*root, "f", -1);
  // Negative z before the node itself, then the rest.
  EXPECT_EQ(visitOrder(*root), (std::vector<std::string>{"a", "b", "f", "root", "c", "d", "e"}));

  root->getChildByName("c")->setZOrder(0);  // goes after the others of z 0
  EXPECT_EQ(visitOrder(*root), (std::vector<std::string>{"a", "b", "f", "root", "d", "c", "e"}));
  d->setZOrder(-5);
  EXPECT_EQ(visitOrder(*root), (std::vector<std::string>{"d", "a", "b", "f", "root", "c", "e"}));
  EXPECT_EQ(d->zOrder(), -5);
  // The stored child list is sorted too, not just the order of drawing.
  ASSERT_EQ(root->children().front().get(), d);
}

TEST_F(NodeTest, InvisibleNodesAreNotDrawnWithTheirSubtree) {
  auto root = std::make_unique<RecordingNode>("root", &drawn_);
  RecordingNode* a = addRecording(*root, "a");
  addRecording(*a, "a1");
  RecordingNode* b = addRecording(*root, "b");
  addRecording(*b, "b1");
  a->setVisible(false);
  EXPECT_EQ(visitOrder(*root), (std::vector<std::string>{"root", "b", "b1"}));
  // The flag of "a1" itself was never changed; the answer comes from its hidden parent.
  EXPECT_FALSE(a->getChildByName("a1")->isVisibleInTree());
  EXPECT_TRUE(b->getChildByName("b1")->isVisibleInTree());
  root->setVisible(false);
  EXPECT_TRUE(visitOrder(*root).empty());
  EXPECT_FALSE(b->isVisibleInTree());
}

TEST_F(NodeTest, OpacityAndColourCascadeIntoTheRenderState) {
  // The expected values describe the child. In "tints multiply" each channel is a * b / 255: red
  // 255 * 128 / 255 = 128, green 128 * 255 / 255 = 128, blue 0. With a cascade switched off, the
  // child shows just its own value, such as 64 / 255.
  struct Case {
    const char* name;
    uint8_t parentOpacity, childOpacity;
    Color3B parentColor, childColor;
    bool cascadeOpacity, cascadeColor;
    float expectOpacity;
    Color3B expectColor;
  };
  const std::vector<Case> cases = {
      {"defaults", 255, 255, {255, 255, 255}, {255, 255, 255}, true, true, 1.f, {255, 255, 255}},
      {"fading parent fades the child",
       128,
       255,
       {255, 255, 255},
       {255, 255, 255},
       true,
       true,
       128 / 255.f,
       {255, 255, 255}},
      {"both halved",
       128,
       128,
       {255, 255, 255},
       {255, 255, 255},
       true,
       true,
       (128 / 255.f) * (128 / 255.f),
       {255, 255, 255}},
      {"transparent parent", 0, 255, {255, 255, 255}, {255, 255, 255}, true, true, 0.f, {255, 255, 255}},
      {"tints multiply", 255, 255, {255, 128, 0}, {128, 255, 255}, true, true, 1.f, {128, 128, 0}},
      {"opacity cascade off", 128, 64, {255, 0, 0}, {255, 255, 255}, false, true, 64 / 255.f, {255, 0, 0}},
      {"colour cascade off", 128, 255, {255, 0, 0}, {0, 255, 0}, true, false, 128 / 255.f, {0, 255, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto grand = std::make_unique<RecordingNode>("grand", &drawn_);
    RecordingNode* parent = addRecording(*grand, "parent");
    RecordingNode* child = addRecording(*parent, "child");
    parent->setOpacity(c.parentOpacity);
    parent->setColor(c.parentColor);
    // The cascade flags govern what the parent hands down, not how it is drawn itself, so the
    // checks on the parent below expect its own opacity and colour in every case.
    parent->setCascadeOpacityEnabled(c.cascadeOpacity);
    parent->setCascadeColorEnabled(c.cascadeColor);
    child->setOpacity(c.childOpacity);
    child->setColor(c.childColor);
    visitOrder(*grand);
    const Drawn* p = drawnNamed("parent");
    const Drawn* ch = drawnNamed("child");
    ASSERT_TRUE(p && ch);
    EXPECT_NEAR(p->state.opacity, c.parentOpacity / 255.f, 1e-5);
    EXPECT_EQ(p->state.color, c.parentColor);
    EXPECT_NEAR(ch->state.opacity, c.expectOpacity, 1e-5);
    EXPECT_EQ(ch->state.color, c.expectColor);
  }
}

// With the cascade off, a node leaves out its own opacity but still forwards its parent's. The
// child therefore gets 51 / 255 = 0.2 from "grand", neither the 0 of "parent" nor a fresh 1.
TEST_F(NodeTest, CascadeOffStillPassesOnWhatTheNodeInherited) {
  auto grand = std::make_unique<RecordingNode>("grand", &drawn_);
  grand->setOpacity(51);  // 0.2
  RecordingNode* parent = addRecording(*grand, "parent");
  parent->setOpacity(0);
  parent->setCascadeOpacityEnabled(false);
  addRecording(*parent, "child");
  visitOrder(*grand);
  EXPECT_NEAR(drawnNamed("parent")->state.opacity, 0.f, 1e-6);
  EXPECT_NEAR(drawnNamed("child")->state.opacity, 0.2f, 1e-6);
}

// Unlike opacity and colour, the additive flag is not handed down: a child of a glowing node is
// drawn with its own setting.
TEST_F(NodeTest, AdditiveBlendIsTheNodesOwn) {
  auto root = std::make_unique<RecordingNode>("root", &drawn_);
  RecordingNode* glow = addRecording(*root, "glow");
  glow->setAdditiveBlend(true);
  addRecording(*glow, "inside");
  visitOrder(*root);
  EXPECT_FALSE(drawnNamed("root")->state.additive);
  EXPECT_TRUE(drawnNamed("glow")->state.additive);
  EXPECT_FALSE(drawnNamed("inside")->state.additive);
}

// setup receives a parent and child that are already linked under a plain root. childWorld is the
// upright box, in world coordinates, that encloses the child after all transforms.
struct BoxCase {
  const char* name;
  std::function<void(Node& parent, Node& child)> setup;
  Rect childWorld;
};

TEST_F(NodeTest, WorldBoundingBoxFollowsAnchorScaleRotationAndCamera) {
  const std::vector<BoxCase> cases = {
      {"plain child at the parent's origin",
       [](Node&, Node& c) {
         c.setContentSize(Size{10, 20});
       },
       Rect{{0, 0}, {10, 20}}},
      {"anchored at its centre",
       [](Node&, Node& c) {
         c.setContentSize(Size{10, 20});
         c.setAnchorPoint(Vec2{0.5f, 0.5f});
         // The anchor lands on the position, so the box starts half a size before it: 50 - 5 = 45
         // and 50 - 10 = 40.
         c.setPosition(Vec2{50, 50});
       },
       Rect{{45, 40}, {10, 20}}},
      {"scaled child",
       [](Node&, Node& c) {
         c.setContentSize(Size{10, 20});
         c.setAnchorPoint(Vec2{0.5f, 0.f});
         c.setScale(2.f, 3.f);
         // Scaling works around the anchor: the width becomes 20, half of it lies left of x 100,
         // and the box starts at 90. The anchor's y is 0, so the box grows from 10 upwards in y by
         // 60.
         c.setPosition(Vec2{100, 10});
       },
       Rect{{90, 10}, {20, 60}}},
      {"rotated 90 clockwise under a scaled, moved parent",
       [](Node& p, Node& c) {
         p.setPosition(Vec2{100, 100});
         p.setScale(2.f);
         c.setContentSize(Size{10, 20});
         c.setAnchorPoint(Vec2{0.5f, 0.5f});
         c.setPosition(Vec2{10, 0});
         // The anchor lands at x 100 + 2 * 10 = 120, y 100. The content scales to 20 x 40 and the
         // quarter turn swaps that to 40 x 20, so the box starts at 120 - 20 = 100 and 100 - 10 =
         // 90.
         c.setRotation(90.f);
       },
       Rect{{100, 90}, {40, 20}}},
      {"rotated 45",
       [](Node&, Node& c) {
         c.setContentSize(Size{10, 10});
         c.setAnchorPoint(Vec2{0.5f, 0.5f});
         // The box of a square turned by 45 degrees is as wide as its diagonal, 10 * 1.4142 =
         // 14.142, centred on the origin.
         c.setRotation(45.f);
       },
       Rect{{-7.0710678f, -7.0710678f}, {14.142136f, 14.142136f}}},
      {"parent camera shifts the child the other way",
       [](Node& p, Node& c) {
         p.setPosition(Vec2{100, 100});
         p.setScale(2.f);
         // The offset is subtracted before the parent's scale applies: x is 100 + 2 * (0 - 30) =
         // 40 and y is 100 + 2 * (0 + 5) = 110.
         p.setCameraOffset(Vec2{30, -5});
         c.setContentSize(Size{10, 20});
       },
       Rect{{40, 110}, {20, 40}}},
      {"parent's anchor moves its whole content",
       [](Node& p, Node& c) {
         p.setContentSize(Size{100, 50});
         p.setAnchorPoint(Vec2{0.5f, 0.5f});
         // The parent's content starts at 240 - 50 = 190 and 400 - 25 = 375, and the child sits at
         // that corner, not at the parent's position.
         p.setPosition(Vec2{240, 400});
         c.setContentSize(Size{10, 10});
       },
       Rect{{190, 375}, {10, 10}}},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto root = std::make_unique<Node>();
    Node* parent = root->add(std::make_unique<Node>());
    Node* child = parent->add(std::make_unique<Node>());
    c.setup(*parent, *child);
    expectRectNear(child->worldBoundingBox(), c.childWorld);
    // The box centre maps back to the centre of the content.
    const Vec2 centre = child->convertToNodeSpace(c.childWorld.center());
    // The centre is used because rotation leaves it in the middle of the enclosing box; a corner
    // of that box need not be a corner of the content.
    EXPECT_NEAR(centre.x, child->contentSize().width / 2, 1e-3);
    EXPECT_NEAR(centre.y, child->contentSize().height / 2, 1e-3);
  }
}

TEST_F(NodeTest, BoundingBoxIsInTheParentsSpaceAndIgnoresTheParentsCamera) {
  auto parent = std::make_unique<Node>();
  parent->setCameraOffset(Vec2{100, 100});
  parent->setScale(3.f);
  Node* child = parent->add(std::make_unique<Node>());
  child->setContentSize(Size{10, 20});
  child->setAnchorPoint(Vec2{1.f, 1.f});
  child->setPosition(Vec2{50, 50});
  // The anchor is the far corner, so the box starts at 50 - 10 = 40 and 50 - 20 = 30. The parent's
  // scale of 3 and its camera play no part.
  expectRectNear(child->boundingBox(), Rect{{40, 30}, {10, 20}});
  // The node's own camera does not move the node.
  parent->setContentSize(Size{5, 5});
  expectRectNear(parent->worldBoundingBox(), Rect{{0, 0}, {15, 15}});
}

// Combines cameras, off-centre anchors, rotations and a negative y scale over three levels, so a
// step undone in the wrong order would show up.
TEST_F(NodeTest, ConvertToNodeSpaceUndoesConvertToWorldSpace) {
  auto root = std::make_unique<Node>();
  root->setPosition(Vec2{12, -7});
  root->setCameraOffset(Vec2{-40, 15});
  Node* a = root->add(std::make_unique<Node>());
  a->setContentSize(Size{60, 30});
  a->setAnchorPoint(Vec2{0.25f, 0.75f});
  a->setRotation(37.f);
  a->setScale(1.5f, -0.5f);
  a->setPosition(Vec2{200, 300});
  a->setCameraOffset(Vec2{3, 4});
  Node* b = a->add(std::make_unique<Node>());
  b->setContentSize(Size{8, 8});
  b->setAnchorPoint(Vec2{0.5f, 0.5f});
  b->setRotation(-120.f);
  b->setScale(0.3f);
  b->setPosition(Vec2{-10, 25});
  for (Vec2 p : {Vec2{0, 0}, Vec2{8, 8}, Vec2{-100, 37.5f}, Vec2{1e3f, -2e3f}}) {
    const Vec2 world = b->convertToWorldSpace(p);
    const Vec2 back = b->convertToNodeSpace(world);
    // The tolerance grows with the coordinate to allow for float rounding: for -2000 it is 0.01 +
    // 0.02 = 0.03.
    EXPECT_NEAR(back.x, p.x, 1e-2 + std::fabs(p.x) * 1e-5);
    EXPECT_NEAR(back.y, p.y, 1e-2 + std::fabs(p.y) * 1e-5);
  }
  // A scale of 0 has no inverse: a finite point that no hit test takes.
  b->setScale(0.f);
  // The third point is where the collapsed node itself lies in the world, the spot most likely to
  // count as a hit.
  for (Vec2 p : {Vec2{0, 0}, Vec2{5, 5}, b->convertToWorldSpace(Vec2{4, 4})}) {
    const Vec2 q = b->convertToNodeSpace(p);
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
    EXPECT_FALSE((Rect{{0, 0}, b->contentSize()}.containsPoint(q)));
  }
}

TEST_F(NodeTest, DrawGetsTheSameTransformAsNodeToWorld) {
  auto root = std::make_unique<RecordingNode>("root", &drawn_);
  root->setCameraOffset(Vec2{20, 0});
  RecordingNode* child = addRecording(*root, "child");
  child->setPosition(Vec2{50, 60});
  child->setRotation(30.f);
  child->setScale(2.f);
  child->setContentSize(Size{10, 10});
  child->setAnchorPoint(Vec2{0.5f, 0.5f});
  visitOrder(*root);
  const Affine want = child->nodeToWorldTransform();
  const Affine got = drawnNamed("child")->state.transform;
  // Compares all six coefficients, so a difference in scale, rotation or translation fails.
  for (float v : {got.a - want.a, got.b - want.b, got.c - want.c, got.d - want.d, got.tx - want.tx, got.ty - want.ty}) {
    EXPECT_NEAR(v, 0.f, 1e-4);
  }
  // (5, 5) is the anchor of the 10 x 10 content. It lands on (50, 60), and the root's camera takes
  // 20 off x, giving 30.
  const Vec2 corner = got.apply(Vec2{5, 5});  // the anchor lands on the position, shifted by the camera
  EXPECT_NEAR(corner.x, 30.f, 1e-4);
  EXPECT_NEAR(corner.y, 60.f, 1e-4);
}

TEST_F(NodeTest, FindChildrenByTagAndName) {
  auto root = std::make_unique<Node>();
  // The third argument sets the tag, here 7, after the z of 0.
  Node* a = root->addChild(std::make_unique<Node>(), 0, 7);
  auto named = std::make_unique<Node>();
  named->setName("m_pLabel_Title");
  named->setTag(3);
  Node* b = root->addChild(std::move(named));  // tag -1 keeps the node's own
  EXPECT_EQ(root->getChildByTag(7), a);
  EXPECT_EQ(root->getChildByTag(3), b);
  EXPECT_EQ(root->getChildByName("m_pLabel_Title"), b);
  EXPECT_EQ(root->getChildByName("missing"), nullptr);
  EXPECT_EQ(root->getChildByTag(99), nullptr);
  EXPECT_EQ(std::make_unique<Node>()->tag(), -1);
  EXPECT_EQ(a->parent(), root.get());
  // A null child is ignored and null comes back, so a caller must check the result before using
  // it.
  EXPECT_EQ(root->addChild(nullptr), nullptr);
  EXPECT_STREQ(root->typeName(), "Node");
  EXPECT_TRUE(root->text().empty());
  EXPECT_TRUE(root->isEnabled());
}

// Removal works in two steps: the subtree is detached, exited and its life tokens expire at once,
// while its memory stays until releaseDeferredNodes(). This is why the test may still read child
// and grandchild after removeFromParent().
TEST_F(NodeTest, RemovedNodeIsDetachedAtOnceAndReleasedAfterTheFrame) {
  auto root = std::make_unique<RecordingNode>("root", &drawn_, &life_);
  root->onEnter();
  RecordingNode* child = addRecording(*root, "child");
  RecordingNode* grandchild = addRecording(*child, "grandchild");
  bool destroyed = false;
  // Placed at the bottom of the subtree, so its flag shows when the deepest node is destroyed.
  grandchild->add(std::make_unique<TrackedNode>(&destroyed));
  std::weak_ptr<const void> childLife = child->lifeToken();
  std::weak_ptr<const void> grandLife = grandchild->lifeToken();
  life_.clear();
  const std::size_t waiting = engine::deferredNodeCount();

  child->removeFromParent();
  EXPECT_EQ(child->parent(), nullptr);
  EXPECT_EQ(root->childrenCount(), 0u);
  EXPECT_FALSE(child->isRunning());
  EXPECT_FALSE(grandchild->isRunning());
  EXPECT_EQ(life_, (std::vector<std::string>{"exit child", "exit grandchild"}));
  EXPECT_EQ(visitOrder(*root), (std::vector<std::string>{"root"}));
  // Call-backs bound to the subtree stop now; the nodes go after the frame.
  EXPECT_TRUE(childLife.expired());
  EXPECT_TRUE(grandLife.expired());
  // A token taken after removal is expired too, and not the empty token
  // that HTTP callers read as "bound to nothing, always call".
  const std::weak_ptr<const void> late = child->lifeToken();
  const std::weak_ptr<const void> empty;
  EXPECT_TRUE(late.expired());
  // Two empty weak pointers are equivalent, so neither orders before the other. An order in either
  // direction shows that the late token has an owner, even though it is expired.
  EXPECT_TRUE(late.owner_before(empty) || empty.owner_before(late));
  EXPECT_FALSE(destroyed);
  // Just the top of the removed subtree is queued; the descendants remain owned by it and go with
  // it.
  EXPECT_EQ(engine::deferredNodeCount(), waiting + 1);

  engine::releaseDeferredNodes();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(engine::deferredNodeCount(), 0u);
  root->onExit();
}

TEST_F(NodeTest, RemovingANodeThatIsNotAChildIsIgnored) {
  auto a = std::make_unique<Node>();
  auto b = std::make_unique<Node>();
  Node* bChild = b->add(std::make_unique<Node>());
  a->removeChild(bChild);
  a->removeChild(nullptr);
  EXPECT_EQ(bChild->parent(), b.get());
  EXPECT_EQ(b->childrenCount(), 1u);
  auto loose = std::make_unique<Node>();
  loose->removeFromParent();  // no parent: nothing to do
  // Asking the wrong parent gives null and leaves the child with its real owner.
  EXPECT_EQ(a->releaseChild(bChild), nullptr);
}

TEST_F(NodeTest, RemoveAllChildrenAndByTag) {
  auto root = std::make_unique<Node>();
  root->onEnter();
  bool destroyed[4] = {false, false, false, false};
  // The loop index serves as the tag, so the nodes carry tags 0 to 3.
  for (int i = 0; i < 4; ++i) root->addChild(std::make_unique<TrackedNode>(&destroyed[i]), 0, i);
  root->removeChildByTag(2);
  EXPECT_EQ(root->childrenCount(), 3u);
  EXPECT_EQ(root->getChildByTag(2), nullptr);
  root->removeAllChildren();
  EXPECT_EQ(root->childrenCount(), 0u);
  // This includes the node removed earlier by tag 2, which waits in the same queue as the other
  // three.
  for (bool d : destroyed) EXPECT_FALSE(d);
  engine::releaseDeferredNodes();
  for (bool d : destroyed) EXPECT_TRUE(d);
  root->onExit();
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtree) {
  auto root = std::make_unique<RecordingNode>("root", &drawn_, &life_);
  RecordingNode* a = addRecording(*root, "a");
  addRecording(*a, "a1");
  addRecording(*root, "b");
  EXPECT_TRUE(life_.empty());  // nothing enters before the root does
  root->onEnter();
  EXPECT_EQ(life_, (std::vector<std::string>{"enter a1", "enter a", "enter b", "enter root"}));
  EXPECT_TRUE(a->getChildByName("a1")->isRunning());

  life_.clear();
  auto c = std::make_unique<RecordingNode>("c", &drawn_, &life_);
  c->add(std::make_unique<RecordingNode>("c1", &drawn_, &life_));
  root->addChild(std::move(c));  // a running parent enters its new child
  EXPECT_EQ(life_, (std::vector<std::string>{"enter c1", "enter c"}));

  life_.clear();
  // Releasing from a running parent exits the subtree at once, before ownership passes to the
  // caller.
  std::unique_ptr<Node> moved = root->releaseChild(a);
  EXPECT_EQ(life_, (std::vector<std::string>{"exit a", "exit a1"}));
  EXPECT_FALSE(moved->isRunning());
  life_.clear();
  root->onExit();
  EXPECT_EQ(life_, (std::vector<std::string>{"exit root", "exit b", "exit c", "exit c1"}));
}

// Removes a sibling while entering: every child left still enters once.
class RemovesSiblingOnEnter : public Node {
 public:
  void onEnter() override {
    Node::onEnter();
    // Needs no check for a victim already gone, since removeChild() ignores the null that the
    // lookup then returns.
    if (parent()) parent()->removeChild(parent()->getChildByName("victim"));
  }
};

// The remover is the first child, so "victim" disappears while the root is still working through
// its children. The node after it must be neither skipped nor entered twice.
TEST_F(NodeTest, EnteringSurvivesChildrenChangingTheirSiblings) {
  auto root = std::make_unique<Node>();
  root->add(std::make_unique<RemovesSiblingOnEnter>());
  auto victim = std::make_unique<Node>();
  victim->setName("victim");
  root->addChild(std::move(victim));
  Node* last = root->add(std::make_unique<Node>());
  root->onEnter();
  EXPECT_EQ(root->childrenCount(), 2u);
  for (const auto& c : root->children()) EXPECT_TRUE(c->isRunning());
  EXPECT_TRUE(last->isRunning());
  root->onExit();
  for (const auto& c : root->children()) EXPECT_FALSE(c->isRunning());
}

// Releasing hands the node over with its life token and its running actions intact, unlike
// removal, which expires the token.
TEST_F(NodeTest, ReleasedChildMovesToAnotherParentWithItsActions) {
  auto root = std::make_unique<Node>();
  root->onEnter();
  Node* from = root->add(std::make_unique<Node>());
  Node* to = root->add(std::make_unique<Node>());
  Node* child = from->add(std::make_unique<Node>());
  child->runAction(engine::MoveTo(0.2f, Vec2{20, 0}));
  engine::Scheduler::instance().update(0.1f);
  std::weak_ptr<const void> life = child->lifeToken();
  std::unique_ptr<Node> owned = from->releaseChild(child);
  ASSERT_EQ(owned.get(), child);
  EXPECT_FALSE(life.expired());  // moving is not removing
  EXPECT_EQ(child->numberOfRunningActions(), 1);
  to->addChild(std::move(owned));
  EXPECT_EQ(child->parent(), to);
  // Completes the move: 0.1 s ran under the old parent and 0.1 s runs here, making up the full 0.2
  // s. An action started afresh would still be short of x 20.
  engine::Scheduler::instance().update(0.1f);
  EXPECT_EQ(child->position(), (Vec2{20, 0}));
  root->onExit();
}

// Accepting the node would make a loop in which "a" and "b" own each other. The refused subtree
// goes to the deferred queue instead, which keeps "b" readable for the checks after the call.
TEST_F(NodeTest, AddingAnAncestorUnderItsDescendantIsRefused) {
  auto root = std::make_unique<Node>();
  bool destroyed = false;
  Node* a = root->add(std::make_unique<TrackedNode>(&destroyed));
  Node* b = a->add(std::make_unique<Node>());
  std::unique_ptr<Node> owned = root->releaseChild(a);
  EXPECT_EQ(b->addChild(std::move(owned)), nullptr);
  EXPECT_EQ(b->childrenCount(), 0u);
  EXPECT_FALSE(destroyed);  // not under the caller's feet
  engine::releaseDeferredNodes();
  EXPECT_TRUE(destroyed);
}

TEST_F(NodeTest, LifeTokenExpiresWithTheNode) {
  std::weak_ptr<const void> life;
  {
    auto n = std::make_unique<Node>();
    life = n->lifeToken();
    EXPECT_FALSE(life.expired());
  }
  EXPECT_TRUE(life.expired());
}

// The scheduler is shared by the process, so the counts are compared with those taken at the
// start. The root is destroyed without onExit(), so destruction alone has to drop the timer and
// the action two levels down.
TEST_F(NodeTest, DestroyingAParentDropsTheSubtreesSchedulesAndActions) {
  engine::Scheduler& s = engine::Scheduler::instance();
  const std::size_t timers = s.timerCount(), actions = s.actionCount();
  {
    auto root = std::make_unique<Node>();
    root->onEnter();
    Node* deep = root->add(std::make_unique<Node>())->add(std::make_unique<Node>());
    deep->schedule([](float) {}, 0.1f, "tick");
    deep->runAction(engine::RepeatForever(engine::DelayTime(1)));
    EXPECT_EQ(s.timerCount(), timers + 1);
    EXPECT_EQ(s.actionCount(), actions + 1);
  }
  EXPECT_EQ(s.timerCount(), timers);
  EXPECT_EQ(s.actionCount(), actions);
}

// Call-backs that edit the tree at random (remove, move, re-order, stop,
// schedule, add) while frames run: under the sanitizers any use of a freed
// node or call-back fails the run.
class RandomEdits {
 public:
  // The seed fixes the sequence of random numbers, so the seed shown in a failure's trace can be
  // used to repeat that run.
  RandomEdits(Node& root, unsigned seed) : root_(root), rng_(seed) { track(&root); }

  // Keeps the life token beside the raw pointer; the pointer may be followed only while the token
  // has not expired.
  void track(Node* n) { nodes_.push_back({n->lifeToken(), n}); }

  // Expired entries stay in the list, so up to eight random draws are made to find a live node. It
  // may return null even though live nodes exist, and callers must allow for that.
  Node* pick() {
    for (int tries = 0; tries < 8 && !nodes_.empty(); ++tries) {
      auto& e = nodes_[rng_() % nodes_.size()];
      if (!e.life.expired()) return e.node;
    }
    return nullptr;
  }

  // Gives the node an action that edits the tree after 0 to 0.049 s and again after a short move,
  // plus a timer firing every 0.01 to 0.05 s. The call-backs capture this, so the RandomEdits
  // object must outlive them.
  void arm(Node* n) {
    const float delay = static_cast<float>(rng_() % 50) / 1000.f;
    n->runAction(engine::Sequence({engine::DelayTime(delay), engine::CallFunc([this] { edit(); }),
                                   engine::MoveBy(0.05f, Vec2{1, 0}), engine::CallFunc([this] { edit(); })}));
    n->schedule([this](float) { edit(); }, static_cast<float>(1 + rng_() % 5) / 100.f, "edit");
  }

  // Applies one random change to one random live node. That node may be the one whose call-back is
  // running, so an action or timer can be stopped, moved or removed from inside itself.
  void edit() {
    ++edits_;
    Node* n = pick();
    if (!n) return;
    switch (rng_() % 9) {
      case 0:
        if (n != &root_) n->removeFromParent();
        break;
      case 1: n->stopAllActions(); break;
      case 2: arm(n); break;
      case 3: n->unscheduleAll(); break;
      case 4:
        // The limit allows 399 additions per run. Without it the tree could keep growing, because
        // each new node is armed to make further edits.
        if (++added_ < 400) {
          Node* c = n->add(std::make_unique<Node>(), static_cast<int>(rng_() % 5) - 2);
          track(c);
          arm(c);
        }
        break;
      case 5: n->setZOrder(static_cast<int>(rng_() % 5) - 2); break;
      case 6: {
        // The target may be the node itself or lie below it. The root has no parent, so it is
        // never moved.
        Node* to = pick();
        Node* from = n->parent();
        if (from && to) {
          // Moving a node under its own descendant is refused and released.
          std::unique_ptr<Node> moved = from->releaseChild(n);
          if (moved) to->addChild(std::move(moved));
        }
        break;
      }
      case 7:
        // The root is left out so that one edit cannot clear the whole tree.
        if (n != &root_) n->removeAllChildren();
        break;
      case 8:
        // Repeats until the action is stopped or its node goes, so edits keep coming after the
        // finite sequences from arm() have ended.
        n->runAction(
            engine::RepeatForever(engine::Sequence({engine::DelayTime(0.02f), engine::CallFunc([this] { edit(); })})));
        break;
    }
    // Still valid memory within this call-back, even when it was removed.
    n->setOpacity(static_cast<uint8_t>(n->opacity() ^ 1));
    (void)n->numberOfRunningActions();
  }

  Node& root_;
  std::mt19937 rng_;
  struct Entry {
    std::weak_ptr<const void> life;
    Node* node;
  };
  std::vector<Entry> nodes_;
  int added_ = 0;
  int edits_ = 0;
};

TEST_F(NodeTest, CallbacksEditingTheTreeAtRandomStaySafe) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    auto root = std::make_unique<Node>();
    root->onEnter();
    RandomEdits edits(*root, seed);
    for (int i = 0; i < 30; ++i) {
      Node* c = root->add(std::make_unique<Node>(), i % 3);
      edits.track(c);
      edits.arm(c);
    }
    // The frame lengths mix ordinary steps with extremes: 0.3 s is longer than a whole sequence
    // from arm(), so several call-backs can fall due in one update, while 0.001 s is shorter than
    // any timer interval.
    const float frames[] = {0.016f, 0.05f, 0.3f, 0.001f};
    for (int frame = 0; frame < 200; ++frame) {
      while (root->childrenCount() < 10) {  // keep the tree busy
        Node* c = root->add(std::make_unique<Node>());
        edits.track(c);
        edits.arm(c);
      }
      engine::Scheduler::instance().update(frames[frame % 4]);
      // Runs after update() has returned, so no call-back is still using a removed node, and the
      // visit then walks the tree as the edits left it.
      engine::releaseDeferredNodes();
      root->visit(renderer_, RenderState{});
    }
    EXPECT_GT(edits.edits_, 1000);  // the run did edit the tree
    root->onExit();
    // Destroys the tree while edits still exists. Left to the end of the scope, edits would go
    // first, being declared later, and the remaining call-backs would point to a dead object.
    root.reset();
    engine::releaseDeferredNodes();
    EXPECT_EQ(engine::deferredNodeCount(), 0u);
  }
}

}  // namespace
