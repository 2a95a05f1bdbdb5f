// Scene_Base: the base of every screen. It owns what all screens share:
//
//  - the scale factors of the 480 x 800 design canvas (m_Sx = W / 480,
//    m_Sy = H / 800), applied by each screen to its own nodes;
//  - the overlays: the alarm box (Alarm_Box.h) with its dim layer and its
//    actions by type (Alarm_Actions.h, Alarm_Types.h), the connecting and
//    loading indicators;
//  - the connect routine: Connect() builds a socket on a worker thread and
//    hands it to the Connections service on the main thread, which owns the
//    three connections (gp_NT_Socket and its siblings are views into it);
//    NT_DISCONNECT() asks the service to close it;
//  - the 0.1 s tick (keep-alive, heart refill, lost connection, the 30 s
//    response limit, the push-token report);
//  - the message pump each screen calls from its per-frame update, and the
//    touch gating (scene wish and network idle).
//
// A screen:
//
//   class Scene_Shop : public Scene_Base {
//    public:
//     static std::unique_ptr<engine::Scene> scene();   // wraps a new Scene_Shop
//     void Init() {
//       g_List_Scene_ID = g_Scene_List_ID(Scene_Kind::Shop);
//       setTouchEnabled(true);  setKeypadEnabled(true);
//       Init_Scene();
//       ...build the screen, scaled by m_Sx / m_Sy...
//       scheduleUpdate([this](float) { Packet_Process(); ... });
//     }
//     bool Packet_Process_Screen(PN_Packet& p, unsigned short type) override;
//     void Touch_Able(bool on) override { m_pMenu->setEnabled(on); Scene_Base::Touch_Able(on); }
//   };
//
// Touch gating switches the screen's menus through Touch_Able; touches that
// reach the layer itself (onTouches*) are not filtered by the engine, so a
// screen that takes them checks Is_Touch_Enable() first.
//
// Threads: everything here runs on the main thread, except the connect
// worker, which only builds a socket and tries to connect it; the result is
// posted back with engine::runOnMainThread and dropped when the screen is
// gone (its lifeToken). The connections are installed and closed on the main
// thread only. The receive threads never call into a screen.
//
// Time: the tick advances its timers by a fixed 0.1 per call. Get_Time_Delta
// reads the screen's clock, which the director's frames advance (so
// Director::step(dt) drives it in tests).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "data/Screen_Globals.h"
#include "engine/Scene.h"
#include "scene/Alarm_Actions.h"
#include "scene/Alarm_Box.h"
#include "scene/Connections.h"
#include "scene/Embedded_Panel.h"

class NT_Socket;
class PN_Packet;
class Menu_Ex;

namespace engine {
class LabelTTF;
class LayerColor;
class MenuItem;
class Sprite;
}  // namespace engine

class Scene_Base : public engine::Layer {
 public:
  static constexpr float kDesignWidth = 480.f;
  static constexpr float kDesignHeight = 800.f;
  static constexpr float kTickSeconds = 0.1f;
  static constexpr float kAliveSeconds = 20.f;
  static constexpr float kResponseWaitSeconds = 30.f;
  static constexpr float kPopupSeconds = Alarm_Box::kPopupSeconds;  // popups grow / shrink
  static constexpr float kIndicatorFrameSeconds = 0.1f;
  static constexpr int kIndicatorFrames = 8;
  static constexpr int kAlarmFontSize = Alarm_Box::kFontSize;
  static constexpr int kZ_Dim = Alarm_Box::kZ_Dim;
  static constexpr int kZ_Alarm_Box = Alarm_Box::kZ_Box;
  static constexpr int kZ_Indicator = 10002;
  static constexpr int kTag_Alarm_Box = Alarm_Box::kTag_Box;
  static constexpr int kAlarmMenuPriority = Alarm_Box::kMenuPriority;

  Scene_Base();
  ~Scene_Base() override;
  Scene_Base(const Scene_Base&) = delete;
  Scene_Base& operator=(const Scene_Base&) = delete;

  const char* typeName() const override { return "Scene_Base"; }

  // ---- virtual operations (in slot order) ----
  // A button of the alarm box was pressed: runs the action registered for
  // the type (Register_Alarm_Action; the common ones are the base's). A
  // screen that replaces it passes the press on to this one.
  virtual void Result_Alarm_Box(int type, int result);
  // Sets the effective touch state; screens enable or disable their own
  // menus and then call this, which stores the flag.
  virtual void Touch_Able(bool enable);
  // Opens the main connection (server entry 1) on a worker thread.
  virtual void Connect();
  // The main connection is ready: the screen sends its first request.
  virtual void Connect_End() {}
  virtual void Login_Connect();  // server entry 0
  virtual void Login_Connect_End() {}
  virtual void Quiz_Connect();  // server entry 2
  virtual void Quiz_Connect_End() {}
  // A text field of the screen finished editing.
  virtual void TextField_Ex_Input() {}
  // The screen's own handling of a received message that the common handling
  // did not take; p's read cursor stands at the result code. True when
  // handled (the embedded panel's answer decides whether the screen still
  // sees it). The base handles nothing.
  virtual bool Packet_Process_Screen(PN_Packet& p, unsigned short type);

  // ---- set-up ----
  // Shared set-up every screen but the logo calls:
  // makes it gp_Scene_Base (the open connections carry over), builds the
  // overlays (hidden), schedules the tick, asks the host for a push token
  // when one is due.
  void Init_Scene();

  // Seconds since the previous call, from the screen's millisecond clock; 0
  // on the first call.
  float Get_Time_Delta();

  // ---- touch gating ----
  void On_NT_Delay(bool waiting);  // network idle = !waiting; shows/hides the connecting indicator
  bool Is_NT_Delay() const;        // the connecting indicator is shown
  void CHK_Touch_Able(bool flag);  // the screen's own wish (or the panel's, while it shows)
  bool Is_Alarm_Box() const;
  bool Is_Touch_Enable() const { return m_Touch_Enable != 0; }
  bool Is_Scene_Touch() const { return m_Scene_Touch != 0; }

  // ---- connections ----
  // Start the connect routine of one connection (Connect and its siblings
  // call them after setting the failure text and showing the indicator).
  void NT_CONNECT();
  void NT_LOGIN_CONNECT();
  void NT_QUIZ_CONNECT();
  // Destroy the connection, if there is one (Connections::Close).
  static void NT_DISCONNECT();
  static void NT_LOGIN_DISCONNECT();
  static void NT_QUIZ_DISCONNECT();
  // Thread entries of the connect worker; `job` is the worker's Connect_Job.
  static void* do_Socket_Connect(void* job);
  static void* do_Socket_Login_Connect(void* job);
  static void* do_Socket_Quiz_Connect(void* job);
  // Whether a connect worker of the main connection is running.
  bool Is_Connecting() const;

  // ---- tick ----
  // The 0.1 s tick; timers advance by a fixed 0.1 whatever dt says.
  void updateTime_Process(float dt);

  // ---- messages ----
  // Takes at most one received message: result code above 99 ->
  // Packet_Process_Error; else Packet_Process_Common; else the embedded
  // panel and the screen (Packet_Process_Screen); then the frame leaves the
  // queue. True when a message was taken.
  bool Packet_Process();
  // The messages every screen shares (11, 13, 73, 110; 112 is stored and
  // passed on). True when handled.
  bool Packet_Process_Common(PN_Packet& p);
  // Result codes above 99: closes the main connection, then the code's alarm.
  void Packet_Process_Error(unsigned char code);
  // PT_SC_CONNECT (4) for the screens that open the connection: installs the
  // seed when one follows, then Connect_End() in every case.
  void Packet_Process_Connect(PN_Packet& p);
  // PT_SC_ROOM_IN_MY (22) on a screen it is not meant for: its values are
  // dropped unread, and the screen takes its touch back.
  void Drop_Room_In_My(PN_Packet& p);
  // One GET to the push web service reporting the banner (no answer handled).
  void Callback_State_Banner();

  // ---- alarm box ----
  // Shows the box of `type`; an empty (or null) text keeps the label's text.
  void Call_Alarm_Box(int type, const char* text, int font_size);
  // A link the host could not open: its address in an OK box, once no other
  // alarm shows (polled every frame).
  void Show_Link_Failure();
  void Callback_Alarm_Box_Yes();
  void Callback_Alarm_Box_No();
  void Callback_Alarm_Box_Reconnect();
  void Callback_Alarm_Box_Go_Logo();
  void Callback_Alarm_Box_Ok();
  void Callback_Alarm_Box_Yes_End();
  void Callback_Alarm_Box_No_End();
  void Callback_Alarm_Box_Reconnect_End();
  void Callback_Alarm_Box_Go_Logo_End();
  void Callback_Alarm_Box_Ok_End();
  int Get_Alarm_Type() const { return m_Alarm_Type; }
  std::string Get_Alarm_Text() const { return m_Alarm_Box.Get_Text(); }
  // Sets this screen's action for presses on boxes of `type`, replacing the
  // common one (an empty action removes it: the press then does nothing).
  void Register_Alarm_Action(int type, Alarm_Action action);
  // Adds actions every screen built from now on gets after the base's common
  // ones (a feature above the base, such as the shop's purchase boxes, calls
  // it once at start; the same name again replaces its installer).
  using Common_Alarm_Installer = std::function<void(Scene_Base& screen)>;
  static void Add_Common_Alarm_Actions(const std::string& name, Common_Alarm_Installer installer);

  // Going to the logo: no channel chosen, main connection closed, a new logo
  // screen (Scene_Registry).
  void Go_Logo();

  // Sends on the main connection; false (logged) when there is none.
  static bool Send_Main(PN_Packet& p);
  // A message of the codecs (net/messages/), encoded and sent the same way.
  template <class M>
  requires requires(const M& m, PN_Packet& p) { m.Encode(p); }
  static bool Send_Main(const M& m) {
    PN_Packet p;
    return m.Encode(p) && Send_Main(p);
  }
  // Every button's first sound.
  static void Play_Click_Sound();

  // The picture behind a whole screen, named "Background": centred and at
  // the screen's scale.
  engine::Sprite* Add_Background(const char* picture, int z);
  // The close button of the sub-screens (the X cells of
  // "btn_common_s(64x64).png": normal, pressed), named "Callback_Menu_Quit",
  // at (x, y) window points and the screen's scale; it plays no sound itself.
  engine::MenuItem* Add_Quit_Button(Menu_Ex& menu, float x, float y, std::function<void()> on_tap);

  // ---- widgets (the control port and tests look at them) ----
  engine::LayerColor* Get_Dim_Layer() const { return m_Alarm_Box.Get_Dim_Layer(); }
  engine::Layer* Get_Alarm_Box() const { return m_Alarm_Box.Get_Box(); }
  engine::LabelTTF* Get_Alarm_Label() const { return m_Alarm_Box.Get_Label(); }
  engine::MenuItem* Get_Alarm_Button(int button) const { return m_Alarm_Box.Get_Button(button); }
  engine::Layer* Get_Connecting() const { return m_pConnecting; }
  engine::Layer* Get_Loading() const { return m_pLoading; }
  engine::LabelTTF* Get_Loading_Label() const { return m_pLabel_Loading; }

  float Get_Scale_X() const { return m_Sx; }
  float Get_Scale_Y() const { return m_Sy; }
  int Get_Step() const { return m_nStep; }
  float Get_Response_Wait() const { return m_Response_Wait; }

 protected:
  struct Connect_Job;

  // Builds the alarm box (Init_Scene).
  void Create_Alarm_Box();
  void Create_Indicators();
  // The common actions of every screen's table (Result_Alarm_Box).
  void Register_Common_Alarm_Actions();
  // A press: sound, shrink, then `end` (one of the _End steps).
  void Close_Alarm_Box(void (Scene_Base::*end)());
  // Hides the box and dim layer, accepts scene touches again, reports.
  void Finish_Alarm_Box(int result);

  // Connect and its siblings: the failure text, the indicator, the routine.
  void Show_Connecting(Connection_Kind kind);
  void Start_Connect(Connection_Kind kind);
  void Connect_Complete(const std::shared_ptr<Connect_Job>& job);
  static void Run_Connect_Job(Connect_Job* job);

  // ---- members ----
  float m_Win_Width = 0.f;  // window size at construction
  float m_Win_Height = 0.f;
  float m_Sx = 1.f;               // m_Win_Width / 480
  float m_Sy = 1.f;               // m_Win_Height / 800
  uint32_t m_Last_Tick_Time = 0;  // ms of the clock at the last Get_Time_Delta
  bool m_Tick_Time_Started = false;
  double m_Clock_Seconds = 0;           // the screen's clock, advanced by the frames
  int m_Scene_Touch = 1;                // the screen's own wish (CHK_Touch_Able)
  int m_NT_Idle = 1;                    // 0 while the connecting indicator shows
  int m_Touch_Enable = 1;               // effective: m_Scene_Touch && m_NT_Idle
  int m_nStep = -1;                     // each screen's own state
  int m_Alarm_Type = -1;                // type of the box now shown
  float m_Response_Wait = 0.f;          // negative while a response is awaited
  bool m_Result_240_Is_Normal = false;  // Scene_Title lets code 240 through
  Embedded_Panel* m_pPopup = nullptr;   // the embedded profile panel, if any

  Alarm_Box m_Alarm_Box;          // its nodes are children of this screen
  Alarm_Actions m_Alarm_Actions;  // type -> what a press does
  engine::Layer* m_pConnecting = nullptr;
  engine::Layer* m_pLoading = nullptr;
  engine::LabelTTF* m_pLabel_Loading = nullptr;

 private:
  std::array<std::thread, CONNECTION_COUNT> m_Connect_Thread;
  std::array<std::shared_ptr<std::atomic<bool>>, CONNECTION_COUNT> m_Connect_Running;
};

// A screen in an engine scene of its own: added first, then initialised.
// Each screen's static scene() is `return g_Screen_Scene<Scene_X>();`.
template <class Screen>
std::unique_ptr<engine::Scene> g_Screen_Scene() {
  auto scene = engine::Scene::create();
  scene->add(std::make_unique<Screen>())->Init();
  return scene;
}

// The screen now in front (set by Init_Scene; none when it is destroyed).
extern Scene_Base* gp_Scene_Base;
// g_List_Scene_ID, g_Shop_Tab_Index and g_Quiz_Out: data/Screen_Globals.h.
