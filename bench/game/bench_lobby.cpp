// The lobby at rest, as a player sees it after the login: the real Scene_Main
// built from the real resource pack (the local server's Quiz.Pac and the
// built art), with a composed avatar (eight parts, mirrored), the tabs and a
// friend list, drawn by the headless director (offscreen, software
// renderer, 480 x 800). No connection: nothing arrives, nothing is waited for.
//   BM_Lobby_Frame/drawn:1  a frame drawn whole (the picture declared lost)
//   BM_Lobby_Frame/drawn:0  an idle frame (a step of 0 s; the goal: no
//                           allocation, nothing drawn)
//   BM_Lobby_Live           frames at 60 a second with the breathing and the
//                           badges moving: drawn_per_frame says how many draw
//   BM_Frame_200Sprites_40Labels  the engine's reference frame, in the same
//                           run (a drawn lobby frame should cost no more)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "../engine/Busy_Scene.h"
#include "../engine/Frame_Measure.h"
#include "Pack_Setup.h"
#include "data/CResource.h"
#include "data/Game_State.h"
#include "data/Player_Info.h"
#include "lobby/Scene_Main.h"
#include "scene/Scene_Registry.h"

namespace {

// The lobby once per process; false (and a log line) when the pack or the art is missing.
bool Run_Lobby() {
  static bool ok = [] {
    if (!pack_setup::Install("bench_lobby")) return false;
    Player_Info& me = g_PLAYER_INFO;
    std::snprintf(me.m_Nick, sizeof me.m_Nick, "%s", "Andi");
    me.m_Player_Index = 500;
    me.m_Gender = 1;
    me.m_Money = 3400;
    me.m_Jewel = 12;
    me.s_Heart = 5;
    for (int part = 0; part < 7; ++part) me.m_Buy_Level[part] = 2;
    for (int i = 0; i < 12; ++i) {
      Friend_Info f;
      f.m_Player_Index = 600 + i;
      std::snprintf(f.m_Nick, sizeof f.m_Nick, "Teman%d", i);
      f.m_Online = static_cast<unsigned char>(i % 2);
      f.m_Gender = static_cast<unsigned char>(i % 2);
      f.m_Level = static_cast<unsigned char>(10 + i);
      me.m_Friend_List.Add(f);
    }
    g_List_Scene_ID = 1;  // from the title, as after a login
    engine::Director& d = engine::Director::instance();
    d.replaceScene(Scene_Main::scene());
    // The entry animations end.
    for (int i = 0; i < 180; ++i) d.step(1.f / 60);
    return true;
  }();
  return ok;
}

void BM_Lobby_Frame(benchmark::State& state) {
  pack_setup::Screen_Frames(state, Run_Lobby(), "no lobby (pack or art missing)");
}
BENCHMARK(BM_Lobby_Frame)->ArgName("drawn")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_Lobby_Live(benchmark::State& state) {
  if (!Run_Lobby()) {
    state.SkipWithError("no lobby (pack or art missing)");
    return;
  }
  if (!frame_measure::Counter_Works(state)) return;
  engine::Director& d = engine::Director::instance();
  const uint64_t before = d.drawnFrames();
  Counting_New::Start();
  for (auto _ : state) d.step(1.f / 60);
  const long allocations = Counting_New::Stop();
  const double n = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
  state.counters["drawn_per_frame"] = static_cast<double>(d.drawnFrames() - before) / n;
}
BENCHMARK(BM_Lobby_Live)->Unit(benchmark::kMicrosecond);

// The engine's reference frame; registered last.
void BM_Frame_200Sprites_40Labels(benchmark::State& state) { pack_setup::Reference_Frame(state); }
BENCHMARK(BM_Frame_200Sprites_40Labels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
