/*
 * Manages the item lists and the grade table, and sets the shared settings back in two depths: one
 * for a new login, one complete. Allocation comes first, then the caller fills the entries, and
 * the next thresholds are derived once the thresholds stand.
 */
#include "data/Info.h"

#include <cstring>

bool Avatar_Data_List::Allocate(int count) {
  if (count < 0 || count > COUNT_MAX) return false;
  // The old items are freed here, so pointers from Get end with them. Count 0 stores no array, and
  // the range check in Get then refuses every index.
  m_pData = count > 0 ? std::make_unique<Avatar_Data[]>(count) : nullptr;
  m_Count = count;
  return true;
}

void Avatar_Data_List::Release() {
  m_pData.reset();
  m_Count = 0;
}

Avatar_Data* Avatar_Data_List::Get(int index) {
  if (index < 0 || index >= m_Count) return nullptr;
  return &m_pData[index];
}

const Avatar_Data* Avatar_Data_List::Get(int index) const {
  if (index < 0 || index >= m_Count) return nullptr;
  return &m_pData[index];
}

const Grade_Info* Info::Get_Grade(int value, Grade_Sprite* sprite) const {
  if (!m_pGrade || m_Grade_Count <= 0) return nullptr;
  // Starts at the last grade for values above every threshold. With thresholds 10, 20, 30 a value
  // of 15 gives index 1 and 99 gives index 2; this needs ascending thresholds.
  int n = m_Grade_Count - 1;
  for (int i = 0; i < m_Grade_Count; ++i) {
    if (m_pGrade[i].m_Threshold >= value) {
      n = i;
      break;
    }
  }
  if (sprite != nullptr) {
    // A table filled by hand may still hold 0 here; the pack's rule applies.
    const int per_badge = m_Grades_Per_Badge > 0 ? m_Grades_Per_Badge : 1;
    const int badge = n / per_badge;
    // Grade 20 with 3 grades per badge is badge 6: column 1, row 1, so x = 48 and y = 48.
    sprite->Set_Grade_Picture(GRADE_BADGE_TEXTURE, (badge % 5) * GRADE_BADGE_CELL, (badge / 5) * GRADE_BADGE_CELL,
                              GRADE_BADGE_CELL, GRADE_BADGE_CELL);
  }
  return &m_pGrade[n];
}

bool Info::Allocate_Grades(int count) {
  if (count < 0 || count > 65536) return false;
  m_pGrade = count > 0 ? std::make_unique<Grade_Info[]>(count) : nullptr;
  m_Grade_Count = count;
  return true;
}

void Info::Fill_Next_Thresholds() {
  for (int i = 0; i < m_Grade_Count; ++i) {
    // Thresholds 10, 20, 30 give next thresholds 20, 30, 30.
    const int next = i + 1 < m_Grade_Count ? i + 1 : i;
    m_pGrade[i].m_Next_Threshold = m_pGrade[next].m_Threshold;
  }
}

void Info::Reset() {
  std::memset(m_Shop_Money_Amount, 0, sizeof m_Shop_Money_Amount);
  std::memset(m_Shop_Heart_Amount, 0, sizeof m_Shop_Heart_Amount);
  std::memset(m_Shop_Money_Price, 0, sizeof m_Shop_Money_Price);
  std::memset(m_Shop_Heart_Price, 0, sizeof m_Shop_Heart_Price);
  std::memset(m_Shop_Unused_Word, 0, sizeof m_Shop_Unused_Word);
  std::memset(m_Shop_Jewel_Amount, 0, sizeof m_Shop_Jewel_Amount);
  for (int r = 0; r < SHOP_PACK_COUNT; ++r) {
    m_Shop_Unused_Float[r] = 0;
    m_Shop_Jewel_Price[r] = 0;
  }
  m_Purchase_Pending.store(0);
  // The idle value is -1 because 0 already names a sold pack.
  m_iap_Result.store(-1);
}

void Info::Restore_Initial() { *this = Info{}; }
