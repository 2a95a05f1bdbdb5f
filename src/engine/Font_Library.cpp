#include "engine/Font_Library.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "base/Game_Log.h"
#include "engine/FileUtils.h"

namespace engine {
namespace {

constexpr int kMaxFontSize = 512;

bool isFile(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// A font shipped in the resources wins over the system's copy.
std::string findFont(const char* fileName, std::initializer_list<const char*> systemDirs) {
  std::string shipped = FileUtils::instance().fullPathForFilename(fileName);
  if (!shipped.empty()) return shipped;
  for (const char* dir : systemDirs) {
    std::string path = std::string(dir) + fileName;
    if (isFile(path)) return path;
  }
  return {};
}

}  // namespace

std::string findSansFontFile() {
  return findFont("LiberationSans-Regular.ttf", {
                                                    "/usr/share/fonts/truetype/liberation2/",
                                                    "/usr/share/fonts/truetype/liberation/",
                                                    "/usr/share/fonts/liberation-sans/",
                                                    "/usr/share/fonts/liberation/",
                                                    "/usr/share/fonts/TTF/",
                                                    "/usr/local/share/fonts/",
                                                });
}

std::string findHangulFontFile() {
  return findFont("NanumGothic.ttf", {
                                         "/usr/share/fonts/truetype/nanum/",
                                         "/usr/share/fonts/nanum/",
                                         "/usr/share/fonts/naver-nanum/",
                                         "/usr/share/fonts/TTF/",
                                         "/usr/local/share/fonts/",
                                     });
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
}

}  // namespace engine
