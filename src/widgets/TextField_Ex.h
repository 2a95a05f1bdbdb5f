// TextField_Ex: the game's text input field. It counts characters (UTF-8
// lead bytes), tells the host keyboard its limit and index, and reports the
// end of input (a newline, the keyboard's Return) to its scene.
//
//   auto field = TextField_Ex::textFieldWithPlaceHolder(g_TEXT.Get_Text(Text_Id::Enter_Text), engine::Size{300, 30},
//                                                       engine::TextAlignH::Left, "arial", 22);
//   field->Set_Scene_Base(this);            // TextField_Ex_Input() is called on this scene
//   field->Set_CHAR_Count_Max(0, 31);       // host keyboard: field 0 takes 31 characters
//   ... when the field is tapped:
//   field->attachWithIME();
//   field->Set_CHAR_Count_Index(0);
//
// Insertion: while the field holds fewer characters than the maximum, the
// typed text is added; the keyboard limit (Set_CHAR_Count_Max) keeps typed
// text from growing past it. When the field is full, a text of more than the
// maximum characters (a paste) is refused and a shorter one is still added.
// A newline ends the input exactly once: the part before it is inserted (not
// when the field is full), the keyboard closes and the scene's
// TextField_Ex_Input() runs. That call may remove the field.
//
// Password fields (setSecureTextEntry) never log their text. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/TextFieldTTF.h"

class Scene_Base;

class TextField_Ex : public engine::TextFieldTTF {
 public:
  static constexpr int kDefaultMax = 100;

  TextField_Ex(std::string_view placeholder, engine::Size dimensions, engine::TextAlignH alignH,
               const std::string& font, float fontSize);

  // The field is made with no placeholder, then `placeholder` is set.
  static std::unique_ptr<TextField_Ex> textFieldWithPlaceHolder(std::string_view placeholder, engine::Size dimensions,
                                                                engine::TextAlignH alignH, const std::string& font,
                                                                float fontSize);

  const char* typeName() const override { return "TextField_Ex"; }

  // The scene told when input ends. It normally owns the field; should it go
  // first, the field stops calling it.
  void Set_Scene_Base(Scene_Base* scene);
  Scene_Base* Get_Scene_Base() const;

  // Stores both and calls the host's textInputLength(field_index, maximum).
  void Set_CHAR_Count_Max(int field_index, int maximum);
  // Stores it and calls the host's textInputIndex(field_index).
  void Set_CHAR_Count_Index(int field_index);
  int Get_CHAR_Count_Max() const { return m_CHAR_COUNT_MAX; }
  int Get_CHAR_Count_Index() const { return m_CHAR_COUNT_INDEX; }

  // Characters of the field's text / of a text: bytes outside 0x80-0xBF.
  int Text_Count() const;
  static int Text_Count(std::string_view text);

  void insertText(const char* text, int len) override;

 private:
  // What a log line may show of a text typed into this field.
  std::string Loggable(std::string_view text) const;
  void End_Input();

  Scene_Base* m_pScene_Base = nullptr;
  std::weak_ptr<const void> m_Scene_Base_Life;
  int m_CHAR_COUNT_MAX = kDefaultMax;
  int m_CHAR_COUNT_INDEX = 0;
};
