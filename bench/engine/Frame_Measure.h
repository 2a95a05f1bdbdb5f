// Frame figures of the headless director for a scene that is running: CPU
// time per drawn frame (the picture is declared lost before each step, so the
// frame is drawn whole) or per idle frame (a step of 0 s: logic runs, the
// picture stays), with the allocations per frame counted.
//
// Includes support/Counting_New.h: use it in exactly one source file of a
// program (each benchmark program here is one file).
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "engine/Director.h"
#include "engine/Renderer.h"
#include "support/Counting_New.h"

namespace frame_measure {

// False (the benchmark skipped) when the counter would not see allocations.
inline bool Counter_Works(benchmark::State& state) {
  Counting_New::Start();
  auto* probe = new std::string(100, 'x');
  const long seen = Counting_New::Stop();
  delete probe;
  if (seen > 0) return true;
  state.SkipWithError("the allocation counter sees nothing");
  return false;
}

inline void Frames(benchmark::State& state, bool drawn) {
  if (!Counter_Works(state)) return;
  engine::Director& d = engine::Director::instance();
  d.step(0.f);  // settle: lists and caches at their size
  const uint64_t before = d.drawnFrames();
  d.renderer()->resetStats();
  Counting_New::Start();
  for (auto _ : state) {
    if (drawn) d.renderer()->invalidate();
    d.step(0.f);
  }
  const long allocations = Counting_New::Stop();
  const double n = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
  state.counters["drawn_per_frame"] = static_cast<double>(d.drawnFrames() - before) / n;
  state.counters["quads_per_frame"] = static_cast<double>(d.renderer()->quads()) / n;
}

}  // namespace frame_measure
