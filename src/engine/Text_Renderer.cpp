#include "engine/Text_Renderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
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

// Characters that shape together with the one before them (joiners,
// variation selectors, skin tones, combining marks, keycaps, tags), so an
// emoji sequence stays in one run of one font.
bool joinsPrevious(char32_t cp) {
  return cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
         (cp >= 0x0300 && cp <= 0x036F) || cp == 0x20E3 || (cp >= 0xE0020 && cp <= 0xE007F);
}

constexpr char32_t kEllipsis = 0x2026;

struct Run {
  FontFace face;
  std::string utf8;
  int width;
};

struct Line {
  std::vector<Run> runs;
  int width = 0;
};

int scaled(int v, float scale) {
  return scale == 1.f ? v : static_cast<int>(std::lround(static_cast<float>(v) * scale));
}

// The fonts of one style: the style's own font, then the library's
// fallback chain (Hangul, emoji), opened only when a character needs it.
class FontSet {
 public:
  FontSet(TTF_Font* primary, int size) : primary_{primary, 1.f, false}, size_(size) {}

  // Joining characters stay in the run they are in, so an emoji sequence is
  // one run; spaces too (a Hangul phrase is one run), except after a scaled
  // emoji strike, whose space is an emoji wide.
  const FontFace& pick(char32_t cp, const FontFace* current) {
    if (current && joinsPrevious(cp)) return *current;
    if (current && isSpace(cp) && current->scale == 1.f && !current->colour) return *current;
    if (TTF_GlyphIsProvided32(primary_.font, cp)) return primary_;
    for (const FontFace& face : chain()) {
      if (TTF_GlyphIsProvided32(face.font, cp)) return face;
    }
    return primary_;  // drawn as the font's missing-glyph box
  }

  std::vector<Run> runs(const std::u32string& text) {
    std::vector<Run> out;
    for (char32_t cp : text) {
      const FontFace& f = pick(cp, out.empty() ? nullptr : &out.back().face);
      if (out.empty() || out.back().face.font != f.font) out.push_back(Run{f, {}, 0});
      appendUtf8(out.back().utf8, cp);
    }
    for (auto& run : out) {
      int w = 0, h = 0;
      if (TTF_SizeUTF8(run.face.font, run.utf8.c_str(), &w, &h) != 0) w = 0;
      run.width = scaled(w, run.face.scale);
      used(run.face);
    }
    return out;
  }

  int width(const std::u32string& text) {
    int w = 0;
    for (const auto& run : runs(text)) w += run.width;
    return w;
  }

  // Vertical metrics over every font that drew something, so a Hangul or
  // emoji run sits on the same baseline and is not cut.
  int ascent() const { return ascent_; }
  int lineHeight() const { return lineHeight_; }

  void used(const FontFace& f) {
    if (std::find(used_.begin(), used_.end(), f.font) != used_.end()) return;
    used_.push_back(f.font);
    ascent_ = std::max(ascent_, scaled(TTF_FontAscent(f.font), f.scale));
    descent_ = std::min(descent_, scaled(TTF_FontDescent(f.font), f.scale));
    lineHeight_ = std::max({lineHeight_, scaled(TTF_FontLineSkip(f.font), f.scale),
                            scaled(TTF_FontHeight(f.font), f.scale), ascent_ - descent_});
  }

 private:
  const std::vector<FontFace>& chain() {
    if (chain_ == nullptr) chain_ = &FontLibrary::instance().fallbackChain(size_);
    return *chain_;
  }

  FontFace primary_;
  int size_;
  const std::vector<FontFace>* chain_ = nullptr;
  std::vector<TTF_Font*> used_;
  int ascent_ = 0;
  int descent_ = 0;
  int lineHeight_ = 0;
};

struct Piece {
  std::u32string text;
  size_t start;  // where the piece begins in its paragraph
};

// Greedy word wrap: breaks between words, and inside a word only when the
// word alone is wider than the width. Spaces at a break are dropped; spaces
// opening the paragraph are kept.
std::vector<Piece> wrapParagraph(const std::u32string& para, int wrap, FontSet& fonts) {
  std::vector<Piece> lines;
  std::u32string line;
  size_t lineStart = 0;
  std::u32string pending;  // spaces between the line and the next word
  bool firstLine = true;
  size_t i = 0;
  auto push = [&](size_t nextStart) {
    lines.push_back(Piece{std::move(line), lineStart});
    line.clear();
    lineStart = nextStart;
    firstLine = false;
  };
  while (i < para.size()) {
    size_t j = i;
    bool space = isSpace(para[i]);
    while (j < para.size() && isSpace(para[j]) == space) ++j;
    std::u32string token = para.substr(i, j - i);
    const size_t tokenStart = i;
    i = j;
    if (space) {
      pending += token;
      continue;
    }
    if (line.empty() && !firstLine) lineStart = tokenStart;
    std::u32string candidate = (line.empty() && !firstLine) ? token : line + pending + token;
    pending.clear();
    if (fonts.width(candidate) <= wrap) {
      line = std::move(candidate);
      continue;
    }
    if (!line.empty()) push(tokenStart);
    if (fonts.width(token) <= wrap) {
      line = std::move(token);
      continue;
    }
    for (size_t k = 0; k < token.size(); ++k) {
      std::u32string longer = line + token[k];
      if (line.empty() || fonts.width(longer) <= wrap) {
        line = std::move(longer);
      } else {
        push(tokenStart + k);
        line = std::u32string(1, token[k]);
      }
    }
  }
  if (line.empty() && firstLine) line = pending;  // a paragraph of spaces only
  lines.push_back(Piece{std::move(line), lineStart});
  return lines;
}

// The longest start of `text` that fits `width` with "…" after it (spaces
// before the ellipsis dropped); the ellipsis alone when nothing fits.
std::u32string ellipsize(std::u32string text, int width, FontSet& fonts) {
  while (!text.empty() && isSpace(text.back())) text.pop_back();
  size_t lo = 0, hi = text.size();  // the answer is the largest fitting length in [lo, hi]
  while (lo < hi) {
    const size_t mid = (lo + hi + 1) / 2;
    std::u32string candidate = text.substr(0, mid);
    candidate += kEllipsis;
    if (fonts.width(candidate) <= width) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  text.resize(lo);
  while (!text.empty() && (isSpace(text.back()) || joinsPrevious(text.back()))) text.pop_back();
  text += kEllipsis;
  return text;
}

struct Layout {
  std::vector<Line> lines;
  int textWidth = 0;   // widest line
  int textHeight = 0;  // lines x line height
  int ascent = 0;
  int lineHeight = 0;
  int boxWidth = 0;  // the surface size
  int boxHeight = 0;
  bool cut = false;  // lines were left out and the last one ends in "…"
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
  fonts.used(FontFace{primary, 1.f, false});

  std::u32string text = decodeUtf8(utf8);
  std::vector<std::u32string> paragraphs(1);
  for (char32_t cp : text) {
    if (cp == U'\n' && !style.showEnd) {
      paragraphs.emplace_back();
    } else if (cp == U'\t' || cp == U'\n') {
      paragraphs.back() += U' ';
    } else if (cp >= 0x20 && cp != 0x7F) {
      paragraphs.back() += cp;  // other control characters (and '\r') draw nothing
    }
  }

  const int boxW = clampSide(style.box.width);
  int wrap = style.wrapWidth > 0.f ? std::max(1, static_cast<int>(std::min(style.wrapWidth, 1e6f))) : 0;
  if (style.showEnd) wrap = 0;
  struct Placed {
    size_t paragraph;
    Piece piece;
  };
  std::vector<Placed> pieces;
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    if (wrap > 0) {
      for (auto& piece : wrapParagraph(paragraphs[p], wrap, fonts)) pieces.push_back(Placed{p, std::move(piece)});
    } else {
      pieces.push_back(Placed{p, Piece{paragraphs[p], 0}});
    }
  }
  std::vector<Line> lines;
  lines.reserve(pieces.size());
  for (const auto& placed : pieces) {
    Line line;
    line.runs = fonts.runs(placed.piece.text);
    for (const auto& run : line.runs) line.width += run.width;
    lines.push_back(std::move(line));
  }

  // Lines past the limit, or past what the box's height holds, are left out;
  // the last kept line shows as much of the rest as fits, then "…".
  size_t limit = style.maxLines > 0 ? static_cast<size_t>(style.maxLines) : lines.size();
  const int boxH = clampSide(style.box.height);
  if (boxH > 0 && fonts.lineHeight() > 0) limit = std::min(limit, std::max<size_t>(1, boxH / fonts.lineHeight()));
  const int cutWidth = wrap > 0 ? wrap : boxW;
  auto cutAt = [&](size_t index, const std::u32string& rest) {
    Line cutLine;
    cutLine.runs = fonts.runs(ellipsize(rest, cutWidth, fonts));
    for (const auto& run : cutLine.runs) cutLine.width += run.width;
    lines[index] = std::move(cutLine);
    out.cut = true;
  };
  if (lines.size() > limit && cutWidth > 0) {
    const Placed& last = pieces[limit - 1];
    lines.resize(limit);
    cutAt(limit - 1, paragraphs[last.paragraph].substr(last.piece.start));
  }
  if (!style.showEnd && wrap == 0 && style.maxLines > 0 && boxW > 0) {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].width > boxW && !(out.cut && i + 1 == lines.size())) cutAt(i, pieces[i].piece.text);
    }
  }
  for (auto& line : lines) out.textWidth = std::max(out.textWidth, line.width);
  out.lines = std::move(lines);
  out.ascent = fonts.ascent();
  out.lineHeight = fonts.lineHeight();
  out.textHeight = out.lineHeight * static_cast<int>(out.lines.size());
  out.boxWidth = boxW;
  out.boxHeight = boxH;
  if (out.boxWidth == 0) out.boxWidth = std::min(out.textWidth, kMaxSurfaceSide);
  if (out.boxHeight == 0) out.boxHeight = std::min(out.textHeight, kMaxSurfaceSide);
  return true;
}

// Area-averaged reduction of a drawn run (a fixed emoji strike) to w x h,
// with premultiplied colours so transparent edges do not darken.
SDL_Surface* shrinkRun(SDL_Surface* run, int w, int h) {
  SDL_Surface* src = SDL_ConvertSurfaceFormat(run, SDL_PIXELFORMAT_RGBA32, 0);
  if (src == nullptr) return nullptr;
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_RGBA32);
  if (dst == nullptr) {
    SDL_FreeSurface(src);
    return nullptr;
  }
  SDL_LockSurface(src);
  SDL_LockSurface(dst);
  for (int dy = 0; dy < dst->h; ++dy) {
    const int sy0 = dy * src->h / dst->h, sy1 = std::max(sy0 + 1, (dy + 1) * src->h / dst->h);
    auto* d = static_cast<Uint8*>(dst->pixels) + dy * dst->pitch;
    for (int dx = 0; dx < dst->w; ++dx) {
      const int sx0 = dx * src->w / dst->w, sx1 = std::max(sx0 + 1, (dx + 1) * src->w / dst->w);
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = sy0; sy < sy1; ++sy) {
        const auto* s = static_cast<const Uint8*>(src->pixels) + sy * src->pitch;
        for (int sx = sx0; sx < sx1; ++sx) {
          const double alpha = s[sx * 4 + 3];
          r += s[sx * 4] * alpha, g += s[sx * 4 + 1] * alpha, b += s[sx * 4 + 2] * alpha, a += alpha;
        }
      }
      const double n = static_cast<double>((sy1 - sy0) * (sx1 - sx0));
      Uint8* p = d + dx * 4;
      p[0] = a > 0 ? static_cast<Uint8>(r / a) : 0;
      p[1] = a > 0 ? static_cast<Uint8>(g / a) : 0;
      p[2] = a > 0 ? static_cast<Uint8>(b / a) : 0;
      p[3] = static_cast<Uint8>(a / n);
    }
  }
  SDL_UnlockSurface(dst);
  SDL_UnlockSurface(src);
  SDL_FreeSurface(src);
  return dst;
}

// Copies a rendered run into the target. Plain runs all have the text's
// colour, so a pixel keeps the stronger coverage where two runs' edges
// overlap; a colour run (emoji) brings its own colours.
void composeRun(SDL_Surface* target, SDL_Surface* run, int x, int y, SDL_Color color, bool colour) {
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
      Uint8* dp = d + (sx + x) * 4;
      if (a <= dp[3]) continue;
      dp[3] = a;
      if (colour) dp[0] = s[sx * 4], dp[1] = s[sx * 4 + 1], dp[2] = s[sx * 4 + 2];
    }
  }
  SDL_UnlockSurface(target);
  SDL_UnlockSurface(src);
  if (src != run) SDL_FreeSurface(src);
}

int alignedX(const Layout& layout, const Line& line, TextAlignH align, bool showEnd) {
  if (showEnd && line.width > layout.boxWidth) return layout.boxWidth - line.width;  // the end stays in sight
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

// Layouts recently made, so a label's measure and its render (and a text
// shown again) lay out once. Keyed by everything that shapes the lines (not
// the alignment); dropped whole when full or when the font library was
// cleared (the layouts hold its fonts).
class LayoutCache {
 public:
  const Layout* find(std::string_view utf8, const TextStyle& style) {
    sync();
    makeKey(utf8, style);
    auto it = entries_.find(key_);
    return it == entries_.end() ? nullptr : &it->second;
  }

  // Call right after a find() that missed, with the same text and style.
  const Layout* store(Layout layout) {
    if (entries_.size() >= kEntries) entries_.clear();
    return &entries_.insert_or_assign(key_, std::move(layout)).first->second;
  }

 private:
  static constexpr size_t kEntries = 256;

  void sync() {
    const unsigned generation = FontLibrary::instance().generation();
    if (generation != generation_) entries_.clear();
    generation_ = generation;
  }

  void makeKey(std::string_view utf8, const TextStyle& style) {
    char head[96];
    const int n = std::snprintf(head, sizeof head, "%a|%a|%a|%a|%d|%d|", style.size, style.wrapWidth, style.box.width,
                                style.box.height, style.maxLines, style.showEnd ? 1 : 0);
    key_.assign(head, n > 0 ? static_cast<size_t>(n) : 0);
    key_ += style.font;
    key_ += '\0';
    key_ += utf8;
  }

  std::unordered_map<std::string, Layout> entries_;
  std::string key_;
  unsigned generation_ = 0;
};

const Layout* cachedLayout(std::string_view utf8, const TextStyle& style) {
  static LayoutCache cache;
  if (const Layout* known = cache.find(utf8, style)) return known;
  Layout layout;
  if (!layoutText(utf8, style, layout)) return nullptr;  // not kept: a font may be installed later
  return cache.store(std::move(layout));
}

}  // namespace

TextMetrics measureText(std::string_view utf8, const TextStyle& style) {
  TextMetrics m;
  if (utf8.empty()) {
    m.width = clampSide(style.box.width);
    m.height = clampSide(style.box.height);
    return m;
  }
  const Layout* found = cachedLayout(utf8, style);
  if (found == nullptr) return m;
  const Layout& layout = *found;
  m.width = layout.boxWidth;
  m.height = layout.boxHeight;
  m.lines = static_cast<int>(layout.lines.size());
  m.cut = layout.cut;
  return m;
}

SDL_Surface* renderText(std::string_view utf8, const TextStyle& style, SDL_Color color) {
  if (utf8.empty()) return nullptr;
  const Layout* found = cachedLayout(utf8, style);
  if (found == nullptr) return nullptr;
  const Layout& layout = *found;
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
    int x = alignedX(layout, line, style.alignH, style.showEnd);
    for (const auto& run : line.runs) {
      if (x >= w) break;  // the rest of the line is outside the box
      if (run.utf8.empty() || x + run.width <= 0) {
        x += run.width;
        continue;
      }
      SDL_Surface* drawn = TTF_RenderUTF8_Blended(run.face.font, run.utf8.c_str(), opaque);
      if (drawn != nullptr && run.face.scale != 1.f) {
        SDL_Surface* small = shrinkRun(drawn, run.width, scaled(drawn->h, run.face.scale));
        SDL_FreeSurface(drawn);
        drawn = small;
      }
      if (drawn != nullptr) {
        const int runTop = lineTop + layout.ascent - scaled(TTF_FontAscent(run.face.font), run.face.scale);
        composeRun(target, drawn, x, runTop, color, run.face.colour);
        SDL_FreeSurface(drawn);
      }
      x += run.width;
    }
  }
  return target;
}

}  // namespace engine
