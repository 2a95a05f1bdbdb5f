/*
 * Checks the three typed texts on the device first, then asks the server about the e-mail address.
 * Callback_Menu_OK reads the fields, runs CHK_Input and, when it returns 0, leaves the texts in
 * g_ACCOUNT_INFO and starts the connection; Connect_End takes no arguments and picks the address
 * up from there. The scheduled Packet_Process brings the answer to Packet_Process_Reply, which
 * moves on to the character scene or raises an alarm.
 */
#include "startup/Scene_Account_Create.h"

#include <cstring>

#include "base/Game_Log.h"
#include "data/ACCOUNT_INFO.h"
#include "data/GAME_TEXT.h"
#include "data/Input_Rules.h"
#include "data/Text_Id.h"
#include "engine/LabelTTF.h"
#include "engine/Scene.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "net/messages/Account_Codecs.h"
#include "scene/Scene_Registry.h"

namespace {

constexpr int kEmailMax = 100;
constexpr int kPWMax = 12;
constexpr int kPWMin = 6;
constexpr float kOKY = 0.23f;
constexpr float kHelpPWY = 0.18f;
constexpr float kHelpEmailY = 0.33f;
constexpr engine::Color3B kHelpColor{64, 40, 24};
constexpr engine::Color3B kNoteColor{30, 155, 200};
constexpr const char* kHidden = "(hidden)";

// Init picks the entries by FIELD_EMAIL, FIELD_PW and FIELD_PW_RE, so they must stand in that
// order.
constexpr Scene_Account_Form::Field_Layout kFields[] = {
    {"TextField_Email", "Callback_Menu_Account", Text_Id::Email_Address, Scene_Account_Create::FIELD_EMAIL, kEmailMax,
     0.75f, false},
    {"TextField_Password", "Callback_Menu_PW_0", Text_Id::Password, Scene_Account_Create::FIELD_PW, kPWMax, 0.65f,
     true},
    {"TextField_Password_Confirm", "Callback_Menu_PW_1", Text_Id::Confirm_Password, Scene_Account_Create::FIELD_PW_RE,
     kPWMax, 0.55f, true},
};

}  // namespace

std::unique_ptr<engine::Scene> Scene_Account_Create::scene() { return g_Screen_Scene<Scene_Account_Create>(); }

void Scene_Account_Create::Init() {
  Init_Form(Scene_Kind::Account_Create, TITLE_CELL_CREATE);
  // Add_Field numbers the fields by call order, and Open_Field and Field_Text use those numbers:
  // the calls must follow the FIELD_* values 0, 1, 2.
  Add_Field(kFields[FIELD_EMAIL], [this] { Callback_Menu_Account(); });
  Add_Field(kFields[FIELD_PW], [this] { Callback_Menu_PW_0(); });
  Add_Field(kFields[FIELD_PW_RE], [this] { Callback_Menu_PW_1(); });
  Add_OK_Button(kOKY, [this] { Callback_Menu_OK(); });
  // Two lines centred at 0.18 would run under the OK button's lower edge
  // (0.23): the rule hangs from 0.18 instead.
  Add_Help_Label("m_pLabel_PW_Rule", g_TEXT.Get_Text(Text_Id::Password_Rule), kHelpPWY, kHelpColor)
      ->setAnchorPoint(engine::Vec2{0.5f, 1.f});
  Fit_Help_Plate(
      *Add_Help_Label("m_pLabel_Email_Note", g_TEXT.Get_Text(Text_Id::Remember_Email_Note), kHelpEmailY, kNoteColor));
  scheduleUpdate([this](float) { Packet_Process(); });
}

// Returns at the first failure, so one alarm is shown per press. The address needs at least one
// '@' and one '.', wherever they stand: "a@b" has at = 1 but dot = 0 and gives Email_Invalid.
int Scene_Account_Create::CHK_Input(const char* email, const char* pw, const char* pw_re) {
  int at = 0;
  int dot = 0;
  for (const char* c = email; *c != '\0'; ++c) {
    if (*c == '@') ++at;
    if (*c == '.') ++dot;
  }
  if (email[0] == '\0' || at == 0 || dot == 0) return Text_Id::Email_Invalid;
  if (pw[0] == '\0') return Text_Id::Please_Enter_Password;
  // Compared before the length is checked: "abc" against "abd" reports the mismatch, although both
  // are also shorter than kPWMin.
  if (std::strcmp(pw, pw_re) != 0) return Text_Id::Password_Wrong;
  switch (PW_CHK(pw, kPWMin, kPWMax)) {
    case INPUT_CHK_TOO_SHORT: return Text_Id::Password_Unusable_Too_Short;
    case INPUT_CHK_TOO_LONG:
    case INPUT_CHK_NOT_LATIN: return Text_Id::Password_Unusable_Too_Long;
    case INPUT_CHK_NOT_ALLOWED: return Text_Id::No_Special_Characters;
    default: return 0;
  }
}

void Scene_Account_Create::Callback_Menu_OK() {
  Play_Click_Sound();
  // The texts are copied out before Close_All_Fields ends the input, and the checks below work on
  // these copies.
  const std::string email = Field_Text(FIELD_EMAIL);
  const std::string pw = Field_Text(FIELD_PW);
  const std::string pw_re = Field_Text(FIELD_PW_RE);
  g_Log("Account : %s", email.c_str());
  g_Log("PW : %s", kHidden);
  g_Log("PW Re : %s", kHidden);
  Close_All_Fields();

  const int text = CHK_Input(email.c_str(), pw.c_str(), pw_re.c_str());
  if (text != 0) {
    Alarm_Text(text);
    return;
  }
  // The request leaves later, from Connect_End, so the texts have to outlive this call. A failed
  // check returns above and leaves the record as it was.
  g_Copy_Account_Text(g_ACCOUNT_INFO.m_ID, sizeof g_ACCOUNT_INFO.m_ID, email);
  g_Copy_Account_Text(g_ACCOUNT_INFO.m_PW, sizeof g_ACCOUNT_INFO.m_PW, pw);
  g_Copy_Account_Text(g_ACCOUNT_INFO.m_PW_Re, sizeof g_ACCOUNT_INFO.m_PW_Re, pw_re);
  Start_Request();
}

void Scene_Account_Create::Connect_End() {
  g_Log("---------- PT_CS_ACCOUNT_DUP : Connect_End() ----------");
  Msg_CS_Account_Dup m;
  m.m_ID = g_ACCOUNT_INFO.m_ID;
  Send_Main(m);
}

bool Scene_Account_Create::Packet_Process_Reply(PN_Packet& p, unsigned short type) {
  switch (type) {
    case PT_SC_ACCOUNT_DUP: {
      Msg_SC_Account_Dup reply;
      reply.m_Result = 1;  // a refused reply reads as "taken"
      reply.Decode(p);
      // Start_Request turned touch off. A free address leaves it off because the scene is
      // replaced; a taken one raises an alarm, after which the player can type another.
      if (reply.m_Result == 0) {
        g_Replace_Scene(Scene_Kind::Character);
      } else {
        Alarm_Text(Text_Id::Email_Taken);
      }
      return true;
    }
    case PT_SC_ROOM_IN_MY: Drop_Room_In_My(p); return true;
    default: return false;
  }
}

void Scene_Account_Create::Callback_Menu_Quit() {
  Play_Click_Sound();
  Close_All_Fields();
  g_Replace_Scene(Scene_Kind::Title);
}

// One press does one thing: it closes an open field, or is ignored while touch is off (a request
// is running), or leaves for the title.
void Scene_Account_Create::keyBackClicked() {
  if (Close_First_Active_Field()) return;
  if (!Is_Touch_Enable()) return;
  Play_Click_Sound();
  g_Replace_Scene(Scene_Kind::Title);
}
