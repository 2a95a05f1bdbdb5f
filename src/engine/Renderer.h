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
// additive blending.
//
// Quads that stay axis-aligned (no rotation or skew; mirroring and scaling
// allowed) go through SDL_RenderCopy instead, which lands on the same pixels
// and is much faster in the software renderer. A picture whose scale is
// within half a pixel of 1 is copied at its own size (an unscaled copy), and
// only its visible box is copied; in the software renderer mirrored copies
// come from the texture's Software_Copies (a mirrored copy made once, a
// stretched mirrored copy made when the size changes), so SDL's flipped copy
// and its temporary surfaces are never used (textures that ask for it, the
// cached pictures, are stretched that way unmirrored too). Opaque quads (an opaque texture, or opaque rows
// of one, or a colour at full opacity, not additive) are drawn without
// blending.
//
// Frames: the director records a frame (beginRecording, the scene's visit,
// endRecording) into a list of Draw_Items in output pixels, asks whether it
// differs from the last frame presented (compared at whole pixels and 1/255
// steps of colour), and only then draws it whole (drawRecorded), skipping
// quads that an opaque quad drawn later covers completely. Outside a
// recording every call draws at once (tests that visit a tree themselves).
// Neither recording nor drawing allocates once the lists have grown to the
// size of the screen's frame.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Node.h"

namespace engine {

class Texture;

// One quad of a recorded frame, in output pixels (y down).
struct Draw_Item {
  enum class Kind : uint8_t { Copy, Geometry, Fill, Fill_Geometry };
  Kind kind = Kind::Copy;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  uint8_t flip = 0;                  // SDL_RendererFlip bits (copies)
  bool occluder = false;             // covers its whole rectangle with opaque pixels
  SDL_Color color{};                 // colour and alpha modulation
  const Texture* texture = nullptr;  // null for fills; never dereferenced after the frame
  uint64_t content = 0;              // the texture's Texture::serial() when recorded
  SDL_Rect src{};                    // texture pixels (copies); uv corners in 1/65536 (textured geometry)
  SDL_FRect dst{};                   // copies and fills; the bounding box of geometry
  SDL_Rect whole{};                  // dst in whole pixels: what the comparison sees
  std::array<SDL_Vertex, 4> v{};     // geometry only

  // Same picture on screen (whole pixels, byte colours, same texture content).
  bool samePicture(const Draw_Item& o) const;
};

class Renderer {
 public:
  // The renderer is not owned; pointSize is the window's size in points.
  Renderer(SDL_Renderer* renderer, Size pointSize);

  SDL_Renderer* sdl() const { return renderer_; }
  Size pointSize() const { return points_; }

  // Starts a frame: re-reads the output size and clears to a colour.
  void beginFrame(Color3B clear = Color3B{0, 0, 0});

  // --- recorded frames (the director) ---
  // Re-reads the output size and starts an empty list; draw calls record.
  void beginRecording();
  void endRecording() { recording_ = false; }
  bool isRecording() const { return recording_; }
  // The recorded list shows something other than the last presented one
  // (or invalidate() was called since).
  bool recordedDiffers() const;
  // Clears and draws the recorded list whole, skipping occluded quads. With
  // `onlyChanges`, in the software renderer (whose output keeps the frame
  // presented last), only the box of the quads that differ from that frame
  // is cleared and drawn again, clipped, when every quad crossing its edge
  // lands on the same pixels clipped or not (fills and unscaled copies);
  // otherwise, and after invalidate(), the frame is drawn whole.
  void drawRecorded(Color3B clear, bool onlyChanges = false);
  // The recorded list is now what the screen shows.
  void markPresented();
  // The next comparison differs whatever is recorded (device reset, window
  // exposed or resized, first frame).
  void invalidate() { invalid_ = true; }
  // The items of the frame last presented (tests look at how it draws).
  const std::vector<Draw_Item>& presented() const { return shown_; }

  // --- cached pictures (Picture_Cache) ---
  // While a list is set, draw calls are recorded into it (output pixels)
  // instead of the frame; returns the list set before (pictures nest).
  std::vector<Draw_Item>* setPictureList(std::vector<Draw_Item>* into);
  // Moves recorded items so that every pixel they may touch lies in
  // [0, box.w) x [0, box.h); box.x/box.y is where that box was. False when
  // they touch no pixel.
  static bool placePicture(std::vector<Draw_Item>& items, SDL_Rect& box);
  // Draws placed items over clear pixels into a new render target of the
  // surface's size and reads the result into the surface (ARGB8888, colours
  // premultiplied by alpha, as blending over clear pixels leaves them). False
  // (nothing changed) when the device has no render targets. Does not count
  // in quads().
  bool renderPicture(const std::vector<Draw_Item>& items, SDL_Surface* into);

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

  // Quads drawn (and quads skipped as covered) since the last resetStats.
  uint64_t quads() const { return quads_; }
  uint64_t occludedQuads() const { return occluded_; }
  void resetStats() { quads_ = occluded_ = 0; }

 private:
  static bool isAxisAligned(const Affine& m);
  bool readOutputSize();
  void copyItem(const Texture& t, const Rect& src, const std::array<Vec2, 4>& corners, SDL_Color c, bool additive,
                bool mirrorX, bool mirrorY);
  void quadItem(const Texture* t, const std::array<Vec2, 4>& corners, const std::array<SDL_FPoint, 4>& uv,
                SDL_Color color, bool additive);
  void submit(const Draw_Item& item);
  // An unscaled copy as the pieces that draw: its visible box, its opaque rows apart.
  void submitPieces(Draw_Item it, const Texture& t);
  void execute(const Draw_Item& item);
  // The output pixels where the recorded list differs from the presented
  // one, when drawing only them shows the same frame; false: draw it whole.
  bool changedBox(SDL_Rect& box) const;
  // Copies and fills land on the same pixels whether clipped or not.
  bool clipSafe(const Draw_Item& it) const;
  // Shrinks fill i by the occluders' bands across its width (skip_ 2, trims_).
  void trimFill(size_t i, const void* occluderBoxes, int count);

  SDL_Renderer* renderer_;
  Size points_;
  float scaleX_ = 1.f;  // output pixels per point
  float scaleY_ = 1.f;
  bool software_ = false;  // SDL's software renderer: mirrored copies use mirrored textures
  bool recording_ = false;
  bool invalid_ = true;
  std::vector<Draw_Item>* picture_ = nullptr;  // where draw calls go while a picture records
  std::vector<Draw_Item> list_;                // the frame being recorded
  std::vector<Draw_Item> shown_;               // the frame last presented
  std::vector<uint8_t> skip_;                  // per recorded item: 1 covered by later occluders, 2 drawn as trims_[i]
  std::vector<SDL_FRect> trims_;               // what is left to fill of a partly covered fill
  uint64_t quads_ = 0;
  uint64_t occluded_ = 0;
};

}  // namespace engine
