// Scene_Setting: building the screen, the switches, the links, the logouts,
// leaving for the lobby, and the one message it knows.
#include "lobby/Scene_Setting.h"

#include <curl/curl.h>

#include "base/Game_Log.h"
#include "data/ACCOUNT_INFO.h"
#include "data/Account_Files.h"
#include "data/GAME_TEXT.h"
#include "data/Info.h"
#include "data/Option_File.h"
#include "data/Player_Info.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "data/Text_Id.h"
#include "data/Web_Services.h"
#include "engine/Audio.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "host/Host.h"
#include "net/Packet_Types.h"
#include "net/messages/Lobby_Codecs.h"
#include "scene/Main_Message_Io.h"
#include "scene/Scene_Registry.h"
#include "widgets/Art_Catalogue.h"
#include "widgets/Menu_Ex.h"
#include "widgets/Sheet_Button.h"

namespace {

// Builds the settings screen and acts on its buttons: the switches for effects and music, the web
// pages for the terms and for a report, the logout, and the way back to the lobby. A switch
// changes g_Info and the volume at once, while Option_Save writes the settings to the option file
// when the player leaves by the quit button or the back key. A logout clears the account state and
// its file before Go_Logo. The one message type handled here, PT_SC_ROOM_IN_MY, is dropped.
constexpr float kTitleX = 0.08f, kTitleY = 0.8475f;
constexpr float kPanelX = 0.5f, kPanelY = 0.48f;
constexpr float kQuitX = 0.89f, kQuitY = 0.93f;
constexpr float kSwitchX = 0.77f, kSoundY = 0.76f, kMusicY = 0.68f;
constexpr float kAgreeX = 0.5f, kAgreeY = 0.53f;
constexpr float kLogoutX = 0.5f, kLogoutY = 0.35f;
constexpr float kReportX = 0.5f, kReportY = 0.25f;
constexpr float kHintX = 0.5f, kHintY = 0.18f;
constexpr float kHintWidth = 350.f;

constexpr Sheet_Cell kSwitch_On{0, 1};
constexpr Sheet_Cell kSwitch_Off{1, 1};
constexpr engine::Rect kReport_Rect{{79, 2}, {247, 56}};

constexpr int kZ_White = -2;
constexpr int kZ_Background = 0;
constexpr int kZ_Panel = 1;
constexpr int kZ_Menu = 5;
constexpr int kZ_Hint = 10;

constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kRed{255, 0, 0};

// Both paths begin with a slash, so the base they are appended to should not end in one.
constexpr const char* kTermsPath = "/member/agree.php";
constexpr const char* kReportPath = "/wp/index.php/laporadmin/?id=";

// Plain functions, because Flip_Switch takes a void (*)(float) and a member function of the audio
// object does not fit that type.
void Set_Effects_Volume(float v) { engine::Audio::instance().setEffectsVolume(v); }
void Set_Music_Volume(float v) { engine::Audio::instance().setBackgroundMusicVolume(v); }

}  // namespace

std::unique_ptr<engine::Scene> Scene_Setting::scene() { return g_Screen_Scene<Scene_Setting>(); }

// ---- addresses ----

std::string Scene_Setting::Terms_Address(const std::string& push_base) {
  // An empty result means there is no page to open; the callers test for it and log instead of
  // calling the host.
  if (push_base.empty()) return {};
  return push_base + kTermsPath;
}

// Puts the nick into the query as the id. It has to be escaped, because a character such as &
// would otherwise end the value early: A&B becomes A%26B.
std::string Scene_Setting::Report_Address(const std::string& report_base, const std::string& nick) {
  if (report_base.empty()) return {};
  // libcurl keeps only the unreserved characters of RFC 3986 and writes every
  // other byte as %XX, so a multi-byte character is encoded whole.
  char* escaped = curl_easy_escape(nullptr, nick.data(), static_cast<int>(nick.size()));
  if (escaped == nullptr) return {};
  // The escaped text is copied into the address before curl_free releases libcurl's buffer.
  std::string address = report_base + kReportPath + escaped;
  curl_free(escaped);
  return address;
}

// ---- entering ----

void Scene_Setting::Init() {
  g_List_Scene_ID = g_Scene_List_ID(Scene_Kind::Setting);
  setTouchEnabled(true);
  setKeypadEnabled(true);
  Init_Scene();
  Build_Screen();
  scheduleUpdate([this](float dt) { updateTime_Process(dt); });
  g_Get_Host().openInterstitial("Scene_Setting");
}

void Scene_Setting::Build_Screen() {
  const float w = m_Win_Width;
  const float h = m_Win_Height;

  // Lies beneath the background picture, so any part that picture leaves open shows white.
  addChild(engine::LayerColor::create(kWhite, 255), kZ_White);
  Add_Background(art::kSub_Bg.picture, kZ_Background);

  auto title = g_Sheet_Sprite(art::kSetting_Title);
  title->setName("Title");
  title->setAnchorPoint({0.f, 0.5f});
  title->setPosition(kTitleX * w, kTitleY * h);
  title->setScale(m_Sx, m_Sy);
  add(std::move(title), kZ_Panel);

  auto panel = g_Sheet_Sprite(art::kSetting_Panel);
  panel->setName("Panel");
  panel->setPosition(kPanelX * w, kPanelY * h);
  panel->setScale(m_Sx, m_Sy);
  add(std::move(panel), kZ_Panel);

  auto menu = Menu_Ex::create();
  menu->setName("Menu_Setting");
  menu->setAnchorPoint({0.f, 0.f});
  menu->setPosition(0.f, 0.f);
  menu->Set_Scale_Base(m_Sx, m_Sy);
  m_pMenu = add(std::move(menu), kZ_Menu);

  Add_Quit_Button(*m_pMenu, kQuitX * w, kQuitY * h, [this] { Callback_Menu_Quit(); });

  // Places an item by window fractions, scales it and hands it to m_pMenu, which owns it from then
  // on. The cast relies on addItem returning the very item it was given. m_pMenu must therefore be
  // set before the first call.
  auto place = [&](std::unique_ptr<engine::MenuItemSprite> item, float x, float y) {
    item->setPosition(x * w, y * h);
    item->setScale(m_Sx, m_Sy);
    return static_cast<engine::MenuItemSprite*>(m_pMenu->addItem(std::move(item)));
  };
  // Both switches are created with the off picture; the Show_Switch calls below bring them in line
  // with g_Info.
  const Sheet_States off = One_Cell(kSwitch_Off);
  m_pSound =
      place(g_Sheet_Button(
                art::kBtn_Option_Switch, off, "Callback_Menu_Sound", [this] { Callback_Menu_Sound(); }, kTag_Sound),
            kSwitchX, kSoundY);
  m_pMusic =
      place(g_Sheet_Button(
                art::kBtn_Option_Switch, off, "Callback_Menu_Music", [this] { Callback_Menu_Music(); }, kTag_Music),
            kSwitchX, kMusicY);
  Show_Switch(*m_pSound, g_Info.m_Sound_Effect_On != 0);
  Show_Switch(*m_pMusic, g_Info.m_Music_On != 0);

  place(
      g_Sheet_Button(art::kSub_Title_Agree, One_Cell({0, 0}), "Callback_Menu_Agree", [this] { Callback_Menu_Agree(); }),
      kAgreeX, kAgreeY);
  m_pLogout_Email = place(g_Sheet_Button(art::kBtn_Option_Email, One_Cell({0, 0}), "Callback_Menu_LogOut",
                                         [this] { Callback_Menu_LogOut(); }),
                          kLogoutX, kLogoutY);
  m_pLogout_Google = place(g_Sheet_Button(art::kBtn_Option_Google, One_Cell({0, 0}), "Callback_Menu_Logout_Google",
                                          [this] { Callback_Menu_Logout_Google(); }),
                           kLogoutX, kLogoutY);
  m_pLogout_Facebook =
      place(g_Sheet_Button(art::kBtn_Option_Facebook, One_Cell({0, 0}), "Callback_Menu_Logout_Facebook",
                           [this] { Callback_Menu_Logout_Facebook(); }),
            kLogoutX, kLogoutY);
  // One logout button, by how the player logged in; all three share a place.
  const int login_type = g_ACCOUNT_INFO.m_Login_Type;
  // With a login type other than these three, no logout button is visible.
  m_pLogout_Email->setVisible(login_type == LOGIN_TYPE_EMAIL);
  m_pLogout_Google->setVisible(login_type == LOGIN_TYPE_GOOGLE);
  m_pLogout_Facebook->setVisible(login_type == LOGIN_TYPE_FACEBOOK);

  // Normal and pressed use the same rectangle, so the button's picture does not change when it is
  // pressed.
  place(g_Sheet_Button(art::kBtn_Option_Report.picture, Sheet_Rects{kReport_Rect, kReport_Rect}, "Callback_Menu_Report",
                       [this] { Callback_Menu_Report(); }),
        kReportX, kReportY);

  auto hint = engine::LabelTTF::create(g_TEXT.Get_Text(Text_Id::Report_Admin_Hint), "Arial", 16,
                                       engine::Size{kHintWidth, 0.f}, engine::TextAlignH::Center);
  hint->setName("m_pLabel_Report");
  hint->setColor(kRed);
  hint->setPosition(kHintX * w, kHintY * h);
  hint->setScale(m_Sx, m_Sy);
  m_pLabel_Report = add(std::move(hint), kZ_Hint);
}

// ---- switches ----

void Scene_Setting::Show_Switch(engine::MenuItemSprite& button, bool on) {
  // Normal and selected get the same cell, so a press does not flash the other state; the disabled
  // picture is the off cell in either state. Each image needs a sprite of its own, because the
  // button takes it over.
  const Sheet_Cell shown = on ? kSwitch_On : kSwitch_Off;
  button.setNormalImage(g_Sheet_Sprite(art::kBtn_Option_Switch, shown));
  button.setSelectedImage(g_Sheet_Sprite(art::kBtn_Option_Switch, shown));
  button.setDisabledImage(g_Sheet_Sprite(art::kBtn_Option_Switch, kSwitch_Off));
}

// The old flag decides the new volume, so the volume is set before the flag changes: 1 gives
// volume 0 and flag 0, while 0 gives volume 1 and flag 1. Flags are expected to hold 0 or 1.
// Without a button, flag and volume still change.
void Scene_Setting::Flip_Switch(unsigned char& flag, engine::MenuItemSprite* button, void (*set_volume)(float)) {
  set_volume(flag == 1 ? 0.f : 1.f);
  flag = flag == 1 ? 0 : 1;
  if (button != nullptr) Show_Switch(*button, flag == 1);
}

void Scene_Setting::Callback_Menu_Sound() {
  // The click is started before the flip, so under the old volume.
  Play_Click_Sound();
  Flip_Switch(g_Info.m_Sound_Effect_On, m_pSound, &Set_Effects_Volume);
}

void Scene_Setting::Callback_Menu_Music() {
  Play_Click_Sound();
  Flip_Switch(g_Info.m_Music_On, m_pMusic, &Set_Music_Volume);
}

// A failed write is logged and returned as false, but it does not keep the player on the screen:
// both callers go on to the lobby.
bool Scene_Setting::Option_Save() {
  if (g_Write_Option_File(g_Info)) return true;
  g_Log("Scene_Setting: %s not written, the switches hold for this run only", OPTION_FILE_NAME);
  return false;
}

// ---- links ----

void Scene_Setting::Callback_Menu_Agree() {
  Play_Click_Sound();
  const std::string address = Terms_Address(g_Get_Web_Services().push_url);
  if (address.empty()) {
    g_Log("Scene_Setting: no push web service set, no terms page to open");
    return;
  }
  g_Get_Host().OpenURL(address);
}

void Scene_Setting::Callback_Menu_Report() {
  Play_Click_Sound();
  const std::string address = Report_Address(g_Get_Web_Services().report_url, g_PLAYER_INFO.m_Nick);
  if (address.empty()) {
    g_Log("Scene_Setting: no report site set, no report page to open");
    return;
  }
  g_Get_Host().OpenURL(address);
}

// ---- logouts ----

void Scene_Setting::Logout(int login_type) {
  g_SERVER_CHANNEL_Index = -1;
  // Only Google and Facebook logins are ended through the host; an e-mail logout goes straight on
  // to clearing the account state.
  if (login_type == LOGIN_TYPE_GOOGLE) g_Get_Host().google_logout();
  if (login_type == LOGIN_TYPE_FACEBOOK) g_Get_Host().facebook_logout();
  g_ACCOUNT_INFO.m_Login_Step = 0;
  g_ACCOUNT_INFO.m_Login_Type = 0;
  // Uses the parameter, since m_Login_Type has already been reset by now.
  g_Delete_Account_File(login_type);
  Go_Logo();
}

// The three logout callbacks name their own login type instead of reading m_Login_Type; the two
// agree because only the button of the current type is visible.
void Scene_Setting::Callback_Menu_LogOut() {
  Play_Click_Sound();
  Logout(LOGIN_TYPE_EMAIL);
}

void Scene_Setting::Callback_Menu_Logout_Google() {
  Play_Click_Sound();
  Logout(LOGIN_TYPE_GOOGLE);
}

void Scene_Setting::Callback_Menu_Logout_Facebook() {
  Play_Click_Sound();
  Logout(LOGIN_TYPE_FACEBOOK);
}

// ---- leaving ----

void Scene_Setting::Go_Lobby() { g_Replace_Scene(Scene_Kind::Main); }

// Saves the switches, then sends the player's index in a Msg_CS_Shop_Out before changing the
// scene. The result of sending is not consulted, so the player gets back to the lobby even when it
// fails.
void Scene_Setting::Callback_Menu_Quit() {
  Option_Save();
  Play_Click_Sound();
  Msg_CS_Shop_Out out;
  out.m_Player_Index = g_PLAYER_INFO.m_Player_Index;
  g_Send_Main_Message(out);
  Go_Lobby();
}

void Scene_Setting::keyBackClicked() {
  // While touch is off the back key does nothing, so neither the file nor the scene is touched.
  if (!Is_Touch_Enable()) return;
  Option_Save();
  Play_Click_Sound();
  Go_Lobby();
}

void Scene_Setting::onTouchesBegan(const std::vector<engine::Touch>& touches) {
  // Buttons claim their touches first: what arrives here missed them all.
  if (touches.empty() || !Is_Touch_Enable()) return;
  Go_Lobby();
}

// ---- touch gating and messages ----

void Scene_Setting::Touch_Able(bool enable) {
  Scene_Base::Touch_Able(enable);
  // m_pMenu is null until Build_Screen has run, hence the test.
  if (m_pMenu) m_pMenu->setEnabled(enable);
}

void Scene_Setting::updateTime_Process(float dt) {
  (void)dt;
  Packet_Process();
}

bool Scene_Setting::Packet_Process_Screen(PN_Packet& p, unsigned short type) {
  // Returning false tells the base that the type is not one of this screen's; the dropped message
  // returns true and so counts as handled.
  if (type != PT_SC_ROOM_IN_MY) return false;
  Drop_Room_In_My(p);
  return true;
}
