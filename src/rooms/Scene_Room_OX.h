// Scene_Room_OX: the true/false quiz room. The players stand as avatars on
// a field wider than the screen (640 design units, 480 seen, panned like a
// camera within +-80 units); each answers a question by walking into the O
// half (left) or the X half (right) before the time runs out, and the server
// sends the answer, the rewards and the next question.
//
//   g_Replace_Scene(Scene_Kind::Room_OX);   // registered as Scene_Room_OX::scene()
//
// Split by concern: Scene_Room_OX.cpp (building the room, the per-frame
// order, touches, the O/X choice, the camera, touch gating),
// Scene_Room_OX_Packet.cpp (the received messages: entering, leaving,
// moves, questions, answers, stop and continue, level-ups, the result
// panel), Scene_Room_OX_Host.cpp (the host character and its speech, the
// greeting, start, invitations), Scene_Room_OX_Social.cpp (chat, feelings,
// profile popup and its replies, back key, quit). Room_Player is one seat.
// Shared with the multiple-choice rooms: Room_Host_Character (the host
// character's in, speech and out), Room_Chat_Input (chat input, feeling menu,
// bubble timing) and Profile_Replies (the profile popup's replies).
//
// Node names: buttons after their callbacks (Callback_Menu_Grade_Stop,
// Callback_Menu_Grade_Continue, Callback_MC_Start, Callback_MC_Invite,
// Callback_Menu_Invite_Friend, Callback_Menu_Invite_Random,
// Callback_Menu_Invite_Close, Callback_Button (tag = player index),
// Callback_Menu_CHAT, Callback_Menu_Feel, Callback_Menu_Feel_Icon (tag =
// feeling), Callback_Menu_Quit); seat name labels Seat_Name (tag = seat);
// invite rows Row (tag = row); the chat field TextField_Chat; labels and
// layers by member (m_pLabel_Title, m_pLabel_Question, m_pLabel_Category,
// m_pQuestion_Box, m_pResult_Panel, m_pMC, m_pMC_Bubble, m_pGreeting,
// m_pInvite_Popup, m_pInvite_List, m_pLabel_Invite_Empty, m_pChat_Layer,
// m_pAnswer_Marker, m_pMoney_Fly, m_pWorld). Main thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lobby/Profile_Replies.h"
#include "lobby/Scene_Profile.h"
#include "rooms/Room_Chat_Input.h"
#include "rooms/Room_Host_Character.h"
#include "rooms/Room_Player.h"
#include "scene/Scene_Base.h"
#include "widgets/Sheet_Button.h"
#include "widgets/Util_Chat_Window.h"

class Label_Ex;
class Menu_Ex;
class TextField_Ex;
class Util_Ani_Gage;
struct Msg_SC_Invite_List;
struct Msg_SC_Quiz;
struct Msg_SC_Room_In_My;
struct Wire_Room_Player;

namespace engine {
class LabelTTF;
class Layer;
class LayerColor;
class MenuItem;
class MenuItemSprite;
class Node;
class Scene;
class Sprite;
struct Touch;
}  // namespace engine

class Scene_Room_OX : public Scene_Base {
 public:
  // Phases, as the first byte of every question message sets them.
  enum Phase : unsigned char { PHASE_QUESTION = 0, PHASE_ANSWER = 1, PHASE_WAITING = 2 };
  // Where the room goes when the own leave message arrives.
  enum Exit_Target { EXIT_LOBBY = 2, EXIT_SHOP = 4 };

  static constexpr int kMaxSeats = 64;         // a capacity above this is cut to it
  static constexpr float kWorldWidth = 640.f;  // design units of the field
  static constexpr float kEnterWidth = 480.f;  // the x factor of an entering player
  static constexpr float kCameraLimit = 80.f;  // design units either way
  static constexpr float kTapSlop = 0.03f;     // of W: farther is a drag
  static constexpr float kFieldLow = 0.13f;    // of H: the band where a tap chooses
  static constexpr float kFieldHigh = 0.55f;
  static constexpr float kOSideLimit = 0.375f;           // fx up to this is O
  static constexpr float kPanRate = 0.5f;                // of the distance per second
  static constexpr float kClockFrom = 2.f;               // whole seconds left when the clock starts
  static constexpr float kQuestionRise = 158.f * 0.12f;  // above the screen's top, design units
  static constexpr int kChatMax = Room_Chat_Input::kChatMax;
  static constexpr int kFeelCount = Room_Chat_Input::kFeelCount;
  static constexpr int kInviteRowsShown = 7;
  static constexpr float kInviteRowHeight = 74.f;
  static constexpr float kInviteBandLow = 0.13f;  // of H: the list's visible band
  static constexpr float kInviteBandHigh = 0.82f;
  static constexpr float kSpeechSeconds = Room_Host_Character::kSpeechSeconds;
  static constexpr float kChatBubbleSeconds = Room_Chat_Input::kChatBubbleSeconds;
  static constexpr float kInviteAnswerSeconds = Profile_Replies::kInviteAnswerSeconds;
  static constexpr int kZ_Chat_Window = 1000;
  static constexpr int kZ_Result = 1500;
  static constexpr int kZ_Host = 1600;
  static constexpr int kZ_Popup = 2000;
  static constexpr int kZ_Chat_Input = 3000;

  // The feeling tokens, sent and received as chat text, by feeling.
  static constexpr std::array<const char*, kFeelCount> kFeelToken = Room_Chat_Input::kFeelToken;
  // The feeling's cell of the feeling sheet as a button cell (the normal
  // face for a number that is no feeling).
  static Sheet_Cell Feel_Sheet_Cell(int feel);
  // Money-bag tier (0-9) of a gold range.
  static int Money_Bag_Tier(int range);
  // The 40 x 40 cell of a category (0-6) in the category sheet; false for another.
  static bool Category_Cell(int category, engine::Vec2& cell);

  // One row of the invite list.
  struct Invite_Entry {
    int player_index = -1;
    char name[64] = {};
    unsigned char kept_byte = 0;
    unsigned char gender = 0;
    unsigned char level = 0;
    unsigned short kept_word = 0;
    engine::Sprite* row = nullptr;
    engine::Sprite* gender_icon = nullptr;
    engine::LabelTTF* label = nullptr;
    Menu_Ex* menu = nullptr;
    engine::MenuItem* button = nullptr;
  };

  Scene_Room_OX();
  ~Scene_Room_OX() override;

  static std::unique_ptr<engine::Scene> scene();
  const char* typeName() const override { return "Scene_Room_OX"; }

  // Building the room, in its order (Scene_Room_OX.cpp).
  void Init();

  // ---- seats ----
  void Player_Set(int player_index, int seat, bool host, const char* name, int value, float x, float y,
                  unsigned char gender, const unsigned char* items);
  void Player_Reset(int seat);
  void Player_Select(int seat, unsigned char side, float x, float y);
  void Player_Admin(int seat, bool host);
  void Player_LvUp(int seat);
  void Player_CHAT(int seat, const std::string& text);
  void Set_Answer(bool correct, int number);
  void Set_Feel_Icon(int feel);

  // ---- Scene_Base ----
  void Touch_Able(bool enable) override;
  void Connect() override {}
  void Connect_End() override {}
  void TextField_Ex_Input() override;
  bool Packet_Process_Screen(PN_Packet& p, unsigned short type) override;
  void Result_Alarm_Box(int type, int result) override;
  // The per-frame function (one message, timers, clock, avatars, camera).
  void updateTime_Process(float dt);

  void onTouchesBegan(const std::vector<engine::Touch>& touches) override;
  void onTouchesMoved(const std::vector<engine::Touch>& touches) override;
  void onTouchesEnded(const std::vector<engine::Touch>& touches) override;
  void keyBackClicked() override;

  // ---- question box and result panel ----
  void Callback_Question_Appear();
  void Callback_Question_Appear_End();
  void Callback_Question_DisAppear_End();
  void Callback_Menu_Grade_Stop();
  void Callback_Menu_Grade_Continue();
  void Callback_Money_Fly_End();

  // ---- host character, greeting, start, invitations (Scene_Room_OX_Host.cpp) ----
  void MC_In();
  void MC_In_End();
  void MC_Speech_End();
  void MC_Out();
  void MC_Out_End();
  void Callback_MC_Start();
  void Callback_MC_Invite();
  void Callback_MC_IN_BG_End();
  void Callback_MC_IN_End();
  void Callback_MC_IN_Talk_End();
  void Callback_MC_OUT_End();
  void Callback_MC_OUT_BG_End();
  void Callback_Menu_Invite_Friend();
  void Callback_Menu_Invite_Random();
  void Callback_Menu_Invite_Close();
  void Callback_Button(engine::MenuItem* sender);

  // ---- chat, feelings, quit (Scene_Room_OX_Social.cpp) ----
  void Callback_Menu_CHAT();
  void Callback_Player_CHAT_End(int seat);
  void Callback_Player_CHAT_End_End(int seat);
  void Callback_Menu_Feel();
  void Callback_Menu_Feel_Icon(engine::MenuItem* sender);
  void Callback_Menu_Quit();

  // ---- what tests and the control port look at ----
  int Get_Capacity() const { return static_cast<int>(m_Seat.size()); }
  const Room_Player& Get_Seat(int seat) const { return *m_Seat[static_cast<size_t>(seat)]; }
  Room_Player& Get_Seat(int seat) { return *m_Seat[static_cast<size_t>(seat)]; }
  int Get_My_Seat() const { return m_My_Seat; }
  int Get_Room_Number() const { return m_Room_Number; }
  unsigned char Get_Phase() const { return m_Phase; }
  float Get_Phase_Timer() const { return m_Phase_Timer; }
  int Get_Clock_Count() const { return m_Clock_Count; }  // clock sounds played
  bool Is_Blink_Started() const { return m_Blink_Started; }
  bool Is_Question_Shown() const { return m_Question_Shown; }
  unsigned char Get_Category() const { return m_Category; }
  unsigned char Get_Answer() const { return m_Answer; }
  int Get_Continue_Price() const { return m_Continue_Price; }
  int Get_Exit_Target() const { return m_Exit_Target; }
  float Get_Camera_Offset() const { return m_Camera_Offset; }
  bool Is_Auto_Pan() const { return m_Auto_Pan; }
  float Get_Auto_Pan_Target() const { return m_Auto_Pan_Target; }
  int Get_Touched_Seat() const { return m_Touched_Seat; }
  bool Is_Started() const { return m_Started; }
  int Get_MC_Speech_Step() const { return m_Host_Char.Step(); }
  int Get_Money_Bag_Tier() const { return m_Money_Bag_Tier; }
  int Get_Invite_Count() const { return static_cast<int>(m_Invite.size()); }
  const Invite_Entry& Get_Invite(int i) const { return m_Invite[static_cast<size_t>(i)]; }
  float Get_Invite_Scroll_Limit() const { return m_List_Scroll_Limit; }
  Scene_Profile& Get_Profile() { return m_Profile; }
  Util_Chat_Window& Get_Chat_Window() { return m_Chat_Window; }
  Label_Ex* Get_Question_Typer() const { return m_pQuestion_Typer; }
  Util_Ani_Gage* Get_Question_Gage() const { return m_pGage_Question; }
  Util_Ani_Gage* Get_Answer_Gage() const { return m_pGage_Answer; }
  Util_Ani_Gage* Get_Exp_Gage() const { return m_pGage_Exp; }
  engine::Node* Get_World() const { return m_pWorld; }
  engine::Sprite* Get_Question_Box() const { return m_pQuestion_Box; }
  engine::Sprite* Get_Result_Panel() const { return m_pResult_Panel; }
  engine::Sprite* Get_Answer_Marker() const { return m_pAnswer_Marker; }
  engine::Sprite* Get_Money_Bag(int i) const { return m_pMoney_Bag[static_cast<size_t>(i)]; }
  engine::Sprite* Get_Money_Fly() const { return m_pMoney_Fly; }
  engine::Sprite* Get_Category_Icon() const { return m_pCategory_Icon; }
  engine::Sprite* Get_MC() const { return m_Host_Char.Character(); }
  engine::Sprite* Get_MC_Bubble() const { return m_Host_Char.Bubble(); }
  engine::Sprite* Get_Greeting() const { return m_pGreeting; }
  engine::Sprite* Get_Greeting_Char() const { return m_pGreeting_Char; }
  engine::Sprite* Get_Invite_Popup() const { return m_pInvite_Popup; }
  engine::Layer* Get_Invite_List() const { return m_pInvite_List; }
  engine::Node* Get_Invite_Container() const { return m_pInvite_Container; }
  engine::LayerColor* Get_Chat_Layer() const { return m_pChat_Layer; }
  TextField_Ex* Get_Chat_Field() const { return m_pChat_Field; }
  engine::MenuItemSprite* Get_Feel_Button() const { return m_pFeel_Button; }
  Menu_Ex* Get_Menu_Main() const { return m_pMenu_Main; }
  Menu_Ex* Get_Menu_Grade() const { return m_pMenu_Grade; }
  Menu_Ex* Get_Menu_MC() const { return m_pMenu_MC; }
  Menu_Ex* Get_Menu_Feel() const { return m_pMenu_Feel; }
  engine::MenuItem* Get_Button_Stop() const { return m_pButton_Stop; }
  engine::MenuItem* Get_Button_Continue() const { return m_pButton_Continue; }
  bool Is_Invite_Open() const;

 private:
  // Scene_Room_OX.cpp
  void Build_Field();
  void Build_Top();
  void Build_Question_Box();
  void Build_Result_Panel();
  void Build_Buttons();
  void Build_Seats();
  engine::MenuItemSprite* Add_Button(Menu_Ex* menu, const Art_Sheet& sheet, Sheet_Cell normal, const char* name,
                                     std::function<void()> on_press, float x, float y, int tag = -1);
  bool Seat_In_Range(int seat, const char* what) const;
  void Apply_Camera();
  // Keeps the offset within the bounds; true when it had to be cut.
  bool Clamp_Camera();
  void Field_Tap(engine::Vec2 at);
  void Run_Clock();
  void Run_Auto_Pan(float dt);
  void Refresh_Own_Counters();
  // The couple hearts' picture: on, or off for the ones shown.
  void Set_Couple_Hearts(bool on);

  // Scene_Room_OX_Packet.cpp
  void Packet_Room_In_My(const Msg_SC_Room_In_My& m);
  void Enter_Player(const Wire_Room_Player& e);
  void Packet_Room_Out(PN_Packet& p);
  void Packet_Question(const Msg_SC_Quiz& m);
  void Packet_Answer(const Msg_SC_Quiz& m);
  void Show_Box(int text, const std::string& value = std::string());

  // Scene_Room_OX_Host.cpp
  void Build_Host();
  void Build_Invite();
  void Free_Invite_Rows();
  void Packet_Invite_List(const Msg_SC_Invite_List& m);
  void Packet_Room_Ask(unsigned char result);
  void Request_Invite_List(int which);
  void Greeting();
  void Invite_Touch_Began(engine::Vec2 at);
  void Invite_Touch_Moved(engine::Vec2 at);
  // Rows that would reach past the list's card are hidden.
  void Show_Rows_In_Card();

  // Scene_Room_OX_Social.cpp
  void Build_Chat();
  void Build_Feel();
  bool Packet_Social(PN_Packet& p, unsigned short type);
  // What the OX room adds to the shared handling of the profile panel's replies.
  Profile_Replies::Style Profile_Reply_Style();
  void Close_Chat_Input();

  // ---- data ----
  Scene_Profile m_Profile;
  Profile_Replies m_Profile_Replies{*this, m_Profile, {m_Win_Width, m_Win_Height}, Profile_Reply_Style()};
  Util_Chat_Window m_Chat_Window;
  std::vector<std::unique_ptr<Room_Player>> m_Seat;
  int m_My_Seat = -1;
  int m_Room_Number = 0;
  unsigned char m_Phase = PHASE_WAITING;
  float m_Phase_Timer = 0.f;
  int m_Last_Second = 0;
  bool m_Blink_Started = false;
  int m_Clock_Count = 0;
  bool m_Question_Shown = false;
  unsigned char m_Category = 0;
  unsigned char m_Answer = 1;
  int m_Continue_Price = 0;
  int m_Exit_Target = EXIT_LOBBY;
  float m_Camera_Offset = 0.f;
  bool m_Dragging = false;
  bool m_Tap_Candidate = false;
  float m_Touch_Start_X = 0.f;
  float m_Drag_Anchor = 0.f;
  bool m_Auto_Pan = false;
  float m_Auto_Pan_Target = 0.f;
  int m_Touched_Seat = -1;
  int m_Money_Bag_Tier = 0;
  bool m_Hearts_Off = false;  // the couple hearts show their off picture

  bool m_Started = false;
  std::vector<Invite_Entry> m_Invite;
  bool m_List_Dragging = false;
  float m_List_Grab = 0.f;
  float m_List_Scroll_Limit = 0.f;

  // ---- widgets ----
  engine::Node* m_pWorld = nullptr;
  engine::Sprite* m_pField = nullptr;
  std::array<engine::Sprite*, 2> m_pCloud{};
  engine::Sprite* m_pAnswer_Marker = nullptr;
  engine::LabelTTF* m_pLabel_Title = nullptr;
  engine::LabelTTF* m_pLabel_Money = nullptr;
  engine::LabelTTF* m_pLabel_Level = nullptr;
  engine::LabelTTF* m_pLabel_Exp = nullptr;
  Util_Ani_Gage* m_pGage_Exp = nullptr;
  engine::Sprite* m_pQuestion_Box = nullptr;
  engine::LabelTTF* m_pLabel_Question = nullptr;
  Label_Ex* m_pQuestion_Typer = nullptr;
  engine::Sprite* m_pCategory_Icon = nullptr;
  engine::LabelTTF* m_pLabel_Category = nullptr;
  engine::Sprite* m_pGage_Frame = nullptr;
  Util_Ani_Gage* m_pGage_Question = nullptr;
  Util_Ani_Gage* m_pGage_Answer = nullptr;
  engine::Sprite* m_pResult_Panel = nullptr;
  engine::Sprite* m_pResult_Header = nullptr;
  engine::LabelTTF* m_pLabel_Result_Title = nullptr;
  engine::LabelTTF* m_pLabel_Result_Text = nullptr;
  std::array<engine::Sprite*, 2> m_pMoney_Bag{};
  engine::LabelTTF* m_pLabel_Gold = nullptr;
  engine::LabelTTF* m_pLabel_Range = nullptr;
  engine::Sprite* m_pGrade = nullptr;
  engine::LabelTTF* m_pLabel_Grade = nullptr;
  engine::LabelTTF* m_pLabel_Price = nullptr;
  engine::Sprite* m_pMoney_Fly = nullptr;
  Menu_Ex* m_pMenu_Grade = nullptr;
  engine::MenuItem* m_pButton_Stop = nullptr;
  engine::MenuItem* m_pButton_Continue = nullptr;
  Menu_Ex* m_pMenu_Main = nullptr;
  engine::MenuItemSprite* m_pFeel_Button = nullptr;
  Menu_Ex* m_pMenu_Feel = nullptr;

  Room_Host_Character m_Host_Char;
  Room_Chat_Input m_Chat;
  Menu_Ex* m_pMenu_MC = nullptr;
  engine::Sprite* m_pGreeting = nullptr;
  engine::Sprite* m_pGreeting_Char = nullptr;
  engine::LabelTTF* m_pLabel_Greeting = nullptr;
  engine::Sprite* m_pInvite_Popup = nullptr;
  Menu_Ex* m_pMenu_Invite = nullptr;
  engine::Layer* m_pInvite_List = nullptr;  // well, rows, the cover over them, close, empty label
  Menu_Ex* m_pMenu_Invite_List = nullptr;
  engine::Node* m_pInvite_Container = nullptr;
  engine::Sprite* m_pInvite_Empty = nullptr;
  engine::LabelTTF* m_pLabel_Invite_Empty = nullptr;

  engine::LayerColor* m_pChat_Layer = nullptr;
  TextField_Ex* m_pChat_Field = nullptr;
};
