// The host's calls back, as they land in the shared records: bounds of the
// strings, ranges of the indexes, and the order that lets the screens poll.
#include "host/Host_Entries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "data/ACCOUNT_INFO.h"
#include "data/Game_State.h"
#include "data/Info.h"
#include "data/PUSH_INFO.h"
#include "data/Player_Info.h"
#include "support/Data_Dir.h"

namespace {

// The entries write to the records during the call itself, so unlike the desktop host's tests this
// fixture has no queue to drain. Resetting on both sides keeps tokens, flags and queued purchases
// from passing between tests.
class Host_Entries_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Reset_All_Records();
    g_Host_Entries_Restore_Initial();
  }
  void TearDown() override {
    g_Reset_All_Records();
    g_Host_Entries_Restore_Initial();
  }
};

struct Token_Case {
  std::size_t size;
  bool accepted;
};

// Runs the same check on both sides of the size limit; each case says whether its token should be
// kept.
class Push_Token_Bound : public Host_Entries_Test, public ::testing::WithParamInterface<Token_Case> {};

TEST_P(Push_Token_Bound, TokenUnder8092BytesIsKeptLongerIsRefusedUnlogged) {
  const Token_Case c = GetParam();
  // One repeated letter makes a leak easy to spot: a run of eight T in the log could only be a
  // piece of the token.
  const std::string token(c.size, 'T');
  Log_Capture log;
  EXPECT_EQ(g_Host_Push_Token(token), c.accepted);
  if (c.accepted) {
    EXPECT_EQ(g_PUSH_INFO.m_State.load(), PUSH_STATE_RECEIVED);
    // Read before Take_Token, while the token is still waiting in the record.
    EXPECT_EQ(g_PUSH_INFO.Get_Token_Length(), c.size);
    std::string out(PUSH_TOKEN_SIZE, '\0');
    ASSERT_TRUE(g_PUSH_INFO.Take_Token(out.data(), out.size()));
    // Going through c_str() ends the copy at the first NUL and drops the unused rest of the
    // buffer, so the strings can be compared.
    EXPECT_EQ(std::string(out.c_str()), token);
  } else {
    EXPECT_EQ(g_PUSH_INFO.m_State.load(), PUSH_STATE_NONE);
    EXPECT_EQ(g_PUSH_INFO.Get_Token_Length(), 0u);
    EXPECT_FALSE(log.Lines().empty());
    EXPECT_FALSE(log.Mentions("TTTTTTTT"));  // the token itself is never logged
  }
}

// The limit lies between 8091 and 8092: 8091 characters and a closing NUL fill 8092 bytes, and one
// more character has no room.
INSTANTIATE_TEST_SUITE_P(Sizes, Push_Token_Bound,
                         ::testing::Values(Token_Case{1, true}, Token_Case{64, true}, Token_Case{8091, true},
                                           Token_Case{8092, false}, Token_Case{8093, false},
                                           Token_Case{100000, false}));

TEST_F(Host_Entries_Test, PushTokenWithNulByteIsRefused) {
  // The explicit length of 7 keeps the NUL inside the string; built from the literal alone it
  // would stop at "abc". Reading such a token back as a C string would lose its tail.
  EXPECT_FALSE(g_Host_Push_Token(std::string("abc\0def", 7)));
  EXPECT_EQ(g_PUSH_INFO.m_State.load(), PUSH_STATE_NONE);
}

// The record holds one token at a time. A second one is refused rather than written over the
// first, and Take_Token frees the place for it.
TEST_F(Host_Entries_Test, SecondPushTokenWaitsUntilTheFirstIsReported) {
  ASSERT_TRUE(g_Host_Push_Token("first"));
  EXPECT_FALSE(g_Host_Push_Token("second"));
  char out[64];
  ASSERT_TRUE(g_PUSH_INFO.Take_Token(out, sizeof out));
  EXPECT_STREQ(out, "first");
  EXPECT_TRUE(g_Host_Push_Token("second"));
}

struct Ad_Case {
  int index;
  int value;
  bool accepted;
  unsigned char expected;  // flag value at `index` afterwards (when in range)
};

class Ad_Flag_Entry : public Host_Entries_Test, public ::testing::WithParamInterface<Ad_Case> {};

// Looks at the whole flag array after each call, so a write to a neighbouring flag is caught as
// well.
TEST_P(Ad_Flag_Entry, SetsOnlyTheMatchingFlagToZeroOrOne) {
  const Ad_Case c = GetParam();
  for (auto& flag : g_Info.m_Ad_Flag) flag.store(0);
  // For a value of 0 the flag is raised first, since clearing a flag that is already 0 would prove
  // nothing. The range test must stay, because some cases carry an index outside the array.
  if (c.value == 0 && c.index >= 0 && c.index < AD_FLAG_COUNT) g_Info.m_Ad_Flag[c.index].store(1);
  EXPECT_EQ(g_Host_Ad_Received(c.index, c.value), c.accepted);
  for (int i = 0; i < AD_FLAG_COUNT; ++i) {
    // An index out of range matches no i, so each flag is then expected to be 0.
    const unsigned char want = (i == c.index) ? c.expected : 0;
    EXPECT_EQ(g_Info.m_Ad_Flag[i].load(), want) << "flag " << i;
  }
}

// Values other than 0 are stored as 1, as the cases with 255 and -1 show. AD_FLAG_COUNT is the
// first index past the end and is refused like -1.
INSTANTIATE_TEST_SUITE_P(Flags, Ad_Flag_Entry,
                         ::testing::Values(Ad_Case{AD_FLAG_CHANNEL, 1, true, 1}, Ad_Case{AD_FLAG_ROOM_LIST, 1, true, 1},
                                           Ad_Case{AD_FLAG_BANNER, 1, true, 1}, Ad_Case{AD_FLAG_MEDIUM, 1, true, 1},
                                           Ad_Case{AD_FLAG_MIDDLE, 1, true, 1}, Ad_Case{AD_FLAG_BANNER, 0, true, 0},
                                           Ad_Case{AD_FLAG_MEDIUM, 255, true, 1}, Ad_Case{AD_FLAG_CHANNEL, -1, true, 1},
                                           Ad_Case{-1, 1, false, 0}, Ad_Case{AD_FLAG_COUNT, 1, false, 0},
                                           Ad_Case{1000, 1, false, 0}));

struct Login_Case {
  int type;
  bool accepted;
};

class Social_Login_Entry : public Host_Entries_Test, public ::testing::WithParamInterface<Login_Case> {};

// A refused type must leave both fields at the 0 they had after the reset, so a screen polling the
// step sees no finished login.
TEST_P(Social_Login_Entry, FinishedLoginSetsStepThreeAndType) {
  const Login_Case c = GetParam();
  EXPECT_EQ(g_Host_Social_Login_Result(c.type), c.accepted);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Step.load(), c.accepted ? 3 : 0);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Type.load(), c.accepted ? c.type : 0);
}

// LOGIN_TYPE_EMAIL is a defined type but still refused, as this entry takes just the Google and
// Facebook ones.
INSTANTIATE_TEST_SUITE_P(Types, Social_Login_Entry,
                         ::testing::Values(Login_Case{LOGIN_TYPE_GOOGLE, true}, Login_Case{LOGIN_TYPE_FACEBOOK, true},
                                           Login_Case{LOGIN_TYPE_EMAIL, false}, Login_Case{3, false},
                                           Login_Case{-1, false}));

struct Purchase_Case {
  const char* name;
  int pack;
  std::size_t receipt_size;
  std::size_t signature_size;
  bool accepted;
};

class Purchase_Entry : public Host_Entries_Test, public ::testing::WithParamInterface<Purchase_Case> {};

// Pending is cleared whether the receipt is accepted or refused, so the shop does not go on
// waiting after a bad delivery.
TEST_P(Purchase_Entry, StoresWholeReceiptOrFailsThePurchase) {
  const Purchase_Case c = GetParam();
  g_Info.m_Purchase_Pending.store(1);
  g_Info.m_iap_Result.store(-1);
  // Old text is put in both buffers to tell "left alone" from "emptied" when a receipt is refused.
  std::strcpy(g_RECEIPT, "earlier");
  std::strcpy(g_SIGNATURE, "earlier");
  const std::string receipt(c.receipt_size, 'R');
  const std::string signature(c.signature_size, 'S');
  Log_Capture log;

  EXPECT_EQ(g_Host_Purchase_Done(c.pack, receipt, signature), c.accepted);

  EXPECT_EQ(g_Info.m_Purchase_Pending.load(), 0);
  if (c.accepted) {
    EXPECT_EQ(g_Info.m_iap_Result.load(), c.pack);
    EXPECT_EQ(std::string(g_RECEIPT), receipt);
    EXPECT_EQ(std::string(g_SIGNATURE), signature);
  } else {
    EXPECT_EQ(g_Info.m_iap_Result.load(), -1);
    // Refused, not cut: nothing of the bad receipt reaches the shop.
    EXPECT_STREQ(g_RECEIPT, "earlier");
    EXPECT_STREQ(g_SIGNATURE, "earlier");
    EXPECT_FALSE(log.Lines().empty());
    EXPECT_FALSE(log.Mentions("RRRRRRRR"));
    EXPECT_FALSE(log.Mentions("SSSSSSSS"));
  }
}

// 511 characters and a closing NUL fill 512 bytes, so 512 characters are one too many. Receipt and
// signature are each tried at that limit with the other kept short. Empty strings are accepted.
INSTANTIATE_TEST_SUITE_P(
    Receipts, Purchase_Entry,
    ::testing::Values(Purchase_Case{"FirstPack", 0, 40, 64, true}, Purchase_Case{"LastPack", 5, 40, 64, true},
                      Purchase_Case{"Receipt511", 2, 511, 64, true}, Purchase_Case{"Signature511", 3, 40, 511, true},
                      Purchase_Case{"BothEmpty", 1, 0, 0, true}, Purchase_Case{"Receipt512", 2, 512, 64, false},
                      Purchase_Case{"Signature512", 2, 40, 512, false},
                      Purchase_Case{"ReceiptHuge", 2, 70000, 64, false}, Purchase_Case{"PackMinus1", -1, 40, 64, false},
                      Purchase_Case{"Pack6", 6, 40, 64, false}),
    [](const ::testing::TestParamInfo<Purchase_Case>& info) { return std::string(info.param.name); });

TEST_F(Host_Entries_Test, ShorterReceiptLeavesNoBytesOfTheLongerOne) {
  ASSERT_TRUE(g_Host_Purchase_Done(0, std::string(500, 'A'), std::string(500, 'B')));
  ASSERT_TRUE(g_Host_Purchase_Done(1, "short", "sig"));
  EXPECT_STREQ(g_RECEIPT, "short");
  EXPECT_STREQ(g_SIGNATURE, "sig");
  // "short" ends with its NUL at index 5, which the string comparison has already covered, so the
  // scan starts at 6. For "sig" it starts at 4 for the same reason. ASSERT stops at the first
  // leftover byte instead of reporting hundreds.
  for (int i = 6; i < HOST_RECEIPT_SIZE; ++i) ASSERT_EQ(g_RECEIPT[i], 0) << i;
  for (int i = 4; i < HOST_RECEIPT_SIZE; ++i) ASSERT_EQ(g_SIGNATURE[i], 0) << i;
}

TEST_F(Host_Entries_Test, ResultsDeliveredBackToBackAreEachTakenWholeInTheirOrder) {
  // Two sales and a cancel arrive from the host's thread before the shop
  // looks: each comes out once, whole, oldest first.
  std::thread store([] {
    g_Host_Purchase_Done(0, std::string(500, 'A'), std::string(64, 'a'));
    g_Host_Purchase_Done(4, "second", "sig2");
    g_Host_Purchase_Cancelled();
  });
  // Joined before the first take, so all three results are in the queue and their order does not
  // depend on timing.
  store.join();
  Host_Purchase r;
  ASSERT_TRUE(g_Host_Take_Purchase(r));
  EXPECT_EQ(r.m_Result, 0);
  EXPECT_EQ(r.m_Receipt, std::string(500, 'A'));
  EXPECT_EQ(r.m_Signature, std::string(64, 'a'));
  ASSERT_TRUE(g_Host_Take_Purchase(r));
  EXPECT_EQ(r.m_Result, 4);
  EXPECT_EQ(r.m_Receipt, "second");
  EXPECT_EQ(r.m_Signature, "sig2");
  ASSERT_TRUE(g_Host_Take_Purchase(r));
  EXPECT_EQ(r.m_Result, -1);
  EXPECT_TRUE(r.m_Receipt.empty());
  // The fourth take finds the queue empty and returns false, which is how a caller knows to stop.
  EXPECT_FALSE(g_Host_Take_Purchase(r));
}

TEST_F(Host_Entries_Test, AFullQueueRefusesTheNewestResultWithALogLine) {
  Log_Capture log;
  // The loop runs to HOST_PURCHASE_QUEUE_MAX inclusive, one delivery more than fits. The remainder
  // keeps the pack in range, so a full queue is the sole reason for a refusal, and the receipt
  // text carries i.
  for (int i = 0; i <= HOST_PURCHASE_QUEUE_MAX; ++i) g_Host_Purchase_Done(i % SHOP_PACK_COUNT, std::to_string(i), "s");
  EXPECT_TRUE(log.Mentions("refused"));
  Host_Purchase r;
  // Serves as both the count and the next expected receipt: the results must come out as "0", "1",
  // "2" and so on, which shows that the oldest were kept.
  int taken = 0;
  while (g_Host_Take_Purchase(r)) EXPECT_EQ(r.m_Receipt, std::to_string(taken++));
  EXPECT_EQ(taken, HOST_PURCHASE_QUEUE_MAX);
}

TEST_F(Host_Entries_Test, ReceiptWithNulByteFailsThePurchase) {
  g_Info.m_Purchase_Pending.store(1);
  // The length of 5 keeps the NUL in the receipt. Refusing it still has to end the purchase, so
  // pending drops to 0 and the result becomes -1.
  EXPECT_FALSE(g_Host_Purchase_Done(0, std::string("ab\0cd", 5), "sig"));
  EXPECT_EQ(g_Info.m_Purchase_Pending.load(), 0);
  EXPECT_EQ(g_Info.m_iap_Result.load(), -1);
}

TEST_F(Host_Entries_Test, CancelClearsPendingAndFailsTheResult) {
  g_Info.m_Purchase_Pending.store(1);
  // Begins with a pack number so that the -1 must come from the cancel and not from the reset.
  g_Info.m_iap_Result.store(4);
  g_Host_Purchase_Cancelled();
  EXPECT_EQ(g_Info.m_Purchase_Pending.load(), 0);
  EXPECT_EQ(g_Info.m_iap_Result.load(), -1);
}

// Both flags are checked to be 0 first, so the 1 in each can be credited to its own call.
TEST_F(Host_Entries_Test, StoreReadyAndProfileRefreshSetTheirFlags) {
  ASSERT_EQ(g_Info.m_Store_Ready.load(), 0);
  ASSERT_EQ(g_PLAYER_INFO.s_My_Profile.load(), 0);
  Log_Capture log;
  g_Host_Store_Ready();
  g_Host_Profile_Refresh();
  EXPECT_EQ(g_Info.m_Store_Ready.load(), 1);
  EXPECT_EQ(g_PLAYER_INFO.s_My_Profile.load(), 1);
  EXPECT_TRUE(log.Mentions("g_PLAYER_INFO.s_My_Profile : 1"));
}

}  // namespace
