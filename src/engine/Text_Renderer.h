// Text_Renderer: measures and draws UTF-8 text with SDL_ttf, for labels and
// text fields.
//
//   engine::TextStyle style;
//   style.font = "Arial"; style.size = 22.f; style.wrapWidth = 300.f;
//   engine::TextMetrics m = engine::measureText("Halo\ndunia", style);
//   SDL_Surface* s = engine::renderText("Halo", style, SDL_Color{0, 0, 0, 255});
//   ... TextureCache::instance().addImage(key, s); SDL_FreeSurface(s);
//
// Fonts come from Font_Library: "Arial"/"arial" is Liberation Sans, and a
// character the font has no glyph for is drawn with the first font of the
// library's fallback chain that has one (NanumGothic for Hangul, then the
// emoji font), per run of text. Colour emoji keep their colours; a fixed
// bitmap strike is scaled down to the line.
// Lines break at '\n' and, with a wrap width, between words (a word wider than
// the width is broken between characters). A tab draws as a space, other
// control characters (and '\r') draw nothing, malformed UTF-8 shows U+FFFD.
// Metrics come from the real font (line skip, run widths), also with the
// offscreen video driver; a line is max(line skip, font height) high over
// every font the text uses, so Hangul and Latin share one baseline.
//
// Fitting a box: a text is never squeezed. With a wrap width it wraps; lines
// past maxLines, or past what the box's height holds (at least one), are left
// out and the last line kept shows as much of the rest as fits, then "…".
// Without wrapping, maxLines > 0 and a box width cut a wider line the same
// way. showEnd (text fields) keeps the text on one line ('\n' as a space)
// and, when it is wider than the box, aligns its end with the box's right
// edge so the caret end stays in sight; the surface clips the start.
//
// A font file that cannot be opened is logged once and the text is drawn in
// Liberation Sans (or NanumGothic); when no font at all can be opened the
// text measures 0 x 0 and renders no surface. Never throws, never crashes.
//
// The last few hundred layouts are kept (by text and every style field that
// shapes lines), so a label's measure and its render, or a text shown again,
// lay out once; clearing the font library drops them.
//
// Threads: call from the main thread only (the font and layout caches are not
// locked).
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/Geometry.h"

namespace engine {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Center, Bottom };

struct TextStyle {
  std::string font = "Arial";  // family name, font file name or path
  float size = 20.f;           // point size (pixels of the em box)
  float wrapWidth = 0.f;       // 0 = no wrapping
  TextAlignH alignH = TextAlignH::Left;
  TextAlignV alignV = TextAlignV::Top;
  Size box{0, 0};        // the surface size, text aligned inside and clipped; a side of 0 fits the text
  int maxLines = 0;      // 0 = no limit; see "Fitting a box" above
  bool showEnd = false;  // one line, never wrapped; wider than the box it shows its end (text fields)
};

struct TextMetrics {
  int width = 0;     // widest line in pixels (or the box width when a box is given)
  int height = 0;    // lines x line skip (or the box height when a box is given)
  int lines = 0;     // number of laid-out lines
  bool cut = false;  // lines were left out, the last one shown ends in "…"
};

// Size of the text as renderText would draw it. An empty text measures 0 x 0
// with 0 lines, unless a box is given.
TextMetrics measureText(std::string_view utf8, const TextStyle& style);

// A new RGBA32 surface with the text drawn in `color` on a transparent
// background; owned by the caller (SDL_FreeSurface). nullptr for an empty
// text (with no box) or when no font could be opened.
SDL_Surface* renderText(std::string_view utf8, const TextStyle& style, SDL_Color color);

// Owning handle for callers that prefer RAII.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace engine
