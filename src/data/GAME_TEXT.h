// GAME_TEXT: the table of numbered texts every screen shows (the global g_TEXT).
//
// The table starts with the built-in texts (GAME_TEXT_Defaults.cpp) in slots
// 0-99 and 300-432; the patch can deliver "Text_Data.txt", which replaces or
// adds slots when the title's loading thread calls Init_Text:
//
//   Call_Alarm_Box(ALARM_TYPE_OK, g_TEXT.Get_Text(Text_Id::Disconnected_From_Server), 20);
//
// Text_Id.h names the slots the screens show; code passes those names, not
// bare numbers.
//
// 512 slots of 256 bytes; a text holds at most 255 bytes and is always
// NUL-terminated. Get_Text never fails: an index outside 0-511 gives "".
//
// Threads: Init_Text / Load_Text_Data write the slots in place without a
// lock, so they must not run while another thread reads texts (the title
// shows no table text while its loading thread runs). Nothing here needs the
// main thread or the engine.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

// One built-in text.
struct GAME_TEXT_DEFAULT {
  int m_Slot;
  const char* m_Text;  // UTF-8, '\n' for a line break
};

class GAME_TEXT {
 public:
  static constexpr int TEXT_COUNT = 512;
  static constexpr size_t TEXT_SIZE = 256;  // bytes per slot, NUL included
  // "Text_Data.txt" holds at most 512 texts of 255 bytes plus numbers, so a
  // file far above this is not a text file.
  static constexpr size_t MAX_FILE_BYTES = 1 << 20;

  GAME_TEXT();  // all slots zeroed, then the defaults filled in

  // Overlays "Text_Data.txt" of the data directory; a missing file keeps the
  // table as it is, silently. True when the file was read.
  bool Init_Text();

  // Overlays the contents of a "Text_Data.txt" held in memory. Lines with a
  // number outside 0-511, without a tab or without a number are skipped; a
  // text longer than 255 bytes is cut. True when the header was usable.
  bool Load_Text_Data(std::string_view data);

  // The text of slot `index`, or "" when the index is outside 0-511.
  const char* Get_Text(int index) const;

  // The built-in texts in slot order.
  static std::span<const GAME_TEXT_DEFAULT> Defaults();

 private:
  using Slot = std::array<char, TEXT_SIZE>;
  std::unique_ptr<Slot[]> m_Text;
};

extern GAME_TEXT g_TEXT;
