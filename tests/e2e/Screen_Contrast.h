// Screen_Contrast: how readable every text of a screen is, from the control
// port's tree dump and a screenshot of the same frame. A text node's ink is
// the colour and opacity it is drawn with (from the dump); what lies behind
// it is read on the rim of its box, where the font's ascent and descent
// leave the background bare. The ratio is the WCAG contrast between the ink
// (blended over the background as the renderer does) and the rim pixels,
// taken at the 20th percentile so a glyph that touches the rim, or a thin
// frame line, does not decide it.
//
// Texts that are not on show are left out: hidden or transparent ones,
// blank ones, ones mostly outside the window, and ones mostly covered by a
// picture or a colour layer drawn after them (the page under a popup or a
// dimmer).
//
//   for (const Text_Contrast& t : g_Text_Contrasts(tree["root"], shot.get()))
//     EXPECT_GE(t.ratio, 4.5) << t.name << " \"" << t.text << "\"";
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct Text_Contrast {
  std::string name, text;
  int x = 0, y = 0, w = 0, h = 0;  // box in screenshot pixels, origin top left
  double ratio = 1.0;
};

namespace screen_contrast {

struct Rgb {
  double r = 0, g = 0, b = 0;  // 0-255
};

inline double Luminance(const Rgb& c) {
  auto channel = [](double v) {
    const double s = std::clamp(v, 0.0, 255.0) / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

inline double Ratio(const Rgb& a, const Rgb& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline Rgb Pixel(SDL_Surface* s, int x, int y) {
  Uint32 value = 0;
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  std::memcpy(&value, p, s->format->BytesPerPixel);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(value, s->format, &r, &g, &b);
  return {double(r), double(g), double(b)};
}

// A node as drawn: its box in window points and its place in the draw order.
struct Drawn {
  const nlohmann::json* node = nullptr;
  int order = 0;
  double x = 0, y = 0, w = 0, h = 0;
};

inline bool Is_Text(const std::string& type) {
  return type == "LabelTTF" || type == "Label_Ex" || type == "TextFieldTTF" || type == "TextField_Ex";
}
inline bool Is_Cover(const std::string& type) {
  return type == "Sprite" || type == "LayerColor" || type.rfind("MenuItem", 0) == 0;
}

// Draw order as the visit goes: children with z below 0, the node, the rest
// (the dump lists children by z already).
inline void Flatten(const nlohmann::json& node, std::vector<Drawn>& out, std::vector<size_t>& ends) {
  if (!node.is_object() || !node.value("visible", false)) return;
  auto self = [&] {
    out.push_back({&node, static_cast<int>(out.size()), node.value("x", 0.0), node.value("y", 0.0),
                   node.value("w", 0.0), node.value("h", 0.0)});
    ends.push_back(0);
  };
  size_t self_index = 0;
  bool drawn = false;
  if (node.contains("children")) {
    for (const auto& child : node["children"]) {
      if (!drawn && child.value("z", 0) >= 0) {
        self_index = out.size();
        self();
        drawn = true;
      }
      Flatten(child, out, ends);
    }
  }
  if (!drawn) {
    self_index = out.size();
    self();
  }
  ends[self_index] = out.size();  // what is drawn from here on lies outside its subtree
}

inline double Overlap(const Drawn& a, const Drawn& b) {
  const double w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const double h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0.0;
}

// Mostly inside the window and not mostly covered by a picture or a colour
// layer drawn after it (outside its own subtree).
inline bool On_Show(const std::vector<Drawn>& drawn, const std::vector<size_t>& subtree_end, size_t i,
                    SDL_Surface* shot) {
  const Drawn& d = drawn[i];
  const Drawn window{nullptr, 0, 0, 0, double(shot->w), double(shot->h)};
  const double area = d.w * d.h;
  if (Overlap(d, window) < 0.5 * area) return false;
  for (size_t j = subtree_end[i]; j < drawn.size(); ++j) {
    const nlohmann::json& c = *drawn[j].node;
    if (Is_Cover(c.value("type", "")) && c.value("opacity", 1.0) >= 0.3 && Overlap(d, drawn[j]) >= 0.5 * area)
      return false;
  }
  return true;
}

inline bool Blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace screen_contrast

// Every text on show with its contrast; the screenshot's pixels are the
// window's points.
inline std::vector<Text_Contrast> g_Text_Contrasts(const nlohmann::json& root, SDL_Surface* shot) {
  using namespace screen_contrast;
  std::vector<Drawn> drawn;
  std::vector<size_t> subtree_end;
  Flatten(root, drawn, subtree_end);
  std::vector<Text_Contrast> out;
  if (shot == nullptr) return out;
  const double window_h = shot->h;
  for (size_t i = 0; i < drawn.size(); ++i) {
    const Drawn& d = drawn[i];
    const nlohmann::json& n = *d.node;
    const std::string text = n.value("text", "");
    const double opacity = n.value("opacity", 1.0);
    if (!Is_Text(n.value("type", "")) || Blank(text) || opacity < 0.1 || d.w < 2 || d.h < 2) continue;
    if (!On_Show(drawn, subtree_end, i, shot)) continue;

    Text_Contrast t;
    t.name = n.value("name", "");
    t.text = text;
    t.x = std::max(0, static_cast<int>(std::lround(d.x)));
    t.y = std::max(0, static_cast<int>(std::lround(window_h - d.y - d.h)));
    t.w = std::min(shot->w, static_cast<int>(std::lround(d.x + d.w))) - t.x;
    t.h = std::min(shot->h, static_cast<int>(std::lround(window_h - d.y))) - t.y;
    if (t.w < 2 || t.h < 2) continue;
    Rgb ink;
    if (n.contains("color") && n["color"].is_array() && n["color"].size() == 3)
      ink = {n["color"][0].get<double>(), n["color"][1].get<double>(), n["color"][2].get<double>()};
    std::vector<double> ratios;
    auto sample = [&](int x, int y) {
      const Rgb behind = Pixel(shot, x, y);
      const Rgb drawn_ink{opacity * ink.r + (1 - opacity) * behind.r, opacity * ink.g + (1 - opacity) * behind.g,
                          opacity * ink.b + (1 - opacity) * behind.b};
      ratios.push_back(Ratio(drawn_ink, behind));
    };
    for (int x = t.x; x < t.x + t.w; ++x) {
      sample(x, t.y);
      sample(x, t.y + t.h - 1);
    }
    for (int y = t.y + 1; y < t.y + t.h - 1; ++y) {
      sample(t.x, y);
      sample(t.x + t.w - 1, y);
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 5, ratios.end());
    t.ratio = ratios[ratios.size() / 5];
    out.push_back(std::move(t));
  }
  return out;
}

// A picture that carries its own caption in one ink colour (a prompt, a
// badge): the pixels of its box's middle band close to the ink are the
// caption as drawn, the others what lies behind it; the ratio is between the
// ink and the median of the others. 1 when the shot shows no ink there (the
// picture is faded out or its caption lost its colour).
inline double g_Picture_Text_Contrast(const nlohmann::json& node, SDL_Surface* shot, SDL_Color ink_colour) {
  using namespace screen_contrast;
  const double x = node.value("x", 0.0), w = node.value("w", 0.0), h = node.value("h", 0.0);
  const double top = shot->h - node.value("y", 0.0) - h;
  const int x0 = std::max(0, static_cast<int>(x + 0.1 * w)), x1 = std::min(shot->w, static_cast<int>(x + 0.9 * w));
  const int y0 = std::max(0, static_cast<int>(top + 0.25 * h)),
            y1 = std::min(shot->h, static_cast<int>(top + 0.75 * h));
  const Rgb ink{double(ink_colour.r), double(ink_colour.g), double(ink_colour.b)};
  std::vector<double> behind;
  bool ink_seen = false;
  for (int y = y0; y < y1; ++y) {
    for (int px = x0; px < x1; ++px) {
      const Rgb p = Pixel(shot, px, y);
      if (std::abs(p.r - ink.r) + std::abs(p.g - ink.g) + std::abs(p.b - ink.b) < 40) {
        ink_seen = true;
      } else {
        behind.push_back(Luminance(p));
      }
    }
  }
  if (!ink_seen || behind.empty()) return 1.0;
  std::nth_element(behind.begin(), behind.begin() + behind.size() / 2, behind.end());
  const double back = behind[behind.size() / 2], front = Luminance(ink);
  return (std::max(front, back) + 0.05) / (std::min(front, back) + 0.05);
}

// The first visible node named `name` that is on show (as for texts above),
// or null.
inline const nlohmann::json* g_Find_On_Show(const nlohmann::json& root, const std::string& name, SDL_Surface* shot) {
  using namespace screen_contrast;
  std::vector<Drawn> drawn;
  std::vector<size_t> subtree_end;
  Flatten(root, drawn, subtree_end);
  for (size_t i = 0; i < drawn.size(); ++i) {
    if (drawn[i].node->value("name", "") == name && On_Show(drawn, subtree_end, i, shot)) return drawn[i].node;
  }
  return nullptr;
}
