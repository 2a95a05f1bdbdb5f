// The shared-message decoders on arbitrary frames.
//
// The input is taken as a whole received frame (header included, as the
// queue hands it over) and given to every decoder in turn; the friend list
// is kept between runs so adds, removes and state changes meet each other.
// Afterwards the list must still be consistent: its count within 0..100 and
// every nickname terminated.
#include <stdlib.h>

#include <cstdint>
#include <cstring>

#include "base/Game_Log.h"
#include "data/Player_Info.h"
#include "net/Common_Messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (g_Set_Log_Sink([](std::string_view) {}), true);
  (void)quiet;
  PN_Packet p;
  p.CopyToBuffer(reinterpret_cast<const char*>(data), static_cast<int>(size));

  const Connect_Message c = g_Decode_Connect(p);
  // A seed is given exactly when the whole key message asks for one, and it is that message's seed.
  Msg_SC_Connect whole;
  const bool keyed = whole.Decode(p) && whole.m_Key_Flag == 1;
  if (c.m_Seed_Follows != keyed) abort();
  if (keyed && std::memcmp(c.m_Seed, whole.m_Seed, KEY_SEED_SIZE) != 0) abort();

  g_Process_Friend_Update(p);
  g_Process_Heart_Time(p);

  const Friend_List& list = g_PLAYER_INFO.m_Friend_List;
  if (list.m_Count < 0 || list.m_Count > FRIEND_MAX) abort();
  int used = 0;
  for (const auto& f : list.m_Friend) {
    if (strnlen(f.m_Nick, sizeof f.m_Nick) >= sizeof f.m_Nick) abort();
    if (f.m_Player_Index != -1) ++used;
  }
  if (used > FRIEND_MAX) abort();
  return 0;
}
