// TTF labels: size from the real font metrics, wrapping, alignment inside a
// box (checked on the drawn pixels), and one text render per change.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>

#include "Render_Env.h"
#include "engine/Actions.h"
#include "engine/LabelTTF.h"
#include "engine/Text_Renderer.h"

namespace {

using engine::LabelTTF;
using engine::Size;
using engine::TextAlignH;
using engine::TextAlignV;
using engine::Vec2;

// Runs each test on a fresh scene. Sizes are mostly compared as ratios between labels, so the
// checks do not depend on exact font metrics; alignment is read back from a screenshot, and render
// cost is the difference between two readings of a counter shared by all labels. Labels that are
// only measured never join the scene, while those that must be drawn do.
class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override { scene_ = render_test::freshScene(); }
  engine::Director& d() { return render_test::director(); }
  engine::Scene* scene_ = nullptr;
};

TEST_F(LabelTest, ContentSizeComesFromTheFont) {
  auto small = LabelTTF::create("Halo dunia", "Arial", 16);
  auto big = LabelTTF::create("Halo dunia", "Arial", 32);
  auto empty = LabelTTF::create("", "Arial", 16);
  EXPECT_GT(small->contentSize().width, 40.f);
  EXPECT_GT(small->contentSize().height, 10.f);
  EXPECT_NEAR(big->contentSize().width / small->contentSize().width, 2.f, 0.3f);
  EXPECT_NEAR(big->contentSize().height / small->contentSize().height, 2.f, 0.3f);
  EXPECT_EQ(empty->contentSize(), (Size{0, 0}));
  EXPECT_EQ(empty->lineCount(), 0);

  // A newline makes a second line.
  auto two = LabelTTF::create("Halo\ndunia", "Arial", 16);
  EXPECT_EQ(two->lineCount(), 2);
  EXPECT_NEAR(two->contentSize().height / small->contentSize().height, 2.f, 0.25f);

  // Changing the text or the size updates the content size at once.
  small->setString("Halo dunia, apa kabar?");
  // Half the width at size 32 stands in for the old width at size 16, so the longer text must
  // measure at least 10 points wider than that.
  EXPECT_GT(small->contentSize().width, big->contentSize().width / 2.f + 10.f);
  small->setFontSize(32);
  // The two texts differ, yet the heights must match exactly: height follows the font size and
  // line count, not the letters.
  EXPECT_EQ(small->contentSize().height, big->contentSize().height);
}

TEST_F(LabelTest, AWrappedTwoLineLabelIsAboutTwiceAsHighAsOneLine) {
  auto one = LabelTTF::create("Selamat datang kuis", "Arial", 20);
  const Size single = one->contentSize();
  const float firstLine = LabelTTF::create("Selamat datang", "Arial", 20)->contentSize().width;
  ASSERT_GT(single.width, firstLine);
  // Room for the first two words only: "kuis" goes to a second line.
  const float width = firstLine + 2;
  // A height of 0 leaves the box open downwards, so the content height comes from the wrapped
  // lines.
  auto wrapped = LabelTTF::create("Selamat datang kuis", "Arial", 20, Size{width, 0}, TextAlignH::Left);
  EXPECT_EQ(wrapped->lineCount(), 2);
  EXPECT_NEAR(wrapped->contentSize().height / single.height, 2.f, 0.2f);
  // The label is as wide as the wrap width (whole pixels).
  EXPECT_NEAR(wrapped->contentSize().width, width, 1.f);
}

TEST_F(LabelTest, TextIsAlignedInsideItsBox) {
  // Five of the nine pairs, chosen so that every horizontal and vertical value occurs.
  struct Case {
    TextAlignH h;
    TextAlignV v;
  } cases[] = {
      {TextAlignH::Left, TextAlignV::Top},     {TextAlignH::Center, TextAlignV::Center},
      {TextAlignH::Right, TextAlignV::Bottom}, {TextAlignH::Left, TextAlignV::Bottom},
      {TextAlignH::Right, TextAlignV::Top},
  };
  const Size box{300, 120};
  const float left = 90, bottom = 340;  // the box in window points
  // Made without a box, so its content size is the bare text size the expected positions are built
  // from.
  auto probe = LabelTTF::create("OX", "Arial", 24);
  const Size ink = probe->contentSize();
  render_test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.h) << "/" << static_cast<int>(c.v));
    // A new scene for each case keeps the previous label's pixels out of the measured area.
    engine::Scene* scene = render_test::freshScene();
    auto* label = scene->add(LabelTTF::create("OX", "Arial", 24, box, c.h, c.v));
    EXPECT_EQ(label->contentSize(), box);
    // With the anchor in the lower left corner, the position is the box's own corner, which is why
    // left and bottom can be subtracted below.
    label->setAnchorPoint(Vec2{0, 0});
    label->setPosition(Vec2{left, bottom});
    const std::string path = dir.file("align.png");
    ASSERT_TRUE(d().screenshot(path));
    engine::SurfacePtr shot(IMG_Load(path.c_str()));
    ASSERT_NE(shot, nullptr);
    // The box of the lit pixels, in window points.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (int py = 0; py < shot->h; ++py) {
      for (int px = 0; px < shot->w; ++px) {
        // Relies on light text over a dark background; dim edge pixels are skipped.
        if (render_test::pixelAt(shot.get(), px, py).r < 128) continue;
        x0 = std::min(x0, float(px));
        x1 = std::max(x1, float(px));
        // Image rows count down from the top while points count up, so row 400 is y 400 and row
        // 340 is y 460, the top of the box.
        y0 = std::min(y0, 800.f - py);
        y1 = std::max(y1, 800.f - py);
      }
    }
    // With no lit pixel x0 stays at 1e9 and x1 at -1e9, so this stops before they are used.
    ASSERT_LT(x0, x1) << "nothing drawn";
    EXPECT_GE(x0, left - 1);
    EXPECT_LE(x1, left + box.width + 1);
    // Neighbouring alignments put the middle of the text half the slack apart, so a tolerance of
    // at most a quarter cannot mistake one for the other. With text 40 wide in the 300 box, Left
    // expects 20 and Center 150, and the tolerance is 20.
    const float slackX = box.width - ink.width, slackY = box.height - ink.height;
    const float inkMidX = (x0 + x1) / 2 - left, inkMidY = (y0 + y1) / 2 - bottom;
    const float wantX = c.h == TextAlignH::Left     ? ink.width / 2
                        : c.h == TextAlignH::Center ? box.width / 2
                                                    : box.width - ink.width / 2;
    const float wantY = c.v == TextAlignV::Bottom   ? ink.height / 2
                        : c.v == TextAlignV::Center ? box.height / 2
                                                    : box.height - ink.height / 2;
    // Glyph ink sits inside the line box, so allow part of a line of slack.
    EXPECT_NEAR(inkMidX, wantX, std::min(slackX / 4, ink.width / 2));
    EXPECT_NEAR(inkMidY, wantY, std::min(slackY / 4, ink.height / 2));
  }
}

TEST_F(LabelTest, TextIsRenderedOncePerChangeNeverPerFrame) {
  auto* label = scene_->add(LabelTTF::create("Skor: 0", "Arial", 20));
  label->setPosition(Vec2{240, 400});
  // Keeps the label moving and fading during the steps below, so they also prove that animation
  // alone causes no text render.
  label->runAction(
      engine::RepeatForever(engine::Sequence({engine::MoveBy(0.1f, Vec2{10, 0}), engine::FadeTo(0.1f, 100),
                                              engine::FadeTo(0.1f, 255), engine::MoveBy(0.1f, Vec2{-10, 0})})));
  // Lets the first text be drawn before base is read, so that its render is not counted.
  d().step(0.016f);
  const uint64_t base = LabelTTF::renderCount();
  struct Step {
    const char* what;
    void (*change)(LabelTTF*);
    // The count is cumulative: "new text" raises it to 1 and "idle again" must leave it there.
    uint64_t renders;  // renders after this step, counted from base
  } steps[] = {
      {"idle frame", [](LabelTTF*) {}, 0},
      {"same text again", [](LabelTTF* l) { l->setString("Skor: 0"); }, 0},
      {"colour and opacity",
       [](LabelTTF* l) {
         l->setColor({255, 0, 0});
         l->setOpacity(10);
       },
       0},
      {"new text", [](LabelTTF* l) { l->setString("Skor: 10"); }, 1},
      {"idle again", [](LabelTTF*) {}, 1},
      {"three changes in one frame",
       [](LabelTTF* l) {
         l->setString("a");
         l->setString("b");
         // Together the three changes add one render, from 1 to 2, because rendering waits for the
         // next frame.
         l->setFontSize(30);
       },
       2},
      {"hidden label changed",
       [](LabelTTF* l) {
         l->setVisible(false);
         // The new text is stored, as the last check shows, but costs no render while the label is
         // hidden.
         l->setString("c");
       },
       2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change(label);
    // Several frames per step, so a render on every frame would overshoot the expected count.
    for (int i = 0; i < 5; ++i) d().step(0.016f);
    EXPECT_EQ(LabelTTF::renderCount() - base, s.renders);
  }
  EXPECT_EQ(label->text(), "c");
}

}  // namespace
