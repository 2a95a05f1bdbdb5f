// Software_Copies: the variants of one texture's picture that SDL's software
// renderer draws much faster than the original: mirrored copies (its own
// flipped copy goes through temporary surfaces on every draw) and mirrored
// copies stretched to the size being drawn (made as SDL's flipped copy makes
// them, stretched then mirrored, so they show the same pixels).
//
//   SDL_Texture* m = copies.mirrored(renderer, SDL_FLIP_HORIZONTAL);
//   SDL_Texture* s = copies.stretched(renderer, srcRect, flip, 129, 258);  // then copied unscaled
//
// Made on first use from the picture's pixels (ARGB8888) and kept until the
// texture's pixels change (Texture drops the copies on every upload). Up to
// kStretchSlots stretched copies are kept (sheets serve several sprites), the
// least recently used one being made again when another rectangle, flip or
// size is asked for; asking again for a kept one costs nothing and allocates
// nothing. Main thread only.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>

namespace engine {

class Software_Copies {
 public:
  // source gives the picture's pixels as a new ARGB8888 surface the copies
  // then own (called once, on first need).
  explicit Software_Copies(std::function<SDL_Surface*()> source) : source_(std::move(source)) {}
  ~Software_Copies();
  Software_Copies(const Software_Copies&) = delete;
  Software_Copies& operator=(const Software_Copies&) = delete;

  // The whole picture mirrored (flip: SDL_FLIP_HORIZONTAL and/or
  // SDL_FLIP_VERTICAL); nullptr when the pixels cannot be had.
  SDL_Texture* mirrored(SDL_Renderer* r, int flip);
  // Rectangle src of the picture stretched to w x h, then mirrored by flip,
  // at (0, 0) of the returned texture; nullptr when it cannot be made.
  SDL_Texture* stretched(SDL_Renderer* r, const SDL_Rect& src, int flip, int w, int h);
  // Forgets every copy (the picture's pixels changed); the next use makes
  // them again from the source.
  void drop();

 private:
  SDL_Surface* pixels(int flip);  // the picture (flip 0) or a mirrored copy, kept

  std::function<SDL_Surface*()> source_;
  bool sourceTried_ = false;
  std::array<SDL_Surface*, 4> surfaces_{};        // by flip bits: 0 the picture, 1-3 mirrored
  std::array<SDL_Texture*, 4> mirrorTextures_{};  // by flip bits (0 unused)
  struct Stretch {
    SDL_Surface* scratch = nullptr;  // the stretch on the CPU
    SDL_Texture* texture = nullptr;  // scratch's pixels on the renderer
    SDL_Rect src{};
    int flip = -1, w = 0, h = 0;
    uint64_t used = 0;  // stamp of the last use
  };
  static constexpr int kStretchSlots = 4;
  std::array<Stretch, kStretchSlots> stretches_{};
  uint64_t uses_ = 0;
};

}  // namespace engine
