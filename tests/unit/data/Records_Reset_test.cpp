// Initial values of the small records and the reset of all records.
#include "data/Records_Reset.h"

#include <gtest/gtest.h>

#include <cstring>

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

void Expect_Initial() {
  EXPECT_STREQ(g_ACCOUNT_INFO.m_ID, "");
  EXPECT_STREQ(g_ACCOUNT_INFO.m_PW, "");
  EXPECT_STREQ(g_ACCOUNT_INFO.m_PW_Re, "");
  EXPECT_EQ(g_ACCOUNT_INFO.m_Gender, 2);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Year, 0);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Area1, 34);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Area2, 0);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Player_Index, 0);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Step.load(), 0);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Type.load(), 0);

  EXPECT_EQ(g_PUSH_INFO.m_State.load(), PUSH_STATE_NONE);
  EXPECT_EQ(g_PUSH_INFO.Get_Token_Length(), 0u);

  EXPECT_EQ(g_EVENT_INFO.m_Attendance_Jewel, 0);
  EXPECT_EQ(g_EVENT_INFO.m_Review_Jewel, 0);
  EXPECT_EQ(g_EVENT_INFO.m_Coupon_Switch, 0);
  EXPECT_EQ(g_EVENT_INFO.m_Jewel_Bonus, 0);

  EXPECT_EQ(g_NOTICE_TEXT_INFO.m_Count, 0);
  EXPECT_EQ(g_NOTICE_TEXT_INFO.m_Index, 0);
  EXPECT_STREQ(g_NOTICE_TEXT_INFO.m_Notice[0], "");

  EXPECT_EQ(g_PRESENT_INFO.m_Player_Index, -1);
  EXPECT_STREQ(g_PRESENT_INFO.m_Nick, "");

  EXPECT_EQ(g_byKey, 0);
  EXPECT_EQ(g_byOS_Version, 3);

  EXPECT_EQ(g_SERVER_CHANNEL_Count_Max, 0);
  EXPECT_EQ(g_SERVER_CHANNEL_Index, -1);
  EXPECT_EQ(g_SERVER_CHANNEL_Show, 0);
  for (const auto& c : g_SERVER_CHANNEL_INFO) {
    EXPECT_EQ(c.m_Channel, 0);
    EXPECT_STREQ(c.m_Name, "");
    EXPECT_EQ(c.m_Open, 0);
    EXPECT_EQ(c.m_Users, 0);
    EXPECT_EQ(c.m_Capacity, 0);
  }
  for (const auto& s : g_SERVER_INFO) EXPECT_EQ(s.m_ID, 0);
}

TEST(RecordsReset, NewRecordsStartWithTheSameValuesAsAReset) {
  // The globals are built with the same initialisers as these locals.
  const ACCOUNT_INFO account;
  EXPECT_EQ(account.m_Gender, 2);
  EXPECT_EQ(account.m_Area1, 34);
  EXPECT_EQ(account.m_Login_Step.load(), 0);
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
  EXPECT_EQ(player.m_Friend_List.m_Friend[99].m_Player_Index, -1);
  g_Reset_All_Records();
  Expect_Initial();
}

TEST(RecordsReset, ResetAllRestoresEveryRecord) {
  std::strcpy(g_ACCOUNT_INFO.m_ID, "a@b.c");
  std::strcpy(g_ACCOUNT_INFO.m_PW, "secret");
  g_ACCOUNT_INFO.m_Login_Step = 3;
  g_ACCOUNT_INFO.m_Login_Type = 2;
  g_ACCOUNT_INFO.m_Area1 = 3;
  ASSERT_TRUE(g_PUSH_INFO.Set_Token("token"));
  g_EVENT_INFO.m_Jewel_Bonus = 20;
  g_NOTICE_TEXT_INFO.m_Count = 2;
  std::strcpy(g_NOTICE_TEXT_INFO.m_Notice[0], "Halo");
  g_PRESENT_INFO.m_Player_Index = 44;
  g_byKey = 77;
  g_SERVER_CHANNEL_Index = 4;
  g_SERVER_CHANNEL_Count_Max = 9;
  g_SERVER_CHANNEL_INFO[3].m_Users = 8;
  g_SERVER_INFO[2].m_ID = 5;
  g_PLAYER_INFO.m_Player_Index = 12;
  g_PLAYER_INFO.m_Friend_List.m_Count = 4;
  g_Info.m_Music_On = 0;

  g_Reset_All_Records();

  Expect_Initial();
  EXPECT_EQ(g_PLAYER_INFO.m_Player_Index, -1);
  EXPECT_EQ(g_PLAYER_INFO.m_Friend_List.m_Count, 0);
  EXPECT_EQ(g_Info.m_Music_On, 1);
}

TEST(PresentInfo, ResetForgetsTheRecipient) {
  g_PRESENT_INFO.m_Player_Index = 9;
  std::strcpy(g_PRESENT_INFO.m_Nick, "Rina");
  g_PRESENT_INFO.Reset();
  EXPECT_EQ(g_PRESENT_INFO.m_Player_Index, -1);
  EXPECT_STREQ(g_PRESENT_INFO.m_Nick, "");
}

}  // namespace
