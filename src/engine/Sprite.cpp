/*
 * Shows a rectangle of a shared texture, with the node's content size set from that rectangle. The
 * factories and setters all end in two steps, setTextureKeepRect() for the picture and
 * setTextureRect() for the rectangle and size, and draw() reads what they left.
 */
#include "engine/Sprite.h"

#include "base/Game_Log.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

Texture* textureFor(const std::string& name) {
  TextureCache& cache = TextureCache::instance();
  if (Texture* t = cache.find(name)) return t;  // added images are found by key
  return cache.load(name);
}

Rect wholeRect(const Texture* t) {
  if (!t) return Rect{};
  return Rect{Vec2{0, 0}, Size{static_cast<float>(t->width()), static_cast<float>(t->height())}};
}

}  // namespace

Sprite::Sprite() { setAnchorPoint(Vec2{0.5f, 0.5f}); }

std::unique_ptr<Sprite> Sprite::create() { return std::make_unique<Sprite>(); }

std::unique_ptr<Sprite> Sprite::create(const std::string& file) { return createWithTexture(textureFor(file)); }

std::unique_ptr<Sprite> Sprite::create(const std::string& file, const Rect& rect) {
  return createWithTexture(textureFor(file), rect);
}

// A null texture, as from a failed load, gives an empty sprite and not a null pointer.
std::unique_ptr<Sprite> Sprite::createWithTexture(Texture* texture) {
  auto s = std::make_unique<Sprite>();
  s->setTexture(texture);
  return s;
}

std::unique_ptr<Sprite> Sprite::createWithTexture(Texture* texture, const Rect& rect) {
  auto s = std::make_unique<Sprite>();
  s->setTextureKeepRect(texture);
  s->setTextureRect(rect);
  return s;
}

std::unique_ptr<Sprite> Sprite::createWithSpriteFrame(const SpriteFrame& frame) {
  auto s = std::make_unique<Sprite>();
  s->setDisplayFrame(frame);
  return s;
}

void Sprite::setTexture(Texture* texture) {
  setTextureKeepRect(texture);
  setTextureRect(wholeRect(texture));
}

// shared_from_this() needs a texture already held by a shared_ptr; the sprite then becomes one
// more owner.
void Sprite::setTextureKeepRect(Texture* texture) { texture_ = texture ? texture->shared_from_this() : nullptr; }

void Sprite::setTextureRect(const Rect& rect) {
  rect_ = rect;
  setContentSize(rect.size);
}

void Sprite::setDisplayFrame(const SpriteFrame& frame) {
  // A frame without a texture name keeps the current picture and moves only the rectangle, as for
  // frames cut from one sheet.
  Texture* t = frame.texture.empty() ? texture_.get() : textureFor(frame.texture);
  setTextureKeepRect(t);
  setTextureRect(frame.rect);
}

void Sprite::draw(Renderer& r, const RenderState& s) {
  if (!texture_) return;
  // The target is contentSize(), not rect_.size, so a content size set after the rectangle
  // stretches the picture.
  r.drawTexture(*texture_, rect_, Rect{Vec2{0, 0}, contentSize()}, s, isFlipX(), flipY_);
}

}  // namespace engine
