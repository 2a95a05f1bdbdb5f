/*
 * Turns the bought level into the visibility of each card's nodes and reads ownership back from
 * those nodes, so Set_Level has to run before Mark_Worn, which passes over cards that do not count
 * as owned.
 */
#include "lobby/Fashion_Slot_List.h"

#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "widgets/Menu_Ex.h"

void Fashion_Slot_List::Set_Level(int level) {
  for (int i = 0; i < count; ++i) {
    Fashion_Slot& s = slot[static_cast<std::size_t>(i)];
    if (s.card == nullptr) continue;
    const bool owned = i < level;
    // With level 2, cards 0 and 1 are owned, card 2 shows its prices and buy menu without a lock,
    // and card 3 onwards carries the lock as well.
    s.lock->setVisible(!owned && i != level);
    s.label_jewel->setVisible(!owned && s.jewel_price > 0);
    s.label_money->setVisible(!owned && s.money_price > 0);
    s.menu_buy->setVisible(!owned);
  }
}

void Fashion_Slot_List::Mark_Worn(int item) {
  for (int i = 0; i < count; ++i) {
    if (Is_Owned(i)) slot[static_cast<std::size_t>(i)].worn->setVisible(i == item);
  }
}

bool Fashion_Slot_List::Is_Owned(int i) const {
  if (i < 0 || i >= count) return false;
  const Fashion_Slot& s = slot[static_cast<std::size_t>(i)];
  return s.card != nullptr && !s.lock->isVisible() && !s.menu_buy->isVisible();
}

bool Fashion_Slot_List::Is_Locked(int i) const {
  // An index outside the list counts as locked here and as not owned in Is_Owned, so both refuse
  // it.
  if (i < 0 || i >= count) return true;
  const Fashion_Slot& s = slot[static_cast<std::size_t>(i)];
  return s.card == nullptr || s.lock->isVisible();
}

int Fashion_Slot_List::Card_At(float x, float y) const {
  for (int i = 0; i < count; ++i) {
    const Fashion_Slot& s = slot[static_cast<std::size_t>(i)];
    if (s.card != nullptr && s.card->isVisibleInTree() && s.card->worldBoundingBox().containsPoint({x, y})) return i;
  }
  return -1;
}
