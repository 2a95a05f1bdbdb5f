/*
 * Keeps friends in fixed slots: Add fills the first free one and Remove clears in place without
 * moving the others. Gaps can therefore appear, and a loop over friends must visit every slot, not
 * just the first m_Count.
 */
#include "data/Player_Info.h"

void Friend_Info::Clear() { *this = Friend_Info{}; }

void Friend_List::Reset() {
  for (auto& f : m_Friend) f.Clear();
  m_Count = 0;
}

Friend_Info* Friend_List::Find(int player_index) {
  if (player_index < 0) return nullptr;
  for (auto& f : m_Friend) {
    if (f.m_Player_Index == player_index) return &f;
  }
  return nullptr;
}

bool Friend_List::Add(const Friend_Info& entry) {
  if (entry.m_Player_Index < 0) return false;
  for (auto& f : m_Friend) {
    if (f.m_Player_Index == -1) {
      f = entry;
      // The copied name may fill the whole array, so its end is forced.
      f.m_Nick[NICK_SIZE - 1] = '\0';
      if (m_Count < FRIEND_MAX) ++m_Count;
      return true;
    }
  }
  return false;
}

bool Friend_List::Remove(int player_index) {
  Friend_Info* f = Find(player_index);
  if (f == nullptr) return false;
  f->Clear();
  if (m_Count > 0) --m_Count;
  return true;
}

void Player_Info::Restore_Initial() { *this = Player_Info{}; }
