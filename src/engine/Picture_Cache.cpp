#include "engine/Picture_Cache.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/Game_Log.h"
#include "engine/Node.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

// Where the node's origin lands while its subtree records: far enough in that
// every part of a figure has positive pixel coordinates (truncated alike by
// every rasteriser), near enough that floats keep 1/8000 of a pixel.
constexpr float kPictureOrigin = 1024.f;
// A picture is kept while the node's pixel density stays this close to its own.
constexpr float kKeepDensity = 0.03f;
// A new picture takes the simplest scale this close to the density wanted.
constexpr float kSnapDensity = 0.015f;

// The coarsest binary fraction (1, 1/2, 1/4 ...) within kSnapDensity of
// `want`: a node breathing around its scale 1 renders at exactly 1.
float pictureDensity(float want) {
  for (int n = 0; n <= 10; ++n) {
    const float step = std::ldexp(1.f, -n);
    const float k = std::round(want / step) * step;
    if (k > 0.f && std::fabs(k / want - 1.f) <= kSnapDensity) return k;
  }
  return want;
}

bool samePictures(const std::vector<Draw_Item>& a, const std::vector<Draw_Item>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!a[i].samePicture(b[i])) return false;
  }
  return true;
}

// Over clear pixels only plain blending (or none) composes like the frame does.
bool composable(const std::vector<Draw_Item>& items) {
  for (const Draw_Item& it : items) {
    if (it.blend != SDL_BLENDMODE_BLEND && it.blend != SDL_BLENDMODE_NONE) return false;
  }
  return true;
}

// The render target holds colours multiplied by their alpha; the picture is
// drawn with plain blending, which multiplies once more.
void unpremultiply(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const Uint32 p = row[x];
      const Uint32 a = p >> 24;
      if (a == 0 || a == 255) continue;
      auto channel = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
      row[x] = (a << 24) | (channel((p >> 16) & 0xFF) << 16) | (channel((p >> 8) & 0xFF) << 8) | channel(p & 0xFF);
    }
  }
}

}  // namespace

Picture_Cache::Picture_Cache() = default;
Picture_Cache::~Picture_Cache() = default;

bool Picture_Cache::visit(Node& node, Renderer& r, const RenderState& self) {
  drewPicture_ = false;
  if (unsupported_ || !r.isRecording() || self.additive || !node.isCascadeOpacityEnabled() ||
      !node.isCascadeColorEnabled()) {
    return false;
  }
  // Output pixels per node unit along the node's axes, its own scale included.
  const SDL_FPoint o = r.toPixels(Vec2{0.f, 0.f});
  const float pixelsX = r.toPixels(Vec2{1.f, 0.f}).x - o.x;
  const float pixelsY = o.y - r.toPixels(Vec2{0.f, 1.f}).y;
  const Affine& m = self.transform;
  const float wantX = pixelsX * std::hypot(m.a, m.b);
  const float wantY = pixelsY * std::hypot(m.c, m.d);
  if (!(wantX > 1e-3f && wantY > 1e-3f && std::isfinite(wantX) && std::isfinite(wantY))) return false;
  const bool keep = texture_ && std::fabs(wantX / densityX_ - 1.f) <= kKeepDensity &&
                    std::fabs(wantY / densityY_ - 1.f) <= kKeepDensity;
  const float dx = keep ? densityX_ : pictureDensity(wantX);
  const float dy = keep ? densityY_ : pictureDensity(wantY);

  // Node space -> the points that land on picture pixels (origin at kPictureOrigin, y down).
  const float height = r.pointSize().height;
  const Affine toPicture{
      dx / pixelsX, 0.f, 0.f, dy / pixelsY, kPictureOrigin / pixelsX, height - kPictureOrigin / pixelsY};
  RenderState inside;
  inside.transform = toPicture;
  items_.clear();
  std::vector<Draw_Item>* outer = r.setPictureList(&items_);
  node.visitContents(r, inside, inside);
  r.setPictureList(outer);

  SDL_Rect box{};
  const bool drawsSomething = Renderer::placePicture(items_, box);
  const bool sameAsLast = samePictures(items_, last_);
  changes_ = sameAsLast ? 0 : changes_ + 1;
  const bool current = texture_ && dx == densityX_ && dy == densityY_ && samePictures(items_, shown_);
  bool usable = drawsSomething && box.w <= kMaxSide && box.h <= kMaxSide && composable(items_);
  // A subtree changing frame after frame is drawn directly until it settles.
  if (usable && !current) usable = changes_ < 2 && render(r, box.w, box.h, dx, dy);
  std::swap(items_, last_);
  if (!drawsSomething) return true;
  if (!usable) return false;

  const Rect place{Vec2{(static_cast<float>(box.x) - kPictureOrigin) / dx,
                        (kPictureOrigin - static_cast<float>(box.y + box.h)) / dy},
                   Size{static_cast<float>(box.w) / dx, static_cast<float>(box.h) / dy}};
  const Rect whole{Vec2{0.f, 0.f}, Size{static_cast<float>(box.w), static_cast<float>(box.h)}};
  r.drawTexture(*texture_, whole, place, self);
  drewPicture_ = true;
  return true;
}

bool Picture_Cache::render(Renderer& r, int w, int h, float dx, float dy) {
  SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!pixels) return false;
  if (!r.renderPicture(items_, pixels)) {
    SDL_FreeSurface(pixels);
    g_Log("Picture_Cache: no render target (%s); the subtree is drawn part by part", SDL_GetError());
    unsupported_ = true;
    return false;
  }
  unpremultiply(pixels);
  bool ok = false;
  if (texture_) {
    ok = texture_->update(r.sdl(), pixels);
  } else {
    texture_ = Texture::fromSurface(r.sdl(), "cached picture", pixels);
    ok = texture_ != nullptr;
    if (ok) texture_->setStretchedCopies(true);
  }
  SDL_FreeSurface(pixels);
  if (!ok) return false;
  shown_ = items_;
  densityX_ = dx;
  densityY_ = dy;
  ++renders_;
  return true;
}

}  // namespace engine
