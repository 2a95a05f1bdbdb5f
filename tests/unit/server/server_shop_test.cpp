// The shop's messages over real sockets: jewel receipts of the store checked
// with the store key (forged, reused, another player's, a present for a
// player who does not exist), presents arriving as posts, and money and
// heart packs against the jewels.
#include <gtest/gtest.h>
#include <sodium.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Server_Fixture.h"
#include "net/messages/Post_Codecs.h"
#include "net/messages/Shop_Codecs.h"
#include "support/Peer_Messages.h"

namespace {

// Buys jewels, money and hearts as a logged-in client and checks the result code and balance in
// each answer. Sign builds a receipt and its signature, Buy_Jewels sends them with a pack and a
// recipient and waits for the answer, and the tests vary one of these parts at a time. SetUp has
// already started a server with the store key and 10 jewels per player, so a test that needs other
// rules stops it and starts again before any login.
const char* const kStoreKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
// Differs from kStoreKey only in its first byte, so a receipt signed with it is well formed and
// fails on the key alone.
const char* const kOtherKey = "ff0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

// The signature is the hex form of a MAC over the exact bytes of receipt; changing either string
// breaks the pair.
struct Signed_Receipt {
  std::string receipt, signature;
};

// A receipt as the desktop store makes it, signed with `key_hex`.
Signed_Receipt Sign(const std::string& order, int pack, int player, const char* key_hex = kStoreKey) {
  Signed_Receipt r;
  // dump() writes compact JSON without spaces, such as "pack":2, and the tampering test depends on
  // that form when it searches the text.
  r.receipt = nlohmann::json{{"order", order}, {"pack", pack}, {"player", player}, {"time", 1798000000}}.dump();
  unsigned char key[crypto_auth_KEYBYTES];
  std::size_t n = 0;
  EXPECT_EQ(sodium_hex2bin(key, sizeof key, key_hex, 64, nullptr, &n, nullptr), 0);
  unsigned char mac[crypto_auth_BYTES];
  crypto_auth(mac, reinterpret_cast<const unsigned char*>(r.receipt.data()), r.receipt.size(), key);
  // Two hex digits per MAC byte plus the closing zero: 2 * 32 + 1 = 65.
  char hex[2 * crypto_auth_BYTES + 1];
  sodium_bin2hex(hex, sizeof hex, mac, sizeof mac);
  r.signature = hex;
  return r;
}

// No attendance reward, so the balances are the start ones.
Server_Config Shop_Rules() {
  Server_Config rules = g_Fast_Rules();
  rules.attendance_jewels = 0;
  return rules;
}

class Shop_Server_Test : public Server_Fixture {
 protected:
  void SetUp() override {
    // sodium_init returns 1 when the library is already initialised, as on later tests in one
    // process, so only a negative value is a failure.
    ASSERT_GE(sodium_init(), 0);
    Server_Config rules = Shop_Rules();
    rules.store_key = kStoreKey;
    rules.start_jewels = 10;
    Start(rules);
  }

  // The pack travels in the message as well as inside the signed receipt, so a caller can make the
  // two disagree. A recipient of -1 means the buyer himself.
  static std::optional<Msg_SC_Jewel_Buy> Buy_Jewels(Client_Peer& c, int pack, const Signed_Receipt& r,
                                                    int recipient = -1) {
    Msg_CS_Jewel_Buy m;
    m.m_Pack = static_cast<unsigned char>(pack);
    m.m_Recipient = recipient;
    m.m_Receipt = r.receipt;
    m.m_Signature = r.signature;
    g_Send_Message(c, m);
    return g_Expect_Message<Msg_SC_Jewel_Buy>(c);
  }
};

TEST_F(Shop_Server_Test, ASignedReceiptCreditsThePackOnceAndNeverAgain) {
  Decoded_Login login;
  auto ana = Player("ana", &login);
  ASSERT_NE(ana, nullptr);
  const Signed_Receipt r = Sign("order-1", 2, login.index);
  const auto first = Buy_Jewels(*ana, 2, r);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->m_Result, 0);
  // The amount is read from a default Server_Config, so the expectation holds as long as the rules
  // in use leave the shop's jewel amounts at their defaults.
  EXPECT_EQ(first->m_Jewels, 10 + Server_Config{}.shop[2].jewel_amount);

  // The same receipt again (a replay) credits nothing.
  const auto again = Buy_Jewels(*ana, 2, r);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->m_Result, JEWEL_BUY_USED_ORDER);
}

struct Refused_Case {
  const char* name;
  int pack_sent;          // the pack named in the message
  int receipt_pack;       // the pack the receipt says
  bool for_other_player;  // a receipt made out to another player
  const char* key;        // the key it was signed with
  bool tamper;            // a byte of the receipt changed after signing
  unsigned char result;
};

class Shop_Refused_Test : public Shop_Server_Test, public ::testing::WithParamInterface<Refused_Case> {};

TEST_P(Shop_Refused_Test, ARefusedReceiptCreditsNothing) {
  const Refused_Case c = GetParam();
  Decoded_Login login;
  auto ana = Player("ana", &login);
  ASSERT_NE(ana, nullptr);
  // Any index but the buyer's will do; the receipt is still signed correctly, which separates this
  // refusal from a bad signature.
  const int owner = c.for_other_player ? login.index + 1000 : login.index;
  Signed_Receipt r = Sign("order-x", c.receipt_pack, owner, c.key);
  // The searched text is 7 characters long, so +7 lands on the pack digit. Pack 1 becomes 5: the
  // JSON stays valid and equally long, and only the MAC no longer matches.
  if (c.tamper) r.receipt[r.receipt.find("\"pack\":") + 7] = '5';
  const auto answer = Buy_Jewels(*ana, c.pack_sent, r);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->m_Result, c.result);

  // Nothing was credited, and the order was not used up.
  const auto fair = Buy_Jewels(*ana, 0, Sign("order-y", 0, login.index));
  ASSERT_TRUE(fair);
  EXPECT_EQ(fair->m_Result, 0);
  // m_Jewels is the whole balance, so a credit from the refused receipt would show up here on top
  // of pack 0.
  EXPECT_EQ(fair->m_Jewels, 10 + Server_Config{}.shop[0].jewel_amount);
}

// Each row spoils one thing. NoSuchPack names 6 in both message and receipt under a valid
// signature, so only the pack itself can be the reason. The lambda turns the name into the test's
// suffix, which must therefore be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, Shop_Refused_Test,
    ::testing::Values(Refused_Case{"ForgedSignature", 1, 1, false, kOtherKey, false, JEWEL_BUY_BAD_RECEIPT},
                      Refused_Case{"ChangedAfterSigning", 1, 1, false, kStoreKey, true, JEWEL_BUY_BAD_RECEIPT},
                      Refused_Case{"ReceiptOfAnotherPack", 4, 1, false, kStoreKey, false, JEWEL_BUY_BAD_RECEIPT},
                      Refused_Case{"NoSuchPack", 6, 6, false, kStoreKey, false, JEWEL_BUY_BAD_RECEIPT},
                      Refused_Case{"AnotherPlayersReceipt", 1, 1, true, kStoreKey, false, JEWEL_BUY_OTHER_PLAYER}),
    [](const ::testing::TestParamInfo<Refused_Case>& info) { return std::string(info.param.name); });

TEST_F(Shop_Server_Test, AnUnsignedOrGarbledSignatureIsRefused) {
  Decoded_Login login;
  auto ana = Player("ana", &login);
  ASSERT_NE(ana, nullptr);
  // In turn: empty, too short and not hex, the right 64 characters but not hex, and valid hex
  // digits of a wrong, odd length.
  for (const std::string& signature : {std::string(), std::string("zz"), std::string(64, 'g'), std::string(511, 'a')}) {
    Signed_Receipt r = Sign("order-s", 1, login.index);
    r.signature = signature;
    const auto answer = Buy_Jewels(*ana, 1, r);
    ASSERT_TRUE(answer) << signature;
    EXPECT_EQ(answer->m_Result, JEWEL_BUY_BAD_RECEIPT) << signature;
  }
}

TEST_F(Shop_Server_Test, APresentGoesToTheRecipientsPostBoxNotTheBuyer) {
  Decoded_Login ana_login, budi_login;
  auto ana = Player("ana", &ana_login);
  auto budi = Player("budi", &budi_login);
  ASSERT_NE(ana, nullptr);
  ASSERT_NE(budi, nullptr);
  // The receipt is made out to ana, who pays; budi appears only as the recipient in the message.
  const auto sent = Buy_Jewels(*ana, 3, Sign("order-p", 3, ana_login.index), budi_login.index);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->m_Result, 0);
  EXPECT_EQ(sent->m_Jewels, 10);  // the buyer keeps what he had

  g_Send_Message(*budi, Msg_CS_Post_List{});
  const auto list = g_Expect_Message<Msg_SC_Post_List>(*budi);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->m_Posts.size(), 1u);
  const Wire_Post_Entry& post = list->m_Posts[0];
  EXPECT_EQ(post.m_Kind, 2);
  EXPECT_EQ(post.m_Attach, 1);
  EXPECT_EQ(post.m_Amount, Server_Config{}.shop[3].jewel_amount);
  EXPECT_EQ(post.m_Sender, ana_login.index);

  Msg_CS_Post_Read read;
  // Reading the post is what collects it: the answer carries budi's balance, the 10 he started
  // with plus the pack.
  read.m_Post_Id = post.m_Id;
  g_Send_Message(*budi, read);
  const auto collected = g_Expect_Message<Msg_SC_Post_Read>(*budi);
  ASSERT_TRUE(collected);
  EXPECT_EQ(collected->m_Jewels, 10 + Server_Config{}.shop[3].jewel_amount);

  const auto nobody = Buy_Jewels(*ana, 0, Sign("order-q", 0, ana_login.index), 999999);
  ASSERT_TRUE(nobody);
  EXPECT_EQ(nobody->m_Result, JEWEL_BUY_NO_RECIPIENT);
}

TEST_F(Shop_Server_Test, WithoutAStoreKeyEveryReceiptIsRefused) {
  // The server from SetUp holds the store key, so it has to go before one without the key can run.
  // The receipt below is signed correctly, which leaves the missing key as the only reason to
  // refuse.
  server.stop();
  Server_Config rules = Shop_Rules();
  Start(rules);
  Decoded_Login login;
  auto ana = Player("ana", &login);
  ASSERT_NE(ana, nullptr);
  const auto answer = Buy_Jewels(*ana, 1, Sign("order-k", 1, login.index));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->m_Result, JEWEL_BUY_BAD_RECEIPT);
}

// Money and heart packs: a price equal to the jewels buys; one jewel short
// is refused with nothing taken.
TEST_F(Shop_Server_Test, PacksForJewelsAtTheirPriceAndOneJewelShort) {
  server.stop();
  Server_Config rules = Shop_Rules();
  rules.store_key = kStoreKey;
  // The prices use up the 10 jewels exactly: 10 - 6 = 4 after the money pack, 4 - 4 = 0 after the
  // hearts. Money goes from 100 to 3100 and hearts from 2 to 5.
  rules.start_jewels = 10;
  rules.start_money = 100;
  rules.start_hearts = 2;
  rules.shop[1].money_price = 6;
  rules.shop[1].money_amount = 3000;
  rules.shop[2].heart_price = 4;
  rules.shop[2].heart_amount = 3;
  rules.shop[3].heart_price = 1;
  Start(rules);
  auto ana = Player("ana");
  ASSERT_NE(ana, nullptr);

  Msg_CS_Money_Buy money;
  money.m_Pack = 1;
  g_Send_Message(*ana, money);
  const auto bought = g_Expect_Message<Msg_SC_Money_Buy>(*ana);
  ASSERT_TRUE(bought);
  EXPECT_EQ(bought->m_Result, 0);
  EXPECT_EQ(bought->m_Jewels, 4);
  EXPECT_EQ(bought->m_Total, 3100);

  Msg_CS_Heart_Buy hearts;
  hearts.m_Pack = 2;  // exactly the 4 jewels left
  g_Send_Message(*ana, hearts);
  const auto got_hearts = g_Expect_Message<Msg_SC_Heart_Buy>(*ana);
  ASSERT_TRUE(got_hearts);
  EXPECT_EQ(got_hearts->m_Result, 0);
  EXPECT_EQ(got_hearts->m_Jewels, 0);
  EXPECT_EQ(got_hearts->m_Total, 5);

  hearts.m_Pack = 3;  // 1 jewel, none left: one short
  g_Send_Message(*ana, hearts);
  const auto short_of = g_Expect_Message<Msg_SC_Heart_Buy>(*ana);
  ASSERT_TRUE(short_of);
  EXPECT_EQ(short_of->m_Result, PACK_BUY_SHORT);
  money.m_Pack = 0;
  g_Send_Message(*ana, money);  // pack 0 costs 1 jewel too: still refused, nothing was taken
  const auto still_short = g_Expect_Message<Msg_SC_Money_Buy>(*ana);
  ASSERT_TRUE(still_short);
  EXPECT_EQ(still_short->m_Result, PACK_BUY_SHORT);

  // With no jewels left, an unknown pack still answers PACK_BUY_NO_PACK and not PACK_BUY_SHORT, so
  // the missing pack takes precedence over the empty balance.
  money.m_Pack = 9;
  g_Send_Message(*ana, money);
  const auto no_pack = g_Expect_Message<Msg_SC_Money_Buy>(*ana);
  ASSERT_TRUE(no_pack);
  EXPECT_EQ(no_pack->m_Result, PACK_BUY_NO_PACK);
}

}  // namespace
