/*
 * Sends the typed address to the server and reports the outcome in an alarm, staying on this
 * screen either way. Callback_Menu_OK stores the address in g_ACCOUNT_INFO, and Connect_End builds
 * the request from it when the connection is ready. Packet_Process, scheduled by Init, leads the
 * answer to Packet_Process_Reply. The find button, the quit button and the back key each replace
 * the scene without sending anything.
 */
#include "startup/Scene_Account_Find_Pass.h"

#include "base/Game_Log.h"
#include "data/ACCOUNT_INFO.h"
#include "data/GAME_TEXT.h"
#include "data/Text_Id.h"
#include "engine/Scene.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "net/messages/Account_Codecs.h"
#include "scene/Scene_Registry.h"

namespace {

constexpr float kOKY = 0.55f;
constexpr float kIntroY = 0.73f;
constexpr float kHelpY = 0.32f;
constexpr float kFindY = 0.23f;
constexpr int kFindCell = 1;  // "Cari"
constexpr engine::Color3B kHelpColor{64, 40, 24};

// No host index: the keyboard is neither limited nor announced here.
constexpr Scene_Account_Form::Field_Layout kEmailField{
    "TextField_Email", "Callback_Menu_Account", Text_Id::Email_Address, -1, 0, 0.65f, false};

}  // namespace

std::unique_ptr<engine::Scene> Scene_Account_Find_Pass::scene() { return g_Screen_Scene<Scene_Account_Find_Pass>(); }

void Scene_Account_Find_Pass::Init() {
  Init_Form(Scene_Kind::Account_Find_Pass, TITLE_CELL_FIND_PASS);
  // The single field gets index 0, which is what FIELD_EMAIL stands for in Open_Field and
  // Field_Text.
  Add_Field(kEmailField, [this] { Callback_Menu_Account(); });
  Add_OK_Button(kOKY, [this] { Callback_Menu_OK(); });
  Add_Help_Label("m_pLabel_Intro", g_TEXT.Get_Text(Text_Id::Find_Password_Intro), kIntroY, kHelpColor);
  Add_Help_Label("m_pLabel_Help", g_TEXT.Get_Text(Text_Id::Forgot_Email_Help), kHelpY, kHelpColor);
  Add_Find_Button("Callback_Menu_Find_Email", kFindCell, kFindY, [this] { Callback_Menu_Find_Email(); });
  scheduleUpdate([this](float) { Packet_Process(); });
}

void Scene_Account_Find_Pass::Callback_Menu_OK() {
  Play_Click_Sound();
  const std::string email = Field_Text(FIELD_EMAIL);
  g_Log("Account : %s", email.c_str());
  Close_All_Fields();
  // Only emptiness is checked here; whether the address belongs to an account is left to the
  // server's reply.
  if (email.c_str()[0] == '\0') {
    Alarm_Text(Text_Id::Email_Invalid);
    return;
  }
  // Start_Request comes after the copy, because Connect_End reads m_ID and not the field.
  g_Copy_Account_Text(g_ACCOUNT_INFO.m_ID, sizeof g_ACCOUNT_INFO.m_ID, email);
  Start_Request();
}

void Scene_Account_Find_Pass::Connect() {
  g_Log("---------- Scene_Account_LogIn::Connect() ----------");
  Scene_Account_Form::Connect();
}

void Scene_Account_Find_Pass::Connect_End() {
  g_Log("---------- Scene_Account_LogIn::Connect_End() ----------");
  g_Log("---------- Connect_End() ----------");
  Msg_CS_Find_Pass m;
  m.m_ID = g_ACCOUNT_INFO.m_ID;
  Send_Main(m);
}

bool Scene_Account_Find_Pass::Packet_Process_Reply(PN_Packet& p, unsigned short type) {
  // False tells the caller that the message was not taken here.
  if (type != PT_SC_FIND_PASS) return false;
  Msg_SC_Find_Pass reply;
  reply.m_Result = 1;  // a refused reply reads as "not found"
  reply.Decode(p);
  // Both results raise an alarm, so touch, switched off by Start_Request, comes back and the
  // player can try again.
  Alarm_Text(reply.m_Result == 0 ? Text_Id::Password_Sent : Text_Id::Email_Not_Found);
  return true;
}

// The typed address is not handed on: the e-mail search starts with its own empty field.
void Scene_Account_Find_Pass::Callback_Menu_Find_Email() {
  Play_Click_Sound();
  g_Log("Account : %s", Field_Text(FIELD_EMAIL).c_str());
  Close_All_Fields();
  g_Replace_Scene(Scene_Kind::Account_Find_Email);
}

void Scene_Account_Find_Pass::Callback_Menu_Quit() {
  Play_Click_Sound();
  Close_All_Fields();
  g_Replace_Scene(Scene_Kind::Account_LogIn);
}

// With the keyboard open, the first press closes it and a second one returns to the login screen.
// While a request keeps touch off, presses do not change the scene.
void Scene_Account_Find_Pass::keyBackClicked() {
  if (Close_First_Active_Field()) return;
  if (!Is_Touch_Enable()) return;
  Play_Click_Sound();
  g_Replace_Scene(Scene_Kind::Account_LogIn);
}
