// One frame of a busy screen: 200 sprites and 40 TTF labels, all with running
// actions, stepped and drawn by the headless director (offscreen video,
// software renderer, 480 x 800). The goal is at most 3 ms per frame; the
// label_renders counter must stay 0 while the texts do not change.
// rotated:0 keeps every quad axis-aligned (SDL's rectangle blitters);
// rotated:1 turns every third sprite, which SDL draws with its slower
// triangle rasteriser.
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace {

bool initDirector() {
  static bool ok = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::DirectorConfig cfg;
    cfg.headless = true;
    return engine::Director::instance().init(cfg);
  }();
  return ok;
}

std::string writeBall() {
  const std::string path = (std::filesystem::temp_directory_path() / "bench_frame_ball.png").string();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 120, 40, 255));
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

void BM_Frame_200Sprites_40Labels(benchmark::State& state) {
  if (!initDirector()) {
    state.SkipWithError("no headless director");
    return;
  }
  engine::Director& d = engine::Director::instance();
  const bool rotated = state.range(0) != 0;  // every third sprite turned (the slow path)
  const std::string ball = writeBall();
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
  d.replaceScene(std::move(scene));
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
BENCHMARK(BM_Frame_200Sprites_40Labels)->ArgName("rotated")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
