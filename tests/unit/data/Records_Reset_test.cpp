// Initial values of the small records and the reset of all records.
#include "data/Records_Reset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <span>

#include "data/ACCOUNT_INFO.h"
#include "data/EVENT_INFO.h"
#include "data/Global_Keys.h"
#include "data/Info.h"
#include "data/NOTICE_TEXT_INFO.h"
#include "data/PUSH_INFO.h"
#include "data/Player_Info.h"
#include "data/Present_Info.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "data/SERVER_INFO.h"

namespace {

// The values every record starts with, checked on whichever instances are
// given: freshly constructed locals, or the globals after a reset.
void Expect_Initial_Records(const ACCOUNT_INFO& account, const PUSH_INFO& push, const EVENT_INFO& event,
                            const Notice_Text_Info& notice, const Present_Info& present,
                            std::span<const SERVER_CHANNEL_INFO> channels,
                            std::span<const SERVER_INFO> servers) {
  // EXPECT_STREQ compares up to the terminator, so an empty field means its first byte is 0; bytes
  // behind it are not looked at.
  EXPECT_STREQ(account.m_ID, "");
  EXPECT_STREQ(account.m_PW, "");
  EXPECT_STREQ(account.m_PW_Re, "");
  // Gender 2 and first area 34 are nonzero starting values, so a reset that just zeroed the record
  // would fail here.
  EXPECT_EQ(account.m_Gender, 2);
  EXPECT_EQ(account.m_Year, 0);
  EXPECT_EQ(account.m_Area1, 34);
  EXPECT_EQ(account.m_Area2, 0);
  EXPECT_EQ(account.m_Player_Index, 0);
  EXPECT_EQ(account.m_Login_Step.load(), 0);
  EXPECT_EQ(account.m_Login_Type.load(), 0);

  EXPECT_EQ(push.m_State.load(), PUSH_STATE_NONE);
  EXPECT_EQ(push.Get_Token_Length(), 0u);

  EXPECT_EQ(event.m_Attendance_Jewel, 0);
  EXPECT_EQ(event.m_Review_Jewel, 0);
  EXPECT_EQ(event.m_Coupon_Switch, 0);
  EXPECT_EQ(event.m_Jewel_Bonus, 0);

  EXPECT_EQ(notice.m_Count, 0);
  EXPECT_EQ(notice.m_Index, 0);
  EXPECT_STREQ(notice.m_Notice[0], "");

  // This record starts at -1 while the account's player index starts at 0, so the two cannot share
  // one blanket fill.
  EXPECT_EQ(present.m_Player_Index, -1);
  EXPECT_STREQ(present.m_Nick, "");

  // Addresses and ports are left out on purpose. A reset keeps the server set through
  // g_Set_Default_Server, so their values depend on what ran before in the same process.
  for (const auto& c : channels) {
    EXPECT_EQ(c.m_Channel, 0);
    EXPECT_STREQ(c.m_Name, "");
    EXPECT_EQ(c.m_Open, 0);
    EXPECT_EQ(c.m_Users, 0);
    EXPECT_EQ(c.m_Capacity, 0);
  }
  for (const auto& e : servers) EXPECT_EQ(e.m_ID, 0);
}

// Checks the globals after a reset. The player record and g_Info are not part of it; a test that
// changes them has to check them itself.
void Expect_Initial() {
  Expect_Initial_Records(g_ACCOUNT_INFO, g_PUSH_INFO, g_EVENT_INFO, g_NOTICE_TEXT_INFO, g_PRESENT_INFO,
                         g_SERVER_CHANNEL_INFO, g_SERVER_INFO);
  EXPECT_EQ(g_byKey, 0);
  EXPECT_EQ(g_byOS_Version, 3);

  EXPECT_EQ(g_SERVER_CHANNEL_Count_Max, 0);
  // 0 is a valid index into the channel table, so the starting value has to lie outside it.
  EXPECT_EQ(g_SERVER_CHANNEL_Index, -1);
  EXPECT_EQ(g_SERVER_CHANNEL_Show, 0);
}

TEST(RecordsReset, NewRecordsStartWithTheSameValuesAsAReset) {
  // The globals are built with the same initialisers as these locals, so the
  // locals show what a record starts with before anything resets it.
  const ACCOUNT_INFO account;
  EXPECT_EQ(account.m_Gender, 2);
  EXPECT_EQ(account.m_Area1, 34);
  EXPECT_EQ(account.m_Login_Step.load(), 0);
  // A const object without an initialiser compiles only when its class has its own default
  // constructor or initialises its members, so these declarations also guard against members left
  // unset.
  const Present_Info present;
  EXPECT_EQ(present.m_Player_Index, -1);
  const SERVER_INFO server;
  EXPECT_STREQ(server.m_Address, "127.0.0.1");
  EXPECT_EQ(server.m_Port, 40000);
  const SERVER_CHANNEL_INFO channel;
  EXPECT_EQ(channel.m_Port, 40000);
  EXPECT_EQ(channel.m_Open, 0);
  const Player_Info player;
  EXPECT_EQ(player.m_Player_Index, -1);
  // An element far into the list is checked, so that initialising just the first friends is not
  // enough.
  EXPECT_EQ(player.m_Friend_List.m_Friend[99].m_Player_Index, -1);

  const auto push = std::make_unique<PUSH_INFO>();
  const auto event = std::make_unique<EVENT_INFO>();
  const auto notice = std::make_unique<Notice_Text_Info>();
  const auto channels = std::make_unique<SERVER_CHANNEL_INFO[]>(SERVER_CHANNEL_MAX);
  const auto servers = std::make_unique<SERVER_INFO[]>(SERVER_INFO_MAX);
  // The arrays are held by plain pointers without a length, so each span is built from a pointer
  // and the table's size constant.
  Expect_Initial_Records(account, *push, *event, *notice, present,
                         {channels.get(), SERVER_CHANNEL_MAX}, {servers.get(), SERVER_INFO_MAX});

  // A reset after the globals were changed gives them the same values again.
  g_ACCOUNT_INFO.m_Gender = 1;
  // Each value written here differs from its starting value, for example 9 against 3 for
  // g_byOS_Version; otherwise the checks after the reset would prove nothing.
  g_EVENT_INFO.m_Review_Jewel = 3;
  g_NOTICE_TEXT_INFO.m_Index = 2;
  g_SERVER_CHANNEL_INFO[0].m_Open = 1;
  g_SERVER_CHANNEL_Show = 2;
  g_byOS_Version = 9;
  g_Reset_All_Records();
  Expect_Initial();
}

TEST(RecordsReset, ResetAllRestoresEveryRecord) {
  std::strcpy(g_ACCOUNT_INFO.m_ID, "a@b.c");
  std::strcpy(g_ACCOUNT_INFO.m_PW, "secret");
  g_ACCOUNT_INFO.m_Login_Step = 3;
  g_ACCOUNT_INFO.m_Login_Type = 2;
  g_ACCOUNT_INFO.m_Area1 = 3;
  // A refused token would leave the length at 0, and the later check would pass without any reset,
  // so the test stops here in that case.
  ASSERT_TRUE(g_PUSH_INFO.Set_Token("token"));
  g_EVENT_INFO.m_Jewel_Bonus = 20;
  g_NOTICE_TEXT_INFO.m_Count = 2;
  std::strcpy(g_NOTICE_TEXT_INFO.m_Notice[0], "Halo");
  g_PRESENT_INFO.m_Player_Index = 44;
  g_byKey = 77;
  g_SERVER_CHANNEL_Index = 4;
  g_SERVER_CHANNEL_Count_Max = 9;
  // Rows 3 and 2 are changed rather than row 0, so the reset must go through the tables and not
  // just their first element.
  g_SERVER_CHANNEL_INFO[3].m_Users = 8;
  g_SERVER_INFO[2].m_ID = 5;
  g_PLAYER_INFO.m_Player_Index = 12;
  g_PLAYER_INFO.m_Friend_List.m_Count = 4;
  // Music starts switched on, so 0 is the changed value here and 1 the restored one.
  g_Info.m_Music_On = 0;

  g_Reset_All_Records();

  Expect_Initial();
  // Expect_Initial does not cover these two records, hence the separate checks.
  EXPECT_EQ(g_PLAYER_INFO.m_Player_Index, -1);
  EXPECT_EQ(g_PLAYER_INFO.m_Friend_List.m_Count, 0);
  EXPECT_EQ(g_Info.m_Music_On, 1);
}

// Calls the record's own Reset instead of the global one. Index and nick must go together, or the
// nick of an old recipient would stay beside an index of -1.
TEST(PresentInfo, ResetForgetsTheRecipient) {
  g_PRESENT_INFO.m_Player_Index = 9;
  std::strcpy(g_PRESENT_INFO.m_Nick, "Rina");
  g_PRESENT_INFO.Reset();
  EXPECT_EQ(g_PRESENT_INFO.m_Player_Index, -1);
  EXPECT_STREQ(g_PRESENT_INFO.m_Nick, "");
}

}  // namespace
