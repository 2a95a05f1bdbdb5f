// Label_Ex: a text that types itself out, one character per step, into a TTF
// label (the question box of the rooms).
//
//   auto typer = std::make_unique<Label_Ex>();
//   typer->Set_Label(question_label);    // the label it writes into (not owned)
//   typer->Init_Ex(0.05f);               // one character every 0.05 s
//   typer->Set_String_ANI(text);
//   typer->Set_Run();
//   ... every frame: typer->Process(dt);
//
// Process keeps the time beyond a step for the next call, and reveals at most
// one character per call. A character is one byte, or three for a UTF-8
// lead byte 0xE0-0xEF followed by two continuation bytes, or two for a byte
// 0xB0-0xC8 followed by 0xA1-0xFE (double-byte Korean text; two-byte UTF-8
// such as "é" takes the same step). Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/LabelTTF.h"
#include "engine/Node.h"

class Label_Ex : public engine::Node {
 public:
  // Longest text that is typed; a longer one is replaced by kTooLongText.
  static constexpr size_t kMaxTextBytes = 255;
  static constexpr const char* kTooLongText = "텍스트가 너무 길다";

  Label_Ex() = default;
  static std::unique_ptr<Label_Ex> create() { return std::make_unique<Label_Ex>(); }

  const char* typeName() const override { return "Label_Ex"; }
  std::string text() const override { return m_Text_Shown; }

  // The label the shown part is written into. It is not owned; once it is
  // destroyed the typer stops writing (and Process does nothing).
  void Set_Label(engine::LabelTTF* label);
  engine::LabelTTF* Get_Label() const;

  // Clears both texts, the position, the length and the running flag; sets the
  // step time and the accumulated time 0.
  void Init_Ex(float step_time);
  // A text over kMaxTextBytes only replaces the full text with kTooLongText.
  // Otherwise the full text is set, typing starts from its beginning and the
  // label is emptied.
  void Set_String_ANI(std::string_view text);
  void Set_Run() { m_Run = true; }
  void Process(float dt);

  const std::string& Full_Text() const { return m_Text; }
  const std::string& Shown_Text() const { return m_Text_Shown; }
  size_t Position() const { return m_Pos; }
  size_t Length() const { return m_Length; }
  bool Is_Run() const { return m_Run; }
  float Step_Time() const { return m_Step_Time; }
  float Time_Acc() const { return m_Time_Acc; }

 private:
  void Reveal_One();

  engine::LabelTTF* m_pLabel = nullptr;
  std::weak_ptr<const void> m_Label_Life;
  std::string m_Text;
  std::string m_Text_Shown;
  size_t m_Pos = 0;
  size_t m_Length = 0;
  bool m_Run = false;
  float m_Step_Time = 0.f;
  float m_Time_Acc = 0.f;
};
