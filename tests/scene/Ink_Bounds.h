// Ink_Bounds: where a node's drawing lands on the screen, measured on two
// screenshots of the real renderer: one as the scene stands, one with the
// node hidden. The pixels that differ anywhere on the screen are its ink; the
// result is their bounding box in window points (origin bottom left, as
// worldBoundingBox gives boxes), so a test can check that a text stays in the
// plate or field it belongs to.
//
//   const Ink_Bounds ink = g_Ink_Bounds(director(), *label);
//   ASSERT_TRUE(ink.any);
//   EXPECT_TRUE(ink.Inside(plate->worldBoundingBox()));
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <string>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Text_Renderer.h"
#include "support/Temp_Dir.h"
#include "unit/engine/Render_Env.h"

struct Ink_Bounds {
  bool any = false;
  float left = 0, bottom = 0, right = 0, top = 0;  // window points, y up; right and top exclusive

  float Height() const { return top - bottom; }
  // Inside the box, give or take `slack` points (filtered edges).
  bool Inside(const engine::Rect& box, float slack = 1.f) const {
    return any && left >= box.origin.x - slack && right <= box.origin.x + box.size.width + slack &&
           bottom >= box.origin.y - slack && top <= box.origin.y + box.size.height + slack;
  }
};

inline Ink_Bounds g_Ink_Bounds(engine::Director& d, engine::Node& node) {
  Ink_Bounds out;
  Temp_Dir dir;
  const std::string with = dir.file("with.png"), without = dir.file("without.png");
  const bool was_visible = node.isVisible();
  const bool shot_with = d.screenshot(with);
  node.setVisible(false);
  const bool shot_without = d.screenshot(without);
  node.setVisible(was_visible);
  if (!shot_with || !shot_without) return out;
  engine::SurfacePtr a(IMG_Load(with.c_str())), b(IMG_Load(without.c_str()));
  if (!a || !b || a->w != b->w || a->h != b->h) return out;
  int x0 = a->w, y0 = a->h, x1 = -1, y1 = -1;
  for (int y = 0; y < a->h; ++y) {
    for (int x = 0; x < a->w; ++x) {
      const SDL_Color p = render_test::pixelAt(a.get(), x, y), q = render_test::pixelAt(b.get(), x, y);
      if (p.r == q.r && p.g == q.g && p.b == q.b) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return out;
  // Screenshot pixels to window points (the screenshot may be at a pixel scale).
  const float kx = d.winSize().width / static_cast<float>(a->w), ky = d.winSize().height / static_cast<float>(a->h);
  out.any = true;
  out.left = x0 * kx;
  out.right = (x1 + 1) * kx;
  out.top = d.winSize().height - y0 * ky;
  out.bottom = d.winSize().height - (y1 + 1) * ky;
  return out;
}
