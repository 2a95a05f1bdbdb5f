// Sprite: a node that draws a rectangle of a texture over its content size.
//
//   auto bg = engine::Sprite::create("bg_lobby.png");
//   auto frame = engine::Sprite::create("connecting(128x128).png", engine::Rect{{0, 0}, {128, 128}});
//   frame->runAction(engine::RepeatForever(engine::Animate(frames, 0.1f)));  // setDisplayFrame per frame
//
// Texture rectangles are in the picture's pixels with the origin at its top
// left (as strips and sheets are laid out); the content size follows the
// rectangle. The anchor point starts at the centre. flipX (the node's) and
// flipY mirror the picture inside the node.
//
// A missing picture does not fail: the sprite exists, empty (no texture,
// size 0), and the load is logged, so a screen with a missing asset still
// runs. The sprite shares ownership of its texture, so TextureCache::remove
// never leaves it pointing at freed memory. Drawing does not allocate.
#pragma once

#include <memory>
#include <string>

#include "engine/Geometry.h"
#include "engine/Node.h"

namespace engine {

class Texture;

class Sprite : public Node {
 public:
  Sprite();
  static std::unique_ptr<Sprite> create();
  static std::unique_ptr<Sprite> create(const std::string& file);
  static std::unique_ptr<Sprite> create(const std::string& file, const Rect& rect);
  static std::unique_ptr<Sprite> createWithTexture(Texture* texture);
  static std::unique_ptr<Sprite> createWithTexture(Texture* texture, const Rect& rect);
  static std::unique_ptr<Sprite> createWithSpriteFrame(const SpriteFrame& frame);

  const char* typeName() const override { return "Sprite"; }

  // The whole texture becomes the rectangle (nullptr empties the sprite).
  void setTexture(Texture* texture);
  // Keeps the current rectangle (a sheet swapped for a same-sized one).
  void setTextureKeepRect(Texture* texture);
  Texture* texture() const { return texture_.get(); }
  void setTextureRect(const Rect& rect);
  const Rect& textureRect() const { return rect_; }
  // A frame of an animation: its texture (by cache key or file name) and rect.
  void setDisplayFrame(const SpriteFrame& frame) override;

  void setFlipY(bool flip) { flipY_ = flip; }
  bool isFlipY() const { return flipY_; }

  void draw(Renderer& r, const RenderState& s) override;

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_{};
  bool flipY_ = false;
};

}  // namespace engine
