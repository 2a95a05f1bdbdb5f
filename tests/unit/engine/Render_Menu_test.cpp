// Image buttons: which picture is shown in each state, what the item's size
// is, and that a disabled item neither shows as pressed nor fires.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Render_Env.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/Text_Renderer.h"
#include "engine/TextureCache.h"

namespace {

using engine::Menu;
using engine::MenuItem;
using engine::MenuItemImage;
using engine::TouchPhase;
using engine::Vec2;

// Each state's picture is one solid colour (red normal, green selected, blue disabled), so a
// single pixel tells which one is on screen.
class MenuImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_ = render_test::freshScene();
    normal_ = dir_.file("btn.png");
    selected_ = dir_.file("btn_on.png");
    disabled_ = dir_.file("btn_off.png");
    // A fatal check here keeps the test body from running with a picture that could not be
    // written.
    ASSERT_TRUE(render_test::writeSolidPng(normal_, 60, 30, SDL_Color{255, 0, 0, 255}));
    ASSERT_TRUE(render_test::writeSolidPng(selected_, 60, 30, SDL_Color{0, 255, 0, 255}));
    ASSERT_TRUE(render_test::writeSolidPng(disabled_, 60, 30, SDL_Color{0, 0, 255, 255}));
  }
  // The dispatcher and the texture cache are singletons that outlive the fixture, so a finger
  // still down or a loaded texture would otherwise carry over into the next test.
  void TearDown() override {
    engine::EventDispatcher::instance().forgetAllTouches();
    engine::TextureCache::instance().removeAll();
  }
  engine::Director& d() { return render_test::director(); }
  // The colour drawn at a window point.
  SDL_Color drawnAt(Vec2 p) {
    const std::string path = dir_.file("shot.png");
    EXPECT_TRUE(d().screenshot(path));
    engine::SurfacePtr shot(IMG_Load(path.c_str()));
    // Points count y up from the bottom, picture rows count down from the top of an 800-pixel
    // window: point (100, 100) is read at column 100, row 700.
    return render_test::pixelAt(shot.get(), static_cast<int>(p.x), static_cast<int>(800 - p.y));
  }

  render_test::TempDir dir_;
  engine::Scene* scene_ = nullptr;
  std::string normal_, selected_, disabled_;
};

TEST_F(MenuImageTest, EachStateShowsItsPicture) {
  int fired = 0;
  auto item = MenuItemImage::create(normal_, selected_, disabled_, [&](MenuItem*) { ++fired; });
  // The raw pointer is taken before the move below, which hands ownership to the menu and leaves
  // item empty.
  MenuItemImage* button = item.get();
  button->setPosition(Vec2{240, 400});
  scene_->add(Menu::create(std::move(item)));
  EXPECT_EQ(button->contentSize(), (engine::Size{60, 30}));
  EXPECT_STREQ(button->typeName(), "MenuItemImage");

  // The steps share one button and run in order, each starting from the state the last one left.
  // The fired field is the running total, so it stays 1 after the release and shows that the later
  // tap on the disabled button added nothing.
  struct Step {
    const char* what;
    void (*act)(engine::Director&, MenuItemImage*);
    Uint8 r, g, b;
    int fired;
  } steps[] = {
      {"normal", [](engine::Director&, MenuItemImage*) {}, 255, 0, 0, 0},
      {"pressed",
       [](engine::Director& d, MenuItemImage*) {
         d.injectTouch(TouchPhase::Began, 0, Vec2{240, 400});
       },
       0, 255, 0, 0},
      {"released",
       [](engine::Director& d, MenuItemImage*) {
         d.injectTouch(TouchPhase::Ended, 0, Vec2{240, 400});
       },
       255, 0, 0, 1},
      {"disabled", [](engine::Director&, MenuItemImage* b) { b->setEnabled(false); }, 0, 0, 255, 1},
      {"disabled and tapped",
       [](engine::Director& d, MenuItemImage*) {
         d.injectTouch(TouchPhase::Began, 0, Vec2{240, 400});
         d.injectTouch(TouchPhase::Ended, 0, Vec2{240, 400});
       },
       0, 0, 255, 1},
      {"enabled again", [](engine::Director&, MenuItemImage* b) { b->setEnabled(true); }, 255, 0, 0, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act(d(), button);
    const SDL_Color c = drawnAt(Vec2{240, 400});
    EXPECT_EQ(c.r, s.r);
    EXPECT_EQ(c.g, s.g);
    EXPECT_EQ(c.b, s.b);
    EXPECT_EQ(fired, s.fired);
  }
}

TEST_F(MenuImageTest, MissingStatePicturesFallBackToTheNormalOne) {
  auto item = MenuItemImage::create(normal_, "", [](MenuItem*) {});
  MenuItemImage* button = item.get();
  button->setPosition(Vec2{100, 100});
  scene_->add(Menu::create(std::move(item)));
  EXPECT_EQ(button->selectedImage(), nullptr);
  button->selected();
  EXPECT_TRUE(button->normalImage()->isVisible());
  // Back to the unpressed state first, so that the next check is about being disabled alone.
  button->unselected();
  button->setEnabled(false);
  EXPECT_TRUE(button->normalImage()->isVisible());
  const SDL_Color c = drawnAt(Vec2{100, 100});
  EXPECT_EQ(c.r, 255);
}

TEST_F(MenuImageTest, ActivateDoesNothingWhileDisabled) {
  // Senders are kept rather than counted, which also lets the test check that the callback
  // receives the button itself.
  std::vector<MenuItem*> senders;
  auto item = MenuItemImage::create(normal_, selected_, [&](MenuItem* m) { senders.push_back(m); });
  MenuItemImage* button = item.get();
  button->activate();
  button->setEnabled(false);
  button->activate();
  EXPECT_FALSE(button->isEnabled());
  // Fatal, because reading senders[0] from an empty vector would be undefined.
  ASSERT_EQ(senders.size(), 1u);
  EXPECT_EQ(senders[0], button);
}

}  // namespace
