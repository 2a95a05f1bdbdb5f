/*
 * Decodes picture bytes into a new SDL surface, or logs the reason and returns null.
 */
#include "engine/Image.h"

#include <SDL_image.h>

#include <climits>
#include <mutex>

#include "base/Game_Log.h"

namespace engine {

SDL_Surface* loadImageFromBytes(const void* data, size_t size) {
  static std::once_flag once;
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });

  // SDL_RWFromConstMem takes the length as an int, so a size above INT_MAX is refused before the
  // cast could change it.
  if (data == nullptr || size == 0 || size > static_cast<size_t>(INT_MAX)) {
    g_Log("loadImageFromBytes: no usable data (%zu bytes)", size);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (rw == nullptr) {
    g_Log("loadImageFromBytes: %s", SDL_GetError());
    return nullptr;
  }
  SDL_Surface* surface = IMG_Load_RW(rw, 1);  // frees rw
  if (surface == nullptr) g_Log("loadImageFromBytes: cannot decode %zu bytes: %s", size, IMG_GetError());
  return surface;
}

}  // namespace engine
