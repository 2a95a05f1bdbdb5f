// Frames that cost little: the director draws a frame only when its picture
// changes, opaque quads are drawn without blending and hide what they cover,
// pictures within half a pixel of their size are copied unscaled, textures
// are found by name from memory, and a frame allocates nothing.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Render_Env.h"
#include "engine/Actions.h"
#include "engine/LabelTTF.h"
#include "engine/Picture_Cache.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Text_Renderer.h"
#include "engine/TextureCache.h"
#include "support/Counting_New.h"

namespace {

using engine::Color3B;
using engine::Draw_Item;
using engine::Vec2;

// Checks how little work the director does per frame, using its count of drawn frames, the
// renderer's quad counters and list of presented items, and an allocation counter. The usual flow
// is to build nodes under scene_, step to draw a first picture, change one thing, then ask
// drawnBy() whether the next step drew. Screenshots confirm that the saved work did not alter the
// pixels. The director and the texture cache outlive each test, so counters are compared as
// differences or reset first, and TearDown strips the scene.
class FramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_ = render_test::freshScene();
    ASSERT_FALSE(dir_.path().empty());
  }
  void TearDown() override {
    // The scene's call-backs hold this test's locals: none may run after it
    // (other tests step the scheduler themselves).
    scene_->unscheduleAll();
    scene_->stopAllActions();
    scene_->removeAllChildren();
    // Removed nodes are only parked at first. Releasing them here ends them before the textures
    // are cleared.
    engine::releaseDeferredNodes();
    engine::TextureCache::instance().removeAll();
  }

  engine::Director& d() { return render_test::director(); }
  std::string png(const std::string& name, int w, int h, SDL_Color c) {
    const std::string path = dir_.file(name);
    EXPECT_TRUE(render_test::writeSolidPng(path, w, h, c));
    return path;
  }
  // Frames drawn by one step.
  uint64_t drawnBy(float dt = 1.f / 60) {
    // The count runs on for the whole process, so only the difference means anything.
    const uint64_t before = d().drawnFrames();
    d().step(dt);
    return d().drawnFrames() - before;
  }
  // The pixel at a window point (y up) of a screenshot taken now.
  SDL_Color pixelNow(Vec2 p) {
    const std::string path = dir_.file("shot.png");
    EXPECT_TRUE(d().screenshot(path));
    engine::SurfacePtr shot(IMG_Load(path.c_str()));
    return render_test::pixelAt(shot.get(), static_cast<int>(p.x), static_cast<int>(800.f - p.y));
  }
  const Draw_Item* presentedItemFor(const engine::Texture* t) const {
    // First quad that uses the texture, or null. One sprite may be presented as several quads, and
    // the pointer leads into the renderer's own list, so use it before the next draw.
    for (const Draw_Item& it : render_test::director().renderer()->presented()) {
      if (it.texture == t) return &it;
    }
    return nullptr;
  }

  engine::Scene* scene_ = nullptr;
  render_test::TempDir dir_;
};

TEST_F(FramesTest, OnlyAChangedPictureIsDrawn) {
  const std::string sheet = png("sheet.png", 40, 20, SDL_Color{200, 40, 40, 255});
  auto* sprite = scene_->add(engine::Sprite::create(sheet, engine::Rect{{0, 0}, {20, 20}}));
  // A fractional start: the left edge is at 90.2. Moving to 100.6 puts it at 90.6, still column
  // 90; 101.6 reaches column 91.
  sprite->setPosition(Vec2{100.2f, 100.2f});
  auto* label = scene_->add(engine::LabelTTF::create("Skor 10", "Arial", 18));
  label->setPosition(Vec2{240, 400});
  auto* layer = scene_->add(engine::LayerColor::create(Color3B{0, 0, 255}, 128, 50, 50));
  layer->setPosition(Vec2{300, 600});
  // Filled in by the "a node added" case and used by the three after it.
  engine::Node* extra = nullptr;
  EXPECT_EQ(drawnBy(), 1u);  // the first picture
  EXPECT_EQ(drawnBy(), 0u);  // nothing changed
  EXPECT_EQ(drawnBy(0.5f), 0u);

  // The cases build on each other and must keep their order: "the same opacity again" needs the
  // 254 set before it, and hiding, showing and removing need the added node. drawn is the number
  // of frames the next step should draw.
  struct Case {
    const char* what;
    std::function<void()> change;
    uint64_t drawn;
  } cases[] = {
      {"a move inside the same pixel",
       [&] {
         sprite->setPosition(Vec2{100.6f, 100.6f});
       },
       0},
      {"a move to the next pixel",
       [&] {
         sprite->setPosition(Vec2{101.6f, 100.6f});
       },
       1},
      {"a scale that keeps the size in pixels", [&] { sprite->setScale(1.001f); }, 0},
      {"another texture frame",
       [&] {
         sprite->setTextureRect(engine::Rect{{20, 0}, {20, 20}});
       },
       1},
      {"opacity one step down", [&] { sprite->setOpacity(254); }, 1},
      {"the same opacity again", [&] { sprite->setOpacity(254); }, 0},
      {"a colour one step off",
       [&] {
         layer->setColor(Color3B{0, 0, 254});
       },
       1},
      {"a label's text", [&] { label->setString("Skor 11"); }, 1},
      {"the same text again", [&] { label->setString("Skor 11"); }, 0},
      {"a label's font size", [&] { label->setFontSize(20); }, 1},
      {"a node added", [&] { extra = scene_->add(engine::Sprite::create(sheet)); }, 1},
      {"hidden", [&] { extra->setVisible(false); }, 1},
      {"shown", [&] { extra->setVisible(true); }, 1},
      {"removed", [&] { extra->removeFromParent(); }, 1},
      {"a node added that draws nothing", [&] { scene_->add(std::make_unique<engine::Node>()); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(drawnBy(), c.drawn);
    EXPECT_EQ(drawnBy(), 0u);  // and once drawn, the same picture is not drawn again
  }
}

TEST_F(FramesTest, IdleFramesStillRunTheirLogicAndScreenshotsShowTheCurrentPicture) {
  const std::string white = png("white.png", 20, 20, SDL_Color{255, 255, 255, 255});
  auto* sprite = scene_->add(engine::Sprite::create(white));
  sprite->setColor(Color3B{255, 0, 0});
  sprite->setPosition(Vec2{100, 100});
  int updates = 0, ticks = 0;
  scene_->scheduleUpdate([&](float) { ++updates; });
  scene_->schedule([&](float) { ++ticks; }, 0.1f, "tick");
  // Draws the first picture, so that the loop below starts from an unchanged screen. It also
  // counts as the first of the 31 updates.
  d().step(0.f);
  const uint64_t drawn = d().drawnFrames();
  const uint64_t frames = d().frames();
  for (int i = 0; i < 30; ++i) d().step(1.f / 60);
  EXPECT_EQ(d().drawnFrames(), drawn);
  EXPECT_EQ(d().frames(), frames + 30);
  EXPECT_EQ(updates, 31);
  // 30 steps of 1/60 s make 0.5 s, which holds five intervals of 0.1 s.
  EXPECT_EQ(ticks, 5);

  // Nothing was drawn for 30 frames: the screenshot draws the picture itself,
  // also one changed since the last step.
  SDL_Color c = pixelNow(Vec2{100, 100});
  EXPECT_EQ(c.r, 255);
  EXPECT_EQ(c.g, 0);
  // No step follows before the next screenshot, which still has to show green.
  sprite->setColor(Color3B{0, 255, 0});
  c = pixelNow(Vec2{100, 100});
  EXPECT_EQ(c.r, 0);
  EXPECT_EQ(c.g, 255);
  EXPECT_EQ(drawnBy(), 1u);  // the screen itself still gets the change
}

TEST_F(FramesTest, OpaqueQuadsAreNotBlendedAndHideWhatTheyCover) {
  const std::string opaque = png("bg.png", 480, 800, SDL_Color{10, 120, 30, 255});
  const std::string seeThrough = png("glass.png", 480, 800, SDL_Color{10, 120, 30, 128});
  auto* white = scene_->add(engine::LayerColor::create(Color3B{255, 255, 255}, 255), -1);
  auto* bg = scene_->add(engine::Sprite::create(opaque));
  bg->setPosition(Vec2{240, 400});
  engine::Renderer& r = *d().renderer();

  // Red of the picture over white 255. Faded to 254: (10 * 254 + 255 * 1) / 255 is about 11.
  // See-through at 128: (10 * 128 + 255 * 127) / 255 is about 132. Only the fully opaque case may
  // skip the layer beneath.
  struct Case {
    const char* what;
    const std::string* picture;
    uint8_t opacity;
    bool hidesTheLayer;
    SDL_BlendMode blend;
    int red;  // of the picture over the white layer
  } cases[] = {
      {"an opaque picture", &opaque, 255, true, SDL_BLENDMODE_NONE, 10},
      {"the same picture faded", &opaque, 254, false, SDL_BLENDMODE_BLEND, 11},
      {"a see-through picture", &seeThrough, 255, false, SDL_BLENDMODE_BLEND, 132},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bg->setTexture(engine::TextureCache::instance().load(*c.picture));
    bg->setOpacity(c.opacity);
    r.resetStats();
    ASSERT_EQ(drawnBy(), 1u);
    EXPECT_EQ(r.occludedQuads(), c.hidesTheLayer ? 1u : 0u);
    // A covered layer moves from the drawn count to the occluded count; the two add up to 2 in
    // each case.
    EXPECT_EQ(r.quads(), c.hidesTheLayer ? 1u : 2u);
    const Draw_Item* item = presentedItemFor(bg->texture());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->blend, c.blend);
    // The layer shows only through what is see-through.
    EXPECT_NEAR(pixelNow(Vec2{240, 400}).r, c.red, 2);
  }

  // The full-screen white layer alone is opaque: a plain fill, no blending.
  bg->setVisible(false);
  ASSERT_EQ(drawnBy(), 1u);
  const auto& items = r.presented();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].kind, Draw_Item::Kind::Fill);
  EXPECT_EQ(items[0].blend, SDL_BLENDMODE_NONE);
  white->setOpacity(200);
  ASSERT_EQ(drawnBy(), 1u);
  EXPECT_EQ(r.presented()[0].blend, SDL_BLENDMODE_BLEND);

  // A quad wholly off the output is not drawn either.
  white->setOpacity(255);
  auto* away = scene_->add(engine::Sprite::create(opaque));
  // 480 wide and centred on -1000, it ends at x -760, well outside the window.
  away->setPosition(Vec2{-1000, 400});
  r.resetStats();
  // The frame is drawn because the layer's opacity went back to 255. The hidden picture counts
  // nowhere; the one occluded quad is the sprite outside.
  ASSERT_EQ(drawnBy(), 1u);
  EXPECT_EQ(r.quads(), 1u);
  EXPECT_EQ(r.occludedQuads(), 1u);
}

TEST_F(FramesTest, AnUnscaledCopyDrawsItsVisibleBoxWithItsOpaqueRowsUnblended) {
  // 40 x 30: ten clear rows, ten opaque red rows, then ten rows of
  // see-through blue on the left half only.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGBA32);
  // Alpha 0 all over first, so whatever the two bands leave out stays clear.
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  SDL_Rect red{0, 10, 40, 10}, blue{0, 20, 20, 10};
  SDL_FillRect(s, &red, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  SDL_FillRect(s, &blue, SDL_MapRGBA(s->format, 0, 0, 255, 128));
  const std::string path = dir_.file("bands.png");
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
  scene_->add(engine::LayerColor::create(Color3B{0, 255, 0}, 255), -1);
  auto* sprite = scene_->add(engine::Sprite::create(path));
  sprite->setPosition(Vec2{100, 100});  // window rows 85-115 from the bottom, columns 80-120

  for (bool flipped : {false, true}) {
    SCOPED_TRACE(flipped ? "mirrored" : "as drawn");
    // Mirroring changes the picture, so the second round has a frame to draw too; the blue band
    // moves to the right half.
    sprite->setFlipX(flipped);
    ASSERT_EQ(drawnBy(), 1u);
    int pieces = 0, unblended = 0;
    for (const Draw_Item& it : d().renderer()->presented()) {
      if (it.texture != sprite->texture()) continue;
      ++pieces;
      unblended += it.blend == SDL_BLENDMODE_NONE;
      EXPECT_GE(it.src.y, 10);  // the clear rows are not copied
    }
    // One piece for the red rows, drawn plainly, and one for the blue rows, blended.
    EXPECT_EQ(pieces, 2);
    EXPECT_EQ(unblended, 1);
    // Blue at alpha 128 over green 255 gives blue 128 and green 255 * 127 / 255 = 127. The probes
    // follow the flip: the blue half is left of the centre, or right of it when mirrored.
    struct Case {
      const char* what;
      Vec2 at;
      int r, g, b;
    } cases[] = {
        {"clear rows show the layer", {100, 110}, 0, 255, 0},
        {"opaque rows", {100, 100}, 255, 0, 0},
        {"see-through blue over the layer", {flipped ? 115.f : 85.f, 90}, 0, 127, 128},
        {"clear beside it", {flipped ? 85.f : 115.f, 90}, 0, 255, 0},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const SDL_Color px = pixelNow(c.at);
      EXPECT_NEAR(px.r, c.r, 2);
      EXPECT_NEAR(px.g, c.g, 2);
      EXPECT_NEAR(px.b, c.b, 2);
    }
  }
}

TEST_F(FramesTest, ScalesWithinHalfAPixelOfOneAreCopiedAtTheirOwnSize) {
  // Left half red, right half blue: a mirrored copy shows blue on the left.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 128, 256, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Rect left{0, 0, 64, 256}, right{64, 0, 64, 256};
  SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  const std::string path = dir_.file("part.png");
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
  auto* part = scene_->add(engine::Sprite::create(path));
  part->setPosition(Vec2{240, 400});

  // Half a pixel is the limit, judged for width and height separately. 0.997 * 128 = 127.6 and
  // 1.0019 * 256 = 256.49 snap to 128 and 256; 1.01 * 128 = 129.28 is too far off and stays
  // scaled. In the last case only the height is stretched.
  struct Case {
    float scaleX, scaleY;
    bool flip;
    float wantW, wantH;  // output pixels
  } cases[] = {
      {1.f, 1.f, false, 128, 256},       {1.003f, 1.001f, false, 128, 256},
      {0.997f, 1.0019f, true, 128, 256}, {1.01f, 1.01f, true, 129.28f, 258.56f},
      {1.f, 1.01f, false, 128, 258.56f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scaleX << " x " << c.scaleY << (c.flip ? " flipped" : ""));
    part->setScale(c.scaleX, c.scaleY);
    part->setFlipX(c.flip);
    d().step(0.f);
    // 40 points either side of the centre at 240, well within the 64-point halves.
    const SDL_Color onLeft = pixelNow(Vec2{200, 400});
    const SDL_Color onRight = pixelNow(Vec2{280, 400});
    const Draw_Item* item = presentedItemFor(part->texture());
    ASSERT_NE(item, nullptr);
    EXPECT_NEAR(item->dst.w, c.wantW, 0.01f);
    EXPECT_NEAR(item->dst.h, c.wantH, 0.01f);
    // Still centred where the node is.
    EXPECT_NEAR(item->dst.x + item->dst.w / 2, 240.f, 0.01f);
    EXPECT_EQ(onLeft.r, c.flip ? 0 : 255);
    EXPECT_EQ(onRight.b, c.flip ? 0 : 255);
  }
}

TEST_F(FramesTest, ScaledCellsOfOneSheetEachShowTheirOwnPicture) {
  // Five 20 x 20 cells side by side, each its own colour: more scaled cells
  // of one texture in a frame than it keeps stretched copies.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 20, 32, SDL_PIXELFORMAT_RGBA32);
  const SDL_Color colours[5] = {
      {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}, {255, 255, 0, 255}, {0, 255, 255, 255}};
  for (int i = 0; i < 5; ++i) {
    SDL_Rect cell{20 * i, 0, 20, 20};
    SDL_FillRect(s, &cell, SDL_MapRGBA(s->format, colours[i].r, colours[i].g, colours[i].b, 255));
  }
  const std::string path = dir_.file("cells.png");
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
  std::vector<engine::Sprite*> cells;
  for (int i = 0; i < 5; ++i) {
    auto* c = scene_->add(engine::Sprite::create(path, engine::Rect{{20.f * i, 0}, {20, 20}}));
    // Centres are 80 points apart. The widest cell grows to 20 * 2.8 = 56 points, so neighbours
    // never touch.
    c->setPosition(Vec2{60.f + 80.f * i, 300});
    c->setScale(1.5f + 0.25f * i);
    c->setFlipX(i % 2 == 1);
    cells.push_back(c);
  }
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    for (auto* c : cells) c->setScale(c->scaleX() + 0.1f);  // new sizes: new stretches
    ASSERT_EQ(drawnBy(), 1u);
    for (int i = 0; i < 5; ++i) {
      const SDL_Color px = pixelNow(Vec2{60.f + 80.f * i, 300});
      EXPECT_EQ(px.r, colours[i].r) << i;
      EXPECT_EQ(px.g, colours[i].g) << i;
      EXPECT_EQ(px.b, colours[i].b) << i;
      // The edge of the scaled cell, not beyond it.
      const float half = 10.f * cells[i]->scaleX();
      EXPECT_EQ(pixelNow(Vec2{60.f + 80.f * i + half + 1.f, 300}).r, 0) << i;
    }
  }
}

TEST_F(FramesTest, ANameLoadedBeforeIsFoundWithoutTheFileSystem) {
  engine::TextureCache& cache = engine::TextureCache::instance();
  const std::string path = png("once.png", 8, 8, SDL_Color{1, 2, 3, 255});
  engine::Texture* first = cache.load(path);
  ASSERT_NE(first, nullptr);
  const uint64_t loads = cache.fileLoads();
  // The file is gone: only a look-up from memory can still answer.
  std::filesystem::remove(path);
  // The same pointer and an unchanged load count: no second copy and no read from disk.
  EXPECT_EQ(cache.load(path), first);
  EXPECT_EQ(cache.fileLoads(), loads);
  // Forgetting the texture forgets its name too.
  cache.remove(first->key());
  // With the entry gone the file has to be read again, and it no longer exists, hence null.
  EXPECT_EQ(cache.load(path), nullptr);
}

TEST_F(FramesTest, FramesOfAScreenAtRestAllocateNothing) {
  {  // the counter does see an allocation
    // Without this, the zeros checked below could just mean that nothing is being counted. 100
    // characters are too long for a string's inner buffer, so the heap is used.
    Counting_New::Start();
    auto probe = std::make_unique<std::string>(100, 'x');
    ASSERT_GT(Counting_New::Stop(), 0);
  }
  const std::string strip = png("strip.png", 16, 48, SDL_Color{90, 90, 200, 255});
  const std::string part = png("avatar_part.png", 128, 256, SDL_Color{200, 90, 90, 200});
  scene_->add(engine::LayerColor::create(Color3B{255, 255, 255}, 255), -1);
  std::vector<engine::SpriteFrame> frames;
  for (int i = 0; i < 3; ++i) frames.push_back({strip, engine::Rect{{0, 16.f * i}, {16, 16}}});
  auto* animated = scene_->add(engine::Sprite::createWithSpriteFrame(frames[0]));
  animated->setPosition(Vec2{50, 50});
  animated->runAction(engine::RepeatForever(engine::Animate(frames, 0.1f)));
  for (int i = 0; i < 8; ++i) {  // breathing parts, half of them mirrored
    auto* p = scene_->add(engine::Sprite::create(part));
    p->setPosition(Vec2{240, 400});
    p->setFlipX(i % 2 == 1);
    // 1.01 times 128 is 129.28, past the half-pixel limit, so the parts really are stretched at
    // the top of each breath.
    p->runAction(engine::RepeatForever(engine::Sequence({engine::ScaleTo(0.5f, 1.01f), engine::ScaleTo(0.8f, 0.99f)})));
  }
  auto* label = scene_->add(engine::LabelTTF::create("Andi", "Arial", 18));
  label->setPosition(Vec2{240, 700});
  label->runAction(engine::RepeatForever(engine::Sequence({engine::FadeTo(0.3f, 80), engine::FadeTo(0.3f, 255)})));
  int updates = 0;
  scene_->scheduleUpdate([&](float) { ++updates; });
  scene_->schedule([](float) {}, 0.1f, "tick");
  // 2 s is longer than the longest cycle here, 0.5 + 0.8 = 1.3 s, so each action has been through
  // a whole round before counting starts.
  for (int i = 0; i < 120; ++i) d().step(1.f / 60);  // first uses: textures, mirrors, lists

  const uint64_t drawn = d().drawnFrames();
  Counting_New::Start();
  for (int i = 0; i < 120; ++i) d().step(1.f / 60);
  // Stopped before any check is made, because the test macros may allocate themselves.
  const long moving = Counting_New::Stop();
  EXPECT_EQ(moving, 0);
  // More than half of the 120 steps drew, so the zero above comes from frames that did real work.
  EXPECT_GT(d().drawnFrames() - drawn, 60u);

  // Stops the animations but not the scene's own callbacks, which keep running over a still
  // picture.
  for (const auto& child : scene_->children()) child->stopAllActions();
  // Lets the last change be drawn before the counters are read.
  for (int i = 0; i < 3; ++i) d().step(1.f / 60);
  const uint64_t still = d().drawnFrames();
  Counting_New::Start();
  for (int i = 0; i < 120; ++i) d().step(1.f / 60);
  EXPECT_EQ(Counting_New::Stop(), 0);
  EXPECT_EQ(d().drawnFrames(), still);
  // 120 + 120 + 3 + 120 steps: updates went on while nothing was drawn.
  EXPECT_EQ(updates, 363);
}

TEST_F(FramesTest, ABreathingCachedFigureAllocatesNothingAndKeepsItsPicture) {
  const std::string body = png("body.png", 64, 128, SDL_Color{200, 120, 40, 255});
  const std::string part = png("part.png", 48, 48, SDL_Color{40, 120, 220, 160});
  auto* root = scene_->add(engine::Sprite::create());
  root->setAnchorPoint(Vec2{0.5f, 0.f});
  root->setPosition(Vec2{240, 300});
  // The order number decides what covers what, not the order of adding: the part with 0 lies
  // behind the body, the one with 2 in front.
  root->add(engine::Sprite::create(body), 1);
  root->add(engine::Sprite::create(part), 2)->setFlipX(true);
  root->add(engine::Sprite::create(part), 0)->setPosition(Vec2{-20, 30});
  root->setCachedPicture(true);
  root->runAction(
      engine::RepeatForever(engine::Sequence({engine::ScaleTo(0.5f, 1.01f), engine::ScaleTo(0.8f, 0.99f)})));
  for (int i = 0; i < 120; ++i) d().step(1.f / 60);  // first uses: the picture, lists
  // Still 1 after 120 frames of scaling: a changed scale reuses the picture and does not render it
  // again.
  const uint64_t renders = root->cachedPicture()->renders();
  EXPECT_EQ(renders, 1u);

  const uint64_t drawn = d().drawnFrames();
  Counting_New::Start();
  for (int i = 0; i < 240; ++i) d().step(1.f / 60);
  EXPECT_EQ(Counting_New::Stop(), 0);
  EXPECT_EQ(root->cachedPicture()->renders(), renders);
  // Confirms that the kept picture was in use, without which an unchanged render count would prove
  // little.
  EXPECT_TRUE(root->cachedPicture()->drewPicture());
  // The breathing still shows: the picture's box crosses pixels now and then.
  EXPECT_GT(d().drawnFrames(), drawn);
}

TEST_F(FramesTest, OnlyTheChangedBoxIsDrawnAgainAndTheFrameIsTheSameAsDrawnWhole) {
  const std::string bg = png("bg.png", 480, 800, SDL_Color{30, 80, 120, 255});
  const std::string glass = png("glass.png", 60, 60, SDL_Color{220, 200, 40, 140});
  const std::string block = png("block.png", 40, 40, SDL_Color{200, 40, 40, 255});
  auto* back = scene_->add(engine::Sprite::create(bg), -1);
  back->setAnchorPoint(Vec2{0, 0});
  auto* mover = scene_->add(engine::Sprite::create(glass), 2);
  mover->setPosition(Vec2{100.4f, 500.f});
  auto* mirrored = scene_->add(engine::Sprite::create(block), 1);
  mirrored->setPosition(Vec2{130, 510});
  mirrored->setFlipX(true);
  mirrored->setScale(1.5f);
  auto* label = scene_->add(engine::LabelTTF::create("Skor 10", "Arial", 18), 3);
  label->setPosition(Vec2{120, 520});
  auto* faraway = scene_->add(engine::Sprite::create(block), 1);
  faraway->setPosition(Vec2{400, 100});
  // First frame of the whole tree; each case below changes something on top of it.
  d().step(1.f / 60);

  engine::Renderer& r = *d().renderer();
  // The window as the last frame left it, without drawing anything again.
  auto window = [&] {
    engine::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 480, 800, 32, SDL_PIXELFORMAT_RGBA32));
    EXPECT_EQ(SDL_RenderReadPixels(d().sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch), 0);
    return s;
  };
  // The cases run on one tree in this order. The last depends on the one before: once unmirrored,
  // the scaled sprite (x 100 to 160, y 480 to 540) is crossed by the mover and forces a whole
  // frame, which it did not while mirrored.
  struct Case {
    const char* what;
    std::function<void()> change;
    bool whole;  // drawn whole: the box crosses a quad that clipping would draw otherwise
  };
  const std::vector<Case> cases = {
      {"a see-through sprite moves over others",
       [&] {
         mover->setPosition(Vec2{108.7f, 503.f});
       },
       false},
      {"a label changes", [&] { label->setString("Skor 20"); }, false},
      {"a sprite far away fades", [&] { faraway->setOpacity(90); }, false},
      {"a sprite moves across the scaled one",
       [&] {
         mover->setPosition(Vec2{150.f, 520.f});
       },
       false},
      {"the scaled sprite is no longer mirrored", [&] { mirrored->setFlipX(false); }, false},
      {"an unmirrored scaled sprite is crossed",
       [&] {
         mover->setPosition(Vec2{140.f, 490.f});
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    r.resetStats();
    ASSERT_EQ(drawnBy(), 1u);
    const uint64_t drawnQuads = r.quads() + r.occludedQuads();  // every quad looked at
    // Must be read before the screenshot, which draws over the same buffer.
    engine::SurfacePtr partial = window();
    const std::string path = dir_.file("whole.png");
    ASSERT_TRUE(d().screenshot(path));  // drawn whole into the same buffer
    engine::SurfacePtr whole(IMG_Load(path.c_str()));
    ASSERT_NE(whole, nullptr);
    // Pixel for pixel and without tolerance: a seam at the edge of the redrawn box would count.
    // Alpha is left out.
    int differing = 0;
    for (int y = 0; y < 800; y += 1) {
      for (int x = 0; x < 480; x += 1) {
        const SDL_Color a = render_test::pixelAt(partial.get(), x, y), b = render_test::pixelAt(whole.get(), x, y);
        if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
      }
    }
    EXPECT_EQ(differing, 0);
    // Drawn again: only the quads that meet the changed box.
    if (c.whole) {
      // The presented list holds the quads of the full picture, so equal counts mean that none was
      // left out.
      EXPECT_EQ(drawnQuads, r.presented().size());
    } else {
      EXPECT_LT(drawnQuads, r.presented().size());
    }
  }
}

}  // namespace
