// Scene_Base: its alarm box (the Alarm_Box widget) — showing it by type, the
// button callbacks, and the common actions of a press by type.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/Game_Log.h"
#include "data/ACCOUNT_INFO.h"
#include "data/Account_Files.h"
#include "data/GAME_TEXT.h"
#include "data/Global_Keys.h"
#include "data/Info.h"
#include "data/Player_Info.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "data/Text_Id.h"
#include "engine/Director.h"
#include "host/Host.h"
#include "host/Host_Entries.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "net/messages/Account_Codecs.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Shop_Codecs.h"
#include "scene/Alarm_Types.h"
#include "scene/Main_Message_Io.h"
#include "scene/Scene_Base.h"
#include "scene/Scene_Registry.h"

namespace {

// Opened by the ALARM_TYPE_UPDATE box only. The ALARM_TYPE_VERSION_ERROR box opens
// g_Info.m_Link_Store instead, so changing one link leaves the other as it is.
constexpr const char* kUpdateStoreLink = "market://details?id=com.norvel.Triviora";
// Shown, followed by the address, when the host could not open a link.
constexpr const char* kLinkFailureText = "Tautan tidak dapat dibuka di perangkat ini.\nBuka alamat ini di peramban:\n";

// The team-play ask and answer and the OX invitation answer name the other
// player and then this one.
template <class M>
void Send_Player_Pair() {
  // M must have m_Other_Index and m_Own_Index, plus the m_Key that g_Send_Main_Message stamps.
  // Both indexes are read at the press, not when the box opened, so m_Other_Player must still hold
  // the player the box was about.
  M m;
  m.m_Other_Index = g_PLAYER_INFO.m_Other_Player;
  m.m_Own_Index = g_PLAYER_INFO.m_Player_Index;
  g_Send_Main_Message(m);
}

}  // namespace

// ---- building ----

void Scene_Base::Create_Alarm_Box() {
  using Handler = void (Scene_Base::*)();
  // Indexed by button number, so the order here must follow the numbering of the alarm buttons. A
  // null entry leaves that button's handler unset.
  constexpr Handler kHandlers[ALARM_BUTTON_COUNT] = {
      &Scene_Base::Callback_Alarm_Box_Yes,
      &Scene_Base::Callback_Alarm_Box_No,
      &Scene_Base::Callback_Alarm_Box_Reconnect,
      &Scene_Base::Callback_Alarm_Box_Go_Logo,
      &Scene_Base::Callback_Alarm_Box_Ok,
      nullptr,
      nullptr,
      nullptr,
  };
  Alarm_Box::Handlers handlers;
  for (int b = 0; b < ALARM_BUTTON_COUNT; ++b) {
    // The member pointer is captured by value because kHandlers and the loop variable are gone by
    // the time a button is pressed.
    if (const Handler handler = kHandlers[b]) handlers[b] = [this, handler] { (this->*handler)(); };
  }
  m_Alarm_Box.Create(*this, engine::Size{m_Win_Width, m_Win_Height}, m_Sx, m_Sy, std::move(handlers));
}

// ---- showing ----

void Scene_Base::Call_Alarm_Box(int type, const char* text, int font_size) {
  // Comes before the check for a built box, so the network wait ends and the connecting indicator
  // hides even when no box can be shown.
  On_NT_Delay(false);
  g_Log("Call_Alarm_Box [%d] =====> %s", type, text != nullptr ? text : "");
  if (!m_Alarm_Box.Is_Created()) {
    g_Log("Call_Alarm_Box: the screen has no alarm box (Init_Scene was not called)");
    return;
  }
  m_Alarm_Box.Set_Text(text, font_size);
  // Finish_Alarm_Box reads this type after the press. A second call while a box is up overwrites
  // it, so the press then runs the action of the later type only.
  m_Alarm_Type = type;
  m_Alarm_Box.Place_Buttons(type);  // any other type keeps the previous buttons
  // While the embedded panel shows, this switches off the panel's touches and leaves m_Scene_Touch
  // unchanged; Finish_Alarm_Box gives touches back by the same route.
  CHK_Touch_Able(false);
  m_Alarm_Box.Open(type);
}

void Scene_Base::Show_Link_Failure() {
  // Tested before the host is asked, so a failed link is not taken while another alarm occupies
  // the box; a later frame tries again.
  if (!m_Alarm_Box.Is_Created() || m_Alarm_Box.Is_Shown()) return;
  std::string url;
  if (!g_Host_Take_Link_Failure(url)) return;
  const std::string text = std::string(kLinkFailureText) + url;
  Call_Alarm_Box(ALARM_TYPE_CHK, text.c_str(), kAlarmFontSize);
}

// ---- pressing ----

void Scene_Base::Close_Alarm_Box(void (Scene_Base::*end)()) {
  Play_Click_Sound();
  // The result is reported from the end step, not here. For OK the path is Callback_Alarm_Box_Ok,
  // the shrink, Callback_Alarm_Box_Ok_End, Finish_Alarm_Box(ALARM_RESULT_OK), then
  // Result_Alarm_Box with the stored type.
  m_Alarm_Box.Shrink([this, end] { (this->*end)(); });
}

void Scene_Base::Finish_Alarm_Box(int result) {
  m_Alarm_Box.Hide();
  CHK_Touch_Able(true);
  // Must stay last: the action may open another box or replace the scene. Run earlier, a box it
  // opened would be hidden at once and its touch block lifted. The type is passed by value, so a
  // new box does not change the one being handled.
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

void Scene_Base::Result_Alarm_Box(int type, int result) {
  // No action for the type (0, 26, unknown types): the press does nothing.
  m_Alarm_Actions.Run(type, result);
}

void Scene_Base::Register_Alarm_Action(int type, Alarm_Action action) {
  m_Alarm_Actions.Register(type, std::move(action));
}

namespace {
// By name, so a feature that registers twice still installs once.
std::vector<std::pair<std::string, Scene_Base::Common_Alarm_Installer>>& common_installers() {
  // A function-local static is built on first use, so a feature may register even during static
  // initialisation.
  static std::vector<std::pair<std::string, Scene_Base::Common_Alarm_Installer>> installers;
  return installers;
}
}  // namespace

void Scene_Base::Add_Common_Alarm_Actions(const std::string& name, Common_Alarm_Installer installer) {
  for (auto& [known, install] : common_installers()) {
    if (known == name) {
      // The replaced installer keeps its place in the list. With "a" and "b" registered, a new "a"
      // still runs before "b", so where both set the same type "b" wins. Screens already built
      // keep their old actions.
      install = std::move(installer);
      return;
    }
  }
  common_installers().emplace_back(name, std::move(installer));
}

// Each action is what a press on a box of its type does on every screen that
// registers nothing of its own for the type.
void Scene_Base::Register_Common_Alarm_Actions() {
  // Runs inside the Scene_Base constructor, before the derived screen exists and before Init_Scene
  // builds the overlays. Installers may therefore register actions but must not use the box or
  // expect a screen's overrides. A screen's own registrations come later and replace these.
  Alarm_Actions& actions = m_Alarm_Actions;

  // Connection troubles: Reconnect (1-3) tries again, Go Logo starts over.
  for (int type : {ALARM_TYPE_SCOKET_CONNECT_FAIL, ALARM_TYPE_SCOKET_NT_DELAY, ALARM_TYPE_SERVER_DISCONNECT,
                   ALARM_TYPE_PACKET_ERROR, ALARM_TYPE_PATCH_ERROR}) {
    actions.Register(type, [this, type](int result) {
      // Packet and patch errors lie outside the reconnect range, so Reconnect does nothing for
      // them. Connect() is virtual, so a screen's own version runs.
      if (result == ALARM_RESULT_RECONNECT && type <= ALARM_TYPE_SERVER_DISCONNECT) Connect();
      if (result == ALARM_RESULT_GO_LOGO) Go_Logo();
    });
  }

  actions.Register(ALARM_TYPE_VERSION_ERROR, [](int result) {
    if (result == ALARM_RESULT_OK) {
      NT_DISCONNECT();
      g_Get_Host().OpenURL(g_Info.m_Link_Store);
    }
  });

  for (int type : {ALARM_TYPE_NO_MONEY, ALARM_TYPE_NO_JEWEL, ALARM_TYPE_NO_HEART}) {
    actions.Register(type, [type](int result) {
      if (result == ALARM_RESULT_YES) {
        // No money gives tab 1, no jewels tab 0 and no hearts tab 2. The index is set before the
        // switch so that it is in place for the new screen.
        g_Shop_Tab_Index = type == ALARM_TYPE_NO_MONEY ? 1 : type == ALARM_TYPE_NO_JEWEL ? 0 : 2;
        g_Replace_Scene(Scene_Kind::Shop);
      }
    });
  }

  actions.Register(ALARM_TYPE_GO_TITLE, [](int result) {
    if (result == ALARM_RESULT_OK) g_Replace_Scene(Scene_Kind::Title);
  });

  actions.Register(ALARM_TYPE_QUIT, [this](int result) {
    Host& host = g_Get_Host();
    // This flag and the banner handling below apply to either answer; only the last two lines
    // depend on the button.
    g_PLAYER_INFO.m_Quit_Ad_Shown = 1;
    if (g_Info.m_Ad_Flag[AD_FLAG_MEDIUM].load() != 0 && g_Info.m_Ad_Setting[1] == 1) {
      Callback_State_Banner();
      host.hideMediumAd();
    }
    if (result == ALARM_RESULT_YES) engine::Director::instance().end();
    if (result == ALARM_RESULT_NO) host.quiz_start_session();
  });

  actions.Register(ALARM_TYPE_CHK_SERVER, [](int result) {
    if (result == ALARM_RESULT_OK) g_Get_Host().OpenURL(g_Info.m_Link_Server_Check);
  });

  for (int type :
       {ALARM_TYPE_BUY_MAIN_MONEY, ALARM_TYPE_BUY_MAIN_JEWEL, ALARM_TYPE_BUY_PET_MONEY, ALARM_TYPE_BUY_PET_JEWEL}) {
    actions.Register(type, [type](int result) {
      Host& host = g_Get_Host();
      Player_Info& player = g_PLAYER_INFO;
      // Serves both as the index into m_Buy_Confirm and as the currency sent. Yes on
      // ALARM_TYPE_BUY_PET_JEWEL gives 1: pet_buy_end and item_end run, m_Buy_Confirm[1] becomes 1
      // and the message carries m_Currency 1.
      const int currency = (type == ALARM_TYPE_BUY_MAIN_MONEY || type == ALARM_TYPE_BUY_PET_MONEY) ? 0 : 1;
      if (result == ALARM_RESULT_YES) {
        if (type == ALARM_TYPE_BUY_PET_MONEY || type == ALARM_TYPE_BUY_PET_JEWEL) host.pet_buy_end();
        host.item_end();
        player.m_Buy_Confirm[currency] = 1;
        Msg_CS_Avatar_Buy buy;
        buy.m_Currency = static_cast<uint8_t>(currency);
        // The casts keep only the low 8 bits, so part and item must lie in 0 to 255; 256 would go
        // out as 0.
        buy.m_Part = static_cast<uint8_t>(player.m_Select_Part);
        buy.m_Item = static_cast<uint8_t>(player.m_Select_Index);
        g_Send_Main_Message(buy);
      } else if (result == ALARM_RESULT_NO) {
        player.m_Buy_Confirm[currency] = 0;
      }
    });
  }

  // The result is ignored: whichever button closes the box, the main screen follows.
  actions.Register(ALARM_TYPE_DEL_CHK, [](int) { g_Replace_Scene(Scene_Kind::Main); });

  actions.Register(ALARM_TYPE_COUPLE, [](int result) {
    if (result != ALARM_RESULT_YES) return;
    g_Send_Main_Message(Msg_CS_Couple_Ready{});
    Send_Player_Pair<Msg_CS_Couple_Request>();
  });

  actions.Register(ALARM_TYPE_DUP, [](int result) {
    if (result == ALARM_RESULT_YES) {
      Msg_CS_Login_Dup m;
      m.m_ID = g_ACCOUNT_INFO.m_ID;
      m.m_PW = g_ACCOUNT_INFO.m_PW;
      Send_Main(m);
    } else if (result == ALARM_RESULT_NO) {
      Host& host = g_Get_Host();
      g_SERVER_CHANNEL_Index = -1;
      g_Delete_Account_Files();
      // Loaded once, so both tests see the same value, and before the reset to 0 below, which
      // would lose which logout to call.
      const int login_type = g_ACCOUNT_INFO.m_Login_Type.load();
      if (login_type == LOGIN_TYPE_GOOGLE) host.google_logout();
      if (login_type == LOGIN_TYPE_FACEBOOK) host.facebook_logout();
      g_ACCOUNT_INFO.m_Login_Step.store(0);
      g_ACCOUNT_INFO.m_Login_Type.store(0);
      g_Replace_Scene(Scene_Kind::Title);
    }
  });

  actions.Register(ALARM_TYPE_PACKET_ERROR_DUP, [](int result) {
    if (result != ALARM_RESULT_OK) return;
    // sizeof covers the whole buffer only while m_ID is an array member; for a pointer it would
    // count just the pointer's own bytes.
    std::memset(g_ACCOUNT_INFO.m_ID, 0, sizeof g_ACCOUNT_INFO.m_ID);
    // With or without the file, the title then finds no stored identity.
    g_Clear_Setting_Identity();
    g_Replace_Scene(Scene_Kind::Title);
  });

  actions.Register(ALARM_TYPE_UPDATE, [](int result) {
    if (result != ALARM_RESULT_YES) return;
    g_Get_Host().OpenURL(kUpdateStoreLink);
    g_Replace_Scene(Scene_Kind::Logo);
  });

  actions.Register(ALARM_TYPE_COUPLE_SEND, [](int result) {
    // Any other answer closes the box without telling the server.
    if (result == ALARM_RESULT_YES) Send_Player_Pair<Msg_CS_Couple_Ask>();
  });

  actions.Register(ALARM_TYPE_ROOM_REQUEST, [](int result) {
    if (result == ALARM_RESULT_YES) Send_Player_Pair<Msg_CS_Room_Confirm>();
  });

  // The features above the base (the shop's purchase boxes) add theirs.
  for (const auto& [name, install] : common_installers()) install(*this);
}
