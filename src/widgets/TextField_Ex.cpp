/*
 * Takes typed text from the keyboard, adds it to the field under a character limit and turns a
 * newline into the end of input. Text first goes to the delegate, which can consume it; otherwise
 * insertText() weighs the current count against the stored maximum. End_Input() then offers the
 * newline to the delegate, closes the keyboard and tells the scene, which is held by a raw pointer
 * guarded by a weak life token.
 */
#include "widgets/TextField_Ex.h"

#include "base/Game_Log.h"
#include "host/Host.h"
#include "scene/Scene_Base.h"

TextField_Ex::TextField_Ex(std::string_view placeholder, engine::Size dimensions, engine::TextAlignH alignH,
                           const std::string& font, float fontSize)
    : engine::TextFieldTTF("", dimensions, alignH, font, fontSize) {
  setPlaceHolder(placeholder);
}

std::unique_ptr<TextField_Ex> TextField_Ex::textFieldWithPlaceHolder(std::string_view placeholder,
                                                                     engine::Size dimensions, engine::TextAlignH alignH,
                                                                     const std::string& font, float fontSize) {
  return std::make_unique<TextField_Ex>(placeholder, dimensions, alignH, font, fontSize);
}

void TextField_Ex::Set_Scene_Base(Scene_Base* scene) {
  m_pScene_Base = scene;
  // The token expires with the scene, so the raw pointer is not used after that. A null scene gets
  // an empty token, which counts as expired.
  m_Scene_Base_Life = scene ? scene->lifeToken() : std::weak_ptr<const void>();
}

Scene_Base* TextField_Ex::Get_Scene_Base() const { return m_Scene_Base_Life.expired() ? nullptr : m_pScene_Base; }

void TextField_Ex::Set_CHAR_Count_Max(int field_index, int maximum) {
  m_CHAR_COUNT_INDEX = field_index;
  m_CHAR_COUNT_MAX = maximum;
  g_Get_Host().textInputLength(field_index, maximum);
}

void TextField_Ex::Set_CHAR_Count_Index(int field_index) {
  m_CHAR_COUNT_INDEX = field_index;
  g_Get_Host().textInputIndex(field_index);
}

int TextField_Ex::Text_Count(std::string_view text) { return engine::utf8CharCount(text); }

int TextField_Ex::Text_Count() const { return Text_Count(inputText()); }

std::string TextField_Ex::Loggable(std::string_view text) const {
  if (!isSecureTextEntry()) return std::string(text);
  return "(" + std::to_string(Text_Count(text)) + " characters hidden)";
}

void TextField_Ex::insertText(const char* text, int len) {
  if (!text || len <= 0) return;
  const std::string incoming(text, static_cast<size_t>(len));
  const std::string shown_in = Loggable(incoming);
  g_Log("insertText %s %d", shown_in.c_str(), len);
  g_Log("m_CHAR_COUNT_MAX insertText1->%s", shown_in.c_str());

  const size_t newline = incoming.find('\n');
  const bool ends = newline != std::string::npos;
  // For "ab\ncd" this is "ab", and what follows the newline is dropped; without a newline it is
  // the whole text.
  std::string part = incoming.substr(0, newline);

  // A delegate that returns true takes over the whole call: nothing is inserted, and a newline in
  // the same text does not end the input.
  if (!part.empty() && delegate() && delegate()->onTextFieldInsertText(this, part)) return;

  const std::string current = inputText();
  g_Log("m_CHAR_COUNT_MAX : %d", m_CHAR_COUNT_MAX);
  g_Log("strlen(m_pInputText->c_str() : %zu", current.size());
  g_Log("strlen(text) : %d", len);

  // The limit is in characters, while the sizes logged above are bytes: a three-byte UTF-8
  // character counts once.
  const int n = Text_Count(current);
  const int m = m_CHAR_COUNT_MAX;
  if (n < m) {
    if (!part.empty()) setString(current + part);
  } else {
    g_Log("A:%d", n);
    if (incoming.back() == '\n') {
      // Full, and Return pressed: the input ends without inserting (below).
    } else if (Text_Count(incoming) > m) {
      g_Log("C3-0 text : %s ", shown_in.c_str());
      g_Log("C3-0 m_pInputText->c_str(): %s ", Loggable(current).c_str());
      // Leaves before End_Input(), so a refused text does not end the input either.
      return;
    } else if (!part.empty()) {
      setString(current + part);
    }
  }
  if (ends) End_Input();
}

void TextField_Ex::End_Input() {
  std::string end_of_input = "\n";
  // The delegate can keep the input open by returning true: the keyboard stays and the scene is
  // not told.
  if (delegate() && delegate()->onTextFieldInsertText(this, end_of_input)) return;
  detachWithIME();
  // The scene may remove this field from inside the call: nothing of the
  // field is touched after it.
  if (Scene_Base* scene = Get_Scene_Base()) scene->TextField_Ex_Input();
}
