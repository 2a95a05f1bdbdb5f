// Image: decodes an image file held in memory (PNG, JPEG, ...) into a
// surface, with SDL_image. Used for pictures that arrive over HTTP:
//
//   SDL_Surface* s = engine::loadImageFromBytes(r.body.data(), r.body.size());
//   if (s) { TextureCache::instance().addImage("profile", s); SDL_FreeSurface(s); }
//
// IMG_Init runs lazily. Thread-safe (no shared state besides SDL_image's).
#pragma once

#include <SDL.h>

#include <cstddef>

namespace engine {

// nullptr (with a log line) for empty, truncated or unknown data; otherwise a
// new surface the caller frees with SDL_FreeSurface.
SDL_Surface* loadImageFromBytes(const void* data, size_t size);

}  // namespace engine
