/*
 * Sends a character name to the server and shows the address that comes back with most of a long
 * one starred out. Callback_Menu_OK puts the name in g_ACCOUNT_INFO, Connect_End sends it once the
 * connection is up, and Packet_Process_Reply passes the answer through Mask_Email into the result
 * label. That label is created empty and hidden in Init and appears with the first successful
 * answer; the other outcomes end in an alarm.
 */
#include "startup/Scene_Account_Find_Email.h"

#include <vector>

#include "base/Game_Log.h"
#include "data/ACCOUNT_INFO.h"
#include "data/GAME_TEXT.h"
#include "data/Text_Id.h"
#include "engine/LabelTTF.h"
#include "engine/Scene.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "net/messages/Account_Codecs.h"
#include "scene/Scene_Registry.h"

namespace {

constexpr float kOKY = 0.55f;
constexpr float kIntroY = 0.73f;
constexpr float kResultY = 0.32f;
constexpr engine::Color3B kHelpColor{64, 40, 24};
constexpr engine::Color3B kResultColor{30, 155, 200};

// With host index -1 Add_Field sets no character limit, so the maximum of 0 is not read.
constexpr Scene_Account_Form::Field_Layout kNickField{
    "TextField_Nick", "Callback_Menu_Account", Text_Id::Enter_Id, -1, 0, 0.65f, false};

// UTF-8 continuation bytes have the top bits 10. In C3 A9, A9 & C0 gives 80 and is a continuation;
// C3 & C0 gives C0 and starts a character.
bool Is_Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::unique_ptr<engine::Scene> Scene_Account_Find_Email::scene() { return g_Screen_Scene<Scene_Account_Find_Email>(); }

void Scene_Account_Find_Email::Init() {
  Init_Form(Scene_Kind::Account_Find_Email, TITLE_CELL_FIND_EMAIL);
  Add_Field(kNickField, [this] { Callback_Menu_Account(); });
  Add_OK_Button(kOKY, [this] { Callback_Menu_OK(); });
  Add_Help_Label("m_pLabel_Intro", g_TEXT.Get_Text(Text_Id::Find_Email_Intro), kIntroY, kHelpColor);
  m_pLabel_Result = Add_Help_Label("m_pLabel_Result", "", kResultY, kResultColor);
  m_pLabel_Result->setVisible(false);
  scheduleUpdate([this](float) { Packet_Process(); });
}

bool Scene_Account_Find_Email::Mask_Email(std::string_view address, std::string& masked) {
  masked.clear();
  // Start offsets of the characters.
  std::vector<size_t> starts;
  for (size_t i = 0; i < address.size(); ++i) {
    // Byte 0 counts as a start whatever its value, so starts[0] is 0 and no leading byte is lost.
    if (i == 0 || !Is_Continuation(static_cast<unsigned char>(address[i]))) starts.push_back(i);
  }
  const long n = static_cast<long>(starts.size());
  long at = -1;
  for (long c = 0; c < n; ++c) {
    if (address[starts[static_cast<size_t>(c)]] == '@') {
      at = c;
      break;
    }
  }
  // Covers both refusals: -1 when no '@' was found, 0 when it comes first.
  if (at <= 0) return false;

  masked.reserve(address.size());
  for (long c = 0; c < n; ++c) {
    const bool hidden = (c >= 1 && c <= at - 2) || (c >= at + 2 && c <= n - 2);
    if (hidden) {
      masked += '*';
      continue;
    }
    const size_t begin = starts[static_cast<size_t>(c)];
    // A character ends where the next one starts; the last has no successor and ends with the
    // address.
    const size_t end = c + 1 < n ? starts[static_cast<size_t>(c + 1)] : address.size();
    masked.append(address.substr(begin, end - begin));
  }
  return true;
}

void Scene_Account_Find_Email::Callback_Menu_OK() {
  Play_Click_Sound();
  const std::string nick = Field_Text(FIELD_NICK);
  g_Log("Account : %s", nick.c_str());
  Close_All_Fields();
  // An empty name is answered here with the same text as an unknown one, without a request.
  if (nick.c_str()[0] == '\0') {
    Alarm_Text(Text_Id::Id_Not_Found);
    return;
  }
  g_Copy_Account_Text(g_ACCOUNT_INFO.m_Nick, sizeof g_ACCOUNT_INFO.m_Nick, nick);
  Start_Request();
}

void Scene_Account_Find_Email::Connect() {
  g_Log("---------- Scene_Account_Find_Email::Connect() ----------");
  Scene_Account_Form::Connect();
}

void Scene_Account_Find_Email::Connect_End() {
  g_Log("---------- Scene_Account_Find_Email::Connect_End() ----------");
  g_Log("---------- Connect_End() ----------");
  Msg_CS_Find_Email m;
  m.m_Nick = g_ACCOUNT_INFO.m_Nick;
  Send_Main(m);
}

bool Scene_Account_Find_Email::Packet_Process_Reply(PN_Packet& p, unsigned short type) {
  if (type != PT_SC_FIND_EMAIL) return false;
  Msg_SC_Find_Email reply;
  // Decode is tested first, so the result code and address are read only from an accepted reply.
  if (!reply.Decode(p)) {
    g_Log("Scene_Account_Find_Email: reply refused, treated as not found");
    Alarm_Text(Text_Id::Id_Not_Found);
    return true;
  }
  if (reply.m_Result != 0) {
    Alarm_Text(Text_Id::Id_Not_Found);
    return true;
  }
  std::string masked;
  if (!Mask_Email(reply.m_Email.c_str(), masked)) {
    Alarm_Text(Text_Id::Social_Login_Account);
    return true;
  }
  // The text goes in before Fit_Help_Plate, which measures the label's current lines; a later
  // search resizes the same plate.
  m_pLabel_Result->setString(std::string(g_TEXT.Get_Text(Text_Id::Your_Email_Is)) + "\n" + masked);
  Fit_Help_Plate(*m_pLabel_Result);
  m_pLabel_Result->setVisible(true);
  // No alarm follows to give touch back: the screen would stay frozen.
  CHK_Touch_Able(true);
  return true;
}

void Scene_Account_Find_Email::Callback_Menu_Quit() {
  Play_Click_Sound();
  Close_All_Fields();
  g_Replace_Scene(Scene_Kind::Account_Find_Pass);
}

// A field still marked active takes the press first; the scene changes only on a press that finds
// none active and touch enabled.
void Scene_Account_Find_Email::keyBackClicked() {
  if (Close_First_Active_Field()) return;
  if (!Is_Touch_Enable()) return;
  Play_Click_Sound();
  g_Replace_Scene(Scene_Kind::Account_Find_Pass);
}
