// Scene_Room_list: building the screen and the create popup, the rows, the
// list's scrolling, touches, and leaving for the lobby.
#include "lobby/Scene_Room_list.h"

#include <algorithm>

#include "base/Game_Log.h"
#include "data/GAME_TEXT.h"
#include "data/Info.h"
#include "data/Text_Id.h"
#include "data/Text_Util.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "host/Host.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Room_Codecs.h"
#include "scene/Main_Message_Io.h"
#include "scene/Scene_Registry.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Sheet_Button.h"

namespace {

// Builds the room list screen with its create popup, keeps the rows and the scroll position, and
// turns button presses into messages to the server. Init puts up the widgets and asks for the list
// with touch switched off; On_Room_List then refills m_Rooms through Clear_List and Add_Row and
// switches touch on again. m_Rooms holds plain pointers to widgets owned by the node tree, so rows
// and widgets have to be dropped together. Each frame handles messages first and moves the list
// afterwards.
constexpr float kQuitX = 0.89f, kQuitY = 0.93f;
constexpr float kCreateX = 0.21f, kCreateY = 0.93f;
constexpr float kLineY = 0.855f;   // text 393, on the strip above the list
constexpr float kBonusY = 0.065f;  // text 374, on the footer band
constexpr float kNoRoomY = 0.5f;

// Inside a row (410 x 74, y up).
constexpr float kRowTitleX = 30.f;
constexpr float kRowPlayersX = 238.f;  // centre of the row's players well
constexpr float kRowTextY = 37.f;
// A row is 410 wide with its centre at 205, so the button sits at 205 + 146 = 351 in row
// coordinates. It is kept as a shift from the centre because the button is a child of
// m_pList_Menu, not of the row.
constexpr float kJoinShift = 146.f;  // design points from a row's centre to its join button

// Inside the create popup (400 x 320, y up).
constexpr float kPopupX = 240.f, kPopupY = 410.f;
constexpr float kPopupCloseX = 362.f, kPopupCloseY = 282.f;
// The two buttons stand 92 points to either side of the plate's middle: 200 - 92 = 108 and 200 +
// 92 = 292.
constexpr float kPopupNormalX = 108.f, kPopupSecretX = 292.f, kPopupKindY = 122.f;
constexpr uint8_t kDarkAlpha = 150;

// Drawing order from back to front. The list has to stay between the background and the cover, and
// the dark layer above everything but the popup.
constexpr int kZ_Background = 0;
constexpr int kZ_List = 2;
constexpr int kZ_Cover = 3;
constexpr int kZ_Labels = 4;
constexpr int kZ_Menu = 5;
constexpr int kZ_Dark = 20;
constexpr int kZ_Popup = 21;

constexpr engine::Color3B kBlack{0, 0, 0};
constexpr engine::Color3B kWhite{255, 255, 255};

}  // namespace

std::unique_ptr<engine::Scene> Scene_Room_list::scene() { return g_Screen_Scene<Scene_Room_list>(); }

// Turns the header's fractions into window units. For a window 800 high the drag band runs from
// 0.13 * 800 = 104 to 0.82 * 800 = 656, and the tap slop is 0.03 * 800 = 24.
Scroll_List::Settings Scene_Room_list::List_Settings(engine::Size win) {
  Scroll_List::Settings s;
  s.axis = Scroll_List::Axis::Vertical;
  s.band.low.y = kDragLow * win.height;
  s.band.high.y = kDragHigh * win.height;
  s.band.edges_inside = true;
  s.tap_slop = kTapThreshold * win.height;
  s.damping = kFlingDamping;
  s.speed_reset_seconds = kStepSeconds;
  s.stop_speed = kFlingStop;
  return s;
}

// ---- entering ----

void Scene_Room_list::Init() {
  g_List_Scene_ID = g_Scene_List_ID(Scene_Kind::Room_List);
  setTouchEnabled(true);
  setKeypadEnabled(true);
  Init_Scene();
  Build_Screen();
  Build_Create_Popup();
  scheduleUpdate([this](float dt) { updateTime_Process(dt); });
  // Touch stays off until the list is there; On_Room_List switches it on again.
  CHK_Touch_Able(false);
  g_Send_Main_Message(Msg_CS_Room_List{});
  g_Get_Host().openInterstitial("Scene_Room_list");
}

// Places the widgets by fractions of the window and scales them by m_Sx and m_Sy. Each unique_ptr
// is moved into the node tree, which owns the widget from then on; the members keep only the raw
// pointer that add returns.
void Scene_Room_list::Build_Screen() {
  const float w = m_Win_Width;
  const float h = m_Win_Height;

  Add_Background(art::kRoom_List_Bg.picture, kZ_Background);
  // Rows scrolled out of the well slide under the cover's frame.
  auto cover = engine::Sprite::create(art::kRoom_List_Cover.picture);
  cover->setName("m_pCover");
  cover->setPosition(0.5f * w, 0.5f * h);
  cover->setScale(m_Sx, m_Sy);
  add(std::move(cover), kZ_Cover);

  auto line = engine::LabelTTF::create(g_TEXT.Get_Text(Text_Id::Reach_Grand_Master), "Arial", 18, engine::Size{480, 0},
                                       engine::TextAlignH::Center);
  line->setName("m_pLabel_Line");
  line->setPosition(0.5f * w, kLineY * h);
  line->setScale(m_Sx, m_Sy);
  line->setColor(kBlack);
  add(std::move(line), kZ_Labels);

  auto bonus = engine::LabelTTF::create(g_TEXT.Get_Text(Text_Id::Item_Pet_Bonus_Hint), "Arial", 20,
                                        engine::Size{480, 0}, engine::TextAlignH::Center);
  bonus->setName("m_pLabel_Bonus");
  bonus->setPosition(0.5f * w, kBonusY * h);
  bonus->setScale(m_Sx, m_Sy);
  bonus->setColor(kWhite);  // on the footer's dark band
  add(std::move(bonus), kZ_Labels);

  auto menu = Menu_Ex::create();
  menu->setName("Menu_Room_List");
  menu->Set_Scale_Base(m_Sx, m_Sy);
  m_pMenu = add(std::move(menu), kZ_Menu);
  Add_Quit_Button(*m_pMenu, kQuitX * w, kQuitY * h, [this] { Callback_Menu_Quit(); });
  auto create = g_Sheet_Button(art::kRoom_List_Btn_Create, Pressed_Right({0, 0}), "Callback_Menu_Create_Room",
                               [this] { Callback_Menu_Create_Room(); });
  create->setPosition(kCreateX * w, kCreateY * h);
  create->setScale(m_Sx, m_Sy);
  m_pMenu->addItem(std::move(create));

  // Rows and join buttons hang under this one node, so scrolling moves a single node and the
  // buttons travel with their rows.
  auto list = std::make_unique<engine::Node>();
  list->setName("m_pList");
  m_pList = add(std::move(list), kZ_List);
  auto rows_menu = Menu_Ex::create();
  rows_menu->setName("Menu_Room_List_Rows");
  rows_menu->Set_Scale_Base(m_Sx, m_Sy);
  // These are the same limits as the drag band in List_Settings; change both together, or buttons
  // react in places where no drag can start.
  rows_menu->Set_Box(2, kDragLow * h, kDragHigh * h);  // buttons under the cover do not react
  m_pList_Menu = m_pList->add(std::move(rows_menu), 1);
  // The assignment replaces the whole scroll object, so Attach has to come after it, and after
  // m_pList exists.
  m_Scroll = Scroll_List(List_Settings(engine::Size{w, h}));
  m_Scroll.Attach(m_pList);

  auto hint = engine::Sprite::create(art::kRoom_List_None.picture);
  // If the created sprite has no width, it takes the catalogue's cell size, so the layout still
  // has real dimensions to work with.
  if (hint->contentSize().width <= 0.f) hint->setContentSize(art::kRoom_List_None.cell);
  hint->setName("m_pNo_Room_Hint");
  hint->setPosition(0.5f * w, kNoRoomY * h);
  hint->setScale(m_Sx, m_Sy);
  // Backdrop and text both start hidden, so the screen does not claim that there are no rooms
  // before the answer has arrived.
  hint->setVisible(false);
  m_pNo_Room_Hint = add(std::move(hint), kZ_Labels);

  auto none = engine::LabelTTF::create(g_TEXT.Get_Text(Text_Id::No_Room_Create_One), "Arial", 22, engine::Size{340, 0},
                                       engine::TextAlignH::Center);
  none->setName("m_pLabel_No_Room");
  // In a window 800 high the text is centred at 0.488 * 800 = 390.4, which is 9.6 below the middle
  // of its backdrop.
  none->setPosition(0.5f * w, (kNoRoomY - 0.012f) * h);  // the backdrop's well sits a little low
  none->setScale(m_Sx, m_Sy);
  none->setColor(engine::Color3B{0x40, 0x28, 0x18});
  none->setVisible(false);
  m_pLabel_No_Room = add(std::move(none), kZ_Labels + 1);
}

// Builds the popup once, hidden; Callback_Menu_Create_Room opens it later.
void Scene_Room_list::Build_Create_Popup() {
  auto dark = engine::LayerColor::create(kBlack, kDarkAlpha);
  dark->setName("m_pDark");
  dark->setVisible(false);
  m_pDark = add(std::move(dark), kZ_Dark);

  auto plate = engine::Sprite::create(art::kPopup_Room_Create.picture);
  if (plate->contentSize().width <= 0.f) plate->setContentSize(art::kPopup_Room_Create.cell);
  plate->setName("m_pPopup_Create");
  // Design points here, not fractions of the window: at a scale of 1.5 the plate's position is
  // (360, 615).
  plate->setPosition(kPopupX * m_Sx, kPopupY * m_Sy);
  plate->setScale(m_Sx, m_Sy);
  plate->setVisible(false);
  m_pPopup_Create = add(std::move(plate), kZ_Popup);
  // The touch handler, the back key and List_Waits_For_Popup all ask m_Create whether the popup is
  // open.
  m_Create = Popup(m_pPopup_Create, {m_Sx, m_Sy}, m_pDark);

  // Inside the plate, which carries the screen's scale itself.
  auto menu = Menu_Ex::create();
  menu->setName("Menu_Create_Room");
  menu->Set_Scale_Base(1.f, 1.f);
  menu->setPosition(0, 0);
  m_pMenu_Create = m_pPopup_Create->add(std::move(menu), 1);

  auto close = g_Sheet_Button(art::kBtn_Common_S, Pressed_Right({0, 0}), "Callback_Menu_Create_Room_Quit",
                              [this] { Callback_Menu_Create_Room_Quit(); });
  close->setPosition(kPopupCloseX, kPopupCloseY);
  m_pMenu_Create->addItem(std::move(close));
  auto normal = g_Sheet_Button(art::kRoom_Create_Btn, Pressed_Right({0, 0}), "Callback_Menu_Create_Room_Normal",
                               [this] { Callback_Menu_Create_Room_Normal(); });
  normal->setPosition(kPopupNormalX, kPopupKindY);
  m_pMenu_Create->addItem(std::move(normal));
  auto secret = g_Sheet_Button(art::kRoom_Create_Btn, Pressed_Right({0, 1}), "Callback_Menu_Create_Room_Secret",
                               [this] { Callback_Menu_Create_Room_Secret(); });
  secret->setPosition(kPopupSecretX, kPopupKindY);
  m_pMenu_Create->addItem(std::move(secret));
}

// ---- the list ----

void Scene_Room_list::Clear_List() {
  // Row and join button have different parents, so each is removed from its own; the two labels
  // are children of the row and go with it. This must happen before m_Rooms is cleared, as the
  // pointers are lost then.
  for (Room& room : m_Rooms) {
    if (room.m_pRow) m_pList->removeChild(room.m_pRow);
    if (room.m_pButton) m_pList_Menu->removeChild(room.m_pButton);
  }
  m_Rooms.clear();
  // A new list starts at the top, not at the offset the old one was scrolled to.
  m_Scroll.Reset(0.f);
}

// Appends a copy of source and stores the widgets in that copy. m_Position must already be set,
// because height, title number and row tag come from it. Row n lies n * 74 design points below the
// first: in a window 800 high at scale 1, row 0 is at 616 and row 2 at 616 - 148 = 468.
void Scene_Room_list::Add_Row(const Room& source) {
  m_Rooms.push_back(source);
  // Taken after push_back, since a growing vector may move its elements; nothing below adds to
  // m_Rooms while the reference is in use.
  Room& room = m_Rooms.back();
  const int n = room.m_Position;
  const float x = kRowX * m_Win_Width;
  const float y = kRowY * m_Win_Height - static_cast<float>(n) * kRowStep * m_Sy;

  auto row = engine::Sprite::create(art::kRoom_List_Row.picture);
  if (row->contentSize().width <= 0.f) row->setContentSize(art::kRoom_List_Row.cell);
  row->setName("Row");
  row->setPosition(x, y);
  row->setScale(m_Sx, m_Sy);
  room.m_pRow = m_pList->add(std::move(row), 0, n);

  auto title = engine::LabelTTF::create(g_Fill_Text(g_TEXT.Get_Text(Text_Id::OX_Room_Row_Title), {n + 1}), "Arial", 20);
  title->setName("m_pLabel_Title");
  title->setAnchorPoint({0.f, 0.5f});
  title->setPosition(kRowTitleX, kRowTextY);
  title->setColor(kBlack);
  room.m_pLabel_Title = room.m_pRow->add(std::move(title), 1);

  auto players = engine::LabelTTF::create(
      g_Fill_Text(g_TEXT.Get_Text(Text_Id::OX_Room_Row_Players), {room.m_Players, g_Info.m_OX_Room_Capacity}), "Arial",
      20);
  players->setName("m_pLabel_Players");
  players->setAnchorPoint({0.5f, 0.5f});
  players->setPosition(kRowPlayersX, kRowTextY);
  players->setColor(kBlack);
  room.m_pLabel_Players = room.m_pRow->add(std::move(players), 1);

  auto join = g_Sheet_Button(
      art::kRoom_List_Btn_Join, Pressed_Right({0, 0}), "Callback_Button",
      [this](engine::MenuItem* sender) { Callback_Button(sender); }, room.m_Room);
  join->setPosition(x + kJoinShift * m_Sx, y);
  join->setScale(m_Sx, m_Sy);
  room.m_pButton = static_cast<engine::MenuItem*>(m_pList_Menu->addChild(std::move(join), 0, room.m_Room));
  // Callback_Button finds the room again by this tag, so it must be the room number and not the
  // list position.
  room.m_pButton->setTag(room.m_Room);
}

void Scene_Room_list::Request_List() {
  CHK_Touch_Able(false);
  g_Send_Main_Message(Msg_CS_Room_List{});
}

// The popup is hidden first, because an open one would make the requested list wait in the queue.
// Enable_Menu undoes what Callback_Menu_Create_Room switched off, and Request_List comes last so
// that touch ends up off until the answer.
void Scene_Room_list::Refresh_List() {
  m_Create.Hide();
  Clear_List();
  Enable_Menu();
  Request_List();
}

// ---- touches ----

void Scene_Room_list::onTouchesBegan(const std::vector<engine::Touch>& touches) {
  if (touches.empty() || !Is_Touch_Enable() || m_Create.Is_Open()) return;
  m_Scroll.Began(touches.front().location);
}

// Moves and ends are passed on without the checks made in onTouchesBegan, so a drag under way
// still gets its end when touch is switched off in between.
void Scene_Room_list::onTouchesMoved(const std::vector<engine::Touch>& touches) {
  if (!touches.empty()) m_Scroll.Moved(touches.front().location);
}

void Scene_Room_list::onTouchesEnded(const std::vector<engine::Touch>& touches) {
  // Rooms are joined by their buttons, so a tap needs nothing more here.
  if (!touches.empty()) m_Scroll.Ended(touches.front().location);
}

// Join buttons are switched one by one while m_pList_Menu is left alone: its own state belongs to
// the create popup, which switches it off and has Enable_Menu switch it on.
void Scene_Room_list::Touch_Able(bool enable) {
  Scene_Base::Touch_Able(enable);
  if (m_pMenu) m_pMenu->setEnabled(enable);
  for (Room& room : m_Rooms)
    if (room.m_pButton) room.m_pButton->setEnabled(enable);
}

// ---- buttons ----

void Scene_Room_list::Callback_Button(engine::MenuItem* sender) {
  Play_Click_Sound();
  g_Get_Host().quiz_start();
  if (sender == nullptr) return;
  const int number = sender->tag();
  const auto room =
      std::find_if(m_Rooms.begin(), m_Rooms.end(), [number](const Room& r) { return r.m_Room == number; });
  // The list may have been refilled without this room; then nothing is sent and touch stays as it
  // was.
  if (room == m_Rooms.end()) return;
  CHK_Touch_Able(false);
  // The list position is kept for this side; the server gets the kind and room number instead.
  g_Info.m_Selected_Room = room->m_Position;
  Send_Room_Enter(room->m_Kind, room->m_Room);
}

void Scene_Room_list::Callback_Menu_Create_Room() {
  Play_Click_Sound();
  // Keeps the buttons behind the popup from being pressed. The popup has its own menu,
  // m_pMenu_Create, which is not affected.
  if (m_pMenu) m_pMenu->setEnabled(false);
  if (m_pList_Menu) m_pList_Menu->setEnabled(false);
  m_Create.Open();
}

void Scene_Room_list::Callback_Menu_Create_Room_Normal() {
  Play_Click_Sound();
  m_Create.Hide();
  Msg_CS_Room_Create create;
  create.m_Secret = 0;
  // The place a new room would take at the end of the shown list: with rows 0 to 2 on screen this
  // is 3. The menus stay off until the answer reaches On_Room_Create or On_Room_Enter.
  g_Info.m_Selected_Room = static_cast<int>(m_Rooms.size());
  g_Send_Main_Message(create);
}

void Scene_Room_list::Callback_Menu_Create_Room_Secret() {
  Play_Click_Sound();
  m_Create.Hide();
  Msg_CS_Room_Create create;
  create.m_Secret = 1;
  g_Info.m_Selected_Room = 0;
  g_Send_Main_Message(create);
}

void Scene_Room_list::Callback_Menu_Create_Room_Quit() {
  Play_Click_Sound();
  Refresh_List();
}

// ---- per frame ----

void Scene_Room_list::updateTime_Process(float dt) {
  (void)dt;
  // Handling a list now would rebuild the rows and switch touch on beneath the open popup.
  // Scrolling goes on either way.
  if (!List_Waits_For_Popup()) Packet_Process();
  m_Scroll.Tick(Get_Time_Delta());
}

// ---- leaving ----

void Scene_Room_list::Callback_Menu_Quit() {
  Play_Click_Sound();
  g_Replace_Scene(Scene_Kind::Main);
}

void Scene_Room_list::keyBackClicked() {
  // Touch is off while an answer is awaited, and the back key is ignored for that time too.
  if (!Is_Touch_Enable()) return;
  Play_Click_Sound();
  if (m_Create.Is_Open()) Refresh_List();
  g_Replace_Scene(Scene_Kind::Main);
}
