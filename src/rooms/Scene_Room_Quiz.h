// Scene_Room_Quiz: the multiple-choice room for team play: four seats at
// fixed places (seats 0 and 1 one side, 2 and 3 the other), a question with
// four answers, each player picks one, the server sends the answer with the
// scores and, at the end, the rewards. The game starts by itself when four
// players are present. Scene_Single_Room_Quiz (everyone for himself, the host
// starts) derives from it and changes only what single play does otherwise
// (the Single_* hooks below).
//
//   g_Replace_Scene(Scene_Kind::Room_Quiz);   // registered as Scene_Room_Quiz::scene()
//
// Split by concern: Scene_Room_Quiz.cpp (building the room, the per-frame
// order, touches, answering, touch gating), Scene_Room_Quiz_Packet.cpp (the
// received messages: entering, leaving, the game's states, the result
// popup), Scene_Room_Quiz_Social.cpp (host character, chat, feelings, the
// profile popup, back key, quit). The shared pieces: Quiz_Seat (a seat),
// Room_Host_Character, Room_Chat_Input, Profile_Replies.
//
// Node names: buttons after their callbacks (Callback_Menu_0 .. Callback_Menu_3,
// Callback_Result_Close, Callback_Menu_CHAT, Callback_Menu_Feel,
// Callback_Menu_Feel_Icon (tag = feeling), Callback_Menu_Quit,
// Callback_Menu_Start in the single room); seat name labels Seat_Name (tag =
// seat); the correct marks Correct_Mark (tag = answer 0-3); score labels
// m_pLabel_Score (tag = side or seat); labels and layers by member
// (m_pLabel_Title, m_pLabel_Question, m_pQuestion_Box, m_pLabel_Waiting,
// m_pLabel_Waiting_Message, m_pLabel_Hint_Item, m_pLabel_Hint_Home,
// m_pResult_Popup, m_pLabel_Gold, m_pLabel_Result_Money, m_pLabel_Result_Exp,
// m_pMoney_Bag, m_pMC, m_pMC_Bubble, m_pChat_Layer, m_pStage). Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "lobby/Profile_Replies.h"
#include "lobby/Scene_Profile.h"
#include "rooms/Quiz_Seat.h"
#include "rooms/Room_Chat_Input.h"
#include "rooms/Room_Host_Character.h"
#include "scene/Scene_Base.h"
#include "widgets/Util_Chat_Window.h"

class Label_Ex;
class Menu_Ex;
class TextField_Ex;
class Util_Ani_Gage;
struct Msg_SC_Couple_Quiz;

namespace engine {
class LabelTTF;
class LayerColor;
class MenuItem;
class MenuItemSprite;
class Node;
class Scene;
class Sprite;
struct Touch;
}  // namespace engine

class Scene_Room_Quiz : public Scene_Base {
 public:
  enum Exit_Target { EXIT_LOBBY = 2, EXIT_SHOP = 4 };

  static constexpr int kSeats = 4;
  static constexpr int kAnswers = 4;
  static constexpr unsigned char kNoChoice = Quiz_Seat::kNoChoice;
  // Where the seats stand: x of W by seat, the feet at this part of H.
  static constexpr std::array<float, kSeats> kSeatX = {0.14f, 0.38f, 0.62f, 0.86f};
  // Above the question box's low spot (0.24 H, where it waits and asks), so
  // the players stay in sight through the question and its answer.
  static constexpr float kSeatFeetY = 0.44f;
  static constexpr float kTyperStep = 0.05f;  // seconds per character
  static constexpr float kClockFrom = 2.f;    // whole seconds left when the clock starts
  static constexpr float kSpeechSeconds = Room_Host_Character::kSpeechSeconds;
  static constexpr int kChatMax = Room_Chat_Input::kChatMax;
  static constexpr int kFeelCount = Room_Chat_Input::kFeelCount;
  static constexpr const char* kMusic = "MUSIC_couple.mp3";
  static constexpr const char* kWaitingLabel = "[기다리는 중]";
  static constexpr const char* kWaitingMessage = "다른 플레이어를 기다리는 중입니다!!";
  static constexpr int kZ_Stage = 10;
  static constexpr int kZ_Question = 650;
  static constexpr int kZ_Answers = 700;
  static constexpr int kZ_Bubbles = 710;  // speech bubbles over the question box
  static constexpr int kZ_Chat_Window = 1000;
  static constexpr int kZ_Result = 1500;
  static constexpr int kZ_Host = 1600;
  static constexpr int kZ_Chat_Input = 3000;

  // Money-bag tier (0-9) of the gold earned.
  static int Money_Bag_Tier(int gold);

  Scene_Room_Quiz();
  ~Scene_Room_Quiz() override;

  static std::unique_ptr<engine::Scene> scene();
  const char* typeName() const override { return "Scene_Room_Quiz"; }

  // Building the room, in its order (Scene_Room_Quiz.cpp).
  void Init();

  // ---- seats ----
  void Player_Set(int player_index, int seat, bool host, const char* name, int level, unsigned char gender,
                  const unsigned char* items, const unsigned char* item_levels);
  void Player_Reset(int seat);
  void Player_CHAT(int seat, const std::string& text);
  void Set_Feel_Icon(int feel);

  // ---- host character ----
  void MC_In();
  void MC_In_End();
  void MC_Speech_End();
  void MC_Out();
  void MC_Out_End();
  void MC_Ready();

  // ---- buttons ----
  void Callback_Menu_0() { Answer_Pressed(1); }
  void Callback_Menu_1() { Answer_Pressed(2); }
  void Callback_Menu_2() { Answer_Pressed(3); }
  void Callback_Menu_3() { Answer_Pressed(4); }
  void Callback_Result_Close();
  void Callback_Menu_Quit();
  void Callback_Menu_CHAT();
  void Callback_Menu_Feel();
  void Callback_Menu_Feel_Icon(engine::MenuItem* sender);
  void Callback_Player_CHAT_End(int seat);
  void Callback_Player_CHAT_End_End(int seat);

  // ---- Scene_Base ----
  void Touch_Able(bool enable) override;
  void Connect() override {}
  void Connect_End() override {}
  void TextField_Ex_Input() override;
  bool Packet_Process_Screen(PN_Packet& p, unsigned short type) override;
  void Result_Alarm_Box(int type, int result) override;
  // The per-frame function (one message, the phase timer, gauge, clock, typing, avatars, popup).
  void updateTime_Process(float dt);

  void onTouchesBegan(const std::vector<engine::Touch>& touches) override;
  void onTouchesEnded(const std::vector<engine::Touch>& touches) override;
  void keyBackClicked() override;

  // ---- what tests and the control port look at ----
  virtual bool Is_Single() const { return false; }
  const Quiz_Seat& Get_Seat(int seat) const { return *m_Seat[static_cast<size_t>(seat)]; }
  int Get_My_Seat() const { return m_My_Seat; }
  unsigned char Get_State() const { return m_State; }
  float Get_Phase_Timer() const { return m_Phase_Timer; }
  int Get_Clock_Count() const { return m_Clock_Count; }
  bool Is_Blink_Started() const { return m_Blink_Started; }
  bool Is_Question_Shown() const { return m_Question_Shown != 0; }
  unsigned char Get_Category() const { return m_Category; }
  int Get_Exit_Target() const { return m_Exit_Target; }
  int Get_Money_Bag_Tier() const { return m_Money_Bag_Tier; }
  int Get_MC_Speech_Step() const { return m_Host_Char.Step(); }
  Scene_Profile& Get_Profile() { return m_Profile; }
  Util_Chat_Window& Get_Chat_Window() { return m_Chat_Window; }
  Label_Ex* Get_Question_Typer() const { return m_pQuestion_Typer; }
  Util_Ani_Gage* Get_Time_Gage() const { return m_pGage_Time; }
  Util_Ani_Gage* Get_Exp_Gage() const { return m_pGage_Exp; }
  engine::Sprite* Get_Question_Box() const { return m_pQuestion_Box; }
  engine::Sprite* Get_Result_Popup() const { return m_pResult_Popup; }
  engine::Sprite* Get_Money_Bag() const { return m_pMoney_Bag; }
  engine::Sprite* Get_MC() const { return m_Host_Char.Character(); }
  engine::Sprite* Get_MC_Bubble() const { return m_Host_Char.Bubble(); }
  engine::LayerColor* Get_Chat_Layer() const { return m_Chat.Layer(); }
  TextField_Ex* Get_Chat_Field() const { return m_Chat.Field(); }
  engine::MenuItemSprite* Get_Feel_Button() const { return m_pFeel_Button; }
  engine::MenuItemSprite* Get_Answer_Button(int i) const { return m_pAnswer[static_cast<size_t>(i)]; }
  engine::Sprite* Get_Correct_Mark(int i) const { return m_pCorrect_Mark[static_cast<size_t>(i)]; }
  Menu_Ex* Get_Menu_Main() const { return m_pMenu_Main; }
  Menu_Ex* Get_Menu_Answer() const { return m_pMenu_Answer; }
  Menu_Ex* Get_Menu_Feel() const { return m_Chat.Feel_Menu(); }
  engine::LabelTTF* Get_Score_Label(int i) const { return m_pLabel_Score[static_cast<size_t>(i)]; }
  int Get_Score_Label_Count() const { return m_Score_Count; }

 protected:
  // ---- where the single room differs ----
  // The name label's text of a seat.
  virtual std::string Seat_Name_Text(int bonus, const char* name) const;
  // The host character's first text and its speech steps.
  virtual int Host_First_Text() const;
  virtual std::span<const Host_Speech_Step> Host_Speech() const;
  // The score plates and labels, and the scores of state 3 on the labels.
  virtual void Build_Scores();
  virtual void Show_Scores(const int32_t* scores);
  // Entering (43, 44), read with the room's entry codecs.
  virtual void Packet_Couple_In_My(PN_Packet& p);
  virtual void Packet_Couple_In_Other(PN_Packet& p);
  // The single room's own messages and buttons (none here).
  virtual bool Packet_Single(PN_Packet&, unsigned short) { return false; }
  virtual void Build_Single() {}
  virtual void Single_MC_In() {}
  virtual void Single_MC_Out_End() {}

  bool Seat_In_Range(int seat, const char* what) const;
  // Entries of 43/44 of either room kind, passed on to Player_Set.
  template <class Entry>
  void Enter_Player(const Entry& e, bool host, const char* log_format);
  void Entered_Own(int player_index, int seat, bool host);

  Quiz_Seat& Seat(int seat) { return *m_Seat[static_cast<size_t>(seat)]; }
  engine::Node* Stage() const { return m_pStage; }
  Menu_Ex* Menu_Main() const { return m_pMenu_Main; }
  int m_Score_Count = 2;
  std::array<engine::LabelTTF*, kSeats> m_pLabel_Score{};

 private:
  // Scene_Room_Quiz.cpp
  void Build_Stage();
  void Build_Question_Box();
  void Build_Answers();
  void Build_Result_Popup();
  void Build_Buttons();
  void Answer_Pressed(int choice);
  void Show_Answer_Cells(int selected);
  void Run_Clock();
  void Leave_Room();

  // Scene_Room_Quiz_Packet.cpp
  void Packet_Couple_Out(PN_Packet& p);
  void Packet_Couple_Quiz(const Msg_SC_Couple_Quiz& m);
  void State_Waiting();
  void State_Starting();
  void State_Question(const Msg_SC_Couple_Quiz& m);
  void State_Answer(const Msg_SC_Couple_Quiz& m);
  void State_End(const Msg_SC_Couple_Quiz& m);
  void Show_Result(const Msg_SC_Couple_Quiz& m);
  void Question_Box_To(float y, float seconds, float delay);

  // Scene_Room_Quiz_Social.cpp
  void Build_Chat();
  Profile_Replies::Style Profile_Reply_Style();

  // ---- data ----
  Scene_Profile m_Profile;
  Profile_Replies m_Profile_Replies{*this, m_Profile, {m_Win_Width, m_Win_Height}, Profile_Reply_Style()};
  Util_Chat_Window m_Chat_Window;
  Room_Host_Character m_Host_Char;
  Room_Chat_Input m_Chat;
  std::array<std::unique_ptr<Quiz_Seat>, kSeats> m_Seat;
  int m_My_Seat = -1;
  int m_My_Player_Index = -1;
  unsigned char m_State = 0;
  float m_Phase_Timer = 0.f;
  int m_Last_Second = 0;
  bool m_Blink_Started = false;
  int m_Clock_Count = 0;
  unsigned char m_Question_Shown = 0;
  unsigned char m_Category = 0;
  unsigned char m_Kept_Byte = 0;
  int m_Exit_Target = EXIT_LOBBY;
  int m_Money_Bag_Tier = 0;
  bool m_Touch_Taken = false;  // the touch began on the chat window (or with the input open)

  // ---- widgets ----
  engine::Node* m_pStage = nullptr;
  engine::LabelTTF* m_pLabel_Title = nullptr;
  engine::Sprite* m_pQuestion_Box = nullptr;
  engine::LabelTTF* m_pLabel_Question = nullptr;
  Label_Ex* m_pQuestion_Typer = nullptr;
  engine::LabelTTF* m_pLabel_Waiting = nullptr;
  engine::LabelTTF* m_pLabel_Waiting_Message = nullptr;
  engine::LabelTTF* m_pLabel_Hint_Item = nullptr;
  engine::LabelTTF* m_pLabel_Hint_Home = nullptr;
  engine::Sprite* m_pGage_Frame = nullptr;
  Util_Ani_Gage* m_pGage_Time = nullptr;
  Menu_Ex* m_pMenu_Answer = nullptr;
  std::array<engine::MenuItemSprite*, kAnswers> m_pAnswer{};
  std::array<engine::LabelTTF*, kAnswers> m_pLabel_Answer{};
  std::array<engine::Sprite*, kAnswers> m_pCorrect_Mark{};
  engine::Sprite* m_pResult_Popup = nullptr;
  engine::Sprite* m_pMoney_Bag = nullptr;
  engine::LabelTTF* m_pLabel_Gold = nullptr;
  engine::LabelTTF* m_pLabel_Result_Money = nullptr;
  engine::LabelTTF* m_pLabel_Result_Exp = nullptr;
  Util_Ani_Gage* m_pGage_Exp = nullptr;
  Menu_Ex* m_pMenu_Result = nullptr;
  Menu_Ex* m_pMenu_Main = nullptr;
  engine::MenuItemSprite* m_pFeel_Button = nullptr;
};
