// Scene_Post: building the screen and its popups, the list rows, the
// list's scrolling, touches, and leaving for the lobby.
#include "lobby/Scene_Post.h"

#include <algorithm>
#include <cstdio>

#include "base/Game_Log.h"
#include "data/GAME_TEXT.h"
#include "data/Global_Keys.h"
#include "data/Player_Info.h"
#include "data/Text_Id.h"
#include "data/Text_Util.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "host/Host.h"
#include "net/Packet_Types.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Post_Codecs.h"
#include "scene/Main_Message_Io.h"
#include "scene/Scene_Registry.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Sheet_Button.h"
#include "widgets/TextField_Ex.h"

namespace {

constexpr const char* kBackgroundPicture = art::kPost_Bg.picture;
constexpr const char* kRowPicture = art::kPost_Row.picture;
constexpr engine::Size kRowSize = art::kPost_Row.cell;

constexpr float kQuitX = 0.89f, kQuitY = 0.93f;
constexpr float kRowX = 0.5f, kRowY = 0.77f;
constexpr float kOpenShift = 162.f;     // design points from a row's centre to its open button
constexpr float kRowTextX = 74.f;       // right of the row's envelope
constexpr float kRowTextWidth = 270.f;  // up to the open button
constexpr float kFooterY1 = 0.085f, kFooterY2 = 0.045f;

constexpr int kZ_Background = 0;
constexpr int kZ_List = 2;
constexpr int kZ_Footer = 3;
constexpr int kZ_Menu = 5;

constexpr engine::Color3B kBlack{0, 0, 0};
constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kMagenta{255, 0, 255};

// The second line of a row by kind and attachment (columns: attachment 1,
// 2, 3, other); 0 = empty. Kinds 3 and 4 say the same whatever is attached.
constexpr int kSecond_Text[6][4] = {
    {0, 0, 0, 0},                                                           // no kind 0
    {Text_Id::Send_N_Gem, Text_Id::Send_N_Gold, Text_Id::Send_N_Heart, 0},  // present from the game
    {Text_Id::Sent_N_Gem, Text_Id::Sent_N_Gold, Text_Id::Sent_N_Heart, 0},  // present from a player
    {Text_Id::Send_Friend_Request, Text_Id::Send_Friend_Request, Text_Id::Send_Friend_Request,
     Text_Id::Send_Friend_Request},  // friend request
    {Text_Id::Sent_A_Message, Text_Id::Sent_A_Message, Text_Id::Sent_A_Message, Text_Id::Sent_A_Message},  // message
    {0, 0, 0, 0},  // other notice
};

// One line left of the open button: a long title is cut there with an
// ellipsis at its own size.
void Fit_Width(engine::LabelTTF* label, float width) {
  label->setHorizontalAlignment(engine::TextAlignH::Left);
  label->setDimensions(engine::Size{width, 0});
  label->setMaxLines(1);
}

}  // namespace

std::unique_ptr<engine::Scene> Scene_Post::scene() { return g_Screen_Scene<Scene_Post>(); }

Scroll_List::Settings Scene_Post::List_Settings(engine::Size win) {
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

Scene_Post::~Scene_Post() {
  // The panel's widgets live in this screen's tree, which goes after it.
  m_pPopup = nullptr;
}

std::string Scene_Post::Row_Title(const Post& post) {
  if (std::string(post.m_Title) != "NULL") return g_Fill_Text(g_TEXT.Get_Text(Text_Id::Text_As_Is), {post.m_Title});
  return g_Fill_Text(g_TEXT.Get_Text(Text_Id::Nick_In_Brackets), {post.m_Nick});
}

std::string Scene_Post::Kind_Line(const Post& post) {
  if (post.m_Kind > 5) return "";
  const int column = (post.m_Attach >= 1 && post.m_Attach <= 3) ? post.m_Attach - 1 : 3;
  const int text = kSecond_Text[post.m_Kind][column];
  return text == 0 ? std::string() : g_Fill_Text(g_TEXT.Get_Text(text), {post.m_Amount});
}

std::string Scene_Post::Row_Second(const Post& post) {
  if (std::string(post.m_Title) != "NULL") return "";
  return Kind_Line(post);
}

std::string Scene_Post::Detail_Text(const Post& post) {
  // A player's present carries no words (a heart comes with the text "0"),
  // and a friend request none at all: the detail says what the post is.
  if (post.m_Kind == 2 || post.m_Text[0] == '\0') return Kind_Line(post);
  return post.m_Text;
}

// ---- entering ----

void Scene_Post::Init() {
  g_List_Scene_ID = g_Scene_List_ID(Scene_Kind::Post);
  setTouchEnabled(true);
  setKeypadEnabled(true);
  Init_Scene();
  m_pPopup = &m_Profile;
  Build_Screen();
  Build_Detail();
  Build_Writing();
  scheduleUpdate([this](float dt) { updateTime_Process(dt); });
  CHK_Touch_Able(false);
  g_Send_Main_Message(Msg_CS_Post_List{});
  g_Get_Host().openInterstitial("Scene_Post");
}

void Scene_Post::Build_Screen() {
  const float w = m_Win_Width;
  const float h = m_Win_Height;

  Add_Background(kBackgroundPicture, kZ_Background);

  auto menu = Menu_Ex::create();
  menu->setName("Menu_Post");
  menu->Set_Scale_Base(m_Sx, m_Sy);
  m_pMenu = add(std::move(menu), kZ_Menu);
  Add_Quit_Button(*m_pMenu, kQuitX * w, kQuitY * h, [this] { Callback_Menu_Quit(); });

  const int footer[] = {Text_Id::Read_Message_Deleted, Text_Id::Messages_Kept_7_Days};
  const float footer_y[] = {kFooterY1, kFooterY2};
  for (int i = 0; i < 2; ++i) {
    auto label = engine::LabelTTF::create(g_TEXT.Get_Text(footer[i]), "Arial", 18);
    label->setPosition(0.5f * w, footer_y[i] * h);
    label->setScale(m_Sx, m_Sy);
    label->setColor(kWhite);  // on the footer's dark band
    add(std::move(label), kZ_Footer);
  }

  auto none = engine::LabelTTF::create(g_TEXT.Get_Text(Text_Id::No_Messages), "Arial", 24);
  none->setName("m_pLabel_No_Post");
  none->setPosition(0.5f * w, 0.5f * h);
  none->setScale(m_Sx, m_Sy);
  none->setColor(kBlack);
  none->setVisible(false);
  m_pLabel_No_Post = add(std::move(none), kZ_Footer);

  auto list = std::make_unique<engine::Node>();
  list->setName("m_pList");
  m_pList = add(std::move(list), kZ_List);
  auto rows_menu = Menu_Ex::create();
  rows_menu->setName("Menu_Post_List");
  rows_menu->Set_Scale_Base(m_Sx, m_Sy);
  rows_menu->Set_Box(2, kDragLow * h, kDragHigh * h);
  m_pList_Menu = m_pList->add(std::move(rows_menu), 1);
  m_Scroll = Scroll_List(List_Settings(engine::Size{w, h}));
  m_Scroll.Attach(m_pList);
  m_Scroll.Set_On_Move([this] { Show_Rows_In_Well(); });
}

// ---- the list ----

void Scene_Post::Clear_List() {
  for (Post& post : m_Posts) {
    if (post.m_pRow) m_pList->removeChild(post.m_pRow);
    if (post.m_pButton) m_pList_Menu->removeChild(post.m_pButton);
  }
  m_Posts.clear();
  m_Scroll.Reset(0.f);
}

void Scene_Post::Add_Row(int n) {
  Post& post = m_Posts[static_cast<std::size_t>(n)];
  const float x = kRowX * m_Win_Width;
  const float y = kRowY * m_Win_Height - static_cast<float>(n) * kRowStep * m_Sy;

  auto row = engine::Sprite::create(kRowPicture);
  if (row->contentSize().width <= 0.f) row->setContentSize(kRowSize);
  row->setName("Row");
  row->setTag(n);
  row->setPosition(x, y);
  row->setScale(m_Sx, m_Sy);
  post.m_pRow = m_pList->add(std::move(row), 0, n);
  post.m_pRow->setTag(n);

  auto title = engine::LabelTTF::create(Row_Title(post), "Arial", 18);
  title->setName("m_pLabel_Title");
  title->setAnchorPoint({0.f, 0.5f});
  title->setPosition(kRowTextX, 48);
  title->setColor(post.m_Kind == 1 ? kMagenta : kBlack);
  post.m_pLabel_Title = post.m_pRow->add(std::move(title), 1);
  Fit_Width(post.m_pLabel_Title, kRowTextWidth);

  auto second = engine::LabelTTF::create(Row_Second(post), "Arial", 16);
  second->setName("m_pLabel_Second");
  second->setAnchorPoint({0.f, 0.5f});
  second->setPosition(kRowTextX, 20);
  second->setColor(kBlack);
  post.m_pLabel_Second = post.m_pRow->add(std::move(second), 1);
  Fit_Width(post.m_pLabel_Second, kRowTextWidth);

  const int id = post.m_Id;
  auto open = g_Sheet_Button(
      art::kPost_Btn_Open, Pressed_Right({0, 0}), "Callback_Post_Read", [this, id] { Callback_Post_Read(id); }, id);
  open->setPosition(x + kOpenShift * m_Sx, y);
  open->setScale(m_Sx, m_Sy);
  post.m_pButton = static_cast<engine::MenuItem*>(m_pList_Menu->addChild(std::move(open), 0, id));
  post.m_pButton->setTag(id);
}

void Scene_Post::Place_Rows() {
  // Fewer rows than the well holds leave a negative m_Scroll_Max: no scrolling.
  m_Scroll.Set_Extent(m_Scroll_Max, 0.f);
  Show_Rows_In_Well();
}

void Scene_Post::Show_Rows_In_Well() {
  // Rows that have scrolled out of the list well are not drawn over the
  // title band or the footer (and cannot be pressed there).
  const float low = kDragLow * m_Win_Height;
  const float high = kDragHigh * m_Win_Height;
  const float offset = m_pList->position().y;
  for (const Post& post : m_Posts) {
    if (post.m_pRow == nullptr) continue;
    const float y = post.m_pRow->position().y + offset;
    const float half = 0.5f * kRowSize.height * m_Sy;
    const bool inside = y - half >= low - 2.f * m_Sy && y + half <= high + 2.f * m_Sy;
    post.m_pRow->setVisible(inside);
    if (post.m_pButton) post.m_pButton->setVisible(inside);
  }
}

// ---- touches ----

void Scene_Post::onTouchesBegan(const std::vector<engine::Touch>& touches) {
  if (touches.empty()) return;
  const engine::Vec2 point = touches.front().location;
  // The panel's own buttons (heart, present) close it without clearing the
  // flag, so a closed panel does not keep the touches from this screen.
  if (!Is_Touch_Enable() && g_PLAYER_INFO.s_Post == 1 && m_Profile.Isvisible()) {
    m_Profile.Touch_Began(point);
    return;
  }
  Touch_Began(point);
  if (!Is_Touch_Enable() || m_pPost_BG->isVisible() || m_pWrite_BG->isVisible()) return;
  m_Scroll.Began(point);
}

void Scene_Post::onTouchesMoved(const std::vector<engine::Touch>& touches) {
  if (!touches.empty()) m_Scroll.Moved(touches.front().location);
}

void Scene_Post::onTouchesEnded(const std::vector<engine::Touch>& touches) {
  // Rows are opened by their buttons, so a tap needs nothing more here.
  if (!touches.empty()) m_Scroll.Ended(touches.front().location);
}

void Scene_Post::Touch_Began(engine::Vec2 point) {
  g_Log("Touch_Began 1");
  if (!m_Composer.Is_Open()) return;
  g_Log("Touch_Began 2");
  if (!m_Composer.Touch_Field(point)) return;
  g_Log("Touch_Began 3");
  g_Log("Touch_Began 4");
}

// ---- touch gating ----

void Scene_Post::Touch_Able(bool enable) {
  if (m_pPost_BG != nullptr && m_pPost_BG->isVisible()) {
    enable = false;
    g_Log("---------- Scene_Post::Touch_Able == m_pPost_BG ----------");
  }
  g_Log(enable ? "---------- bAble == true ----------" : "---------- bAble == false ----------");
  Scene_Base::Touch_Able(enable);
  if (m_pMenu) m_pMenu->setEnabled(enable);
  if (m_pList_Menu) m_pList_Menu->setEnabled(enable);
  for (Post& post : m_Posts)
    if (post.m_pButton) post.m_pButton->setEnabled(enable);
}

// ---- per frame ----

void Scene_Post::updateTime_Process(float dt) {
  (void)dt;
  Packet_Process();
  const float elapsed = Get_Time_Delta();
  m_Scroll.Tick(elapsed);
  if (m_Avatar.Is_Used() && m_pPost_BG->isVisible()) m_Avatar.Process(elapsed);
  if (m_Write_Avatar.Is_Used() && m_pWrite_BG->isVisible()) m_Write_Avatar.Process(elapsed);
  if (m_Profile.Isvisible()) m_Profile.Process(elapsed);
}

// ---- leaving ----

void Scene_Post::Callback_Menu_Quit() {
  Play_Click_Sound();
  g_Get_Host().hideBannerAd();
  Msg_CS_Shop_Out out;
  out.m_Player_Index = g_PLAYER_INFO.m_Player_Index;
  g_Send_Main_Message(out);
  g_Replace_Scene(Scene_Kind::Main);
}

void Scene_Post::keyBackClicked() {
  if (!Is_Touch_Enable()) return;
  Play_Click_Sound();
  g_Get_Host().hideBannerAd();
  g_Replace_Scene(Scene_Kind::Main);
}

void Scene_Post::Post_Refresh() {
  if (g_Replace_Scene(Scene_Kind::Post)) return;
  // No new post box to be had: this one asks for the list again instead.
  Clear_List();
  CHK_Touch_Able(false);
  g_Send_Main_Message(Msg_CS_Post_List{});
}
