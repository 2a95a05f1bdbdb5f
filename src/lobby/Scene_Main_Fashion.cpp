// Scene_Main: the fashion and pet item strips: building the cards of a part
// from the catalogue, the part buttons and the pet tab, the preview and wear
// taps, buying through the alarm boxes, and the answers 53 and 57.
#include <algorithm>
#include <string>

#include "base/Game_Log.h"
#include "data/CResource.h"
#include "data/GAME_TEXT.h"
#include "data/Info.h"
#include "data/Player_Info.h"
#include "data/Text_Id.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "host/Host.h"
#include "lobby/Scene_Main.h"
#include "net/Packet_Types.h"
#include "net/messages/Shop_Codecs.h"
#include "scene/Alarm_Types.h"
#include "scene/Main_Message_Io.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Sheet_Button.h"

namespace {

constexpr const char* kBuySound = "SOUND_Avatar_Buy.wav";

// In a card (150 x 186, art::kMain_Item_Card): the name on the top band, the
// picture in the window, the buy buttons on the bottom band with their
// prices on the buttons' plates; a lone button stands in the middle.
constexpr float kCardW = 150.f, kCardH = 186.f;
// A name wider than its label takes a second line on the band.
constexpr float kNameY = 159.f, kNameWidth = 100.f, kNameHeight = 40.f, kNameSize = 16.f;
constexpr int kNameLines = 2;
constexpr float kPictureY = 94.f, kPictureScale = 0.8f;
// A pair of buttons stands 36 to either side of the card's middle at 75, which is 39 and 111.
constexpr float kButtonY = 29.f, kJewelX = 39.f, kMoneyX = 111.f, kLoneX = 75.f;
constexpr float kPricePlateDX = 9.f;  // the plate's centre right of the button's
constexpr float kPriceSize = 22.f, kPriceScale = 0.7f;
constexpr float kWornX = 114.f, kWornY = 126.f;

// The two buttons differ in the second cell index, the lock and worn marks in the first.
constexpr Sheet_Cell kJewelButton{0, 0}, kMoneyButton{0, 1};
constexpr Sheet_Cell kLockMark{0, 0}, kWornMark{1, 0};

constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kPriceDark{0x40, 0x28, 0x18};

// Returns the first of the part lists for the player's gender, so the result is indexed by part.
// The index must be checked before use, as Item_Of and Packet_Avatar_Buy do.
const Avatar_Data_List* Item_Set() { return g_PLAYER_INFO.m_Gender != 0 ? g_Info.m_Male_Item : g_Info.m_Female_Item; }

// Looks up a catalogue item for part and item numbers that may come from a message. A part out of
// range gives null; callers must treat null as no such item.
const Avatar_Data* Item_Of(int part, int item) {
  if (part < 0 || part >= AVATAR_PART_COUNT) return nullptr;
  return Item_Set()[part].Get(item);
}

bool Valid_Part(int part) { return part >= 0 && part < AVATAR_PART_COUNT; }

}  // namespace

// ---- building ----

void Scene_Main::Build_Fashion_Slots(int part) {
  // Builds a part's strip on first use; later calls return at once, so callers may ask for it each
  // time a part is shown. The part is used as an index unchecked and has to be valid already.
  Fashion_Slot_List& list = m_Fashion_Slot[static_cast<std::size_t>(part)];
  if (list.built) return;
  list.built = true;
  // The fashion parts share one page, so their strips lie on top of each other and Set_Fashion_Tap
  // shows one at a time. The pet strip has its own page.
  engine::Node* page = m_pTab_Page[part == kPetPart ? TAB_PET : TAB_FASHION];
  list.strip = page->add(engine::Node::create(), 1, part);
  list.strip->setName("m_pItem_Strip");
  list.scroll = Scroll_List(Strip_Settings(engine::Size{m_Win_Width, m_Win_Height}));
  list.scroll.Attach(list.strip);

  const Avatar_Data_List& items = Item_Set()[part];
  // A catalogue longer than the slot array is cut to kSlots. Other loops go by list.count, not by
  // the catalogue's length.
  list.count = std::min(items.Get_Count(), Fashion_Slot_List::kSlots);
  for (int i = 0; i < list.count; ++i) {
    const Avatar_Data& d = *items.Get(i);
    Fashion_Slot& s = list.slot[static_cast<std::size_t>(i)];
    // The slot index, the item number and the tag of the card's nodes are the same number, so a
    // callback's tag can be used directly as an item.
    s.item = i;
    s.jewel_price = d.m_Jewel_Price;
    s.money_price = part == kPetPart ? 0 : d.m_Money_Price;  // the pet sells for jewels only
    s.card = list.strip->add(g_Sheet_Sprite(art::kMain_Item_Card), 1, i);
    s.card->setName("Item_Card");
    s.card->setContentSize(engine::Size{kCardW, kCardH});
    s.card->setScale(m_Sx, m_Sy);
    s.card->setPosition(kStripX * m_Win_Width + kCardSpacing * m_Sx * static_cast<float>(i), kStripY * m_Win_Height);

    const engine::Rect rect{{static_cast<float>(d.m_Card_Rect[0]), static_cast<float>(d.m_Card_Rect[1])},
                            {static_cast<float>(d.m_Card_Rect[2]), static_cast<float>(d.m_Card_Rect[3])}};
    s.picture = s.card->add(engine::Sprite::createWithTexture(g_Resource.Get_Texture(d.m_Card_Texture), rect), 1, i);
    s.picture->setName("m_pItem_Picture");
    s.picture->setPosition(kCardW / 2, kPictureY);
    s.picture->setScale(kPictureScale, kPictureScale);

    // A name text of 0 means the item has no name; the label is still made, but empty and hidden.
    s.label_name = s.card->add(engine::LabelTTF::create(d.m_Name_Text != 0 ? g_TEXT.Get_Text(d.m_Name_Text) : "",
                                                        "Arial", kNameSize, engine::Size{kNameWidth, kNameHeight},
                                                        engine::TextAlignH::Center, engine::TextAlignV::Center),
                               2, i);
    s.label_name->setName("m_pLabel_Item_Name");
    s.label_name->setMaxLines(kNameLines);
    s.label_name->setPosition(kCardW / 2, kNameY);
    s.label_name->setColor(kWhite);
    s.label_name->setVisible(d.m_Name_Text != 0);

    // The buy menu: a button whose price is 0 is hidden and disabled.
    s.menu_buy = s.card->add(Menu_Ex::create(), 3, i);
    s.menu_buy->setName("m_pMenu_Item_Buy");
    s.menu_buy->setPosition(0, 0);
    // Two prices put the buttons at 39 and 111. A single price puts its button at 75 and the price
    // label at 75 + 9 = 84.
    const bool both = s.jewel_price > 0 && s.money_price > 0;
    auto add_button = [&](Sheet_Cell cell, const char* name, void (Scene_Main::*cb)(int), int price, float x,
                          engine::LabelTTF*& label, const char* label_name, engine::Color3B ink) {
      // The callback and the item number are captured by value because the button is pressed long
      // after this loop has ended.
      auto button = g_Sheet_Button(
          art::kMain_Item_Buy, Pressed_Right(cell), name, [this, cb, i] { (this->*cb)(i); }, i);
      const float at = both ? x : kLoneX;
      button->setPosition(at, kButtonY);
      button->setVisible(price > 0);
      button->setEnabled(price > 0);
      // The cast is unchecked, so g_Sheet_Button has to go on returning an engine::MenuItemSprite
      // or a type derived from it.
      auto* item = static_cast<engine::MenuItemSprite*>(s.menu_buy->addChild(std::move(button)));
      label = s.card->add(engine::LabelTTF::create(std::to_string(price), "Arial", kPriceSize), 4, i);
      label->setName(label_name);
      label->setPosition(at + kPricePlateDX, kButtonY + 2.f);
      label->setScale(kPriceScale, kPriceScale);
      label->setColor(ink);
      label->setVisible(price > 0);
      return item;
    };
    if (part == kPetPart) {
      s.button_jewel = add_button(kJewelButton, "Callback_Pet_Slot_Buy_Price", &Scene_Main::Callback_Pet_Slot_Buy_Price,
                                  s.jewel_price, kLoneX, s.label_jewel, "m_pLabel_Jewel_Price", kWhite);
      // The pet card has no money button, but it still gets a money label, empty and hidden, so
      // that label_money points to a real node on every card.
      s.label_money = s.card->add(engine::LabelTTF::create("", "Arial", kPriceSize), 4, i);
      s.label_money->setName("m_pLabel_Money_Price");
      s.label_money->setVisible(false);
    } else {
      s.button_jewel =
          add_button(kJewelButton, "Callback_Fashion_Slot_Buy_Price", &Scene_Main::Callback_Fashion_Slot_Buy_Price,
                     s.jewel_price, kJewelX, s.label_jewel, "m_pLabel_Jewel_Price", kWhite);
      s.button_money =
          add_button(kMoneyButton, "Callback_Fashion_Slot_Buy_Money", &Scene_Main::Callback_Fashion_Slot_Buy_Money,
                     s.money_price, kMoneyX, s.label_money, "m_pLabel_Money_Price", kPriceDark);
    }
    // The strip may be built while input is off, so the new menu takes over the current state
    // instead of starting enabled.
    s.menu_buy->setEnabled(Is_Touch_Enable());

    // The marks and the frame have the highest z on the card, above the picture, name, buttons and
    // prices. Which of them show for the player is settled by Set_Avatar and Set_Avatar_Select
    // after the building.
    s.lock = s.card->add(g_Sheet_Sprite(art::kMain_Item_Mark, kLockMark), 5, i);
    s.lock->setName("m_pItem_Lock");
    s.lock->setPosition(kCardW / 2, kPictureY);
    s.worn = s.card->add(g_Sheet_Sprite(art::kMain_Item_Mark, kWornMark), 5, i);
    s.worn->setName("m_pItem_Worn");
    s.worn->setPosition(kWornX, kWornY);
    s.worn->setVisible(false);
    s.highlight = s.card->add(g_Sheet_Sprite(art::kMain_Item_Frame), 6, i);
    s.highlight->setName("m_pItem_Highlight");
    s.highlight->setPosition(kCardW / 2, kCardH / 2);
    s.highlight->setVisible(false);
  }
  // Lowest offset -(width - 480) x scale: the last card ends at the right edge.
  list.width = kCardSpacing * static_cast<float>(list.count);
  list.scroll.Set_Extent(list.width, kDesignWidth, m_Sx);
  list.scroll.Scroll_To(0.f);
}

// ---- the part buttons and the pet tab ----

void Scene_Main::Set_Fashion_Tap(int part) {
  // Pets are refused here; they have no part button and are shown by Show_Pet_Tab.
  if (part < 0 || part >= kPetPart) return;
  for (int p = 0; p < kPetPart; ++p) {
    m_pPart_Button[static_cast<std::size_t>(p)]->setOpacity(p == part ? 255 : 140);
  }
  // The strip has to exist before its visibility, level and worn item can be set. Parts not chosen
  // so far have no strip yet, hence the null test in the loop below.
  Build_Fashion_Slots(part);
  for (int p = 0; p < kPetPart; ++p) {
    const Fashion_Slot_List& list = m_Fashion_Slot[static_cast<std::size_t>(p)];
    if (list.strip != nullptr) list.strip->setVisible(p == part);
  }
  // The level comes before the worn item because Set_Avatar_Select ends in Set_Avatar_Touch, which
  // reads from the cards whether an item still has its buy menu.
  Set_Avatar(part, g_PLAYER_INFO.m_Buy_Level[part]);
  Set_Avatar_Select(part, g_PLAYER_INFO.m_Wear_Item[part]);
  // Card taps and buy buttons carry just an item number; this member tells them which part it
  // belongs to.
  m_Fashion_Part = part;
  m_Tab_Info.Set_Bonus(static_cast<unsigned char>(part), g_PLAYER_INFO.m_Buy_Level[part]);
}

// Does for the pet what Set_Fashion_Tap does for a fashion part, in the same order, but leaves
// m_Fashion_Part alone so the fashion tab keeps its choice.
void Scene_Main::Show_Pet_Tab() {
  Build_Fashion_Slots(kPetPart);
  Set_Avatar(kPetPart, g_PLAYER_INFO.m_Buy_Level[kPetPart]);
  Set_Avatar_Select(kPetPart, g_PLAYER_INFO.m_Wear_Item[kPetPart]);
  m_Tab_Info.Set_Bonus(static_cast<unsigned char>(kPetPart), g_PLAYER_INFO.m_Buy_Level[kPetPart]);
}

// Returns null on tabs without an item strip, so the caller has to check.
Fashion_Slot_List* Scene_Main::Current_Slots() {
  if (m_Tab == TAB_FASHION) return &m_Fashion_Slot[static_cast<std::size_t>(m_Fashion_Part)];
  if (m_Tab == TAB_PET) return &m_Fashion_Slot[kPetPart];
  return nullptr;
}

// ---- what the cards show ----

void Scene_Main::Set_Avatar(int part, int level) {
  if (!Valid_Part(part)) return;
  m_Fashion_Slot[static_cast<std::size_t>(part)].Set_Level(level);
}

void Scene_Main::Set_Avatar_Select(int part, int item) {
  if (!Valid_Part(part)) return;
  // The worn mark moves first. Set_Avatar_Touch sends a select message for a highlighted item
  // without that mark, and here the item is already worn.
  m_Fashion_Slot[static_cast<std::size_t>(part)].Mark_Worn(item);
  Set_Avatar_Touch(part, item);
}

// Highlights an item and previews it on the avatar. With item 1 worn, a first tap on owned item 4
// moves the highlight and the preview; a second tap on 4 asks the server to wear it. For an item
// whose buy menu still shows, a second tap just repeats the preview.
void Scene_Main::Set_Avatar_Touch(int part, int item) {
  if (!Valid_Part(part)) return;
  Fashion_Slot_List& list = m_Fashion_Slot[static_cast<std::size_t>(part)];
  for (int i = 0; i < list.count; ++i) {
    Fashion_Slot& s = list.slot[static_cast<std::size_t>(i)];
    // The second tap on the highlighted owned item that is not worn: wear it.
    if (i == item && s.highlight->isVisible() && !s.worn->isVisible() && !s.menu_buy->isVisible()) {
      CHK_Touch_Able(false);  // until 57
      Msg_CS_Avatar_Select m;
      m.m_Part = static_cast<uint8_t>(part);
      m.m_Item = static_cast<uint8_t>(item);
      // If the message does not go out, no answer will come to switch the input on again.
      if (!g_Send_Main_Message(m)) CHK_Touch_Able(true);
    }
    // The highlight is updated after the test above, which needs to know whether the item was
    // highlighted before this tap.
    s.highlight->setVisible(i == item);
  }
  // The preview; an item outside the catalogue is left off by the avatar.
  if (item >= 0 && item <= 255) m_Avatar.Set_Avatar(static_cast<unsigned char>(part), static_cast<unsigned char>(item));
  m_Avatar.Set_Reverse(true);
  // The preview may have changed the pet, so it is placed in the lobby again.
  if (part == kPetPart) Place_Lobby_Pet();
}

void Scene_Main::Fashion_Card_Tap(engine::Vec2 at) {
  const int part = m_Tab == TAB_PET ? kPetPart : m_Fashion_Part;
  // Card_At gives the index of the card under the point; a negative result means the tap missed
  // the cards, and it is dropped without a sound.
  const int i = m_Fashion_Slot[static_cast<std::size_t>(part)].Card_At(at.x, at.y);
  if (i < 0) return;
  Play_Click_Sound();
  Set_Avatar_Touch(part, i);
}

// ---- buying ----

void Scene_Main::Buy_Item(int part, int item, bool money, int box_type) {
  // Checks a purchase and opens the question box. Nothing is sent or deducted here: the yes is
  // handled through Result_Alarm_Box, and the new totals arrive with Packet_Avatar_Buy.
  const Fashion_Slot_List& list = m_Fashion_Slot[static_cast<std::size_t>(part)];
  const Avatar_Data* d = Item_Of(part, item);
  if (d == nullptr || item >= list.count) return;
  // Locked items are refused before the price is looked at, so the player is told to buy the
  // previous item first even when short of money.
  if (list.Is_Locked(item)) {
    Call_Alarm_Box(ALARM_TYPE_CHK, g_TEXT.Get_Text(Text_Id::Item_Buy_Previous_First), kAlarmFontSize);
    return;
  }
  const int price = money ? d->m_Money_Price : d->m_Jewel_Price;
  const int have = money ? g_PLAYER_INFO.m_Money : g_PLAYER_INFO.m_Jewel;
  // Having exactly the price is enough: 30 jewels buy an item that costs 30.
  if (have < price) {
    if (money) {
      Call_Alarm_Box(ALARM_TYPE_NO_MONEY, g_TEXT.Get_Text(Text_Id::Not_Enough_Gold_Go_Shop), kAlarmFontSize);
    } else {
      Call_Alarm_Box(ALARM_TYPE_NO_JEWEL, g_TEXT.Get_Text(Text_Id::Not_Enough_Gem_Go_Shop), kAlarmFontSize);
    }
    return;
  }
  CHK_Touch_Able(false);
  // The box's answer brings its type and result but not the item, so part and item are stored
  // here, before the box opens.
  g_PLAYER_INFO.m_Select_Part = part;
  g_PLAYER_INFO.m_Select_Index = item;
  // The pet is left out because Callback_Pet_Slot_Buy_Price has already made its own host call.
  if (part != kPetPart) g_Get_Host().item_start();
  if (box_type == ALARM_TYPE_BUY_PET_JEWEL) g_Log("ALARM_TYPE_BUY_MAIN_JEWEL");
  const int text = money ? Text_Id::Item_Buy_With_Gold_Ask : Text_Id::Item_Buy_With_Gem_Ask;
  Call_Alarm_Box(box_type, g_TEXT.Get_Text(text), kAlarmFontSize);
}

void Scene_Main::Callback_Fashion_Slot_Buy_Money(int tag) {
  Play_Click_Sound();
  Buy_Item(m_Fashion_Part, tag, true, ALARM_TYPE_BUY_MAIN_MONEY);
}

void Scene_Main::Callback_Fashion_Slot_Buy_Price(int tag) {
  Play_Click_Sound();
  Buy_Item(m_Fashion_Part, tag, false, ALARM_TYPE_BUY_MAIN_JEWEL);
}

void Scene_Main::Callback_Pet_Slot_Buy_Price(int tag) {
  Play_Click_Sound();
  g_Get_Host().pet_buy_start();
  Buy_Item(kPetPart, tag, false, ALARM_TYPE_BUY_PET_JEWEL);
}

void Scene_Main::Result_Alarm_Box(int type, int result) {
  // The base class handles the answer first, so that the switching-off below has the last word on
  // the input.
  Scene_Base::Result_Alarm_Box(type, result);
  // Yes sent the purchase: input stays off until its answer (53).
  const bool item_box = type == ALARM_TYPE_BUY_MAIN_MONEY || type == ALARM_TYPE_BUY_MAIN_JEWEL ||
                        type == ALARM_TYPE_BUY_PET_MONEY || type == ALARM_TYPE_BUY_PET_JEWEL;
  if (item_box && result == ALARM_RESULT_YES) CHK_Touch_Able(false);
}

// ---- answers ----

bool Scene_Main::Packet_Fashion(PN_Packet& p, unsigned short type) {
  // Returns true when the type belongs to this method, even if the message could not be read;
  // false leaves the packet to the caller.
  if (type == PT_SC_AVATAR_BUY) {
    Msg_SC_Avatar_Buy m;
    if (g_Read_Main_Message(*this, p, m)) Packet_Avatar_Buy(m);
    return true;
  }
  if (type == PT_SC_AVATAR_SELECT) {
    Msg_SC_Avatar_Select m;
    if (g_Read_Main_Message(*this, p, m)) Packet_Avatar_Select(m);
    return true;
  }
  return false;
}

void Scene_Main::Packet_Avatar_Buy(const Msg_SC_Avatar_Buy& m) {
  // The totals are taken over for any result, so a refusal also brings the counters in line with
  // the server.
  g_PLAYER_INFO.m_Jewel = m.m_Jewels;
  g_PLAYER_INFO.m_Money = m.m_Money;
  Refresh_Counters();
  g_Log("PT_SC_AVATAR_BUY : %d, %d", m.m_Part, m.m_Level);
  if (m.m_Result == 0) {
    // The part comes from the message and is checked before it is used as an index. The level
    // counts owned items, so it may equal the catalogue's length: with 12 items, 12 is accepted
    // and 13 refused.
    const int part = m.m_Part;
    // A level past the part's catalogue would own items that do not exist.
    if (!Valid_Part(part) || m.m_Level > Item_Set()[part].Get_Count()) {
      g_Log("PT_SC_AVATAR_BUY: part %d level %d is outside the catalogue; ignored", part, m.m_Level);
      CHK_Touch_Able(true);
      return;
    }
    g_PLAYER_INFO.m_Buy_Level[part] = m.m_Level;
    // Redraws the cards for the new level. The bought item is not put on by this; wearing it takes
    // a select request of its own.
    Set_Avatar(part, m.m_Level);
    g_Resource.Play_Sound(kBuySound);
    CHK_Touch_Able(true);
    m_Tab_Info.Set_Bonus(static_cast<unsigned char>(part), g_PLAYER_INFO.m_Buy_Level[part]);
  } else if (m.m_Result == 1) {
    Call_Alarm_Box(ALARM_TYPE_NO_MONEY, g_TEXT.Get_Text(Text_Id::Not_Enough_Gold_Go_Shop), kAlarmFontSize);
  } else {
    Call_Alarm_Box(ALARM_TYPE_NO_JEWEL, g_TEXT.Get_Text(Text_Id::Not_Enough_Gem_Go_Shop), kAlarmFontSize);
  }
}

void Scene_Main::Packet_Avatar_Select(const Msg_SC_Avatar_Select& m) {
  // The worn item is changed only by a successful answer, not at the tap, so after a refusal the
  // old one remains stored and marked.
  if (m.m_Result == 0) {
    if (Item_Of(m.m_Part, m.m_Item) == nullptr) {
      g_Log("PT_SC_AVATAR_SELECT: item %d of part %d is outside the catalogue; ignored", m.m_Item, m.m_Part);
    } else {
      // Item_Of has already confirmed the part is in range, which makes it a valid index here.
      g_PLAYER_INFO.m_Wear_Item[m.m_Part] = m.m_Item;
      Set_Avatar_Select(m.m_Part, m.m_Item);
    }
  }
  // Runs for success, refusal and an unknown item alike, and ends the wait begun in
  // Set_Avatar_Touch.
  CHK_Touch_Able(true);
}
