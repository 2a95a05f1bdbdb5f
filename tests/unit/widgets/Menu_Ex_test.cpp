// Menu_Ex through the real headless director: the touch band, firing after
// the release animation, which button fires, and when a touch is refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "unit/engine/Render_Env.h"
#include "widgets/Menu_Ex.h"

namespace {

using engine::MenuItem;
using engine::TouchPhase;
using engine::Vec2;

// A layer that records the touches no menu claimed.
class Touch_Layer : public engine::Layer {
 public:
  Touch_Layer() { setTouchEnabled(true); }
  // Adds up presses only, so a press claimed by a menu leaves the count at 0 and a refused one
  // raises it by 1.
  void onTouchesBegan(const std::vector<engine::Touch>& touches) override { began += static_cast<int>(touches.size()); }
  int began = 0;
};

// Injects touches into the shared director and reads the result from three places: the buttons'
// selected state, the names in fired_, and the presses that reached layer_. A release only starts
// an animation, so a test must let frames pass before it looks for a fire. Table tests call SetUp
// again for each case to get a new scene and layer, but fired_ is not reset there and has to be
// cleared by hand.
class MenuExTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_ = render_test::freshScene();
    layer_ = scene_->add(std::make_unique<Touch_Layer>());
  }
  // The dispatcher is a single shared instance, so a touch left in it would carry over into the
  // next test.
  void TearDown() override { engine::EventDispatcher::instance().forgetAllTouches(); }

  engine::Director& d() { return render_test::director(); }

  // A button of the given size centred on a window point, recording its fires.
  std::unique_ptr<MenuItem> Button(const std::string& name, Vec2 centre, engine::Size size) {
    // Each fire appends the name, so fired_ shows the order and any repeats, not just that
    // something fired.
    auto item = std::make_unique<MenuItem>([this, name](MenuItem*) { fired_.push_back(name); });
    item->setContentSize(size);
    item->setPosition(centre);
    item->setName(name);
    return item;
  }
  // Two 100 x 60 buttons side by side: A at (140, 400), B at (340, 400).
  Menu_Ex* Two_Buttons() {
    // A covers x 90 to 190 and B x 290 to 390, both y 370 to 430, so (240, 400) lies in the gap
    // between them.
    menu_ = scene_->add(Menu_Ex::create(Button("A", {140, 400}, {100, 60}), Button("B", {340, 400}, {100, 60})));
    // Ownership of the buttons went to the menu with create, so they are looked up again by name.
    a_ = static_cast<MenuItem*>(menu_->getChildByName("A"));
    b_ = static_cast<MenuItem*>(menu_->getChildByName("B"));
    return menu_;
  }
  // No frame passes between press and release, and none after it: the button has not fired yet
  // when this returns.
  void Tap(Vec2 p, int id = 0) {
    d().injectTouch(TouchPhase::Began, id, p);
    d().injectTouch(TouchPhase::Ended, id, p);
  }
  // Lets the release animation run out.
  void Settle() {
    // Ten frames of 0.01 s make 0.1 s, twice the length of the 0.05 s release animation.
    for (int i = 0; i < 10; ++i) d().step(0.01f);
  }

  engine::Scene* scene_ = nullptr;
  Touch_Layer* layer_ = nullptr;
  Menu_Ex* menu_ = nullptr;
  MenuItem* a_ = nullptr;
  MenuItem* b_ = nullptr;
  std::vector<std::string> fired_;
};

TEST_F(MenuExTest, ReleasedButtonFiresAfterScalingBackToTheBaseScale) {
  Two_Buttons()->Set_Scale_Base(1.5f, 2.f);
  d().injectTouch(TouchPhase::Began, 0, {140, 400});
  EXPECT_TRUE(a_->isSelected());
  EXPECT_TRUE(menu_->isTracking());
  EXPECT_EQ(layer_->began, 0);  // claimed

  d().injectTouch(TouchPhase::Ended, 0, {140, 400});
  EXPECT_FALSE(a_->isSelected());  // unselected at once
  EXPECT_FALSE(menu_->isTracking());
  EXPECT_TRUE(fired_.empty());

  d().step(0.03f);
  EXPECT_TRUE(fired_.empty()) << "fired before the 0.05 s release animation ended";
  // 0.03 + 0.03 s passes the 0.05 s mark, so the fire falls in this second frame.
  d().step(0.03f);
  EXPECT_EQ(fired_, (std::vector<std::string>{"A"}));
  EXPECT_FLOAT_EQ(a_->scaleX(), 1.5f);
  EXPECT_FLOAT_EQ(a_->scaleY(), 2.f);
  // The current item outlives the touch and the fire, which TouchBegan_End relies on.
  EXPECT_EQ(menu_->Current_Item(), a_);

  Settle();
  EXPECT_EQ(fired_.size(), 1u);
}

// TouchBegan_End fires at once, without an animation: the second "B" is there with no frame after
// the call. Before any press there is no current item and the call has no effect.
TEST_F(MenuExTest, TouchBeganEndFiresTheCurrentItem) {
  Two_Buttons();
  menu_->TouchBegan_End();  // no current item yet
  EXPECT_TRUE(fired_.empty());
  Tap({340, 400});
  Settle();
  menu_->TouchBegan_End();
  EXPECT_EQ(fired_, (std::vector<std::string>{"B", "B"}));
}

// A tall button (y 0 .. 800) and a wide one (x 0 .. 480) under a band.
TEST_F(MenuExTest, BandLimitsAreInclusiveAndAxisOneMeansX) {
  struct Case {
    const char* what;
    int axis;
    float low, high;
    Vec2 point;
    bool fires;
  } cases[] = {
      {"y below the band, on a button", 2, 100, 600, {240, 50}, false},
      {"y on the low limit", 2, 100, 600, {240, 100}, true},
      {"y inside", 2, 100, 600, {240, 350}, true},
      {"y on the high limit", 2, 100, 600, {240, 600}, true},
      {"y just above", 2, 100, 600, {240, 600.5f}, false},
      {"axis 0 is a y band too", 0, 100, 600, {240, 50}, false},
      {"x band ignores y", 1, 200, 300, {250, 50}, true},
      {"x left of the band", 1, 200, 300, {199, 400}, false},
      {"x on the high limit", 1, 200, 300, {300, 400}, true},
      {"x right of the band", 1, 200, 300, {301, 400}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new layer starts with began at 0, so the count below belongs to this case alone.
    SetUp();
    fired_.clear();
    // The button fills the whole 480 x 800 area, so every point in the table is on it and only the
    // band can refuse the touch.
    menu_ = scene_->add(Menu_Ex::create(Button("tall", {240, 400}, {480, 800})));
    menu_->Set_Scale_Base(1, 1);
    // The order matters: Set_Scale_Base resets the band, so calling it after Set_Box would leave
    // every touch allowed.
    menu_->Set_Box(c.axis, c.low, c.high);
    EXPECT_EQ(menu_->Box_Axis(), c.axis);
    Tap(c.point);
    Settle();
    EXPECT_EQ(fired_.size(), c.fires ? 1u : 0u);
    // A refused touch is left to the layers, as a touch off every button.
    EXPECT_EQ(layer_->began, c.fires ? 0 : 1);
  }
}

TEST_F(MenuExTest, SetScaleBaseResetsTheBandAndLaterBoxesKeepTheLastAxis) {
  menu_ = scene_->add(Menu_Ex::create(Button("tall", {240, 400}, {480, 800})));
  menu_->Set_Box(2, 100, 600);
  menu_->Set_Scale_Base(1, 1);
  EXPECT_EQ(menu_->Box_Axis(), 0);
  // y 50 was outside the 100 to 600 band, so a fire here shows that the limits went along with the
  // axis.
  Tap({240, 50});
  Settle();
  EXPECT_EQ(fired_.size(), 1u) << "Set_Scale_Base did not reopen the band";

  // The x band set first is kept but no longer checked once the axis is 2.
  menu_->Set_Box(1, 0, 10);
  // x 240 is outside 0 to 10, so the next tap can fire only if the x limits are ignored.
  menu_->Set_Box(2, 0, 800);
  Tap({240, 50});
  Settle();
  EXPECT_EQ(fired_.size(), 2u);
}

// The release is tested at its own point rather than at the last move: in the last case the finger
// goes from A to B with no Moved between, and B fires.
TEST_F(MenuExTest, OnlyTheButtonUnderTheFingerAtReleaseFires) {
  struct Case {
    const char* what;
    std::vector<Vec2> moves;  // after the press on A
    Vec2 release;
    std::vector<std::string> fired;
  } cases[] = {
      {"press and release on A", {}, {140, 400}, {"A"}},
      {"slide from A to B", {{240, 400}, {340, 400}}, {340, 400}, {"B"}},
      {"slide off every button", {{240, 600}}, {240, 600}, {}},
      {"slide off and back onto A", {{240, 600}, {150, 410}}, {150, 410}, {"A"}},
      {"released on B without a move", {}, {340, 400}, {"B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    fired_.clear();
    Two_Buttons();
    d().injectTouch(TouchPhase::Began, 0, {140, 400});
    for (Vec2 p : c.moves) d().injectTouch(TouchPhase::Moved, 0, p);
    d().injectTouch(TouchPhase::Ended, 0, c.release);
    // Checked before Settle, because the selection has to be gone at the release and not only when
    // the animation ends.
    EXPECT_FALSE(a_->isSelected());
    EXPECT_FALSE(b_->isSelected());
    Settle();
    EXPECT_EQ(fired_, c.fired);
  }
}

TEST_F(MenuExTest, MovingBetweenButtonsSwapsTheSelectionAndStopsTheOldOnesActions) {
  Two_Buttons();
  d().injectTouch(TouchPhase::Began, 0, {140, 400});
  b_->runAction(engine::MoveBy(5.f, Vec2{0, 1}));
  a_->runAction(engine::MoveBy(5.f, Vec2{0, 1}));
  // A frame of zero length runs the director without using up any of the 5 s moves, so they are
  // still under way when the finger slides.
  d().step(0.f);
  d().injectTouch(TouchPhase::Moved, 0, {340, 400});
  EXPECT_FALSE(a_->isSelected());
  EXPECT_TRUE(b_->isSelected());
  EXPECT_EQ(a_->numberOfRunningActions(), 0);
  EXPECT_EQ(menu_->Current_Item(), b_);
  // B is both selected and current at this point, so only the phase of the touch keeps it from
  // firing.
  d().injectTouch(TouchPhase::Cancelled, 0, {340, 400});
  Settle();
  EXPECT_TRUE(fired_.empty()) << "a cancelled touch fired";
}

TEST_F(MenuExTest, PressStopsTheButtonsActionsSoAQuickSecondTapFiresOnce) {
  Two_Buttons();
  Tap({140, 400});
  d().step(0.02f);  // the first release animation is still running
  d().injectTouch(TouchPhase::Began, 0, {140, 400});
  // The fire waits at the end of the release animation, so stopping that animation drops the first
  // tap's fire. Without this, A would appear twice in fired_.
  EXPECT_EQ(a_->numberOfRunningActions(), 0);
  d().injectTouch(TouchPhase::Ended, 0, {140, 400});
  Settle();
  EXPECT_EQ(fired_, (std::vector<std::string>{"A"}));
}

TEST_F(MenuExTest, SecondFingerIsRefusedWhileATouchIsTracked) {
  Two_Buttons();
  d().injectTouch(TouchPhase::Began, 0, {140, 400});
  d().injectTouch(TouchPhase::Began, 1, {340, 400});
  EXPECT_FALSE(b_->isSelected());
  EXPECT_EQ(layer_->began, 1);
  // The refused finger is lifted first, over B, while finger 0 is still down. It must neither fire
  // B nor end the tracked touch, which the fire of A then confirms.
  d().injectTouch(TouchPhase::Ended, 1, {340, 400});
  d().injectTouch(TouchPhase::Ended, 0, {140, 400});
  Settle();
  EXPECT_EQ(fired_, (std::vector<std::string>{"A"}));
}

// Each case switches off one thing, and the press must then neither select the button nor start
// tracking.
TEST_F(MenuExTest, HiddenDisabledOrUnderAHiddenParentClaimsNothing) {
  struct Case {
    const char* what;
    void (*make_unable)(Menu_Ex*, engine::Node* holder, MenuItem* a);
  } cases[] = {
      {"menu hidden", [](Menu_Ex* m, engine::Node*, MenuItem*) { m->setVisible(false); }},
      {"menu disabled", [](Menu_Ex* m, engine::Node*, MenuItem*) { m->setEnabled(false); }},
      {"menu touch off", [](Menu_Ex* m, engine::Node*, MenuItem*) { m->setTouchEnabled(false); }},
      {"parent hidden", [](Menu_Ex*, engine::Node* holder, MenuItem*) { holder->setVisible(false); }},
      {"button disabled", [](Menu_Ex*, engine::Node*, MenuItem* a) { a->setEnabled(false); }},
      {"button hidden", [](Menu_Ex*, engine::Node*, MenuItem* a) { a->setVisible(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    fired_.clear();
    // The extra node gives the menu a parent of its own, so that parent can be hidden while the
    // menu itself stays visible.
    engine::Node* holder = scene_->add(engine::Node::create());
    menu_ = holder->add(Menu_Ex::create(Button("A", {140, 400}, {100, 60})));
    a_ = static_cast<MenuItem*>(menu_->getChildByName("A"));
    c.make_unable(menu_, holder, a_);
    d().injectTouch(TouchPhase::Began, 0, {140, 400});
    EXPECT_FALSE(a_->isSelected());
    EXPECT_FALSE(menu_->isTracking());
    // A release whose press was refused must not fire either.
    d().injectTouch(TouchPhase::Ended, 0, {140, 400});
    Settle();
    EXPECT_TRUE(fired_.empty());
  }
}

TEST_F(MenuExTest, ButtonMayRemoveItsOwnMenuWhenItFires) {
  auto item = std::make_unique<MenuItem>([this](MenuItem*) {
    fired_.push_back("close");
    // This removes the menu while one of its own buttons is still inside its callback. From here
    // on menu_ must not be used, and the test goes on through scene_ alone.
    menu_->removeFromParent();
  });
  item->setContentSize({100, 60});
  item->setPosition(Vec2{240, 400});
  // A braced list would have to copy the unique_ptr, which is not possible, so the vector is
  // filled with push_back inside a lambda.
  menu_ = scene_->add(Menu_Ex::createWithArray([&] {
    std::vector<std::unique_ptr<MenuItem>> items;
    items.push_back(std::move(item));
    return items;
  }()));
  Tap({240, 400});
  Settle();
  EXPECT_EQ(fired_, (std::vector<std::string>{"close"}));
  EXPECT_EQ(scene_->childrenCount(), 1u);  // only the layer is left
  // A second tap on the same spot must find no button left to fire.
  Tap({240, 400});
  Settle();
  EXPECT_EQ(fired_.size(), 1u);
}

TEST_F(MenuExTest, AButtonRemovedDuringItsReleaseAnimationNeverFires) {
  Two_Buttons();
  Tap({140, 400});
  d().step(0.02f);
  // The tap is 0.02 s into its 0.05 s animation. The pending fire belongs to that animation and
  // goes with the button; a_ is not used after this.
  menu_->removeChild(a_);
  Settle();
  EXPECT_TRUE(fired_.empty());
}

}  // namespace
