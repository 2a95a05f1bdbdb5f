/*
 * Shows one player's profile card over an owning scene and carries out its buttons: hearts, friend
 * requests, presents, written messages and team play. Init_Profile has to come first: it attaches
 * to the owner, stores the player's data, builds the nodes if there are none yet and otherwise
 * refills them. Close only hides them, so the stored player index and nickname still serve the
 * requests sent after it. Process animates the avatars and counts down the cool-downs kept in
 * g_PLAYER_INFO, also while the card is hidden. Packets are not handled here, so replies are left
 * to the owner.
 */
#include "lobby/Scene_Profile.h"

#include <cstdio>
#include <cstring>

#include "base/Game_Log.h"
#include "data/Area_Tables.h"
#include "data/GAME_TEXT.h"
#include "data/Global_Keys.h"
#include "data/Info.h"
#include "data/Player_Info.h"
#include "data/Present_Info.h"
#include "data/Text_Id.h"
#include "engine/Actions.h"
#include "engine/Image.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "host/Host.h"
#include "lobby/Push_Web.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Post_Codecs.h"
#include "scene/Alarm_Types.h"
#include "scene/Main_Message_Io.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Message_Composer.h"
#include "widgets/Sheet_Button.h"
#include "widgets/TextField_Ex.h"

#include <SDL.h>

namespace {

constexpr float kProfile_Nick_Width = 210.f;    // inside the info plate's rows
constexpr float kProfile_Status_Width = 190.f;  // inside the bubble's body (216 wide)

// Which buttons each mode offers: heart, invite, delete, present, message.
constexpr bool kShown[5][5] = {
    {true, true, false, false, true},     // OX room
    {true, false, true, true, true},      // friend strip
    {true, false, false, true, true},     // post box
    {false, false, false, false, false},  // own profile
    {true, true, false, false, true},     // quiz rooms
};

// Fractions are cut off, so 125.9 seconds gives 02:05 and the last part second shows 00:00 while
// the cool-down still runs. Minutes do not roll over into hours: 3600 seconds gives 60:00.
std::string Minutes_Seconds(float seconds) {
  const int whole = static_cast<int>(seconds);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
  return text;
}

// Cuts the text to capacity - 1 bytes and always ends it with a zero. The source is passed as an
// argument, not as the format, so a percent sign in a nickname is copied as it is. It becomes a
// std::string on the way in, so a null pointer must not be passed.
void Copy_Text(char* dst, size_t capacity, const std::string& src) { std::snprintf(dst, capacity, "%s", src.c_str()); }

}  // namespace

// The same picture serves both states of the item. The menu owns the item once it is moved in;
// m_pButton keeps a plain pointer that is good only as long as the menu lives. The click handler
// captures this, so the profile object has to outlive the menu.
void Scene_Profile::Add_Button(Button b, const char* name, const Art_Sheet& picture, void (Scene_Profile::*cb)(),
                               float x, float y) {
  auto item = engine::MenuItemImage::create(picture.picture, picture.picture, [this, cb](engine::MenuItem*) {
    Play_Click_Sound();
    (this->*cb)();
  });
  item->setName(name);
  item->setPosition(x, y);
  m_pButton[b] = static_cast<engine::MenuItem*>(m_pMenu->addChild(std::move(item)));
}

// The dark layer and the card are siblings under the owner, which lets the dark layer change its
// depth alone. The labels, bubble and menu hang below the card, so they use its unscaled
// coordinates from the lower left corner and follow its scale and visibility.
void Scene_Profile::Create_Panel() {
  m_pDark = static_cast<engine::LayerColor*>(
      m_pOwner->addChild(engine::LayerColor::create(engine::Color3B{0, 0, 0}, 200), kZ_Dark));
  m_pDark->setName("Profile_Dark");
  m_pPanel =
      static_cast<engine::Sprite*>(m_pOwner->addChild(engine::Sprite::create(art::kPopup_Profile.picture), kZ_Panel));
  m_pPanel->setName("Profile_Panel");
  m_pPanel->setAnchorPoint({0, 0});
  m_pPanel->setScale(m_Sx_Owner, m_Sy_Owner);

  auto label = [this](float size, float x, float y, engine::Color3B color = engine::Color3B{255, 255, 255}) {
    auto* l = static_cast<engine::LabelTTF*>(m_pPanel->addChild(engine::LabelTTF::create("", "Arial", size), 1));
    l->setPosition(x, y);
    l->setColor(color);
    return l;
  };
  m_pNick = label(16, 300, 700);
  // A long nickname stays on its line of the info plate, cut with an ellipsis.
  m_pNick->setDimensions(engine::Size{kProfile_Nick_Width, 0});
  m_pNick->setMaxLines(1);
  m_pAge = label(16, 300, 670);
  m_pArea = label(13, 300, 640);
  m_pIq = label(16, 300, 610);
  m_pWins = label(16, 300, 580);
  m_pGrade = label(16, 300, 550);
  m_pBubble = static_cast<engine::Sprite*>(m_pPanel->addChild(engine::Sprite::create(art::kProfile_Bubble.picture), 1));
  m_pBubble->setPosition(300, 462);
  m_pStatus = static_cast<engine::LabelTTF*>(m_pBubble->addChild(engine::LabelTTF::create("", "Arial", 20), 1));
  m_pStatus->setColor(engine::Color3B{0, 0, 0});
  m_pStatus->setPosition(132, 33);  // the middle of the bubble's body, above its tail
  // One line clear of the body's rims; a longer status ends in an ellipsis.
  m_pStatus->setDimensions(engine::Size{kProfile_Status_Width, 0});
  m_pStatus->setMaxLines(1);
  for (int i = 0; i < kCategoryCount; ++i) {
    // Two columns either side of the plate's divider; the longest category
    // name still ends before its bonus.
    const float x = (i % 2 == 0) ? 95.f : 318.f;
    // Even categories go left, odd ones right, and each pair moves down 30. Category 3 gets x =
    // 318 and y = 380 - 30 * 1 = 350, with its bonus at x = 430.
    const float y = 380.f - 30.f * static_cast<float>(i / 2);
    auto* name = label(16, x, y);
    // The category names must have consecutive text ids, in the same order as the levels array.
    name->setString(g_TEXT.Get_Text(Text_Id::Category_First + i));
    m_pBonus[i] = label(18, x + 112.f, y);
  }
  m_pItem_Level = label(18, 240, 280);
  m_pHint = label(18, 240, 240, engine::Color3B{0, 0, 0});
  m_pHint->setString(g_TEXT.Get_Text(Text_Id::Item_Level_Raises_Bonus));

  m_pMenu = static_cast<Menu_Ex*>(m_pPanel->addChild(Menu_Ex::create(), 2));
  m_pMenu->setPosition(0, 0);
  Add_Button(BTN_CLOSE, "Callback_Close", art::kProfile_Btn_Close, &Scene_Profile::Callback_Close, 440, 740);
  Add_Button(BTN_HEART, "Callback_Send_Heart", art::kProfile_Btn_Heart, &Scene_Profile::Callback_Send_Heart, 80, 160);
  Add_Button(BTN_INVITE, "Callback_Invite_Friend", art::kProfile_Btn_Friend, &Scene_Profile::Callback_Invite_Friend,
             240, 160);
  // Delete sits on the same spot as invite. This works because no row of kShown turns both on; a
  // new mode must keep to that.
  Add_Button(BTN_DELETE, "Callback_Delete_Friend", art::kProfile_Btn_Delete, &Scene_Profile::Callback_Delete_Friend,
             240, 160);
  Add_Button(BTN_PRESENT, "Callback_Send_Present", art::kProfile_Btn_Present, &Scene_Profile::Callback_Send_Present,
             320, 160);
  Add_Button(BTN_MESSAGE, "Callback_Send_Post", art::kProfile_Btn_Message, &Scene_Profile::Callback_Send_Post, 400,
             160);
  Add_Button(BTN_COUPLE, "Callback_Couple_Invite", art::kProfile_Btn_Couple, &Scene_Profile::Callback_Couple_Invite,
             160, 160);
  m_pHeart_Icon =
      static_cast<engine::Sprite*>(m_pPanel->addChild(engine::Sprite::create(art::kProfile_Timer.picture), 3));
  m_pHeart_Icon->setPosition(60, 120);
  m_pHeart_Timer = label(14, 95, 120);
  m_pCouple_Icon =
      static_cast<engine::Sprite*>(m_pPanel->addChild(engine::Sprite::create(art::kProfile_Timer.picture), 3));
  m_pCouple_Icon->setPosition(140, 120);
  m_pCouple_Timer = label(14, 175, 120);
}

// The avatar is made from m_Gender and m_Items, so Init_Profile has to store those before calling
// this. The memo is built once and reused for later players.
void Scene_Profile::Create_Writing() {
  Message_Composer::Look look;
  look.plate_picture = art::kPopup_Memo.picture;
  look.plate_name = "Profile_Writing";
  look.position = {240 * m_Sx_Owner, 400 * m_Sy_Owner};
  look.area_name = "Profile_Field_Area";
  look.field_name = "TextField_Message";
  look.placeholder = g_TEXT.Get_Text(Text_Id::Enter_Text);
  // The common button sheet has one row per button (Alarm_Button).
  look.button_sheet = art::kBtn_Common;
  look.cancel_states = One_Cell({0, ALARM_BUTTON_NO});
  look.send_states = One_Cell({0, ALARM_BUTTON_OK});
  m_Composer.Build(
      *m_pOwner, kZ_Writing, look, m_pOwner,
      [this](engine::Sprite* plate) {
        // Children sit relative to the memo's lower left corner (its layout:
        // avatar at the upper left, the field plate in the middle, the
        // buttons below).
        m_Writing_Avatar.Init_AVATAR_INFO(plate, m_Sx_Owner * 0.6f, m_Sy_Owner * 0.6f, m_Gender, m_Items.data(), 0);
        m_Writing_Avatar.Set_Position(80, 260);
      },
      [this] { Callback_Post_Cancle(); }, [this] { Callback_Post_Send_Post(); });
  // Plain pointers to the composer's nodes: the plate's visibility is what Is_Writing reports, and
  // the field supplies the text to send.
  m_pWriting = m_Composer.Get_Plate();
  m_pField = m_Composer.Get_Field();
  m_pField_Area = m_Composer.Get_Field_Area();
}

// If Attach refuses, nothing else changes. The order of the steps matters: the stored data feeds
// the avatars, the buttons' visibility decides whether a cool-down is shown, and enabling the
// buttons has to come before the cool-downs disable some again.
void Scene_Profile::Init_Profile(const Profile_Record& r) {
  if (!Attach(r.owner, r.sx, r.sy)) return;
  const float sx = r.sx;
  const float sy = r.sy;
  const unsigned char mode = r.mode;
  const unsigned char gender = r.gender;
  const unsigned char age = r.age;
  const unsigned char feel = r.feel;
  const unsigned char* levels = r.levels;
  // 1. what the panel shows and acts on
  m_Mode = mode;
  m_Post_Id = r.post_id;
  m_Player_Index = r.player_index;
  Copy_Text(m_Nick, sizeof m_Nick, r.nick);
  m_Gender = gender;
  m_Age = age;
  m_Iq = r.iq;
  // Without an item array every part becomes 0, so nothing stays behind from the player shown
  // before.
  for (int i = 0; i < kItemCount; ++i) m_Items[i] = r.items ? r.items[i] : 0;
  m_Feel = feel;
  Copy_Text(m_Status, sizeof m_Status, r.status);
  // Lets a picture reply be shown again; getFBProfilePic drops its picture while this is not 0.
  g_PLAYER_INFO.m_Picture_Cancel = 0;
  // The player's own card stores 0 here. Callback_Couple_Invite sends this value as the player
  // being asked.
  g_PLAYER_INFO.m_Other_Player = (r.player_index == g_PLAYER_INFO.m_Player_Index) ? 0 : r.player_index;

  // 2. dark layer and card
  if (m_pDark == nullptr) {
    Create_Panel();
  } else {
    // Writing a message moves the dark layer to kZ_Dark_Writing, and Close hides the memo without
    // moving it back, so a reused card restores the depth here.
    m_pOwner->reorderChild(m_pDark, kZ_Dark);
  }
  m_pDark->setVisible(true);
  m_pPanel->setVisible(true);
  // The owning scene's touch gating asks the panel node itself whether it shows.
  setVisible(true);

  // 3. avatar
  if (!m_Avatar.Is_Used()) {
    m_Avatar.Init_AVATAR_INFO(m_pPanel, sx * 0.9f, sy * 0.9f, gender, m_Items.data(), 1);
    m_Avatar.Set_Position(100, 408);  // on the stage left of the status bubble
    m_Avatar.Set_ZOrder(1);
    m_Avatar.Set_Pet_Position(90, 110);
  } else {
    // A reused avatar keeps its nodes and takes only the new gender and items.
    m_Avatar.Set_Gender(gender);
    m_Avatar.Set_Avatar(m_Items.data());
  }
  m_Avatar.Set_Feel(feel, false);

  // 4. labels
  m_pNick->setString(m_Nick);
  // The age stands for the start of a ten-year band: 30 is shown as "Umur 30~39".
  if (age >= 10 && age <= 60 && age % 10 == 0) {
    char text[32];
    std::snprintf(text, sizeof text, "Umur %d~%d", age, age + 9);
    m_pAge->setString(text);
  }
  {
    char text[160];
    const char* a1 = g_Get_Area_1(r.area1);
    // The second area is looked up inside the first, so it needs both numbers. A name that is not
    // found becomes an empty line instead of a null passed to the format.
    const char* a2 = g_Get_Area_2(r.area1, r.area2);
    std::snprintf(text, sizeof text, "%s\n%s", a1 ? a1 : "", a2 ? a2 : "");
    m_pArea->setString(text);
  }
  {
    char text[64];
    std::snprintf(text, sizeof text, "%d", r.iq);
    m_pIq->setString(text);
    // The translated text is itself the format string, so every language's version must hold
    // exactly one integer placeholder. The item level text below has the same need.
    std::snprintf(text, sizeof text, g_TEXT.Get_Text(Text_Id::N_Wins), static_cast<int>(r.wins));
    m_pWins->setString(text);
  }
  const Grade_Info* g = g_Info.Get_Grade(r.grade, nullptr);
  m_pGrade->setString(g ? g_TEXT.Get_Text(g->m_Name_Text) : "");
  m_pStatus->setString(m_Status);
  // The bubble outlives a closed card, so without this each opening would add another endless
  // pulse on top of the last. The scale is reset so that the new pulse starts from full size.
  m_pBubble->stopAllActions();
  m_pBubble->setScale(1.f);
  m_pBubble->runAction(
      engine::RepeatForever(engine::Sequence({engine::ScaleTo(1.f, 0.95f), engine::ScaleTo(0.5f, 1.05f)})));

  // 5. category bonuses: each category counts its own part and the pet
  int sum = 0;
  for (int i = 0; i < kCategoryCount; ++i) {
    // Level 1 adds nothing, and without levels every part counts as 1. A part at level 3 with a
    // pet at level 2 gives (3 - 1) + (2 - 1) = +3. The pet's share is added in each category, so
    // it enters the total kCategoryCount times.
    const int li = levels ? levels[i] : 1;
    const int pet = levels ? levels[AVATAR_PET_PART] : 1;
    const int bonus = (li - 1) + (pet - 1);
    sum += bonus;
    char text[16];
    std::snprintf(text, sizeof text, "+%d", bonus);
    m_pBonus[i]->setString(text);
  }
  {
    char text[64];
    std::snprintf(text, sizeof text, g_TEXT.Get_Text(Text_Id::Item_Level), sum);
    m_pItem_Level->setString(text);
  }

  // 6. buttons by mode
  const int row = mode < 5 ? static_cast<int>(mode) : static_cast<int>(MODE_OWN);
  m_pButton[BTN_HEART]->setVisible(kShown[row][0]);
  m_pButton[BTN_INVITE]->setVisible(kShown[row][1]);
  m_pButton[BTN_DELETE]->setVisible(kShown[row][2]);
  m_pButton[BTN_PRESENT]->setVisible(kShown[row][3]);
  m_pButton[BTN_MESSAGE]->setVisible(kShown[row][4]);
  // Team play is asked from the lobby only (a friend's card): the server
  // refuses players who are in a room, and the rooms have their own hearts.
  m_pButton[BTN_COUPLE]->setVisible(row == MODE_FRIEND);
  m_pHint->setVisible(row == MODE_OWN);

  // 8 (before 7, so the cool-downs' disabling is not undone). popup, input, present
  if (m_pWriting == nullptr) Create_Writing();
  Touch_Able(true);
  g_PRESENT_INFO.Reset();

  // 7. cool-downs
  Show_Cool_Down(g_PLAYER_INFO.m_Heart_Gift_Time, BTN_HEART, m_pHeart_Icon, m_pHeart_Timer);
  Show_Cool_Down(g_PLAYER_INFO.s_fCouple_Time_Respawn, BTN_COUPLE, m_pCouple_Icon, m_pCouple_Timer);
}

// Only ever disables the button; it relies on Touch_Able(true) having enabled it just before. The
// visibility must be set already too, because a hidden button gets no timer even while its
// cool-down runs.
void Scene_Profile::Show_Cool_Down(float seconds, Button b, engine::Sprite* icon, engine::LabelTTF* label) {
  if (seconds > 0.f && m_pButton[b]->isVisible()) {
    m_pButton[b]->setEnabled(false);
    icon->setVisible(true);
    label->setVisible(true);
    label->setString(Minutes_Seconds(seconds));
  } else {
    icon->setVisible(false);
    label->setVisible(false);
  }
}

// The seconds are a reference into g_PLAYER_INFO, so the countdown belongs to the player and not
// to the card being shown.
void Scene_Profile::Run_Cool_Down(float& seconds, float dt, Button b, engine::Sprite* icon, engine::LabelTTF* label) {
  if (seconds <= 0.f) return;
  seconds -= dt;
  // Stopping at exactly 0 makes the comparison below dependable: 0.4 seconds left and a step of
  // 0.5 end at 0, not -0.1. The finishing branch then runs once, since the next call returns at
  // the top.
  if (seconds < 0.f) seconds = 0.f;
  // The time has to run before the first card is built, but the icon, label and button exist only
  // together with the panel.
  if (m_pPanel == nullptr) return;
  label->setString(Minutes_Seconds(seconds));
  if (seconds == 0.f) {
    icon->setVisible(false);
    label->setVisible(false);
    m_pButton[b]->setEnabled(true);
  }
}

void Scene_Profile::Process(float dt) {
  // Each avatar is checked because the frame step may come before Init_Profile has set it up.
  if (m_Avatar.Is_Used()) m_Avatar.Process(dt);
  if (m_Writing_Avatar.Is_Used()) m_Writing_Avatar.Process(dt);
  Run_Cool_Down(g_PLAYER_INFO.m_Heart_Gift_Time, dt, BTN_HEART, m_pHeart_Icon, m_pHeart_Timer);
  Run_Cool_Down(g_PLAYER_INFO.s_fCouple_Time_Respawn, dt, BTN_COUPLE, m_pCouple_Icon, m_pCouple_Timer);
}

// Hides the nodes and keeps them for the next Init_Profile; the null checks allow closing before
// anything was built. The callbacks here pass 0 when they send a request next and 1 when they do
// not.
void Scene_Profile::Close(int enable_owner) {
  if (m_pDark) m_pDark->setVisible(false);
  if (m_pPanel) m_pPanel->setVisible(false);
  if (m_pWriting) m_pWriting->setVisible(false);
  Embedded_Panel::Close(enable_owner);
}

bool Scene_Profile::Isvisible() const { return m_pPanel != nullptr && m_pPanel->isVisible(); }

bool Scene_Profile::Is_Writing() const { return m_pWriting != nullptr && m_pWriting->isVisible(); }

// The null checks allow a call before Create_Panel has filled the menu and the buttons.
void Scene_Profile::Touch_Able(bool enable) {
  if (m_pMenu) m_pMenu->setEnabled(enable);
  for (engine::MenuItem* b : m_pButton)
    if (b) b->setEnabled(enable);
}

// Touches count only while the memo is open. Touch_Field does the work, and its answer changes
// nothing here but the log lines.
void Scene_Profile::Touch_Began(engine::Vec2 point) {
  g_Log("Scene_Profile Touch_Began 1");
  if (!Is_Writing()) return;
  g_Log("Scene_Profile Touch_Began 2");
  if (!m_Composer.Touch_Field(point)) return;
  g_Log("Scene_Profile Touch_Began 3");
  g_Log("Scene_Profile Touch_Began 4");
}

// Takes no packet, whatever its type, so the caller goes on to its own handling.
bool Scene_Profile::Packet_Process(PN_Packet& p, bool& result) {
  (void)p;
  result = false;
  return false;
}

// The picture arrives in a callback, possibly much later, so the conditions for showing it are
// checked on arrival and not at the request. A failed download or an unreadable image is logged
// and leaves the card as it was.
void Scene_Profile::getFBProfilePic(const char* name, int player_index) {
  Push_Get_Profile_Pic(name, player_index, lifeToken(), [this](const engine::HttpResponse& r) {
    if (!r.ok || r.body.empty()) {
      g_Log("Scene_Profile getFBProfilePic: no picture (%s)", r.error.c_str());
      return;
    }
    SDL_Surface* s = engine::loadImageFromBytes(r.body.data(), r.body.size());
    if (s == nullptr) {
      g_Log("Scene_Profile getFBProfilePic: not an image");
      return;
    }
    engine::Texture* t = engine::TextureCache::instance().addImage("profile_picture_" + r.tag, s);
    // The surface belongs to this callback and is freed as soon as addImage returns, before the
    // checks that may leave early, so no path leaks it.
    SDL_FreeSurface(s);
    if (t == nullptr || g_PLAYER_INFO.m_Picture_Cancel != 0 || m_pPanel == nullptr) return;
    // Removes the earlier picture only once the new texture is ready, so that sprites do not pile
    // up on the card.
    if (m_pPicture) m_pPanel->removeChild(m_pPicture);
    m_pPicture = static_cast<engine::Sprite*>(m_pPanel->addChild(engine::Sprite::createWithTexture(t), 1));
    m_pPicture->setPosition(66, 678);
    const engine::Size size = m_pPicture->contentSize();
    // Width and height are scaled separately to fill a square of 68: a 200 by 100 picture gets
    // 0.34 and 0.68, so its proportions change. The check avoids dividing by zero.
    if (size.width > 0 && size.height > 0) m_pPicture->setScale(68.f / size.width, 68.f / size.height);
  });
}

// The recipient is the player stored by the last Init_Profile, which is why the callers can close
// the card first.
bool Scene_Profile::Send_Post_Write(unsigned char kind, unsigned char attach, int amount, const char* text) {
  Msg_CS_Post_Write m;
  m.m_Kind = kind;
  m.m_Attach = attach;
  m.m_Amount = amount;
  m.m_Recipient = m_Player_Index;
  m.m_Text = text;
  return g_Send_Main_Message(m);
}

void Scene_Profile::Callback_Close() {
  g_PLAYER_INFO.s_Post = 0;
  g_PLAYER_INFO.m_Quit_Ad_Shown = 1;
  g_Get_Host().hideBannerAd();
  Close(1);
}

// A heart travels in the same message as a written post, told apart by its kind. In the post box,
// On_Post_Write takes the new m_Heart_Gift_Time from the reply, and that is the time this button's
// cool-down runs on.
void Scene_Profile::Callback_Send_Heart() {
  g_Get_Host().friend_start();
  Close(0);
  Send_Post_Write(2, 3, 1, "0");
}

void Scene_Profile::Callback_Invite_Friend() {
  Close(0);
  Msg_CS_Friend_Invate_Ask m;
  m.m_Player_Index = m_Player_Index;
  g_Send_Main_Message(m);
}

void Scene_Profile::Callback_Delete_Friend() {
  Close(0);
  Msg_CS_Friend_Del m;
  m.m_Player_Index = m_Player_Index;
  g_Send_Main_Message(m);
}

// Sends nothing itself: it leaves the recipient in g_PRESENT_INFO and raises the box that points
// to the shop. Init_Profile resets that record, so opening another card drops the choice.
void Scene_Profile::Callback_Send_Present() {
  Close(1);
  g_PRESENT_INFO.m_Player_Index = m_Player_Index;
  Copy_Text(g_PRESENT_INFO.m_Nick, sizeof g_PRESENT_INFO.m_Nick, m_Nick);
  char text[256];
  // The translated text is the format here and must hold exactly one string placeholder, for the
  // nickname.
  std::snprintf(text, sizeof text, g_TEXT.Get_Text(Text_Id::Shop_To_Send_Gem_To), m_Nick);
  if (m_pOwner) m_pOwner->Call_Alarm_Box(ALARM_TYPE_NO_JEWEL, text, kAlarmFontSize);
}

void Scene_Profile::Callback_Send_Post() {
  if (m_pWriting == nullptr) return;
  g_Get_Host().memo_start();
  // The memo's avatar was made for the first player shown, so it is brought up to date with the
  // current one at each opening.
  m_Writing_Avatar.Set_Gender(m_Gender);
  m_Writing_Avatar.Set_Avatar(m_Items.data());
  m_Writing_Avatar.Set_Feel(m_Feel, false);
  m_Composer.Open();
  // Changes the dark layer's depth for the time of writing and switches off the card's buttons, so
  // that touches go to the memo. End_Writing puts the layer back.
  m_pOwner->reorderChild(m_pDark, kZ_Dark_Writing);
  Touch_Able(false);
}

// Shared by cancelling and sending. It restores the layer and hides the memo but leaves the
// buttons to the caller.
void Scene_Profile::End_Writing() {
  m_pOwner->reorderChild(m_pDark, kZ_Dark);
  m_pWriting->setVisible(false);
}

void Scene_Profile::Callback_Post_Cancle() {
  Play_Click_Sound();
  // The cleanup is handed to the composer and runs when it calls back, so the memo is not hidden
  // before its closing has got that far.
  m_Composer.Close([this] {
    End_Writing();
    Touch_Able(true);
  });
}

void Scene_Profile::Callback_Post_Send_Post() {
  Play_Click_Sound();
  char text[256];
  // The text is taken from the field before the composer closes and is cut to 255 bytes. The
  // callback holds its own string because this array is gone once the function returns.
  Copy_Text(text, sizeof text, m_pField->string());
  m_Composer.Close([this, msg = std::string(text)] {
    End_Writing();
    g_PLAYER_INFO.s_Post = 0;
    // A message with a banned word is not sent: the alarm is raised and the card stays open.
    if (Message_Composer::Has_Banned_Word(msg)) {
      char alarm[256];
      std::snprintf(alarm, sizeof alarm, g_TEXT.Get_Text(Text_Id::Banned_Word_In), "");
      m_pOwner->Call_Alarm_Box(ALARM_TYPE_CHK, alarm, kAlarmFontSize);
      return;
    }
    Close(0);
    Send_Post_Write(4, 0, 0, msg.c_str());
  });
}

// Leaves the card open, unlike the friend requests. The button is shown only on a friend's card.
void Scene_Profile::Callback_Couple_Invite() {
  Msg_CS_Couple_Ask m;
  m.m_Other_Index = g_PLAYER_INFO.m_Other_Player;
  m.m_Own_Index = g_PLAYER_INFO.m_Player_Index;
  g_Send_Main_Message(m);
}
