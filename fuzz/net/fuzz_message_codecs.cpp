// Every message decoder on arbitrary frames, chosen by the frame's type.
//
// The input is a whole frame (header included). The decoder of its type must
// either refuse it or give a message that encodes and decodes again to the
// same value.
#include <stdlib.h>

#include <cstdint>

#include "base/Game_Log.h"
#include "net/messages/All_Codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (g_Set_Log_Sink([](std::string_view) {}), true);
  (void)quiet;
  PN_Packet p;
  p.CopyToBuffer(reinterpret_cast<const char*>(data), static_cast<int>(size));
  const auto check = [&](auto m) {
    if (!m.Decode(p)) return;
    PN_Packet again;
    if (!m.Encode(again)) return;  // a cut text may still not fit; nothing to compare
    decltype(m) back;
    if (!back.Decode(again) || !(back == m)) abort();
  };
  g_Wire_Visit(p.Get_Type(), check);
  // The same frame as the other room kind's entry message, when it is one.
  g_Wire_Visit(Quiz_Single_Codecs{}, p.Get_Type(), check);
  return 0;
}
