// The push token handed over from the host thread to the main thread.
#include "data/PUSH_INFO.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "data/Game_State.h"

namespace {

// All tests share the global g_PUSH_INFO, and its state decides whether a token is accepted, so
// each test starts and ends with a reset.
class PushInfoTest : public ::testing::Test {
 protected:
  void SetUp() override { g_Reset_All_Records(); }
  void TearDown() override { g_Reset_All_Records(); }
};

// 8091 bytes is the longest token taken. A longer one is refused whole, not cut, and leaves the
// state at PUSH_STATE_NONE; an empty token counts as received.
TEST_F(PushInfoTest, TokenOf8092BytesOrMoreIsNotTaken) {
  struct Case {
    size_t length;
    bool taken;
  } cases[] = {
      {0, true}, {1, true}, {8091, true}, {8092, false}, {9000, false},
  };
  for (const auto& c : cases) {
    // Without this reset the token of the previous row would still be waiting, and Set_Token would
    // refuse the next one whatever its length.
    g_Reset_All_Records();
    const std::string token(c.length, 'k');
    EXPECT_EQ(g_PUSH_INFO.Set_Token(token.c_str()), c.taken) << c.length;
    EXPECT_EQ(g_PUSH_INFO.m_State.load(), c.taken ? PUSH_STATE_RECEIVED : PUSH_STATE_NONE);
    EXPECT_EQ(g_PUSH_INFO.Get_Token_Length(), c.taken ? c.length : 0u);
  }
  EXPECT_FALSE(g_PUSH_INFO.Set_Token(nullptr));
}

// The state goes from none to received to reported. Only the received state lets Take_Token
// succeed, but the stored token stays, so its length is still 6 afterwards.
TEST_F(PushInfoTest, TakeReportsOnceAndMovesToState2) {
  char out[PUSH_TOKEN_SIZE];
  EXPECT_FALSE(g_PUSH_INFO.Take_Token(out, sizeof out));
  ASSERT_TRUE(g_PUSH_INFO.Set_Token("abc123"));
  ASSERT_TRUE(g_PUSH_INFO.Take_Token(out, sizeof out));
  EXPECT_STREQ(out, "abc123");
  EXPECT_EQ(g_PUSH_INFO.m_State.load(), PUSH_STATE_REPORTED);
  EXPECT_FALSE(g_PUSH_INFO.Take_Token(out, sizeof out));
  EXPECT_EQ(g_PUSH_INFO.Get_Token_Length(), 6u);
}

TEST_F(PushInfoTest, TokenWaitingToBeReportedIsNotOverwritten) {
  ASSERT_TRUE(g_PUSH_INFO.Set_Token("first"));
  EXPECT_FALSE(g_PUSH_INFO.Set_Token("second"));
  char out[64];
  ASSERT_TRUE(g_PUSH_INFO.Take_Token(out, sizeof out));
  EXPECT_STREQ(out, "first");
  // Once reported, a new token from the host is taken and reported again.
  ASSERT_TRUE(g_PUSH_INFO.Set_Token("second"));
  ASSERT_TRUE(g_PUSH_INFO.Take_Token(out, sizeof out));
  EXPECT_STREQ(out, "second");
}

TEST_F(PushInfoTest, TakeCutsToTheCallersBuffer) {
  ASSERT_TRUE(g_PUSH_INFO.Set_Token("abcdefgh"));
  // Filled with 'x' so that a missing terminator would show: four bytes hold "abc" and the closing
  // zero.
  char out[4] = {'x', 'x', 'x', 'x'};
  ASSERT_TRUE(g_PUSH_INFO.Take_Token(out, sizeof out));
  EXPECT_STREQ(out, "abc");
}

TEST_F(PushInfoTest, TokenWrittenOnTheHostThreadIsSeenWholeByTheMainThread) {
  const std::string token(8000, 't');
  // The main thread polls Take_Token while this thread writes. It must see either no token or all
  // 8000 bytes, never a part, so the state may change only after the copy is complete.
  std::thread host([&] { ASSERT_TRUE(g_PUSH_INFO.Set_Token(token.c_str())); });
  char out[PUSH_TOKEN_SIZE];
  while (!g_PUSH_INFO.Take_Token(out, sizeof out)) std::this_thread::yield();
  host.join();
  EXPECT_EQ(std::string(out), token);
}

}  // namespace
