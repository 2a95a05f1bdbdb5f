#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "engine/TextureCache.h"

namespace engine {

namespace {

uint8_t clampByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 255.f) + 0.5f); }

// Room for a busy screen's frame, so the lists do not grow on the first frames.
constexpr size_t kFrameReserve = 512;
// Occluders remembered while walking a frame back to front (the largest win).
constexpr int kMaxOccluders = 8;
// Larger stretches (a glow blown up 30 times) keep SDL's own scaled blit.
constexpr long kMaxStretchPixels = 1L << 20;

// What SDL's software renderer draws a float rectangle as (it truncates).
SDL_Rect wholePixels(const SDL_FRect& r) {
  return SDL_Rect{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

struct Pixel_Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool contains(const Pixel_Box& o) const { return x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1; }
  long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
};

// Every pixel the item may touch, whether the rasteriser truncates (software)
// or samples pixel centres (the others).
Pixel_Box outerBox(const Draw_Item& it) {
  const SDL_FRect& d = it.dst;
  const SDL_Rect& w = it.whole;
  const int pad = it.kind == Draw_Item::Kind::Geometry || it.kind == Draw_Item::Kind::Fill_Geometry ? 1 : 0;
  return Pixel_Box{std::min(static_cast<int>(std::floor(d.x)), w.x) - pad,
                   std::min(static_cast<int>(std::floor(d.y)), w.y) - pad,
                   std::max(static_cast<int>(std::ceil(d.x + d.w)), w.x + w.w) + pad,
                   std::max(static_cast<int>(std::ceil(d.y + d.h)), w.y + w.h) + pad};
}

// The pixels an occluder covers under either rasterisation.
Pixel_Box innerBox(const Draw_Item& it) {
  const SDL_FRect& d = it.dst;
  const SDL_Rect& w = it.whole;
  return Pixel_Box{std::max(static_cast<int>(std::ceil(d.x)), w.x), std::max(static_cast<int>(std::ceil(d.y)), w.y),
                   std::min(static_cast<int>(std::floor(d.x + d.w)), w.x + w.w),
                   std::min(static_cast<int>(std::floor(d.y + d.h)), w.y + w.h)};
}

Pixel_Box clipTo(Pixel_Box b, const Pixel_Box& to) {
  b.x0 = std::max(b.x0, to.x0);
  b.y0 = std::max(b.y0, to.y0);
  b.x1 = std::min(b.x1, to.x1);
  b.y1 = std::min(b.y1, to.y1);
  return b;
}

// The part of an unscaled copy that shows texture rectangle r (inside it.src).
SDL_FRect pieceDst(const Draw_Item& it, const SDL_Rect& r) {
  const SDL_Rect& s = it.src;
  const float dx =
      (it.flip & SDL_FLIP_HORIZONTAL) ? static_cast<float>(s.x + s.w - (r.x + r.w)) : static_cast<float>(r.x - s.x);
  const float dy =
      (it.flip & SDL_FLIP_VERTICAL) ? static_cast<float>(s.y + s.h - (r.y + r.h)) : static_cast<float>(r.y - s.y);
  return SDL_FRect{it.dst.x + dx, it.dst.y + dy, static_cast<float>(r.w), static_cast<float>(r.h)};
}

// Narrows a copy of a stretched picture (src at (0, 0), dst its place) to the
// stretched visible box of the texture rectangle `from`, a pixel wider on
// each side for the stretch's rounding: what lies outside is clear. False
// when nothing of it is visible.
bool visibleOfStretch(const Texture& t, const SDL_Rect& from, int flip, SDL_Rect& src, SDL_FRect& dst) {
  SDL_Rect v{};
  if (!SDL_IntersectRect(&from, &t.visibleBox(), &v)) return false;
  if (dst.x < 0.f || dst.y < 0.f) return true;  // SDL truncates a negative corner the other way: left whole
  int x0 = v.x - from.x, x1 = x0 + v.w, y0 = v.y - from.y, y1 = y0 + v.h;
  if (flip & SDL_FLIP_HORIZONTAL) std::tie(x0, x1) = std::make_pair(from.w - x1, from.w - x0);
  if (flip & SDL_FLIP_VERTICAL) std::tie(y0, y1) = std::make_pair(from.h - y1, from.h - y0);
  const int w = src.w, h = src.h;
  const int dx0 = std::max(0, x0 * w / from.w - 1), dx1 = std::min(w, (x1 * w + from.w - 1) / from.w + 1);
  const int dy0 = std::max(0, y0 * h / from.h - 1), dy1 = std::min(h, (y1 * h + from.h - 1) / from.h + 1);
  src = SDL_Rect{dx0, dy0, dx1 - dx0, dy1 - dy0};
  dst = SDL_FRect{dst.x + static_cast<float>(dx0), dst.y + static_cast<float>(dy0), static_cast<float>(src.w),
                  static_cast<float>(src.h)};
  return src.w > 0 && src.h > 0;
}

}  // namespace

bool Draw_Item::samePicture(const Draw_Item& o) const {
  if (kind != o.kind || blend != o.blend || flip != o.flip || texture != o.texture || content != o.content)
    return false;
  if (color.r != o.color.r || color.g != o.color.g || color.b != o.color.b || color.a != o.color.a) return false;
  if (!sameRect(src, o.src) || !sameRect(whole, o.whole)) return false;
  if (kind == Kind::Geometry || kind == Kind::Fill_Geometry) {
    for (size_t i = 0; i < v.size(); ++i) {
      if (std::lround(v[i].position.x) != std::lround(o.v[i].position.x) ||
          std::lround(v[i].position.y) != std::lround(o.v[i].position.y)) {
        return false;
      }
    }
  }
  return true;
}

Renderer::Renderer(SDL_Renderer* renderer, Size pointSize) : renderer_(renderer), points_(pointSize) {
  SDL_RendererInfo info{};
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  list_.reserve(kFrameReserve);
  shown_.reserve(kFrameReserve);
  skip_.reserve(kFrameReserve);
  trims_.reserve(kFrameReserve);
}

bool Renderer::readOutputSize() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || points_.width <= 0 || points_.height <= 0) return false;
  const float sx = static_cast<float>(w) / points_.width;
  const float sy = static_cast<float>(h) / points_.height;
  const bool changed = sx != scaleX_ || sy != scaleY_;
  scaleX_ = sx;
  scaleY_ = sy;
  return changed;
}

void Renderer::beginFrame(Color3B clear) {
  readOutputSize();
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
  SDL_RenderClear(renderer_);
}

void Renderer::beginRecording() {
  if (readOutputSize()) invalid_ = true;
  list_.clear();
  recording_ = true;
}

bool Renderer::recordedDiffers() const {
  if (invalid_ || list_.size() != shown_.size()) return true;
  for (size_t i = 0; i < list_.size(); ++i) {
    if (!list_[i].samePicture(shown_[i])) return true;
  }
  return false;
}

void Renderer::markPresented() {
  std::swap(list_, shown_);
  list_.clear();
  invalid_ = false;
}

bool Renderer::clipSafe(const Draw_Item& it) const {
  if (it.kind == Draw_Item::Kind::Fill) return true;
  if (it.kind != Draw_Item::Kind::Copy || !it.texture) return false;
  const int w = static_cast<int>(it.dst.w), h = static_cast<int>(it.dst.h);
  if (w == it.src.w && h == it.src.h) return true;
  // Stretched copies are drawn unscaled; SDL's scaled blit may sample a clipped part differently.
  return software_ && (it.flip != 0 || it.texture->hasStretchedCopies()) &&
         static_cast<long>(w) * h <= kMaxStretchPixels;
}

bool Renderer::changedBox(SDL_Rect& box) const {
  if (invalid_ || !software_ || list_.size() != shown_.size()) return false;
  Pixel_Box all{};
  bool any = false;
  auto add = [&](const Pixel_Box& b) {
    if (b.empty()) return;
    all =
        any ? Pixel_Box{std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)}
            : b;
    any = true;
  };
  for (size_t i = 0; i < list_.size(); ++i) {
    if (list_[i].samePicture(shown_[i])) continue;
    add(outerBox(list_[i]));
    add(outerBox(shown_[i]));
  }
  const Pixel_Box output{0, 0, static_cast<int>(std::lround(points_.width * scaleX_)),
                         static_cast<int>(std::lround(points_.height * scaleY_))};
  all = clipTo(all, output);
  // Nothing to draw again (or most of the frame): drawn whole.
  if (!any || all.empty() || all.area() * 2 > output.area()) return false;
  for (const Draw_Item& it : list_) {
    const Pixel_Box b = outerBox(it);
    if (clipTo(b, all).empty() || all.contains(b)) continue;
    if (!clipSafe(it)) return false;
  }
  box = SDL_Rect{all.x0, all.y0, all.x1 - all.x0, all.y1 - all.y0};
  return true;
}

void Renderer::drawRecorded(Color3B clear, bool onlyChanges) {
  SDL_Rect changed{};
  const bool partial = onlyChanges && changedBox(changed);
  const Pixel_Box output{0, 0, static_cast<int>(std::lround(points_.width * scaleX_)),
                         static_cast<int>(std::lround(points_.height * scaleY_))};
  // Back to front: a quad wholly inside an opaque quad drawn after it (or
  // wholly off the output) changes no pixel of the frame.
  skip_.assign(list_.size(), 0);
  trims_.resize(list_.size());
  std::array<Pixel_Box, kMaxOccluders> occluders{};
  int count = 0;
  for (size_t i = list_.size(); i-- > 0;) {
    const Draw_Item& it = list_[i];
    const Pixel_Box box = clipTo(outerBox(it), output);
    bool covered = box.empty();
    for (int k = 0; k < count && !covered; ++k) covered = occluders[k].contains(box);
    if (covered) {
      skip_[i] = 1;
      continue;
    }
    if (it.kind == Draw_Item::Kind::Fill) trimFill(i, occluders.data(), count);
    if (!it.occluder) continue;
    const Pixel_Box inner = clipTo(innerBox(it), output);
    if (inner.empty()) continue;
    if (count < kMaxOccluders) {
      occluders[count++] = inner;
    } else {
      auto smallest = std::min_element(occluders.begin(), occluders.end(),
                                       [](const Pixel_Box& a, const Pixel_Box& b) { return a.area() < b.area(); });
      if (smallest->area() < inner.area()) *smallest = inner;
    }
  }
  const Pixel_Box area =
      partial ? Pixel_Box{changed.x, changed.y, changed.x + changed.w, changed.y + changed.h} : output;
  bool clearCovered = false;
  for (int k = 0; k < count && !clearCovered; ++k) clearCovered = occluders[k].contains(area);
  if (partial) {
    SDL_RenderSetClipRect(renderer_, &changed);
    if (!clearCovered) {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
      SDL_RenderFillRect(renderer_, &changed);
    }
  } else if (!clearCovered) {
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
  }
  for (size_t i = 0; i < list_.size(); ++i) {
    if (partial && clipTo(outerBox(list_[i]), area).empty()) continue;
    if (skip_[i] == 1) {
      ++occluded_;
    } else if (skip_[i] == 2) {
      Draw_Item rest = list_[i];
      rest.dst = trims_[i];
      execute(rest);
    } else {
      execute(list_[i]);
    }
  }
  if (partial) SDL_RenderSetClipRect(renderer_, nullptr);
}

void Renderer::trimFill(size_t i, const void* occluderBoxes, int count) {
  const auto* occluders = static_cast<const Pixel_Box*>(occluderBoxes);
  const SDL_FRect& d = list_[i].dst;
  // Only a fill on whole pixels lands on the same pixels in every renderer.
  if (d.x != std::floor(d.x) || d.y != std::floor(d.y) || d.w != std::floor(d.w) || d.h != std::floor(d.h)) return;
  Pixel_Box box{static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.x + d.w), static_cast<int>(d.y + d.h)};
  bool trimmed = false;
  // A band covered across the fill's whole width at its top or bottom need not be filled.
  for (int k = 0; k < count; ++k) {
    const Pixel_Box& o = occluders[k];
    if (o.x0 > box.x0 || o.x1 < box.x1) continue;
    if (o.y0 <= box.y0 && o.y1 > box.y0) {
      box.y0 = o.y1;
      trimmed = true;
    }
    if (o.y1 >= box.y1 && o.y0 < box.y1) {
      box.y1 = o.y0;
      trimmed = true;
    }
  }
  if (!trimmed) return;
  if (box.empty()) {
    skip_[i] = 1;
    return;
  }
  skip_[i] = 2;
  trims_[i] = SDL_FRect{static_cast<float>(box.x0), static_cast<float>(box.y0), static_cast<float>(box.x1 - box.x0),
                        static_cast<float>(box.y1 - box.y0)};
}

SDL_FPoint Renderer::toPixels(Vec2 world) const {
  return SDL_FPoint{world.x * scaleX_, (points_.height - world.y) * scaleY_};
}

void Renderer::submit(const Draw_Item& item) {
  if (picture_) {
    picture_->push_back(item);
  } else if (recording_) {
    list_.push_back(item);
  } else {
    execute(item);
  }
}

std::vector<Draw_Item>* Renderer::setPictureList(std::vector<Draw_Item>* into) {
  std::swap(picture_, into);
  return into;
}

bool Renderer::placePicture(std::vector<Draw_Item>& items, SDL_Rect& box) {
  Pixel_Box all{};
  bool any = false;
  for (const Draw_Item& it : items) {
    const Pixel_Box b = outerBox(it);
    if (b.empty()) continue;
    all =
        any ? Pixel_Box{std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)}
            : b;
    any = true;
  }
  if (!any) return false;
  box = SDL_Rect{all.x0, all.y0, all.x1 - all.x0, all.y1 - all.y0};
  // Whole-pixel moves: every quad keeps its place within its pixels.
  const float dx = static_cast<float>(-all.x0), dy = static_cast<float>(-all.y0);
  for (Draw_Item& it : items) {
    it.dst.x += dx;
    it.dst.y += dy;
    it.whole.x -= all.x0;
    it.whole.y -= all.y0;
    for (SDL_Vertex& v : it.v) {
      v.position.x += dx;
      v.position.y += dy;
    }
  }
  return true;
}

bool Renderer::renderPicture(const std::vector<Draw_Item>& items, SDL_Surface* into) {
  if (!renderer_ || !into || into->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  if (!SDL_RenderTargetSupported(renderer_)) return false;
  SDL_Texture* target =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, into->w, into->h);
  if (!target) return false;
  SDL_Texture* before = SDL_GetRenderTarget(renderer_);
  bool ok = SDL_SetRenderTarget(renderer_, target) == 0;
  if (ok) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    const uint64_t quads = quads_;
    for (const Draw_Item& it : items) execute(it);
    quads_ = quads;
    ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, into->pixels, into->pitch) == 0;
    SDL_SetRenderTarget(renderer_, before);
  }
  SDL_DestroyTexture(target);
  return ok;
}

void Renderer::execute(const Draw_Item& it) {
  ++quads_;
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  switch (it.kind) {
    case Draw_Item::Kind::Copy: {
      SDL_Texture* tex = it.texture->sdlTexture();
      SDL_Rect src = it.src;
      SDL_FRect dst = it.dst;
      int flip = it.flip;
      if (software_) {
        // The rectangle SDL would fill (it truncates), from a copy that needs
        // neither its flip nor its scaled blit.
        const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
        Software_Copies& copies = it.texture->softwareCopies();
        SDL_Texture* copy = nullptr;
        if (w != src.w || h != src.h) {
          // A scaled copy that is not mirrored stays SDL's own scaled blit,
          // unless its texture asks for stretched copies.
          if ((flip != 0 || it.texture->hasStretchedCopies()) && static_cast<long>(w) * h <= kMaxStretchPixels) {
            copy = copies.stretched(renderer_, src, flip, w, h);
          }
          if (copy) {
            src = SDL_Rect{0, 0, w, h};
            dst.w = static_cast<float>(w);
            dst.h = static_cast<float>(h);
            if (!visibleOfStretch(*it.texture, it.src, it.flip, src, dst)) return;
          }
        } else if (flip != 0) {
          copy = copies.mirrored(renderer_, flip);
          if (copy) {
            if (flip & SDL_FLIP_HORIZONTAL) src.x = it.texture->width() - src.x - src.w;
            if (flip & SDL_FLIP_VERTICAL) src.y = it.texture->height() - src.y - src.h;
          }
        }
        if (copy) {
          tex = copy;
          flip = 0;
        }
      }
      SDL_SetTextureBlendMode(tex, it.blend);
      SDL_SetTextureColorMod(tex, it.color.r, it.color.g, it.color.b);
      SDL_SetTextureAlphaMod(tex, it.color.a);
      if (flip == 0) {
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
      } else {
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
      }
      return;
    }
    case Draw_Item::Kind::Fill:
      SDL_SetRenderDrawBlendMode(renderer_, it.blend);
      SDL_SetRenderDrawColor(renderer_, it.color.r, it.color.g, it.color.b, it.color.a);
      SDL_RenderFillRectF(renderer_, &it.dst);
      return;
    case Draw_Item::Kind::Geometry:
    case Draw_Item::Kind::Fill_Geometry: {
      SDL_Texture* tex = it.texture ? it.texture->sdlTexture() : nullptr;
      if (tex) {
        SDL_SetTextureBlendMode(tex, it.blend);
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
      } else {
        SDL_SetRenderDrawBlendMode(renderer_, it.blend);
      }
      SDL_RenderGeometry(renderer_, tex, it.v.data(), 4, kIndices, 6);
      return;
    }
  }
}

void Renderer::quadItem(const Texture* t, const std::array<Vec2, 4>& corners, const std::array<SDL_FPoint, 4>& uv,
                        SDL_Color color, bool additive) {
  Draw_Item it;
  it.kind = t ? Draw_Item::Kind::Geometry : Draw_Item::Kind::Fill_Geometry;
  // Opaque pixels need no blending inside the triangles either (and a texture
  // keeps one blend mode whether it is drawn turned or not).
  const bool opaque = !additive && color.a == 255 && (!t || t->isOpaque());
  it.blend = additive ? SDL_BLENDMODE_ADD : opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  it.color = color;
  it.texture = t;
  it.content = t ? t->serial() : 0;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (int i = 0; i < 4; ++i) {
    it.v[i].position = toPixels(corners[i]);
    it.v[i].color = color;
    it.v[i].tex_coord = uv[i];
    const SDL_FPoint p = it.v[i].position;
    x0 = i == 0 ? p.x : std::min(x0, p.x);
    y0 = i == 0 ? p.y : std::min(y0, p.y);
    x1 = i == 0 ? p.x : std::max(x1, p.x);
    y1 = i == 0 ? p.y : std::max(y1, p.y);
  }
  it.dst = SDL_FRect{x0, y0, x1 - x0, y1 - y0};
  it.whole = wholePixels(it.dst);
  if (t) {
    // uv in 1/65536 of the texture: frames of a sheet differ here.
    it.src =
        SDL_Rect{static_cast<int>(std::lround(uv[0].x * 65536.f)), static_cast<int>(std::lround(uv[2].y * 65536.f)),
                 static_cast<int>(std::lround(uv[2].x * 65536.f)), static_cast<int>(std::lround(uv[0].y * 65536.f))};
  }
  submit(it);
}

void Renderer::drawTexture(const Texture& t, const Rect& src, const Rect& dst, const RenderState& s, bool flipX,
                           bool flipY) {
  if (!t.sdlTexture() || t.width() <= 0 || t.height() <= 0) return;
  if (dst.size.width <= 0 || dst.size.height <= 0 || src.size.width <= 0 || src.size.height <= 0) return;
  const float alpha = s.opacity;
  if (alpha <= 0.f) return;
  // Corners in local space, counter-clockwise from the bottom left.
  const float x0 = dst.origin.x, y0 = dst.origin.y;
  const float x1 = x0 + dst.size.width, y1 = y0 + dst.size.height;
  const std::array<Vec2, 4> corners = {s.transform.apply(Vec2{x0, y0}), s.transform.apply(Vec2{x1, y0}),
                                       s.transform.apply(Vec2{x1, y1}), s.transform.apply(Vec2{x0, y1})};
  const SDL_Color c{s.color.r, s.color.g, s.color.b, clampByte(alpha * 255.f)};
  if (isAxisAligned(s.transform)) {
    // Same pixels as the triangles, but SDL's rectangle blitters are several
    // times faster than its triangle rasteriser in the software renderer.
    copyItem(t, src, corners, c, s.additive, (s.transform.a < 0) != flipX, (s.transform.d < 0) != flipY);
    return;
  }
  float u0 = src.origin.x / t.width(), u1 = (src.origin.x + src.size.width) / t.width();
  // The image's top row (v0) belongs at the top of the quad (y1).
  float vTop = src.origin.y / t.height(), vBottom = (src.origin.y + src.size.height) / t.height();
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(vTop, vBottom);
  const std::array<SDL_FPoint, 4> uv = {SDL_FPoint{u0, vBottom}, SDL_FPoint{u1, vBottom}, SDL_FPoint{u1, vTop},
                                        SDL_FPoint{u0, vTop}};
  quadItem(&t, corners, uv, c, s.additive);
}

bool Renderer::isAxisAligned(const Affine& m) {
  const float eps = 1e-5f * (std::fabs(m.a) + std::fabs(m.d));
  return std::fabs(m.b) <= eps && std::fabs(m.c) <= eps;
}

void Renderer::copyItem(const Texture& t, const Rect& src, const std::array<Vec2, 4>& corners, SDL_Color c,
                        bool additive, bool mirrorX, bool mirrorY) {
  const SDL_FPoint p0 = toPixels(corners[0]);
  const SDL_FPoint p2 = toPixels(corners[2]);
  Draw_Item it;
  it.kind = Draw_Item::Kind::Copy;
  it.src = SDL_Rect{static_cast<int>(std::lround(src.origin.x)), static_cast<int>(std::lround(src.origin.y)),
                    static_cast<int>(std::lround(src.size.width)), static_cast<int>(std::lround(src.size.height))};
  it.dst = SDL_FRect{std::min(p0.x, p2.x), std::min(p0.y, p2.y), std::fabs(p2.x - p0.x), std::fabs(p2.y - p0.y)};
  // Within half a pixel of the picture's own size: copied unscaled (about
  // its centre), which SDL does with a plain blit instead of a scaled one.
  if (std::fabs(it.dst.w - static_cast<float>(it.src.w)) <= 0.5f) {
    it.dst.x += 0.5f * (it.dst.w - static_cast<float>(it.src.w));
    it.dst.w = static_cast<float>(it.src.w);
  }
  if (std::fabs(it.dst.h - static_cast<float>(it.src.h)) <= 0.5f) {
    it.dst.y += 0.5f * (it.dst.h - static_cast<float>(it.src.h));
    it.dst.h = static_cast<float>(it.src.h);
  }
  it.occluder = !additive && c.a == 255 && t.isOpaque();
  it.blend = additive ? SDL_BLENDMODE_ADD : it.occluder ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  it.color = c;
  it.flip = static_cast<uint8_t>((mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0));
  it.texture = &t;
  it.content = t.serial();
  const bool unscaled = it.dst.w == static_cast<float>(it.src.w) && it.dst.h == static_cast<float>(it.src.h);
  // Pieces of an unscaled copy land on the same pixels as the whole (a
  // negative corner would be truncated the other way by SDL: left whole).
  if (!unscaled || it.dst.x < 0.f || it.dst.y < 0.f) {
    it.whole = wholePixels(it.dst);
    submit(it);
    return;
  }
  submitPieces(it, t);
}

void Renderer::submitPieces(Draw_Item it, const Texture& t) {
  // Clear pixels change nothing under blending: only the visible box is copied.
  SDL_Rect shown{};
  if (!SDL_IntersectRect(&it.src, &t.visibleBox(), &shown)) return;
  it.dst = pieceDst(it, shown);
  it.src = shown;
  // Rows that are wholly opaque need no blending and hide what is under them.
  SDL_Rect solid{};
  if (it.blend != SDL_BLENDMODE_BLEND || it.color.a != 255 || !SDL_IntersectRect(&it.src, &t.opaqueRows(), &solid)) {
    it.whole = wholePixels(it.dst);
    submit(it);
    return;
  }
  const SDL_Rect bands[3] = {SDL_Rect{shown.x, shown.y, shown.w, solid.y - shown.y}, solid,
                             SDL_Rect{shown.x, solid.y + solid.h, shown.w, shown.y + shown.h - (solid.y + solid.h)}};
  for (int i = 0; i < 3; ++i) {
    if (bands[i].h <= 0) continue;
    Draw_Item piece = it;
    piece.src = bands[i];
    piece.dst = pieceDst(it, bands[i]);
    piece.whole = wholePixels(piece.dst);
    piece.occluder = i == 1;
    piece.blend = i == 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    submit(piece);
  }
}

void Renderer::drawSolidRect(const Rect& dst, Color3B color, uint8_t opacity, const RenderState& s) {
  if (dst.size.width <= 0 || dst.size.height <= 0) return;
  const float alpha = s.opacity * (opacity / 255.f);
  if (alpha <= 0.f) return;
  const float x0 = dst.origin.x, y0 = dst.origin.y;
  const float x1 = x0 + dst.size.width, y1 = y0 + dst.size.height;
  const std::array<Vec2, 4> corners = {s.transform.apply(Vec2{x0, y0}), s.transform.apply(Vec2{x1, y0}),
                                       s.transform.apply(Vec2{x1, y1}), s.transform.apply(Vec2{x0, y1})};
  const SDL_Color c{clampByte(color.r * s.color.r / 255.f), clampByte(color.g * s.color.g / 255.f),
                    clampByte(color.b * s.color.b / 255.f), clampByte(alpha * 255.f)};
  if (isAxisAligned(s.transform)) {
    const SDL_FPoint p0 = toPixels(corners[0]);
    const SDL_FPoint p2 = toPixels(corners[2]);
    Draw_Item it;
    it.kind = Draw_Item::Kind::Fill;
    it.dst = SDL_FRect{std::min(p0.x, p2.x), std::min(p0.y, p2.y), std::fabs(p2.x - p0.x), std::fabs(p2.y - p0.y)};
    it.whole = wholePixels(it.dst);
    // An opaque colour replaces what is under it: no blending needed.
    it.occluder = !s.additive && c.a == 255;
    it.blend = s.additive ? SDL_BLENDMODE_ADD : it.occluder ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    it.color = c;
    submit(it);
    return;
  }
  quadItem(nullptr, corners, std::array<SDL_FPoint, 4>{}, c, s.additive);
}

}  // namespace engine
