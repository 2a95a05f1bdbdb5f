// Font_Library: finds font files by name and keeps opened fonts.
//
//   engine::FontLibrary& fonts = engine::FontLibrary::instance();
//   TTF_Font* f = fonts.font("Arial", 22);     // Liberation Sans 22
//   TTF_Font* h = fonts.fallbackFont(22);       // NanumGothic 22, for Hangul
//   for (const engine::FontFace& face : fonts.fallbackChain(22)) ...  // Nanum, then emoji
//
// Name resolution: "Arial"/"arial" (any case) map to Liberation Sans, looked
// up at run time through fontconfig (a copy in FileUtils' search paths wins);
// a name that is an existing file path, or a file found through FileUtils'
// search paths, is opened as is; any other name falls back to Liberation
// Sans. Each (file, size) is opened once and kept until clear(). A font file
// that cannot be opened is logged once and yields nullptr ever after.
//
// Fallback chain, for characters the style's font has no glyph for:
// NanumGothic (Hangul), then an emoji font: Noto Color Emoji when SDL_ttf
// really draws its colour glyphs here (probed once), else Symbola. Noto Color
// Emoji is a bitmap font with one fixed strike, so its face carries the scale
// that brings the strike to the size asked. A font that is not installed is
// left out of the chain with one log line.
//
// Threads: main thread only. TTF_Init runs lazily on first use.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include <vector>

namespace engine {

// One font of the fallback chain as the text renderer draws it.
struct FontFace {
  TTF_Font* font = nullptr;
  float scale = 1.f;    // drawn size / the font's own size (below 1 for a fixed bitmap strike)
  bool colour = false;  // glyphs carry their own colours (colour emoji)
};

class FontLibrary {
 public:
  static FontLibrary& instance();

  // The font for a style name at a pixel size (rounded, at least 1);
  // nullptr when no file could be opened.
  TTF_Font* font(const std::string& name, int size);

  // The Hangul fallback font (NanumGothic) at a size; nullptr when missing.
  TTF_Font* fallbackFont(int size);

  // The fonts tried in order after the style's font, at a pixel size; the
  // fonts that are missing are left out. Valid until clear().
  const std::vector<FontFace>& fallbackChain(int size);

  // Counts clear() calls, so caches holding fonts know when to drop them.
  unsigned generation() const { return generation_; }

  // File path a style name resolves to ("" when none exists).
  std::string resolve(const std::string& name) const;

  // Closes every cached font and forgets resolved names and failures (TTF
  // stays initialised).
  void clear();

  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

 private:
  FontLibrary() = default;
  ~FontLibrary();
  bool ensureInit();
  TTF_Font* open(const std::string& path, int size);
  // The emoji font's file and whether it is a colour bitmap font (resolved once).
  void resolveEmoji();
  FontFace emojiFace(int size);

  bool initFailed_ = false;
  std::map<std::pair<std::string, int>, TTF_Font*> cache_;
  std::set<std::string> failed_;                 // files already reported as unusable
  std::set<std::string> unknown_;                // names already reported as not found
  std::map<std::string, std::string> resolved_;  // style name -> font file
  std::string hangulPath_;
  bool emojiResolved_ = false;
  std::string emojiPath_;
  bool emojiColour_ = false;
  int emojiStrikeHeight_ = 0;  // the fixed strike's height, 0 for a scalable font
  std::map<int, std::vector<FontFace>> chains_;
  unsigned generation_ = 0;
};

// The file of a font: a copy in FileUtils' search paths, else the installed
// one that fontconfig knows ("" if none).
std::string findSansFontFile();
std::string findHangulFontFile();
std::string findColourEmojiFontFile();  // Noto Color Emoji
std::string findSymbolFontFile();       // Symbola

}  // namespace engine
