// Scene_Post: the detail popup of one post with its buttons, and the
// writing popup that answers a post with a message.
#include <cstdio>
#include <cstring>

#include "base/Game_Log.h"
#include "data/GAME_TEXT.h"
#include "data/Global_Keys.h"
#include "data/Player_Info.h"
#include "data/Text_Id.h"
#include "data/Text_Util.h"
#include "engine/Actions.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "host/Host.h"
#include "lobby/Scene_Post.h"
#include "net/Packet_Types.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Post_Codecs.h"
#include "net/messages/Profile_Codecs.h"
#include "scene/Alarm_Types.h"
#include "scene/Main_Message_Io.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Message_Composer.h"
#include "widgets/Sheet_Button.h"
#include "widgets/TextField_Ex.h"

namespace {

// Shows one post in a detail popup, lets the player answer it from a writing popup, and turns the
// buttons into messages to the server. A row's open button runs Callback_Post_Read, which shows a
// post of kind 1 at once and for other kinds first asks for the sender's profile; Post_Info then
// fills the popup. Both popups are built once, hidden, and refilled for each post. Pressing a
// button shrinks its popup, and the matching _End method does the work afterwards. The steps share
// m_Current_Id (the open post), m_Sender (the last profile) and the dark layer m_pDark.
constexpr const char* kDetailPicture = art::kPopup_Post.picture;
constexpr const char* kPresentPicture = art::kPost_Present.picture;
constexpr const char* kWritePicture = art::kPopup_Post_Write.picture;

constexpr engine::Size kDetailSize = art::kPopup_Post.cell;
constexpr engine::Size kWriteSize = art::kPopup_Post_Write.cell;

// These lie above the layers 0 to 5 that Scene_Post.cpp uses, so the dark layer covers the list
// and its menu while both popups stay in front of it.
constexpr int kZ_Dark = 90;
constexpr int kZ_Detail = 100;
constexpr int kZ_Write = 110;

constexpr engine::Color3B kBlack{0, 0, 0};

// Indexed by Detail_Button, like the columns of kKind_Buttons and the callbacks array in
// Build_Detail. A new or moved button must change in all of them, and in the button sheet, whose
// row is the same index.
const char* const kButtonName[Scene_Post::BTN_COUNT] = {
    "Callback_Post_Profile", "Callback_Post_Reject", "Callback_Post_Accept",
    "Callback_Post_OK",      "Callback_Send_Post",   "Callback_Post_DELETE",
};

// Which buttons a kind offers: profile, reject, accept, OK, reply, collect
// (-1: left as the avatar step set it). Kinds outside 1-5 only close.
constexpr int kKind_Buttons[6][Scene_Post::BTN_COUNT] = {
    {0, 0, 0, 1, 0, 0},   // unknown kind
    {0, 0, 0, 1, -1, 0},  // present from the game
    {1, 0, 0, 1, -1, 0},  // present from a player
    {1, 1, 1, 1, 0, 0},   // friend request
    {1, 0, 0, 1, -1, 1},  // message
    {0, 0, 0, 1, -1, 1},  // other notice
};

// N is deduced from the array, so a plain pointer does not compile here. Longer text is cut to N -
// 1 bytes and the result is always terminated: with N = 256, a 300-byte text keeps its first 255
// bytes.
template <std::size_t N>
void Copy_Text(char (&dst)[N], const std::string& src) {
  std::snprintf(dst, N, "%s", src.c_str());
}

}  // namespace

// ---- building ----

void Scene_Post::Build_Detail() {
  const engine::Vec2 centre{0.5f * m_Win_Width, 0.5f * m_Win_Height};

  auto dark = engine::LayerColor::create(engine::Color3B{0, 0, 0}, 150);
  dark->setName("m_pPost_Dark");
  dark->setVisible(false);
  m_pDark = add(std::move(dark), kZ_Dark);

  auto popup = engine::Sprite::create(kDetailPicture);
  // A sprite that came without a width gets the catalogue's size, because the children below are
  // placed at fixed points inside the popup.
  if (popup->contentSize().width <= 0.f) popup->setContentSize(kDetailSize);
  popup->setName("m_pPost_BG");
  popup->setPosition(centre);
  popup->setScale(m_Sx, m_Sy);
  popup->setVisible(false);
  m_pPost_BG = add(std::move(popup), kZ_Detail);
  // Must follow the add above, since the Popup works on the node pointer that add returns. The
  // scale is the popup's full size on this window.
  m_Detail = Popup(m_pPost_BG, {m_Sx, m_Sy});

  // Makes an empty label inside the popup. Positions are in the popup's own points, so they need
  // no m_Sx or m_Sy: the popup's scale covers its children.
  auto label = [this](const char* name, float size, float x, float y, engine::Vec2 anchor) {
    auto l = engine::LabelTTF::create("", "Arial", size);
    l->setName(name);
    l->setAnchorPoint(anchor);
    l->setPosition(x, y);
    l->setColor(kBlack);
    return m_pPost_BG->add(std::move(l), 2);
  };
  m_pLabel_Greeting = label("m_pLabel_Greeting", 22, 210, 500, {0.5f, 0.5f});
  m_pLabel_Name = label("m_pLabel_Name", 18, 90, 172, {0.5f, 0.5f});
  // Anchored at its left edge so that an amount of any length grows away from the icon at x 212.
  m_pLabel_Attach = label("m_pLabel_Attach", 20, 232, 170, {0.f, 0.5f});
  auto text = engine::LabelTTF::create("", "Arial", 18, engine::Size{190, 240}, engine::TextAlignH::Left,
                                       engine::TextAlignV::Top);
  text->setName("m_pLabel_Text");
  text->setAnchorPoint({0.f, 1.f});
  // The anchor is the top left corner, so the 190 by 240 box spans x 192 to 382 and y 458 down to
  // 218.
  text->setPosition(192, 458);
  text->setColor(kBlack);
  m_pLabel_Text = m_pPost_BG->add(std::move(text), 2);

  auto present = engine::Sprite::create(kPresentPicture);
  present->setName("m_pPresent");
  present->setPosition(90, 345);
  present->setVisible(false);
  m_pPresent = m_pPost_BG->add(std::move(present), 2);

  auto icon = g_Sheet_Sprite(art::kPost_Attach_Icon);
  icon->setName("m_pAttach_Icon");
  icon->setPosition(212, 170);
  icon->setVisible(false);
  m_pAttach_Icon = m_pPost_BG->add(std::move(icon), 2);

  const unsigned char no_items[kItemCount] = {};
  m_Avatar.Init_AVATAR_INFO(m_pPost_BG, 0.9f, 0.9f, 0, no_items, 0);
  m_Avatar.Set_Position(90, 222);  // the feet, on the box's shadow
  m_Avatar.Set_ZOrder(1);

  auto menu = Menu_Ex::create();
  menu->setName("Menu_Post_Detail");
  menu->setPosition(0, 0);
  menu->setContentSize(kDetailSize);
  m_pDetail_Menu = m_pPost_BG->add(std::move(menu), 3);
  using Callback = void (Scene_Post::*)();
  const Callback callbacks[BTN_COUNT] = {&Scene_Post::Callback_Post_Profile, &Scene_Post::Callback_Post_Reject,
                                         &Scene_Post::Callback_Post_Accept,  &Scene_Post::Callback_Post_OK,
                                         &Scene_Post::Callback_Send_Post,    &Scene_Post::Callback_Post_DELETE};
  for (int b = 0; b < BTN_COUNT; ++b) {
    Callback cb = callbacks[b];
    // The member pointer is captured by value because cb and the callbacks array are gone by the
    // time a button is pressed.
    auto item = g_Sheet_Button(art::kPost_Btn, Pressed_Right({0, b}), kButtonName[b], [this, cb] { (this->*cb)(); });
    m_pDetail_Button[b] = static_cast<engine::MenuItem*>(m_pDetail_Menu->addChild(std::move(item)));
  }
}

// The composer builds the plate, field and two buttons from the look; the first lambda adds what
// is special to this screen, the avatar and the name label. Post_Info writes to that label for
// every post, even one that cannot be answered, so this must have run before a post is opened.
void Scene_Post::Build_Writing() {
  Message_Composer::Look look;
  look.plate_picture = kWritePicture;
  look.plate_size = kWriteSize;
  look.plate_name = "m_pWrite_BG";
  look.position = {0.5f * m_Win_Width, 0.5f * m_Win_Height};
  look.scale = {m_Sx, m_Sy};
  look.area_name = "Field_Area_Post";
  look.field_name = "TextField_Post";
  look.placeholder = g_TEXT.Get_Text(Text_Id::Enter_Text);
  look.ink = kBlack;
  look.limit_at_build = true;
  look.menu_name = "Menu_Post_Write";
  look.menu_size = kWriteSize;
  look.button_sheet = art::kPost_Btn_Write;
  look.cancel_states = Pressed_Right({0, 0});
  look.send_states = Pressed_Right({0, 1});
  m_Composer.Build(
      *this, kZ_Write, look, this,
      [this](engine::Sprite* plate) {
        const unsigned char no_items[kItemCount] = {};
        m_Write_Avatar.Init_AVATAR_INFO(plate, 0.55f, 0.55f, 0, no_items, 0);
        m_Write_Avatar.Set_Position(80, 260);
        m_Write_Avatar.Set_ZOrder(1);

        auto name = engine::LabelTTF::create("", "Arial", 22);
        name->setName("m_pLabel_Write_Name");
        name->setAnchorPoint({0.f, 0.5f});
        name->setPosition(150, 330);
        name->setColor(kBlack);
        m_pLabel_Write_Name = plate->add(std::move(name), 2);
      },
      [this] { Callback_Post_Cancle(); }, [this] { Callback_Post_Send_Post(); });
  // Hide_Detail and onTouchesBegan use this pointer without a null check.
  m_pWrite_BG = m_Composer.Get_Plate();
  m_pField = m_Composer.Get_Field();
}

// ---- the detail ----

int Scene_Post::Find_Post(int post_id) const {
  // A collected post has the id -1, as has m_Current_Id before a post is opened. Without this test
  // such an id could match a collected row.
  if (post_id < 0) return -1;
  for (std::size_t i = 0; i < m_Posts.size(); ++i)
    if (m_Posts[i].m_Id == post_id) return static_cast<int>(i);
  return -1;
}

// Applies the table row of the kind, then the attachment, then places whatever is visible.
// Example: kind 2 with attachment 1 shows profile, OK and reply, and the attachment adds collect,
// which makes four buttons in two rows.
void Scene_Post::Show_Detail_Buttons(unsigned char kind, unsigned char attach) {
  const int row = (kind >= 1 && kind <= 5) ? kind : 0;
  for (int b = 0; b < BTN_COUNT; ++b) {
    const int shown = kKind_Buttons[row][b];
    // A negative entry leaves the reply button as Post_Info has just set it, so that step must
    // come before this call.
    if (shown >= 0) m_pDetail_Button[b]->setVisible(shown == 1);
  }
  // Overrides the table's 0 for collect: presents offer it only when something is attached, while
  // kinds 4 and 5 have it either way.
  if (attach >= 1 && attach <= 3) m_pDetail_Button[BTN_COLLECT]->setVisible(true);
  Layout_Detail_Buttons();
}

void Scene_Post::Layout_Detail_Buttons() {
  // Up to three in one row; four in two rows of two.
  std::vector<engine::MenuItem*> shown;
  for (engine::MenuItem* b : m_pDetail_Button)
    if (b->isVisible()) shown.push_back(b);
  // With no visible button this is 0, and the return below keeps it from being used as a divisor.
  const std::size_t per_row = shown.size() <= 3 ? shown.size() : 2;
  if (per_row == 0) return;
  const std::size_t rows = (shown.size() + per_row - 1) / per_row;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const std::size_t r = i / per_row;
    const std::size_t in_row = std::min(per_row, shown.size() - r * per_row);
    const float gap = 130.f;
    // Centres each row on x 210. Three buttons stand at 80, 210 and 340 with y 70; four stand at
    // 145 and 275, with y 100 for the first pair and 42 for the second.
    const float x = 210.f + (static_cast<float>(i % per_row) - 0.5f * static_cast<float>(in_row - 1)) * gap;
    const float y = rows == 1 ? 70.f : (r == 0 ? 100.f : 42.f);
    shown[i]->setPosition(x, y);
  }
}

void Scene_Post::Post_Info(int position) {
  if (position < 0 || position >= static_cast<int>(m_Posts.size())) {
    g_Log("Scene_Post Post_Info: no post at position %d", position);
    // Callback_Post_Read turns touches off before it asks for a profile, so giving up here has to
    // turn them on again.
    CHK_Touch_Able(true);
    return;
  }
  const Post& post = m_Posts[static_cast<std::size_t>(position)];
  // 1. texts and the reply target
  m_pLabel_Greeting->setString(g_Fill_Text(g_TEXT.Get_Text(Text_Id::Hi_Nick), {g_PLAYER_INFO.m_Nick}));
  m_pLabel_Name->setString(post.m_Nick);
  m_pLabel_Write_Name->setString(post.m_Nick);
  m_pLabel_Text->setString(Detail_Text(post));
  // Taken from the last profile, not from the post, so m_Sender must already describe this sender
  // when a reply is offered. Kind 1 asks for no profile, but its reply button is hidden below.
  m_Reply_Target = m_Sender.m_Index;
  // 2. the sender's avatar, or the present box for the game's posts
  m_Avatar.Set_Gender(m_Sender.m_Gender);
  m_Avatar.Set_Avatar(m_Sender.m_Items);
  m_Avatar.Set_Feel(m_Sender.m_Feel, false);
  // Masking out bit 4 makes this true for kinds 1 and 5 only: 5 & ~4 is 1, while 4 gives 0 and 2
  // and 3 stay as they are.
  if ((post.m_Kind & ~4) == 1) {
    m_Avatar.Set_Visible(false);
    m_pPresent->setVisible(true);
    m_pDetail_Button[BTN_REPLY]->setVisible(false);
    g_Get_Host().present_end();
  } else {
    m_Avatar.Set_Visible(true);
    m_pPresent->setVisible(false);
    m_pDetail_Button[BTN_REPLY]->setVisible(true);
  }
  // 3. and 4. buttons and the attachment line
  if (post.m_Attach >= 1 && post.m_Attach <= 3) {
    // Relies on the three amount texts having consecutive ids and on the icons having the same
    // order: attachment 2 takes the first id plus 1 and icon cell 1.
    m_pLabel_Attach->setString(
        g_Fill_Text(g_TEXT.Get_Text(Text_Id::Gem_Amount_First + post.m_Attach - 1), {post.m_Amount}));
    m_pAttach_Icon->setTextureRect(art::kPost_Attach_Icon.Cell(post.m_Attach - 1, 0));
    m_pLabel_Attach->setVisible(true);
    m_pAttach_Icon->setVisible(true);
  } else {
    m_pLabel_Attach->setVisible(false);
    m_pAttach_Icon->setVisible(false);
  }
  Show_Detail_Buttons(post.m_Kind, post.m_Attach);
  // 5. the popup grows in; the list below takes no input
  m_pDark->setVisible(true);
  m_Detail.Open();
  CHK_Touch_Able(false);
}

// The dark layer is shared, so it stays on while the writing popup is still visible.
void Scene_Post::Hide_Detail() {
  m_Detail.Hide();
  m_pDark->setVisible(m_pWrite_BG->isVisible());
}

// Takes down both popups and the dark layer whatever was open. Only the value 1 gives touches
// back; any other leaves them off.
void Scene_Post::Close(int enable) {
  Hide_Detail();
  m_Composer.Hide();
  m_pDark->setVisible(false);
  CHK_Touch_Able(enable == 1);
}

// The work waits in `end` until the popup has shrunk, so an _End method must hide the popup and
// settle the touch state itself.
void Scene_Post::Close_Popup(Popup& popup, void (Scene_Post::*end)()) {
  Play_Click_Sound();
  popup.Close([this, end] { (this->*end)(); });
}

// ---- the list's open button ----

void Scene_Post::Callback_Post_Read(int post_id) {
  Play_Click_Sound();
  const int position = Find_Post(post_id);
  if (position < 0) {
    g_Log("Scene_Post Callback_Post_Read: no post %d", post_id);
    return;
  }
  // Set only once the post is known to exist; the collect, reject, accept and profile steps all
  // look back to this id.
  m_Current_Id = post_id;
  const Post& post = m_Posts[static_cast<std::size_t>(position)];
  if (post.m_Kind == 1) {
    Post_Info(position);
    return;
  }
  // Touches stay off while the profile is awaited, so no second post can be opened and change
  // m_Current_Id in between.
  CHK_Touch_Able(false);
  Msg_CS_Profile m;
  m.m_Echo = post.m_Kind;
  m.m_Player_Index = post.m_Sender;
  g_Send_Main_Message(m);
}

// ---- the detail's buttons ----

void Scene_Post::Callback_Post_OK() { Close_Popup(m_Detail, &Scene_Post::Callback_Post_OK_End); }
void Scene_Post::Callback_Post_DELETE() { Close_Popup(m_Detail, &Scene_Post::Callback_Post_DELETE_End); }
void Scene_Post::Callback_Post_Reject() { Close_Popup(m_Detail, &Scene_Post::Callback_Post_Reject_End); }
void Scene_Post::Callback_Post_Accept() { Close_Popup(m_Detail, &Scene_Post::Callback_Post_Accept_End); }
void Scene_Post::Callback_Post_Profile() { Close_Popup(m_Detail, &Scene_Post::Callback_Post_Profile_End); }
void Scene_Post::Callback_Send_Post() { Close_Popup(m_Detail, &Scene_Post::Callback_Send_Post_End); }

void Scene_Post::Callback_Post_OK_End() {
  Hide_Detail();
  // Has to follow Hide_Detail: Touch_Able turns a true into false for as long as m_pPost_BG is
  // visible.
  CHK_Touch_Able(true);
}

// Collecting is a read request for the open post. Post_Read switches touches off again, so they
// end up off until the server has answered.
void Scene_Post::Callback_Post_DELETE_End() {
  Hide_Detail();
  CHK_Touch_Able(true);
  Post_Read(m_Current_Id);
}

// Rejecting sends no refusal of its own: it reads the post like collecting does, and reading
// deletes it on the server.
void Scene_Post::Callback_Post_Reject_End() { Callback_Post_DELETE_End(); }

void Scene_Post::Post_Read(int post_id) {
  Hide_Detail();
  CHK_Touch_Able(false);
  Msg_CS_Post_Read m;
  m.m_Post_Id = post_id;
  g_Send_Main_Message(m);
}

void Scene_Post::Callback_Post_Accept_End() {
  Hide_Detail();
  CHK_Touch_Able(false);
  // The list is full at 100 friends: a count of 99 still goes through, 100 brings the box and
  // sends nothing.
  if (g_PLAYER_INFO.m_Friend_List.m_Count > 99) {
    Call_Alarm_Box(ALARM_TYPE_CHK, g_TEXT.Get_Text(Text_Id::Friend_List_Full), kAlarmFontSize);
    return;
  }
  const int position = Find_Post(m_Current_Id);
  if (position < 0) {
    g_Log("Scene_Post Callback_Post_Accept: no post %d", m_Current_Id);
    CHK_Touch_Able(true);
    return;
  }
  const Post& post = m_Posts[static_cast<std::size_t>(position)];
  Msg_CS_Friend_Invate_Answer m;
  m.m_Answer = 1;
  m.m_Sender = post.m_Sender;
  m.m_Nick = post.m_Nick;
  // The id and nick come from the post, but gender, level and wear come from the profile requested
  // when the post was opened. The copy below takes sizeof m_Wear bytes, which must not exceed the
  // kItemCount (7) bytes of m_Items.
  m.m_Gender = m_Sender.m_Gender;
  m.m_Level = m_Sender.m_Iq;
  std::memcpy(m.m_Wear, m_Sender.m_Items, sizeof m.m_Wear);
  g_Send_Main_Message(m);
}

void Scene_Post::Callback_Post_Profile_End() {
  Hide_Detail();
  m_pDark->setVisible(false);
  // With this at 1, touches disabled and the panel visible, onTouchesBegan hands touches to
  // m_Profile instead of the list, so the flag and the CHK_Touch_Able(false) below belong
  // together.
  g_PLAYER_INFO.s_Post = 1;
  g_Log("g_PLAYER_INFO.s_Post : %d", g_PLAYER_INFO.s_Post);
  CHK_Touch_Able(false);
  // A reference to the member, not a local copy, so the nick, status and item arrays passed on are
  // still there after this method returns.
  const Sender& s = m_Sender;
  m_Profile.Init_Profile({.owner = this,
                          .screen = {m_Win_Width, m_Win_Height},
                          .sx = m_Sx,
                          .sy = m_Sy,
                          .mode = Scene_Profile::MODE_POST,
                          .post_id = m_Current_Id,
                          .player_index = s.m_Index,
                          .gender = s.m_Gender,
                          .age = s.m_Age,
                          .area1 = s.m_Area1,
                          .area2 = s.m_Area2,
                          .iq = s.m_Iq,
                          .grade = s.m_Grade,
                          .wins = s.m_Wins,
                          .nick = s.m_Nick,
                          .feel = s.m_Feel,
                          .status = s.m_Status,
                          .items = s.m_Items,
                          .levels = s.m_Levels});
}

void Scene_Post::Callback_Send_Post_End() {
  g_Get_Host().memo_start();
  Hide_Detail();
  m_Write_Avatar.Set_Gender(m_Sender.m_Gender);
  m_Write_Avatar.Set_Avatar(m_Sender.m_Items);
  m_Write_Avatar.Set_Feel(m_Sender.m_Feel, false);
  // Hide_Detail has just switched the dark layer off, because the writing popup is not visible
  // yet.
  m_pDark->setVisible(true);
  m_Composer.Open();
  CHK_Touch_Able(false);
}

// ---- the writing popup ----

void Scene_Post::Callback_Post_Cancle() { Close_Popup(m_Composer.Get_Popup(), &Scene_Post::Callback_Post_Cancle_End); }
void Scene_Post::Callback_Post_Send_Post() {
  Close_Popup(m_Composer.Get_Popup(), &Scene_Post::Callback_Post_Send_Post_End);
}

void Scene_Post::Callback_Post_Cancle_End() {
  // Lets go of the keyboard before the plate that holds the field disappears.
  m_pField->detachWithIME();
  m_pWrite_BG->setVisible(false);
  m_pDark->setVisible(false);
  CHK_Touch_Able(true);
}

void Scene_Post::Callback_Post_Send_Post_End() {
  m_pField->detachWithIME();
  m_pWrite_BG->setVisible(false);
  m_pDark->setVisible(false);
  g_PLAYER_INFO.s_Post = 0;
  char text[kTextSize];
  Copy_Text(text, m_pField->string());
  // The check masks a copy: a refused text stays in the field as typed.
  if (Message_Composer::Has_Banned_Word(text)) {
    Call_Alarm_Box(ALARM_TYPE_CHK, g_Fill_Text(g_TEXT.Get_Text(Text_Id::Banned_Word_In), {""}).c_str(), kAlarmFontSize);
    return;
  }
  // Reached only by accepted text. Zero keeps touches off while the server's answer is awaited.
  Close(0);
  Msg_CS_Post_Write m;
  m.m_Kind = WIRE_POST_KIND_MESSAGE;
  // The target was fixed by Post_Info when the post was opened. The text sent is the checked
  // buffer, at most 255 bytes, not the field's own string.
  m.m_Recipient = m_Reply_Target;
  m.m_Text = text;
  g_Send_Main_Message(m);
}
