// Headless drawing: a scene is drawn offscreen, written to a PNG with
// Director::screenshot, read back, and its pixels checked against where the
// tree says things are (worldBoundingBox, convertToWorldSpace).
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Render_Env.h"
#include "engine/Actions.h"
#include "engine/LabelAtlas.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Text_Renderer.h"
#include "engine/TextureCache.h"

namespace {

using engine::Color3B;
using engine::Vec2;

// Draws small scenes through the headless director, saves each frame as a PNG and reads it back,
// so that expected positions and colours are compared with real output. Each test builds a tree
// under scene_, calls shoot() to refresh shot_, then samples points with expectColour; sampling
// before shoot() would see no picture. Points are window points with y up, while PNG rows count
// down, and at() turns one into the other. Picture files live in a directory made for the one
// test, so names such as white.png can repeat.
struct Rgb {
  int r, g, b;
};

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_ = render_test::freshScene();
    ASSERT_FALSE(dir_.path().empty());
  }
  void TearDown() override { engine::TextureCache::instance().removeAll(); }

  std::string png(const std::string& name, int w, int h, SDL_Color c) {
    const std::string path = dir_.file(name);
    EXPECT_TRUE(render_test::writeSolidPng(path, w, h, c));
    return path;
  }
  // Draws the scene, writes it to a PNG and loads the PNG back.
  void shoot() {
    const std::string path = dir_.file("frame.png");
    ASSERT_TRUE(render_test::director().screenshot(path));
    shot_.reset(IMG_Load(path.c_str()));
    // Ends only shoot(), not the calling test; pixelAt answers a missing surface with a zero
    // colour.
    ASSERT_NE(shot_, nullptr);
  }
  // The pixel at a window point (y up), from the PNG.
  SDL_Color at(Vec2 p) const {
    // Rows are counted from the top of the 800-high window: y 200 is row 600. Points off the
    // picture come back as all zeros.
    return render_test::pixelAt(shot_.get(), static_cast<int>(p.x), static_cast<int>(800.f - p.y));
  }
  // The tolerance leaves room for rounding in blending. Alpha is not compared.
  void expectColour(Vec2 p, Rgb want, int tolerance = 3) const {
    const SDL_Color c = at(p);
    EXPECT_NEAR(c.r, want.r, tolerance) << "at " << p.x << "," << p.y;
    EXPECT_NEAR(c.g, want.g, tolerance) << "at " << p.x << "," << p.y;
    EXPECT_NEAR(c.b, want.b, tolerance) << "at " << p.x << "," << p.y;
  }

  engine::Scene* scene_ = nullptr;
  render_test::TempDir dir_;
  engine::SurfacePtr shot_;
};

TEST_F(DrawTest, SpriteLandsInsideItsWorldBoundingBox) {
  auto* sprite = scene_->add(engine::Sprite::create(png("red.png", 40, 30, SDL_Color{255, 0, 0, 255})));
  sprite->setPosition(Vec2{100, 200});
  shoot();
  const engine::Rect box = sprite->worldBoundingBox();
  // The anchor is the centre: 100 - 40 / 2 = 80 and 200 - 30 / 2 = 185.
  EXPECT_EQ(box, (engine::Rect{{80, 185}, {40, 30}}));
  const Rgb red{255, 0, 0}, black{0, 0, 0};
  // Probes stay a point or two off the edges, so pixel rounding at the border does not decide the
  // result.
  struct Case {
    Vec2 p;
    Rgb want;
  } cases[] = {
      {box.center(), red},
      {{box.minX() + 1, box.minY() + 1}, red},
      {{box.maxX() - 1, box.maxY() - 1}, red},
      {{box.minX() - 2, box.midY()}, black},
      {{box.maxX() + 2, box.midY()}, black},
      {{box.midX(), box.minY() - 2}, black},
      {{box.midX(), box.maxY() + 2}, black},
  };
  for (const Case& c : cases) expectColour(c.p, c.want);
}

TEST_F(DrawTest, RotatedScaledChildLandsWhereItsTransformSays) {
  auto* parent = scene_->add(std::make_unique<engine::Node>());
  parent->setPosition(Vec2{240, 400});
  parent->setScale(1.5f);
  auto* child = parent->add(engine::Sprite::create(png("green.png", 60, 20, SDL_Color{0, 255, 0, 255})));
  // Scaled by the parent, the child's centre lies at x 240 + 50 * 1.5 = 315, y 400; once turned,
  // it spans x 300 to 330 and y 355 to 445.
  child->setPosition(Vec2{50, 0});
  child->setRotation(90.f);  // clockwise: its width now runs downwards
  shoot();
  const Rgb green{0, 255, 0}, black{0, 0, 0};
  for (Vec2 local : {Vec2{3, 10}, Vec2{30, 10}, Vec2{57, 3}, Vec2{57, 17}}) {
    expectColour(child->convertToWorldSpace(local), green);
  }
  const Vec2 start = child->convertToWorldSpace(Vec2{0, 10});
  const Vec2 end = child->convertToWorldSpace(Vec2{60, 10});
  EXPECT_GT(start.y, end.y);  // the left end of the picture is on top
  // Where the picture would be without the rotation stays empty.
  expectColour(parent->convertToWorldSpace(Vec2{50 + 25, 0}), black);
  const engine::Rect box = child->worldBoundingBox();
  // The turn swaps the sides: 20 * 1.5 across, 60 * 1.5 down.
  EXPECT_NEAR(box.size.width, 30.f, 0.01f);
  EXPECT_NEAR(box.size.height, 90.f, 0.01f);
}

TEST_F(DrawTest, TextureRectAndFlipPickThePartOfThePicture) {
  // A 20 x 20 picture: top half red, bottom half blue, and a white top-left cell.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Rect top{0, 0, 20, 10}, bottom{0, 10, 20, 10}, cell{0, 0, 10, 10};
  SDL_FillRect(s, &top, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  SDL_FillRect(s, &bottom, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  // Filled last because it overlaps the top half, and the later fill wins.
  SDL_FillRect(s, &cell, SDL_MapRGBA(s->format, 255, 255, 255, 255));
  const std::string path = dir_.file("sheet.png");
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);

  auto* whole = scene_->add(engine::Sprite::create(path));
  whole->setPosition(Vec2{100, 100});
  // Texture rects count y from the top of the picture, so y 10 starts the blue half.
  auto* lower = scene_->add(engine::Sprite::create(path, engine::Rect{{0, 10}, {20, 10}}));
  lower->setPosition(Vec2{200, 100});
  auto* flipped = scene_->add(engine::Sprite::create(path));
  flipped->setPosition(Vec2{300, 100});
  flipped->setFlipX(true);
  shoot();
  // Each sprite is centred on its position: the whole ones reach 10 points each way, the 20 x 10
  // part only 5 up and down, so y 106 is already outside it.
  struct Case {
    const char* what;
    Vec2 p;
    Rgb want;
  } cases[] = {
      {"whole: white cell top left", {95, 105}, {255, 255, 255}},
      {"whole: red top right", {105, 105}, {255, 0, 0}},
      {"whole: blue bottom", {100, 95}, {0, 0, 255}},
      {"rect: the lower half only", {200, 100}, {0, 0, 255}},
      {"rect: 10 points high", {200, 106}, {0, 0, 0}},
      {"flipped: white cell top right", {305, 105}, {255, 255, 255}},
      {"flipped: red top left", {295, 105}, {255, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectColour(c.p, c.want);
  }
  EXPECT_EQ(lower->contentSize(), (engine::Size{20, 10}));
}

TEST_F(DrawTest, OpacityTintAndBlendingReachTheChildren) {
  const std::string white = png("white.png", 20, 20, SDL_Color{255, 255, 255, 255});
  const std::string grey = png("grey.png", 20, 20, SDL_Color{100, 100, 100, 255});
  // Expected values over the black background: white at opacity 128 gives 128. Tints multiply per
  // channel, 255 * 128 / 255 = 128 for red and green and 0 for blue. Two greys of 100 add up to
  // 200.
  struct Case {
    const char* what;
    uint8_t parentOpacity;
    Color3B parentColor;
    Color3B childColor;
    bool additivePair;  // a second, overlapping grey sprite drawn additively
    Rgb want;
  } cases[] = {
      {"plain", 255, {255, 255, 255}, {255, 255, 255}, false, {255, 255, 255}},
      {"parent half transparent", 128, {255, 255, 255}, {255, 255, 255}, false, {128, 128, 128}},
      {"parent tinted red", 255, {255, 0, 0}, {255, 255, 255}, false, {255, 0, 0}},
      {"tints multiply", 255, {255, 128, 0}, {128, 255, 255}, false, {128, 128, 0}},
      {"additive adds", 255, {255, 255, 255}, {255, 255, 255}, true, {200, 200, 200}},
  };
  // All cases share one frame, in columns 80 points apart from x 40. The checking loop below must
  // walk the same steps.
  float x = 40;
  for (const Case& c : cases) {
    auto* parent = scene_->add(std::make_unique<engine::Node>());
    parent->setOpacity(c.parentOpacity);
    parent->setColor(c.parentColor);
    auto* child = parent->add(engine::Sprite::create(c.additivePair ? grey : white));
    child->setColor(c.childColor);
    child->setPosition(Vec2{x, 300});
    if (c.additivePair) {
      // Added after the child at the same place, so it is drawn on top of it.
      auto* glow = parent->add(engine::Sprite::create(grey));
      glow->setPosition(Vec2{x, 300});
      glow->setAdditiveBlend(true);
    }
    x += 80;
  }
  shoot();
  x = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectColour(Vec2{x, 300}, c.want);
    x += 80;
  }
}

TEST_F(DrawTest, CameraOffsetShiftsWhatTheChildrenDraw) {
  auto* field = scene_->add(std::make_unique<engine::Node>());
  auto* avatar = field->add(engine::Sprite::create(png("blue.png", 10, 10, SDL_Color{0, 0, 255, 255})));
  avatar->setPosition(Vec2{200, 400});
  field->setCameraOffset(Vec2{100, -50});  // the camera moves right and down: the field moves left and up
  shoot();
  // Drawn at position minus offset: 200 - 100 = 100 and 400 + 50 = 450.
  expectColour(Vec2{100, 450}, {0, 0, 255});
  expectColour(Vec2{200, 400}, {0, 0, 0});
  EXPECT_EQ(avatar->worldBoundingBox().center(), (Vec2{100, 450}));
}

TEST_F(DrawTest, LayerColorFillsItsRectangle) {
  auto* dim = scene_->add(engine::LayerColor::create(Color3B{0, 0, 255}, 128, 100, 50));
  // A layer is placed by its lower left corner, so it covers x 10 to 110 and y 20 to 70; the two
  // black probes lie just right of it and above it.
  dim->setPosition(Vec2{10, 20});
  shoot();
  expectColour(Vec2{60, 45}, {0, 0, 128});
  expectColour(Vec2{120, 45}, {0, 0, 0});
  expectColour(Vec2{60, 75}, {0, 0, 0});
}

TEST_F(DrawTest, LayerColorFillDoesNotTintOrFadeItsChildren) {
  // A white square on a backdrop; what the backdrop inherited still reaches it.
  const std::string white = png("white.png", 20, 20, SDL_Color{255, 255, 255, 255});
  // The backdrop's own fill and opacity must stop at the backdrop, while the parent's colour and
  // opacity pass through it: under a parent at 128 the white square reads 128, on a
  // half-transparent backdrop it stays 255.
  struct Case {
    const char* what;
    Color3B parentColour;
    uint8_t parentOpacity;
    Color3B fill;
    uint8_t fillOpacity;
    Rgb child;
  } cases[] = {
      {"dim backdrop", {255, 255, 255}, 255, {0, 0, 0}, 128, {255, 255, 255}},
      {"blue backdrop", {255, 255, 255}, 255, {0, 0, 255}, 255, {255, 255, 255}},
      {"tinted parent", {255, 0, 0}, 255, {0, 0, 255}, 255, {255, 0, 0}},
      {"faded parent", {255, 255, 255}, 128, {0, 0, 0}, 255, {128, 128, 128}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the previous case, which would otherwise still be drawn at the same place.
    scene_->removeAllChildren();
    auto* parent = scene_->add(std::make_unique<engine::Node>());
    parent->setColor(c.parentColour);
    parent->setOpacity(c.parentOpacity);
    auto* backdrop = parent->add(engine::LayerColor::create(c.fill, c.fillOpacity, 200, 200));
    backdrop->setPosition(Vec2{100, 100});
    backdrop->add(engine::Sprite::create(white))->setPosition(Vec2{100, 100});
    shoot();
    expectColour(Vec2{200, 200}, c.child);
  }
}

TEST_F(DrawTest, TurnedLayerColorIsDrawnTurned) {
  auto* bar = scene_->add(engine::LayerColor::create(Color3B{255, 255, 0}, 255, 200, 20));
  // The turn is about the anchor. With the centre as anchor the bar ends up on x 230 to 250 and y
  // 300 to 500, so 490 is inside and 510 outside.
  bar->setAnchorPoint(Vec2{0.5f, 0.5f});
  bar->setPosition(Vec2{240, 400});
  bar->setRotation(90.f);  // now 20 wide and 200 high
  shoot();
  expectColour(Vec2{240, 400}, {255, 255, 0});
  expectColour(Vec2{240, 490}, {255, 255, 0});
  expectColour(Vec2{320, 400}, {0, 0, 0});  // where the unturned bar would reach
  expectColour(Vec2{240, 510}, {0, 0, 0});
}

TEST_F(DrawTest, AnimateShowsEachFrameOfTheStrip) {
  // A 16 x 48 strip of three 16 x 16 frames, top to bottom: red, green, blue.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 48, 32, SDL_PIXELFORMAT_RGBA32);
  const Uint32 colours[3] = {SDL_MapRGBA(s->format, 255, 0, 0, 255), SDL_MapRGBA(s->format, 0, 255, 0, 255),
                             SDL_MapRGBA(s->format, 0, 0, 255, 255)};
  for (int i = 0; i < 3; ++i) {
    SDL_Rect r{0, i * 16, 16, 16};
    SDL_FillRect(s, &r, colours[i]);
  }
  const std::string path = dir_.file("strip.png");
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
  std::vector<engine::SpriteFrame> frames;
  for (int i = 0; i < 3; ++i) frames.push_back({path, engine::Rect{{0, 16.f * i}, {16, 16}}});

  auto* sprite = scene_->add(engine::Sprite::createWithSpriteFrame(frames[0]));
  sprite->setPosition(Vec2{50, 50});
  sprite->runAction(engine::Animate(frames, 0.1f));
  const Rgb want[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  // Starts the action without using up time, so the first picture is frame 0.
  render_test::director().step(0.f);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    shoot();
    expectColour(Vec2{50, 50}, want[i]);
    EXPECT_EQ(sprite->textureRect(), frames[i].rect);
    // One frame delay per round, taken after the checks. The last round steps past the end of the
    // strip.
    render_test::director().step(0.1f);
  }
}

TEST_F(DrawTest, LabelAtlasDrawsOneCellPerCharacter) {
  // Cells '0' red, '1' green, '2' blue, 10 x 12 each, in one row.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 12, 32, SDL_PIXELFORMAT_RGBA32);
  const Uint32 colours[3] = {SDL_MapRGBA(s->format, 255, 0, 0, 255), SDL_MapRGBA(s->format, 0, 255, 0, 255),
                             SDL_MapRGBA(s->format, 0, 0, 255, 255)};
  for (int i = 0; i < 3; ++i) {
    SDL_Rect r{i * 10, 0, 10, 12};
    SDL_FillRect(s, &r, colours[i]);
  }
  const std::string path = dir_.file("digits.png");
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);

  // A character's cell is its distance from '0': '2' is cell 2, while 'x' is 72 and beyond the
  // three cells. It still takes up a width, so four characters make 4 * 10 = 40.
  auto* label = scene_->add(engine::LabelAtlas::create("2x10", path, 10, 12, '0'));
  label->setPosition(Vec2{100, 100});
  EXPECT_EQ(label->contentSize(), (engine::Size{40, 12}));
  shoot();
  // Each probe is the middle of a 10-point cell, counted from the label's lower left corner at
  // 100, 100.
  expectColour(Vec2{105, 106}, {0, 0, 255});
  expectColour(Vec2{115, 106}, {0, 0, 0});  // 'x' has no cell: left empty
  expectColour(Vec2{125, 106}, {0, 255, 0});
  expectColour(Vec2{135, 106}, {255, 0, 0});

  label->setString("0");
  // A new text resizes the label at once, without a step.
  EXPECT_EQ(label->contentSize(), (engine::Size{10, 12}));
  EXPECT_EQ(label->text(), "0");
}

}  // namespace
