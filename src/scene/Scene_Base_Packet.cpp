// Scene_Base: the message pump, the messages every screen shares, result
// codes above 99 and the banner report.
#include <cstdio>

#include "base/Game_Log.h"
#include "data/Account_Files.h"
#include "data/GAME_TEXT.h"
#include "data/Player_Info.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "data/Text_Id.h"
#include "data/Web_Services.h"
#include "engine/HttpClient.h"
#include "net/Common_Messages.h"
#include "net/NT_Packet_Buffer.h"
#include "net/NT_Socket.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "scene/Alarm_Types.h"
#include "scene/Scene_Base.h"
#include "scene/Scene_Registry.h"

namespace {

// Lower codes, 0 to 99, go on to the message handlers together with the payload.
constexpr unsigned char kFirstErrorCode = 100;
// Counts as an error too, unless m_Result_240_Is_Normal is set; then the message reaches the
// handlers like any code below 100.
constexpr unsigned char kTitleNormalCode = 240;

}  // namespace

// The result matters only when this is called on the popup: false there passes the message on to
// the screen. Packet_Process ignores what the screen itself returns.
bool Scene_Base::Packet_Process_Screen(PN_Packet& p, unsigned short type) {
  (void)p;
  (void)type;
  return false;
}

// Handles at most one queued message per call. True means a message was taken, even if no handler
// knew its type; false means there was none to handle and the queue was left alone.
bool Scene_Base::Packet_Process() {
  if (gp_NT_Socket == nullptr) return false;
  NT_Packet_Buffer& queue = gp_NT_Socket->Get_NT_Packet_Buffer();
  if (queue.Get_Used_Length() <= 0) return false;
  const char* head = queue.Get_Buffer_Current();
  const int size = queue.Get_Buffer_PacketSize_Current();
  if (head == nullptr || size <= 0) return false;

  PN_Packet p;
  p.CopyToBuffer(head, size);
  const unsigned short type = p.Get_Type();
  unsigned char code = 0;
  p >> code;  // an empty payload reads as result 0

  // 99 passes and 241 is an error whatever the flag says. An error code ends the message here, so
  // neither the popup nor the screen sees it.
  if (code >= kFirstErrorCode && !(m_Result_240_Is_Normal && code == kTitleNormalCode)) {
    Packet_Process_Error(code);
  } else if (!Packet_Process_Common(p)) {
    p.ReUse();
    bool handled = false;
    // The popup is asked before the screen. ReUse comes before each of the two, because an earlier
    // handler may already have read from p.
    if (m_pPopup != nullptr) handled = m_pPopup->Packet_Process_Screen(p, type);
    if (!handled) {
      p.ReUse();
      Packet_Process_Screen(p, type);
    }
  }

  // A handler may have closed the connection (and with it the queue).
  if (gp_NT_Socket != nullptr) gp_NT_Socket->Get_NT_Packet_Buffer().Operation(NT_Packet_Buffer::OP_REMOVE, &p);
  return true;
}

// True ends the message here; false lets the popup and the screen have it as well.
bool Scene_Base::Packet_Process_Common(PN_Packet& p) {
  switch (p.Get_Type()) {
    case PT_SC_DOUBLE_LOGIN:
      NT_DISCONNECT();
      Call_Alarm_Box(ALARM_TYPE_PACKET_ERROR, g_TEXT.Get_Text(Text_Id::Double_Login), kAlarmFontSize);
      return true;

    case PT_SC_ALIVE_CHECK: {
      PN_Packet alive;
      g_Build_Alive(alive);
      Send_Main(alive);
      return true;
    }

    case PT_SC_FRIEND_UPDATE: g_Process_Friend_Update(p); return true;

    case PT_SC_LOGOUT:
      NT_DISCONNECT();
      g_Apply_Logout_Records();
      g_Replace_Scene(Scene_Kind::Logo);
      return true;

    case PT_SC_HEART_TIME: g_Process_Heart_Time(p); return false;  // the screen may show the new hearts

    default: return false;
  }
}

// The connection is closed for every code before the switch picks an alarm. A code without a case,
// such as 100, is only logged and disconnected.
void Scene_Base::Packet_Process_Error(unsigned char code) {
  g_Log("Packet_Process_Error : %d", code);
  NT_DISCONNECT();
  switch (code) {
    case 255:
      Call_Alarm_Box(ALARM_TYPE_VERSION_ERROR, g_TEXT.Get_Text(Text_Id::Version_Differs), kAlarmFontSize);
      break;
    case 254:
      g_SERVER_CHANNEL_Index = -1;
      g_Delete_Account_Files();
      Call_Alarm_Box(ALARM_TYPE_SERVER_DISCONNECT, g_TEXT.Get_Text(Text_Id::Banned_User_Popup), kAlarmFontSize);
      break;
    case 250: Call_Alarm_Box(ALARM_TYPE_PACKET_ERROR, g_TEXT.Get_Text(Text_Id::Packet_Error), kAlarmFontSize); break;
    case 241:
      g_SERVER_CHANNEL_Index = -1;
      g_Delete_Account_Files();
      Call_Alarm_Box(ALARM_TYPE_PACKET_ERROR, g_TEXT.Get_Text(Text_Id::Disconnected_Login_Again), kAlarmFontSize);
      break;
    default: break;
  }
}

// A new main connection reaches Connect_End through here, while Connect_Complete calls it directly
// only for a connection that was kept. The seed is set first, so it is in place when Connect_End
// runs.
void Scene_Base::Packet_Process_Connect(PN_Packet& p) {
  const Connect_Message message = g_Decode_Connect(p);
  if (message.m_Seed_Follows && gp_NT_Socket != nullptr) gp_NT_Socket->Set_PW_Seed(message.m_Seed);
  Connect_End();
}

void Scene_Base::Drop_Room_In_My(PN_Packet& p) {
  (void)p;  // nothing in it is used here
  CHK_Touch_Able(true);
}

void Scene_Base::Callback_State_Banner() {
  const std::string& base = g_Get_Web_Services().push_url;
  if (base.empty()) {
    g_Log("Callback_State_Banner: no push web service set, nothing sent");
    return;
  }
  // The longest query is 34 characters (14 + 11 for a negative ten-digit index + 8 + 1), well
  // within the buffer.
  char query[96];
  std::snprintf(query, sizeof query, "?Player_Index=%d&Banner=%d", g_PLAYER_INFO.m_Player_Index, 3);
  // Bound to nothing: the report goes out even when the quit alarm ends the
  // program right after; nobody reads the answer.
  engine::HttpClient::instance().get(base + "/gcm/gcm_banner.php" + query, "Push Banner", std::weak_ptr<const void>{},
                                     [](const engine::HttpResponse&) {});
}
