// Feeds arbitrary bytes to the "Text_Data.txt" loader and to g_Get_Line: every
// slot must stay NUL-terminated inside its 256 bytes, and line reading must
// end and stay inside its buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/Game_Log.h"
#include "data/GAME_TEXT.h"
#include "data/Text_Util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    g_Set_Log_Sink([](std::string_view) {});
    return true;
  }();
  (void)quiet;

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  GAME_TEXT table;
  table.Load_Text_Data(bytes);
  for (int i = 0; i < GAME_TEXT::TEXT_COUNT; ++i) {
    if (strnlen(table.Get_Text(i), GAME_TEXT::TEXT_SIZE) >= GAME_TEXT::TEXT_SIZE) std::abort();
  }

  char line[32];
  size_t pos = 0;
  size_t lines = 0;
  while (g_Get_Line(bytes.data(), bytes.size(), pos, line, sizeof line)) {
    if (std::strlen(line) >= sizeof line) std::abort();
    if (++lines > size + 1) std::abort();  // every call must move forward
  }
  return 0;
}
