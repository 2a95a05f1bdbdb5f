// A full OX room as players see it: the real Scene_Room_OX built from the
// real resource pack and art, headless (offscreen, software renderer,
// 480 x 800), every seat of the room's capacity taken by a dressed avatar with
// a pet, half of them speaking in bubbles, and the chat window holding its
// lines. No connection: nothing arrives.
//   BM_Room_OX_Frame/drawn:1  a frame drawn whole (the picture declared lost);
//                             the goal: within twice the engine's reference frame
//   BM_Room_OX_Frame/drawn:0  an idle frame of the waiting room (a step of
//                             0 s; the goal: no allocation, nothing drawn)
//   BM_Room_OX_Frame_Parts    a drawn frame with every avatar drawn part by
//                             part instead of as its cached picture
//   BM_Frame_200Sprites_40Labels  the engine's reference frame, same run
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "../engine/Busy_Scene.h"
#include "../engine/Frame_Measure.h"
#include "Pack_Setup.h"
#include "data/Game_State.h"
#include "data/Info.h"
#include "data/Player_Info.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "rooms/Scene_Room_OX.h"

namespace {

bool Run_Room() {
  static bool ok = [] {
    if (!pack_setup::Install("bench_room_ox")) return false;
    Player_Info& me = g_PLAYER_INFO;
    std::snprintf(me.m_Nick, sizeof me.m_Nick, "%s", "Andi");
    me.m_Player_Index = 500;
    me.m_Money = 3400;
    engine::Director& d = engine::Director::instance();
    auto scene = Scene_Room_OX::scene();
    auto* room = dynamic_cast<Scene_Room_OX*>(scene->children().front().get());
    if (room == nullptr) return false;
    d.replaceScene(std::move(scene));
    d.step(0.f);

    const int seats = room->Get_Capacity();
    for (int seat = 0; seat < seats; ++seat) {
      unsigned char items[7], levels[7];
      pack_setup::Seat_Items(seat, items, levels);
      char name[24];
      std::snprintf(name, sizeof name, "Pemain%d", seat);
      const float x = 0.08f + 0.84f * static_cast<float>(seat) / static_cast<float>(seats);
      const float y = 0.2f + 0.05f * static_cast<float>(seat % 5);
      room->Player_Admin(seat, seat == 0);
      room->Player_Set(600 + seat, seat, seat == 0, name, 0, x, y, static_cast<unsigned char>(seat % 2), items);
      if (seat % 2 == 0) room->Player_CHAT(seat, "Ayo jawab yang benar!");
    }
    for (int line = 0; line < 5; ++line) room->Get_Chat_Window().Text_Add("Pemain1", "Halo semua, semangat!", 1);
    // Entry pops and bubbles grow to their size.
    for (int i = 0; i < 60; ++i) d.step(1.f / 60);
    return true;
  }();
  return ok;
}

void BM_Room_OX_Frame(benchmark::State& state) {
  pack_setup::Screen_Frames(state, Run_Room(), "no room (pack or art missing)");
}
BENCHMARK(BM_Room_OX_Frame)->ArgName("drawn")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Every avatar's root switched to cached pictures or not.
void Cache_Avatars(engine::Node& n, bool on) {
  if (n.name() == "Avatar_Root") n.setCachedPicture(on);
  for (const auto& c : n.children()) Cache_Avatars(*c, on);
}

// The drawn frame with the avatars drawn part by part (as before they were
// composed into cached pictures), for the comparison in the same run.
void BM_Room_OX_Frame_Parts(benchmark::State& state) {
  if (!Run_Room()) {
    state.SkipWithError("no room (pack or art missing)");
    return;
  }
  engine::Scene* scene = engine::Director::instance().runningScene();
  Cache_Avatars(*scene, false);
  frame_measure::Frames(state, true);
  Cache_Avatars(*scene, true);
}
BENCHMARK(BM_Room_OX_Frame_Parts)->Unit(benchmark::kMicrosecond);

// The engine's reference frame; registered last.
void BM_Frame_200Sprites_40Labels(benchmark::State& state) { pack_setup::Reference_Frame(state); }
BENCHMARK(BM_Frame_200Sprites_40Labels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
