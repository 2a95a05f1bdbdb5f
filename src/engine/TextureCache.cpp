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

// Every pixel of an ARGB8888 surface has alpha 255.
bool allOpaque(SDL_Surface* s) {
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s)) return false;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      if ((row[x] >> 24) != 0xFF) return false;
    }
  }
  return true;
}

// A mirrored copy of an ARGB8888 surface.
SDL_Surface* mirroredSurface(SDL_Surface* s, int flip) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  for (int y = 0; y < s->h; ++y) {
    const int fromY = (flip & SDL_FLIP_VERTICAL) ? s->h - 1 - y : y;
    const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + fromY * s->pitch);
    auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < s->w; ++x) to[x] = from[(flip & SDL_FLIP_HORIZONTAL) ? s->w - 1 - x : x];
  }
  return out;
}

}  // namespace

Texture::~Texture() {
  TextureCache::instance().untrack(this);
  dropMirrors();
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
  dropMirrors();
  texture_ = t;
  width_ = s->w;
  height_ = s->h;
  ++generation_;
  serial_ = nextSerial();
  opaque_ = allOpaque(s);
  return true;
}

void Texture::dropMirrors() {
  for (SDL_Texture*& m : mirrors_) {
    if (m) SDL_DestroyTexture(m);
    m = nullptr;
  }
}

SDL_Texture* Texture::mirrored(SDL_Renderer* r, int flip) const {
  flip &= SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;
  if (flip == 0 || !r || !texture_) return nullptr;
  SDL_Texture*& slot = mirrors_[flip - 1];
  if (slot) return slot;
  // Files keep no surface: the picture is read once more, for the first mirrored draw.
  SDL_Surface* source = kept_;
  if (!source && !file_.empty()) {
    if (SDL_Surface* raw = IMG_Load(file_.c_str())) {
      source = toRgba(raw);
      SDL_FreeSurface(raw);
    }
  }
  if (!source) return nullptr;
  if (source->w == width_ && source->h == height_) {
    if (SDL_Surface* m = mirroredSurface(source, flip)) {
      slot = SDL_CreateTextureFromSurface(r, m);
      SDL_FreeSurface(m);
    }
  }
  if (source != kept_) SDL_FreeSurface(source);
  return slot;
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
  dropMirrors();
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
