#include "engine/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>

#include "base/Game_Log.h"
#include "engine/FileUtils.h"

namespace engine {

namespace {

// Textures are uploaded as ARGB8888 so that every source format (paletted PNG,
// RGB JPEG, text surfaces) blends the same way, and because it matches the
// software renderer's window surface: SDL then takes its fast blending blits.
SDL_Surface* toRgba(SDL_Surface* s) { return SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0); }

uint64_t nextSerial() {
  static uint64_t serial = 0;
  return ++serial;
}

// Where an ARGB8888 surface's alpha is: the box of its pixels that are not
// clear and its longest run of wholly opaque rows. False when the pixels
// cannot be read (nothing is known then).
bool measureAlpha(SDL_Surface* s, SDL_Rect& visible, SDL_Rect& opaqueRows) {
  visible = SDL_Rect{0, 0, 0, 0};
  opaqueRows = SDL_Rect{0, 0, 0, 0};
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s)) return false;
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  int runStart = 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    bool rowOpaque = true;
    for (int x = 0; x < s->w; ++x) {
      const Uint32 a = row[x] >> 24;
      if (a != 0xFF) rowOpaque = false;
      if (a != 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
    if (!rowOpaque) {
      runStart = y + 1;
    } else if (y + 1 - runStart > opaqueRows.h) {
      opaqueRows = SDL_Rect{0, runStart, s->w, y + 1 - runStart};
    }
  }
  if (x1 >= 0) visible = SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  return true;
}

}  // namespace

Texture::~Texture() {
  TextureCache::instance().untrack(this);
  copies_.reset();
  if (texture_) SDL_DestroyTexture(texture_);
  if (kept_) SDL_FreeSurface(kept_);
}

bool Texture::upload(SDL_Renderer* r, SDL_Surface* s) {
  if (!r || !s) return false;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  if (!t) {
    g_Log("Texture: cannot upload %s: %s", key_.c_str(), SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  if (texture_) SDL_DestroyTexture(texture_);
  // Kept (emptied) rather than made again: a picture uploaded again and again
  // (a cached avatar's blink) allocates no new copies object.
  if (copies_) copies_->drop();
  texture_ = t;
  width_ = s->w;
  height_ = s->h;
  ++generation_;
  serial_ = nextSerial();
  if (measureAlpha(s, visible_, opaqueRows_)) {
    opaque_ = opaqueRows_.h == s->h && s->h > 0;
  } else {
    // Unknown pixels: drawn whole and blended.
    opaque_ = false;
    visible_ = SDL_Rect{0, 0, s->w, s->h};
  }
  return true;
}

Software_Copies& Texture::softwareCopies() const {
  if (!copies_) {
    copies_ = std::make_unique<Software_Copies>([this]() -> SDL_Surface* {
      if (kept_) return toRgba(kept_);
      // Files keep no surface: the picture is read once more, for the first copy.
      SDL_Surface* raw = file_.empty() ? nullptr : IMG_Load(file_.c_str());
      if (!raw) return nullptr;
      SDL_Surface* rgba = toRgba(raw);
      SDL_FreeSurface(raw);
      return rgba;
    });
  }
  return *copies_;
}

std::shared_ptr<Texture> Texture::fromFile(SDL_Renderer* r, const std::string& key, const std::string& path) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) {
    g_Log("Texture: cannot read %s: %s", path.c_str(), IMG_GetError());
    return nullptr;
  }
  SDL_Surface* rgba = toRgba(raw);
  SDL_FreeSurface(raw);
  std::shared_ptr<Texture> t(new Texture());
  t->key_ = key;
  t->file_ = path;
  const bool ok = t->upload(r, rgba);
  SDL_FreeSurface(rgba);
  if (!ok) return nullptr;
  TextureCache::instance().track(t.get());
  return t;
}

std::shared_ptr<Texture> Texture::fromSurface(SDL_Renderer* r, const std::string& key, SDL_Surface* s) {
  if (!s) return nullptr;
  SDL_Surface* rgba = toRgba(s);
  if (!rgba) {
    g_Log("Texture: cannot convert %s: %s", key.c_str(), SDL_GetError());
    return nullptr;
  }
  std::shared_ptr<Texture> t(new Texture());
  t->key_ = key;
  t->kept_ = rgba;
  if (!t->upload(r, rgba)) return nullptr;
  TextureCache::instance().track(t.get());
  return t;
}

bool Texture::reload(SDL_Renderer* r) {
  if (kept_) return upload(r, kept_);
  if (file_.empty()) return false;
  SDL_Surface* raw = IMG_Load(file_.c_str());
  if (!raw) {
    g_Log("Texture: cannot reload %s: %s", file_.c_str(), IMG_GetError());
    return false;
  }
  SDL_Surface* rgba = toRgba(raw);
  SDL_FreeSurface(raw);
  const bool ok = upload(r, rgba);
  SDL_FreeSurface(rgba);
  return ok;
}

bool Texture::update(SDL_Renderer* r, SDL_Surface* s) {
  if (!s) return false;
  SDL_Surface* rgba = toRgba(s);
  if (!rgba) return false;
  if (!upload(r, rgba)) {
    SDL_FreeSurface(rgba);
    return false;
  }
  if (kept_) SDL_FreeSurface(kept_);
  kept_ = rgba;
  file_.clear();
  return true;
}

void Texture::dropDeviceTexture() {
  copies_.reset();
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
}

// Never destroyed: textures may outlive static destruction order otherwise,
// and the director releases the device textures explicitly at shutdown.
TextureCache& TextureCache::instance() {
  static TextureCache* cache = new TextureCache();
  return *cache;
}

void TextureCache::setRenderer(SDL_Renderer* r) {
  if (r == renderer_) return;
  if (renderer_) {
    byName_.clear();
    textures_.clear();
    for (Texture* t : live_) t->dropDeviceTexture();
  }
  renderer_ = r;
}

std::string TextureCache::resolve(const std::string& file) {
  if (file.empty()) return "";
  const std::string found = FileUtils::instance().fullPathForFilename(file);
  if (found.empty()) return "";
  // One key per file, however it was spelled ("a/./b.png", symlinks).
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(found, ec);
  return ec ? found : canonical.string();
}

Texture* TextureCache::load(const std::string& file) {
  if (const unsigned paths = FileUtils::instance().generation(); paths != namesPaths_) {
    byName_.clear();
    namesPaths_ = paths;
  }
  if (auto known = byName_.find(file); known != byName_.end()) return known->second;
  const std::string path = resolve(file);
  if (path.empty()) {
    g_Log("TextureCache: file not found: %s", file.c_str());
    return nullptr;
  }
  if (auto it = textures_.find(path); it != textures_.end()) {
    byName_.emplace(file, it->second.get());
    return it->second.get();
  }
  if (!renderer_) {
    g_Log("TextureCache: no renderer for %s", file.c_str());
    return nullptr;
  }
  ++fileLoads_;
  std::shared_ptr<Texture> t = Texture::fromFile(renderer_, path, path);
  if (!t) return nullptr;
  Texture* raw = t.get();
  textures_.emplace(path, std::move(t));
  byName_.emplace(file, raw);
  return raw;
}

Texture* TextureCache::addImage(const std::string& key, SDL_Surface* surface) {
  if (!surface || key.empty()) return nullptr;
  if (!renderer_) {
    g_Log("TextureCache: no renderer for %s", key.c_str());
    return nullptr;
  }
  if (auto it = textures_.find(key); it != textures_.end()) {
    return it->second->update(renderer_, surface) ? it->second.get() : nullptr;
  }
  std::shared_ptr<Texture> t = Texture::fromSurface(renderer_, key, surface);
  if (!t) return nullptr;
  Texture* raw = t.get();
  textures_.emplace(key, std::move(t));
  return raw;
}

Texture* TextureCache::find(const std::string& key) const {
  auto it = textures_.find(key);
  return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::remove(const std::string& key) {
  auto it = textures_.find(key);
  // Callers may name a file the way they loaded it.
  if (it == textures_.end()) {
    if (const std::string path = resolve(key); !path.empty()) it = textures_.find(path);
  }
  if (it == textures_.end()) return;
  std::erase_if(byName_, [&](const auto& entry) { return entry.second == it->second.get(); });
  textures_.erase(it);
}

void TextureCache::removeAll() {
  byName_.clear();
  textures_.clear();
}

int TextureCache::reloadAll() {
  if (!renderer_) return 0;
  int reloaded = 0;
  // A reload never creates or destroys Texture objects, so live_ is stable.
  for (Texture* t : live_) {
    if (t->reload(renderer_)) ++reloaded;
  }
  return reloaded;
}

void TextureCache::track(Texture* t) { live_.push_back(t); }

void TextureCache::untrack(Texture* t) {
  auto it = std::find(live_.begin(), live_.end(), t);
  if (it != live_.end()) {
    *it = live_.back();
    live_.pop_back();
  }
}

}  // namespace engine
