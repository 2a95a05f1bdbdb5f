// Avatar items over real sockets: purchases strictly in level order, priced
// from the pack's catalogue in money or jewels and paid once; wearing only
// owned items; both stored for the next login.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "Avatar_Requests.h"
#include "Server_Fixture.h"

namespace {

// Both tests send a table of requests over one connection, then drop it and log in again, so the
// replies are compared first and the stored state second. The fixed starting balances make every
// expected number in the tables exact.
class Avatar_Server_Test : public Server_Fixture {
 protected:
  void SetUp() override {
    Server_Config r = g_Fast_Rules();
    // A login bonus would shift the 30 starting jewels that the expected balances are counted
    // from.
    r.attendance_jewels = 0;
    r.start_money = 2000;
    r.start_jewels = 30;
    Start(r);
  }
  // Logs `nick` in again once its closed session has ended.
  Decoded_Login Log_In_Again(const std::string& nick) {
    // The loop runs while the result is not 0, so it relies on a fresh Decoded_Login starting with
    // another value. Result 240 is the answer while the old session is still ending; 200 tries 10
    // ms apart allow it about 2 seconds.
    Decoded_Login d;
    if (!m_Again.Connect(Port())) return d;
    for (int i = 0; i < 200 && d.result != 0; ++i) {
      d = Login(m_Again, nick + "@example.com", "secret12");
      if (d.result == 240) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return d;
  }
  // A member, so the new session stays open after the helper returns.
  Client_Peer m_Again;
};

TEST_F(Avatar_Server_Test, PurchasesFollowTheLevelOrderAndPayTheCatalogueOnce) {
  Decoded_Login login;
  auto ana = Player("ana", &login);
  ASSERT_NE(ana, nullptr);
  // The level counts the items owned in a part, which makes it the number of the next item for
  // sale: level 1 means item 0 is owned and item 1 comes next.
  ASSERT_EQ(login.buy_level[3], 1) << "item 0 of every part is owned from the start";

  // Level, jewels and money are the values after the request, and a refused one must report them
  // unchanged.
  struct Step {
    const char* what;
    int currency, part, item;
    unsigned char result, level;
    int jewels, money;
  };
  // The rows build on each other, so their order matters. In part 3, item 1 takes 500 money (2000
  // to 1500), item 2 takes 5 jewels (30 to 25) and item 3 takes 20 (25 to 5). Part 0 then takes
  // 500 more, leaving 1000. A part that does not exist is answered with level 0.
  const Step steps[] = {
      {"item 2 before item 1", Pay_Money, 3, 2, AVATAR_BUY_OUT_OF_ORDER, 1, 30, 2000},
      {"item 1 for money", Pay_Money, 3, 1, 0, 2, 30, 1500},
      {"item 1 again: owned, not paid twice", Pay_Money, 3, 1, AVATAR_BUY_OUT_OF_ORDER, 2, 30, 1500},
      {"item 0, the free one", Pay_Money, 3, 0, AVATAR_BUY_NO_ITEM, 2, 30, 1500},
      {"item 2 for jewels", Pay_Jewels, 3, 2, 0, 3, 25, 1500},
      {"item 3 is not sold for money", Pay_Money, 3, 3, AVATAR_BUY_NO_ITEM, 3, 25, 1500},
      {"item 3 for jewels", Pay_Jewels, 3, 3, 0, 4, 5, 1500},
      {"past the last item", Pay_Jewels, 3, 4, AVATAR_BUY_NO_ITEM, 4, 5, 1500},
      {"another part keeps its own order", Pay_Money, 0, 1, 0, 2, 5, 1000},
      {"short of money: nothing taken", Pay_Money, 0, 2, AVATAR_BUY_SHORT_MONEY, 2, 5, 1000},
      {"the pet, short of jewels: nothing taken", Pay_Jewels, 6, 1, AVATAR_BUY_SHORT_JEWELS, 1, 5, 1000},
      {"no such part", Pay_Money, 7, 1, AVATAR_BUY_NO_ITEM, 0, 5, 1000},
      {"no such part, at the byte's end", Pay_Jewels, 255, 255, AVATAR_BUY_NO_ITEM, 0, 5, 1000},
      {"no such currency", 2, 1, 1, AVATAR_BUY_NO_ITEM, 1, 5, 1000},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const auto r = g_Buy_Avatar(*ana, s.currency, s.part, s.item);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->m_Result, s.result);
    EXPECT_EQ(r->m_Part, s.part);
    EXPECT_EQ(r->m_Level, s.level);
    EXPECT_EQ(r->m_Jewels, s.jewels);
    EXPECT_EQ(r->m_Money, s.money);
  }

  // Stored: the next login has the levels and the balances.
  ana.reset();
  const Decoded_Login back = Log_In_Again("ana");
  ASSERT_EQ(back.result, 0);
  // Parts 3 and 0 keep what was bought; parts 6 and 1 saw only refusals and stay at level 1.
  EXPECT_EQ(back.buy_level[3], 4);
  EXPECT_EQ(back.buy_level[0], 2);
  EXPECT_EQ(back.buy_level[6], 1);
  EXPECT_EQ(back.buy_level[1], 1);
  EXPECT_EQ(back.money, 1000);
  EXPECT_EQ(back.jewels, 5);
}

TEST_F(Avatar_Server_Test, OnlyOwnedItemsAreWornAndTheChoiceIsKept) {
  auto budi = Player("budi");
  ASSERT_NE(budi, nullptr);
  // After this the player owns items 0 and 1 of part 2, and item 0 alone in the other parts.
  ASSERT_EQ(g_Buy_Avatar(*budi, Pay_Money, 2, 1)->m_Result, 0);

  struct Wear {
    const char* what;
    int part, item;
    unsigned char result;
  };
  const Wear wears[] = {
      {"a bought item", 2, 1, 0},
      {"the next one, not bought", 2, 2, AVATAR_SELECT_NOT_OWNED},
      {"the last one, not bought", 2, 3, AVATAR_SELECT_NOT_OWNED},
      {"the free item of another part", 4, 0, 0},
      {"no such part", 7, 0, AVATAR_SELECT_NOT_OWNED},
      {"no such item", 2, 200, AVATAR_SELECT_NOT_OWNED},
  };
  for (const Wear& w : wears) {
    SCOPED_TRACE(w.what);
    const auto r = g_Wear_Avatar(*budi, w.part, w.item);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->m_Result, w.result);
    // The reply repeats the part and item asked for, also when the request is refused.
    EXPECT_EQ(r->m_Part, w.part);
    EXPECT_EQ(r->m_Item, w.item);
  }
  budi.reset();
  const Decoded_Login back = Log_In_Again("budi");
  ASSERT_EQ(back.result, 0);
  EXPECT_EQ(back.wear[2], 1) << "the refused ones changed nothing";
  EXPECT_EQ(back.wear[4], 0);
}

}  // namespace
