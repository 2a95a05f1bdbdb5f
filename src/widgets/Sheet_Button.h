// Sheet_Button: a menu button whose states are cells of one picture sheet
// (Art_Catalogue), named after its callback for tests and the control port.
//
//   auto ok = g_Sheet_Button(art::kBtn_Common, Pressed_Right({0, ALARM_BUTTON_OK}), "Callback_Friend_Find_OK",
//                            [this] { Callback_Friend_Find_OK(); });
//   Sheet_States enter = One_Cell({0, 0});
//   enter.disabled = Sheet_Cell{1, 0};
//   auto button = g_Sheet_Button(art::kBtn_Common, enter, "Callback_Button",
//                                [this](engine::MenuItem* sender) { ... sender->tag() ... }, channel);
//
// The button measures one cell even while its picture is missing, so it can
// be laid out and pressed without the art. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/Geometry.h"
#include "engine/Menu.h"
#include "widgets/Art_Catalogue.h"

namespace engine {
class Sprite;
}  // namespace engine

// A cell by column and row.
struct Sheet_Cell {
  int col = 0;
  int row = 0;
};

struct Sheet_States {
  Sheet_Cell normal;
  Sheet_Cell selected;
  std::optional<Sheet_Cell> disabled;            // none: a disabled button shows its normal cell
  engine::Color3B disabled_tint{255, 255, 255};  // multiplies the disabled cell
};

// The usual pair of a sheet: the pressed cell right of the normal one.
constexpr Sheet_States Pressed_Right(Sheet_Cell normal) {
  Sheet_States s;
  s.normal = normal;
  s.selected = {normal.col + 1, normal.row};
  return s;
}
// One cell for both states (the press shows only as the menu's press scale).
constexpr Sheet_States One_Cell(Sheet_Cell cell) {
  Sheet_States s;
  s.normal = cell;
  s.selected = cell;
  return s;
}

// The texture rectangles of a button cut from a picture that is not an even
// grid (the title's login sheet).
struct Sheet_Rects {
  engine::Rect normal;
  engine::Rect selected;
};

// A sprite showing one cell of a sheet.
std::unique_ptr<engine::Sprite> g_Sheet_Sprite(const Art_Sheet& sheet, Sheet_Cell cell = {});

// A button named `name`, tagged `tag`, calling `on_press` when pressed.
std::unique_ptr<engine::MenuItemSprite> g_Sheet_Button(const Art_Sheet& sheet, const Sheet_States& states,
                                                       const char* name, engine::MenuItem::Callback on_press,
                                                       int tag = -1);
std::unique_ptr<engine::MenuItemSprite> g_Sheet_Button(const Art_Sheet& sheet, const Sheet_States& states,
                                                       const char* name, std::function<void()> on_press, int tag = -1);
// The same for a picture cut at arbitrary rectangles; the button measures
// the normal rectangle.
std::unique_ptr<engine::MenuItemSprite> g_Sheet_Button(const char* picture, const Sheet_Rects& rects, const char* name,
                                                       std::function<void()> on_press, int tag = -1);
