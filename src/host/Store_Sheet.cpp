/*
 * Builds a purchase prompt from a dimming layer, a plate with two labels and a menu with two
 * buttons, and passes the yes or no to a callback. Both buttons and the destructor lead to Finish,
 * and a filled m_Answer is what marks the sheet as open. Positions are laid out for a 480 by 800
 * window and scaled separately in x and y.
 */
#include "host/Store_Sheet.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "data/GAME_TEXT.h"
#include "data/Info.h"
#include "data/Text_Id.h"
#include "data/Text_Util.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Sheet_Button.h"

namespace {

constexpr float kSheetButtonDX = 90.f;  // design points from the centre
constexpr float kSheetButtonDY = -92.f;
constexpr engine::Color3B kSheetInk{0x40, 0x28, 0x18};

// Indexes the price table without a range check, so the caller must have checked pack.
std::string sheet_price(int pack) {
  const float price = g_Info.m_Shop_Jewel_Price[pack];
  // NaN, infinite, zero and negative prices show as 0. Rounding here sends halves away from zero,
  // so 1234.5 shows as 1235, where "%.0f" alone would give the even 1234.
  const double shown = std::isfinite(price) && price > 0.f ? std::round(static_cast<double>(price)) : 0.0;
  char number[32];
  std::snprintf(number, sizeof number, "%.0f", shown);
  std::string text = g_TEXT.Get_Text(Text_Id::Idr_Price);
  if (!ReplaceString(text, "%.0f", number)) text += number;
  return text;
}

}  // namespace

Store_Sheet::Store_Sheet(int pack, engine::Size win, Answer answer) : m_Answer(std::move(answer)) {
  setName("Store_Sheet");
  const float sx = win.width / 480.f;
  const float sy = win.height / 800.f;
  const float cx = 0.5f * win.width;
  const float cy = 0.5f * win.height;
  add(engine::LayerColor::create(engine::Color3B{0, 0, 0}, 160), 0)->setName("Store_Sheet_Dim");

  auto plate = engine::Sprite::create(art::kStore_Sheet.picture);
  if (plate->contentSize().width <= 0.f) plate->setContentSize(art::kStore_Sheet.cell);
  plate->setName("Store_Sheet_Plate");
  plate->setPosition(cx, cy);
  plate->setScale(sx, sy);
  engine::Sprite* p = add(std::move(plate), 1);
  const engine::Size cell = art::kStore_Sheet.cell;

  // A pack outside the table shows 0 gems and an empty price instead of reading past the arrays.
  const int amount = pack >= 0 && pack < SHOP_PACK_COUNT ? g_Info.m_Shop_Jewel_Amount[pack] : 0;
  auto what = engine::LabelTTF::create("x " + std::to_string(amount) + " Gem", "Arial", 28);
  what->setName("Store_Pack");
  what->setColor(kSheetInk);
  what->setPosition(0.5f * cell.width + 20.f, 186.f);
  p->add(std::move(what), 1);
  auto price = engine::LabelTTF::create(pack >= 0 && pack < SHOP_PACK_COUNT ? sheet_price(pack) : "", "Arial", 24);
  price->setName("Store_Price");
  price->setColor(kSheetInk);
  price->setPosition(0.5f * cell.width, 136.f);
  p->add(std::move(price), 1);

  auto menu = Menu_Ex::create();
  menu->setName("Store_Menu");
  menu->Set_Scale_Base(sx, sy);
  Menu_Ex* m = add(std::move(menu), 2);
  auto buy = g_Sheet_Button(art::kStore_Btn, Pressed_Right({0, 0}), "Store_Buy", [this] { Finish(true); });
  // The buttons are not children of the plate, so they apply the window scale themselves. At 480
  // by 800 Buy sits at (330, 308) and Cancel at (150, 308).
  buy->setPosition(cx + kSheetButtonDX * sx, cy + kSheetButtonDY * sy);
  buy->setScale(sx, sy);
  m->addItem(std::move(buy));
  auto cancel = g_Sheet_Button(art::kStore_Btn, Pressed_Right({0, 1}), "Store_Cancel", [this] { Finish(false); });
  cancel->setPosition(cx - kSheetButtonDX * sx, cy + kSheetButtonDY * sy);
  cancel->setScale(sx, sy);
  m->addItem(std::move(cancel));
}

Store_Sheet::~Store_Sheet() {
  // Closed with its screen before an answer: the purchase did not happen.
  if (m_Answer) Finish(false);
}

void Store_Sheet::Finish(bool bought) {
  if (!m_Answer) return;
  // The callback moves to a local and the member is emptied before the call, so a second Finish or
  // the destructor finds nothing to answer, even when the callback itself triggers them.
  const Answer answer = std::move(m_Answer);
  m_Answer = nullptr;
  setVisible(false);
  answer(bought);
}
