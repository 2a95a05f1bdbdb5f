// One frame of a busy screen: 200 sprites and 40 TTF labels, all with running
// actions, stepped and drawn by the headless director (offscreen video,
// software renderer, 480 x 800). The goal is at most 3 ms per frame; the
// label_renders counter must stay 0 while the texts do not change.
// rotated:0 keeps every quad axis-aligned (SDL's rectangle blitters);
// rotated:1 turns every third sprite, which SDL draws with its slower
// triangle rasteriser.
#include <benchmark/benchmark.h>

#include "Busy_Scene.h"

namespace {

void BM_Frame_200Sprites_40Labels(benchmark::State& state) { busy_scene::Run(state, state.range(0) != 0); }
BENCHMARK(BM_Frame_200Sprites_40Labels)->ArgName("rotated")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
