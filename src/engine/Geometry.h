// Geometry: the small value types of the engine layer (points, sizes,
// rectangles, colours, 2D affine transforms) and the sprite-frame record.
//
//   engine::Affine world = parentWorld * node.nodeToParentTransform();
//   engine::Vec2 p = world.apply(engine::Vec2{10, 20});
//   engine::Rect box = world.applyRect(engine::Rect{{0, 0}, node.contentSize()});
//
// Coordinates are points with the origin at the bottom left and y up.
// Everything here is a plain value: cheap to copy, no allocation (except
// SpriteFrame's texture key).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

struct Vec2 {
  float x = 0.f;
  float y = 0.f;

  constexpr Vec2 operator+(Vec2 o) const { return Vec2{x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return Vec2{x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return Vec2{-x, -y}; }
  constexpr Vec2 operator*(float s) const { return Vec2{x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return Vec2{x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
  float width = 0.f;
  float height = 0.f;

  constexpr bool operator==(const Size&) const = default;
};

// An axis-aligned rectangle: origin is its bottom-left corner in y-up spaces
// (for texture rectangles, the top-left pixel, as pictures are laid out).
struct Rect {
  Vec2 origin;
  Size size;

  constexpr float minX() const { return origin.x; }
  constexpr float minY() const { return origin.y; }
  constexpr float maxX() const { return origin.x + size.width; }
  constexpr float maxY() const { return origin.y + size.height; }
  constexpr float midX() const { return origin.x + size.width / 2.f; }
  constexpr float midY() const { return origin.y + size.height / 2.f; }
  constexpr Vec2 center() const { return Vec2{midX(), midY()}; }
  // Edges included, as touch tests expect.
  constexpr bool containsPoint(Vec2 p) const {
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
  }
  constexpr bool intersectsRect(const Rect& o) const {
    return !(o.minX() > maxX() || o.maxX() < minX() || o.minY() > maxY() || o.maxY() < minY());
  }
  constexpr bool operator==(const Rect&) const = default;
};

// Cell (col, row) of a picture cut into w x h cells, as a texture rectangle.
constexpr Rect sheetCell(float w, float h, int col, int row) {
  return Rect{Vec2{static_cast<float>(col) * w, static_cast<float>(row) * h}, Size{w, h}};
}

struct Color3B {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;

  constexpr bool operator==(const Color3B&) const = default;
};

namespace colors {
inline constexpr Color3B kWhite{255, 255, 255};
inline constexpr Color3B kBlack{0, 0, 0};
}  // namespace colors

// A 2D affine transform:  x' = a*x + c*y + tx,  y' = b*x + d*y + ty.
// `outer * inner` applies inner first, then outer (parent * child gives the
// child's transform into the parent's parent space).
struct Affine {
  float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
  float tx = 0.f, ty = 0.f;

  static constexpr Affine identity() { return Affine{}; }
  static constexpr Affine translation(float x, float y) { return Affine{1.f, 0.f, 0.f, 1.f, x, y}; }
  static constexpr Affine scaling(float sx, float sy) { return Affine{sx, 0.f, 0.f, sy, 0.f, 0.f}; }

  constexpr Vec2 apply(Vec2 p) const { return Vec2{a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The linear part only (directions, sizes): no translation.
  constexpr Vec2 applyVector(Vec2 v) const { return Vec2{a * v.x + c * v.y, b * v.x + d * v.y}; }
  // The axis-aligned box of the transformed rectangle's four corners.
  Rect applyRect(const Rect& r) const {
    const Vec2 p0 = apply(Vec2{r.minX(), r.minY()});
    const Vec2 p1 = apply(Vec2{r.maxX(), r.minY()});
    const Vec2 p2 = apply(Vec2{r.maxX(), r.maxY()});
    const Vec2 p3 = apply(Vec2{r.minX(), r.maxY()});
    const float x0 = std::min({p0.x, p1.x, p2.x, p3.x});
    const float x1 = std::max({p0.x, p1.x, p2.x, p3.x});
    const float y0 = std::min({p0.y, p1.y, p2.y, p3.y});
    const float y1 = std::max({p0.y, p1.y, p2.y, p3.y});
    return Rect{Vec2{x0, y0}, Size{x1 - x0, y1 - y0}};
  }

  constexpr Affine operator*(const Affine& in) const {
    return Affine{a * in.a + c * in.b, b * in.a + d * in.b,        a * in.c + c * in.d,
                  b * in.c + d * in.d, a * in.tx + c * in.ty + tx, b * in.tx + d * in.ty + ty};
  }

  constexpr float determinant() const { return a * d - b * c; }
  // The inverse; a singular transform (a scale of 0) has none, and gives the
  // identity so callers get a bounded result instead of infinities.
  constexpr Affine inverse() const {
    const float det = determinant();
    if (det == 0.f) return Affine{};
    const float inv = 1.f / det;
    return Affine{d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
  }
  constexpr bool operator==(const Affine&) const = default;
};

// One picture of an animation: a texture (cache key or file name) and the
// rectangle in its pixels (origin at the picture's top left).
struct SpriteFrame {
  std::string texture;
  Rect rect;

  bool operator==(const SpriteFrame&) const = default;
};

}  // namespace engine
