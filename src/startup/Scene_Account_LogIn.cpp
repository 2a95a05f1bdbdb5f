/*
 * Checks an e-mail address and password with the server and, once accepted, writes them to the
 * account file and returns to the title. Callback_Menu_OK fills g_ACCOUNT_INFO, Connect_End sends
 * both values from it, and Packet_Process_Reply judges the answer. Success is only marked there,
 * in m_Save_Pending; Update_Frame does the writing and the scene change on its next run. A refusal
 * clears the credentials and raises an alarm.
 */
#include "startup/Scene_Account_LogIn.h"

#include "base/Game_Log.h"
#include "data/ACCOUNT_INFO.h"
#include "data/Account_Files.h"
#include "data/GAME_TEXT.h"
#include "data/Text_Id.h"
#include "data/Web_Services.h"
#include "engine/Scene.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "net/messages/Account_Codecs.h"
#include "scene/Scene_Registry.h"

namespace {

constexpr int kEmailMax = 100;
constexpr int kPWMax = 12;
constexpr float kOKY = 0.55f;
constexpr float kHelpY = 0.32f;
constexpr float kFindY = 0.23f;
constexpr int kFindCell = 0;  // "Lupa Kata Sandi"
constexpr engine::Color3B kHelpColor{64, 40, 24};
constexpr const char* kHidden = "(hidden)";
constexpr const char* kSupportText = "Jika lupa kata sandi, silakan kirim email ke ";

// Order matters: Init looks the entries up by FIELD_EMAIL and FIELD_PW and adds them in that
// order, which gives the fields the same indexes.
constexpr Scene_Account_Form::Field_Layout kFields[] = {
    {"TextField_Email", "Callback_Menu_Account", Text_Id::Email_Address, Scene_Account_LogIn::FIELD_EMAIL, kEmailMax,
     0.75f, false},
    {"TextField_Password", "Callback_Menu_PW", Text_Id::Password, Scene_Account_LogIn::FIELD_PW, kPWMax, 0.65f, true},
};

}  // namespace

std::unique_ptr<engine::Scene> Scene_Account_LogIn::scene() { return g_Screen_Scene<Scene_Account_LogIn>(); }

void Scene_Account_LogIn::Init() {
  Init_Form(Scene_Kind::Account_LogIn, TITLE_CELL_LOGIN);
  Add_Field(kFields[FIELD_EMAIL], [this] { Callback_Menu_Account(); });
  Add_Field(kFields[FIELD_PW], [this] { Callback_Menu_PW(); });
  Add_OK_Button(kOKY, [this] { Callback_Menu_OK(); });
  // The support address comes from the web service settings and is read once, when the screen is
  // built.
  Add_Help_Label("m_pLabel_Support", std::string(kSupportText) + g_Get_Web_Services().support_email, kHelpY,
                 kHelpColor);
  Add_Find_Button("Callback_Menu_Find", kFindCell, kFindY, [this] { Callback_Menu_Find(); });
  // Schedules Update_Frame instead of Packet_Process directly, so that a pending save is seen
  // before more messages are handled.
  scheduleUpdate([this](float) { Update_Frame(); });
}

// The reply is handled inside Packet_Process, after the flag was tested, so the save falls in the
// following call and not in the one that received the reply.
void Scene_Account_LogIn::Update_Frame() {
  if (m_Save_Pending) {
    // Cleared before the work, so one accepted login writes the file once.
    m_Save_Pending = false;
    // A failed write (logged there) leaves no stored account: the title
    // then offers its login menu again.
    g_Write_Account_File(LOGIN_TYPE_EMAIL, g_ACCOUNT_INFO.m_ID, g_ACCOUNT_INFO.m_PW);
    g_Replace_Scene(Scene_Kind::Title);
    // Skips Packet_Process: no further message is handled for a screen that is being left.
    return;
  }
  Packet_Process();
}

void Scene_Account_LogIn::Callback_Menu_OK() {
  Play_Click_Sound();
  const std::string email = Field_Text(FIELD_EMAIL);
  const std::string pw = Field_Text(FIELD_PW);
  g_Log("Account : %s", email.c_str());
  g_Log("PW : %s", kHidden);
  // Address first, then password, so with both empty the player is told about the address. Neither
  // case touches g_ACCOUNT_INFO or connects.
  if (email.c_str()[0] == '\0') {
    Alarm_Text(Text_Id::Email_Invalid);
  } else if (pw.c_str()[0] == '\0') {
    Alarm_Text(Text_Id::Please_Enter_Password);
  } else {
    g_Copy_Account_Text(g_ACCOUNT_INFO.m_ID, sizeof g_ACCOUNT_INFO.m_ID, email);
    g_Copy_Account_Text(g_ACCOUNT_INFO.m_PW, sizeof g_ACCOUNT_INFO.m_PW, pw);
    Start_Request();
  }
  // Reached by all three branches, so the keyboard also closes when an alarm is shown.
  Close_All_Fields();
}

void Scene_Account_LogIn::Connect() {
  g_Log("---------- Scene_Account_LogIn::Connect() ----------");
  Scene_Account_Form::Connect();
}

void Scene_Account_LogIn::Connect_End() {
  g_Log("---------- Scene_Account_LogIn::Connect_End() ----------");
  g_Log("---------- Connect_End() ----------");
  Msg_CS_Account_Chk m;
  // Taken from the record and not from the fields, so the server checks the same, possibly
  // shortened, values that Update_Frame later writes.
  m.m_ID = g_ACCOUNT_INFO.m_ID;
  m.m_PW = g_ACCOUNT_INFO.m_PW;
  Send_Main(m);
}

bool Scene_Account_LogIn::Packet_Process_Reply(PN_Packet& p, unsigned short type) {
  if (type != PT_SC_ACCOUNT_CHK) return false;
  Msg_SC_Account_Chk reply;
  reply.m_Result = 1;  // a refused reply reads as "wrong"
  reply.Decode(p);
  if (reply.m_Result == 0) {
    // No alarm is raised here, so touch stays off until Update_Frame replaces the scene.
    m_Save_Pending = true;
  } else {
    // The refused values were put into the shared record before the request, so they are dropped
    // here; the typed texts in the fields are not changed by this handler.
    g_ACCOUNT_INFO.Forget_Refused_Credentials();
    Alarm_Text(Text_Id::Email_Or_Password_Wrong);
  }
  return true;
}

void Scene_Account_LogIn::Callback_Menu_Find() {
  Play_Click_Sound();
  Close_All_Fields();
  g_Replace_Scene(Scene_Kind::Account_Find_Pass);
}

void Scene_Account_LogIn::Callback_Menu_Quit() {
  Play_Click_Sound();
  Close_All_Fields();
  g_Replace_Scene(Scene_Kind::Title);
}

// Closing an active field comes first and uses up the press; during a request touch is off and the
// key does not leave the screen.
void Scene_Account_LogIn::keyBackClicked() {
  if (Close_First_Active_Field()) return;
  if (!Is_Touch_Enable()) return;
  g_Log("isKeypadEnabled : %d", isKeypadEnabled() ? 1 : 0);
  Play_Click_Sound();
  g_Replace_Scene(Scene_Kind::Title);
}
