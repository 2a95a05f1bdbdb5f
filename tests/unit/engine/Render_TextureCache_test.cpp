// Texture cache: files decoded once, removal, surfaces by key, reload after a
// render device reset.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

#include "Render_Env.h"
#include "engine/FileUtils.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace {

using engine::TextureCache;

// The cache is a process-wide singleton, so it is emptied before and after each test, and a test
// can check size() against an absolute number. TearDown runs before dir_ is destroyed, so the
// cache lets go of its textures while their files still exist.
class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render_test::director();
    TextureCache::instance().removeAll();
    ASSERT_FALSE(dir_.path().empty());
  }
  void TearDown() override { TextureCache::instance().removeAll(); }
  render_test::TempDir dir_;
};

TEST_F(TextureCacheTest, LoadsAFileOnceAndSharesTheTexture) {
  const std::string png = dir_.file("red.png");
  ASSERT_TRUE(render_test::writeSolidPng(png, 8, 6, SDL_Color{255, 0, 0, 255}));
  TextureCache& cache = TextureCache::instance();
  // The load counter belongs to the shared cache too, so the test compares it with this starting
  // value and not with zero.
  const uint64_t before = cache.fileLoads();

  engine::Texture* first = cache.load(png);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->width(), 8);
  EXPECT_EQ(first->height(), 6);
  EXPECT_EQ(cache.fileLoads(), before + 1);

  // Other spellings of the same file: again, through a search path, and a
  // path with a "." in it. None decodes the file again.
  engine::FileUtils::instance().addSearchPath(dir_.path());
  // The same pointer together with an unchanged load count shows that the different spellings end
  // at one cache entry.
  EXPECT_EQ(cache.load(png), first);
  EXPECT_EQ(cache.load("red.png"), first);
  EXPECT_EQ(cache.load(dir_.path() + "/./red.png"), first);
  // Search paths sit in another process-wide object; one left behind would change how later tests
  // find their files.
  engine::FileUtils::instance().clearSearchPaths();
  EXPECT_EQ(cache.find(first->key()), first);
  EXPECT_EQ(cache.fileLoads(), before + 1);
  EXPECT_EQ(cache.size(), 1u);
}

TEST_F(TextureCacheTest, UnreadableFilesGiveNoTexture) {
  const std::string notImage = dir_.file("text.png");
  // The temporary stream closes at the end of the statement, so the text is on disk before load()
  // reads it.
  std::ofstream(notImage) << "this is not a picture";
  const std::string empty = dir_.file("empty.png");
  std::ofstream(empty).flush();
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"missing file", dir_.file("nope.png")},
      {"text named .png", notImage},
      {"empty file", empty},
      {"empty name", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TextureCache::instance().load(c.file), nullptr);
    // A sprite of such a file still exists, empty, so a screen keeps running.
    auto sprite = engine::Sprite::create(c.file);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture(), nullptr);
    EXPECT_EQ(sprite->contentSize().width, 0.f);
  }
  // Each bad name went through both load() and Sprite::create, eight attempts in all, and none
  // left an entry, not even a null one.
  EXPECT_EQ(TextureCache::instance().size(), 0u);
}

TEST_F(TextureCacheTest, RemoveForgetsTheTextureButSpritesKeepTheirShare) {
  const std::string png = dir_.file("blue.png");
  ASSERT_TRUE(render_test::writeSolidPng(png, 4, 4, SDL_Color{0, 0, 255, 255}));
  TextureCache& cache = TextureCache::instance();
  auto sprite = engine::Sprite::create(png);
  ASSERT_NE(sprite->texture(), nullptr);
  // Copied as a string now, because after the removal it is needed to show that the entry is gone.
  const std::string key = sprite->texture()->key();

  cache.remove(png);  // by the name it was loaded with
  EXPECT_EQ(cache.find(key), nullptr);
  EXPECT_EQ(cache.size(), 0u);
  // Still a live texture: the sprite draws it without touching freed memory.
  ASSERT_NE(sprite->texture(), nullptr);
  EXPECT_EQ(sprite->texture()->width(), 4);
  // The sprite moves into the scene, so this step draws it after the cache has dropped its
  // texture. The local pointer is null from here on.
  render_test::freshScene()->addChild(std::move(sprite));
  render_test::director().step(0.f);

  // Read after the removal, so the one extra load counted below can only come from the next call.
  const uint64_t loads = cache.fileLoads();
  EXPECT_NE(cache.load(png), nullptr);
  EXPECT_EQ(cache.fileLoads(), loads + 1);  // decoded again after removal
}

TEST_F(TextureCacheTest, RemoveAllEmptiesTheCache) {
  // The three files hold the same pixels but give three entries: the cache goes by file, not by
  // content.
  for (const char* name : {"a.png", "b.png", "c.png"}) {
    ASSERT_TRUE(render_test::writeSolidPng(dir_.file(name), 2, 2, SDL_Color{1, 2, 3, 255}));
    ASSERT_NE(TextureCache::instance().load(dir_.file(name)), nullptr);
  }
  EXPECT_EQ(TextureCache::instance().size(), 3u);
  TextureCache::instance().removeAll();
  EXPECT_EQ(TextureCache::instance().size(), 0u);
}

TEST_F(TextureCacheTest, AddImageKeepsACopyAndReplacesPixelsUnderTheSameKey) {
  TextureCache& cache = TextureCache::instance();
  SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 3, 5, 32, SDL_PIXELFORMAT_RGBA32);
  engine::Texture* t = cache.addImage("profile_7", small);
  SDL_FreeSurface(small);  // the caller frees its surface at once
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 3);
  EXPECT_EQ(cache.find("profile_7"), t);

  SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, 10, 12, 32, SDL_PIXELFORMAT_RGBA32);
  // The second surface goes into the existing texture object, so whoever holds t sees 10 x 12
  // without asking the cache again.
  EXPECT_EQ(cache.addImage("profile_7", big), t);
  SDL_FreeSurface(big);
  EXPECT_EQ(t->width(), 10);
  EXPECT_EQ(t->height(), 12);
  EXPECT_EQ(cache.size(), 1u);

  SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
  EXPECT_EQ(cache.addImage("", other), nullptr);  // no key, nothing cached
  SDL_FreeSurface(other);
  EXPECT_EQ(cache.addImage("x", nullptr), nullptr);
  // Still the one entry for profile_7: neither refused call added or removed anything.
  EXPECT_EQ(cache.size(), 1u);
}

TEST_F(TextureCacheTest, ReloadAllUploadsEveryLiveTextureAgain) {
  const std::string png = dir_.file("green.png");
  ASSERT_TRUE(render_test::writeSolidPng(png, 6, 6, SDL_Color{0, 255, 0, 255}));
  TextureCache& cache = TextureCache::instance();
  engine::Texture* fromFile = cache.load(png);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  engine::Texture* fromSurface = cache.addImage("surface", s);
  SDL_FreeSurface(s);
  // A removed texture still shown by a sprite is reloaded too.
  auto keeper = engine::Sprite::create(png);
  cache.remove(png);
  // The cache no longer holds this texture, only keeper does, so the test reads it through the
  // sprite from here on.
  ASSERT_NE(fromFile, nullptr);
  ASSERT_NE(fromSurface, nullptr);
  const uint32_t g1 = keeper->texture()->generation();
  const uint32_t g2 = fromSurface->generation();

  // A lower bound, because other textures alive in the process would add to the count. The
  // generation checks below are exact: one reload raises each by one.
  EXPECT_GE(cache.reloadAll(), 2);
  EXPECT_EQ(keeper->texture()->generation(), g1 + 1);
  EXPECT_EQ(fromSurface->generation(), g2 + 1);
  EXPECT_EQ(keeper->texture()->width(), 6);
  EXPECT_NE(keeper->texture()->sdlTexture(), nullptr);
}

}  // namespace
