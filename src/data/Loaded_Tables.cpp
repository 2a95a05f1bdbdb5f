/*
 * Fills a private set of tables from disk, then hands over to the live ones just the parts that
 * were read. Loading must be finished before Install, which relies on the read flags it leaves.
 */
#include "data/Loaded_Tables.h"

#include <algorithm>
#include <utility>

void Loaded_Tables::Load_Texts() {
  m_Text_Read = m_Text.Init_Text();
  m_Banned_Word.Init_Banned_Word();
}

void Loaded_Tables::Load_Catalogue(const std::string& pack_path, const Resource_Report& report) {
  m_Catalogue.Load(pack_path, m_Info, report);
}

void Loaded_Tables::Install(GAME_TEXT& text, BANNED_WORD& words, Info& info) {
  // Swapped, not moved: the tables left here stay usable.
  if (m_Text_Read) std::swap(text, m_Text);
  // Decided by the live filter, not by a read flag, so a second install keeps the words already
  // there.
  if (words.Get_Count() == 0) std::swap(words, m_Banned_Word);
  if (m_Catalogue.Entry_Read(PACK_ENTRY_MALE_ITEM)) std::swap(info.m_Male_Item, m_Info.m_Male_Item);
  if (m_Catalogue.Entry_Read(PACK_ENTRY_FEMALE_ITEM)) std::swap(info.m_Female_Item, m_Info.m_Female_Item);
  if (m_Catalogue.Entry_Read(PACK_ENTRY_GRADE)) {
    info.m_pGrade = std::move(m_Info.m_pGrade);
    // Pointer and count leave together, so the Info left here reads as having no grades.
    info.m_Grade_Count = std::exchange(m_Info.m_Grade_Count, 0);
    info.m_Grades_Per_Badge = m_Info.m_Grades_Per_Badge;
  }
  if (m_Catalogue.Entry_Read(PACK_ENTRY_SETTING)) {
    std::copy(std::begin(m_Info.m_Ad_Setting), std::end(m_Info.m_Ad_Setting), std::begin(info.m_Ad_Setting));
  }
}
