// Feeds arbitrary bytes to the patch list parser, with and without sizes:
// the list stays within its bounds, and the record written for it reads back
// as the same names and versions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/Game_Log.h"
#include "data/Patch_List.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    g_Set_Log_Sink([](std::string_view) {});
    return true;
  }();
  (void)quiet;

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const bool with_sizes : {true, false}) {
    Patch_File_List list;
    const bool read = g_Parse_Patch_List(bytes, with_sizes, list);
    if (read != list.version_read) std::abort();
    if (!read && !list.files.empty()) std::abort();
    if (list.files.size() > static_cast<size_t>(PATCH_FILES_MAX)) std::abort();
    for (const Patch_File_Entry& e : list.files) {
      if (e.name.empty() || e.name.size() > static_cast<size_t>(PATCH_NAME_LENGTH_MAX)) std::abort();
      if (e.name.find('\t') != std::string::npos || e.name.find('\n') != std::string::npos) std::abort();
      if (!with_sizes && (e.size != 0 || e.value_3 != 0 || e.value_4 != 0)) std::abort();
    }
    if (!read) continue;

    const std::string record = g_Format_Patch_Check(list);
    Patch_File_List back;
    if (!g_Parse_Patch_List(record, false, back)) std::abort();
    if (back.version != list.version || back.files.size() != list.files.size()) std::abort();
    for (size_t i = 0; i < list.files.size(); ++i) {
      if (back.files[i].name != list.files[i].name || back.files[i].version != list.files[i].version) std::abort();
    }
  }
  return 0;
}
