// Scene_Room_Quiz: the host character's texts, chat lines and feelings (both
// travel as chat text), the profile popup's reply style, the back key and
// quitting.
#include <cstdint>
#include <string>

#include "base/Game_Log.h"
#include "data/CResource.h"
#include "data/GAME_TEXT.h"
#include "data/Player_Info.h"
#include "data/Text_Id.h"
#include "engine/Audio.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "host/Host.h"
#include "net/messages/Quiz_Codecs.h"
#include "rooms/Scene_Room_Quiz.h"
#include "scene/Main_Message_Io.h"
#include "widgets/Menu_Ex.h"
#include "widgets/TextField_Ex.h"

namespace {

// The team room host's texts, by speech step (MC_Speech_End).
constexpr Host_Speech_Step kTeam_Speech[] = {
    {Text_Id::Quiz_Host_Waiting, 2},       // step 0
    {Text_Id::Quiz_Host_Auto_Start, 0},    // step 1
    {Text_Id::Quiz_Host_Ties_Win, 3},      // step 2
    {Text_Id::Quiz_Host_Profile_Hint, 1},  // step 3
};
constexpr engine::Color3B kQuizReadyInk{255, 255, 0};
constexpr uint8_t kChatPlateOpacity = 210;
constexpr float kChatWindowY = 772.f;  // design y of the window's bottom: the top line

}  // namespace

// ---- host character ----

int Scene_Room_Quiz::Host_First_Text() const { return Text_Id::Quiz_Host_Waiting; }

std::span<const Host_Speech_Step> Scene_Room_Quiz::Host_Speech() const { return kTeam_Speech; }

void Scene_Room_Quiz::MC_In() {
  Single_MC_In();
  m_Host_Char.In([this] { MC_In_End(); });
}

void Scene_Room_Quiz::MC_In_End() {
  m_Host_Char.In_End(Host_First_Text(), [this] { MC_Speech_End(); });
}

void Scene_Room_Quiz::MC_Speech_End() {
  m_Host_Char.Speech_End(Host_Speech(), [this] { MC_Speech_End(); });
}

void Scene_Room_Quiz::MC_Out() {
  m_Host_Char.Out([this] { MC_Out_End(); });
}

void Scene_Room_Quiz::MC_Out_End() {
  m_Host_Char.Hide();
  Single_MC_Out_End();
}

void Scene_Room_Quiz::MC_Ready() {
  m_Host_Char.Say(g_TEXT.Get_Text(Text_Id::Quiz_Team_Play_Start), kQuizReadyInk);
  g_Resource.Play_Sound("Sound_start.wav");
  engine::Audio& audio = engine::Audio::instance();
  if (audio.isBackgroundMusicPlaying()) audio.stopBackgroundMusic();
}

// ---- chat ----

void Scene_Room_Quiz::Build_Chat() {
  m_Chat_Window.Init_Util_Chat_Window(this, kZ_Chat_Window, m_Sx, m_Sy, 480.f, 26.f, 1);
  // At the top; it opens downwards (mode 1).
  m_Chat_Window.Set_Position(0.5f * m_Win_Width, kChatWindowY * m_Sy);
  // Over the light studio wall the plate is darker than over a field, so its lines read.
  if (engine::Sprite* plate = m_Chat_Window.Background()) plate->setOpacity(kChatPlateOpacity);
  m_Chat.Build_Input(*this, kZ_Chat_Input);
  m_Chat.Build_Feel_Menu(*this, 950, [this](engine::MenuItem* sender) { Callback_Menu_Feel_Icon(sender); });
}

void Scene_Room_Quiz::Callback_Menu_CHAT() {
  Play_Click_Sound();
  m_Chat.Open();
}

void Scene_Room_Quiz::TextField_Ex_Input() {
  CHK_Touch_Able(false);
  const std::string line = m_Chat.Take_Line();
  if (line.empty()) {
    CHK_Touch_Able(true);
    return;
  }
  Msg_CS_Couple_Chat m;
  m.m_Text = line;
  if (!g_Send_Main_Message(m)) CHK_Touch_Able(true);
  Play_Click_Sound();
}

void Scene_Room_Quiz::Player_CHAT(int seat, const std::string& text) {
  if (!Seat_In_Range(seat, "Player_CHAT")) return;
  Room_Chat_Input::Pop_Bubble(Seat(seat).m_Speak_Box, text, [this, seat] { Callback_Player_CHAT_End(seat); });
}

void Scene_Room_Quiz::Callback_Player_CHAT_End(int seat) {
  if (!Seat_In_Range(seat, "Callback_Player_CHAT_End")) return;
  Room_Chat_Input::Shrink_Bubble(Seat(seat).m_Speak_Box, [this, seat] { Callback_Player_CHAT_End_End(seat); });
}

void Scene_Room_Quiz::Callback_Player_CHAT_End_End(int seat) {
  if (!Seat_In_Range(seat, "Callback_Player_CHAT_End_End")) return;
  Seat(seat).m_Speak_Box.Set_Visible(false);
}

// ---- feelings ----

void Scene_Room_Quiz::Callback_Menu_Feel() {
  Play_Click_Sound();
  m_Chat.Toggle_Feel_Menu();
}

void Scene_Room_Quiz::Callback_Menu_Feel_Icon(engine::MenuItem* sender) {
  Play_Click_Sound();
  const char* token = Room_Chat_Input::Token_Of(sender);
  if (token == nullptr) return;
  Set_Feel_Icon(sender->tag());
  m_Chat.Hide_Feel_Menu();
  Msg_CS_Couple_Chat m;
  m.m_Text = token;
  g_Send_Main_Message(m);
}

void Scene_Room_Quiz::Set_Feel_Icon(int feel) { Room_Chat_Input::Set_Feel_Icon(m_pFeel_Button, feel); }

// ---- profile replies ----

Profile_Replies::Style Scene_Room_Quiz::Profile_Reply_Style() {
  Profile_Replies::Style style;
  style.mode = Scene_Profile::MODE_QUIZ_ROOM;
  style.team_play_replies = false;  // the rooms take no team-play replies: a game is already on
  style.keep_friend_money = true;
  return style;
}

// ---- back key and quit ----

void Scene_Room_Quiz::keyBackClicked() {
  if (!Is_Touch_Enable()) return;
  if (m_Chat.Is_Open()) {
    m_Chat.Close();
    CHK_Touch_Able(true);
    return;
  }
  Play_Click_Sound();
  Leave_Room();
}

void Scene_Room_Quiz::Callback_Menu_Quit() {
  Play_Click_Sound();
  g_Get_Host().couple_end();
  g_PLAYER_INFO.m_Picture_Cancel = 1;
  CHK_Touch_Able(false);
  m_Chat.Close();
  g_Send_Main_Message(Msg_CS_Couple_Out{});
}
