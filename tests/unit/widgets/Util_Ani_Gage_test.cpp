// Util_Ani_Gage: the bar's rectangle for rates and percents, the slide on its
// 0.01 s schedule, the nine-frame strip of mode 1, and a total of 0.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Text_Renderer.h"
#include "engine/TextureCache.h"
#include "unit/engine/Render_Env.h"
#include "widgets/Util_Ani_Gage.h"

namespace {

using engine::Rect;

class GageTest : public ::testing::Test {
 protected:
  // The picture is 162 high so that it holds nine frames of 18.
  void SetUp() override {
    scene_ = render_test::freshScene();
    picture_ = dir_.file("gage_bar.png");
    ASSERT_TRUE(render_test::writeSolidPng(picture_, 19, 162, SDL_Color{0, 200, 0, 255}));
    gage_ = scene_->add(Util_Ani_Gage::create());
  }
  // The cached textures come from this test's temporary files, so they are dropped with it.
  void TearDown() override { engine::TextureCache::instance().removeAll(); }

  // Full width 400, height 18, total 10.
  void Init(float current, int mode) { gage_->Init(picture_, current, 10, 400, 18, 2, 3, 0.5f, mode); }
  // This is the width of the texture rectangle before scaling, so it shows the rate directly: 40
  // units for each 1 of a total of 10.
  float Bar_Width() const { return gage_->Bar()->textureRect().size.width; }
  void Frames(int n) {
    // Each step is exactly one update of the 0.01 s schedule, so n counts updates.
    for (int i = 0; i < n; ++i) render_test::director().step(0.01f);
  }

  render_test::TempDir dir_;
  std::string picture_;
  engine::Scene* scene_ = nullptr;
  Util_Ani_Gage* gage_ = nullptr;
};

TEST_F(GageTest, InitCutsTheBarAndTheNineFrames) {
  // 2.5 of 10 over a full width of 400 gives the 100 expected below.
  Init(2.5f, 0);
  engine::Sprite* bar = gage_->Bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_NE(bar->texture(), nullptr);
  EXPECT_EQ(bar->parent(), gage_);
  EXPECT_EQ(bar->zOrder(), Util_Ani_Gage::kBarDepth);
  EXPECT_EQ(bar->anchorPoint(), (engine::Vec2{0, 0.5f}));
  EXPECT_FLOAT_EQ(bar->scaleX(), 1.f);
  // The scales agree with 2 * 0.5 = 1 across and 3 * 0.5 = 1.5 down, from the arguments of Init.
  EXPECT_FLOAT_EQ(bar->scaleY(), 1.5f);
  EXPECT_EQ(bar->textureRect(), (Rect{{0, 0}, {100, 18}}));
  EXPECT_FLOAT_EQ(gage_->Current(), 2.5f);
  EXPECT_FLOAT_EQ(gage_->Target(), 2.5f);
  for (int i = 0; i < Util_Ani_Gage::kFrames; ++i) {
    // The nine frames are cut in mode 0 as well, one below the other and as wide as the bar.
    EXPECT_EQ(gage_->Frame_Rect(i), (Rect{{0, 18.f * i}, {100, 18}})) << i;
  }
  // A second Init replaces the bar rather than adding one.
  Init(10, 0);
  EXPECT_EQ(gage_->childrenCount(), 1u);
  EXPECT_FLOAT_EQ(Bar_Width(), 400.f);
}

// A rate of 12 out of 10 gives 480, wider than the full 400, while -3 is kept as the value but
// gives a width of 0. In mode 1 the new width goes to the frames, and the bar keeps its old one
// until a frame is next shown.
TEST_F(GageTest, RateAndPercentSetTheBarAtOnce) {
  struct Case {
    const char* what;
    int mode;
    bool percent;
    float value;
    float current;
    float bar_width;    // the bar's rectangle afterwards
    float frame_width;  // the nine frames' width afterwards
  } cases[] = {
      {"rate, mode 0", 0, false, 7.5f, 7.5f, 300, 0},
      {"rate of 0", 0, false, 0, 0, 0, 0},
      {"rate over the total is not cut", 0, false, 12, 12, 480, 0},
      {"negative rate gives no bar", 0, false, -3, -3, 0, 0},
      {"percent, mode 0", 0, true, 0.25f, 2.5f, 100, 0},
      {"percent, mode 1 sets the frames only", 1, true, 0.5f, 5, 0, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from 0 makes both widths 0, so a width that is not 0 afterwards shows which of the
    // two was set.
    Init(0, c.mode);
    gage_->setNew(9);
    // A slide is started first, so that the checks below prove that setting a value cancels it and
    // moves the target too.
    gage_->Set_Run(0.1f);
    if (c.percent) {
      gage_->setPercent(c.value);
    } else {
      gage_->setRate(c.value);
    }
    EXPECT_FALSE(gage_->Is_Run());
    EXPECT_FLOAT_EQ(gage_->Current(), c.current);
    EXPECT_FLOAT_EQ(gage_->Target(), c.current);
    EXPECT_FLOAT_EQ(Bar_Width(), c.bar_width);
    EXPECT_FLOAT_EQ(gage_->Frame_Rect(8).size.width, c.frame_width);
  }
}

// The step is a fixed part of the whole distance, not of what is left. From 2 to 6 by 0.25 it is
// 1, or 40 units of width per update: 120, 160, 200, 240. The repeated last width proves that a
// further update does not move the bar.
TEST_F(GageTest, SlideMovesByTheStepWithoutOvershootAndStops) {
  struct Case {
    const char* what;
    float from, to, fraction;
    std::vector<float> widths;  // after each 0.01 s update
  } cases[] = {
      {"up by a quarter of the way", 2, 6, 0.25f, {120, 160, 200, 240, 240}},
      {"down", 8, 2, 0.5f, {200, 80, 80}},
      {"step larger than the distance stops at the target", 0, 5, 2.f, {200, 200}},
      {"past the total is cut to the full width", 9, 15, 0.5f, {400, 400, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Init(c.from, 0);
    gage_->setNew(c.to);
    gage_->Set_Run(c.fraction);
    // The step keeps its sign: from 8 to 2 by 0.5 it is -3, so the bar shrinks from 320 to 200 and
    // then to 80.
    EXPECT_FLOAT_EQ(gage_->Step(), (c.to - c.from) * c.fraction);
    for (size_t i = 0; i < c.widths.size(); ++i) {
      Frames(1);
      EXPECT_NEAR(Bar_Width(), c.widths[i], 1e-3) << "update " << i + 1;
    }
    EXPECT_FALSE(gage_->Is_Run());
    // The value reaches the target even when the width is cut: a slide to 15 ends at 15 with the
    // bar at 400.
    EXPECT_FLOAT_EQ(gage_->Current(), c.to);
  }
}

TEST_F(GageTest, ModeOneShowsTheNextFrameEveryFiveUpdates) {
  Init(5, 1);
  std::vector<int> shown_at;  // update numbers at which the bar changed frame
  std::vector<float> tops;
  Rect last = gage_->Bar()->textureRect();
  for (int update = 1; update <= 50; ++update) {
    Frames(1);
    const Rect now = gage_->Bar()->textureRect();
    // Update 1 is recorded in any case, because the bar may already show frame 0 and then no
    // change would be seen.
    if (!(now == last) || update == 1) {
      shown_at.push_back(update);
      tops.push_back(now.origin.y);
    }
    last = now;
    EXPECT_FLOAT_EQ(now.size.width, 200.f);
  }
  // Fifty updates at five per frame show ten frames, which is one round of nine and the wrap to
  // the first.
  EXPECT_EQ(shown_at, (std::vector<int>{1, 6, 11, 16, 21, 26, 31, 36, 41, 46}));
  // Frames 0 .. 8 from the top of the strip, then frame 0 again.
  EXPECT_EQ(tops, (std::vector<float>{0, 18, 36, 54, 72, 90, 108, 126, 144, 0}));
}

TEST_F(GageTest, ModeOneSlideWidensEveryFrame) {
  Init(0, 1);
  gage_->setNew(10);
  gage_->Set_Run(0.5f);
  // The step is 10 * 0.5 = 5, so one update brings the width to 200. The bar already stands on
  // frame 1 here, while a gauge at rest stays on frame 0 until update 6.
  Frames(1);
  EXPECT_FLOAT_EQ(gage_->Frame_Rect(4).size.width, 200.f);
  EXPECT_EQ(gage_->Bar()->textureRect(), (Rect{{0, 18}, {200, 18}}));  // frame 1 is next
  // The first of these two updates reaches 10, so the slide is over after them.
  Frames(2);
  EXPECT_FALSE(gage_->Is_Run());
  EXPECT_EQ(gage_->Bar()->textureRect().size.width, 400.f);
}

TEST_F(GageTest, ZeroTotalGivesAnEmptyBarNotNaN) {
  // With a total of 0 a plain division would give infinity, or NaN for 0 / 0. The width must be 0
  // instead, also after setRate and during a slide.
  gage_->Init(picture_, 3, 0, 400, 18, 1, 1, 1, 0);
  EXPECT_FLOAT_EQ(Bar_Width(), 0.f);
  gage_->setRate(3);
  EXPECT_FLOAT_EQ(Bar_Width(), 0.f);
  gage_->setNew(5);
  gage_->Set_Run(0.5f);
  Frames(3);
  EXPECT_FLOAT_EQ(Bar_Width(), 0.f);
  EXPECT_FALSE(std::isnan(gage_->Frame_Rect(0).size.width));
  // Drawn without trouble, and the total set later makes the rate show.
  render_test::director().step(0.f);
  // The rate is set again after the total, and 5 of 10 then gives 200.
  gage_->setRate_Total(10);
  gage_->setRate(5);
  EXPECT_FLOAT_EQ(Bar_Width(), 200.f);
}

TEST_F(GageTest, PositionTextureAndVisibilityGoToTheBar) {
  Init(5, 0);
  gage_->setPos(engine::Vec2{40, 700});
  EXPECT_EQ(gage_->Bar()->position(), (engine::Vec2{40, 700}));
  // Hiding acts on the bar alone; the gauge node itself stays visible.
  gage_->setVisible(false);
  EXPECT_FALSE(gage_->Bar()->isVisible());
  EXPECT_TRUE(gage_->isVisible());
  const std::string other = dir_.file("other.png");
  ASSERT_TRUE(render_test::writeSolidPng(other, 19, 162, SDL_Color{200, 0, 0, 255}));
  engine::Texture* t = engine::TextureCache::instance().load(other);
  ASSERT_NE(t, nullptr);
  gage_->setTexture(t);
  EXPECT_EQ(gage_->Bar()->texture(), t);
  EXPECT_FLOAT_EQ(Bar_Width(), 200.f);  // the rectangle is kept
}

// Through the real renderer: the bar starts at its position and is as wide
// as the rate says (x scale 1), centred on its y (anchor 0, 0.5).
TEST_F(GageTest, DrawnBarFollowsTheRate) {
  Init(0, 0);
  gage_->setPos(engine::Vec2{40, 400});
  // The bar starts at x 40, so its last pixel is 40 + width - 1: a rate of 2.5 is 100 wide and
  // ends at 139. The full bar ends at 439, inside the 480 columns that are scanned.
  struct Case {
    float rate;
    int last_x;  // the rightmost green pixel on the bar's middle row; -1 none
  } cases[] = {{0, -1}, {2.5f, 139}, {5, 239}, {10, 439}};
  const std::string shot = dir_.file("shot.png");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    gage_->setRate(c.rate);
    // A step of 0 seconds draws the new width without moving time on.
    render_test::director().step(0.f);
    ASSERT_TRUE(render_test::director().screenshot(shot));
    engine::SurfacePtr s(IMG_Load(shot.c_str()));
    ASSERT_TRUE(s);
    int last = -1, first = -1;
    for (int x = 0; x < 480; ++x) {
      // 150 lies well below the picture's green of 200, which leaves room for small differences in
      // drawing.
      if (render_test::pixelAt(s.get(), x, 400).g > 150) {
        if (first < 0) first = x;
        last = x;
      }
    }
    EXPECT_EQ(last, c.last_x);
    if (c.last_x >= 0) {
      EXPECT_EQ(first, 40);
      // 18 high scaled by 1.5, centred on y 400 (y 386.5 .. 413.5).
      EXPECT_GT(render_test::pixelAt(s.get(), 60, 388).g, 150);
      EXPECT_GT(render_test::pixelAt(s.get(), 60, 412).g, 150);
      EXPECT_LT(render_test::pixelAt(s.get(), 60, 385).g, 150);
      EXPECT_LT(render_test::pixelAt(s.get(), 60, 415).g, 150);
    }
  }
}

}  // namespace
