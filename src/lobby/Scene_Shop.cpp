// Scene_Shop: building the screen (tabs, rows, the bonus badge, the present
// banner), the tab headers, touch gating and leaving for the lobby.
#include "lobby/Scene_Shop.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "base/Game_Log.h"
#include "data/EVENT_INFO.h"
#include "data/GAME_TEXT.h"
#include "data/Info.h"
#include "data/Player_Info.h"
#include "data/Present_Info.h"
#include "data/Text_Id.h"
#include "data/Text_Util.h"
#include "engine/Actions.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "host/Host.h"
#include "net/messages/Lobby_Codecs.h"
#include "scene/Main_Message_Io.h"
#include "scene/Scene_Registry.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Sheet_Button.h"

namespace {

// Positions of the close button and the tab headers are fractions of the window size. The badge,
// banner and buy button distances below are design points, so the build methods multiply them by
// m_Sx or m_Sy.
constexpr float kQuitX = 0.89f, kQuitY = 0.93f;
constexpr float kTabY = 0.82f;
constexpr float kTabX[Scene_Shop::TAB_COUNT] = {0.2f, 0.5f, 0.8f};
constexpr const char* kTabName[Scene_Shop::TAB_COUNT] = {"Tab_Jewel", "Tab_Money", "Tab_Heart"};
// These tables are indexed by the Tab enum, so their entries must stay in the order jewel, money,
// heart.
constexpr const char* kBuyName[Scene_Shop::TAB_COUNT] = {"Callback_Buy_Jewel", "Callback_Buy_Money",
                                                         "Callback_Buy_Heart"};
// The attachment icons' cells: jewel, money, heart.
constexpr int kIconCell[Scene_Shop::TAB_COUNT] = {0, 1, 2};

// Row-local points (the row picture is 440 x 66).
constexpr float kRowIconX = 34.f;
constexpr float kRowAmountX = 62.f;
constexpr float kRowPriceX = 258.f;      // centre of the rupiah price
constexpr float kRowPriceIconX = 214.f;  // jewel icon of a money or heart price
constexpr float kRowMidY = 33.f;
// The buy button hangs in the tab's menu and not in the row picture, so this is a window offset
// and not a row-local point.
constexpr float kBuyShift = 162.f;  // design points from a row's centre to its buy button
constexpr float kBannerY = 72.f;    // design points: under the last row
constexpr float kBadgeDX = 52.f, kBadgeDY = 30.f;

// Headers and tab layers share one level; the badge lies over them, and the banner lies over
// everything, the close button included.
constexpr int kZ_Background = 0;
constexpr int kZ_Tabs = 2;
constexpr int kZ_Badge = 4;
constexpr int kZ_Menu = 5;
constexpr int kZ_Banner = 6;

constexpr engine::Color3B kInk{0x40, 0x28, 0x18};
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kYellow{255, 255, 0};
constexpr engine::Color3B kWhite{255, 255, 255};

// Text 68 with the price: the texts are never printf formats, so the
// rupiah field is filled here, rounded as "%.0f" shows it.
std::string shop_price_text(float price) {
  // A price that is NaN, infinite, zero or negative is shown as 0. Halves round away from zero, so
  // 0.5 is shown as 1.
  const double shown = std::isfinite(price) && price > 0.f ? std::round(static_cast<double>(price)) : 0.0;
  char number[32];
  std::snprintf(number, sizeof number, "%.0f", shown);
  std::string text = g_TEXT.Get_Text(Text_Id::Idr_Price);
  // When the text has no "%.0f" field, the number is appended so that the price still appears.
  if (!ReplaceString(text, "%.0f", number)) text += number;
  return text;
}

// Pulsing, as the lobby's fly-in effect does.
engine::Action shop_pulse(float sx, float sy) {
  // The targets are absolute scales, so the caller passes the node's resting scale: with sx = 1.5
  // the width swings between 1.35 and 1.65.
  return engine::RepeatForever(
      engine::Sequence({engine::ScaleTo(0.2f, 0.9f * sx, 0.9f * sy), engine::ScaleTo(0.1f, 1.1f * sx, 1.1f * sy)}));
}

std::unique_ptr<engine::LabelTTF> shop_label(const std::string& text, float size, engine::Color3B colour) {
  auto label = engine::LabelTTF::create(text, "Arial", size);
  label->setColor(colour);
  return label;
}

}  // namespace

std::unique_ptr<engine::Scene> Scene_Shop::scene() { return g_Screen_Scene<Scene_Shop>(); }

Scene_Shop::~Scene_Shop() = default;

float Scene_Shop::Pack_Revenue(int pack) {
  // On_Jewel_Buy passes the pack of an empty Host_Purchase when no sent pack is queued, so the
  // index is checked before the table is read. An unusable price also counts as 0.
  if (pack < 0 || pack >= kRows) return 0.f;
  const float price = g_Info.m_Shop_Jewel_Price[pack];
  return std::isfinite(price) && price > 0.f ? price : 0.f;
}

// ---- entering ----

void Scene_Shop::Init() {
  g_List_Scene_ID = g_Scene_List_ID(Scene_Kind::Shop);
  setTouchEnabled(true);
  setKeypadEnabled(true);
  Init_Scene();
  // Index 0 is a valid recipient; only a negative one means the ordinary shop. The mode has to be
  // known before the first tab is chosen below.
  m_Present_Recipient = g_PRESENT_INFO.m_Player_Index;
  m_Present_Mode = m_Present_Recipient >= 0;

  Add_Background(art::kShop_Bg.picture, kZ_Background);
  auto menu = Menu_Ex::create();
  menu->setName("Menu_Shop");
  menu->Set_Scale_Base(m_Sx, m_Sy);
  // The scene takes ownership of the menu; m_pMenu only borrows it, like the other node pointers
  // of this class.
  m_pMenu = add(std::move(menu), kZ_Menu);
  Add_Quit_Button(*m_pMenu, kQuitX * m_Win_Width, kQuitY * m_Win_Height, [this] { Callback_Menu_Quit(); });

  // This must come before Set_Tap, which uses the tab layers without a null check.
  Build_Tabs();
  if (g_EVENT_INFO.m_Jewel_Bonus > 0) Build_Bonus_Badge();
  // An index outside the tabs, such as 3 or -1, falls back to the jewel tab. Present mode ignores
  // the index and starts on jewels; the other tabs can still be opened there, but Ask_Pack refuses
  // their packs.
  const int first = g_Shop_Tab_Index >= 0 && g_Shop_Tab_Index < TAB_COUNT ? g_Shop_Tab_Index : TAB_JEWEL;
  Set_Tap(m_Present_Mode ? TAB_JEWEL : first);
  if (m_Present_Mode) Build_Present_Banner();

  scheduleUpdate([this](float dt) { updateTime_Process(dt); });
  g_Get_Host().openInterstitial("Scene_Shop");
}

void Scene_Shop::Connect() { g_Log("----------Scene_Shop Connect() ----------"); }

// Builds all three tabs with their rows at once, so that changing tabs later only switches
// visibility and header pictures. Amounts and prices are therefore read once, on entry.
void Scene_Shop::Build_Tabs() {
  for (int tab = 0; tab < TAB_COUNT; ++tab) {
    auto header = g_Sheet_Sprite(art::kShop_Tab, {0, tab});
    header->setName(kTabName[tab]);
    header->setTag(tab);
    header->setPosition(kTabX[tab] * m_Win_Width, kTabY * m_Win_Height);
    header->setScale(m_Sx, m_Sy);
    m_pTab_Header[tab] = add(std::move(header), kZ_Tabs);

    auto layer = engine::Layer::create();
    layer->setName("Shop_Tab");
    layer->setTag(tab);
    m_pTab_Layer[tab] = add(std::move(layer), kZ_Tabs);
    auto rows_menu = Menu_Ex::create();
    rows_menu->setName("Menu_Shop_Tab");
    rows_menu->Set_Scale_Base(m_Sx, m_Sy);
    m_pTab_Menu[tab] = m_pTab_Layer[tab]->add(std::move(rows_menu), 1);
    for (int row = 0; row < kRows; ++row) Build_Row(tab, row);
  }
}

void Scene_Shop::Build_Row(int tab, int row) {
  Row& r = m_Rows[tab][row];
  const float x = kRowX * m_Win_Width;
  // The y axis points up, so later rows subtract. With a height of 800 and m_Sy = 1, row 0 lies at
  // 544 and row 2 at 544 - 148 = 396.
  const float y = kRowY * m_Win_Height - static_cast<float>(row) * kRowStep * m_Sy;

  auto plate = engine::Sprite::create(art::kShop_Row.picture);
  // A picture that yields no width gets the catalogue's cell size, so that the row keeps its
  // extent and the row-local points still fit it.
  if (plate->contentSize().width <= 0.f) plate->setContentSize(art::kShop_Row.cell);
  plate->setName("Row");
  plate->setTag(row);
  plate->setPosition(x, y);
  plate->setScale(m_Sx, m_Sy);
  r.m_pRow = m_pTab_Layer[tab]->add(std::move(plate), 0, row);

  auto icon = g_Sheet_Sprite(art::kPost_Attach_Icon, {kIconCell[tab], 0});
  icon->setPosition(kRowIconX, kRowMidY);
  r.m_pRow->add(std::move(icon), 1);

  int amount = 0;
  if (tab == TAB_JEWEL) amount = g_Info.m_Shop_Jewel_Amount[row];
  if (tab == TAB_MONEY) amount = g_Info.m_Shop_Money_Amount[row];
  if (tab == TAB_HEART) amount = g_Info.m_Shop_Heart_Amount[row];
  auto amount_label = shop_label("x " + std::to_string(amount), 22, kInk);
  amount_label->setName("m_pLabel_Amount");
  // Anchored at its left edge, the amount grows to the right, and the bonus label can start right
  // behind it.
  amount_label->setAnchorPoint({0.f, 0.5f});
  amount_label->setPosition(kRowAmountX, kRowMidY);
  r.m_pLabel_Amount = r.m_pRow->add(std::move(amount_label), 1);

  if (tab == TAB_JEWEL) {
    const int percent = g_EVENT_INFO.m_Jewel_Bonus;
    if (percent > 0) {
      // The fraction is dropped: 55 jewels at 10 percent give 5.5, shown as (+5). This is for
      // display only; the new balance comes from the server's answer.
      const int bonus = static_cast<int>(amount * percent * 0.01);
      auto label = shop_label("(+" + std::to_string(bonus) + ")", 22, kRed);
      label->setName("m_pLabel_Bonus");
      label->setAnchorPoint({0.f, 0.5f});
      // Uses the measured width of the amount label, which must already exist; 6 points separate
      // the two.
      label->setPosition(kRowAmountX + r.m_pLabel_Amount->contentSize().width + 6.f, kRowMidY);
      label->runAction(engine::RepeatForever(engine::Sequence({engine::FadeIn(0.5f), engine::FadeOut(0.1f)})));
      r.m_pLabel_Bonus = r.m_pRow->add(std::move(label), 1);
    }
    auto price = shop_label(shop_price_text(g_Info.m_Shop_Jewel_Price[row]), 20, kInk);
    price->setName("m_pLabel_Price");
    price->setPosition(kRowPriceX, kRowMidY);
    r.m_pLabel_Price = r.m_pRow->add(std::move(price), 1);
  } else {
    auto gem = g_Sheet_Sprite(art::kPost_Attach_Icon, {kIconCell[TAB_JEWEL], 0});
    gem->setPosition(kRowPriceIconX, kRowMidY);
    r.m_pRow->add(std::move(gem), 1);
    // Money and heart packs are priced in whole jewels, hence the jewel icon in front and no
    // rupiah text.
    const int jewels = tab == TAB_MONEY ? g_Info.m_Shop_Money_Price[row] : g_Info.m_Shop_Heart_Price[row];
    auto price = shop_label(std::to_string(jewels), 22, kInk);
    price->setName("m_pLabel_Price");
    price->setAnchorPoint({0.f, 0.5f});
    price->setPosition(kRowPriceIconX + 22.f, kRowMidY);
    r.m_pLabel_Price = r.m_pRow->add(std::move(price), 1);
  }

  using Buy = void (Scene_Shop::*)(int);
  constexpr Buy kBuy[TAB_COUNT] = {&Scene_Shop::Callback_Buy_Jewel, &Scene_Shop::Callback_Buy_Money,
                                   &Scene_Shop::Callback_Buy_Heart};
  // The handler and the row are captured by value, because the button calls them long after this
  // method has returned.
  const Buy buy = kBuy[tab];
  auto button = g_Sheet_Button(
      art::kShop_Btn_Buy, Pressed_Right({0, tab}), kBuyName[tab], [this, buy, row] { (this->*buy)(row); }, row);
  button->setPosition(x + kBuyShift * m_Sx, y);
  button->setScale(m_Sx, m_Sy);
  r.m_pButton = static_cast<engine::MenuItem*>(m_pTab_Menu[tab]->addChild(std::move(button), 0, row));
  r.m_pButton->setTag(row);
}

void Scene_Shop::Build_Bonus_Badge() {
  auto badge = g_Sheet_Sprite(art::kShop_Badge, {0, 0});
  badge->setName("m_pBonus_Badge");
  // The offset runs right and up from the centre of the jewel header. With a width of 480 and m_Sx
  // = 1, x is 96 + 52 = 148.
  badge->setPosition((kTabX[TAB_JEWEL] * m_Win_Width) + kBadgeDX * m_Sx, kTabY * m_Win_Height + kBadgeDY * m_Sy);
  badge->setScale(m_Sx, m_Sy);
  const engine::Size cell = art::kShop_Badge.cell;
  auto text = shop_label("+" + std::to_string(g_EVENT_INFO.m_Jewel_Bonus) + "%", 22, kYellow);
  text->setName("m_pLabel_Bonus_Percent");
  text->setPosition(0.5f * cell.width, 0.5f * cell.height);
  badge->add(std::move(text), 1);
  // The pulse gets the same scales as the badge, as it would otherwise pull the badge away from
  // the window's scale.
  badge->runAction(shop_pulse(m_Sx, m_Sy));
  m_pBonus_Badge = add(std::move(badge), kZ_Badge);
}

// Gifts and texts are children of the plate, so On_Store_Result hides the whole banner by hiding
// the plate when a pack is sold.
void Scene_Shop::Build_Present_Banner() {
  auto plate = g_Sheet_Sprite(art::kShop_Present_Banner, {0, 0});
  plate->setName("m_pPresent_Banner");
  plate->setPosition(0.5f * m_Win_Width, kBannerY * m_Sy);
  plate->setScale(m_Sx, m_Sy);
  m_pPresent_Banner = add(std::move(plate), kZ_Banner);
  const engine::Size cell = art::kShop_Present_Banner.cell;

  const float gift_x[2] = {44.f, cell.width - 44.f};
  for (int i = 0; i < 2; ++i) {
    auto gift = g_Sheet_Sprite(art::kShop_Present_Gift, {0, 0});
    gift->setName("Present_Gift");
    gift->setPosition(gift_x[i], 0.5f * cell.height);
    // The plate already carries the window scale, so its children pulse around 1.
    gift->runAction(shop_pulse(1.f, 1.f));
    m_pBanner_Nodes[static_cast<std::size_t>(i)] = m_pPresent_Banner->add(std::move(gift), 1);
  }
  auto waiting =
      shop_label(g_Fill_Text(g_TEXT.Get_Text(Text_Id::Nick_Waits_For_Present), {g_PRESENT_INFO.m_Nick}), 18, kYellow);
  waiting->setName("m_pLabel_Present_Nick");
  waiting->setHorizontalAlignment(engine::TextAlignH::Center);
  waiting->setPosition(0.5f * cell.width, 72.f);
  const float width = waiting->contentSize().width;
  // A long nickname is shrunk to fit 200 points, while a short one is never enlarged: a width of
  // 250 gives a scale of 0.8.
  if (width > 200.f) waiting->setScale(200.f / width);
  m_pBanner_Nodes[2] = m_pPresent_Banner->add(std::move(waiting), 1);
  auto only = shop_label(g_TEXT.Get_Text(Text_Id::Only_Gem_Presents), 20, kWhite);
  only->setName("m_pLabel_Present_Only");
  only->setPosition(0.5f * cell.width, 20.f);
  m_pBanner_Nodes[3] = m_pPresent_Banner->add(std::move(only), 1);
}

// ---- tabs and touches ----

void Scene_Shop::Set_Tap(int tab) {
  // An index out of range leaves the current tab as it is.
  if (tab < 0 || tab >= TAB_COUNT) return;
  m_Tab = tab;
  for (int t = 0; t < TAB_COUNT; ++t) {
    m_pTab_Layer[t]->setVisible(t == tab);
    if (m_pTab_Header[t]) {
      const engine::Size cell = art::kShop_Tab.cell;
      // Column 1 of the sheet holds the selected header and column 0 the unselected one; the sheet
      // row is the tab. Build_Tabs starts every header in column 0, and this call marks the chosen
      // one.
      const float col = t == tab ? 1.f : 0.f;
      m_pTab_Header[t]->setTextureRect(
          engine::Rect{{col * cell.width, static_cast<float>(t) * cell.height}, {cell.width, cell.height}});
    }
  }
}

void Scene_Shop::onTouchesBegan(const std::vector<engine::Touch>& touches) {
  // Headers are plain sprites that no menu disables, so the touch gate is asked here. Only the
  // first touch of a group counts.
  if (touches.empty() || !Is_Touch_Enable()) return;
  const engine::Vec2 at = touches.front().location;
  for (int t = 0; t < TAB_COUNT; ++t) {
    if (m_pTab_Header[t]->isVisibleInTree() && m_pTab_Header[t]->worldBoundingBox().containsPoint(at)) {
      Play_Click_Sound();
      Set_Tap(t);
      return;
    }
  }
}

// Closes or opens the screen for input, for example while the host store is busy with a jewel
// purchase. Menus and buy buttons are switched one by one, in hidden tabs too, so a tab shown
// later has the right state. The null checks allow a call before the nodes are built.
void Scene_Shop::Touch_Able(bool enable) {
  Scene_Base::Touch_Able(enable);
  if (m_pMenu) m_pMenu->setEnabled(enable);
  for (int tab = 0; tab < TAB_COUNT; ++tab) {
    if (m_pTab_Menu[tab]) m_pTab_Menu[tab]->setEnabled(enable);
    for (Row& r : m_Rows[tab])
      if (r.m_pButton) r.m_pButton->setEnabled(enable);
  }
}

// ---- leaving ----

void Scene_Shop::Callback_Menu_Quit() {
  Play_Click_Sound();
  // Without this reset the next visit to the shop would start in present mode again.
  g_PRESENT_INFO.Reset();
  g_Get_Host().hideBannerAd();
  Msg_CS_Shop_Out out;
  out.m_Player_Index = g_PLAYER_INFO.m_Player_Index;
  // The result of sending is not looked at, so the lobby opens even when the message cannot be
  // sent.
  g_Send_Main_Message(out);
  g_Replace_Scene(Scene_Kind::Main);
}

void Scene_Shop::keyBackClicked() {
  // The back key does not pass through the menus, so it checks the gate itself and does nothing
  // while touches are off.
  if (!Is_Touch_Enable()) return;
  Play_Click_Sound();
  g_PRESENT_INFO.Reset();
  g_Get_Host().hideBannerAd();
  g_Replace_Scene(Scene_Kind::Main);
}
