// The control port's state dump: the shared records as JSON, never a secret.
#include "app/State_Json.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/ACCOUNT_INFO.h"
#include "data/Game_State.h"
#include "data/Global_Keys.h"
#include "data/PUSH_INFO.h"
#include "data/Player_Info.h"

namespace {

class StateJsonTest : public ::testing::Test {
 protected:
  void SetUp() override { g_Reset_All_Records(); }
  void TearDown() override { g_Reset_All_Records(); }
};

TEST_F(StateJsonTest, HoldsEverySectionTheControlPortNames) {
  const nlohmann::json state = g_State_To_Json();
  for (const char* section : {"player", "account", "info", "push", "channels", "events"})
    EXPECT_TRUE(state.contains(section)) << section;
}

TEST_F(StateJsonTest, PasswordsAndPushTokenNeverAppear) {
  std::strcpy(g_ACCOUNT_INFO.m_ID, "someone@example.com");
  std::strcpy(g_ACCOUNT_INFO.m_PW, "hunter2pw");
  std::strcpy(g_ACCOUNT_INFO.m_PW_Re, "hunter2re");
  ASSERT_TRUE(g_PUSH_INFO.Set_Token("push-token-abcdef"));

  const std::string dump = g_State_To_Json().dump();
  EXPECT_NE(dump.find("someone@example.com"), std::string::npos);
  EXPECT_EQ(dump.find("hunter2pw"), std::string::npos);
  EXPECT_EQ(dump.find("hunter2re"), std::string::npos);
  EXPECT_EQ(dump.find("push-token-abcdef"), std::string::npos);
  EXPECT_EQ(g_State_To_Json()["push"]["token_length"], 17);
}

TEST_F(StateJsonTest, SessionKeyIsLeftOut) {
  g_byKey = 0x5A;
  const nlohmann::json state = g_State_To_Json();
  ASSERT_TRUE(state["info"].is_object());
  EXPECT_FALSE(state["info"].contains("key"));
  EXPECT_TRUE(state["info"].contains("os_version"));  // the rest of info is still there
}

TEST_F(StateJsonTest, TextThatIsNotUtf8StillSerialises) {
  std::strcpy(g_PLAYER_INFO.m_Nick, "Budi\xB0\xA1");  // EUC-KR bytes from an old server
  EXPECT_NO_THROW((void)g_State_To_Json().dump());
}

}  // namespace
