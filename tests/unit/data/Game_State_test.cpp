// The game state: its records are the ones the screens name, a reset gives
// every record its initial values again, and the settings a reset keeps stay.
#include "data/Game_State.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "data/GAME_TEXT.h"

namespace {

// One row per member of Game_State: how a session changes it and what it
// holds at program start. Checked on a freshly built state and on the
// program's state after a reset.
struct Record_Case {
  // Shown through SCOPED_TRACE, because the same checks run for all records and a failure would
  // otherwise not say which one.
  const char* name;
  // Must set values that differ from the initial ones. A field left at its initial value would
  // pass the reset tests even if the reset missed it.
  std::function<void()> change;  // on the program's state
  // Takes the state as a parameter, so the same checks serve a freshly built state and the
  // program's own.
  std::function<void(const Game_State&)> expect_initial;
  // Left empty for records that only g_Reset_All_Records resets. An empty std::function tests as
  // false, and the test of the own resets passes over it.
  std::function<void()> own_reset;  // the record's own reset, if it has one
};

const Record_Case kRecords[] = {
    {"g_Info",
     [] {
       // Music starts switched on, so the change is to 0. Setting it to 1 would prove nothing.
       g_Info.m_Music_On = 0;
       g_Info.m_Shop_Money_Price[2] = 7;
       g_Info.m_iap_Result = 3;
       g_Info.m_Ad_Flag[AD_FLAG_BANNER] = 1;
       std::strcpy(g_Info.m_Link_Notice, "http://x");
       // A failed ASSERT leaves only this lambda, not the test that called it. The failure is
       // still recorded and the test goes on.
       ASSERT_TRUE(g_Info.Allocate_Grades(3));
       ASSERT_TRUE(g_Info.m_Male_Item[2].Allocate(4));
     },
     [](const Game_State& s) {
       EXPECT_EQ(s.m_Info.m_Music_On, 1);
       EXPECT_EQ(s.m_Info.m_Sound_Effect_On, 1);
       EXPECT_EQ(s.m_Info.m_OX_Room_Capacity, 10);
       EXPECT_EQ(s.m_Info.m_Shop_Money_Price[2], 0);
       // Starts at -1 and not 0, so a reset that merely cleared the memory would fail here.
       EXPECT_EQ(s.m_Info.m_iap_Result.load(), -1);
       EXPECT_EQ(s.m_Info.m_Ad_Flag[AD_FLAG_BANNER].load(), 0);
       EXPECT_STREQ(s.m_Info.m_Link_Notice, "");
       EXPECT_EQ(s.m_Info.m_Grade_Count, 0);
       EXPECT_EQ(s.m_Info.m_Male_Item[2].Get_Count(), 0);
     },
     [] { g_Info.Restore_Initial(); }},
    {"g_PLAYER_INFO",
     [] {
       g_PLAYER_INFO.m_Player_Index = 12;
       g_PLAYER_INFO.m_Age = 40;
       g_PLAYER_INFO.m_Alive_Time = 3;
       g_PLAYER_INFO.s_My_Profile = 1;
       Friend_Info f;
       f.m_Player_Index = 5;
       // Adding a friend changes both the count and an entry, and the checks look at both.
       ASSERT_TRUE(g_PLAYER_INFO.m_Friend_List.Add(f));
     },
     [](const Game_State& s) {
       EXPECT_EQ(s.m_Player.m_Player_Index, -1);
       EXPECT_EQ(s.m_Player.m_Age, 10);
       EXPECT_EQ(s.m_Player.m_Alive_Time, 20);
       EXPECT_EQ(s.m_Player.s_My_Profile.load(), 0);
       EXPECT_EQ(s.m_Player.m_Friend_List.m_Count, 0);
       // Goes over the whole array and not just m_Count entries, since the count is 0 by then.
       // Unused entries hold the index -1.
       for (const auto& f : s.m_Player.m_Friend_List.m_Friend) EXPECT_EQ(f.m_Player_Index, -1);
     },
     [] { g_PLAYER_INFO.Restore_Initial(); }},
    {"g_ACCOUNT_INFO",
     [] {
       std::strcpy(g_ACCOUNT_INFO.m_ID, "a@b.c");
       std::strcpy(g_ACCOUNT_INFO.m_PW, "secret");
       std::strcpy(g_ACCOUNT_INFO.m_PW_Re, "secret");
       g_ACCOUNT_INFO.m_Gender = 1;
       g_ACCOUNT_INFO.m_Area1 = 3;
       g_ACCOUNT_INFO.m_Login_Step = 3;
       g_ACCOUNT_INFO.m_Login_Type = 2;
     },
     [](const Game_State& s) {
       EXPECT_STREQ(s.m_Account.m_ID, "");
       EXPECT_STREQ(s.m_Account.m_PW, "");
       EXPECT_STREQ(s.m_Account.m_PW_Re, "");
       EXPECT_EQ(s.m_Account.m_Gender, 2);
       EXPECT_EQ(s.m_Account.m_Year, 0);
       EXPECT_EQ(s.m_Account.m_Area1, 34);
       EXPECT_EQ(s.m_Account.m_Area2, 0);
       EXPECT_EQ(s.m_Account.m_Player_Index, 0);
       EXPECT_EQ(s.m_Account.m_Login_Step.load(), 0);
       EXPECT_EQ(s.m_Account.m_Login_Type.load(), 0);
     },
     [] { g_ACCOUNT_INFO.Restore_Initial(); }},
    {"g_PUSH_INFO", [] { ASSERT_TRUE(g_PUSH_INFO.Set_Token("token")); },
     [](const Game_State& s) {
       EXPECT_EQ(s.m_Push.m_State.load(), PUSH_STATE_NONE);
       // The length is checked besides the text, so the two cannot disagree after a reset.
       EXPECT_EQ(s.m_Push.Get_Token_Length(), 0u);
       EXPECT_STREQ(s.m_Push.m_Token, "");
     },
     [] { g_PUSH_INFO.Restore_Initial(); }},
    {"g_EVENT_INFO",
     [] {
       g_EVENT_INFO.m_Jewel_Bonus = 20;
       g_EVENT_INFO.m_Review_Jewel = 3;
     },
     [](const Game_State& s) {
       EXPECT_EQ(s.m_Event.m_Attendance_Jewel, 0);
       EXPECT_EQ(s.m_Event.m_Review_Jewel, 0);
       EXPECT_EQ(s.m_Event.m_Coupon_Switch, 0);
       EXPECT_EQ(s.m_Event.m_Jewel_Bonus, 0);
     },
     [] { g_EVENT_INFO.Restore_Initial(); }},
    {"g_NOTICE_TEXT_INFO",
     [] {
       g_NOTICE_TEXT_INFO.m_Count = 2;
       g_NOTICE_TEXT_INFO.m_Index = 1;
       std::strcpy(g_NOTICE_TEXT_INFO.m_Notice[0], "Halo");
     },
     [](const Game_State& s) {
       EXPECT_EQ(s.m_Notice_Text.m_Count, 0);
       EXPECT_EQ(s.m_Notice_Text.m_Index, 0);
       EXPECT_STREQ(s.m_Notice_Text.m_Notice[0], "");
     },
     [] { g_NOTICE_TEXT_INFO.Restore_Initial(); }},
    {"g_PRESENT_INFO",
     [] {
       g_PRESENT_INFO.m_Player_Index = 44;
       std::strcpy(g_PRESENT_INFO.m_Nick, "Rina");
     },
     [](const Game_State& s) {
       EXPECT_EQ(s.m_Present.m_Player_Index, -1);
       EXPECT_STREQ(s.m_Present.m_Nick, "");
     },
     [] { g_PRESENT_INFO.Reset(); }},
    {"g_SERVER_INFO",
     [] {
       g_SERVER_INFO[2].m_ID = 5;
       // The initial status is 1, so 0 is the changed value here.
       g_SERVER_INFO[2].m_Status = 0;
       g_SERVER_INFO[1].m_Port = 5;
       g_SERVER_INFO_Count_Max = 3;
     },
     [](const Game_State& s) {
       // All servers are checked, including those the change did not touch, because a reset writes
       // the default address and port into each of them.
       for (const auto& e : s.m_Server) {
         EXPECT_EQ(e.m_ID, 0);
         EXPECT_EQ(e.m_Status, 1);
         EXPECT_STREQ(e.m_Address, "127.0.0.1");
         EXPECT_EQ(e.m_Port, 40000);
       }
       EXPECT_EQ(s.m_Server_Count_Max, 0);
     },
     {}},
    {"g_SERVER_CHANNEL_INFO",
     [] {
       g_SERVER_CHANNEL_INFO[3].m_Users = 8;
       g_SERVER_CHANNEL_INFO[0].m_Open = 1;
       std::strcpy(g_SERVER_CHANNEL_INFO[0].m_Name, "Ch 1");
       g_SERVER_CHANNEL_Count_Max = 9;
       // No channel chosen is -1, since 0 is a valid channel number.
       g_SERVER_CHANNEL_Index = 4;
       g_SERVER_CHANNEL_Show = CHANNEL_SHOW_DONE;
     },
     [](const Game_State& s) {
       for (const auto& c : s.m_Channel) {
         EXPECT_EQ(c.m_Channel, 0);
         EXPECT_STREQ(c.m_Name, "");
         EXPECT_EQ(c.m_Open, 0);
         EXPECT_EQ(c.m_Users, 0);
         EXPECT_EQ(c.m_Capacity, 0);
         EXPECT_STREQ(c.m_Address, "127.0.0.1");
         EXPECT_EQ(c.m_Port, 40000);
       }
       EXPECT_EQ(s.m_Channel_Count_Max, 0);
       EXPECT_EQ(s.m_Channel_Index, -1);
       EXPECT_EQ(s.m_Channel_Show, CHANNEL_SHOW_START);
     },
     {}},
    {"g_byKey, g_byOS_Version",
     [] {
       // Plain values outside the record classes. The second starts at 3, so it too needs more
       // than clearing.
       g_byKey = 77;
       g_byOS_Version = 9;
     },
     [](const Game_State& s) {
       EXPECT_EQ(s.m_byKey, 0);
       EXPECT_EQ(s.m_byOS_Version, 3);
     },
     {}},
    {"screen globals",
     [] {
       g_List_Scene_ID = 2;
       g_Shop_Tab_Index = 1;
       g_Quiz_Out = 1;
     },
     [](const Game_State& s) {
       EXPECT_EQ(s.m_List_Scene_ID, 0);
       EXPECT_EQ(s.m_Shop_Tab_Index, 0);
       EXPECT_EQ(s.m_Quiz_Out, 0);
     },
     {}},
};

class GameStateTest : public ::testing::Test {
 protected:
  // The records are global and other tests in the program may have changed them.
  void SetUp() override { g_Reset_All_Records(); }
  void TearDown() override {
    // Restores the default server before the reset, because the reset copies that default into the
    // server and channel records. In the other order the records would keep the address of the
    // last test, such as 10.1.2.3.
    ASSERT_TRUE(g_Set_Default_Server("127.0.0.1", 40000));
    g_Reset_All_Records();
  }
};

// Compares addresses, not values: a name that stood for a copy would hold equal values at first
// and then drift apart from the state.
TEST_F(GameStateTest, TheRecordNamesAreTheStatesMembers) {
  Game_State& s = g_Game_State();
  EXPECT_EQ(&g_Info, &s.m_Info);
  EXPECT_EQ(&g_PLAYER_INFO, &s.m_Player);
  EXPECT_EQ(&g_ACCOUNT_INFO, &s.m_Account);
  EXPECT_EQ(&g_PUSH_INFO, &s.m_Push);
  EXPECT_EQ(&g_EVENT_INFO, &s.m_Event);
  EXPECT_EQ(&g_NOTICE_TEXT_INFO, &s.m_Notice_Text);
  EXPECT_EQ(&g_PRESENT_INFO, &s.m_Present);
  EXPECT_EQ(&g_SERVER_INFO, &s.m_Server);
  EXPECT_EQ(&g_SERVER_INFO_Count_Max, &s.m_Server_Count_Max);
  EXPECT_EQ(&g_SERVER_CHANNEL_INFO, &s.m_Channel);
  EXPECT_EQ(&g_SERVER_CHANNEL_Count_Max, &s.m_Channel_Count_Max);
  EXPECT_EQ(&g_SERVER_CHANNEL_Index, &s.m_Channel_Index);
  EXPECT_EQ(&g_SERVER_CHANNEL_Show, &s.m_Channel_Show);
  EXPECT_EQ(&g_byKey, &s.m_byKey);
  EXPECT_EQ(&g_byOS_Version, &s.m_byOS_Version);
  EXPECT_EQ(&g_List_Scene_ID, &s.m_List_Scene_ID);
  EXPECT_EQ(&g_Shop_Tab_Index, &s.m_Shop_Tab_Index);
  EXPECT_EQ(&g_Quiz_Out, &s.m_Quiz_Out);
  // The size shows that the name stands for the whole array. For a pointer to the first server it
  // would be the size of a pointer.
  EXPECT_EQ(sizeof g_SERVER_INFO, sizeof(SERVER_INFO) * SERVER_INFO_MAX);
}

TEST_F(GameStateTest, AFreshStateHoldsTheInitialValues) {
  // Built on the heap so that the whole state does not have to fit on the stack.
  const auto fresh = std::make_unique<Game_State>();
  for (const auto& c : kRecords) {
    SCOPED_TRACE(c.name);
    c.expect_initial(*fresh);
  }
}

TEST_F(GameStateTest, ResetGivesEveryRecordItsInitialValues) {
  // Changes all records first, then resets once and checks them all, so a record that the single
  // reset forgets is found.
  for (const auto& c : kRecords) {
    SCOPED_TRACE(c.name);
    c.change();
  }
  g_Reset_All_Records();
  for (const auto& c : kRecords) {
    SCOPED_TRACE(c.name);
    c.expect_initial(g_Game_State());
  }
}

TEST_F(GameStateTest, ResetKeepsTheDefaultServerAndTheLoadedTexts) {
  ASSERT_TRUE(g_Set_Default_Server("10.1.2.3", 41000));
  ASSERT_TRUE(g_TEXT.Load_Text_Data("TEXT\t1\r\n7\tKept\r\n"));
  // Copied into a string, so the comparison after the reset is with the text as it was and not
  // with the table's own memory.
  const std::string kept_text = g_TEXT.Get_Text(7);
  // Without these changes the records would differ from the new default only by what the last
  // reset wrote. The odd ports must be replaced by 41000 along with the others.
  g_SERVER_INFO[1].m_Port = 5;
  g_SERVER_CHANNEL_INFO[4].m_Port = 6;

  g_Reset_All_Records();

  EXPECT_STREQ(g_Get_Default_Server_Address(), "10.1.2.3");
  for (const auto& e : g_SERVER_INFO) {
    EXPECT_STREQ(e.m_Address, "10.1.2.3");
    EXPECT_EQ(e.m_Port, 41000);
  }
  for (const auto& c : g_SERVER_CHANNEL_INFO) {
    EXPECT_STREQ(c.m_Address, "10.1.2.3");
    EXPECT_EQ(c.m_Port, 41000);
  }
  EXPECT_EQ(g_TEXT.Get_Text(7), kept_text);
  // A reset keeps loaded texts, so the fixture's TearDown does not undo the overlay. Assigning a
  // new table brings the built-in texts back.
  g_TEXT = GAME_TEXT{};
}

TEST_F(GameStateTest, ARecordsOwnResetGivesItsInitialValues) {
  // The per-record resets the screens call build a fresh record as well.
  for (const auto& c : kRecords) {
    // The servers, the channels, the two key values and the screen globals have no reset of their
    // own.
    if (!c.own_reset) continue;
    SCOPED_TRACE(c.name);
    c.change();
    c.own_reset();
    c.expect_initial(g_Game_State());
  }
}

// A std::atomic can be neither copied nor assigned from another, and this wrapper allows both by
// copying the value. fetch_add returns the value from before the addition, so the result is 9
// while a then holds 10.
TEST_F(GameStateTest, AtomicFieldsCopyByValue) {
  Atomic_Field<int> a{4};
  Atomic_Field<int> b(a);
  EXPECT_EQ(b.load(), 4);
  a = 9;
  b = a;
  EXPECT_EQ(b.load(), 9);
  EXPECT_EQ(a.fetch_add(1), 9);
}

}  // namespace
