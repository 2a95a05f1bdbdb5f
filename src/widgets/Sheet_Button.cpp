// Sheet_Button: sprites and buttons cut from picture sheets.
#include "widgets/Sheet_Button.h"

#include <utility>

#include "engine/Sprite.h"

// The shared cutter for the sheet buttons below: for Pressed_Right({0, 2}) it is called with
// column 0, row 2 for the normal state and column 1, row 2 for the selected one.
std::unique_ptr<engine::Sprite> g_Sheet_Sprite(const Art_Sheet& sheet, Sheet_Cell cell) {
  auto sprite = engine::Sprite::create(sheet.picture, sheet.Cell(cell.col, cell.row));
  // The cell's size even while the picture is missing.
  sprite->setContentSize(sheet.cell);
  return sprite;
}

std::unique_ptr<engine::MenuItemSprite> g_Sheet_Button(const Art_Sheet& sheet, const Sheet_States& states,
                                                       const char* name, engine::MenuItem::Callback on_press, int tag) {
  // Stays null when the states name no disabled cell.
  std::unique_ptr<engine::Sprite> disabled;
  if (states.disabled) {
    disabled = g_Sheet_Sprite(sheet, *states.disabled);
    // Only this sprite is tinted, so the disabled state can reuse the normal cell in another
    // shade; the default white leaves the colours unchanged.
    disabled->setColor(states.disabled_tint);
  }
  auto item =
      engine::MenuItemSprite::create(g_Sheet_Sprite(sheet, states.normal), g_Sheet_Sprite(sheet, states.selected),
                                     std::move(disabled), std::move(on_press));
  item->setName(name);
  item->setTag(tag);
  // Pressable while the picture is missing.
  item->setContentSize(sheet.cell);
  return item;
}

std::unique_ptr<engine::MenuItemSprite> g_Sheet_Button(const Art_Sheet& sheet, const Sheet_States& states,
                                                       const char* name, std::function<void()> on_press, int tag) {
  // The lambda takes the pressed item, which selects the overload above; passing `on_press` itself
  // would call this function again without end.
  return g_Sheet_Button(
      sheet, states, name,
      [on_press = std::move(on_press)](engine::MenuItem*) {
        // Calling an empty std::function throws, so a button without a callback does nothing when
        // pressed.
        if (on_press) on_press();
      },
      tag);
}

std::unique_ptr<engine::MenuItemSprite> g_Sheet_Button(const char* picture, const Sheet_Rects& rects, const char* name,
                                                       std::function<void()> on_press, int tag) {
  auto item = engine::MenuItemSprite::create(engine::Sprite::create(picture, rects.normal),
                                             engine::Sprite::create(picture, rects.selected),
                                             [on_press = std::move(on_press)](engine::MenuItem*) {
                                               if (on_press) on_press();
                                             });
  item->setName(name);
  item->setTag(tag);
  // Measured from the normal rectangle even when the selected one has another size.
  item->setContentSize(rects.normal.size);
  return item;
}
