// Scene_Main: the buttons: counters and top bar, feel, the play buttons
// with the fly-in effect and the heart check, the mode popup, and the
// requests for other screens.
#include <string>

#include "base/Game_Log.h"
#include "data/GAME_TEXT.h"
#include "data/Global_Keys.h"
#include "data/Player_Info.h"
#include "data/Text_Id.h"
#include "engine/Actions.h"
#include "engine/LabelTTF.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "host/Host.h"
#include "lobby/Scene_Main.h"
#include "net/Packet_Types.h"
#include "net/messages/Lobby_Codecs.h"
#include "scene/Alarm_Types.h"
#include "scene/Main_Message_Io.h"
#include "scene/Scene_Registry.h"
#include "widgets/Menu_Ex.h"

namespace {

// Fly-in effect: from (6.5 %, 96.1 %) to (50 %, 70 %).
constexpr float kFlyFromX = 0.065f, kFlyFromY = 0.961f, kFlyToX = 0.5f, kFlyToY = 0.7f;
// The pulse carries its own tag so that Play_Fly_Effect can stop it by tag while the movement
// sequence on the same sprite runs on.
constexpr int kTag_Fly_Pulse = 7001;

}  // namespace

// ---- buttons ----

bool Scene_Main::Go_To(Scene_Kind kind) {
  // On success nothing is switched back on here. The menus and input are restored only when the
  // scene could not be replaced, because callers such as Callback_Menu_OX have switched input off
  // by then.
  if (g_Replace_Scene(kind)) return true;
  // No such screen yet: the lobby stays as it was and usable.
  if (m_pMenu_Top) m_pMenu_Top->setEnabled(true);
  if (m_pMenu_Play) m_pMenu_Play->setEnabled(true);
  CHK_Touch_Able(true);
  return false;
}

// The shop tab is passed through the global g_Shop_Tab_Index, so it has to be written before
// Go_To. Jewel and the plain shop button use 0, money 1, heart 2.
void Scene_Main::Callback_Menu_Jewel() {
  Play_Click_Sound();
  g_Shop_Tab_Index = 0;
  Go_To(Scene_Kind::Shop);
}

void Scene_Main::Callback_Menu_Money() {
  Play_Click_Sound();
  g_Shop_Tab_Index = 1;
  Go_To(Scene_Kind::Shop);
}

void Scene_Main::Callback_Menu_Heart() {
  Play_Click_Sound();
  g_Shop_Tab_Index = 2;
  Go_To(Scene_Kind::Shop);
}

void Scene_Main::Callback_Menu_Shop() {
  Play_Click_Sound();
  g_Shop_Tab_Index = 0;
  Go_To(Scene_Kind::Shop);
}

// The host call runs before the screen change and does not depend on whether Go_To succeeds.
void Scene_Main::Callback_Menu_Post() {
  Play_Click_Sound();
  g_Log("BADGET_DEFAULT");
  g_Get_Host().badgetDefault();
  Go_To(Scene_Kind::Post);
}

void Scene_Main::Callback_Menu_Setting() {
  Play_Click_Sound();
  Go_To(Scene_Kind::Setting);
}

void Scene_Main::Callback_Menu_Info() {
  Play_Click_Sound();
  CHK_Touch_Able(false);
  Open_Profile_Own();
}

// Fills the profile popup from g_PLAYER_INFO without asking the server. The player index and nick
// go to m_Profile_Replies first, then the popup is opened in own mode with post id 0.
void Scene_Main::Open_Profile_Own() {
  const Player_Info& pl = g_PLAYER_INFO;
  m_Profile_Replies.Set_Player(pl.m_Player_Index, pl.m_Nick);
  // The own record keeps the four words the profile message carries after
  // the IQ: grade value, wins and two more.
  m_Profile.Init_Profile({.owner = this,
                          .screen = {m_Win_Width, m_Win_Height},
                          .sx = m_Sx,
                          .sy = m_Sy,
                          .mode = Scene_Profile::MODE_OWN,
                          .post_id = 0,
                          .player_index = pl.m_Player_Index,
                          .gender = pl.m_Gender,
                          .age = pl.m_Age,
                          .area1 = pl.m_Area1,
                          .area2 = pl.m_Area2,
                          .iq = pl.m_Level,
                          .grade = pl.m_Grade[0],
                          .wins = pl.m_Grade[1],
                          .nick = pl.m_Nick,
                          .feel = pl.m_Feel,
                          .status = pl.m_Status,
                          .items = pl.m_Wear_Item,
                          .levels = pl.m_Buy_Level});
  Touch_Able(false);
}

// Steps through the four feels in a ring: 0, 1, 2, 3, then (3 + 1) % 4 = 0 again. The new value is
// stored and shown before the message goes out, so the display does not wait for an answer.
void Scene_Main::Callback_Menu_Feel() {
  Play_Click_Sound();
  const unsigned char feel = static_cast<unsigned char>((g_PLAYER_INFO.m_Feel + 1) % 4);
  g_PLAYER_INFO.m_Feel = feel;
  Show_Feel(feel);
  Msg_CS_Feel m;
  m.m_Feel = feel;
  g_Send_Main_Message(m);
}

void Scene_Main::Callback_Menu_W_Invite() {
  Play_Click_Sound();
  g_Get_Host().openQuizIntroduce(g_PLAYER_INFO.m_Player_Index);
}

void Scene_Main::Callback_Menu_W_Rank() {
  Play_Click_Sound();
  g_Get_Host().openQuizRank(g_PLAYER_INFO.m_Player_Index);
}

// Without a heart the alarm box opens and nothing else changes. Otherwise input goes off for the
// length of the fly-in, and Go_To gives it back if the room list cannot be opened.
void Scene_Main::Callback_Menu_OX() {
  Play_Click_Sound();
  if (g_PLAYER_INFO.s_Heart <= 0) {
    Call_Alarm_Box(ALARM_TYPE_NO_HEART, g_TEXT.Get_Text(Text_Id::Not_Enough_Heart_Go_Shop), kAlarmFontSize);
    return;
  }
  CHK_Touch_Able(false);
  Callback_Menu_OX_Effect();
}

// Both menus stay disabled while the mode popup is open. Each way out has to enable them again
// unless a quiz is being entered: Callback_Menu_MultipleChoice_Close does so, and so does
// Choose_Quiz_Mode when no heart is left.
void Scene_Main::Callback_Menu_MultipleChoice_Select() {
  Play_Click_Sound();
  m_pMenu_Top->setEnabled(false);
  m_pMenu_Play->setEnabled(false);
  m_Mode_Popup.Open();
}

void Scene_Main::Callback_Menu_MultipleChoice_Single() { Choose_Quiz_Mode(0); }

void Scene_Main::Callback_Menu_MultipleChoice_Team() { Choose_Quiz_Mode(1); }

void Scene_Main::Choose_Quiz_Mode(int mode) {
  Play_Click_Sound();
  m_Mode_Popup.Hide();
  g_Get_Host().couple_start();
  if (g_PLAYER_INFO.s_Heart <= 0) {
    m_pMenu_Top->setEnabled(true);
    m_pMenu_Play->setEnabled(true);
    Call_Alarm_Box(ALARM_TYPE_NO_HEART, g_TEXT.Get_Text(Text_Id::Not_Enough_Heart_Go_Shop), kAlarmFontSize);
    return;
  }
  // The mode is kept in a member because the message is built later, in
  // Callback_Menu_Quiz_Effect_End, when the animation has finished. The menus stay disabled until
  // then.
  m_Quiz_Mode = mode;
  Callback_Menu_Quiz_Effect();
}

void Scene_Main::Callback_Menu_MultipleChoice_Close() {
  Play_Click_Sound();
  m_pMenu_Top->setEnabled(true);
  m_pMenu_Play->setEnabled(true);
  m_Mode_Popup.Hide();
  Send_Main_Info();
}

void Scene_Main::Play_Fly_Effect(void (Scene_Main::*end)()) {
  engine::Sprite* e = m_pFly_Effect;
  e->stopAllActions();
  e->setOpacity(255);
  e->setVisible(true);
  e->setScale(m_Sx, m_Sy);
  e->setPosition(kFlyFromX * m_Win_Width, kFlyFromY * m_Win_Height);
  // One beat lasts 0.3 seconds and repeats without end, so the sequence below has to stop it.
  e->runAction(engine::RepeatForever(engine::Sequence(
                   {engine::ScaleTo(0.2f, 0.9f * m_Sx, 0.9f * m_Sy), engine::ScaleTo(0.1f, 1.1f * m_Sx, 1.1f * m_Sy)})),
               kTag_Fly_Pulse);
  // Runs alongside the pulse. The pulse is stopped after the move, before the closing scale steps,
  // or both actions would set the scale at the same time.
  e->runAction(engine::Sequence(
      {engine::MoveTo(1.f, engine::Vec2{kFlyToX * m_Win_Width, kFlyToY * m_Win_Height}),
       engine::CallFunc([e] { e->stopActionByTag(kTag_Fly_Pulse); }), engine::ScaleTo(0.1f, 1.4f * m_Sx, 1.4f * m_Sy),
       engine::ScaleTo(0.2f, 0.9f * m_Sx, 0.9f * m_Sy), engine::ScaleTo(0.1f, 1.8f * m_Sx, 1.8f * m_Sy),
       engine::FadeOut(0.3f), engine::CallFunc([this, e, end] {
         e->setVisible(false);
         (this->*end)();
       })}));
}

void Scene_Main::Callback_Menu_OX_Effect() { Play_Fly_Effect(&Scene_Main::Callback_Menu_OX_Effect_End); }

void Scene_Main::Callback_Menu_OX_Effect_End() { Go_To(Scene_Kind::Room_List); }

void Scene_Main::Callback_Menu_Quiz_Effect() { Play_Fly_Effect(&Scene_Main::Callback_Menu_Quiz_Effect_End); }

// When the message goes out, the menus stay disabled, so a second quiz request cannot be started
// from them in the meantime.
void Scene_Main::Callback_Menu_Quiz_Effect_End() {
  Msg_CS_Quiz_Enter m;
  m.m_Mode = m_Quiz_Mode;
  if (!g_Send_Main_Message(m)) {
    // Nothing went out, nothing will answer: the lobby takes its input back.
    m_pMenu_Top->setEnabled(true);
    m_pMenu_Play->setEnabled(true);
  }
}

void Scene_Main::Send_Main_Info() { g_Send_Main_Message(Msg_CS_Main_Info{}); }

// Copies the totals from g_PLAYER_INFO into the labels. Packet handlers must store the new totals
// first and then call this; the three labels must already exist.
void Scene_Main::Refresh_Counters() {
  m_pLabel_Jewel->setString(std::to_string(g_PLAYER_INFO.m_Jewel));
  m_pLabel_Money->setString(std::to_string(g_PLAYER_INFO.m_Money));
  m_pLabel_Heart->setString(std::to_string(g_PLAYER_INFO.s_Heart));
}
