// Contact_Sheet: one PNG that shows a row-major grid of screenshots, each
// shrunk to a quarter and named underneath (SDL_image and SDL_ttf with the
// game's own "Arial", Liberation Sans).
//
//   g_Write_Contact_Sheet({{"logo", "out/01_logo.png"}, ...}, "out/contact_sheet.png");
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct Contact_Shot {
  std::string name, path;
};

namespace contact_sheet {

struct Surface_Free {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, Surface_Free>;

inline TTF_Font* Open_Label_Font(int size) {
  for (const char* dir : {"/usr/share/fonts/truetype/liberation2/", "/usr/share/fonts/truetype/liberation/"}) {
    if (TTF_Font* f = TTF_OpenFont((std::string(dir) + "LiberationSans-Regular.ttf").c_str(), size)) return f;
  }
  return nullptr;
}

}  // namespace contact_sheet

// False when no shot could be read or the sheet could not be written; a shot
// that cannot be read leaves its cell grey.
inline bool g_Write_Contact_Sheet(const std::vector<Contact_Shot>& shots, const std::string& out_path,
                                  int columns = 6) {
  using contact_sheet::Surface;
  if (shots.empty() || columns < 1) return false;
  constexpr int kCellW = 120, kCellH = 200, kNameH = 18, kGap = 8;
  const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
  const int width = kGap + columns * (kCellW + kGap), height = kGap + rows * (kCellH + kNameH + kGap);
  Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!sheet) return false;
  SDL_FillRect(sheet.get(), nullptr, SDL_MapRGB(sheet->format, 40, 44, 52));
  const bool ttf_was_on = TTF_WasInit() != 0;
  if (!ttf_was_on) TTF_Init();
  TTF_Font* font = contact_sheet::Open_Label_Font(12);
  int read = 0;
  for (size_t i = 0; i < shots.size(); ++i) {
    const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    SDL_Rect cell{kGap + col * (kCellW + kGap), kGap + row * (kCellH + kNameH + kGap), kCellW, kCellH};
    SDL_FillRect(sheet.get(), &cell, SDL_MapRGB(sheet->format, 90, 90, 90));
    if (Surface shot{IMG_Load(shots[i].path.c_str())}) {
      ++read;
      Surface rgba(SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_RGBA32, 0));
      if (rgba) SDL_BlitScaled(rgba.get(), nullptr, sheet.get(), &cell);
    }
    if (font == nullptr) continue;
    Surface name(TTF_RenderUTF8_Blended(font, shots[i].name.c_str(), SDL_Color{235, 235, 235, 255}));
    if (!name) continue;
    SDL_Rect at{cell.x + std::max(0, (kCellW - name->w) / 2), cell.y + kCellH + 2, std::min(name->w, kCellW), name->h};
    SDL_Rect from{std::max(0, (name->w - kCellW) / 2), 0, at.w, at.h};
    SDL_BlitSurface(name.get(), &from, sheet.get(), &at);
  }
  if (font) TTF_CloseFont(font);
  if (!ttf_was_on) TTF_Quit();
  return read > 0 && IMG_SavePNG(sheet.get(), out_path.c_str()) == 0;
}
