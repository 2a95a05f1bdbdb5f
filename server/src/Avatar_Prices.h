// Avatar_Prices: what the server needs of the resource pack's item
// catalogues to sell avatar items: per gender set and part, how many items
// there are and each one's money and jewel price (0 = not sold for it).
//
//   Avatar_Prices prices;
//   prices.Load(g_Http_Default_Patch_Dir() + "/Quiz.Pac");   // false: logged, nothing sold
//   const Avatar_Price* item = prices.Get(gender, part, index);   // nullptr outside the catalogue
//
// The same pack the clients download, read by the data library's reader, so
// server and client price an item alike. Used on the game loop's thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/Info.h"

struct Avatar_Price {
  int money = 0;   // 0 = not sold for money
  int jewels = 0;  // 0 = not sold for jewels
};

class Avatar_Prices {
 public:
  // Reads the two item catalogues of the pack at `pack_path`, replacing what
  // was held. False (logged) when neither catalogue could be read.
  bool Load(const std::string& pack_path);
  bool Is_Loaded() const { return m_Loaded; }
  // Items of a part in the set of `gender` (non-zero: the male set); 0 for a
  // part outside 0 .. AVATAR_PART_COUNT - 1.
  int Count(int gender, int part) const;
  // The item, or nullptr for a part or index outside the catalogue.
  const Avatar_Price* Get(int gender, int part, int index) const;

 private:
  using Set = std::array<std::vector<Avatar_Price>, AVATAR_PART_COUNT>;
  const Set& Set_Of(int gender) const { return gender != 0 ? m_Male : m_Female; }

  Set m_Male;
  Set m_Female;
  bool m_Loaded = false;
};
