// Scene_Main: entering the lobby, its layout, the tabs, the top bar and play
// buttons, the per-frame update, the back key and the touch gating.
#include "lobby/Scene_Main.h"

#include <cstdio>
#include <string>

#include "base/Game_Log.h"
#include "data/CResource.h"
#include "data/EVENT_INFO.h"
#include "data/GAME_TEXT.h"
#include "data/Global_Keys.h"
#include "data/Info.h"
#include "data/Player_Info.h"
#include "data/Text_Id.h"
#include "data/Text_Util.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "host/Host.h"
#include "net/Packet_Types.h"
#include "net/messages/Lobby_Codecs.h"
#include "scene/Alarm_Types.h"
#include "scene/Main_Message_Io.h"
#include "scene/Scene_Registry.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Sheet_Button.h"
#include "widgets/TextField_Ex.h"

namespace {

constexpr const char* kMusicLobby = "MUSIC_winter.mp3";
constexpr const char* kBackgroundPicture = art::kMain_Bg.picture;
constexpr const char* kTopBarPicture = art::kMain_Top_Bar.picture;
constexpr const char* kBadgePicture = art::kMain_Post_Badge.picture;
constexpr const char* kRoomCountPicture = art::kMain_Room_Count.picture;
constexpr const char* kFlyPicture = art::kMain_Fly_Effect.picture;
constexpr const char* kModePopupPicture = art::kPopup_Mode.picture;

// Counters (top row), left to right: heart, jewel, money; the fly-in
// effect starts at the heart corner.
constexpr float kCounterY = 776.f;
constexpr float kHeartX = 100.f, kJewelX = 250.f, kMoneyX = 400.f;
constexpr float kHeartCountShift = 8.f, kHeartTimerShift = -30.f;  // along the heart plate
constexpr float kTopButtonY = 718.f, kTopButtonX0 = 44.f, kTopButtonDX = 65.f;
// These two are shares of the window size, unlike the design-unit places around them, which are
// multiplied by m_Sx and m_Sy.
constexpr float kAvatarX = 0.5f, kAvatarY = 0.55f;
constexpr float kPetDX = 85.f;  // the pet's place right of the avatar
constexpr float kFeelX = 60.f, kTodayX = 420.f, kSideButtonY = 520.f;
constexpr float kTabY = 355.f;
constexpr float kOXX = 130.f, kQuizX = 350.f, kPlayY = 180.f, kRoomCountY = 70.f;
constexpr float kPartButtonY = 296.f, kPartButtonX0 = 60.f, kPartButtonDX = 72.f;

constexpr engine::Color3B kBlack{0, 0, 0};
constexpr engine::Color3B kWhite{255, 255, 255};

// Tab headers, in the order touches are tested: fashion, play, pet, friends.
constexpr int kTabTouchOrder[Scene_Main::TAB_COUNT] = {Scene_Main::TAB_FASHION, Scene_Main::TAB_PLAY,
                                                       Scene_Main::TAB_PET, Scene_Main::TAB_FRIENDS};
constexpr const char* kTabName[Scene_Main::TAB_COUNT] = {"Tab_Play", "Tab_Friends", "Tab_Fashion", "Tab_Pet"};

// Icon cells of the six fashion parts in the info-line icon picture.
constexpr Sheet_Cell kPartCell[6] = {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}};  // of art::kMain_Tab_Info_Icon

}  // namespace

std::unique_ptr<engine::Scene> Scene_Main::scene() { return g_Screen_Scene<Scene_Main>(); }

Scene_Main::Scene_Main() = default;

Scene_Main::~Scene_Main() {
  // The panel goes with this object; the base must not reach it afterwards.
  m_pPopup = nullptr;
}

// Wraps the member pointer in a lambda that holds this, so the button must not be pressed after
// the scene is gone. It sets neither place nor scale, which lets the mode popup use it for buttons
// inside an already scaled node.
std::unique_ptr<engine::MenuItemSprite> Scene_Main::Make_Button(const Art_Sheet& sheet, Sheet_Cell normal,
                                                                const char* name, void (Scene_Main::*cb)(), int tag) {
  return g_Sheet_Button(
      sheet, Pressed_Right(normal), name, [this, cb] { (this->*cb)(); }, tag);
}

// For menus lying directly on the screen: x and y are design units, and both the place and the
// size of the item get the screen's scale. The menu takes the item over, so the returned pointer
// is a plain reference for later changes and must not be deleted.
engine::MenuItemSprite* Scene_Main::Add_Button(Menu_Ex* menu, const Art_Sheet& sheet, Sheet_Cell normal,
                                               const char* name, void (Scene_Main::*cb)(), float x, float y, int tag) {
  auto item = Make_Button(sheet, normal, name, cb, tag);
  item->setPosition(x * m_Sx, y * m_Sy);
  item->setScale(m_Sx, m_Sy);
  return static_cast<engine::MenuItemSprite*>(menu->addChild(std::move(item)));
}

// ---- entering ----

void Scene_Main::Init() {
  // 1. the previous screen's resources go; music from the title and the rooms
  g_Resource.Remove_All();
  // Back from the title or a room: the lobby's music starts again.
  for (Scene_Kind from : {Scene_Kind::Title, Scene_Kind::Room_OX, Scene_Kind::Room_Quiz}) {
    // g_List_Scene_ID still names the screen the player came from, so this test has to stay ahead
    // of the assignment below. Coming from any other screen starts no music here.
    if (g_List_Scene_ID == g_Scene_List_ID(from)) g_Resource.Play_Music(kMusicLobby, true);
  }
  g_List_Scene_ID = g_Scene_List_ID(Scene_Kind::Main);
  g_PLAYER_INFO.m_Picture_Cancel = 1;
  setTouchEnabled(true);
  setKeypadEnabled(true);
  Init_Scene();
  // The base gets a plain pointer to a member of this object, which is why the destructor takes it
  // back.
  m_pPopup = &m_Profile;

  // 2. the screen
  addChild(engine::LayerColor::create(kWhite, 255), -2);
  m_pBackground = add(engine::Sprite::create(kBackgroundPicture), -1);
  m_pBackground->setName("m_pBackground");
  m_pBackground->setPosition(0.5f * m_Win_Width, 0.5f * m_Win_Height);
  m_pBackground->setScale(m_Sx, m_Sy);
  Build_Top_Bar();
  // Creates the page nodes that the play and fashion builders below attach their menus to, so it
  // has to come before them.
  Build_Tabs();
  Build_Play_Tab();
  Build_Friend_Strip();
  Build_Fashion_Tab();
  // Has to come before the first Set_Tap below: without its label the info line ignores the call,
  // and the opening tab would have no hint.
  m_Tab_Info.Init_Tab_Info(this, engine::Size{m_Win_Width, m_Win_Height}, m_Sx, m_Sy);
  Build_Popups();
  Build_Friend_Find();
  Build_Today();
  Build_Event_Popups();

  // 3. the tab to open
  if (g_PLAYER_INFO.m_Friend_Deleted != 0) {
    // Cleared at once so that the next entry into the lobby opens on the play tab again.
    g_PLAYER_INFO.m_Friend_Deleted = 0;
    Set_Tap(TAB_FRIENDS);
    Show_Box(Text_Id::Friend_Deleted, g_PLAYER_INFO.m_Friend_Deleted_Nick);
  } else {
    Set_Tap(TAB_PLAY);
  }

  // 4. the avatar
  Build_Avatar();

  // 5. the room counts, then every frame
  Send_Main_Info();
  // The update writes to the heart labels without testing them, so it is scheduled only once the
  // top bar and everything else has been built.
  scheduleUpdate([this](float dt) { updateTime_Process(dt); });

  // 6. the review and attendance popups, unless just back from a quiz
  Show_Event_Popups();
  g_Quiz_Out = 0;
  Callback_Menu_Back();
  g_Get_Host().openInterstitial("Scene_Main");
}

void Scene_Main::Build_Top_Bar() {
  auto* bar = add(engine::Sprite::create(kTopBarPicture), 1);
  bar->setName("m_pTop_Bar");
  bar->setPosition(240 * m_Sx, 752 * m_Sy);
  bar->setScale(m_Sx, m_Sy);

  m_pMenu_Top = add(Menu_Ex::create(), 5);
  m_pMenu_Top->setName("m_pMenu_Top");
  m_pMenu_Top->Set_Scale_Base(m_Sx, m_Sy);
  Add_Button(m_pMenu_Top, art::kMain_Counter, {0, 2}, "Callback_Menu_Heart", &Scene_Main::Callback_Menu_Heart, kHeartX,
             kCounterY);
  Add_Button(m_pMenu_Top, art::kMain_Counter, {0, 0}, "Callback_Menu_Jewel", &Scene_Main::Callback_Menu_Jewel, kJewelX,
             kCounterY);
  Add_Button(m_pMenu_Top, art::kMain_Counter, {0, 1}, "Callback_Menu_Money", &Scene_Main::Callback_Menu_Money, kMoneyX,
             kCounterY);

  struct Top_Button {
    int row;
    const char* name;
    void (Scene_Main::*cb)();
  };
  const Top_Button buttons[] = {
      {0, "Callback_Menu_Shop", &Scene_Main::Callback_Menu_Shop},
      {1, "Callback_Menu_Post", &Scene_Main::Callback_Menu_Post},
      {2, "Callback_Menu_Setting", &Scene_Main::Callback_Menu_Setting},
      {3, "Callback_Menu_Info", &Scene_Main::Callback_Menu_Info},
      {4, "Callback_Menu_W_Invite", &Scene_Main::Callback_Menu_W_Invite},
      {5, "Callback_Menu_W_Rank", &Scene_Main::Callback_Menu_W_Rank},
      {6, "Callback_Menu_Coupon", &Scene_Main::Callback_Menu_Coupon},
  };
  // The place follows the order of the table while the picture follows row. The centres run from
  // 44 in steps of 65, so the seventh button stands at 434.
  float x = kTopButtonX0;
  for (const Top_Button& b : buttons) {
    auto* item = Add_Button(m_pMenu_Top, art::kMain_Btn_Top, {0, b.row}, b.name, b.cb, x, kTopButtonY);
    // The other items in this table are reached through their callbacks alone; this one is kept so
    // that it can be changed later.
    if (b.row == 6) m_pCoupon_Button = item;
    x += kTopButtonDX;
  }
  // Kept because Show_Feel swaps the pictures of this button. The top bar therefore has to exist
  // before Build_Avatar, which calls Show_Feel.
  m_pFeel_Button = Add_Button(m_pMenu_Top, art::kMain_Feel, {0, 0}, "Callback_Menu_Feel",
                              &Scene_Main::Callback_Menu_Feel, kFeelX, kSideButtonY);
  Add_Button(m_pMenu_Top, art::kMain_Btn_Top, {0, 7}, "Callback_Menu_Today", &Scene_Main::Callback_Menu_Today, kTodayX,
             kSideButtonY);

  auto counter_label = [this](const char* name, float x, float y, float size) {
    auto* l = add(engine::LabelTTF::create("", "Arial", size), 6);
    l->setName(name);
    // The extra 20 units move the text right of the plate's centre, clear of the icon. With the
    // shifts passed in below, the heart count lands at 100 + 8 + 20 = 128 and its timer at 100 -
    // 30 + 20 = 90, before scaling.
    l->setPosition((x + 20.f) * m_Sx, y * m_Sy);
    l->setScale(m_Sx, m_Sy);
    l->setColor(kWhite);
    return l;
  };
  // The plate holds one line: the heart count on the jewel and money counts'
  // baseline at their size, the refill timer between it and the heart icon.
  m_pLabel_Heart = counter_label("m_pLabel_Heart", kHeartX + kHeartCountShift, kCounterY, 20);
  m_pLabel_Heart_Timer = counter_label("m_pLabel_Heart_Timer", kHeartX + kHeartTimerShift, kCounterY, 14);
  // Stands in until the first update, which either writes the real time or hides the label when
  // the hearts are full.
  m_pLabel_Heart_Timer->setString("00:00");
  m_pLabel_Jewel = counter_label("m_pLabel_Jewel", kJewelX, kCounterY, 20);
  m_pLabel_Money = counter_label("m_pLabel_Money", kMoneyX, kCounterY, 20);
  Refresh_Counters();

  m_pPost_Badge = add(engine::Sprite::create(kBadgePicture), 7);
  m_pPost_Badge->setName("m_pPost_Badge");
  // The post button is the second in the row, at 44 + 65 = 109, so the badge sits at (131, 740),
  // on that button's upper right.
  m_pPost_Badge->setPosition((kTopButtonX0 + kTopButtonDX + 22.f) * m_Sx, (kTopButtonY + 22.f) * m_Sy);
  m_pPost_Badge->setScale(m_Sx, m_Sy);
  m_pPost_Badge->setVisible(false);
  // ScaleTo aims at an absolute scale, so both targets carry the screen's scale; a bare 1.2 and 1
  // would undo it. One pulse takes 0.8 s.
  m_pPost_Badge->runAction(engine::RepeatForever(
      engine::Sequence({engine::ScaleTo(0.4f, 1.2f * m_Sx, 1.2f * m_Sy), engine::ScaleTo(0.4f, m_Sx, m_Sy)})));

  // Without a jewel bonus no icon node is made at all. With one, four frames of 0.15 s loop every
  // 0.6 s.
  if (g_EVENT_INFO.m_Jewel_Bonus > 0) {
    m_pEvent_Icon = add(g_Sheet_Sprite(art::kMain_Event_Icon), 7);
    m_pEvent_Icon->setName("m_pEvent_Icon");
    m_pEvent_Icon->setPosition((kJewelX + 60.f) * m_Sx, (kCounterY + 14.f) * m_Sy);
    m_pEvent_Icon->setScale(0.7f * m_Sx, 0.7f * m_Sy);
    std::vector<engine::SpriteFrame> frames;
    for (int i = 0; i < 4; ++i)
      frames.push_back(engine::SpriteFrame{art::kMain_Event_Icon.picture, art::kMain_Event_Icon.Cell(i, 0)});
    m_pEvent_Icon->runAction(engine::RepeatForever(engine::Animate(frames, 0.15f)));
  }
}

void Scene_Main::Build_Tabs() {
  // The tab number serves as page index, as row in the header sheet and as place from the left, so
  // reordering the tabs changes all three. The centres fall at 60, 180, 300 and 420, and with a
  // width of 120 the headers meet without gaps.
  for (int t = 0; t < TAB_COUNT; ++t) {
    m_pTab_Page[t] = add(engine::Node::create(), 2);
    m_pTab[t] = add(g_Sheet_Sprite(art::kMain_Tab, {0, t}), 3);
    m_pTab[t]->setName(kTabName[t]);
    m_pTab[t]->setContentSize(engine::Size{120, 52});
    m_pTab[t]->setPosition((60.f + 120.f * t) * m_Sx, kTabY * m_Sy);
    m_pTab[t]->setScale(m_Sx, m_Sy);
  }
  m_pTab_Page[TAB_PLAY]->setName("m_pPage_Play");
  m_pTab_Page[TAB_FRIENDS]->setName("m_pPage_Friends");
  m_pTab_Page[TAB_FASHION]->setName("m_pPage_Fashion");
  m_pTab_Page[TAB_PET]->setName("m_pPage_Pet");
}

void Scene_Main::Build_Play_Tab() {
  engine::Node* page = m_pTab_Page[TAB_PLAY];
  m_pMenu_Play = page->add(Menu_Ex::create(), 1);
  m_pMenu_Play->setName("m_pMenu_Play");
  m_pMenu_Play->Set_Scale_Base(m_Sx, m_Sy);
  Add_Button(m_pMenu_Play, art::kMain_Btn_Ox, {0, 0}, "Callback_Menu_OX", &Scene_Main::Callback_Menu_OX, kOXX, kPlayY);
  Add_Button(m_pMenu_Play, art::kMain_Btn_Quiz, {0, 0}, "Callback_Menu_MultipleChoice_Select",
             &Scene_Main::Callback_Menu_MultipleChoice_Select, kQuizX, kPlayY);
  auto room_label = [this, page](const char* name, float x) {
    auto* plate = page->add(engine::Sprite::create(kRoomCountPicture), 2);
    plate->setPosition(x * m_Sx, kRoomCountY * m_Sy);
    plate->setScale(m_Sx, m_Sy);
    // Starts with a count of 0, which stays until the label is given another text.
    auto* l =
        page->add(engine::LabelTTF::create(g_Fill_Text(g_TEXT.Get_Text(Text_Id::Room_Count), {0}), "Arial", 18), 3);
    l->setName(name);
    l->setPosition(x * m_Sx, kRoomCountY * m_Sy);
    l->setScale(m_Sx, m_Sy);
    l->setColor(kWhite);
    return l;
  };
  m_pLabel_OX_Room = room_label("m_pLabel_OX_Room", kOXX);
  m_pLabel_Quiz_Room = room_label("m_pLabel_Quiz_Room", kQuizX);
}

void Scene_Main::Build_Fashion_Tab() {
  // The six part buttons; each part's item strip is built the first time
  // it is shown (Set_Fashion_Tap), the pet's on its own page (Scene_Main_Fashion.cpp).
  engine::Node* page = m_pTab_Page[TAB_FASHION];
  m_pMenu_Fashion = page->add(Menu_Ex::create(), 1);
  m_pMenu_Fashion->setName("m_pMenu_Fashion");
  // The same 1.2 factor is given to each item below, so the two should be changed together.
  m_pMenu_Fashion->Set_Scale_Base(1.2f * m_Sx, 1.2f * m_Sy);
  for (int part = 0; part < 6; ++part) {
    // part is captured by value, so each button keeps its own number after the loop has ended; a
    // reference would be left dangling. The same number is passed as the item's tag.
    auto item = g_Sheet_Button(
        art::kMain_Tab_Info_Icon, One_Cell(kPartCell[part]), "Callback_Menu_Fashion_Part",
        [this, part] {
          Play_Click_Sound();
          Set_Fashion_Tap(part);
        },
        part);
    item->setPosition((kPartButtonX0 + kPartButtonDX * part) * m_Sx, kPartButtonY * m_Sy);
    item->setScale(1.2f * m_Sx, 1.2f * m_Sy);
    m_pPart_Button[part] = static_cast<engine::MenuItemSprite*>(m_pMenu_Fashion->addChild(std::move(item)));
  }
}

void Scene_Main::Build_Popups() {
  // multiple-choice mode popup
  m_pPopup_Mode = add(engine::Sprite::create(kModePopupPicture), kZ_Popup);
  m_pPopup_Mode->setName("m_pPopup_Mode");
  m_pPopup_Mode->setContentSize(engine::Size{400, 320});
  m_pPopup_Mode->setPosition(240 * m_Sx, 420 * m_Sy);
  m_pPopup_Mode->setScale(m_Sx, m_Sy);
  m_pPopup_Mode->setVisible(false);
  // Made after the node has its place and scale. From here on the touch and back key handlers ask
  // m_Mode_Popup, not the sprite, whether the popup is open.
  m_Mode_Popup = Popup(m_pPopup_Mode, {m_Sx, m_Sy});
  m_pMenu_Mode = m_pPopup_Mode->add(Menu_Ex::create(), 1);
  m_pMenu_Mode->setPosition(0, 0);
  // Inside the popup, which carries the screen's scale itself.
  auto mode_button = [this](const Art_Sheet& sheet, Sheet_Cell normal, const char* name, void (Scene_Main::*cb)(),
                            float x, float y) {
    auto item = Make_Button(sheet, normal, name, cb);
    item->setPosition(x, y);
    m_pMenu_Mode->addChild(std::move(item));
  };
  mode_button(art::kMain_Btn_Mode, {0, 0}, "Callback_Menu_MultipleChoice_Single",
              &Scene_Main::Callback_Menu_MultipleChoice_Single, 108, 130);
  mode_button(art::kMain_Btn_Mode, {0, 1}, "Callback_Menu_MultipleChoice_Team",
              &Scene_Main::Callback_Menu_MultipleChoice_Team, 292, 130);
  mode_button(art::kBtn_Common_S, {0, 0}, "Callback_Menu_MultipleChoice_Close",
              &Scene_Main::Callback_Menu_MultipleChoice_Close, 370, 290);

  // the fly-in effect
  m_pFly_Effect = add(engine::Sprite::create(kFlyPicture), 8000);
  m_pFly_Effect->setName("m_pFly_Effect");
  m_pFly_Effect->setVisible(false);
}

void Scene_Main::Build_Avatar() {
  m_Avatar.Init_AVATAR_INFO(this, m_Sx, m_Sy, g_PLAYER_INFO.m_Gender, g_PLAYER_INFO.m_Wear_Item, 1);
  m_Avatar.Set_Position(kAvatarX * m_Win_Width, kAvatarY * m_Win_Height);
  m_Avatar.Set_ZOrder(4);
  m_Avatar.Set_Reverse(true);
  Place_Lobby_Pet();
  // Feels 0 to 3 are taken as they are; a higher value from the player record falls back to 0, so
  // it never picks a cell further right in the sheet.
  Show_Feel(g_PLAYER_INFO.m_Feel <= 3 ? g_PLAYER_INFO.m_Feel : 0);
}

// Mixes both kinds of coordinate: a share of the window for the avatar's place plus a scaled
// design distance. In a window 480 wide with a scale of 1 the pet stands at 240 + 85 = 325. It has
// to be called again if the avatar's pet is replaced and should keep this place.
void Scene_Main::Place_Lobby_Pet() {
  // On the floor right of the avatar's feet, clear of its body and the side buttons.
  if (m_Avatar.Is_Pet_Shown())
    m_Avatar.Set_Pet_Position(kAvatarX * m_Win_Width + kPetDX * m_Sx, kAvatarY * m_Win_Height);
}

void Scene_Main::Show_Feel(unsigned char feel) {
  // Normal and selected state get the same cell, so pressing the button does not change its face.
  // Each state needs a sprite of its own, because the item takes over the one it is given.
  m_pFeel_Button->setNormalImage(g_Sheet_Sprite(art::kMain_Feel, {feel, 0}));
  m_pFeel_Button->setSelectedImage(g_Sheet_Sprite(art::kMain_Feel, {feel, 0}));
  m_Avatar.Set_Feel(feel, true);
}

// ---- tabs ----

void Scene_Main::Set_Tap(int tab) {
  // An unknown tab number changes nothing, so the open page stays as it is.
  if (tab < 0 || tab >= TAB_COUNT) return;
  // The touch handlers choose by m_Tab which strip gets a touch, so it has to change together with
  // the visible page.
  m_Tab = tab;
  for (int t = 0; t < TAB_COUNT; ++t) {
    m_pTab_Page[t]->setVisible(t == tab);
    // Column 1 of the sheet holds the header of the open tab, column 0 the closed one.
    m_pTab[t]->setTextureRect(art::kMain_Tab.Cell(t == tab ? 1 : 0, t));
  }
  switch (tab) {
    case TAB_PLAY: m_Tab_Info.Set_Tap(0); break;
    case TAB_FRIENDS:
      m_Tab_Info.Set_Tap(1);
      if (!m_Friend_List_Requested) {
        // Set along with the request, so that going back and forth between the tabs does not send
        // it again.
        m_Friend_List_Requested = true;
        g_Send_Main_Message(Msg_CS_Friend_List{});
      }
      // Judged by the cards present at this moment, whether or not the friend list has been
      // answered yet.
      m_pLabel_No_Friend->setVisible(m_Friend_Card_Count < 1);
      break;
    // Reopens the part that was shown last, and through it the strip is built if this is the first
    // visit.
    case TAB_FASHION: Set_Fashion_Tap(m_Fashion_Part); break;
    case TAB_PET: Show_Pet_Tab(); break;
    default: break;
  }
}

// ---- per frame ----

void Scene_Main::updateTime_Process(float dt) {
  // 1. one message; the elapsed time
  Packet_Process();
  (void)dt;
  // Strips, avatars and the panel all advance by this one value, not by the scheduler's dt. It is
  // read once per frame and passed on, so they stay in step.
  const float elapsed = Get_Time_Delta();

  // 2. the own profile picture changed (the host says so)
  if (g_PLAYER_INFO.s_My_Profile.load() == 1) {
    g_Log("g_PLAYER_INFO.s_My_Profile : %d", g_PLAYER_INFO.s_My_Profile.load());
    m_Profile.getFBProfilePic("profile", g_PLAYER_INFO.m_Player_Index);
    // Without this reset the picture would be requested again on every frame.
    g_PLAYER_INFO.s_My_Profile.store(0);
    g_Log("g_PLAYER_INFO.s_My_Profile : %d", g_PLAYER_INFO.s_My_Profile.load());
  }

  // 3. an ad or the panel covered the keyboard: ready the status field again
  if (g_PLAYER_INFO.m_Quit_Ad_Shown == 1) {
    // Reset for the same reason: the status field is readied once per ad, not on every frame.
    g_PLAYER_INFO.m_Quit_Ad_Shown = 0;
    Callback_Menu_Back();
  }

  // 4. strips
  m_Friend_Scroll.list.Tick(elapsed);
  for (Fashion_Slot_List& slots : m_Fashion_Slot) slots.scroll.Tick(elapsed);

  // 5. avatars and the panel
  for (int i = 0; i < kFriendCards; ++i) {
    // Card places with no player have a negative index and are skipped, as are those whose avatar
    // is not in use.
    if (m_Card[i].player_index >= 0 && m_Card[i].avatar.Is_Used()) m_Card[i].avatar.Process(elapsed);
  }
  if (m_Avatar.Is_Used()) m_Avatar.Process(elapsed);
  m_Profile.Process(elapsed);

  // 6. heart timer and hearts
  if (g_PLAYER_INFO.s_Heart < static_cast<int>(g_Info.m_Max_Heart)) {
    // A time that has run below zero counts as 0, so the label waits at 00:00 and never shows a
    // minus sign.
    const float t = g_PLAYER_INFO.m_Heart_Time > 0.f ? g_PLAYER_INFO.m_Heart_Time : 0.f;
    // With 125.7 s left, minutes is 2 and seconds is 125 % 60 = 5, which gives "02:05".
    const int minutes = static_cast<int>(t / 60.f);
    const int seconds = static_cast<int>(t) % 60;
    // Enough for two ints of up to 11 characters each, the colon and the closing zero: 24 in all.
    char text[24];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    m_pLabel_Heart_Timer->setString(text);
    m_pLabel_Heart_Timer->setVisible(true);
  } else {
    m_pLabel_Heart_Timer->setVisible(false);
  }
  // Written on every frame, so a heart count stored elsewhere, such as by
  // Profile_Replies::Post_Write, appears without any further call.
  m_pLabel_Heart->setString(std::to_string(g_PLAYER_INFO.s_Heart));

  // 7. the lobby has ticked (the coupon button waits for it)
  g_PLAYER_INFO.m_Lobby_Ticked = 1;
}

// ---- touches ----

void Scene_Main::onTouchesBegan(const std::vector<engine::Touch>& touches) {
  if (touches.empty()) return;
  // Only the first touch of the event counts; further fingers are ignored here and in the other
  // two handlers.
  const engine::Vec2 at = touches.front().location;
  // The order here is the order of the layers: the coupon result may take the touch first, then an
  // open profile panel takes it whole, and only after these do the tabs and strips see it.
  if (Coupon_Result_Touch()) return;
  if (m_Profile.Isvisible()) {
    m_Profile.Touch_Began(at);
    return;
  }
  // The mode popup is modal; its choice switched only the two menus off.
  if (!Is_Touch_Enable() || m_Mode_Popup.Is_Open()) return;
  // The headers are tested ahead of the strips, and a hit returns, so a touch that switches the
  // tab cannot also start a scroll.
  for (int t : kTabTouchOrder) {
    if (m_pTab[t]->isVisibleInTree() && m_pTab[t]->worldBoundingBox().containsPoint(at)) {
      Play_Click_Sound();
      Set_Tap(t);
      return;
    }
  }
  if (m_Tab == TAB_FRIENDS) m_Friend_Scroll.list.Began(at);
  // Current_Slots may give null, when no card strip is in use; the same test guards the two
  // handlers below.
  if (Fashion_Slot_List* slots = Current_Slots()) slots->scroll.Began(at);
}

void Scene_Main::onTouchesMoved(const std::vector<engine::Touch>& touches) {
  if (touches.empty() || m_Profile.Isvisible() || !Is_Touch_Enable()) return;
  if (m_Tab == TAB_FRIENDS) m_Friend_Scroll.list.Moved(touches.front().location);
  // Follows the strip that is current now, which is the one onTouchesBegan started as long as the
  // tab has not changed in between.
  if (Fashion_Slot_List* slots = Current_Slots()) slots->scroll.Moved(touches.front().location);
}

void Scene_Main::onTouchesEnded(const std::vector<engine::Touch>& touches) {
  if (touches.empty() || m_Profile.Isvisible() || !Is_Touch_Enable() || m_Mode_Popup.Is_Open()) return;
  const engine::Vec2 at = touches.front().location;
  if (m_Tab == TAB_PLAY) {
    // Each finished touch on the play tab asks for the room counts again, so they are renewed by
    // use and not by a timer.
    Send_Main_Info();
  } else if (m_Tab == TAB_FRIENDS && m_Friend_Scroll.list.Ended(at)) {
    // Ended is called even for a plain scroll, so that the list can finish it; a card is looked up
    // only when it returns true.
    Friend_Card_Tap(at);
  } else if (Fashion_Slot_List* slots = Current_Slots(); slots != nullptr && slots->scroll.Ended(at)) {
    // Like the friend cards, an item card reacts only when its strip's Ended returned true.
    Fashion_Card_Tap(at);
  }
}

// ---- back key ----

void Scene_Main::keyBackClicked() {
  // 1. the mode popup closes as by its close button
  if (m_Mode_Popup.Is_Open()) {
    // Each press of the back key undoes one layer and returns, so the quit box is reached only
    // when nothing else is left to close.
    Callback_Menu_MultipleChoice_Close();
    return;
  }
  // 2. the search field's keyboard closes
  if (m_Find_Input) {
    m_pField_Find->detachWithIME();
    // The flag is cleared together with the keyboard, otherwise the next press would stop here
    // again and never get to the steps below.
    m_Find_Input = false;
    return;
  }
  // 3. the status line's input is abandoned
  if (Back_Today()) return;
  // 4. nothing else while input is off, the panel or a box shows
  if (!Is_Touch_Enable() || m_Profile.Isvisible() || Is_Alarm_Box()) return;
  // 5. the quit box, unless an event popup shows
  if (Is_Event_Popup()) return;
  Play_Click_Sound();
  // The box is raised before the ad is considered, so the question is asked whether or not an ad
  // follows.
  Call_Alarm_Box(ALARM_TYPE_QUIT, g_TEXT.Get_Text(Text_Id::Quit_Game_Ask), kAlarmFontSize);
  // 6. the lobby's ad
  if (g_Info.m_Ad_Flag[AD_FLAG_MEDIUM].load() != 0 && g_Info.m_Ad_Setting[1] == 1) {
    // Runs only when the medium ad's flag is set and its setting is 1; the session is ended first,
    // then the ad is shown.
    g_Get_Host().quiz_end_session();
    g_Get_Host().showMediumAd();
  }
}

// ---- touch gating ----

void Scene_Main::Touch_Able(bool enable) {
  // While the panel shows, a request to enable is turned into one to disable, so that no caller
  // can make the menus under it live. The panel has to be hidden before the input can really come
  // back.
  if (m_Profile.Isvisible() && enable) {
    g_Log("---------- m_Scene_Profile.Isvisible == true ----------");
    enable = false;
  }
  Scene_Base::Touch_Able(enable);
  // The pointer tests let this be called while some of the menus have not been built yet.
  if (m_pMenu_Top) m_pMenu_Top->setEnabled(enable);
  if (m_pMenu_Play) m_pMenu_Play->setEnabled(enable);
  if (m_pMenu_Friends) m_pMenu_Friends->setEnabled(enable);
  if (m_pMenu_Fashion) m_pMenu_Fashion->setEnabled(enable);
  for (Fashion_Slot_List& slots : m_Fashion_Slot) {
    // Goes through all parts, not just the shown one, so that switching to another strip finds its
    // buy menus in the right state. It counts on every card below count having a menu_buy.
    for (int i = 0; i < slots.count; ++i) slots.slot[static_cast<std::size_t>(i)].menu_buy->setEnabled(enable);
  }
}

// Raises the same kind of box as Profile_Replies::Show_Box, for the lobby's own messages. The
// filled text is a local string, so the pointer handed on is valid only until this method returns.
void Scene_Main::Show_Box(int text, const std::string& value) {
  const std::string shown = g_Fill_Text(g_TEXT.Get_Text(text), {value});
  Call_Alarm_Box(ALARM_TYPE_CHK, shown.c_str(), kAlarmFontSize);
}
