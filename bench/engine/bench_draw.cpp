// Drawing costs of the parts that weigh most on a screen at rest, each with
// the engine's reference frame (200 sprites, 40 labels) beside it:
//   BM_Avatar_Parts: eight 128 x 256 avatar parts, unscaled or at the
//     breathing's 129 x 258, mirrored (as the lobby shows the avatar) or not;
//   BM_Full_Screen_Layer: a 480 x 800 colour layer, opaque or see-through.
// drawn:1 draws every frame whole; drawn:0 is an idle frame (nothing changed).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "Busy_Scene.h"
#include "Frame_Measure.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace {

// A part as the avatar's pictures are: see-through around an opaque figure.
std::string Write_Part() {
  const std::string path = (std::filesystem::temp_directory_path() / "bench_draw_part.png").string();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 128, 256, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  SDL_Rect body{24, 16, 80, 224};
  SDL_FillRect(s, &body, SDL_MapRGBA(s->format, 220, 170, 120, 255));
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

void BM_Avatar_Parts(benchmark::State& state) {
  if (!busy_scene::Init_Director()) {
    state.SkipWithError("no headless director");
    return;
  }
  const bool scaled = state.range(0) != 0, flipped = state.range(1) != 0, drawn = state.range(2) != 0;
  engine::Director& d = engine::Director::instance();
  const std::string part = Write_Part();
  auto scene = engine::Scene::create();
  for (int i = 0; i < 8; ++i) {
    auto s = engine::Sprite::create(part);
    s->setPosition(engine::Vec2{240, 440});
    s->setScale(scaled ? 129.f / 128.f : 1.f);
    s->setFlipX(flipped);
    scene->addChild(std::move(s), i);
  }
  d.replaceScene(std::move(scene));
  d.step(0.f);
  frame_measure::Frames(state, drawn);
  d.replaceScene(engine::Scene::create());
  d.step(0.f);
  engine::TextureCache::instance().removeAll();
  std::filesystem::remove(part);
}
BENCHMARK(BM_Avatar_Parts)
    ->ArgNames({"scaled", "flipped", "drawn"})
    ->ArgsProduct({{0, 1}, {0, 1}, {1}})
    ->Args({1, 1, 0})
    ->Unit(benchmark::kMicrosecond);

void BM_Full_Screen_Layer(benchmark::State& state) {
  if (!busy_scene::Init_Director()) {
    state.SkipWithError("no headless director");
    return;
  }
  const bool opaque = state.range(0) != 0;
  engine::Director& d = engine::Director::instance();
  auto scene = engine::Scene::create();
  scene->addChild(engine::LayerColor::create(engine::Color3B{255, 255, 255}, opaque ? 255 : 254));
  d.replaceScene(std::move(scene));
  d.step(0.f);
  frame_measure::Frames(state, true);
  d.replaceScene(engine::Scene::create());
  d.step(0.f);
}
BENCHMARK(BM_Full_Screen_Layer)->ArgName("opaque")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_Frame_200Sprites_40Labels(benchmark::State& state) { busy_scene::Run(state, false); }
BENCHMARK(BM_Frame_200Sprites_40Labels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
