// Scene_Base: the 0.1 s tick.
//
// Every timer advances by a fixed 0.1 per tick. The timers are floats, and
// 0.1 has no exact float form, so "reached 0" is decided within half a
// hundredth of a tick: 200 ticks are 20 s, 300 ticks are 30 s, exactly as the
// decimal sums say, never one tick late or early from rounding.
#include "base/Game_Log.h"
#include "data/GAME_TEXT.h"
#include "data/Info.h"
#include "data/PUSH_INFO.h"
#include "data/Player_Info.h"
#include "data/Text_Id.h"
#include "net/Common_Messages.h"
#include "net/NT_Socket.h"
#include "net/PN_Packet.h"
#include "scene/Alarm_Types.h"
#include "scene/Scene_Base.h"

namespace {

constexpr float kTickEpsilon = 0.0005f;

bool Reached_Zero(float value) { return value <= kTickEpsilon; }  // counting down
bool Counted_Up_To_Zero(float value) { return value >= -kTickEpsilon; }
bool Above_Zero(float value) { return value > kTickEpsilon; }

}  // namespace

void Scene_Base::updateTime_Process(float dt) {
  (void)dt;  // fixed steps
  if (gp_NT_Socket == nullptr) return;

  // 1. Keep-alive.
  Player_Info& player = g_PLAYER_INFO;
  if (Above_Zero(player.m_Alive_Time)) {
    player.m_Alive_Time -= kTickSeconds;
    if (Reached_Zero(player.m_Alive_Time)) {
      player.m_Alive_Time = kAliveSeconds;
      PN_Packet alive;
      g_Build_Alive(alive);
      Send_Main(alive);
    }
  }

  // 2. Heart refill.
  if (Above_Zero(player.m_Heart_Time) && player.s_Heart < static_cast<int>(g_Info.m_Max_Heart)) {
    player.m_Heart_Time -= kTickSeconds;
    if (Reached_Zero(player.m_Heart_Time) && gp_NT_Socket != nullptr) {
      player.m_Heart_Time = 0.f;
      PN_Packet heart;
      g_Build_Heart_Time(heart);
      Send_Main(heart);
    }
  }
  if (gp_NT_Socket == nullptr) return;

  // 3. Lost connection.
  if (gp_NT_Socket->Is_DisConnected() != 0) {
    m_Response_Wait = 0.f;
    // No answer comes on a closed connection: a request still marked as
    // awaited would bring the indicator back over the alarm and, 30 s later,
    // replace it with the time-out alarm.
    gp_NT_Socket->Set_NT_Delay(false);
    Call_Alarm_Box(ALARM_TYPE_SERVER_DISCONNECT, g_TEXT.Get_Text(Text_Id::Disconnected_From_Server), kAlarmFontSize);
  }

  // 4. Start of a wait.
  if (!Is_NT_Delay() && gp_NT_Socket->Get_NT_Delay()) {
    On_NT_Delay(true);
    if (Is_NT_Delay()) {
      m_Response_Wait = -kResponseWaitSeconds;
      g_Log("딜레이 시간 계산 시작 : %f", m_Response_Wait);
    }
  }

  // 5. During a wait.
  if (m_Response_Wait < 0.f) {
    if (!gp_NT_Socket->Get_NT_Delay()) {
      m_Response_Wait = 0.f;
      On_NT_Delay(false);
    } else {
      m_Response_Wait += kTickSeconds;
      // 300 ticks bring the wait back to 0: the limit is reached. (Waiting
      // for "above 0" would, with exact sums, stop at 0 and never fire.)
      if (Counted_Up_To_Zero(m_Response_Wait)) {
        m_Response_Wait = 0.f;
        Call_Alarm_Box(ALARM_TYPE_SCOKET_NT_DELAY, g_TEXT.Get_Text(Text_Id::Slow_Connection_Back_To_Main),
                       kAlarmFontSize);
        On_NT_Delay(false);
        NT_DISCONNECT();
        return;
      }
    }
  }

  // 6. Push-token report.
  if (g_List_Scene_ID > 0 && g_PUSH_INFO.m_State.load() == PUSH_STATE_RECEIVED && gp_NT_Socket->Is_Connected() != 0 &&
      g_PLAYER_INFO.m_Player_Index >= 0) {
    PN_Packet token;
    if (g_Build_Push_Token(token)) Send_Main(token);
  }
}
