// A full team room of the multiple-choice game as players see it during a
// question: the real Scene_Room_Quiz built from the real resource pack and
// art, headless (offscreen, software renderer, 480 x 800), its four seats
// taken by dressed avatars with pets, two of them speaking in bubbles, the
// chat window holding its lines, a question with its four answers typed out.
// No connection: the question is handed to the room as the server's message.
//   BM_Room_Quiz_Frame/drawn:1  a frame drawn whole (the picture declared
//                               lost); the goal: within twice the engine's
//                               reference frame
//   BM_Room_Quiz_Frame/drawn:0  an idle frame (a step of 0 s; the goal: no
//                               allocation, nothing drawn)
//   BM_Frame_200Sprites_40Labels  the engine's reference frame, same run
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "../engine/Busy_Scene.h"
#include "../engine/Frame_Measure.h"
#include "Pack_Setup.h"
#include "data/Player_Info.h"
#include "net/PN_Packet.h"
#include "net/messages/Quiz_Codecs.h"
#include "rooms/Scene_Room_Quiz.h"

namespace {

bool Show_Question(Scene_Room_Quiz& room) {
  Msg_SC_Couple_Quiz m;
  m.m_State = WIRE_COUPLE_QUESTION;
  m.m_Seconds = 10;
  m.m_Number = 3;
  m.m_Question = "Siapakah presiden pertama Republik Indonesia?";
  m.m_Category = 0;
  const char* const answers[] = {"Soekarno", "Mohammad Hatta", "Soeharto", "B. J. Habibie"};
  for (int i = 0; i < WIRE_COUPLE_ANSWERS; ++i) m.m_Answers[i] = answers[i];
  PN_Packet p;
  if (!m.Encode(p)) return false;
  return room.Packet_Process_Screen(p, PT_SC_COUPLE_QUIZ);
}

bool Run_Room() {
  static bool ok = [] {
    if (!pack_setup::Install("bench_room_quiz")) return false;
    Player_Info& me = g_PLAYER_INFO;
    std::snprintf(me.m_Nick, sizeof me.m_Nick, "%s", "Andi");
    me.m_Player_Index = 500;
    me.m_Money = 3400;
    engine::Director& d = engine::Director::instance();
    auto scene = Scene_Room_Quiz::scene();
    auto* room = dynamic_cast<Scene_Room_Quiz*>(scene->children().front().get());
    if (room == nullptr) return false;
    d.replaceScene(std::move(scene));
    d.step(0.f);

    for (int seat = 0; seat < Scene_Room_Quiz::kSeats; ++seat) {
      unsigned char items[7], levels[7];
      pack_setup::Seat_Items(seat, items, levels);
      char name[24];
      std::snprintf(name, sizeof name, "Pemain%d", seat);
      room->Player_Set(600 + seat, seat, false, name, 5 + seat, static_cast<unsigned char>(seat % 2), items, levels);
      if (seat % 2 == 0) room->Player_CHAT(seat, "Ayo jawab yang benar!");
    }
    for (int line = 0; line < 5; ++line) room->Get_Chat_Window().Text_Add("Pemain1", "Halo semua, semangat!", 1);
    if (!Show_Question(*room)) return false;
    // The box lands, the question types itself out, the bubbles grow.
    for (int i = 0; i < 180; ++i) d.step(1.f / 60);
    return true;
  }();
  return ok;
}

void BM_Room_Quiz_Frame(benchmark::State& state) {
  pack_setup::Screen_Frames(state, Run_Room(), "no room (pack or art missing)");
}
BENCHMARK(BM_Room_Quiz_Frame)->ArgName("drawn")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The engine's reference frame; registered last.
void BM_Frame_200Sprites_40Labels(benchmark::State& state) { pack_setup::Reference_Frame(state); }
BENCHMARK(BM_Frame_200Sprites_40Labels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
