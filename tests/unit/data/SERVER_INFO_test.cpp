// The default server setting and the server and channel tables.
#include "data/SERVER_INFO.h"

#include <gtest/gtest.h>

#include "data/Game_State.h"
#include "data/SERVER_CHANNEL_INFO.h"

namespace {

// Checks every row of both tables, since the default server is copied into servers and channels
// alike.
void Expect_Everywhere(const char* address, int port) {
  for (const auto& s : g_SERVER_INFO) {
    EXPECT_STREQ(s.m_Address, address);
    EXPECT_EQ(s.m_Port, port);
  }
  for (const auto& c : g_SERVER_CHANNEL_INFO) {
    EXPECT_STREQ(c.m_Address, address);
    EXPECT_EQ(c.m_Port, port);
  }
}

// Holds only while no earlier test in the process has set a default; the tests below leave theirs
// in place.
TEST(DefaultServer, IsLoopbackPort40000UntilSet) {
  Expect_Everywhere("127.0.0.1", 40000);
  EXPECT_STREQ(g_Get_Default_Server_Address(), "127.0.0.1");
  EXPECT_EQ(g_Get_Default_Server_Port(), 40000);
}

TEST(DefaultServer, SettingFillsBothTablesAndSurvivesReset) {
  ASSERT_TRUE(g_Set_Default_Server("10.1.2.3", 41000));
  Expect_Everywhere("10.1.2.3", 41000);
  // One row is changed by hand, so the reset must write the port again, and with 41000 rather than
  // the built-in 40000.
  g_SERVER_INFO[1].m_Port = 5;
  g_Reset_All_Records();
  Expect_Everywhere("10.1.2.3", 41000);
}

TEST(DefaultServer, SettingKeepsTheChosenChannel) {
  g_SERVER_CHANNEL_Index = 3;
  // Setting the server may rewrite address and port, but not the live data of a channel.
  g_SERVER_CHANNEL_INFO[0].m_Users = 12;
  ASSERT_TRUE(g_Set_Default_Server("10.0.0.9", 40000));
  EXPECT_EQ(g_SERVER_CHANNEL_Index, 3);
  EXPECT_EQ(g_SERVER_CHANNEL_INFO[0].m_Users, 12);
}

TEST(DefaultServer, RefusedValuesChangeNothing) {
  // Starts from a known setting, so that "unchanged" can be checked at the end.
  ASSERT_TRUE(g_Set_Default_Server("192.168.0.1", 40000));
  struct Case {
    // Each row has one bad argument beside a good one, which shows which of the two was refused.
    const char* address;
    int port;
  } cases[] = {
      {nullptr, 40000},
      {"", 40000},
      {"localhost", 40000},  // the connection takes dotted IPv4 only
      {"1.2.3", 40000},
      {"255.255.255.2555", 40000},  // 16 characters: does not fit the table
      {"192.168.000.001.", 40000},
      {"10.0.0.1", 0},
      {"10.0.0.1", 65536},
      {"10.0.0.1", -1},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(g_Set_Default_Server(c.address, c.port)) << (c.address ? c.address : "null");
  }
  Expect_Everywhere("192.168.0.1", 40000);
}

TEST(DefaultServer, LongestDottedAddressFits) {
  // The upper limits that are still accepted: 15 characters and port 65535.
  ASSERT_TRUE(g_Set_Default_Server("255.255.255.255", 65535));
  Expect_Everywhere("255.255.255.255", 65535);
}

}  // namespace
