// Renderer: draws textured and solid quads through SDL_Renderer, for nodes'
// draw hooks. Quads go through SDL_RenderGeometry, so any affine transform
// (rotation, scale, flip, anchors, parents) lands exactly.
//
//   void Sprite::draw(Renderer& r, const RenderState& s) {
//     r.drawTexture(*texture_, rect_, Rect{{0, 0}, contentSize()}, s);
//   }
//
// Coordinates are points with the origin at the bottom left and y up (the
// window's point size, W x H); the renderer maps them to the output's pixels
// (which may be larger on a high-density display). Colours and opacity of the
// RenderState modulate the quad's vertices; its additive flag selects
// additive blending. This code allocates nothing per quad (a fixed vertex
// buffer).
//
// Quads that stay axis-aligned (no rotation or skew; mirroring and scaling
// allowed) go through SDL_RenderCopy instead, which lands on the same pixels
// and is much faster in the software renderer.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

#include "engine/Geometry.h"
#include "engine/Node.h"

namespace engine {

class Texture;

class Renderer {
 public:
  // The renderer is not owned; pointSize is the window's size in points.
  Renderer(SDL_Renderer* renderer, Size pointSize);

  SDL_Renderer* sdl() const { return renderer_; }
  Size pointSize() const { return points_; }

  // Starts a frame: re-reads the output size and clears to a colour.
  void beginFrame(Color3B clear = Color3B{0, 0, 0});

  // The texture rectangle src (pixels of the image, origin at its top left,
  // as sprite frames give them) drawn over the local rectangle dst (points,
  // y up) under the state's transform. flipX/flipY mirror the picture inside
  // dst. Draws nothing for an empty rectangle or a fully transparent state.
  void drawTexture(const Texture& t, const Rect& src, const Rect& dst, const RenderState& s, bool flipX = false,
                   bool flipY = false);
  // A solid rectangle (local points) of a colour and an opacity (0-255),
  // further modulated by the state.
  void drawSolidRect(const Rect& dst, Color3B color, uint8_t opacity, const RenderState& s);

  // Window point (y up) to output pixel (y down).
  SDL_FPoint toPixels(Vec2 world) const;

  // Quads drawn since the last resetStats (benchmarks).
  uint64_t quads() const { return quads_; }
  void resetStats() { quads_ = 0; }

 private:
  static bool isAxisAligned(const Affine& m);
  void copyAxisAligned(const Texture& t, const Rect& src, const std::array<Vec2, 4>& corners, SDL_Color c,
                       bool additive, bool mirrorX, bool mirrorY);
  void quad(SDL_Texture* tex, const std::array<Vec2, 4>& corners, const std::array<SDL_FPoint, 4>& uv, SDL_Color color,
            bool additive);

  SDL_Renderer* renderer_;
  Size points_;
  float scaleX_ = 1.f;  // output pixels per point
  float scaleY_ = 1.f;
  uint64_t quads_ = 0;
};

}  // namespace engine
