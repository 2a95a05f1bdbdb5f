// The showcase drawn offscreen by the real program: the screenshot is a real
// picture, and a known sprite's pixels are where the control port's tree
// says the sprite is.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "e2e/App_Driver.h"

namespace {

using nlohmann::json;

// For each window size, the test starts the program, reads the marker's box from the tree dump,
// saves a screenshot and lets the program exit. It then loads the PNG and compares the extent of
// the marker-coloured pixels with that box. The tree counts y upwards and the picture counts rows
// downwards, so rows are flipped before comparing.
struct Pixels {
  SDL_Surface* surface = nullptr;  // RGBA32
  ~Pixels() {
    if (surface) SDL_FreeSurface(surface);
  }
  // The surface must be loaded and x, y inside it. Rows are stepped by pitch, since a surface may
  // pad them beyond width * 4.
  SDL_Color at(int x, int y) const {
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    const uint8_t* p = row + x * 4;
    return SDL_Color{p[0], p[1], p[2], p[3]};
  }
};

// Converting to RGBA32 fixes the byte order that at() reads, whatever format the PNG had. The
// result belongs to out, which must arrive empty.
bool load_png(const std::string& path, Pixels& out) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return false;
  out.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return out.surface != nullptr;
}

bool is_marker(SDL_Color c) { return c.r > 235 && c.g < 25 && c.b > 235; }

class Showcase_Render : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(Showcase_Render, MarkerPixelsAreWhereTheTreeSays) {
  const auto [width, height] = GetParam();
  App_Driver app;
  ASSERT_TRUE(app.start({"--window", std::to_string(width) + "x" + std::to_string(height)})) << app.log();
  ASSERT_EQ(app.ask({{"cmd", "frames"}, {"n", 3}}).value("ok", false), true) << app.log();

  const json tree = app.ask({{"cmd", "tree"}});
  ASSERT_EQ(tree.value("ok", false), true) << tree.dump();
  const json* marker = g_Find_Node(tree["root"], "Marker");
  ASSERT_NE(marker, nullptr);
  ASSERT_EQ((*marker)["visible"], true);
  const double mx = (*marker)["x"], my = (*marker)["y"], mw = (*marker)["w"], mh = (*marker)["h"];
  ASSERT_GT(mw, 8.0);
  ASSERT_GT(mh, 8.0);

  const std::string path = app.dir().path() + "/showcase.png";
  ASSERT_EQ(app.ask({{"cmd", "screenshot"}, {"path", path}}).value("ok", false), true) << app.log();
  EXPECT_EQ(app.ask({{"cmd", "quit"}}).value("ok", false), true);
  EXPECT_EQ(app.wait_exit(), 0) << app.log();

  Pixels img;
  ASSERT_TRUE(load_png(path, img)) << IMG_GetError();
  ASSERT_EQ(img.surface->w, width);
  ASSERT_EQ(img.surface->h, height);

  // Not blank: a drawn page has many colours.
  std::set<uint32_t> colours;
  // Every seventh pixel both ways is enough here: 480x800 gives 69 * 115 = 7935 samples.
  for (int y = 0; y < height; y += 7) {
    for (int x = 0; x < width; x += 7) {
      const SDL_Color c = img.at(x, y);
      colours.insert((uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b);
    }
  }
  EXPECT_GT(colours.size(), 50u);

  // Every marker-coloured pixel, in window points (y up).
  int min_x = width, max_x = -1, min_y = height, max_y = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!is_marker(img.at(x, y))) continue;
      const int up = height - 1 - y;
      min_x = std::min(min_x, x);
      max_x = std::max(max_x, x);
      min_y = std::min(min_y, up);
      max_y = std::max(max_y, up);
    }
  }
  // max_x keeps its -1 when no pixel matched, which would make the edge checks below meaningless.
  ASSERT_GE(max_x, 0) << "no marker pixels in the screenshot";
  EXPECT_NEAR(min_x, mx, 1.5);
  // max_x is the last pixel inside, while mx + mw is the edge after it: x 10 with width 20 covers
  // pixels 10 to 29, so 29 + 1 meets 30.
  EXPECT_NEAR(max_x + 1, mx + mw, 1.5);
  EXPECT_NEAR(min_y, my, 1.5);
  EXPECT_NEAR(max_y + 1, my + mh, 1.5);

  // And the box is solid marker colour inside.
  const int cx = static_cast<int>(mx + mw / 2);
  const int cy = height - 1 - static_cast<int>(my + mh / 2);
  EXPECT_TRUE(is_marker(img.at(cx, cy)));
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, Showcase_Render,
                         ::testing::Values(std::make_pair(480, 800), std::make_pair(360, 600)), [](const auto& info) {
                           // gtest allows no punctuation in these names, so the sizes are joined
                           // by a letter, as in 480x800.
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
