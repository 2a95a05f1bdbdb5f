// Ink_Contrast: how readable a node's drawn text is against what lies behind
// it, measured on two screenshots of the real renderer: one as the scene
// stands, one with the node hidden. The pixels that differ inside the node's
// box are its ink; the result is the highest contrast ratio (WCAG relative
// luminance) between an ink pixel and the same pixel without the node, or 1
// when the node drew nothing that can be seen.
//
//   const double ratio = g_Ink_Contrast(director(), *field);
//   EXPECT_GE(ratio, 4.5);
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Text_Renderer.h"
#include "support/Temp_Dir.h"
#include "unit/engine/Render_Env.h"

namespace ink_contrast {

inline double Luminance(SDL_Color c) {
  auto channel = [](Uint8 v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

inline double Contrast(SDL_Color a, SDL_Color b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace ink_contrast

inline double g_Ink_Contrast(engine::Director& d, engine::Node& node) {
  Temp_Dir dir;
  const std::string with = dir.file("with.png"), without = dir.file("without.png");
  const bool was_visible = node.isVisible();
  const bool shot_with = d.screenshot(with);
  node.setVisible(false);
  const bool shot_without = d.screenshot(without);
  node.setVisible(was_visible);
  if (!shot_with || !shot_without) return 0.0;
  engine::SurfacePtr a(IMG_Load(with.c_str())), b(IMG_Load(without.c_str()));
  if (!a || !b) return 0.0;
  // The node's box in window pixels (the scene's y axis points up).
  const engine::Rect box = node.worldBoundingBox();
  const float height = d.winSize().height;
  const int x0 = std::max(0, static_cast<int>(box.origin.x));
  const int x1 = std::min(a->w - 1, static_cast<int>(box.origin.x + box.size.width));
  const int y0 = std::max(0, static_cast<int>(height - box.origin.y - box.size.height));
  const int y1 = std::min(a->h - 1, static_cast<int>(height - box.origin.y));
  double best = 1.0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const SDL_Color ink = render_test::pixelAt(a.get(), x, y);
      const SDL_Color behind = render_test::pixelAt(b.get(), x, y);
      best = std::max(best, ink_contrast::Contrast(ink, behind));
    }
  }
  return best;
}
