// The named text slots: the blocks that screens index from their first entry
// hold their texts in the order the screens count them.
#include "data/Text_Id.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GAME_TEXT.h"

namespace {

struct Block_Case {
  const char* name;
  int first;
  std::vector<std::string> texts;  // first + 0, first + 1, ...
};

TEST(TextIdTest, BlocksHoldTheirTextsInOrderFromTheirFirstEntry) {
  const GAME_TEXT table;
  const Block_Case cases[] = {
      {"categories by category",
       Text_Id::Category_First,
       {"Sejarah", "Olahraga", "Seni Budaya", "Ilmu Pengetahuan", "Hiburan", "Sosial/Politik"}},
      {"attachment amounts by kind (gems, gold, hearts)", Text_Id::Gem_Amount_First, {"%d Gem", "%d Gold", "%d buah"}},
  };
  for (const Block_Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t i = 0; i < c.texts.size(); ++i) {
      EXPECT_EQ(table.Get_Text(c.first + static_cast<int>(i)), c.texts[i]) << "entry " << i;
    }
  }
}

}  // namespace
