// The lobby's fashion and pet strips against a real TestPeer: the cards of a
// part from the catalogue, the lock and level order, hidden zero-price
// buttons, preview versus wear (the second tap), buying with money and with
// jewels through the alarm boxes, the answers 53 and 57 (success and each
// refusal), the bonus line at level - 1, and bad parts and items from the
// network.
#include <string>

#include "Scene_Main_Test_Env.h"
#include "data/Text_Id.h"
#include "net/messages/Shop_Codecs.h"

using namespace main_test;

namespace {

// One catalogue row cut down to the fields the tests vary. A price of 0 means the item is not sold
// in that currency, and a name_text of 0 means the card gets no name label.
struct Item_Row {
  int money, jewels, name_text;
};

// The female set (the player's gender is 0): part 0 and the pet.
constexpr Item_Row kPart0[] = {{0, 0, 100}, {500, 0, 101}, {1500, 5, 102}, {0, 20, 0}};
// The pet rows have jewel prices only, while kPart0 mixes the cases: free, money only, both
// currencies, and jewels only without a name.
constexpr Item_Row kPet[] = {{0, 0, 160}, {0, 10, 161}, {0, 25, 162}};

// N is deduced from the array, so the list length cannot drift from the rows. A failed ASSERT
// leaves only Fill and not the SetUp that called it, but the test is still marked as failed.
template <std::size_t N>
void Fill(Avatar_Data_List& list, const Item_Row (&rows)[N]) {
  ASSERT_TRUE(list.Allocate(static_cast<int>(N)));
  for (std::size_t i = 0; i < N; ++i) {
    Avatar_Data& d = *list.Get(static_cast<int>(i));
    d.m_Money_Price = rows[i].money;
    d.m_Jewel_Price = rows[i].jewels;
    d.m_Name_Text = static_cast<unsigned short>(rows[i].name_text);
    d.m_Card_Texture = 160;
    // Each card gets its own offset, so item 2 gets 200 in the first element. Element 1 is not
    // written here.
    d.m_Card_Rect[0] = static_cast<unsigned short>(100 * i);
    d.m_Card_Rect[2] = d.m_Card_Rect[3] = 100;
  }
}

class Fashion_Test : public Main_Fixture {
 protected:
  // Fills the global catalogue but does not enter the lobby, so a test can still change
  // g_PLAYER_INFO before Open_Fashion builds any cards from it.
  void SetUp() override {
    Main_Fixture::SetUp();
    Fill(g_Info.m_Female_Item[0], kPart0);
    Fill(g_Info.m_Female_Item[Scene_Main::kPetPart], kPet);
    // Level 1 means that exactly item 0 of each part is owned, because an item counts as owned
    // when its index is below the level.
    for (int p = 0; p < AVATAR_PART_COUNT; ++p) g_PLAYER_INFO.m_Buy_Level[p] = 1;
  }
  // The catalogue is global and would leak into the next test, so it is released here for every
  // part, including those SetUp never filled.
  void TearDown() override {
    for (int p = 0; p < AVATAR_PART_COUNT; ++p) g_Info.m_Female_Item[p].Release();
    Main_Fixture::TearDown();
  }

  // A node of the strip of `part` (the same names repeat on every strip).
  engine::Node* Item(int part, const std::string& name, int tag) const {
    // Two lookups are needed: the part number is the tag of the strip, and inside that strip the
    // item number is the tag of the node.
    return Find_Node(Node("m_pItem_Strip", part), name, tag);
  }
  // False for a missing node as well as for a hidden one. Where the difference matters, test the
  // result of Item against nullptr instead.
  bool Shown(int part, const std::string& name, int tag) const {
    engine::Node* n = Item(part, name, tag);
    return n != nullptr && n->isVisibleInTree();
  }
  // Refuses a hidden node, so a test cannot press something the player does not see. Otherwise it
  // touches the node's centre and goes through the normal input path.
  bool Tap_Item(int part, const std::string& name, int tag) {
    engine::Node* n = Item(part, name, tag);
    if (n == nullptr || !n->isVisibleInTree()) return false;
    Touch_At(Centre(n));
    return true;
  }
  // The lobby is entered here and not in SetUp. Levels and balances that should be in place when
  // the cards are built must be set before this call.
  void Open_Fashion() {
    Enter();
    ASSERT_TRUE(Tap("Tab_Fashion"));
  }
  // Delivers an answer to a request; one base tick then takes the
  // connecting indicator down.
  bool Answer(const PN_Packet& p) {
    if (!Deliver(p)) return false;
    director().step(0.1f);
    return true;
  }
  // Presses a box button and lets the box finish.
  void Answer_Box(const char* button) { Close_Box(button); }

  // Mind the order of the last two arguments: jewels come before money, and both are int, so a
  // swap compiles silently. A result of 0 is success; the other values used here are the
  // AVATAR_BUY_ codes.
  static PN_Packet Buy_Answer(unsigned char r, unsigned char part, unsigned char level, int jewels, int money) {
    Msg_SC_Avatar_Buy m;
    m.m_Result = r;
    m.m_Part = part;
    m.m_Level = level;
    m.m_Jewels = jewels;
    m.m_Money = money;
    return g_Frame_Of(m);
  }
  static PN_Packet Select_Answer(unsigned char r, unsigned char part, unsigned char item) {
    Msg_SC_Avatar_Select m;
    m.m_Result = r;
    m.m_Part = part;
    m.m_Item = item;
    return g_Frame_Of(m);
  }
};

TEST_F(Fashion_Test, CardsAreBuiltOnceFromTheCatalogueAndFollowTheLevelOrder) {
  Open_Fashion();
  // Held by reference across the whole test, so the Is_Owned checks below read the list as it
  // stands after each Set_Avatar.
  const Fashion_Slot_List& list = lobby->Get_Fashion_Slot(0);
  ASSERT_EQ(list.count, 4);
  EXPECT_TRUE(Shown(0, "Item_Card", 3));
  EXPECT_EQ(lobby->Get_Fashion_Slot(1).count, 0) << "a part's cards wait until it is shown";
  EXPECT_EQ(Item(0, "m_pLabel_Item_Name", 1)->text(), g_TEXT.Get_Text(101));

  // Owned below the level, the next one open, later ones locked.
  struct Case {
    // With item index i, the lock shows when i > level and the buy menu when i >= level. At level
    // 1, item 0 has neither, item 1 has the menu without a lock, and items 2 and 3 have both.
    int level;
    bool locked[4], menu[4];
  };
  const Case cases[] = {
      {0, {false, true, true, true}, {true, true, true, true}},
      {1, {false, false, true, true}, {false, true, true, true}},
      {2, {false, false, false, true}, {false, false, true, true}},
      {4, {false, false, false, false}, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    // Changes the level on cards that already exist, so every row of the table after the first
    // also proves that the earlier state is undone.
    lobby->Set_Avatar(0, c.level);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE("card " + std::to_string(i));
      EXPECT_EQ(Shown(0, "m_pItem_Lock", i), c.locked[i]);
      EXPECT_EQ(Shown(0, "m_pMenu_Item_Buy", i), c.menu[i]);
      EXPECT_EQ(list.Is_Owned(i), i < c.level);
      // A price label needs both an open menu and a price above 0. At level 1, item 1 shows its
      // 500 money but no jewel label, and item 0 shows nothing because it is owned.
      EXPECT_EQ(Shown(0, "m_pLabel_Money_Price", i), c.menu[i] && kPart0[i].money > 0);
      EXPECT_EQ(Shown(0, "m_pLabel_Jewel_Price", i), c.menu[i] && kPart0[i].jewels > 0);
    }
  }

  // Another part and back: the same cards, not a second set.
  ASSERT_TRUE(Tap("Callback_Menu_Fashion_Part", 1));
  // Switching parts hides the old strip and its cards, and going back shows it again. The child
  // count below would be 8 if the cards were built a second time.
  EXPECT_FALSE(Shown(0, "Item_Card", 0));
  ASSERT_TRUE(Tap("Callback_Menu_Fashion_Part", 0));
  EXPECT_EQ(Node("m_pItem_Strip", 0)->children().size(), 4u);
}

TEST_F(Fashion_Test, TheStripScrollsToItsLastCardAndNoFurther) {
  Open_Fashion();
  engine::Node* strip = Node("m_pItem_Strip", 0);
  ASSERT_NE(strip, nullptr);
  // Converts design units to window units, since the strip's position is compared in window units.
  const float sx = director().winSize().width / Scene_Main::kDesignWidth;
  // Four cards are 640 units: the strip moves at most 160 units left.
  Drag(400, 100, 176, 6);
  // About 1.9 seconds of frames let the strip come to rest before its position is read.
  for (int i = 0; i < 120; ++i) Frame(0.016f);
  // The overflow is the strip's width minus the 480 units in view: 640 - 480 = 160, negative
  // because the strip moves left. The drag covers 300, so only the limit can stop it here.
  EXPECT_FLOAT_EQ(strip->position().x, -(4 * Scene_Main::kCardSpacing - 480) * sx);
  // The drag back covers 360, more than the 160 to be undone, so this checks the limit at the
  // other end.
  Drag(100, 460, 176, 6);
  for (int i = 0; i < 120; ++i) Frame(0.016f);
  EXPECT_FLOAT_EQ(strip->position().x, 0.f);
  // A drag is no tap: nothing was previewed.
  EXPECT_TRUE(Shown(0, "m_pItem_Highlight", 0));
}

TEST_F(Fashion_Test, AZeroPriceHidesItsButtonAndPriceAndTheNamelessCardHasNoName) {
  // At level 0 no item is owned and every buy menu is open, so a missing button can only come from
  // its price.
  g_PLAYER_INFO.m_Buy_Level[0] = 0;
  Open_Fashion();
  struct Case {
    int item;
    bool money, jewel;
  };
  // Item 0 is left out because both of its prices are 0. The other three cover money only, both,
  // and jewels only.
  for (const Case c : {Case{1, true, false}, Case{2, true, true}, Case{3, false, true}}) {
    SCOPED_TRACE("item " + std::to_string(c.item));
    EXPECT_EQ(Shown(0, "Callback_Fashion_Slot_Buy_Money", c.item), c.money);
    EXPECT_EQ(Shown(0, "Callback_Fashion_Slot_Buy_Price", c.item), c.jewel);
    // Visibility and the enabled state are checked apart. A hidden button that stayed enabled
    // could still take a touch meant for the card.
    EXPECT_EQ(Item(0, "Callback_Fashion_Slot_Buy_Money", c.item)->isEnabled(), c.money);
    EXPECT_EQ(Item(0, "Callback_Fashion_Slot_Buy_Price", c.item)->isEnabled(), c.jewel);
  }
  EXPECT_EQ(Item(0, "m_pLabel_Money_Price", 2)->text(), "1500");
  EXPECT_EQ(Item(0, "m_pLabel_Jewel_Price", 2)->text(), "5");
  // Item 3 has name_text 0. Item 2 is checked as well, to show that the label is missing for that
  // card alone.
  EXPECT_FALSE(Shown(0, "m_pLabel_Item_Name", 3));
  EXPECT_TRUE(Shown(0, "m_pLabel_Item_Name", 2));

  ASSERT_TRUE(Tap("Tab_Pet"));
  EXPECT_TRUE(Shown(Scene_Main::kPetPart, "Callback_Pet_Slot_Buy_Price", 1));
  // On the part strip an unsold button exists but is hidden; on the pet strip the money button is
  // never created, hence the nullptr check.
  EXPECT_EQ(Item(Scene_Main::kPetPart, "Callback_Fashion_Slot_Buy_Money", 1), nullptr) << "pets sell for jewels only";
}

TEST_F(Fashion_Test, TheFirstTapPreviewsTheSecondTapOfAnOwnedItemWearsIt) {
  // Level 3 owns items 0 to 2 and leaves item 3 as the one card that can be previewed but not
  // worn.
  g_PLAYER_INFO.m_Buy_Level[0] = 3;
  Open_Fashion();
  EXPECT_TRUE(Shown(0, "m_pItem_Worn", 0));
  EXPECT_TRUE(Shown(0, "m_pItem_Highlight", 0));

  // Not owned: each tap only previews.
  for (int tap = 0; tap < 2; ++tap) ASSERT_TRUE(Tap_Item(0, "Item_Card", 3));
  EXPECT_TRUE(Shown(0, "m_pItem_Highlight", 3));
  EXPECT_FALSE(Shown(0, "m_pItem_Highlight", 0));
  // The worn item again: nothing to send.
  for (int tap = 0; tap < 2; ++tap) ASSERT_TRUE(Tap_Item(0, "Item_Card", 0));
  // An owned one: the first tap previews, the second asks to wear it.
  ASSERT_TRUE(Tap_Item(0, "Item_Card", 2));
  // Sync comes before the count, because a count of 0 means little while a sent message may still
  // be on its way to the peer.
  ASSERT_TRUE(Sync());
  EXPECT_EQ(Count_Sent(PT_CS_AVATAR_SELECT), 0);
  ASSERT_TRUE(Tap_Item(0, "Item_Card", 2));
  const auto wear = Next_Message<Msg_CS_Avatar_Select>();
  EXPECT_EQ(wear.m_Part, 0);
  EXPECT_EQ(wear.m_Item, 2);
  EXPECT_FALSE(lobby->Is_Touch_Enable()) << "input waits for the answer";

  // Refused: nothing changes, input comes back.
  ASSERT_TRUE(Answer(Select_Answer(AVATAR_SELECT_NOT_OWNED, 0, 2)));
  EXPECT_TRUE(lobby->Is_Touch_Enable());
  EXPECT_EQ(g_PLAYER_INFO.m_Wear_Item[0], 0);
  EXPECT_TRUE(Shown(0, "m_pItem_Worn", 0));

  // Worn.
  ASSERT_TRUE(Tap_Item(0, "Item_Card", 2));
  // One tap is enough this time: the refusal left item 2 previewed, so this tap already counts as
  // the second.
  ASSERT_EQ(Next_Message<Msg_CS_Avatar_Select>().m_Item, 2);
  ASSERT_TRUE(Answer(Select_Answer(0, 0, 2)));
  EXPECT_TRUE(lobby->Is_Touch_Enable());
  EXPECT_EQ(g_PLAYER_INFO.m_Wear_Item[0], 2);
  EXPECT_TRUE(Shown(0, "m_pItem_Worn", 2));
  EXPECT_FALSE(Shown(0, "m_pItem_Worn", 0));
  ASSERT_TRUE(Tap_Item(0, "Item_Card", 2));
  ASSERT_TRUE(Sync());
  // The two requests are the refused one and the accepted one. Reading them with Next_Message does
  // not lower the count.
  EXPECT_EQ(Count_Sent(PT_CS_AVATAR_SELECT), 2) << "the worn item is not asked for again";
}

TEST_F(Fashion_Test, APreviewedPetStandsBesideTheAvatarNotOnIt) {
  Enter();
  ASSERT_TRUE(Tap("Tab_Pet"));
  EXPECT_FALSE(lobby->Get_Avatar().Is_Pet_Shown()) << "pet item 0 is no pet";
  // The pet level is still 1, so item 2 is locked. Locked items can be previewed all the same.
  ASSERT_TRUE(Tap_Item(Scene_Main::kPetPart, "Item_Card", 2));
  ASSERT_TRUE(lobby->Get_Avatar().Is_Pet_Shown());
  const engine::Vec2 pet = Node("Avatar_Pet")->position();
  const engine::Vec2 feet = Node("Avatar_Root")->position();
  EXPECT_FLOAT_EQ(pet.y, feet.y) << "on the avatar's floor";
  EXPECT_GE(pet.x - feet.x, 80.f) << "beside the avatar";
}

TEST_F(Fashion_Test, BuyingGoesThroughTheBoxAndTheAnswerOwnsTheNextLevel) {
  Open_Fashion();
  // The bonus shown is the level minus 1, so level 1 gives +0 here, level 2 gives +1 and level 3
  // gives +2 further down.
  EXPECT_EQ(Label("m_pLabel_Tab_Info"), "Jika menjawab benar di kategori [Sejarah], dapat +0 gold");

  // A later level is locked.
  ASSERT_TRUE(Tap_Item(0, "Callback_Fashion_Slot_Buy_Money", 2));
  // The player owns only item 0, so item 1 has to come first. The button of a locked card still
  // reacts, but with an explanation in place of the purchase question.
  EXPECT_TRUE(Box_Shows_Text(Text_Id::Item_Buy_Previous_First));
  Close_Box();

  // Money: the box, No sends nothing and gives input back.
  ASSERT_TRUE(Tap_Item(0, "Callback_Fashion_Slot_Buy_Money", 1));
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_BUY_MAIN_MONEY, g_TEXT.Get_Text(Text_Id::Item_Buy_With_Gold_Ask)));
  EXPECT_TRUE(host.Called("hook(item_start)"));
  Answer_Box("Callback_Alarm_Box_No");
  EXPECT_TRUE(lobby->Is_Touch_Enable());
  ASSERT_TRUE(Sync());
  EXPECT_EQ(Count_Sent(PT_CS_AVATAR_BUY), 0);

  // Yes sends the purchase; input stays off until the answer.
  ASSERT_TRUE(Tap_Item(0, "Callback_Fashion_Slot_Buy_Money", 1));
  Answer_Box("Callback_Alarm_Box_Yes");
  const auto buy = Next_Message<Msg_CS_Avatar_Buy>();
  // Currency 0 is money and 1 is jewels, as the later jewel purchases show.
  EXPECT_EQ(buy.m_Currency, 0);
  EXPECT_EQ(buy.m_Part, 0);
  EXPECT_EQ(buy.m_Item, 1);
  EXPECT_FALSE(lobby->Is_Touch_Enable());
  // The answer carries the new level and the final balances, not differences: level 2 makes item 1
  // owned, and the money label shows exactly 2900.
  ASSERT_TRUE(Answer(Buy_Answer(0, 0, 2, 12, 2900)));
  EXPECT_TRUE(lobby->Is_Touch_Enable());
  EXPECT_EQ(g_PLAYER_INFO.m_Buy_Level[0], 2);
  EXPECT_EQ(Label("m_pLabel_Money"), "2900");
  EXPECT_TRUE(lobby->Get_Fashion_Slot(0).Is_Owned(1));
  EXPECT_FALSE(Shown(0, "m_pItem_Lock", 2)) << "the next level opens";
  EXPECT_EQ(Label("m_pLabel_Tab_Info"), "Jika menjawab benar di kategori [Sejarah], dapat +1 gold");

  // Jewels for the next one.
  ASSERT_TRUE(Tap_Item(0, "Callback_Fashion_Slot_Buy_Price", 2));
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_BUY_MAIN_JEWEL, g_TEXT.Get_Text(Text_Id::Item_Buy_With_Gem_Ask)));
  Answer_Box("Callback_Alarm_Box_Yes");
  const auto jewel = Next_Message<Msg_CS_Avatar_Buy>();
  EXPECT_EQ(jewel.m_Currency, 1);
  EXPECT_EQ(jewel.m_Item, 2);
  ASSERT_TRUE(Answer(Buy_Answer(0, 0, 3, 17, 2900)));
  EXPECT_EQ(Label("m_pLabel_Jewel"), "17");
  EXPECT_EQ(Label("m_pLabel_Tab_Info"), "Jika menjawab benar di kategori [Sejarah], dapat +2 gold");

  // The pet's jewel button.
  ASSERT_TRUE(Tap("Tab_Pet"));
  ASSERT_TRUE(Tap_Item(Scene_Main::kPetPart, "Callback_Pet_Slot_Buy_Price", 1));
  // Pets have their own hook and box type, although the question text and the message sent are the
  // same as for a jewel purchase of a part.
  EXPECT_TRUE(host.Called("hook(pet_buy_start)"));
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_BUY_PET_JEWEL, g_TEXT.Get_Text(Text_Id::Item_Buy_With_Gem_Ask)));
  Answer_Box("Callback_Alarm_Box_Yes");
  const auto pet = Next_Message<Msg_CS_Avatar_Buy>();
  EXPECT_EQ(pet.m_Currency, 1);
  EXPECT_EQ(pet.m_Part, Scene_Main::kPetPart);
  EXPECT_EQ(pet.m_Item, 1);
  ASSERT_TRUE(Answer(Buy_Answer(0, Scene_Main::kPetPart, 2, 7, 2900)));
  EXPECT_TRUE(lobby->Get_Fashion_Slot(Scene_Main::kPetPart).Is_Owned(1));
  EXPECT_EQ(Label("m_pLabel_Tab_Info"), "Jika menjawab benar di kategori [Semua kategori], dapat +1 gold");
}

TEST_F(Fashion_Test, TooLittleMoneyOrJewelsOffersTheShopBeforeAsking) {
  g_PLAYER_INFO.m_Money = 400;
  g_PLAYER_INFO.m_Jewel = 4;
  // Level 2 makes item 2 the next one to buy. At level 1 the box about buying the previous item
  // would appear instead of the ones tested here.
  g_PLAYER_INFO.m_Buy_Level[0] = 2;
  Open_Fashion();
  // Item 2 costs 1500 money or 5 jewels, and the player has 400 and 4, so both attempts fail in
  // the lobby before anything is sent.
  ASSERT_TRUE(Tap_Item(0, "Callback_Fashion_Slot_Buy_Money", 2));
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_NO_MONEY, g_TEXT.Get_Text(Text_Id::Not_Enough_Gold_Go_Shop)));
  Answer_Box("Callback_Alarm_Box_No");
  ASSERT_TRUE(Tap_Item(0, "Callback_Fashion_Slot_Buy_Price", 2));
  EXPECT_TRUE(Box_Shows(ALARM_TYPE_NO_JEWEL, g_TEXT.Get_Text(Text_Id::Not_Enough_Gem_Go_Shop)));
  Answer_Box("Callback_Alarm_Box_No");
  ASSERT_TRUE(Sync());
  EXPECT_EQ(Count_Sent(PT_CS_AVATAR_BUY), 0);
}

TEST_F(Fashion_Test, RefusedPurchasesShowTheirBoxAndRefreshTheBalances) {
  struct Case {
    unsigned char result;
    int box;
    int text;
  };
  // Only the money shortage has a box of its own. The out of order and missing item results share
  // the jewel box.
  const Case cases[] = {
      {AVATAR_BUY_SHORT_MONEY, ALARM_TYPE_NO_MONEY, Text_Id::Not_Enough_Gold_Go_Shop},
      {AVATAR_BUY_SHORT_JEWELS, ALARM_TYPE_NO_JEWEL, Text_Id::Not_Enough_Gem_Go_Shop},
      {AVATAR_BUY_OUT_OF_ORDER, ALARM_TYPE_NO_JEWEL, Text_Id::Not_Enough_Gem_Go_Shop},
      {AVATAR_BUY_NO_ITEM, ALARM_TYPE_NO_JEWEL, Text_Id::Not_Enough_Gem_Go_Shop},
  };
  Open_Fashion();
  // Drops by one for each case, giving 2999, 2998 and so on, so a label left over from the
  // previous case cannot pass the check.
  int money = 3000;
  for (const Case& c : cases) {
    SCOPED_TRACE("result " + std::to_string(c.result));
    // Uses Deliver and not Answer, as no request was made.
    ASSERT_TRUE(Deliver(Buy_Answer(c.result, 0, 1, 9, --money)));
    EXPECT_TRUE(Box_Shows(c.box, g_TEXT.Get_Text(c.text)));
    EXPECT_EQ(Label("m_pLabel_Money"), std::to_string(money));
    EXPECT_EQ(Label("m_pLabel_Jewel"), "9");
    EXPECT_EQ(g_PLAYER_INFO.m_Buy_Level[0], 1);
    Answer_Box("Callback_Alarm_Box_No");
    EXPECT_TRUE(lobby->Is_Touch_Enable());
  }
}

TEST_F(Fashion_Test, PartsAndItemsOutsideTheCatalogueFromTheServerAreIgnored) {
  // The strip is opened first, so the cards exist and a wrongly accepted answer would have
  // something to change.
  Open_Fashion();
  // All five answers carry the success result, so only the range checks on part, level and item
  // can turn them away.
  ASSERT_TRUE(Deliver(Buy_Answer(0, 9, 2, 12, 3400)));
  ASSERT_TRUE(Deliver(Buy_Answer(0, 0, 200, 12, 3400)));
  ASSERT_TRUE(Deliver(Select_Answer(0, 9, 0)));
  ASSERT_TRUE(Deliver(Select_Answer(0, 0, 200)));
  ASSERT_TRUE(Deliver(Select_Answer(0, 255, 255)));
  // Every part is checked, not just part 0, so a value that was clamped or stored under another
  // part would show up as well.
  for (int p = 0; p < AVATAR_PART_COUNT; ++p) {
    EXPECT_EQ(g_PLAYER_INFO.m_Buy_Level[p], 1) << p;
    EXPECT_EQ(g_PLAYER_INFO.m_Wear_Item[p], 0) << p;
  }
  EXPECT_TRUE(Shown(0, "m_pItem_Worn", 0));
  EXPECT_TRUE(lobby->Is_Touch_Enable());
}

}  // namespace
