/*
 * Draws a text by copying one equal-sized cell per byte from a character-map texture. The
 * constructor gets the texture from TextureCache, loading it on a miss, and setString() keeps text
 * and content size in step. draw() asks cellFor() for each byte's source cell.
 */
#include "engine/LabelAtlas.h"

#include "base/Game_Log.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"

namespace engine {

LabelAtlas::LabelAtlas(std::string_view text, const std::string& charMapFile, int itemWidth, int itemHeight,
                       int startChar)
    : itemWidth_(itemWidth > 0 ? itemWidth : 0), itemHeight_(itemHeight > 0 ? itemHeight : 0), startChar_(startChar) {
  if (itemWidth <= 0 || itemHeight <= 0)
    g_Log("LabelAtlas: bad cell size %dx%d for %s", itemWidth, itemHeight, charMapFile.c_str());
  TextureCache& cache = TextureCache::instance();
  Texture* t = cache.find(charMapFile);
  if (!t) t = cache.load(charMapFile);
  // Shared ownership keeps the texture alive for this label even if the cache lets go of it.
  if (t) texture_ = t->shared_from_this();
  setAnchorPoint(Vec2{0, 0});
  text_.assign(text);
  setContentSize(Size{static_cast<float>(text_.size() * itemWidth_), static_cast<float>(itemHeight_)});
}

std::unique_ptr<LabelAtlas> LabelAtlas::create(std::string_view text, const std::string& charMapFile, int itemWidth,
                                               int itemHeight, int startChar) {
  return std::make_unique<LabelAtlas>(text, charMapFile, itemWidth, itemHeight, startChar);
}

void LabelAtlas::setString(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  setContentSize(Size{static_cast<float>(text_.size() * itemWidth_), static_cast<float>(itemHeight_)});
}

// Integer division counts whole cells only. With 14x20 cells in a 70x40 picture there are 5
// columns and 2 rows; if startChar is ',' (44), then '3' (51) has index 7, so column 2, row 1, at
// pixel (28, 20).
bool LabelAtlas::cellFor(unsigned char c, Rect& out) const {
  if (!texture_ || itemWidth_ <= 0 || itemHeight_ <= 0) return false;
  const int columns = texture_->width() / itemWidth_;
  const int rows = texture_->height() / itemHeight_;
  const int index = static_cast<int>(c) - startChar_;
  if (columns <= 0 || index < 0 || index >= columns * rows) return false;
  out = Rect{
      Vec2{static_cast<float>((index % columns) * itemWidth_), static_cast<float>((index / columns) * itemHeight_)},
      Size{static_cast<float>(itemWidth_), static_cast<float>(itemHeight_)}};
  return true;
}

void LabelAtlas::draw(Renderer& r, const RenderState& s) {
  if (!texture_) return;
  Rect cell;
  for (size_t i = 0; i < text_.size(); ++i) {
    // The cast keeps bytes above 127 from turning negative where char is signed. A skipped byte
    // still leaves its gap, since dst follows from i.
    if (!cellFor(static_cast<unsigned char>(text_[i]), cell)) continue;
    const Rect dst{Vec2{static_cast<float>(i * itemWidth_), 0},
                   Size{static_cast<float>(itemWidth_), static_cast<float>(itemHeight_)}};
    r.drawTexture(*texture_, cell, dst, s);
  }
}

}  // namespace engine
