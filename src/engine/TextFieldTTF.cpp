/*
 * Edits a label's text from keyboard input, asking an optional delegate before each step. The
 * label's string() holds the real text, while refresh() chooses what is displayed: placeholder,
 * asterisks or the text itself. Each edit therefore stores the text, recounts its characters and
 * then refreshes, in that order. Which field is attached is known by the EventDispatcher alone.
 */
#include "engine/TextFieldTTF.h"

#include "engine/EventDispatcher.h"

namespace engine {

int utf8CharCount(std::string_view text) {
  int n = 0;
  for (unsigned char c : text) {
    // Bytes 0x80 to 0xBF continue a character, so "a€" (61 E2 82 AC) counts 2.
    if (c < 0x80 || c > 0xBF) ++n;
  }
  return n;
}

TextFieldTTF::TextFieldTTF(std::string_view placeholder, Size dimensions, TextAlignH alignH, const std::string& font,
                           float fontSize)
    : LabelTTF("", font, fontSize, dimensions, alignH, TextAlignV::Center), placeholder_(placeholder) {
  setShowEnd(true);
  refresh();
}

// Goes to the dispatcher directly, so the delegate is not asked and cannot refuse while the field
// is being destroyed.
TextFieldTTF::~TextFieldTTF() { EventDispatcher::instance().detachTextField(this); }

std::unique_ptr<TextFieldTTF> TextFieldTTF::create(std::string_view placeholder, Size dimensions, TextAlignH alignH,
                                                   const std::string& font, float fontSize) {
  return std::make_unique<TextFieldTTF>(placeholder, dimensions, alignH, font, fontSize);
}

std::unique_ptr<TextFieldTTF> TextFieldTTF::create(std::string_view placeholder, const std::string& font,
                                                   float fontSize) {
  return std::make_unique<TextFieldTTF>(placeholder, Size{0, 0}, TextAlignH::Left, font, fontSize);
}

bool TextFieldTTF::attachWithIME() {
  // Already attached counts as success and the delegate is not asked again.
  if (isAttached()) return true;
  if (delegate_ && delegate_->onTextFieldAttachWithIME(this)) return false;
  EventDispatcher::instance().attachTextField(this);
  return true;
}

bool TextFieldTTF::detachWithIME() {
  if (!isAttached()) return true;
  if (delegate_ && delegate_->onTextFieldDetachWithIME(this)) return false;
  EventDispatcher::instance().detachTextField(this);
  return true;
}

bool TextFieldTTF::isAttached() const { return EventDispatcher::instance().attachedTextField() == this; }

void TextFieldTTF::insertText(const char* text, int len) {
  if (!text || len <= 0) return;
  std::string insert(text, static_cast<size_t>(len));
  const size_t newline = insert.find('\n');
  const bool ends = newline != std::string::npos;
  // Whatever follows the first newline is dropped too: "ab\ncd" inserts "ab" and then ends the
  // input.
  if (ends) insert.erase(newline);

  if (!insert.empty()) {
    // Refusing the text also skips the newline after it, so the field stays attached.
    if (delegate_ && delegate_->onTextFieldInsertText(this, insert)) return;  // refused
    // Tested again because the delegate may have emptied the text.
    if (!insert.empty()) {
      std::string next = string();
      next += insert;
      // The qualified call stores the text without running a subclass's setString().
      LabelTTF::setString(next);
      charCount_ = utf8CharCount(next);
      refresh();
    }
  }
  if (!ends) return;
  // Offered as a local copy: the delegate's answer counts, but changes to this string are
  // discarded.
  std::string endOfInput = "\n";
  if (delegate_ && delegate_->onTextFieldInsertText(this, endOfInput)) return;
  // The delegate can still refuse here, through its detach hook.
  detachWithIME();
}

void TextFieldTTF::deleteBackward() {
  const std::string& current = string();
  if (current.empty()) return;
  // Back to the lead byte of the last character.
  size_t start = current.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(current[start]) & 0xC0) == 0x80) --start;
  // A view into the label's own string, valid for the hook only until that text changes. For "a€",
  // start is 1 and the view covers 3 bytes.
  const std::string_view deleted(current.data() + start, current.size() - start);
  if (delegate_ && delegate_->onTextFieldDeleteBackward(this, deleted)) return;
  // Copied out before the label is given its new text, since current refers to the old one.
  const std::string next = current.substr(0, start);
  LabelTTF::setString(next);
  charCount_ = utf8CharCount(next);
  refresh();
}

void TextFieldTTF::setString(std::string_view text) {
  LabelTTF::setString(text);
  charCount_ = utf8CharCount(string());
  refresh();
}

void TextFieldTTF::setPlaceHolder(std::string_view text) {
  placeholder_ = text;
  refresh();
}

void TextFieldTTF::setColorSpaceHolder(Color3B color) {
  placeholderColor_ = color;
  refresh();
}

void TextFieldTTF::setSecureTextEntry(bool on) {
  secure_ = on;
  refresh();
}

void TextFieldTTF::refresh() {
  if (string().empty()) {
    setDisplayed(placeholder_, SDL_Color{placeholderColor_.r, placeholderColor_.g, placeholderColor_.b, 255});
  } else if (secure_) {
    // Counts the characters afresh instead of using charCount_, which a subclass may have set by
    // its own rules.
    setDisplayed(std::string(static_cast<size_t>(utf8CharCount(string())), '*'), SDL_Color{255, 255, 255, 255});
  } else {
    setDisplayed(string(), SDL_Color{255, 255, 255, 255});
  }
}

}  // namespace engine
