// The player record and its friend list.
#include "data/Player_Info.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "data/Game_State.h"

namespace {

// Builds an entry with a level and a worn item that are not zero, so a removal that forgets to
// clear them can be noticed.
Friend_Info Friend(int index, const char* nick) {
  Friend_Info f;
  f.m_Player_Index = index;
  std::strncpy(f.m_Nick, nick, sizeof f.m_Nick - 1);
  f.m_Level = 7;
  f.m_Wear_Item[6] = 9;
  return f;
}

// A free entry has index -1 and zeros elsewhere; for the nickname only the first byte is checked.
bool All_Free(const Friend_List& list) {
  for (const auto& f : list.m_Friend) {
    if (f.m_Player_Index != -1 || f.m_Nick[0] != 0 || f.m_Online || f.m_Gender || f.m_Level || f.m_Grade || f.m_Feel)
      return false;
    for (unsigned char w : f.m_Wear_Item)
      if (w) return false;
  }
  return true;
}

class FriendListTest : public ::testing::Test {
 protected:
  void SetUp() override { g_Reset_All_Records(); }
  // A reference to the list inside the global record, so the reset in SetUp and the changes made
  // by a test act on the same entries.
  Friend_List& list = g_PLAYER_INFO.m_Friend_List;
};

TEST_F(FriendListTest, ResetFreesEveryEntryAndASecondResetChangesNothing) {
  ASSERT_TRUE(list.Add(Friend(5, "Budi")));
  // Dirties an entry that holds no friend. Reset must clear every entry, not just those in use or
  // below the count.
  list.m_Friend[40].m_Gender = 1;
  list.Reset();
  EXPECT_TRUE(All_Free(list));
  EXPECT_EQ(list.m_Count, 0);
  Friend_List before = list;
  list.Reset();
  // Compares the raw bytes, so even the unused tail of a nickname must stay unchanged by the
  // second reset.
  EXPECT_EQ(std::memcmp(&before, &list, sizeof list), 0);
}

TEST_F(FriendListTest, AddTakesTheFirstFreeEntry) {
  ASSERT_TRUE(list.Add(Friend(5, "Budi")));
  ASSERT_TRUE(list.Add(Friend(6, "Sari")));
  // Removing 5 frees entry 0 and moves nothing: 6 stays in entry 1, and 7 then fills the gap.
  ASSERT_TRUE(list.Remove(5));
  ASSERT_TRUE(list.Add(Friend(7, "Eko")));
  EXPECT_EQ(list.m_Friend[0].m_Player_Index, 7);
  EXPECT_STREQ(list.m_Friend[0].m_Nick, "Eko");
  EXPECT_EQ(list.m_Friend[1].m_Player_Index, 6);
  EXPECT_EQ(list.m_Count, 2);
}

TEST_F(FriendListTest, AddWhenAllEntriesAreTakenIsDropped) {
  // Indexes from 1000 up differ from each other and from the 5 that is tried once the list is
  // full.
  for (int i = 0; i < FRIEND_MAX; ++i) ASSERT_TRUE(list.Add(Friend(1000 + i, "x")));
  EXPECT_EQ(list.m_Count, FRIEND_MAX);
  EXPECT_FALSE(list.Add(Friend(5, "late")));
  EXPECT_EQ(list.m_Count, FRIEND_MAX);
  EXPECT_EQ(list.Find(5), nullptr);
}

TEST_F(FriendListTest, TwoRemovesOfOnePlayerLowerTheCountOnce) {
  ASSERT_TRUE(list.Add(Friend(5, "Budi")));
  ASSERT_TRUE(list.Add(Friend(6, "Sari")));
  EXPECT_TRUE(list.Remove(5));
  EXPECT_FALSE(list.Remove(5));
  EXPECT_EQ(list.m_Count, 1);
  EXPECT_EQ(list.m_Friend[0].m_Player_Index, -1);
  EXPECT_EQ(list.m_Friend[0].m_Level, 0);
  EXPECT_EQ(list.m_Friend[0].m_Wear_Item[6], 0);
}

// Free entries carry -1 themselves, so a plain search for -1 would hit the first of them. Find,
// Remove and Add must refuse a negative index first.
TEST_F(FriendListTest, NegativeIndexNeverMatchesAFreeEntry) {
  EXPECT_EQ(list.Find(-1), nullptr);
  EXPECT_FALSE(list.Remove(-1));
  EXPECT_FALSE(list.Add(Friend(-1, "ghost")));
  EXPECT_EQ(list.m_Count, 0);
}

TEST_F(FriendListTest, CountNeverLeavesItsRangeWhenTheLoginCountWasWrong) {
  list.m_Count = 0;  // a login reply that sent entries but a count of 0
  // Written straight into the entry, past Add, so the count stays 0 while a friend exists. Remove
  // must still free the entry without taking the count to -1.
  list.m_Friend[3] = Friend(8, "Ani");
  EXPECT_TRUE(list.Remove(8));
  EXPECT_EQ(list.m_Count, 0);
}

// Shared by the next two tests, so a newly built record and a reset one are held to the same
// values. A default changed in only one of the two places fails a test.
void Expect_Initial_Player(const Player_Info& p) {
  EXPECT_EQ(p.m_Player_Index, -1);
  EXPECT_EQ(p.m_Age, 10);
  EXPECT_EQ(p.m_Alive_Time, 20.0f);
  EXPECT_EQ(p.s_Heart, 0);
  EXPECT_EQ(p.s_My_Profile.load(), 0);
  EXPECT_EQ(p.m_Friend_List.m_Count, 0);
  EXPECT_TRUE(All_Free(p.m_Friend_List));
  EXPECT_STREQ(p.m_Nick, "");
}

TEST(PlayerInfoRecord, InitialValues) {
  // Built exactly as g_PLAYER_INFO is, and never reset.
  const auto fresh = std::make_unique<Player_Info>();
  Expect_Initial_Player(*fresh);
}

// Changes plain numbers, the atomic profile state, the nickname and the nested friend list, since
// the reset has to reach all of these kinds. It also leaves the global record clean for later
// tests.
TEST(PlayerInfoRecord, ResetAllRestoresTheInitialValues) {
  Player_Info& p = g_PLAYER_INFO;
  p.m_Player_Index = 12;
  p.m_Age = 30;
  p.m_Alive_Time = 5.0f;
  p.s_Heart = 4;
  p.s_My_Profile = 1;
  ASSERT_TRUE(p.m_Friend_List.Add(Friend(5, "Budi")));
  std::snprintf(p.m_Nick, sizeof p.m_Nick, "%s", "Rina");
  g_Reset_All_Records();
  Expect_Initial_Player(p);
}

}  // namespace
