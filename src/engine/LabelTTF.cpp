/*
 * Lays out a text at once but renders it lazily. Each setter returns early when nothing changes;
 * otherwise the change ends in relayout(), which measures the text, sets the content size and
 * marks the label dirty. The next draw() then calls render() to refill the texture, so several
 * changes between two draws cost one render. text_ is the label's own text, while shown_ is what
 * gets measured and drawn.
 */
#include "engine/LabelTTF.h"

#include <algorithm>

#include "engine/Renderer.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {
uint64_t g_renders = 0;
}

uint64_t LabelTTF::renderCount() { return g_renders; }

LabelTTF::LabelTTF(std::string_view text, std::string font, float fontSize, Size dimensions, TextAlignH alignH,
                   TextAlignV alignV)
    : text_(text), shown_(text), dimensions_(dimensions) {
  style_.font = std::move(font);
  style_.size = fontSize;
  style_.alignH = alignH;
  style_.alignV = alignV;
  setAnchorPoint(Vec2{0.5f, 0.5f});
  relayout();
}

LabelTTF::~LabelTTF() = default;

std::unique_ptr<LabelTTF> LabelTTF::create(std::string_view text, const std::string& font, float fontSize) {
  return std::make_unique<LabelTTF>(text, font, fontSize);
}

std::unique_ptr<LabelTTF> LabelTTF::create(std::string_view text, const std::string& font, float fontSize,
                                           Size dimensions, TextAlignH alignH, TextAlignV alignV) {
  return std::make_unique<LabelTTF>(text, font, fontSize, dimensions, alignH, alignV);
}

void LabelTTF::setString(std::string_view text) {
  if (text == text_) return;
  text_ = text;
  setDisplayed(text_, fill_);
}

void LabelTTF::setDisplayed(std::string_view shown, SDL_Color fill) {
  const bool sameFill = fill.r == fill_.r && fill.g == fill_.g && fill.b == fill_.b && fill.a == fill_.a;
  if (shown == shown_ && sameFill) return;
  shown_ = shown;
  fill_ = fill;
  // Needed for a new fill alone as well: the fill is rendered into the texture, so the texture
  // must be made again.
  relayout();
}

void LabelTTF::setFontName(const std::string& font) {
  if (font == style_.font) return;
  style_.font = font;
  relayout();
}

void LabelTTF::setFontSize(float size) {
  if (size == style_.size) return;
  style_.size = size;
  relayout();
}

void LabelTTF::setDimensions(Size dimensions) {
  if (dimensions.width == dimensions_.width && dimensions.height == dimensions_.height) return;
  dimensions_ = dimensions;
  relayout();
}

void LabelTTF::setHorizontalAlignment(TextAlignH a) {
  if (a == style_.alignH) return;
  style_.alignH = a;
  relayout();
}

void LabelTTF::setVerticalAlignment(TextAlignV a) {
  if (a == style_.alignV) return;
  style_.alignV = a;
  relayout();
}

void LabelTTF::setMaxLines(int lines) {
  // Clamped before the comparison, so -1 on a label without a limit changes nothing.
  lines = std::max(0, lines);
  if (lines == style_.maxLines) return;
  style_.maxLines = lines;
  relayout();
}

void LabelTTF::setShowEnd(bool on) {
  if (on == style_.showEnd) return;
  style_.showEnd = on;
  relayout();
}

void LabelTTF::relayout() {
  // A width alone wraps at that width and makes the label that wide (lines
  // aligned across it); a height as well fixes the box the text sits in.
  const float w = dimensions_.width > 0 ? dimensions_.width : 0.f;
  // A height counts only together with a width: (0, 50) is treated as (0, 0), while (300, 0) wraps
  // at 300 with no fixed height.
  const float h = w > 0 && dimensions_.height > 0 ? dimensions_.height : 0.f;
  style_.wrapWidth = w;
  style_.box = Size{w, h};
  const TextMetrics m = measureText(shown_, style_);
  lines_ = m.lines;
  cut_ = m.cut;
  setContentSize(Size{static_cast<float>(m.width), static_cast<float>(m.height)});
  dirty_ = true;
}

void LabelTTF::render() {
  SDL_Renderer* sdl = TextureCache::instance().renderer();
  if (!sdl) return;  // stays dirty until there is a renderer
  // Cleared before the attempt, so a text that fails to render is not tried again on every draw,
  // only after the next change.
  dirty_ = false;
  ++g_renders;
  SurfacePtr surface(renderText(shown_, style_, fill_));
  if (!surface) {
    // Dropping the old texture keeps the previous text from staying on screen.
    texture_.reset();
    return;
  }
  if (texture_) {
    // Reuses the existing texture when it can take the new surface; otherwise a new one is made
    // below.
    if (texture_->update(sdl, surface.get())) return;
    texture_.reset();
  }
  texture_ = Texture::fromSurface(sdl, "label", surface.get());
}

void LabelTTF::draw(Renderer& r, const RenderState& s) {
  if (dirty_) render();
  if (!texture_) return;
  const Rect src{Vec2{0, 0}, Size{static_cast<float>(texture_->width()), static_cast<float>(texture_->height())}};
  r.drawTexture(*texture_, src, Rect{Vec2{0, 0}, contentSize()}, s, isFlipX());
}

}  // namespace engine
