// Scene_CHAR_Area_1: the regency picker of the character form. It is the
// province picker's list (Scene_CHAR_Area_0: rows, scrolling, taps, quit and
// back key) showing the entries of the province in g_ACCOUNT_INFO.m_Area1,
// "Pilih lokasi 2" first; a chosen row's index goes into m_Area2 and a new
// Scene_Character follows. A province outside the table shows no rows.
//
//   g_Replace_Scene(Scene_Kind::CHAR_Area_1);   // registered as Scene_CHAR_Area_1::scene()
//
// Main thread only.
#pragma once

#include <memory>

#include "startup/Scene_CHAR_Area_0.h"

class Scene_CHAR_Area_1 : public Scene_CHAR_Area_0 {
 public:
  static std::unique_ptr<engine::Scene> scene();

  const char* typeName() const override { return "Scene_CHAR_Area_1"; }

 protected:
  int Row_Count() const override;
  const char* Row_Text(int row) const override;
  void Choose_Row(int row) override;
  int Title_Row() const override { return 7; }  // "Pilih Kabupaten" of the title sheet
};
