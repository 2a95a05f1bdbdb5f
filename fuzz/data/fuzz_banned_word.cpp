// Feeds arbitrary bytes to the "Banned_Word.txt" loader and the filter. The
// input is a word file, a NUL byte, then a text: the masked text must fit in
// exactly the text's own buffer and never get longer. The same text also goes
// through the nickname and password rules.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "base/Game_Log.h"
#include "data/BANNED_WORD.h"
#include "data/Input_Rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    g_Set_Log_Sink([](std::string_view) {});
    return true;
  }();
  (void)quiet;

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t split = bytes.find('\0');
  const std::string_view file = bytes.substr(0, split);
  const std::string_view text = split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1);

  BANNED_WORD filter;
  filter.Load_Banned_Word(file);
  if (filter.Get_Count() < 0 || filter.Get_Count() > BANNED_WORD::MAX_WORDS) std::abort();

  // Exactly sized, so any write past it is caught by the sanitizer.
  const size_t capacity = text.size() + 1;
  auto buffer = std::make_unique<char[]>(capacity);
  // An empty view may have no data pointer at all: memcpy and memcmp must not see it.
  if (!text.empty()) std::memcpy(buffer.get(), text.data(), text.size());
  buffer[text.size()] = '\0';
  const size_t before = std::strlen(buffer.get());
  const int found = filter.CHK_Text(buffer.get(), capacity);
  const size_t after = std::strlen(buffer.get());
  if (after > before) std::abort();
  if (found == 0 && before > 0 && std::memcmp(buffer.get(), text.data(), before) != 0) std::abort();

  const int id = ID_CHK(buffer.get(), 3, 21);
  const int pw = PW_CHK(buffer.get(), 6, 12);
  if (id < 0 || id > 3 || pw < 0 || pw > 4) std::abort();

  // A capacity shorter than the text: only that much is read and written.
  if (text.size() > 4) {
    auto small = std::make_unique<char[]>(4);
    std::memcpy(small.get(), text.data(), 4);
    filter.CHK_Text(small.get(), 4);
  }
  return 0;
}
