// Picture_Cache: draws a node's subtree (its own picture and its children's)
// as one cached picture, so a composed figure (an avatar of a dozen sprites)
// costs one copy a frame and moves, scales and fades as one piece.
//
//   root->setCachedPicture(true);   // Node owns its Picture_Cache
//
// Each recorded frame the subtree is still visited, into a list of its own
// in the picture's pixels (the node's space at its current pixel density,
// the node's own place left out). When that list shows the same picture as
// the one cached, only the cached picture is drawn, under the node's
// transform, opacity and colour: moving, scaling, turning or fading the node
// itself never renders it again. When anything inside changes (a child's
// frame, texture or its pixels, visibility, colour, opacity, place,
// children added or removed, the output's size after a device reset) the
// picture is rendered again, into a render target read back into a texture.
//
// The subtree is drawn as before, directly into the frame, when a picture
// would not show the same pixels or would not pay:
//  - the subtree changes on consecutive frames (an animation running inside),
//  - it draws additively (glows add to what is behind the picture),
//  - the node does not cascade its opacity or colour, or blends additively,
//  - the picture would be larger than kMaxSide pixels a side,
//  - the device has no render targets (then never again for this node),
//  - outside a recorded frame (tests that visit a tree themselves).
//
// Pixels: the picture is rendered at the node's own pixel density, rounded to
// a simple nearby scale (within 1.5%) and kept while the density stays within
// 3% of it, so a node breathing by a percent keeps its picture and is copied
// slightly scaled, as its parts were before. A faded node fades as one
// picture (overlapping parts no longer show through each other).
//
// An unchanged frame makes no allocation; rendering the picture does.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Renderer.h"

namespace engine {

class Node;
class Texture;

class Picture_Cache {
 public:
  static constexpr int kMaxSide = 2048;

  Picture_Cache();
  ~Picture_Cache();
  Picture_Cache(const Picture_Cache&) = delete;
  Picture_Cache& operator=(const Picture_Cache&) = delete;

  // Draws the visible node's subtree through the picture; false when the
  // caller should draw it directly (see above). self is the node's state.
  bool visit(Node& node, Renderer& r, const RenderState& self);

  // Times the picture was rendered (tests).
  uint64_t renders() const { return renders_; }
  // The picture (nullptr before the first render).
  const Texture* texture() const { return texture_.get(); }
  // The last visit drew the cached picture (not the subtree itself).
  bool drewPicture() const { return drewPicture_; }

 private:
  bool render(Renderer& r, int w, int h, float dx, float dy);

  std::vector<Draw_Item> items_;  // this frame's subtree, placed in picture pixels
  std::vector<Draw_Item> last_;   // the previous frame's
  std::vector<Draw_Item> shown_;  // what the picture shows
  std::shared_ptr<Texture> texture_;
  SDL_Rect box_{};        // the picture's box in recording pixels
  float densityX_ = 0.f;  // pixels per node unit the picture was rendered at
  float densityY_ = 0.f;
  int changes_ = 0;  // consecutive frames whose subtree differed from the one before
  uint64_t renders_ = 0;
  bool unsupported_ = false;
  bool drewPicture_ = false;
};

}  // namespace engine
