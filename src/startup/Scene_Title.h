// Scene_Title: the title screen and the driver of everything before the
// lobby. Its scene step (m_nStep) is the title state:
//
//    0 intro animation      1 patch check (Title_Patch)   2 notice file "Quiz.txt"
//    3 account check        5 touch-to-start              6 maintenance alarm up
//    7 start loading        8 notice popups               9 channel popup (Title_Channel)
//   -1 idle (a login is in flight, a scene change is pending or loading runs)
//
//   g_Register_Scene(Scene_Kind::Title, [] { return Scene_Title::scene(); });
//
// The screen is split by concern: Scene_Title.cpp (initialisation, the
// screen's nodes, the per-tick driver, touches, buttons, the back key),
// Scene_Title_Notice_File.cpp (the "Quiz.txt" step), Scene_Title_Login.cpp (account
// check, Connect_End, messages 4, 8, 10, the login reply, analytics, the
// loading thread). The patch step and the channel popup are Title_Patch and
// Title_Channel; Scene_Title_Patch.cpp / Scene_Title_Channel.cpp forward the
// screen's members of those steps to them.
//
// Threads: the loading thread (do_Load) builds its tables aside (Loaded_Tables)
// and hands them to the main thread to install; it and the patch thread
// otherwise only write atomics (the loading counts, the patch status). Every
// node is touched on the main thread.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/Notice_File.h"
#include "net/messages/Account_Codecs.h"
#include "scene/Scene_Base.h"
#include "widgets/Popup.h"

class Menu_Ex;
class Title_Patch;
class Title_Channel;
class PN_Packet;

namespace engine {
class LabelTTF;
class LayerColor;
class MenuItem;
class Node;
class Scene;
class Sprite;
}  // namespace engine

// Values of the account-check step.
inline constexpr int TITLE_ACCOUNT_CHECK_PENDING = 100;
inline constexpr int TITLE_ACCOUNT_CHECK_DONE = 200;

// The login reply (PT_SC_LOGIN, result 0) into the shared records: the
// player, the friend list, the shop tables, the notices (line breaks made),
// the events and counters. Timers that are not finite numbers become 0.
void g_Apply_Login_Reply(const Msg_SC_Login& m);
// Decodes the whole login reply (from its result byte, however far `p` was
// read) and applies it. Bounded: at most 100 friends and 32 notices are kept
// (the rest are read past), texts are cut to their slots. False, and nothing
// applied, when the reply is cut short or malformed or its result is not 0.
bool g_Decode_Login_Reply(PN_Packet& p);
// The day/night flag of a local hour: 100 for 7 to 18 inclusive, else 200
// (it picks the title's day or night background).
int g_Day_Night_Flag(int hour);
// The analytics user properties of the player record (one log line per
// call of the ad and analytics kit), then marks them sent.
void g_Send_Analytics_Properties();
// Backslash -> space, and the character after it -> line feed (in place).
void g_Notice_Line_Breaks(char* text);

class Scene_Title : public Scene_Base {
 public:
  static constexpr float kIntroDelayFromLogo = 3.0f;
  static constexpr float kIntroDelayOther = 1.0f;
  static constexpr int kTitlePieceCount = 8;  // seven pulses, then the last one
  static constexpr int kZ_Notice = 9995;
  static constexpr int kNoticeFontSize = 20;
  static constexpr const char* kQuizFileName = "Quiz.txt";
  static constexpr const char* kQuizPath = "/Quiz/";

  Scene_Title();
  ~Scene_Title() override;

  // A new scene holding a new, initialised title screen.
  static std::unique_ptr<engine::Scene> scene();
  const char* typeName() const override { return "Scene_Title"; }

  void Init();

  // ---- overrides ----
  void Touch_Able(bool enable) override;
  void Connect() override;
  void Connect_End() override;
  bool Packet_Process_Screen(PN_Packet& p, unsigned short type) override;
  void onTouchesBegan(const std::vector<engine::Touch>& touches) override;
  void onTouchesMoved(const std::vector<engine::Touch>& touches) override;
  void onTouchesEnded(const std::vector<engine::Touch>& touches) override;
  void keyBackClicked() override;

  // The per-frame driver of the state machine.
  void updateTime_Process_Title(float dt);

  // ---- buttons ----
  void Callback_Account_LogIn();
  void Callback_Account_Create();
  void Callback_Account_LogIn_Facebook();
  void Callback_Account_LogIn_Google();
  void Callback_Terms_CHK();
  void Callback_Terms_Visible();
  void Callback_Fan();
  void Callback_Notice_Yes();
  // ---- animation ends ----
  void Callback_Title_Title_0_End();
  void Callback_Title_End();
  void Callback_Title_Cloud_0_End();
  void Callback_Title_Cloud_1_End();

  void AUTO_ACCOUNT_CHK();
  static void* do_Load(void* self);

  // ---- patch and channel (Scene_Title_Patch.cpp / Scene_Title_Channel.cpp) ----
  void PATCH();
  static void* do_Patch(void* self);
  bool Http_File_Download(const std::string& path, const std::string& name, long size);
  void Title_Channel();
  void Get_Server_Channel();
  void Callback_Button(engine::MenuItem* sender);
  void Callback_Channel_Reflesh(engine::MenuItem* sender);

  // ---- state and widgets (tests and the control port) ----
  int Get_Account_Check_Step() const { return m_Account_Check_Step; }
  float Get_Intro_Delay() const { return m_Intro_Delay; }
  Title_Patch* Get_Patch() const { return m_pPatch.get(); }
  ::Title_Channel* Get_Channel() const { return m_pChannel.get(); }
  Menu_Ex* Get_Login_Menu() const { return m_pMenu_Login; }
  Menu_Ex* Get_Fan_Menu() const { return m_pMenu_Fan; }
  engine::Sprite* Get_Check_Mark() const { return m_pCheck_Mark; }
  engine::Sprite* Get_Touch_Start() const { return m_pTouch_Start; }
  engine::Sprite* Get_Background() const { return m_pBackground; }
  engine::LayerColor* Get_Notice_Black() const { return m_pNotice_Black; }
  engine::Node* Get_Notice_Popup() const { return m_pNotice_Popup; }
  engine::LabelTTF* Get_Notice_Label() const { return m_pLabel_Notice; }
  const std::array<engine::Sprite*, 2>& Get_Flash() const { return m_pFlash; }
  const std::array<engine::Sprite*, 2>& Get_Cloud() const { return m_pCloud; }
  void Set_Title_State(int state) { m_nStep = state; }
  // Waits for the loading thread (tests).
  void Join_Load();

 private:
  void Build_Screen();
  void Build_Logos();
  void Build_Clouds();
  void Build_Login_Menu();
  void Build_Notice_Popup();
  void Start_Intro();
  void Start_Cloud(int which);

  void Step_Notice_File();
  void Step_Account_Check();
  void Step_Ready();
  void Step_Loading();
  bool Needs_Agreement();

  void Packet_Process_Account_CHK(PN_Packet& p);
  void Packet_Process_Login(PN_Packet& p);
  // Shows notice `index`: the dark layer and the popup show, the popup grows in.
  void Show_Notice(int index);
  void Send_Login();
  void Send_Account_CHK();

  int m_Account_Check_Step = TITLE_ACCOUNT_CHECK_PENDING;
  float m_Intro_Delay = kIntroDelayOther;

  std::unique_ptr<Title_Patch> m_pPatch;
  std::unique_ptr<::Title_Channel> m_pChannel;
  std::thread m_Load_Thread;

  engine::Sprite* m_pBackground = nullptr;
  engine::Sprite* m_pLogo = nullptr;
  engine::Sprite* m_pSub_Logo = nullptr;
  std::array<engine::Sprite*, kTitlePieceCount> m_pTitle_Piece{};
  std::array<engine::Sprite*, 2> m_pCloud{};
  std::array<engine::Sprite*, 2> m_pFlash{};
  Menu_Ex* m_pMenu_Login = nullptr;
  engine::Sprite* m_pCheck_Mark = nullptr;
  engine::Sprite* m_pTouch_Start = nullptr;
  Menu_Ex* m_pMenu_Fan = nullptr;
  engine::LayerColor* m_pNotice_Black = nullptr;
  engine::Node* m_pNotice_Popup = nullptr;
  Popup m_Notice;  // grows m_pNotice_Popup in over m_pNotice_Black
  engine::LabelTTF* m_pLabel_Notice = nullptr;
  Menu_Ex* m_pMenu_Notice = nullptr;
};
