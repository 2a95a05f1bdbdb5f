// TextFieldTTF: a label that takes keyboard text while it is attached.
//
//   auto field = engine::TextFieldTTF::create("E-mail", engine::Size{300, 30},
//                                             engine::TextAlignH::Left, "Arial", 20);
//   field->setDelegate(this);          // may refuse or change what is typed
//   field->attachWithIME();            // on a tap: keyboard on (SDL text input)
//
// While attached, typed text arrives through insertText and Backspace through
// deleteBackward (EventDispatcher feeds them; tests and the control port use
// Director::injectText). A "\n" in the inserted text ends the input: the part
// before it is inserted, then "\n" is offered to the delegate and, unless it
// refuses, the field detaches (keyboard off). With no text the placeholder is
// shown, in the placeholder colour.
//
// A field with dimensions draws inside its box only: the text (or the
// placeholder) stays on one line and, when wider than the box, shows its end,
// where typing goes on, scrolled sideways.
//
// Subclasses replace insertText/deleteBackward to add their own rules
// (character limits) and call these versions for the actual edit.
// Main thread only.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/LabelTTF.h"

namespace engine {

class TextFieldTTF;

// Every hook returns true to refuse what is about to happen.
class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  virtual bool onTextFieldAttachWithIME(TextFieldTTF* sender) {
    (void)sender;
    return false;
  }
  virtual bool onTextFieldDetachWithIME(TextFieldTTF* sender) {
    (void)sender;
    return false;
  }
  // `text` is the part about to be inserted ("\n" alone for the end of input);
  // the delegate may change it.
  virtual bool onTextFieldInsertText(TextFieldTTF* sender, std::string& text) {
    (void)sender;
    (void)text;
    return false;
  }
  // `deleted` is the character about to be removed.
  virtual bool onTextFieldDeleteBackward(TextFieldTTF* sender, std::string_view deleted) {
    (void)sender;
    (void)deleted;
    return false;
  }
};

class TextFieldTTF : public LabelTTF {
 public:
  TextFieldTTF(std::string_view placeholder, Size dimensions, TextAlignH alignH, const std::string& font,
               float fontSize);
  ~TextFieldTTF() override;

  static std::unique_ptr<TextFieldTTF> create(std::string_view placeholder, Size dimensions, TextAlignH alignH,
                                              const std::string& font, float fontSize);
  static std::unique_ptr<TextFieldTTF> create(std::string_view placeholder, const std::string& font, float fontSize);

  const char* typeName() const override { return "TextFieldTTF"; }

  // Not owned; must outlive the field or be cleared (setDelegate(nullptr)).
  void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }
  TextFieldDelegate* delegate() const { return delegate_; }

  // Keyboard on / off. False when the delegate refused.
  virtual bool attachWithIME();
  virtual bool detachWithIME();
  bool isAttached() const;

  // The keyboard's entry points (len bytes of text, which need not end in NUL).
  virtual void insertText(const char* text, int len);
  virtual void deleteBackward();

  // The typed text (the placeholder is not part of it).
  void setString(std::string_view text) override;
  const std::string& inputText() const { return string(); }
  // Characters typed (UTF-8 lead bytes), kept with the text.
  int charCount() const { return charCount_; }

  void setPlaceHolder(std::string_view text);
  const std::string& placeHolder() const { return placeholder_; }
  void setColorSpaceHolder(Color3B color);
  Color3B colorSpaceHolder() const { return placeholderColor_; }

  // Shows one '*' per character instead of the text (passwords).
  void setSecureTextEntry(bool on);
  bool isSecureTextEntry() const { return secure_; }

 protected:
  // For subclasses that count characters their own way.
  void setCharCount(int n) { charCount_ = n; }

 private:
  void refresh();

  std::string placeholder_;
  Color3B placeholderColor_{127, 127, 127};
  TextFieldDelegate* delegate_ = nullptr;
  int charCount_ = 0;
  bool secure_ = false;
};

// Characters of a UTF-8 text: its bytes that are not continuation bytes.
int utf8CharCount(std::string_view text);

}  // namespace engine
