#include "engine/Text_Renderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/Game_Log.h"
#include "engine/Font_Library.h"

namespace engine {
namespace {

constexpr int kMaxSurfaceSide = 8192;  // larger boxes are clipped
constexpr char32_t kReplacement = 0xFFFD;

// Decodes UTF-8; malformed bytes (overlong forms, surrogates, cut sequences)
// become U+FFFD so a bad text from the network still lays out.
std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, cp = c & 0x07, min = 0x10000;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    size_t j = 1;
    for (; j <= static_cast<size_t>(extra); ++j) {
      if (i + j >= s.size()) break;
      unsigned char cc = static_cast<unsigned char>(s[i + j]);
      if ((cc & 0xC0) != 0x80) break;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (j <= static_cast<size_t>(extra)) {  // cut short: skip what was read
      out.push_back(kReplacement);
      i += j;
      continue;
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    out.push_back(cp);
    i += j;
  }
  return out;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool isSpace(char32_t cp) { return cp == U' ' || cp == 0xA0 || cp == 0x3000; }

struct Run {
  TTF_Font* font;
  std::string utf8;
  int width;
};

struct Line {
  std::vector<Run> runs;
  int width = 0;
};

// The fonts of one style; the Hangul fallback is opened only when a
// character needs it.
class FontSet {
 public:
  FontSet(TTF_Font* primary, int size) : primary_(primary), size_(size) {}

  TTF_Font* primary() const { return primary_; }

  // Spaces stay in the run they are in, so a Hangul phrase is one run.
  TTF_Font* pick(char32_t cp, TTF_Font* current) {
    if (current && isSpace(cp)) return current;
    if (TTF_GlyphIsProvided32(primary_, cp)) return primary_;
    TTF_Font* fb = fallback();
    if (fb && TTF_GlyphIsProvided32(fb, cp)) return fb;
    return primary_;  // drawn as the font's missing-glyph box
  }

  std::vector<Run> runs(const std::u32string& text) {
    std::vector<Run> out;
    for (char32_t cp : text) {
      TTF_Font* f = pick(cp, out.empty() ? nullptr : out.back().font);
      if (out.empty() || out.back().font != f) out.push_back(Run{f, {}, 0});
      appendUtf8(out.back().utf8, cp);
    }
    for (auto& run : out) {
      int w = 0, h = 0;
      if (TTF_SizeUTF8(run.font, run.utf8.c_str(), &w, &h) != 0) w = 0;
      run.width = w;
      used(run.font);
    }
    return out;
  }

  int width(const std::u32string& text) {
    int w = 0;
    for (const auto& run : runs(text)) w += run.width;
    return w;
  }

  // Vertical metrics over every font that drew something, so a Hangul run
  // sits on the same baseline and is not cut.
  int ascent() const { return ascent_; }
  int lineHeight() const { return lineHeight_; }

  void used(TTF_Font* f) {
    if (std::find(used_.begin(), used_.end(), f) != used_.end()) return;
    used_.push_back(f);
    ascent_ = std::max(ascent_, TTF_FontAscent(f));
    descent_ = std::min(descent_, TTF_FontDescent(f));
    lineHeight_ = std::max({lineHeight_, TTF_FontLineSkip(f), TTF_FontHeight(f), ascent_ - descent_});
  }

 private:
  TTF_Font* fallback() {
    if (!fallbackTried_) {
      fallbackTried_ = true;
      fallback_ = FontLibrary::instance().fallbackFont(size_);
      if (fallback_ == primary_) fallback_ = nullptr;
    }
    return fallback_;
  }

  TTF_Font* primary_;
  int size_;
  TTF_Font* fallback_ = nullptr;
  bool fallbackTried_ = false;
  std::vector<TTF_Font*> used_;
  int ascent_ = 0;
  int descent_ = 0;
  int lineHeight_ = 0;
};

// Greedy word wrap: breaks between words, and inside a word only when the
// word alone is wider than the width. Spaces at a break are dropped; spaces
// opening the paragraph are kept.
std::vector<std::u32string> wrapParagraph(const std::u32string& para, int wrap, FontSet& fonts) {
  std::vector<std::u32string> lines;
  std::u32string line;
  std::u32string pending;  // spaces between the line and the next word
  bool firstLine = true;
  size_t i = 0;
  while (i < para.size()) {
    size_t j = i;
    bool space = isSpace(para[i]);
    while (j < para.size() && isSpace(para[j]) == space) ++j;
    std::u32string token = para.substr(i, j - i);
    i = j;
    if (space) {
      pending += token;
      continue;
    }
    std::u32string candidate = (line.empty() && !firstLine) ? token : line + pending + token;
    pending.clear();
    if (fonts.width(candidate) <= wrap) {
      line = std::move(candidate);
      continue;
    }
    if (!line.empty()) {
      lines.push_back(std::move(line));
      line.clear();
      firstLine = false;
    }
    if (fonts.width(token) <= wrap) {
      line = std::move(token);
      continue;
    }
    for (char32_t cp : token) {
      std::u32string longer = line + cp;
      if (line.empty() || fonts.width(longer) <= wrap) {
        line = std::move(longer);
      } else {
        lines.push_back(std::move(line));
        line = std::u32string(1, cp);
        firstLine = false;
      }
    }
  }
  if (line.empty() && firstLine) line = pending;  // a paragraph of spaces only
  lines.push_back(std::move(line));
  return lines;
}

struct Layout {
  std::vector<Line> lines;
  int textWidth = 0;   // widest line
  int textHeight = 0;  // lines x line height
  int ascent = 0;
  int lineHeight = 0;
  int boxWidth = 0;  // the surface size
  int boxHeight = 0;
};

int clampSide(float v) {
  if (!(v > 0.f)) return 0;
  if (v >= static_cast<float>(kMaxSurfaceSide)) return kMaxSurfaceSide;
  return static_cast<int>(std::lround(v));
}

bool layoutText(std::string_view utf8, const TextStyle& style, Layout& out) {
  float size = style.size > 0.f ? style.size : 1.f;
  int px = static_cast<int>(std::lround(std::min(size, 512.f)));
  // A broken font file still shows the text: in Liberation Sans, or in
  // NanumGothic (which has Latin too) when that is all there is.
  FontLibrary& library = FontLibrary::instance();
  TTF_Font* primary = library.font(style.font, px);
  if (primary == nullptr) primary = library.font("Arial", px);
  if (primary == nullptr) primary = library.fallbackFont(px);
  if (primary == nullptr) return false;
  FontSet fonts(primary, px);
  fonts.used(primary);

  std::u32string text = decodeUtf8(utf8);
  std::vector<std::u32string> paragraphs(1);
  for (char32_t cp : text) {
    if (cp == U'\n') {
      paragraphs.emplace_back();
    } else if (cp == U'\t') {
      paragraphs.back() += U' ';
    } else if (cp >= 0x20 && cp != 0x7F) {
      paragraphs.back() += cp;  // other control characters (and '\r') draw nothing
    }
  }

  int wrap = style.wrapWidth > 0.f ? std::max(1, static_cast<int>(std::min(style.wrapWidth, 1e6f))) : 0;
  for (const auto& para : paragraphs) {
    std::vector<std::u32string> pieces = wrap > 0 ? wrapParagraph(para, wrap, fonts) : std::vector{para};
    for (const auto& piece : pieces) {
      Line line;
      line.runs = fonts.runs(piece);
      for (const auto& run : line.runs) line.width += run.width;
      out.textWidth = std::max(out.textWidth, line.width);
      out.lines.push_back(std::move(line));
    }
  }
  out.ascent = fonts.ascent();
  out.lineHeight = fonts.lineHeight();
  out.textHeight = out.lineHeight * static_cast<int>(out.lines.size());
  out.boxWidth = clampSide(style.box.width);
  out.boxHeight = clampSide(style.box.height);
  if (out.boxWidth == 0) out.boxWidth = std::min(out.textWidth, kMaxSurfaceSide);
  if (out.boxHeight == 0) out.boxHeight = std::min(out.textHeight, kMaxSurfaceSide);
  return true;
}

// Copies a rendered run into the target: every run has the same colour, so
// a pixel keeps the stronger coverage where two runs' edges overlap.
void composeRun(SDL_Surface* target, SDL_Surface* run, int x, int y, SDL_Color color) {
  SDL_Surface* src =
      run->format->format == SDL_PIXELFORMAT_RGBA32 ? run : SDL_ConvertSurfaceFormat(run, SDL_PIXELFORMAT_RGBA32, 0);
  if (src == nullptr) return;
  SDL_LockSurface(src);
  SDL_LockSurface(target);
  int x0 = std::max(0, -x), y0 = std::max(0, -y);
  int x1 = std::min(src->w, target->w - x), y1 = std::min(src->h, target->h - y);
  for (int sy = y0; sy < y1; ++sy) {
    const auto* s = static_cast<const Uint8*>(src->pixels) + sy * src->pitch;
    auto* d = static_cast<Uint8*>(target->pixels) + (sy + y) * target->pitch;
    for (int sx = x0; sx < x1; ++sx) {
      Uint8 a = static_cast<Uint8>(s[sx * 4 + 3] * color.a / 255);
      Uint8& da = d[(sx + x) * 4 + 3];
      if (a > da) da = a;
    }
  }
  SDL_UnlockSurface(target);
  SDL_UnlockSurface(src);
  if (src != run) SDL_FreeSurface(src);
}

int alignedX(const Layout& layout, const Line& line, TextAlignH align) {
  switch (align) {
    case TextAlignH::Center: return (layout.boxWidth - line.width) / 2;
    case TextAlignH::Right: return layout.boxWidth - line.width;
    case TextAlignH::Left: break;
  }
  return 0;
}

int alignedY(const Layout& layout, TextAlignV align) {
  switch (align) {
    case TextAlignV::Center: return (layout.boxHeight - layout.textHeight) / 2;
    case TextAlignV::Bottom: return layout.boxHeight - layout.textHeight;
    case TextAlignV::Top: break;
  }
  return 0;
}

}  // namespace

TextMetrics measureText(std::string_view utf8, const TextStyle& style) {
  TextMetrics m;
  if (utf8.empty()) {
    m.width = clampSide(style.box.width);
    m.height = clampSide(style.box.height);
    return m;
  }
  Layout layout;
  if (!layoutText(utf8, style, layout)) return m;
  m.width = layout.boxWidth;
  m.height = layout.boxHeight;
  m.lines = static_cast<int>(layout.lines.size());
  return m;
}

SDL_Surface* renderText(std::string_view utf8, const TextStyle& style, SDL_Color color) {
  if (utf8.empty()) return nullptr;
  Layout layout;
  if (!layoutText(utf8, style, layout)) return nullptr;
  int w = std::max(1, layout.boxWidth), h = std::max(1, layout.boxHeight);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (target == nullptr) {
    g_Log("renderText: cannot create a %dx%d surface: %s", w, h, SDL_GetError());
    return nullptr;
  }
  // Transparent pixels carry the text colour, so filtering at glyph edges
  // does not darken them.
  SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, color.r, color.g, color.b, 0));

  SDL_Color opaque{color.r, color.g, color.b, 255};
  int top = alignedY(layout, style.alignV);
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const Line& line = layout.lines[i];
    int lineTop = top + static_cast<int>(i) * layout.lineHeight;
    if (lineTop >= h || lineTop + layout.lineHeight <= 0) continue;
    int x = alignedX(layout, line, style.alignH);
    for (const auto& run : line.runs) {
      if (x >= w) break;  // the rest of the line is outside the box
      if (run.utf8.empty() || x + run.width <= 0) {
        x += run.width;
        continue;
      }
      SDL_Surface* drawn = TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(), opaque);
      if (drawn != nullptr) {
        composeRun(target, drawn, x, lineTop + layout.ascent - TTF_FontAscent(run.font), color);
        SDL_FreeSurface(drawn);
      }
      x += run.width;
    }
  }
  return target;
}

}  // namespace engine
