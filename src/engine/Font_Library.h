// Font_Library: finds font files by name and keeps opened fonts.
//
//   engine::FontLibrary& fonts = engine::FontLibrary::instance();
//   TTF_Font* f = fonts.font("Arial", 22);     // Liberation Sans 22
//   TTF_Font* h = fonts.fallbackFont(22);       // NanumGothic 22, for Hangul
//
// Name resolution: "Arial"/"arial" (any case) map to Liberation Sans, looked
// up at run time in the usual system font folders; a name that is an existing
// file path, or a file found through FileUtils' search paths, is opened as is;
// any other name falls back to Liberation Sans. Each (file, size) is opened
// once and kept until clear(). A font file that cannot be opened is logged
// once and yields nullptr ever after.
//
// Threads: main thread only. TTF_Init runs lazily on first use.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <utility>

namespace engine {

class FontLibrary {
 public:
  static FontLibrary& instance();

  // The font for a style name at a pixel size (rounded, at least 1);
  // nullptr when no file could be opened.
  TTF_Font* font(const std::string& name, int size);

  // The Hangul fallback font (NanumGothic) at a size; nullptr when missing.
  TTF_Font* fallbackFont(int size);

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

  bool initFailed_ = false;
  std::map<std::pair<std::string, int>, TTF_Font*> cache_;
  std::set<std::string> failed_;                 // files already reported as unusable
  std::set<std::string> unknown_;                // names already reported as not found
  std::map<std::string, std::string> resolved_;  // style name -> font file
  std::string hangulPath_;
};

// First existing file among the known places of a system font ("" if none).
std::string findSansFontFile();
std::string findHangulFontFile();

}  // namespace engine
