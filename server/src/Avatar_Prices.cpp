/*
 * Reads both gender catalogues of a pack once and keeps only the prices, which later lookups serve
 * from memory.
 */
#include "Avatar_Prices.h"

#include <memory>

#include "base/Game_Log.h"
#include "data/Resource_Catalogue.h"

bool Avatar_Prices::Load(const std::string& pack_path) {
  auto info = std::make_unique<Info>();
  Resource_Catalogue catalogue;
  catalogue.Set_Count_Progress(false);  // the client's title counts its own loading
  // The callback only logs, so a bad entry does not by itself make Load return false.
  catalogue.Load(pack_path, *info, [&pack_path](const std::string&, const std::string&) {
    g_Log("server: item catalogue of %s: an entry is missing or malformed", pack_path.c_str());
  });
  // Each part's list is cleared before it is filled, so a second Load replaces the prices instead
  // of appending to them.
  const auto copy = [](const Avatar_Data_List(&lists)[AVATAR_PART_COUNT], Set& out) {
    for (int part = 0; part < AVATAR_PART_COUNT; ++part) {
      out[part].clear();
      for (int i = 0; i < lists[part].Get_Count(); ++i) {
        const Avatar_Data* d = lists[part].Get(i);
        out[part].push_back(Avatar_Price{d->m_Money_Price, d->m_Jewel_Price});
      }
    }
  };
  copy(info->m_Male_Item, m_Male);
  copy(info->m_Female_Item, m_Female);
  m_Loaded = catalogue.Entry_Read(PACK_ENTRY_MALE_ITEM) || catalogue.Entry_Read(PACK_ENTRY_FEMALE_ITEM);
  if (!m_Loaded) g_Log("server: no item catalogue in %s: avatar items are not sold", pack_path.c_str());
  return m_Loaded;
}

int Avatar_Prices::Count(int gender, int part) const {
  if (part < 0 || part >= AVATAR_PART_COUNT) return 0;
  return static_cast<int>(Set_Of(gender)[static_cast<std::size_t>(part)].size());
}

// Count is 0 for a bad part, so this one test covers both arguments. With 5 items, index 4 is
// found and 5 gives nullptr. The pointer refers into the vector and is invalid after another Load.
const Avatar_Price* Avatar_Prices::Get(int gender, int part, int index) const {
  if (index < 0 || index >= Count(gender, part)) return nullptr;
  return &Set_Of(gender)[static_cast<std::size_t>(part)][static_cast<std::size_t>(index)];
}
