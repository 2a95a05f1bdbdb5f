// TextureCache: every texture of the running program, loaded once and kept
// by key, so a picture used by many sprites is decoded and uploaded once.
//
//   engine::Texture* t = engine::TextureCache::instance().load("btn_ok.png");
//   auto sprite = engine::Sprite::createWithTexture(t);
//   ...
//   engine::TextureCache::instance().addImage("profile_12", surface);  // caller still frees surface
//
// Files resolve through FileUtils (the writable path first, then the search
// paths); the cache key of a file is its resolved full path, so two spellings
// of one file share a texture. Sprites and labels share ownership of their
// texture (Texture::shared_from_this), so removing a texture from the cache
// never leaves a sprite pointing at freed memory: the sprite keeps drawing it
// and the memory goes with the last user. reloadAll (after the render device
// was reset) re-uploads the pixels of every live texture, cached or not, into
// the same Texture objects, from their file or from the copy of the surface
// they were made from.
//
// Textures need the director's SDL renderer (setRenderer); before it is set,
// load and addImage fail with a log line. Main thread only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Software_Copies.h"

namespace engine {

// One picture on the render device. Sizes are in pixels, which are points
// for textures (screens scale their nodes themselves).
class Texture : public std::enable_shared_from_this<Texture> {
 public:
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  SDL_Texture* sdlTexture() const { return texture_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& key() const { return key_; }
  const std::string& sourceFile() const { return file_; }  // "" when made from a surface
  // Grows by one each time the pixels are uploaded again (tests, reload).
  uint32_t generation() const { return generation_; }
  // Unique over every texture and every upload of the program: two equal
  // serials are the same pixels (a frame compares pictures by it).
  uint64_t serial() const { return serial_; }
  // Every pixel has full alpha (drawn without blending, hides what is under it).
  bool isOpaque() const { return opaque_; }
  // The smallest rectangle holding every pixel that is not fully transparent
  // (empty for a clear picture): what is outside it draws nothing.
  const SDL_Rect& visibleBox() const { return visible_; }
  // The longest run of whole rows whose pixels all have full alpha, as a
  // rectangle across the picture (h 0 when there is none).
  const SDL_Rect& opaqueRows() const { return opaqueRows_; }
  // Mirrored and stretched copies for the software renderer, made on first
  // use and dropped whenever the pixels change.
  Software_Copies& softwareCopies() const;
  // Drawn scaled through a stretched copy in the software renderer, mirrored
  // or not (a cached picture breathing by a pixel or two: one stretch per
  // size instead of a scaled blend of every pixel each frame).
  void setStretchedCopies(bool on) { stretchedCopies_ = on; }
  bool hasStretchedCopies() const { return stretchedCopies_; }

  // Makes a texture from a file or a surface (copied, the caller keeps it).
  // nullptr with a log line when the file cannot be read or uploaded.
  static std::shared_ptr<Texture> fromFile(SDL_Renderer* r, const std::string& key, const std::string& path);
  static std::shared_ptr<Texture> fromSurface(SDL_Renderer* r, const std::string& key, SDL_Surface* s);

  // Uploads the pixels again from the original source. False when the source
  // is gone (the old pixels, if any, are kept).
  bool reload(SDL_Renderer* r);
  // Replaces the pixels with those of a new surface (labels).
  bool update(SDL_Renderer* r, SDL_Surface* s);
  // Frees the device copy (the renderer is going away); reload brings it back.
  void dropDeviceTexture();

 private:
  Texture() = default;
  bool upload(SDL_Renderer* r, SDL_Surface* s);

  SDL_Texture* texture_ = nullptr;
  SDL_Surface* kept_ = nullptr;  // copy of the source surface, for reload; null for files
  int width_ = 0;
  int height_ = 0;
  uint32_t generation_ = 0;
  uint64_t serial_ = 0;
  bool opaque_ = false;
  bool stretchedCopies_ = false;
  SDL_Rect visible_{0, 0, 0, 0};
  SDL_Rect opaqueRows_{0, 0, 0, 0};
  mutable std::unique_ptr<Software_Copies> copies_;
  std::string key_;
  std::string file_;
};

class TextureCache {
 public:
  static TextureCache& instance();

  // The renderer textures are uploaded to; the director sets it at init and
  // clears it (nullptr, which also drops every texture) at shutdown.
  void setRenderer(SDL_Renderer* r);
  SDL_Renderer* renderer() const { return renderer_; }

  // The texture of a file, loaded on first use. nullptr (logged) when the
  // file is not found or not an image. A name loaded before is answered from
  // memory, with no file-system call (animations look frames up each step).
  Texture* load(const std::string& file);
  // A texture from a surface under a key of the caller's choice; a texture
  // already cached under that key gets the new pixels (same pointer).
  Texture* addImage(const std::string& key, SDL_Surface* surface);
  // The cached texture for a key (full path for files), or nullptr.
  Texture* find(const std::string& key) const;

  // Forgets a texture; sprites that still show it keep their share.
  void remove(const std::string& key);
  void removeAll();
  // Re-uploads every live texture (device reset). Returns how many could be
  // reloaded.
  int reloadAll();

  size_t size() const { return textures_.size(); }
  // Number of file decodes so far (tests prove a file is loaded once).
  uint64_t fileLoads() const { return fileLoads_; }

  // Every Texture enters and leaves this list itself.
  void track(Texture* t);
  void untrack(Texture* t);

  // The key a file would be cached under ("" when it is not found).
  static std::string resolve(const std::string& file);

  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

 private:
  TextureCache() = default;

  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
  std::unordered_map<std::string, Texture*> byName_;  // names as load() was given them -> textures_ entries
  unsigned namesPaths_ = 0;                           // FileUtils::generation() byName_ was filled under
  std::vector<Texture*> live_;
  uint64_t fileLoads_ = 0;
};

}  // namespace engine
