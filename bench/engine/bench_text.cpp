// Text layout and drawing as a label does it when its text changes: one
// measure (the content size) and one render of the same text and style.
// new_text:1 gives every iteration a text not seen before (a typing field,
// a ticking timer); new_text:0 shows texts seen before, which the layout cache
// answers. The emoji case draws a colour emoji strike scaled to the line.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/Text_Renderer.h"

namespace {

void BM_Label_Text_Change(benchmark::State& state, const char* base, float wrapWidth, int maxLines) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::TextStyle style;
  style.size = 18.f;
  style.wrapWidth = wrapWidth;
  style.box = engine::Size{wrapWidth, 0};
  style.maxLines = maxLines;
  const bool fresh = state.range(0) != 0;
  long i = 0;
  for (auto _ : state) {
    const std::string text = std::string(base) + std::to_string(fresh ? i : i % 8);
    ++i;
    const engine::TextMetrics m = engine::measureText(text, style);
    benchmark::DoNotOptimize(m);
    engine::SurfacePtr s(engine::renderText(text, style, SDL_Color{255, 255, 255, 255}));
    benchmark::DoNotOptimize(s.get());
  }
}

BENCHMARK_CAPTURE(BM_Label_Text_Change, short_line, "Room : ", 0.f, 0)->ArgName("new_text")->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(BM_Label_Text_Change, wrapped_help, "Jika lupa kata sandi, silakan kirim email ke bantuan@contoh.id ",
                  300.f, 0)
    ->ArgName("new_text")
    ->Arg(0)
    ->Arg(1);
BENCHMARK_CAPTURE(BM_Label_Text_Change, cut_nickname, "NamaPanggilanYangSangatPanjangSekali", 140.f, 1)
    ->ArgName("new_text")
    ->Arg(0)
    ->Arg(1);
BENCHMARK_CAPTURE(BM_Label_Text_Change, emoji_and_hangul, "Halo \xF0\x9F\x98\x80 \xED\x95\x9C\xEA\xB8\x80 ", 0.f, 0)
    ->ArgName("new_text")
    ->Arg(0)
    ->Arg(1);

// A text from the network may be one 2000-character word: it is broken
// between characters, line by line.
void BM_Long_Word_Wrapped(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::TextStyle style;
  style.size = 18.f;
  style.wrapWidth = 300.f;
  style.box = engine::Size{300.f, 0};
  long i = 0;
  for (auto _ : state) {
    const std::string text = std::string(2000, 'x') + std::to_string(i++);
    const engine::TextMetrics m = engine::measureText(text, style);
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_Long_Word_Wrapped)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
