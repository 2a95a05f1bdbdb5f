// Touch, key and SDL input dispatch: menus claim before layers, claimed
// touches reach nobody else, hidden or disabled menus claim nothing, item
// selection follows the finger, several fingers at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render_Env.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"

namespace {

using engine::Director;
using engine::Layer;
using engine::Menu;
using engine::MenuItem;
using engine::TouchPhase;
using engine::Vec2;

// A layer that writes down every touch and key it gets.
class RecordingLayer : public Layer {
 public:
  RecordingLayer() {
    setTouchEnabled(true);
    setKeypadEnabled(true);
  }
  void onTouchesBegan(const std::vector<engine::Touch>& t) override { note("began", t); }
  void onTouchesMoved(const std::vector<engine::Touch>& t) override { note("moved", t); }
  void onTouchesEnded(const std::vector<engine::Touch>& t) override { note("ended", t); }
  void onTouchesCancelled(const std::vector<engine::Touch>& t) override { note("cancelled", t); }
  void keyBackClicked() override { log.push_back("back"); }
  void keyMenuClicked() override { log.push_back("menu"); }
  std::vector<std::string> log;
  std::vector<engine::Touch> touches;

 private:
  void note(const char* what, const std::vector<engine::Touch>& t) {
    for (const auto& one : t) {
      log.push_back(std::string(what) + ":" + std::to_string(one.id));
      touches.push_back(one);
    }
  }
};

// A plain item with a given box, so no picture is needed for hit tests.
std::unique_ptr<MenuItem> boxItem(Vec2 centre, float w, float h, std::vector<std::string>* fired, std::string name) {
  auto item = std::make_unique<MenuItem>([fired, name](MenuItem*) { fired->push_back(name); });
  item->setContentSize(engine::Size{w, h});
  item->setPosition(centre);
  item->setName(name);
  return item;
}

class InputTest : public ::testing::Test {
 public:
  void SetUp() override {
    fired_.clear();
    engine::EventDispatcher::instance().forgetAllTouches();
    scene_ = render_test::freshScene();
    layer_ = scene_->add(std::make_unique<RecordingLayer>());
    auto menu =
        Menu::create(boxItem(Vec2{100, 100}, 80, 40, &fired_, "A"), boxItem(Vec2{300, 100}, 80, 40, &fired_, "B"));
    menu_ = layer_->add(std::move(menu), 5);
    a_ = static_cast<MenuItem*>(menu_->getChildByName("A"));
    b_ = static_cast<MenuItem*>(menu_->getChildByName("B"));
  }
  void TearDown() override { engine::EventDispatcher::instance().forgetAllTouches(); }
  Director& d() { return render_test::director(); }
  void tap(Vec2 p, int id = 0) {
    d().injectTouch(TouchPhase::Began, id, p);
    d().injectTouch(TouchPhase::Ended, id, p);
  }

  engine::Scene* scene_ = nullptr;
  RecordingLayer* layer_ = nullptr;
  Menu* menu_ = nullptr;
  MenuItem* a_ = nullptr;
  MenuItem* b_ = nullptr;
  std::vector<std::string> fired_;
};

TEST_F(InputTest, MenuClaimsATouchOnAnItemBeforeTheLayer) {
  tap(Vec2{100, 100});
  EXPECT_EQ(fired_, (std::vector<std::string>{"A"}));
  EXPECT_TRUE(layer_->log.empty());  // a claimed touch is seen by nobody else

  tap(Vec2{200, 300});  // no item there: the layer gets it
  EXPECT_EQ(fired_.size(), 1u);
  EXPECT_EQ(layer_->log, (std::vector<std::string>{"began:0", "ended:0"}));
}

TEST_F(InputTest, MenuThatMayNotTakeTouchesLeavesThemToTheLayer) {
  struct Case {
    const char* what;
    void (*apply)(InputTest&);
  } cases[] = {
      {"menu disabled", [](InputTest& t) { t.menu_->setEnabled(false); }},
      {"menu touch off", [](InputTest& t) { t.menu_->setTouchEnabled(false); }},
      {"menu hidden", [](InputTest& t) { t.menu_->setVisible(false); }},
      {"ancestor hidden", [](InputTest& t) { t.layer_->setVisible(false); }},
      {"item disabled", [](InputTest& t) { t.a_->setEnabled(false); }},
      {"item hidden", [](InputTest& t) { t.a_->setVisible(false); }},
      {"menu not in the running scene", [](InputTest& t) { t.menu_->removeFromParent(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.apply(*this);
    tap(Vec2{100, 100});
    EXPECT_TRUE(fired_.empty());
    EXPECT_EQ(layer_->log, (std::vector<std::string>{"began:0", "ended:0"}));
  }
}

TEST_F(InputTest, SelectionFollowsTheFingerAndOnlyTheItemUnderItOnReleaseFires) {
  d().injectTouch(TouchPhase::Began, 0, Vec2{100, 100});
  EXPECT_TRUE(a_->isSelected());
  EXPECT_EQ(menu_->selectedItem(), a_);

  d().injectTouch(TouchPhase::Moved, 0, Vec2{100, 200});  // off A
  EXPECT_FALSE(a_->isSelected());
  EXPECT_EQ(menu_->selectedItem(), nullptr);
  d().injectTouch(TouchPhase::Moved, 0, Vec2{110, 105});  // back onto A
  EXPECT_TRUE(a_->isSelected());
  d().injectTouch(TouchPhase::Moved, 0, Vec2{300, 100});  // onto B
  EXPECT_FALSE(a_->isSelected());
  EXPECT_TRUE(b_->isSelected());
  d().injectTouch(TouchPhase::Ended, 0, Vec2{300, 100});
  EXPECT_FALSE(b_->isSelected());
  EXPECT_EQ(fired_, (std::vector<std::string>{"B"}));
  EXPECT_TRUE(layer_->log.empty());  // the moves stayed with the menu

  // Released off every item: nothing fires, and the layer still sees nothing.
  d().injectTouch(TouchPhase::Began, 0, Vec2{100, 100});
  d().injectTouch(TouchPhase::Moved, 0, Vec2{200, 400});
  d().injectTouch(TouchPhase::Ended, 0, Vec2{200, 400});
  EXPECT_EQ(fired_.size(), 1u);
  EXPECT_FALSE(a_->isSelected());
  EXPECT_TRUE(layer_->log.empty());

  // A cancelled touch unselects and fires nothing.
  d().injectTouch(TouchPhase::Began, 0, Vec2{100, 100});
  d().injectTouch(TouchPhase::Cancelled, 0, Vec2{100, 100});
  EXPECT_FALSE(a_->isSelected());
  EXPECT_EQ(fired_.size(), 1u);
}

TEST_F(InputTest, TwoFingersAreDispatchedSeparately) {
  d().injectTouch(TouchPhase::Began, 1, Vec2{100, 100});  // on A: the menu's
  d().injectTouch(TouchPhase::Began, 2, Vec2{240, 600});  // elsewhere: the layer's
  d().injectTouch(TouchPhase::Began, 3, Vec2{300, 100});  // on B, but the menu is tracking finger 1
  d().injectTouch(TouchPhase::Moved, 2, Vec2{250, 610});
  d().injectTouch(TouchPhase::Moved, 1, Vec2{105, 100});
  d().injectTouch(TouchPhase::Ended, 2, Vec2{250, 610});
  d().injectTouch(TouchPhase::Ended, 3, Vec2{300, 100});
  d().injectTouch(TouchPhase::Ended, 1, Vec2{105, 100});
  EXPECT_EQ(fired_, (std::vector<std::string>{"A"}));
  EXPECT_EQ(layer_->log, (std::vector<std::string>{"began:2", "began:3", "moved:2", "ended:2", "ended:3"}));
  ASSERT_GE(layer_->touches.size(), 3u);
  EXPECT_EQ(layer_->touches[2].previous, (Vec2{240, 600}));
  EXPECT_EQ(layer_->touches[2].start, (Vec2{240, 600}));
  EXPECT_EQ(engine::EventDispatcher::instance().activeTouches(), 0u);
}

TEST_F(InputTest, LowerPriorityNumberClaimsFirst) {
  std::vector<std::string> order;
  auto* node = scene_->add(std::make_unique<engine::Node>());
  engine::EventDispatcher& ed = engine::EventDispatcher::instance();
  engine::TouchListener late;
  late.onBegan = [&](const engine::Touch&) {
    order.push_back("-200");
    return false;
  };
  ed.addClaimedTouchListener(node, -200, late);
  engine::TouchListener claim;
  claim.onBegan = [&](const engine::Touch&) {
    order.push_back("-300");
    return true;
  };
  claim.onEnded = [&](const engine::Touch&) { order.push_back("-300 ended"); };
  ed.addClaimedTouchListener(node, -300, claim);
  tap(Vec2{100, 100});
  EXPECT_EQ(order, (std::vector<std::string>{"-300", "-300 ended"}));
  EXPECT_TRUE(fired_.empty());  // the menu (-128) never saw it
  ed.removeListenersOf(node);
}

TEST_F(InputTest, ListenersGoWithTheirNode) {
  engine::EventDispatcher& ed = engine::EventDispatcher::instance();
  int began = 0, ended = 0;
  auto* owner = scene_->add(std::make_unique<engine::Node>());
  engine::TouchListener l;
  l.onBegan = [&](const engine::Touch&) {
    ++began;
    return true;
  };
  l.onEnded = [&](const engine::Touch&) { ++ended; };
  ed.addClaimedTouchListener(owner, -500, l);
  const size_t withOwner = ed.listenerCount();

  // The owner goes while its touch is down: the rest of that touch is dropped
  // quietly (it was claimed), and later touches reach the layer.
  d().injectTouch(TouchPhase::Began, 4, Vec2{10, 10});
  owner->removeFromParent();
  d().step(0.f);
  d().injectTouch(TouchPhase::Ended, 4, Vec2{10, 10});
  EXPECT_EQ(began, 1);
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(layer_->log.empty());
  tap(Vec2{10, 10});
  EXPECT_EQ(began, 1);
  EXPECT_EQ(layer_->log, (std::vector<std::string>{"began:0", "ended:0"}));
  EXPECT_EQ(ed.listenerCount(), withOwner - 1);
}

TEST_F(InputTest, ItemCallbackMayRemoveTheMenuOrReplaceTheScene) {
  a_->setCallback([this](MenuItem*) {
    fired_.push_back("A");
    menu_->removeFromParent();
    d().replaceScene(engine::Scene::create());
  });
  tap(Vec2{100, 100});
  EXPECT_EQ(fired_, (std::vector<std::string>{"A"}));
  d().step(0.f);  // the removed menu and the old scene go now
  tap(Vec2{100, 100});
  EXPECT_EQ(fired_.size(), 1u);
}

TEST_F(InputTest, HitTestsFollowRotationScaleAndCameraOffset) {
  // A rotated, scaled item under a panned parent.
  auto* panned = scene_->add(std::make_unique<engine::Node>());
  panned->setCameraOffset(Vec2{50, 0});  // the camera pans right: children shift 50 points left
  auto menu = Menu::create(boxItem(Vec2{200, 400}, 100, 20, &fired_, "R"));
  Menu* m = panned->add(std::move(menu));
  auto* r = static_cast<MenuItem*>(m->getChildByName("R"));
  r->setRotation(90.f);
  r->setScale(2.f);
  // Rotated a quarter turn and doubled, the item spans x 130..170, y 300..500
  // in window points once the offset is applied.
  const engine::Rect box = r->worldBoundingBox();
  EXPECT_NEAR(box.minX(), 130.f, 0.5f);
  EXPECT_NEAR(box.maxY(), 500.f, 0.5f);
  struct Case {
    Vec2 at;
    bool fires;
  } cases[] = {{{150, 480}, true}, {{150, 320}, true}, {{200, 400}, false}, {{250, 400}, false}, {{150, 520}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    fired_.clear();
    tap(c.at);
    EXPECT_EQ(!fired_.empty(), c.fires);
  }
}

TEST_F(InputTest, KeysGoToKeypadEnabledLayersOfTheRunningScene) {
  auto* deaf = scene_->add(std::make_unique<RecordingLayer>());
  deaf->setKeypadEnabled(false);
  d().injectKey(engine::KeyCode::Back);
  d().injectKey(engine::KeyCode::Menu);
  EXPECT_EQ(layer_->log, (std::vector<std::string>{"back", "menu"}));
  EXPECT_TRUE(deaf->log.empty());

  // Escape and F1 from SDL are the back and menu keys.
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_F1}) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }
  d().step(0.f);
  EXPECT_EQ(layer_->log, (std::vector<std::string>{"back", "menu", "back", "menu"}));
}

TEST_F(InputTest, SdlMouseAndFingersBecomeTouchesInPointsWithYUp) {
  auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 100;
  down.button.y = 700;  // window pixels, y down: 100 points from the bottom
  push(down);
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  push(up);
  // A finger at 3/4 of the width and 1/4 down from the top.
  SDL_Event fdown{};
  fdown.type = SDL_FINGERDOWN;
  fdown.tfinger.fingerId = 77;
  fdown.tfinger.x = 0.75f;
  fdown.tfinger.y = 0.25f;
  push(fdown);
  SDL_Event fup = fdown;
  fup.type = SDL_FINGERUP;
  push(fup);
  // Mouse events SDL makes up from touches are not a second touch.
  SDL_Event synthetic = down;
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  synthetic.button.x = 10;
  synthetic.button.y = 10;
  push(synthetic);
  d().step(0.f);

  EXPECT_EQ(fired_, (std::vector<std::string>{"A"}));  // the mouse tapped item A
  ASSERT_EQ(layer_->touches.size(), 2u);               // the finger reached the layer
  EXPECT_EQ(layer_->log, (std::vector<std::string>{"began:1", "ended:1"}));
  EXPECT_NEAR(layer_->touches[0].location.x, 360.f, 0.01f);
  EXPECT_NEAR(layer_->touches[0].location.y, 600.f, 0.01f);
}

}  // namespace
