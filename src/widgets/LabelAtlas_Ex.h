// LabelAtlas_Ex: a picture-font number label that shows thousands separators
// and can count to a new value (money, jewels, scores).
//
//   auto gold = LabelAtlas_Ex::create("0", "number_atlas_gold(16x24).png", 16, 24, ',');
//   gold->Init_Ex(0);              // counting off; its 0.01 s update scheduled
//   gold->setString("12500");      // shows 12,500
//   gold->setNumber(12500, 13000); // counts up in about 20 updates (0.2 s)
//   gold->setNumber(9000);         // from the value shown now
//
// Separators: texts of one or two characters are shown as they are; longer
// ones get a ',' between groups of three characters counted from the right
// (any characters, digits or not). A text over kMaxTextChars characters is
// refused with a log line and the label keeps what it showed.
//
// Counting: step = (to - from) * 0.05, at least 1 in size; every 0.01 s the
// current value moves by the step, never past the target, and is shown. A
// distance below 20 thus moves by 1 per update. The update is scheduled by
// Init_Ex, so a label that counts must have had Init_Ex called, and counts
// while it is in the running scene. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/LabelAtlas.h"

class LabelAtlas_Ex : public engine::LabelAtlas {
 public:
  static constexpr size_t kMaxTextChars = 127;
  static constexpr double kCountFactor = 0.05;
  static constexpr float kUpdateSeconds = 0.01f;

  LabelAtlas_Ex(std::string_view text, const std::string& charMapFile, int itemWidth, int itemHeight, int startChar);
  // The text goes through setString, so it is shown with separators too.
  static std::unique_ptr<LabelAtlas_Ex> create(std::string_view text, const std::string& charMapFile, int itemWidth,
                                               int itemHeight, int startChar);

  const char* typeName() const override { return "LabelAtlas_Ex"; }

  // Shown value = the text's leading integer (as atoi reads it, clamped to the
  // int range); the text is shown with separators.
  void setString(std::string_view text) override;

  // Counting off, factor 0.05, step and values 0; schedules the update every
  // 0.01 s. The argument is not used (callers pass 0).
  void Init_Ex(int unused = 0);
  void setNumber(int from, int to);
  // From the value shown now.
  void setNumber(int to);

  bool Is_Counting() const { return m_Count; }
  double Step() const { return m_Step; }
  double Current() const { return m_Number_Current; }
  double Target() const { return m_Number_Target; }
  double Shown() const { return m_Number_Show; }

  // The text with separators (what setString shows); "" for a text over
  // kMaxTextChars.
  static std::string Group_Thousands(std::string_view text);

 private:
  void Update_Count();
  void Show_Number(int value);

  bool m_Count = false;
  double m_Count_Factor = kCountFactor;
  double m_Step = 0;
  double m_Number_Current = 0;
  double m_Number_Target = 0;
  double m_Number_Show = 0;
};
