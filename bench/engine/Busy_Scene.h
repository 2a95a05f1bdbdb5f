// The engine's reference frame: 200 sprites and 40 TTF labels, all with
// running actions, stepped and drawn by the headless director (offscreen
// video, software renderer, 480 x 800). bench_frame measures it alone; other
// benchmarks run it in the same program to set their figures beside it.
#pragma once

#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace busy_scene {

inline bool Init_Director() {
  static bool ok = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::DirectorConfig cfg;
    cfg.headless = true;
    return engine::Director::instance().init(cfg);
  }();
  return ok;
}

inline std::string Write_Ball() {
  const std::string path = (std::filesystem::temp_directory_path() / "bench_frame_ball.png").string();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 120, 40, 255));
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

// rotated: every third sprite turned (SDL's slower triangle rasteriser).
inline std::unique_ptr<engine::Scene> Make(const std::string& ball, bool rotated) {
  auto scene = engine::Scene::create();
  for (int i = 0; i < 200; ++i) {
    auto s = engine::Sprite::create(ball);
    s->setPosition(engine::Vec2{static_cast<float>(20 + (i * 37) % 440), static_cast<float>(20 + (i * 53) % 760)});
    s->runAction(engine::RepeatForever(
        engine::Sequence({engine::MoveBy(0.5f, engine::Vec2{20, 10}), engine::MoveBy(0.5f, engine::Vec2{-20, -10})})));
    if (i % 2)
      s->runAction(engine::RepeatForever(engine::Sequence({engine::FadeTo(0.3f, 80), engine::FadeTo(0.3f, 255)})));
    if (rotated && i % 3 == 0) s->setRotation(static_cast<float>(i + 1));
    scene->addChild(std::move(s), i % 4);
  }
  for (int i = 0; i < 40; ++i) {
    auto l = engine::LabelTTF::create("Skor " + std::to_string(i * 100), "Arial", 18);
    l->setPosition(engine::Vec2{static_cast<float>(60 + (i % 4) * 110), static_cast<float>(40 + (i / 4) * 75)});
    l->runAction(engine::RepeatForever(engine::Sequence({engine::ScaleTo(0.4f, 1.2f), engine::ScaleTo(0.4f, 1.f)})));
    scene->addChild(std::move(l), 10);
  }
  return scene;
}

// The benchmark body: the scene's frames at 60 a second (everything moves,
// so every frame is drawn). The label_renders counter must stay 0.
inline void Run(benchmark::State& state, bool rotated) {
  if (!Init_Director()) {
    state.SkipWithError("no headless director");
    return;
  }
  engine::Director& d = engine::Director::instance();
  const std::string ball = Write_Ball();
  d.replaceScene(Make(ball, rotated));
  d.step(1.f / 60);  // the swap, and the labels' first (and only) render
  d.step(1.f / 60);
  const uint64_t rendersBefore = engine::LabelTTF::renderCount();
  uint64_t quads = 0;
  for (auto _ : state) {
    d.renderer()->resetStats();
    d.step(1.f / 60);
    quads += d.renderer()->quads();
  }
  state.counters["label_renders"] = static_cast<double>(engine::LabelTTF::renderCount() - rendersBefore);
  state.counters["quads_per_frame"] = static_cast<double>(quads) / static_cast<double>(state.iterations());
  d.replaceScene(engine::Scene::create());
  d.step(0.f);
  engine::TextureCache::instance().removeAll();
  std::filesystem::remove(ball);
}

}  // namespace busy_scene
