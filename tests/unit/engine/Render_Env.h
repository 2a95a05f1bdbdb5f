// Shared set-up of the director tests: one headless director per process
// (offscreen video, software renderer, dummy audio), a fresh empty scene per
// test, temporary directories and PNG helpers for real picture files.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"

namespace render_test {

inline engine::Director& director() {
  static bool ready = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::DirectorConfig cfg;
    cfg.headless = true;
    return engine::Director::instance().init(cfg);
  }();
  EXPECT_TRUE(ready) << SDL_GetError();
  return engine::Director::instance();
}

// Runs a new empty scene (applied by one frame) and returns it.
// The old scene's callbacks (which may capture a finished test's locals) are
// stopped first, so they never run again.
inline engine::Scene* freshScene() {
  engine::Director& d = director();
  d.resume();
  if (engine::Scene* old = d.runningScene()) {
    old->removeAllChildren();
    old->unscheduleAll();
    old->stopAllActions();
  }
  auto scene = engine::Scene::create();
  engine::Scene* raw = scene.get();
  d.replaceScene(std::move(scene));
  d.step(0.f);
  return raw;
}

// A directory under the system temp dir, removed with the object.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "render_test_XXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    path_ = made ? made : "";
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Writes a w x h PNG of one colour (RGBA).
inline bool writeSolidPng(const std::string& path, int w, int h, SDL_Color c) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

// Pixel (x, y from the top left) of a surface, converted to RGBA.
inline SDL_Color pixelAt(SDL_Surface* s, int x, int y) {
  SDL_Color c{0, 0, 0, 0};
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return c;
  SDL_LockSurface(s);
  const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
  Uint32 px = 0;
  const int bpp = s->format->BytesPerPixel;
  std::memcpy(&px, row + x * bpp, static_cast<size_t>(bpp));
  SDL_GetRGBA(px, s->format, &c.r, &c.g, &c.b, &c.a);
  SDL_UnlockSurface(s);
  return c;
}

}  // namespace render_test
