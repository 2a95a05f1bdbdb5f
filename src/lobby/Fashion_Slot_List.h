// Fashion_Slot_List: the item cards of one avatar part in the lobby's
// fashion or pet tab, and the rules of what a card shows.
//
//   Fashion_Slot_List& list = m_Fashion_Slot[part];   // one per part, 6 the pet
//   list.Set_Level(g_PLAYER_INFO.m_Buy_Level[part]);  // owned, next, locked
//   list.Mark_Worn(g_PLAYER_INFO.m_Wear_Item[part]);  // on owned cards only
//   if (list.Is_Owned(i)) ...
//
// The lobby builds the cards (Scene_Main_Fashion.cpp) the first time its
// part is shown; the nodes belong to the strip node, which scrolls with the
// list's Scroll_List. A card is owned when its lock and buy menu are both
// hidden. Main thread only.
#pragma once

#include <array>

#include "widgets/Scroll_List.h"

class Menu_Ex;

namespace engine {
class LabelTTF;
class MenuItemSprite;
class Node;
class Sprite;
}  // namespace engine

// One item card; every node is a child of `card` (nullptr until built).
struct Fashion_Slot {
  int item = -1;                            // index in the part's catalogue list; -1 = free card
  engine::Sprite* card = nullptr;           // background, "Item_Card", tag = item
  engine::Sprite* picture = nullptr;        // the item's card picture
  engine::LabelTTF* label_name = nullptr;   // hidden when the item has no name text
  engine::LabelTTF* label_jewel = nullptr;  // jewel price, "%d"
  engine::LabelTTF* label_money = nullptr;  // money price, "%d"
  Menu_Ex* menu_buy = nullptr;
  engine::MenuItemSprite* button_jewel = nullptr;  // hidden and disabled when the jewel price is 0
  engine::MenuItemSprite* button_money = nullptr;  // nullptr on pet cards
  int jewel_price = 0;
  int money_price = 0;
  engine::Sprite* lock = nullptr;
  engine::Sprite* worn = nullptr;
  engine::Sprite* highlight = nullptr;
};

struct Fashion_Slot_List {
  static constexpr int kSlots = 100;

  std::array<Fashion_Slot, kSlots> slot{};
  int count = 0;       // built cards, 0 .. kSlots
  bool built = false;  // cards are built once per lobby
  float width = 0.f;   // content width, design units
  engine::Node* strip = nullptr;
  Scroll_List scroll;

  // Cards below `level` are owned (no lock, prices or buy menu); the card at
  // `level` is the next one to buy and the only unlocked one; later cards
  // are locked. Prices show where they are above 0.
  void Set_Level(int level);
  // On owned cards only: the worn mark shows on card `item` alone.
  void Mark_Worn(int item);
  // Lock and buy menu both hidden.
  bool Is_Owned(int i) const;
  bool Is_Locked(int i) const;
  // The card index (0 .. count-1) whose card holds the window point, or -1.
  int Card_At(float x, float y) const;
};
