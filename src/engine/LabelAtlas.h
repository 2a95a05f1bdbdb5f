// LabelAtlas: a text drawn from a character-map picture, for numbers in the
// game's own digits (money, scores, timers).
//
//   auto gold = engine::LabelAtlas::create("1,234", "num_gold.png", 14, 20, ',');
//   gold->setString("2,000");
//
// The picture holds equal cells of itemWidth x itemHeight, left to right and
// then top to bottom, the first cell showing startChar and each next cell the
// next character code. The content size is (characters x itemWidth,
// itemHeight); a character the picture has no cell for leaves its cell empty.
// The anchor point starts at (0, 0). Drawing does not allocate.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Geometry.h"
#include "engine/Node.h"

namespace engine {

class Texture;

class LabelAtlas : public Node {
 public:
  LabelAtlas(std::string_view text, const std::string& charMapFile, int itemWidth, int itemHeight, int startChar);
  static std::unique_ptr<LabelAtlas> create(std::string_view text, const std::string& charMapFile, int itemWidth,
                                            int itemHeight, int startChar);

  const char* typeName() const override { return "LabelAtlas"; }
  std::string text() const override { return text_; }

  virtual void setString(std::string_view text);
  const std::string& string() const { return text_; }

  Texture* texture() const { return texture_.get(); }
  int itemWidth() const { return itemWidth_; }
  int itemHeight() const { return itemHeight_; }
  // The cell of a character in the picture (pixels, top-left origin); false
  // when the picture has no cell for it.
  bool cellFor(unsigned char c, Rect& out) const;

  void draw(Renderer& r, const RenderState& s) override;

 private:
  std::string text_;
  std::shared_ptr<Texture> texture_;
  int itemWidth_;
  int itemHeight_;
  int startChar_;
};

}  // namespace engine
