// Feeds arbitrary bytes to the resource pack loader, two ways: as a whole
// pack file (header, offsets, sizes), and, when the first byte is 'T', as
// the texts of the five entries (split at form feeds) packed by the writer,
// so the entry parsers get well-formed packs with hostile contents. The
// loader must stay inside its buffers and keep every count within bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/File_Path.h"
#include "base/Game_Log.h"
#include "data/Info.h"
#include "data/Resource_Catalogue.h"
#include "data/SH_Packing.h"

namespace {

void check(const Resource_Catalogue& catalogue, const Info& info, size_t input_size) {
  if (catalogue.Get_Named_Count() < 0 || catalogue.Get_Named_Count() > RESOURCE_SLOT_COUNT) std::abort();
  int named = 0;
  for (int i = 0; i < RESOURCE_SLOT_COUNT; ++i) {
    const std::string& p = catalogue.Get_Path(i);
    if (p.empty()) continue;
    ++named;
    const std::string name = p.substr(g_Get_Data_Dir().size());
    if (!g_Is_Plain_File_Name(name.c_str()) || name == "NONE") std::abort();
  }
  if (named != catalogue.Get_Named_Count()) std::abort();
  // Every item and grade has a line of its own in the input.
  for (int part = 0; part < AVATAR_PART_COUNT; ++part) {
    if (static_cast<size_t>(info.m_Male_Item[part].Get_Count()) > input_size) std::abort();
    if (static_cast<size_t>(info.m_Female_Item[part].Get_Count()) > input_size) std::abort();
  }
  if (info.m_Grade_Count < 0 || static_cast<size_t>(info.m_Grade_Count) > input_size) std::abort();
  if (info.m_Grade_Count > 0 && info.m_Grades_Per_Badge < 1) std::abort();
  for (int i = 0; i + 1 < info.m_Grade_Count; ++i)
    if (info.m_pGrade[i].m_Next_Threshold != info.m_pGrade[i + 1].m_Threshold) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    g_Set_Log_Sink([](std::string_view) {});
    g_Set_Data_Dir("/fuzz/data/");
    return true;
  }();
  (void)ready;

  std::string pack_bytes;
  if (size > 0 && data[0] == 'T') {
    std::vector<std::string> entries(1);
    for (size_t i = 1; i < size; ++i) {
      if (data[i] == '\f' && entries.size() < PACK_ENTRY_COUNT) {
        entries.emplace_back();
      } else {
        entries.back().push_back(static_cast<char>(data[i]));
      }
    }
    if (!g_Build_Pack(entries, pack_bytes)) std::abort();
  } else {
    pack_bytes.assign(reinterpret_cast<const char*>(data), size);
  }
  // An exact-size heap copy, so any read past the pack is caught.
  std::vector<char> exact(pack_bytes.begin(), pack_bytes.end());

  SH_Packing pack;
  pack.InitGetPacking_Memory(exact.data(), exact.size());
  if (pack.Get_Header().m_Count > pack.Get_Announced_Count()) std::abort();
  Info info;
  Resource_Catalogue catalogue;
  int reports = 0;
  catalogue.Load_Pack(pack, info, [&reports](const std::string&, const std::string&) { ++reports; });
  // At most one report per entry, plus the two count reports of entry 0
  // and the fourteen item-count reports of entries 1 and 2.
  if (reports > PACK_ENTRY_COUNT + 1 + 2 * AVATAR_PART_COUNT) std::abort();
  check(catalogue, info, size);
  return 0;
}
