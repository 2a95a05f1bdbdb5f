// Scene_Base: the alarm box — building it, showing it by type, its buttons
// and the common results of a press.
#include <cstring>

#include "data/ACCOUNT_INFO.h"
#include "data/Account_Files.h"
#include "data/GAME_TEXT.h"
#include "base/Game_Log.h"
#include "data/Global_Keys.h"
#include "data/Info.h"
#include "data/Player_Info.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "host/Host.h"
#include "net/messages/Account_Codecs.h"
#include "net/NT_Socket.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "scene/Alarm_Types.h"
#include "scene/Scene_Base.h"
#include "scene/Scene_Registry.h"
#include "widgets/Menu_Ex.h"

namespace {

constexpr const char* kBackgroundPicture = "popup_common(408x246).png";
constexpr const char* kButtonPicture = "btn_common(102x54).png";
constexpr float kButtonWidth = 102.f;
constexpr float kButtonHeight = 54.f;
constexpr float kButtonRowY = 0.41f;    // of the window height
constexpr float kLabelY = 0.54f;        // of the window height
constexpr float kLabelWidth = 350.f;
constexpr float kLabelFontSize = 17.f;
constexpr float kQuitBoxRaise = 0.25f;  // type 11 sits this much of the height higher
constexpr const char* kUpdateStoreLink = "market://details?id=com.norvel.Triviora";

// Node names (the control port taps buttons by the name of their callback).
constexpr const char* kButtonNames[ALARM_BUTTON_COUNT] = {
    "Callback_Alarm_Box_Yes",       "Callback_Alarm_Box_No",        "Callback_Alarm_Box_Reconnect",
    "Callback_Alarm_Box_Go_Logo",   "Callback_Alarm_Box_Ok",        "Callback_Alarm_Box_Buy_Money",
    "Callback_Alarm_Box_Buy_Jewel", "Callback_Alarm_Box_Present",
};

// The buttons of each type and their x position (fraction of the width).
struct Button_Place {
  int button = -1;  // Alarm_Button, -1 = none
  float x = 0.f;
};
struct Alarm_Layout {
  Button_Place first;
  Button_Place second;
};

constexpr Button_Place kOk{ALARM_BUTTON_OK, 0.5f};
constexpr Button_Place kGoLogo{ALARM_BUTTON_GO_LOGO, 0.5f};
constexpr Button_Place kNone{};
constexpr Alarm_Layout kNoYes{{ALARM_BUTTON_NO, 0.25f}, {ALARM_BUTTON_YES, 0.75f}};
constexpr Alarm_Layout kYesNo{{ALARM_BUTTON_YES, 0.25f}, {ALARM_BUTTON_NO, 0.75f}};

constexpr Alarm_Layout kAlarmLayouts[ALARM_TYPE_COUNT] = {
    /* 0 CHK */ {kOk, kNone},
    /* 1 SCOKET_CONNECT_FAIL */ {{ALARM_BUTTON_RECONNECT, 0.25f}, {ALARM_BUTTON_GO_LOGO, 0.75f}},
    /* 2 SCOKET_NT_DELAY */ {kGoLogo, kNone},
    /* 3 SERVER_DISCONNECT */ {kGoLogo, kNone},
    /* 4 VERSION_ERROR */ {kOk, kNone},
    /* 5 PACKET_ERROR */ {kGoLogo, kNone},
    /* 6 PATCH_ERROR */ {kGoLogo, kNone},
    /* 7 NO_MONEY */ kNoYes,
    /* 8 NO_JEWEL */ kNoYes,
    /* 9 NO_HEART */ kNoYes,
    /* 10 GO_TITLE */ {kOk, kNone},
    /* 11 QUIT */ kYesNo,
    /* 12 CHK_SERVER */ {kOk, kNone},
    /* 13 BUY_MONEY */ kNoYes,
    /* 14 BUY_JEWEL */ kNoYes,
    /* 15 BUY_MAIN_MONEY */ kNoYes,
    /* 16 BUY_MAIN_JEWEL */ kNoYes,
    /* 17 BUY_PET_MONEY */ kNoYes,
    /* 18 BUY_PET_JEWEL */ kNoYes,
    /* 19 DEL_CHK */ {kOk, kNone},
    /* 20 COUPLE */ kNoYes,
    /* 21 DUP */ kNoYes,
    /* 22 BUY_HEART */ kNoYes,
    /* 23 PACKET_ERROR_DUP */ {kOk, kNone},
    /* 24 UPDATE */ {{ALARM_BUTTON_YES, 0.5f}, kNone},
    /* 25 COUPLE_SEND */ kNoYes,
    /* 26 QUIT_NO */ {{ALARM_BUTTON_NO, 0.5f}, kNone},
    /* 27 ROOM_REQUEST */ kYesNo,
};

bool Valid_Pack(int index) { return index >= 0 && index < SHOP_PACK_COUNT; }

}  // namespace

// ---- building ----

void Scene_Base::Create_Alarm_Box() {
  const float w = m_Win_Width;
  const float h = m_Win_Height;

  auto dim = engine::LayerColor::create(engine::Color3B{0, 0, 0}, 200);
  dim->setName("Dim_Layer");
  dim->setVisible(false);
  m_pDim_Layer = add(std::move(dim), kZ_Dim);

  // The box covers the window and grows around its centre.
  auto box = engine::Layer::create();
  box->setName("Alarm_Box");
  box->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
  box->setPosition(0.5f * w, 0.5f * h);

  auto background = engine::Sprite::create(kBackgroundPicture);
  background->setPosition(0.5f * w, 0.5f * h);
  background->setScale(m_Sx, m_Sy);
  m_pAlarm_Background = box->add(std::move(background));

  auto label = engine::LabelTTF::create(g_TEXT.Get_Text(10), "Arial", kLabelFontSize, engine::Size{kLabelWidth, 0},
                                        engine::TextAlignH::Left, engine::TextAlignV::Center);
  label->setName("m_pLabel_Alarm");
  label->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
  label->setPosition(0.5f * w, kLabelY * h);
  label->setScale(m_Sx, m_Sy);
  label->setColor(engine::Color3B{64, 40, 24});  // dark ink on the light popup
  m_pLabel_Alarm = box->add(std::move(label));

  using Handler = void (Scene_Base::*)();
  constexpr Handler kHandlers[ALARM_BUTTON_COUNT] = {
      &Scene_Base::Callback_Alarm_Box_Yes,     &Scene_Base::Callback_Alarm_Box_No,
      &Scene_Base::Callback_Alarm_Box_Reconnect, &Scene_Base::Callback_Alarm_Box_Go_Logo,
      &Scene_Base::Callback_Alarm_Box_Ok,      nullptr,
      nullptr,                                 nullptr,
  };
  auto menu = Menu_Ex::create();
  menu->setName("Alarm_Menu");
  menu->Set_Scale_Base(m_Sx, m_Sy);
  menu->setTouchPriority(kAlarmMenuPriority);
  for (int b = 0; b < ALARM_BUTTON_COUNT; ++b) {
    const float row = static_cast<float>(b) * kButtonHeight;
    auto normal = engine::Sprite::create(kButtonPicture, engine::Rect{{0.f, row}, {kButtonWidth, kButtonHeight}});
    auto selected =
        engine::Sprite::create(kButtonPicture, engine::Rect{{kButtonWidth, row}, {kButtonWidth, kButtonHeight}});
    const Handler handler = kHandlers[b];
    auto item = engine::MenuItemSprite::create(std::move(normal), std::move(selected), [this, handler](engine::MenuItem*) {
      if (handler != nullptr) (this->*handler)();
    });
    item->setName(kButtonNames[b]);
    // The cell's size even while the picture is missing, so the button can
    // still be pressed.
    item->setContentSize(engine::Size{kButtonWidth, kButtonHeight});
    item->setPosition(0.5f * w, kButtonRowY * h);
    item->setScale(m_Sx, m_Sy);
    item->setVisible(false);
    m_pAlarm_Button[b] = item.get();
    menu->addItem(std::move(item));
  }
  m_pMenu_Alarm = box->add(std::move(menu));

  box->setVisible(false);
  m_pAlarm_Box = add(std::move(box), kZ_Alarm_Box, kTag_Alarm_Box);
}

engine::MenuItem* Scene_Base::Get_Alarm_Button(int button) const {
  if (button < 0 || button >= ALARM_BUTTON_COUNT) return nullptr;
  return m_pAlarm_Button[button];
}

std::string Scene_Base::Get_Alarm_Text() const { return m_pLabel_Alarm ? m_pLabel_Alarm->string() : std::string(); }

bool Scene_Base::Place_Alarm_Buttons(int type) {
  if (type < 0 || type >= ALARM_TYPE_COUNT) return false;
  for (engine::MenuItem* item : m_pAlarm_Button) item->setVisible(false);
  const Alarm_Layout& layout = kAlarmLayouts[type];
  for (const Button_Place& place : {layout.first, layout.second}) {
    if (place.button < 0) continue;
    engine::MenuItem* item = m_pAlarm_Button[place.button];
    item->setPosition(place.x * m_Win_Width, kButtonRowY * m_Win_Height);
    item->setVisible(true);
  }
  return true;
}

// ---- showing ----

void Scene_Base::Call_Alarm_Box(int type, const char* text, int font_size) {
  On_NT_Delay(false);
  g_Log("Call_Alarm_Box [%d] =====> %s", type, text != nullptr ? text : "");
  if (m_pAlarm_Box == nullptr) {
    g_Log("Call_Alarm_Box: the screen has no alarm box (Init_Scene was not called)");
    return;
  }
  if (text != nullptr && text[0] != '\0') {
    m_pLabel_Alarm->setFontSize(static_cast<float>(font_size));
    m_pLabel_Alarm->setString(text);
  }
  m_Alarm_Type = type;
  Place_Alarm_Buttons(type);  // any other type keeps the previous buttons

  const float raise = type == ALARM_TYPE_QUIT ? kQuitBoxRaise * m_Win_Height : 0.f;
  m_pAlarm_Box->setPosition(0.5f * m_Win_Width, 0.5f * m_Win_Height + raise);
  CHK_Touch_Able(false);
  m_pDim_Layer->setVisible(true);
  m_pAlarm_Box->setVisible(true);
  m_pMenu_Alarm->setEnabled(true);
  m_pAlarm_Box->stopAllActions();
  m_pAlarm_Box->setScale(0.f);
  m_pAlarm_Box->runAction(engine::ScaleTo(kPopupSeconds, 1.f));
}

// ---- pressing ----

void Scene_Base::Close_Alarm_Box(void (Scene_Base::*end)()) {
  Play_Click_Sound();
  // One press per box: the buttons stay visible while it shrinks.
  m_pMenu_Alarm->setEnabled(false);
  m_pAlarm_Box->stopAllActions();
  m_pAlarm_Box->runAction(
      engine::Sequence({engine::ScaleTo(kPopupSeconds, 0.f), engine::CallFunc([this, end] { (this->*end)(); })}));
}

void Scene_Base::Finish_Alarm_Box(int result) {
  m_pDim_Layer->setVisible(false);
  m_pAlarm_Box->setVisible(false);
  CHK_Touch_Able(true);
  Result_Alarm_Box(m_Alarm_Type, result);
}

void Scene_Base::Callback_Alarm_Box_Yes() { Close_Alarm_Box(&Scene_Base::Callback_Alarm_Box_Yes_End); }
void Scene_Base::Callback_Alarm_Box_No() { Close_Alarm_Box(&Scene_Base::Callback_Alarm_Box_No_End); }
void Scene_Base::Callback_Alarm_Box_Reconnect() { Close_Alarm_Box(&Scene_Base::Callback_Alarm_Box_Reconnect_End); }
void Scene_Base::Callback_Alarm_Box_Go_Logo() { Close_Alarm_Box(&Scene_Base::Callback_Alarm_Box_Go_Logo_End); }
void Scene_Base::Callback_Alarm_Box_Ok() { Close_Alarm_Box(&Scene_Base::Callback_Alarm_Box_Ok_End); }

void Scene_Base::Callback_Alarm_Box_Yes_End() { Finish_Alarm_Box(ALARM_RESULT_YES); }
void Scene_Base::Callback_Alarm_Box_No_End() { Finish_Alarm_Box(ALARM_RESULT_NO); }
void Scene_Base::Callback_Alarm_Box_Reconnect_End() { Finish_Alarm_Box(ALARM_RESULT_RECONNECT); }
void Scene_Base::Callback_Alarm_Box_Go_Logo_End() { Finish_Alarm_Box(ALARM_RESULT_GO_LOGO); }
void Scene_Base::Callback_Alarm_Box_Ok_End() { Finish_Alarm_Box(ALARM_RESULT_OK); }

// ---- results ----

void Scene_Base::Go_Logo() {
  g_SERVER_CHANNEL_Index = -1;
  NT_DISCONNECT();
  g_Replace_Scene(Scene_Kind::Logo);
}

void Scene_Base::Buy_With_Jewels(const int* price_table, unsigned short type) {
  const int pack = g_PLAYER_INFO.m_Select_Index;
  if (!Valid_Pack(pack)) {
    g_Log("Result_Alarm_Box: no shop pack %d, nothing bought", pack);
    return;
  }
  if (price_table[pack] > g_PLAYER_INFO.m_Jewel) {
    Call_Alarm_Box(ALARM_TYPE_CHK, g_TEXT.Get_Text(14), kAlarmFontSize);
    return;
  }
  CHK_Touch_Able(false);
  PN_Packet p(type);
  p << g_byKey << static_cast<unsigned char>(pack);
  Send_Main(p);
}

void Scene_Base::Result_Alarm_Box(int type, int result) {
  Host& host = g_Get_Host();
  Player_Info& player = g_PLAYER_INFO;
  switch (type) {
    case ALARM_TYPE_SCOKET_CONNECT_FAIL:
    case ALARM_TYPE_SCOKET_NT_DELAY:
    case ALARM_TYPE_SERVER_DISCONNECT:
    case ALARM_TYPE_PACKET_ERROR:
    case ALARM_TYPE_PATCH_ERROR:
      if (result == ALARM_RESULT_RECONNECT && type <= ALARM_TYPE_SERVER_DISCONNECT) Connect();
      if (result == ALARM_RESULT_GO_LOGO) Go_Logo();
      break;

    case ALARM_TYPE_VERSION_ERROR:
      if (result == ALARM_RESULT_OK) {
        NT_DISCONNECT();
        host.OpenURL(g_Info.m_Link_Store);
      }
      break;

    case ALARM_TYPE_NO_MONEY:
    case ALARM_TYPE_NO_JEWEL:
    case ALARM_TYPE_NO_HEART:
      if (result == ALARM_RESULT_YES) {
        g_Shop_Tab_Index = type == ALARM_TYPE_NO_MONEY ? 1 : type == ALARM_TYPE_NO_JEWEL ? 0 : 2;
        g_Replace_Scene(Scene_Kind::Shop);
      }
      break;

    case ALARM_TYPE_GO_TITLE:
      if (result == ALARM_RESULT_OK) g_Replace_Scene(Scene_Kind::Title);
      break;

    case ALARM_TYPE_QUIT:
      player.m_Quit_Ad_Shown = 1;
      if (g_Info.m_Ad_Flag[AD_FLAG_MEDIUM].load() != 0 && g_Info.m_Ad_Setting[1] == 1) {
        Callback_State_Banner();
        host.hideMediumAd();
      }
      if (result == ALARM_RESULT_YES) engine::Director::instance().end();
      if (result == ALARM_RESULT_NO) host.quiz_start_session();
      break;

    case ALARM_TYPE_CHK_SERVER:
      if (result == ALARM_RESULT_OK) host.OpenURL(g_Info.m_Link_Server_Check);
      break;

    case ALARM_TYPE_BUY_MONEY:
      if (result == ALARM_RESULT_YES) Buy_With_Jewels(g_Info.m_Shop_Money_Price, PT_CS_MONEY_BUY);
      break;

    case ALARM_TYPE_BUY_HEART:
      if (result == ALARM_RESULT_YES) Buy_With_Jewels(g_Info.m_Shop_Heart_Price, PT_CS_HEART_BUY);
      break;

    case ALARM_TYPE_BUY_JEWEL:
      if (result == ALARM_RESULT_YES) {
        if (g_Info.m_Store_Ready.load() == 0) {
          Call_Alarm_Box(ALARM_TYPE_CHK, g_TEXT.Get_Text(15), kAlarmFontSize);
        } else if (!Valid_Pack(player.m_Select_Index)) {
          g_Log("Result_Alarm_Box: no jewel pack %d, nothing bought", player.m_Select_Index);
        } else {
          g_Info.m_Purchase_Pending.store(1);
          host.purchaseItem(player.m_Select_Index, "");
        }
      }
      break;

    case ALARM_TYPE_BUY_MAIN_MONEY:
    case ALARM_TYPE_BUY_MAIN_JEWEL:
    case ALARM_TYPE_BUY_PET_MONEY:
    case ALARM_TYPE_BUY_PET_JEWEL: {
      const int currency = (type == ALARM_TYPE_BUY_MAIN_MONEY || type == ALARM_TYPE_BUY_PET_MONEY) ? 0 : 1;
      if (result == ALARM_RESULT_YES) {
        if (type == ALARM_TYPE_BUY_PET_MONEY || type == ALARM_TYPE_BUY_PET_JEWEL) host.pet_buy_end();
        host.item_end();
        player.m_Buy_Confirm[currency] = 1;
        PN_Packet p(PT_CS_AVATAR_BUY);
        p << g_byKey << static_cast<unsigned char>(currency) << static_cast<unsigned char>(player.m_Select_Part)
          << static_cast<unsigned char>(player.m_Select_Index);
        Send_Main(p);
      } else if (result == ALARM_RESULT_NO) {
        player.m_Buy_Confirm[currency] = 0;
      }
      break;
    }

    case ALARM_TYPE_DEL_CHK:
      g_Replace_Scene(Scene_Kind::Main);
      break;

    case ALARM_TYPE_COUPLE:
      if (result == ALARM_RESULT_YES) {
        PN_Packet ready(PT_CS_COUPLE_READY);
        ready << g_byKey;
        Send_Main(ready);
        PN_Packet request(PT_CS_COUPLE_REQUEST);
        request << g_byKey << player.m_Other_Player << player.m_Player_Index;
        Send_Main(request);
      }
      break;

    case ALARM_TYPE_DUP:
      if (result == ALARM_RESULT_YES) {
        Msg_CS_Login_Dup m;
        m.m_ID = g_ACCOUNT_INFO.m_ID;
        m.m_PW = g_ACCOUNT_INFO.m_PW;
        Send_Main(m);
      } else if (result == ALARM_RESULT_NO) {
        g_SERVER_CHANNEL_Index = -1;
        g_Delete_Account_Files();
        const int login_type = g_ACCOUNT_INFO.m_Login_Type.load();
        if (login_type == LOGIN_TYPE_GOOGLE) host.google_logout();
        if (login_type == LOGIN_TYPE_FACEBOOK) host.facebook_logout();
        g_ACCOUNT_INFO.m_Login_Step.store(0);
        g_ACCOUNT_INFO.m_Login_Type.store(0);
        g_Replace_Scene(Scene_Kind::Title);
      }
      break;

    case ALARM_TYPE_PACKET_ERROR_DUP:
      if (result == ALARM_RESULT_OK) {
        std::memset(g_ACCOUNT_INFO.m_ID, 0, sizeof g_ACCOUNT_INFO.m_ID);
        // With or without the file, the title then finds no stored identity.
        g_Clear_Setting_Identity();
        g_Replace_Scene(Scene_Kind::Title);
      }
      break;

    case ALARM_TYPE_UPDATE:
      if (result == ALARM_RESULT_YES) {
        host.OpenURL(kUpdateStoreLink);
        g_Replace_Scene(Scene_Kind::Logo);
      }
      break;

    case ALARM_TYPE_COUPLE_SEND:
      if (result == ALARM_RESULT_YES) {
        PN_Packet p(PT_CS_COUPLE_ASK);
        p << g_byKey << player.m_Other_Player << player.m_Player_Index;
        Send_Main(p);
      }
      break;

    case ALARM_TYPE_ROOM_REQUEST:
      if (result == ALARM_RESULT_YES) {
        PN_Packet p(PT_CS_ROOM_CONFIRM);
        p << g_byKey << player.m_Other_Player << player.m_Player_Index;
        Send_Main(p);
      }
      break;

    default:  // 0, 26 and unknown types: nothing
      break;
  }
}
