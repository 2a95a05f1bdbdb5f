#include "engine/Font_Library.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "base/Game_Log.h"
#include "engine/FileUtils.h"

namespace engine {
namespace {

constexpr int kMaxFontSize = 512;
// A fixed emoji strike is drawn as high as a text font's line at the size
// asked (Liberation Sans and Nanum are about 1.15 em high).
constexpr float kEmojiHeightPerEm = 1.15f;
constexpr int kEmojiProbeSize = 16;
constexpr const char* kEmojiProbe = "\xF0\x9F\x98\x80";  // U+1F600, a face every emoji font has

bool isFile(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The file of an installed font of `family` in its regular style, asked of
// fontconfig, so fonts are found wherever the system keeps them. Only that
// family will do (fontconfig's nearest match would hand back any font);
// among its files `preferredFile` wins ("" or missing: the first listed).
// System fonts do not change while the program runs: each family is asked once.
std::string systemFontFile(const char* family, const char* preferredFile) {
  static std::map<std::string, std::string> known;
  const std::string key = std::string(family) + '/' + preferredFile;
  if (auto it = known.find(key); it != known.end()) return it->second;
  static FcConfig* const config = FcInitLoadConfigAndFonts();
  std::string found;
  if (config == nullptr) {
    g_Log("FontLibrary: fontconfig did not start; no system fonts");
  } else {
    FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, FC_STYLE, FcTypeString, "Regular",
                                        static_cast<char*>(nullptr));
    FcObjectSet* fields = FcObjectSetBuild(FC_FILE, static_cast<char*>(nullptr));
    FcFontSet* fonts = (pattern && fields) ? FcFontList(config, pattern, fields) : nullptr;
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch || file == nullptr) continue;
      const std::string path(reinterpret_cast<const char*>(file));
      if (!isFile(path)) continue;
      const bool preferred = std::filesystem::path(path).filename() == preferredFile;
      if (found.empty() || preferred) found = path;
      if (preferred) break;
    }
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    if (fields != nullptr) FcObjectSetDestroy(fields);
    if (pattern != nullptr) FcPatternDestroy(pattern);
  }
  known.emplace(key, found);
  return found;
}

// A font shipped in the resources wins over the system's copy.
std::string findFont(const char* fileName, const char* family) {
  std::string shipped = FileUtils::instance().fullPathForFilename(fileName);
  if (!shipped.empty()) return shipped;
  return systemFontFile(family, fileName);
}

// True when a rendered surface has a pixel that is visibly not grey.
bool hasColouredInk(SDL_Surface* s) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (rgba == nullptr) return false;
  bool coloured = false;
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h && !coloured; ++y) {
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      const Uint8* p = row + x * 4;
      if (p[3] > 128 && (std::abs(p[0] - p[1]) > 32 || std::abs(p[1] - p[2]) > 32)) {
        coloured = true;
        break;
      }
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return coloured;
}

}  // namespace

std::string findSansFontFile() { return findFont("LiberationSans-Regular.ttf", "Liberation Sans"); }

std::string findHangulFontFile() { return findFont("NanumGothic.ttf", "NanumGothic"); }

std::string findColourEmojiFontFile() { return findFont("NotoColorEmoji.ttf", "Noto Color Emoji"); }

std::string findSymbolFontFile() {
  for (const char* name : {"Symbola_hint.ttf", "Symbola.ttf"}) {
    std::string path = findFont(name, "Symbola");
    if (!path.empty()) return path;
  }
  return {};
}

FontLibrary& FontLibrary::instance() {
  static FontLibrary library;
  return library;
}

FontLibrary::~FontLibrary() {
  // At exit TTF may already be shut down by someone else; closing fonts then
  // would touch freed FreeType state.
  if (TTF_WasInit() > 0) clear();
}

bool FontLibrary::ensureInit() {
  if (TTF_WasInit() > 0) return true;
  if (TTF_Init() == 0) return true;
  if (!initFailed_) g_Log("FontLibrary: TTF_Init failed: %s", TTF_GetError());
  initFailed_ = true;
  return false;
}

std::string FontLibrary::resolve(const std::string& name) const {
  std::string key = lower(name);
  if (key.empty() || key == "arial" || key == "arial.ttf") return findSansFontFile();
  if (isFile(name)) return name;
  std::string found = FileUtils::instance().fullPathForFilename(name);
  bool hasExtension = key.size() > 4 && key.compare(key.size() - 4, 4, ".ttf") == 0;
  if (found.empty() && !hasExtension) found = FileUtils::instance().fullPathForFilename(name + ".ttf");
  return found;
}

TTF_Font* FontLibrary::font(const std::string& name, int size) {
  // Labels ask on every change; a name keeps the file it resolved to (until
  // clear()), sparing the file look-ups.
  std::string path;
  auto known = resolved_.find(name);
  if (known != resolved_.end()) {
    path = known->second;
  } else {
    path = resolve(name);
    if (path.empty()) {
      if (unknown_.insert(name).second) g_Log("FontLibrary: no font \"%s\"; using Liberation Sans", name.c_str());
      path = findSansFontFile();
    }
    if (!path.empty()) resolved_.emplace(name, path);
  }
  if (path.empty()) {
    if (failed_.insert("(sans)").second) g_Log("FontLibrary: Liberation Sans is not installed");
    return nullptr;
  }
  return open(path, size);
}

TTF_Font* FontLibrary::fallbackFont(int size) {
  if (hangulPath_.empty()) hangulPath_ = findHangulFontFile();
  if (hangulPath_.empty()) {
    if (failed_.insert("(hangul)").second) g_Log("FontLibrary: NanumGothic is not installed");
    return nullptr;
  }
  return open(hangulPath_, size);
}

void FontLibrary::resolveEmoji() {
  if (emojiResolved_) return;
  emojiResolved_ = true;
  const std::string colour = findColourEmojiFontFile();
  if (colour.empty()) {
    g_Log("FontLibrary: Noto Color Emoji is not installed");
  } else if (TTF_Font* probe = open(colour, kEmojiProbeSize)) {
    // A bitmap font answers every size with its one strike; the probe also
    // proves this SDL_ttf draws the colour glyphs instead of nothing.
    TTF_Font* other = open(colour, 48);
    const bool fixed = other != nullptr && TTF_FontHeight(other) == TTF_FontHeight(probe);
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(probe, kEmojiProbe, SDL_Color{255, 255, 255, 255});
    const bool draws = drawn != nullptr && hasColouredInk(drawn);
    if (drawn != nullptr) SDL_FreeSurface(drawn);
    if (draws) {
      emojiPath_ = colour;
      emojiColour_ = true;
      emojiStrikeHeight_ = fixed ? TTF_FontHeight(probe) : 0;
      return;
    }
    g_Log("FontLibrary: colour emoji cannot be drawn here (SDL_ttf %d.%d.%d); using Symbola",
          TTF_Linked_Version()->major, TTF_Linked_Version()->minor, TTF_Linked_Version()->patch);
  }
  emojiPath_ = findSymbolFontFile();
  if (emojiPath_.empty()) g_Log("FontLibrary: Symbola is not installed; emoji show as boxes");
}

FontFace FontLibrary::emojiFace(int size) {
  resolveEmoji();
  FontFace face;
  if (emojiPath_.empty()) return face;
  size = std::clamp(size, 1, kMaxFontSize);
  face.colour = emojiColour_;
  if (emojiStrikeHeight_ > 0) {
    face.font = open(emojiPath_, kEmojiProbeSize);  // one strike for every size, scaled when drawn
    face.scale = std::min(1.f, kEmojiHeightPerEm * static_cast<float>(size) / static_cast<float>(emojiStrikeHeight_));
  } else {
    face.font = open(emojiPath_, size);
  }
  return face;
}

const std::vector<FontFace>& FontLibrary::fallbackChain(int size) {
  size = std::clamp(size, 1, kMaxFontSize);
  auto known = chains_.find(size);
  if (known != chains_.end()) return known->second;
  std::vector<FontFace> chain;
  if (TTF_Font* hangul = fallbackFont(size)) chain.push_back(FontFace{hangul, 1.f, false});
  FontFace emoji = emojiFace(size);
  if (emoji.font != nullptr) chain.push_back(emoji);
  return chains_.emplace(size, std::move(chain)).first->second;
}

TTF_Font* FontLibrary::open(const std::string& path, int size) {
  size = std::clamp(size, 1, kMaxFontSize);
  if (failed_.count(path) != 0) return nullptr;
  auto key = std::make_pair(path, size);
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  if (!ensureInit()) return nullptr;
  TTF_Font* f = TTF_OpenFont(path.c_str(), size);
  if (f == nullptr) {
    failed_.insert(path);
    g_Log("FontLibrary: cannot open %s: %s", path.c_str(), TTF_GetError());
    return nullptr;
  }
  cache_.emplace(std::move(key), f);
  return f;
}

void FontLibrary::clear() {
  for (auto& [key, f] : cache_) TTF_CloseFont(f);
  cache_.clear();
  resolved_.clear();
  unknown_.clear();
  failed_.clear();  // a font file fixed by a patch gets another chance
  hangulPath_.clear();
  emojiResolved_ = false;
  emojiPath_.clear();
  emojiColour_ = false;
  emojiStrikeHeight_ = 0;
  chains_.clear();
  ++generation_;
}

}  // namespace engine
