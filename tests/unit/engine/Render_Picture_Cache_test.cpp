// A node whose subtree draws through a cached picture: it looks as its parts
// drawn one by one did, renders again when anything inside changes, and only
// moves (scales, fades) its picture when the node itself does.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Render_Env.h"
#include "engine/Actions.h"
#include "engine/Picture_Cache.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Text_Renderer.h"
#include "engine/TextureCache.h"

namespace {

using engine::Color3B;
using engine::Draw_Item;
using engine::Rect;
using engine::Size;
using engine::Vec2;

// A picture with clear margins and bands of full, half and faint alpha, so
// that blending order and alpha show in every comparison.
bool writeFigurePng(const std::string& path, int w, int h, Uint8 blue) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      const bool margin = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
      const Uint8 a = margin ? 0 : y < h / 3 ? 255 : y < 2 * h / 3 ? 160 : 60;
      row[x] = SDL_MapRGBA(s->format, static_cast<Uint8>(x * 255 / w), static_cast<Uint8>(y * 255 / h), blue, a);
    }
  }
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

// Colour steps a composed picture may differ by: its pixels are stored
// premultiplied by alpha and divided back, and a tint applies to the sum.
constexpr int kRounding = 3;
// A stretched part may also blend its neighbour samples a step differently
// (the test pictures' gradients step by 4 a source pixel).
constexpr int kStretched = kRounding + 2;

// The largest difference of any channel between two shots of one size; with
// slack, each pixel of b is matched by the closest of a within that many
// pixels (a stretched part sampled one source pixel further).
int largestDifference(SDL_Surface* a, SDL_Surface* b, int slack = 0) {
  if (!a || !b || a->w != b->w || a->h != b->h) return 256;
  int worst = 0;
  for (int y = 0; y < a->h; ++y) {
    for (int x = 0; x < a->w; ++x) {
      const SDL_Color q = render_test::pixelAt(b, x, y);
      int best = 256;
      for (int dy = -slack; dy <= slack; ++dy) {
        for (int dx = -slack; dx <= slack; ++dx) {
          const SDL_Color p = render_test::pixelAt(a, std::clamp(x + dx, 0, a->w - 1), std::clamp(y + dy, 0, a->h - 1));
          best = std::min(best, std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}));
        }
      }
      worst = std::max(worst, best);
    }
  }
  return worst;
}

class PictureCacheTest : public ::testing::Test {
 public:  // the cases' lambdas change the figure through the fixture
  void SetUp() override {
    scene_ = render_test::freshScene();
    ASSERT_FALSE(dir_.path().empty());
    const std::string body = dir_.file("body.png"), part = dir_.file("part.png");
    ASSERT_TRUE(writeFigurePng(body, 64, 128, 40));
    ASSERT_TRUE(writeFigurePng(part, 48, 48, 220));
    body_ = engine::TextureCache::instance().load(body);
    part_ = engine::TextureCache::instance().load(part);
    ASSERT_NE(body_, nullptr);
    ASSERT_NE(part_, nullptr);
    scene_->add(engine::LayerColor::create(Color3B{30, 90, 60}, 255), -10);
    buildFigure();
  }
  void TearDown() override {
    scene_->unscheduleAll();
    scene_->stopAllActions();
    scene_->removeAllChildren();
    engine::releaseDeferredNodes();
    engine::TextureCache::instance().removeAll();
  }

  // A root with no picture of its own (like an avatar's) holding a body, a
  // mirrored part over it, a part under it and a hidden one.
  void buildFigure() {
    auto root = engine::Sprite::create();
    root->setAnchorPoint(Vec2{0.5f, 0.f});
    root->setPosition(Vec2{240.3f, 300.f});
    root_ = scene_->add(std::move(root), 0);
    auto body = engine::Sprite::createWithTexture(body_);
    body->setAnchorPoint(Vec2{0.5f, 0.f});
    body_node_ = root_->add(std::move(body), 3);
    auto over = engine::Sprite::createWithTexture(part_);
    over->setAnchorPoint(Vec2{0.5f, 0.f});
    over->setPosition(Vec2{10.f, 60.f});
    over->setFlipX(true);
    over_ = root_->add(std::move(over), 5);
    auto under = engine::Sprite::createWithTexture(part_, Rect{{0, 0}, {40, 40}});
    under->setAnchorPoint(Vec2{0.5f, 0.f});
    under->setPosition(Vec2{-20.f, 20.f});
    under_ = root_->add(std::move(under), 1);
    auto hidden = engine::Sprite::createWithTexture(part_);
    hidden->setPosition(Vec2{-40.f, 90.f});
    hidden->setVisible(false);
    hidden_ = root_->add(std::move(hidden), 6);
  }

  engine::Director& d() { return render_test::director(); }
  engine::SurfacePtr shot() {
    const std::string path = dir_.file("shot.png");
    EXPECT_TRUE(d().screenshot(path));
    return engine::SurfacePtr(IMG_Load(path.c_str()));
  }
  // The picture of the scene now, drawn part by part (the cache off for it).
  engine::SurfacePtr partByPart() {
    root_->setCachedPicture(false);
    engine::SurfacePtr s = shot();
    root_->setCachedPicture(true);
    return s;
  }
  // Turns the cache on and steps until the picture is rendered and shown.
  void settleCached() {
    root_->setCachedPicture(true);
    d().step(1.f / 60);
    d().step(1.f / 60);
    ASSERT_TRUE(cache()->drewPicture());
  }
  const engine::Picture_Cache* cache() const { return root_->cachedPicture(); }
  const Draw_Item* presentedPicture() const {
    for (const Draw_Item& it : render_test::director().renderer()->presented()) {
      if (it.texture != nullptr && it.texture == cache()->texture()) return &it;
    }
    return nullptr;
  }
  uint64_t drawnBy(float dt = 1.f / 60) {
    const uint64_t before = d().drawnFrames();
    d().step(dt);
    return d().drawnFrames() - before;
  }

  engine::Scene* scene_ = nullptr;
  render_test::TempDir dir_;
  engine::Texture* body_ = nullptr;
  engine::Texture* part_ = nullptr;
  engine::Sprite* root_ = nullptr;
  engine::Sprite* body_node_ = nullptr;
  engine::Sprite* over_ = nullptr;
  engine::Sprite* under_ = nullptr;
  engine::Sprite* hidden_ = nullptr;
};

TEST_F(PictureCacheTest, ComposedFigureLooksLikeItsPartsDrawnOneByOne) {
  struct Case {
    const char* name;
    std::function<void(engine::Sprite& root)> place;
    int slack;  // pixels a scaled part's samples may move (SDL's stretch phase)
  };
  const std::vector<Case> cases = {
      {"at a fractional position", [](engine::Sprite&) {}, 0},
      {"mirrored root (its children are not)", [](engine::Sprite& r) { r.setFlipX(true); }, 0},
      {"scaled by 2", [](engine::Sprite& r) { r.setScale(2.f); }, 1},
      {"under a tint",
       [](engine::Sprite& r) {
         r.setColor(Color3B{255, 160, 90});
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    root_->setScale(1.f);
    root_->setFlipX(false);
    root_->setColor(Color3B{255, 255, 255});
    c.place(*root_);
    engine::SurfacePtr reference = partByPart();
    settleCached();
    EXPECT_LE(largestDifference(reference.get(), shot().get(), c.slack), c.slack != 0 ? kStretched : kRounding);
    EXPECT_NE(presentedPicture(), nullptr);
    root_->setCachedPicture(false);
  }
}

TEST_F(PictureCacheTest, AChangeInsideRendersThePictureAgain) {
  struct Case {
    const char* name;
    std::function<void(PictureCacheTest& t)> change;
  };
  const std::vector<Case> cases = {
      {"a part shows another frame",
       [](PictureCacheTest& t) {
         t.under_->setTextureRect(Rect{{8, 8}, {40, 40}});
       }},
      {"a part is hidden", [](PictureCacheTest& t) { t.over_->setVisible(false); }},
      {"a hidden part is shown", [](PictureCacheTest& t) { t.hidden_->setVisible(true); }},
      {"a part is tinted",
       [](PictureCacheTest& t) {
         t.body_node_->setColor(Color3B{120, 200, 255});
       }},
      {"a part fades", [](PictureCacheTest& t) { t.over_->setOpacity(100); }},
      {"a part moves",
       [](PictureCacheTest& t) {
         t.over_->setPosition(Vec2{14.f, 57.f});
       }},
      {"a part is mirrored", [](PictureCacheTest& t) { t.body_node_->setFlipX(true); }},
      {"a part is added",
       [](PictureCacheTest& t) {
         t.root_->add(engine::Sprite::createWithTexture(t.part_), 7)->setPosition(Vec2{-30.f, 110.f});
       }},
      {"a part is removed", [](PictureCacheTest& t) { t.under_->removeFromParent(); }},
      {"a part shows another texture", [](PictureCacheTest& t) { t.under_->setTextureKeepRect(t.body_); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    root_->removeFromParent();
    buildFigure();
    settleCached();
    const uint64_t renders = cache()->renders();
    c.change(*this);
    EXPECT_EQ(drawnBy(), 1u);
    EXPECT_EQ(cache()->renders(), renders + 1);
    EXPECT_TRUE(cache()->drewPicture());
    EXPECT_LE(largestDifference(partByPart().get(), shot().get()), kRounding);
  }
}

TEST_F(PictureCacheTest, MovingScalingOrFadingTheNodeOnlyMovesItsPicture) {
  struct Case {
    const char* name;
    std::function<void(engine::Sprite& root)> change;
    int moved_x;  // pixels the picture moves right
  };
  const std::vector<Case> cases = {
      {"moved",
       [](engine::Sprite& r) {
         r.setPosition(Vec2{r.positionX() + 17.f, r.positionY() - 5.f});
       },
       17},
      {"breathing in", [](engine::Sprite& r) { r.setScale(1.01f); }, 0},
      {"breathing out", [](engine::Sprite& r) { r.setScale(0.99f, 0.98f); }, 0},
      {"faded", [](engine::Sprite& r) { r.setOpacity(128); }, 0},
      {"tinted",
       [](engine::Sprite& r) {
         r.setColor(Color3B{200, 100, 100});
       },
       0},
      {"turned", [](engine::Sprite& r) { r.setRotation(12.f); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    root_->removeFromParent();
    buildFigure();
    settleCached();
    const uint64_t renders = cache()->renders();
    ASSERT_NE(presentedPicture(), nullptr);
    const SDL_Rect before = presentedPicture()->whole;
    c.change(*root_);
    EXPECT_EQ(drawnBy(), 1u);
    EXPECT_EQ(cache()->renders(), renders);
    ASSERT_NE(presentedPicture(), nullptr);
    if (c.moved_x != 0) {
      EXPECT_EQ(presentedPicture()->whole.x, before.x + c.moved_x);
      EXPECT_EQ(presentedPicture()->whole.y, before.y + 5);
    }
  }
  // A scale far from the picture's own renders it at the new size, once.
  const uint64_t renders = cache()->renders();
  root_->setRotation(0.f);
  root_->setScale(1.5f);
  d().step(1.f / 60);
  d().step(1.f / 60);
  EXPECT_EQ(cache()->renders(), renders + 1);
  EXPECT_LE(largestDifference(partByPart().get(), shot().get(), 1), kStretched);
}

TEST_F(PictureCacheTest, ASubtreeChangingEveryFrameIsDrawnDirectlyUntilItSettles) {
  settleCached();
  const uint64_t renders = cache()->renders();
  for (int i = 1; i <= 10; ++i) {
    over_->setPosition(Vec2{10.f + static_cast<float>(i), 60.f});
    d().step(1.f / 60);
  }
  // The first change renders; the following ones are drawn part by part.
  EXPECT_EQ(cache()->renders(), renders + 1);
  EXPECT_FALSE(cache()->drewPicture());
  // Settled: rendered once more, and drawn from the picture again.
  EXPECT_EQ(drawnBy(), 1u);
  EXPECT_EQ(cache()->renders(), renders + 2);
  EXPECT_TRUE(cache()->drewPicture());
  EXPECT_LE(largestDifference(partByPart().get(), shot().get()), kRounding);
}

TEST_F(PictureCacheTest, AnAdditivePartKeepsTheSubtreeDrawnDirectly) {
  over_->setAdditiveBlend(true);
  root_->setCachedPicture(true);
  for (int i = 0; i < 3; ++i) d().step(1.f / 60);
  EXPECT_FALSE(cache()->drewPicture());
  EXPECT_EQ(cache()->renders(), 0u);
  // Once the glow is gone the picture is used.
  over_->setVisible(false);
  d().step(1.f / 60);
  EXPECT_TRUE(cache()->drewPicture());
}

TEST_F(PictureCacheTest, ARemovedFigureLeavesNothingBehind) {
  engine::SurfacePtr empty;
  {
    root_->setVisible(false);
    empty = shot();
    root_->setVisible(true);
  }
  settleCached();
  root_->removeFromParent();
  EXPECT_EQ(drawnBy(), 1u);
  engine::releaseDeferredNodes();
  EXPECT_EQ(largestDifference(empty.get(), shot().get()), 0);
}

TEST_F(PictureCacheTest, ADeviceResetRendersThePictureAgain) {
  settleCached();
  const uint64_t renders = cache()->renders();
  d().handleDeviceReset();
  EXPECT_EQ(drawnBy(), 1u);
  EXPECT_EQ(cache()->renders(), renders + 1);
  EXPECT_TRUE(cache()->drewPicture());
  EXPECT_LE(largestDifference(partByPart().get(), shot().get()), kRounding);
}

}  // namespace
