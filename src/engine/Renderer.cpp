#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/TextureCache.h"

namespace engine {

namespace {

uint8_t clampByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 255.f) + 0.5f); }

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, Size pointSize) : renderer_(renderer), points_(pointSize) {}

void Renderer::beginFrame(Color3B clear) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && points_.width > 0 && points_.height > 0) {
    scaleX_ = static_cast<float>(w) / points_.width;
    scaleY_ = static_cast<float>(h) / points_.height;
  }
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
  SDL_RenderClear(renderer_);
}

SDL_FPoint Renderer::toPixels(Vec2 world) const {
  return SDL_FPoint{world.x * scaleX_, (points_.height - world.y) * scaleY_};
}

void Renderer::quad(SDL_Texture* tex, const std::array<Vec2, 4>& corners, const std::array<SDL_FPoint, 4>& uv,
                    SDL_Color color, bool additive) {
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i].position = toPixels(corners[i]);
    v[i].color = color;
    v[i].tex_coord = uv[i];
  }
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  if (tex) {
    SDL_SetTextureBlendMode(tex, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  }
  SDL_RenderGeometry(renderer_, tex, v, 4, kIndices, 6);
  ++quads_;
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
  float u0 = src.origin.x / t.width(), u1 = (src.origin.x + src.size.width) / t.width();
  // The image's top row (v0) belongs at the top of the quad (y1).
  float vTop = src.origin.y / t.height(), vBottom = (src.origin.y + src.size.height) / t.height();
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(vTop, vBottom);
  const std::array<SDL_FPoint, 4> uv = {SDL_FPoint{u0, vBottom}, SDL_FPoint{u1, vBottom}, SDL_FPoint{u1, vTop},
                                        SDL_FPoint{u0, vTop}};
  const SDL_Color c{s.color.r, s.color.g, s.color.b, clampByte(alpha * 255.f)};
  if (isAxisAligned(s.transform)) {
    // Same pixels as the triangles, but SDL's rectangle blitters are several
    // times faster than its triangle rasteriser in the software renderer.
    copyAxisAligned(t, src, corners, c, s.additive, (s.transform.a < 0) != flipX, (s.transform.d < 0) != flipY);
    return;
  }
  quad(t.sdlTexture(), corners, uv, c, s.additive);
}

bool Renderer::isAxisAligned(const Affine& m) {
  const float eps = 1e-5f * (std::fabs(m.a) + std::fabs(m.d));
  return std::fabs(m.b) <= eps && std::fabs(m.c) <= eps;
}

void Renderer::copyAxisAligned(const Texture& t, const Rect& src, const std::array<Vec2, 4>& corners, SDL_Color c,
                               bool additive, bool mirrorX, bool mirrorY) {
  const SDL_FPoint p0 = toPixels(corners[0]);
  const SDL_FPoint p2 = toPixels(corners[2]);
  const SDL_FRect dst{std::min(p0.x, p2.x), std::min(p0.y, p2.y), std::fabs(p2.x - p0.x), std::fabs(p2.y - p0.y)};
  const SDL_Rect srcPx{static_cast<int>(std::lround(src.origin.x)), static_cast<int>(std::lround(src.origin.y)),
                       static_cast<int>(std::lround(src.size.width)), static_cast<int>(std::lround(src.size.height))};
  SDL_Texture* tex = t.sdlTexture();
  SDL_SetTextureBlendMode(tex, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
  if (flip == 0) {
    SDL_RenderCopyF(renderer_, tex, &srcPx, &dst);
  } else {
    SDL_RenderCopyExF(renderer_, tex, &srcPx, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  ++quads_;
}

void Renderer::drawSolidRect(const Rect& dst, Color3B color, uint8_t opacity, const RenderState& s) {
  if (dst.size.width <= 0 || dst.size.height <= 0) return;
  const float alpha = s.opacity * (opacity / 255.f);
  if (alpha <= 0.f) return;
  const float x0 = dst.origin.x, y0 = dst.origin.y;
  const float x1 = x0 + dst.size.width, y1 = y0 + dst.size.height;
  const std::array<Vec2, 4> corners = {s.transform.apply(Vec2{x0, y0}), s.transform.apply(Vec2{x1, y0}),
                                       s.transform.apply(Vec2{x1, y1}), s.transform.apply(Vec2{x0, y1})};
  const std::array<SDL_FPoint, 4> uv{};
  const SDL_Color c{clampByte(color.r * s.color.r / 255.f), clampByte(color.g * s.color.g / 255.f),
                    clampByte(color.b * s.color.b / 255.f), clampByte(alpha * 255.f)};
  if (isAxisAligned(s.transform)) {
    const SDL_FPoint p0 = toPixels(corners[0]);
    const SDL_FPoint p2 = toPixels(corners[2]);
    const SDL_FRect rect{std::min(p0.x, p2.x), std::min(p0.y, p2.y), std::fabs(p2.x - p0.x), std::fabs(p2.y - p0.y)};
    SDL_SetRenderDrawBlendMode(renderer_, s.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &rect);
    ++quads_;
    return;
  }
  quad(nullptr, corners, uv, c, s.additive);
}

}  // namespace engine
