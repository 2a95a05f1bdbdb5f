// LabelTTF: a text drawn with a TrueType font.
//
//   auto title = engine::LabelTTF::create("Masuk", "Arial", 24);
//   auto body = engine::LabelTTF::create(text, "Arial", 18, engine::Size{300, 0},
//                                        engine::TextAlignH::Left, engine::TextAlignV::Top);
//   body->setColor(engine::Color3B{0, 0, 0});
//
// Dimensions: (0, 0) fits the text; a width alone wraps the text at that
// width (the label is that wide, its height follows the lines); width and
// height give a fixed box the text is aligned in. A text that does not fit is
// never squeezed: the lines past setMaxLines (0: no limit) or past the box's
// height are left out and the last one shown ends in "…" (one line with
// setMaxLines(1): a long nickname stays on its line, cut). The content
// size comes from the real font metrics at once when the text or style
// changes, also in headless mode.
//
// The text is drawn in white into the label's own texture and tinted by the
// node colour, so colour and opacity changes (and TintTo/FadeTo) cost nothing.
// Colour emoji are tinted with the rest: in a white label they keep their
// colours, a black label draws them dark.
// The texture is made again only when the text or style changed, on the next
// draw: drawing a label that did not change never renders text (renderCount
// proves it) and allocates nothing here. The anchor point starts at the centre.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Text_Renderer.h"

namespace engine {

class Texture;

class LabelTTF : public Node {
 public:
  LabelTTF(std::string_view text, std::string font, float fontSize, Size dimensions = Size{0, 0},
           TextAlignH alignH = TextAlignH::Center, TextAlignV alignV = TextAlignV::Top);
  ~LabelTTF() override;

  static std::unique_ptr<LabelTTF> create(std::string_view text, const std::string& font, float fontSize);
  static std::unique_ptr<LabelTTF> create(std::string_view text, const std::string& font, float fontSize,
                                          Size dimensions, TextAlignH alignH, TextAlignV alignV = TextAlignV::Top);

  const char* typeName() const override { return "LabelTTF"; }
  std::string text() const override { return text_; }

  // No-ops when nothing changes (no re-render).
  virtual void setString(std::string_view text);
  const std::string& string() const { return text_; }
  void setFontName(const std::string& font);
  const std::string& fontName() const { return style_.font; }
  void setFontSize(float size);
  float fontSize() const { return style_.size; }
  void setDimensions(Size dimensions);
  Size dimensions() const { return dimensions_; }
  void setHorizontalAlignment(TextAlignH a);
  TextAlignH horizontalAlignment() const { return style_.alignH; }
  void setVerticalAlignment(TextAlignV a);
  TextAlignV verticalAlignment() const { return style_.alignV; }

  // At most this many lines (0: as many as the text and box give); the last
  // one shown ends in "…" when text was left out.
  void setMaxLines(int lines);
  int maxLines() const { return style_.maxLines; }

  // Lines of the current layout (0 for an empty text); whether text was cut.
  int lineCount() const { return lines_; }
  bool isCut() const { return cut_; }

  void draw(Renderer& r, const RenderState& s) override;

  // Text renders of every label since the program started (benchmarks, tests).
  static uint64_t renderCount();

 protected:
  // What is drawn and in which colour (text fields show a placeholder).
  void setDisplayed(std::string_view shown, SDL_Color fill);
  const std::string& displayed() const { return shown_; }
  // One line that shows its end when wider than the box (text fields).
  void setShowEnd(bool on);

 private:
  void relayout();
  void render();

  std::string text_;   // the label's text
  std::string shown_;  // what is drawn (the text, or a placeholder)
  SDL_Color fill_{255, 255, 255, 255};
  TextStyle style_;
  Size dimensions_{0, 0};
  int lines_ = 0;
  bool cut_ = false;
  bool dirty_ = true;
  std::shared_ptr<Texture> texture_;
};

}  // namespace engine
