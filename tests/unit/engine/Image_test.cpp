/*
 * Checks that engine::loadImageFromBytes turns an encoded picture held in memory into a surface,
 * and returns null for input it cannot decode. The fixture paints a tiny picture, SDL writes it
 * into a temporary directory, and the tests read the file back as plain bytes for the loader.
 * Decoded surfaces are compared through one common pixel format, and the test frees what the
 * loader returns.
 */
#include "engine/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "support/Temp_Dir.h"

namespace {

// A 3 x 2 picture with a distinct colour in every pixel, saved by SDL
// itself in the format under test.
class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    picture_ = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(picture_, nullptr);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        // The pitch counts bytes, so it is divided by 4 to step in 32-bit pixels: with a pitch of
        // 12, x 2 and y 1 give index 5.
        auto* p = static_cast<Uint32*>(picture_->pixels) + y * picture_->pitch / 4 + x;
        *p = SDL_MapRGBA(picture_->format, static_cast<Uint8>(40 * x), static_cast<Uint8>(100 * y), 200, 255);
      }
    }
  }
  void TearDown() override { SDL_FreeSurface(picture_); }
  static SDL_Color pixel(SDL_Surface* s, int x, int y) {
    // A decoded surface may use another pixel layout, so it is converted before four bytes per
    // pixel are read.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    auto v = *(static_cast<Uint32*>(rgba->pixels) + y * rgba->pitch / 4 + x);
    SDL_Color c;
    SDL_GetRGBA(v, rgba->format, &c.r, &c.g, &c.b, &c.a);
    SDL_FreeSurface(rgba);
    return c;
  }
  Temp_Dir dir_;
  SDL_Surface* picture_ = nullptr;
};

TEST_F(ImageTest, DecodesPngAndBmpBytesPixelForPixel) {
  std::string png = dir_.file("p.png"), bmp = dir_.file("p.bmp");
  ASSERT_EQ(IMG_SavePNG(picture_, png.c_str()), 0);
  ASSERT_EQ(SDL_SaveBMP(picture_, bmp.c_str()), 0);
  for (const char* name : {"p.png", "p.bmp"}) {
    std::string bytes = dir_.read(name);
    SDL_Surface* s = engine::loadImageFromBytes(bytes.data(), bytes.size());
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->w, 3);
    EXPECT_EQ(s->h, 2);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        SDL_Color c = pixel(s, x, y);
        EXPECT_EQ(c.r, 40 * x) << name << " " << x << "," << y;
        EXPECT_EQ(c.g, 100 * y) << name << " " << x << "," << y;
        EXPECT_EQ(c.b, 200) << name;
      }
    }
    SDL_FreeSurface(s);
  }
}

TEST_F(ImageTest, RefusesBytesThatAreNoImage) {
  ASSERT_EQ(IMG_SavePNG(picture_, dir_.file("p.png").c_str()), 0);
  std::string full = dir_.read("p.png");
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"html error page", "<html><body>404 Not Found</body></html>"},
      {"png signature only", full.substr(0, 8)},
      {"truncated png", full.substr(0, full.size() / 2)},
      {"single byte", "\x89"},
  };
  for (const auto& c : cases) {
    SDL_Surface* s = engine::loadImageFromBytes(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(s, nullptr) << c.what;
    if (s) SDL_FreeSurface(s);
  }
  // Either a null pointer or a length of 0 is enough for a refusal, even when the other argument
  // looks usable.
  EXPECT_EQ(engine::loadImageFromBytes(nullptr, 10), nullptr);
  EXPECT_EQ(engine::loadImageFromBytes(full.data(), 0), nullptr);
}

}  // namespace
