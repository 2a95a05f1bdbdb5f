// Grade lookup, the login reset and the item catalogues of g_Info.
#include "data/Info.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "data/Game_State.h"

namespace {

// Stands in for a real sprite and records the call. The fields start at -1, which none of the
// expected cells contains, so a value that was never set is told apart from a cell at 0.
struct Recorded_Sprite : Grade_Sprite {
  int calls = 0, texture = -1, x = -1, y = -1, w = -1, h = -1;
  void Set_Grade_Picture(int t, int px, int py, int pw, int ph) override {
    ++calls;
    texture = t, x = px, y = py, w = pw, h = ph;
  }
};

class GradeTable : public ::testing::Test {
 protected:
  void SetUp() override { g_Reset_All_Records(); }
  void TearDown() override { g_Reset_All_Records(); }

  // Grades with the given thresholds, name texts 500, 501, ...
  void Fill(const std::vector<int>& thresholds, int per_badge) {
    // A failed ASSERT returns from this helper only, so the calling test goes on with the table it
    // had before.
    ASSERT_TRUE(g_Info.Allocate_Grades(static_cast<int>(thresholds.size())));
    for (size_t i = 0; i < thresholds.size(); ++i) {
      g_Info.m_pGrade[i].m_Threshold = thresholds[i];
      g_Info.m_pGrade[i].m_Name_Text = 500 + static_cast<int>(i);
    }
    // Has to follow the loop, because each entry takes its next threshold from the entry after it.
    g_Info.Fill_Next_Thresholds();
    g_Info.m_Grades_Per_Badge = per_badge;
  }
  // The distance from the start of the table is the entry's index, and -1 stands for no entry.
  int Entry_Of(const Grade_Info* g) const { return g ? static_cast<int>(g - g_Info.m_pGrade.get()) : -1; }
};

// A threshold is the highest value of its grade: 10 still gives entry 0, 11 gives entry 1, and 29
// gives entry 2 because 30 is the first threshold not below it. Values above 40 stay at the last
// entry.
TEST_F(GradeTable, FindsFirstThresholdAtLeastValueElseLast) {
  Fill({10, 20, 30, 40}, 1);
  struct Case {
    int value;
    int entry;
  } cases[] = {
      {-5, 0}, {0, 0}, {10, 0}, {11, 1}, {20, 1}, {29, 2}, {40, 3}, {41, 3}, {1000000, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Entry_Of(g_Info.Get_Grade(c.value, nullptr)), c.entry) << "value " << c.value;
  }
}

TEST_F(GradeTable, NextThresholdIsTheFollowingOneAndTheLastRepeatsItsOwn) {
  Fill({10, 20, 30}, 1);
  EXPECT_EQ(g_Info.m_pGrade[0].m_Next_Threshold, 20);
  EXPECT_EQ(g_Info.m_pGrade[1].m_Next_Threshold, 30);
  EXPECT_EQ(g_Info.m_pGrade[2].m_Next_Threshold, 30);
}

// The badge is the entry divided by the entries per badge, rounded down, and the cells are 48 wide
// and high, five to a row. Entry 13 with 2 per badge is badge 6: row 1, column 1, so x and y are
// both 48. Entry 7 with 3 per badge is badge 2 at x 96.
TEST_F(GradeTable, SpriteGetsTheBadgeCellOfTheEntry) {
  std::vector<int> thresholds;
  for (int i = 0; i < 40; ++i) thresholds.push_back(i * 10);
  struct Case {
    int per_badge;
    int entry;
    int x;
    int y;
  } cases[] = {
      {3, 7, 96, 0},    // badge 2
      {1, 0, 0, 0},     // badge 0
      {1, 4, 192, 0},   // last cell of the first row
      {1, 5, 0, 48},    // first cell of the second row
      {2, 13, 48, 48},  // badge 6
      {0, 6, 48, 48},   // 0 per badge behaves as 1
  };
  for (const auto& c : cases) {
    Fill(thresholds, c.per_badge);
    Recorded_Sprite sprite;
    // The thresholds are multiples of 10, so entry times 10 hits the threshold of that entry
    // exactly.
    const Grade_Info* g = g_Info.Get_Grade(c.entry * 10, &sprite);
    EXPECT_EQ(Entry_Of(g), c.entry);
    EXPECT_EQ(sprite.calls, 1);
    EXPECT_EQ(sprite.texture, GRADE_BADGE_TEXTURE);
    EXPECT_EQ(sprite.x, c.x) << "per badge " << c.per_badge << " entry " << c.entry;
    EXPECT_EQ(sprite.y, c.y) << "per badge " << c.per_badge << " entry " << c.entry;
    EXPECT_EQ(sprite.w, 48);
    EXPECT_EQ(sprite.h, 48);
  }
}

TEST_F(GradeTable, EmptyTableReturnsNoneAndLeavesTheSpriteAlone) {
  Recorded_Sprite sprite;
  EXPECT_EQ(g_Info.Get_Grade(5, &sprite), nullptr);
  EXPECT_EQ(sprite.calls, 0);
  // A size of 0 is accepted and gives an empty table, which must behave like one never allocated.
  ASSERT_TRUE(g_Info.Allocate_Grades(0));
  EXPECT_EQ(g_Info.Get_Grade(5, &sprite), nullptr);
  EXPECT_EQ(sprite.calls, 0);
}

TEST_F(GradeTable, RefusedSizeKeepsTheTable) {
  Fill({10, 20}, 1);
  EXPECT_FALSE(g_Info.Allocate_Grades(-1));
  // An upper bound applies besides the one against negative sizes. Both are checked before the old
  // table is given up, so the lookup of 15 still finds entry 1.
  EXPECT_FALSE(g_Info.Allocate_Grades(65537));
  EXPECT_EQ(g_Info.m_Grade_Count, 2);
  EXPECT_EQ(Entry_Of(g_Info.Get_Grade(15, nullptr)), 1);
}

// Shared by the test of a fresh record and the test of the reset, so both are held to the same
// values.
void Expect_Initial_Info(const Info& info) {
  EXPECT_EQ(info.m_Day_Night, 0);
  EXPECT_STREQ(info.m_Link_Store, "");
  EXPECT_EQ(info.m_iap_Result.load(), -1);
  EXPECT_EQ(info.m_Sound_Effect_On, 1);
  EXPECT_EQ(info.m_Music_On, 1);
  EXPECT_EQ(info.m_OX_Room_Capacity, 10);
  EXPECT_EQ(info.m_Grade_Count, 0);
  for (const auto& flag : info.m_Ad_Flag) EXPECT_EQ(flag.load(), 0);
}

TEST(InfoRecord, InitialValues) {
  // Built exactly as g_Info is, and never reset.
  const auto fresh = std::make_unique<Info>();
  Expect_Initial_Info(*fresh);
}

TEST(InfoRecord, ResetAllRestoresTheInitialValues) {
  g_Info.m_Day_Night = 1;
  std::snprintf(g_Info.m_Link_Store, sizeof g_Info.m_Link_Store, "%s", "https://store.example/x");
  g_Info.m_iap_Result = 2;
  g_Info.m_Sound_Effect_On = 0;
  g_Info.m_Music_On = 0;
  g_Info.m_OX_Room_Capacity = 30;
  ASSERT_TRUE(g_Info.Allocate_Grades(3));
  for (auto& flag : g_Info.m_Ad_Flag) flag = 1;
  g_Reset_All_Records();
  Expect_Initial_Info(g_Info);
}

// Info::Reset is narrower than g_Reset_All_Records: it clears the shop and the running purchase
// but leaves settings such as music and room capacity alone. Each shop array gets a value of its
// own, none of them 0, so an array left out shows up by its number.
TEST(InfoRecord, ResetClearsShopAndPurchaseButKeepsTheRest) {
  g_Reset_All_Records();
  for (int r = 0; r < SHOP_PACK_COUNT; ++r) {
    g_Info.m_Shop_Money_Amount[r] = 1;
    g_Info.m_Shop_Heart_Amount[r] = 2;
    g_Info.m_Shop_Money_Price[r] = 3;
    g_Info.m_Shop_Heart_Price[r] = 4;
    g_Info.m_Shop_Unused_Word[r] = 5;
    g_Info.m_Shop_Jewel_Amount[r] = 6;
    g_Info.m_Shop_Unused_Float[r] = 7.5f;
    g_Info.m_Shop_Jewel_Price[r] = 8.5f;
  }
  g_Info.m_Purchase_Pending = 1;
  g_Info.m_iap_Result = 3;
  g_Info.m_Store_Ready = 1;
  g_Info.m_Music_On = 0;
  g_Info.m_OX_Room_Capacity = 30;

  g_Info.Reset();

  for (int r = 0; r < SHOP_PACK_COUNT; ++r) {
    EXPECT_EQ(g_Info.m_Shop_Money_Amount[r], 0);
    EXPECT_EQ(g_Info.m_Shop_Heart_Amount[r], 0);
    EXPECT_EQ(g_Info.m_Shop_Money_Price[r], 0);
    EXPECT_EQ(g_Info.m_Shop_Heart_Price[r], 0);
    EXPECT_EQ(g_Info.m_Shop_Unused_Word[r], 0);
    EXPECT_EQ(g_Info.m_Shop_Jewel_Amount[r], 0);
    EXPECT_EQ(g_Info.m_Shop_Unused_Float[r], 0.0f);
    EXPECT_EQ(g_Info.m_Shop_Jewel_Price[r], 0.0f);
  }
  EXPECT_EQ(g_Info.m_Purchase_Pending.load(), 0);
  // The purchase result goes back to -1, not to 0 like the other purchase and shop fields.
  EXPECT_EQ(g_Info.m_iap_Result.load(), -1);
  // Store readiness is not part of a single purchase and stays set.
  EXPECT_EQ(g_Info.m_Store_Ready.load(), 1);
  EXPECT_EQ(g_Info.m_Music_On, 0);
  EXPECT_EQ(g_Info.m_OX_Room_Capacity, 30);
  // Needed because Reset has left the music off and the capacity at 30 on purpose, and both would
  // reach the next test.
  g_Reset_All_Records();
}

TEST(AvatarDataList, OwnsItsItemsAndRefusesImpossibleCounts) {
  Avatar_Data_List list;
  EXPECT_EQ(list.Get(0), nullptr);
  ASSERT_TRUE(list.Allocate(3));
  ASSERT_NE(list.Get(2), nullptr);
  // Marks an item, so the check after the refused calls can tell that the old items are still
  // there and were not replaced by new ones.
  list.Get(2)->m_Jewel_Price = 70;
  EXPECT_EQ(list.Get(3), nullptr);
  EXPECT_EQ(list.Get(-1), nullptr);
  // Refused counts return false and change nothing: the list still has 3 items, and the price of
  // 70 is intact.
  EXPECT_FALSE(list.Allocate(-4));
  EXPECT_FALSE(list.Allocate(Avatar_Data_List::COUNT_MAX + 1));
  EXPECT_EQ(list.Get_Count(), 3);
  EXPECT_EQ(list.Get(2)->m_Jewel_Price, 70);
  // After the release the list behaves like a new one, with a count of 0 and null for each index
  // asked.
  list.Release();
  EXPECT_EQ(list.Get_Count(), 0);
  EXPECT_EQ(list.Get(0), nullptr);
}

}  // namespace
