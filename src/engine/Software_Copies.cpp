/*
 * Makes mirrored and resized copies of one picture and keeps them for later draws. The public
 * calls mask flip to its two bits, so it doubles as an index from 0 to 3, and both get their
 * source through pixels(), which holds the picture and its mirrored surfaces. Returned textures
 * stay owned here: a caller's pointer is good until drop() or, for a stretch, until its slot is
 * remade.
 */
#include "engine/Software_Copies.h"

#include <algorithm>

namespace engine {

namespace {

// A mirrored copy of an ARGB8888 surface.
SDL_Surface* mirrorOf(SDL_Surface* s, int flip) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  for (int y = 0; y < s->h; ++y) {
    const int fromY = (flip & SDL_FLIP_VERTICAL) ? s->h - 1 - y : y;
    // Rows are stepped in bytes because pitch counts bytes and may exceed 4 * w.
    const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + fromY * s->pitch);
    auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < s->w; ++x) to[x] = from[(flip & SDL_FLIP_HORIZONTAL) ? s->w - 1 - x : x];
  }
  return out;
}

// Mirrors the top-left w x h pixels of an ARGB8888 surface where they are.
void mirrorInPlace(SDL_Surface* s, int w, int h, int flip) {
  auto row = [s](int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch); };
  if (flip & SDL_FLIP_HORIZONTAL) {
    // Only w pixels of a row are turned, as the scratch surface may be wider than the stretch in
    // it.
    for (int y = 0; y < h; ++y) std::reverse(row(y), row(y) + w);
  }
  if (flip & SDL_FLIP_VERTICAL) {
    // Half the rows suffice: with h = 5, rows 0 and 4, then 1 and 3, change places and row 2
    // stays.
    for (int y = 0; y < h / 2; ++y) std::swap_ranges(row(y), row(y) + w, row(h - 1 - y));
  }
}

}  // namespace

Software_Copies::~Software_Copies() { drop(); }

void Software_Copies::drop() {
  for (SDL_Texture*& t : mirrorTextures_) {
    if (t) SDL_DestroyTexture(t);
    t = nullptr;
  }
  for (SDL_Surface*& s : surfaces_) {
    if (s) SDL_FreeSurface(s);
    s = nullptr;
  }
  for (Stretch& st : stretches_) {
    if (st.texture) SDL_DestroyTexture(st.texture);
    if (st.scratch) SDL_FreeSurface(st.scratch);
    st = Stretch{};
  }
  // Lets pixels() ask the source again. The stamps can restart at 0 because every slot was just
  // reset.
  sourceTried_ = false;
  uses_ = 0;
}

SDL_Surface* Software_Copies::pixels(int flip) {
  flip &= SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;
  if (!surfaces_[0] && !sourceTried_) {
    // Set before the call, so a source that fails is not asked again on each draw, only after
    // drop().
    sourceTried_ = true;
    SDL_Surface* s = source_ ? source_() : nullptr;
    // The copying reads Uint32 pixels without locking, so a surface of another format or one that
    // needs a lock is freed instead of kept.
    if (s && s->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(s)) {
      surfaces_[0] = s;
    } else if (s) {
      SDL_FreeSurface(s);
    }
  }
  if (!surfaces_[0]) return nullptr;
  if (!surfaces_[flip]) surfaces_[flip] = mirrorOf(surfaces_[0], flip);
  return surfaces_[flip];
}

SDL_Texture* Software_Copies::mirrored(SDL_Renderer* r, int flip) {
  flip &= SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;
  if (flip == 0 || !r) return nullptr;
  if (mirrorTextures_[flip]) return mirrorTextures_[flip];
  if (SDL_Surface* s = pixels(flip)) mirrorTextures_[flip] = SDL_CreateTextureFromSurface(r, s);
  return mirrorTextures_[flip];
}

SDL_Texture* Software_Copies::stretched(SDL_Renderer* r, const SDL_Rect& src, int flip, int w, int h) {
  flip &= SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;
  if (!r || w <= 0 || h <= 0 || src.w <= 0 || src.h <= 0) return nullptr;
  Stretch* slot = &stretches_[0];
  for (Stretch& st : stretches_) {
    if (st.texture && st.flip == flip && st.w == w && st.h == h && st.src.x == src.x && st.src.y == src.y &&
        st.src.w == src.w && st.src.h == src.h) {
      st.used = ++uses_;
      return st.texture;
    }
    // Unused slots have stamp 0 and so are taken before any slot holding a finished copy.
    if (st.used < slot->used) slot = &st;
  }
  SDL_Surface* from = pixels(0);
  if (!from) return nullptr;
  // Checked before the slot is touched, so a rectangle outside the picture costs no kept copy.
  if (src.x < 0 || src.y < 0 || src.x + src.w > from->w || src.y + src.h > from->h) return nullptr;
  Stretch& st = *slot;
  // Room for a breathing picture without making the scratch again and again.
  if (!st.scratch || st.scratch->w < w || st.scratch->h < h) {
    // For a 64 x 128 source drawn at 129 x 258 this gives 139 x 276, so the size can grow by 10
    // and 18 pixels before both are made again.
    const int cw = std::max(w, src.w) + src.w / 8 + 2, ch = std::max(h, src.h) + src.h / 8 + 2;
    if (st.texture) SDL_DestroyTexture(st.texture);
    if (st.scratch) SDL_FreeSurface(st.scratch);
    st = Stretch{};
    st.scratch = SDL_CreateRGBSurfaceWithFormat(0, cw, ch, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!st.scratch) return nullptr;
    st.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, cw, ch);
    if (!st.texture) return nullptr;
  }
  st.flip = -1;  // unusable until the stretch below is done
  // Stretched, then mirrored: the pixels SDL's own flipped copy makes.
  SDL_Rect to{0, 0, w, h};
  SDL_Rect at = src;
  if (SDL_SoftStretch(from, &at, st.scratch, &to) != 0) return nullptr;
  mirrorInPlace(st.scratch, w, h, flip);
  // Uploads just the w x h corner; the scratch's own pitch is passed because its rows are longer
  // than w.
  if (SDL_UpdateTexture(st.texture, &to, st.scratch->pixels, st.scratch->pitch) != 0) return nullptr;
  st.src = src;
  st.flip = flip;
  st.w = w;
  st.h = h;
  st.used = ++uses_;
  return st.texture;
}

}  // namespace engine
