#include "data/Game_State.h"

#include <memory>

namespace {
// Constant-initialised, so the references below are bound before any code of
// any translation unit runs, whatever the order of dynamic initialisation.
constinit Game_State s_Game_State;
}  // namespace

Game_State& g_Game_State() { return s_Game_State; }

Info& g_Info = s_Game_State.m_Info;
Player_Info& g_PLAYER_INFO = s_Game_State.m_Player;
ACCOUNT_INFO& g_ACCOUNT_INFO = s_Game_State.m_Account;
PUSH_INFO& g_PUSH_INFO = s_Game_State.m_Push;
EVENT_INFO& g_EVENT_INFO = s_Game_State.m_Event;
Notice_Text_Info& g_NOTICE_TEXT_INFO = s_Game_State.m_Notice_Text;
Present_Info& g_PRESENT_INFO = s_Game_State.m_Present;
SERVER_INFO (&g_SERVER_INFO)[SERVER_INFO_MAX] = s_Game_State.m_Server;
int& g_SERVER_INFO_Count_Max = s_Game_State.m_Server_Count_Max;
SERVER_CHANNEL_INFO (&g_SERVER_CHANNEL_INFO)[SERVER_CHANNEL_MAX] = s_Game_State.m_Channel;
int& g_SERVER_CHANNEL_Count_Max = s_Game_State.m_Channel_Count_Max;
int& g_SERVER_CHANNEL_Index = s_Game_State.m_Channel_Index;
int& g_SERVER_CHANNEL_Show = s_Game_State.m_Channel_Show;
unsigned char& g_byKey = s_Game_State.m_byKey;
unsigned char& g_byOS_Version = s_Game_State.m_byOS_Version;
int& g_List_Scene_ID = s_Game_State.m_List_Scene_ID;
int& g_Shop_Tab_Index = s_Game_State.m_Shop_Tab_Index;
int& g_Quiz_Out = s_Game_State.m_Quiz_Out;

void g_Reset_All_Records() {
  // The secrets get a wipe the compiler cannot drop before they are overwritten.
  s_Game_State.m_Account.Restore_Initial();
  s_Game_State.m_Push.Restore_Initial();
  // Built on the heap: the state is tens of kilobytes.
  auto fresh = std::make_unique<Game_State>();
  s_Game_State = std::move(*fresh);
  g_Fill_Default_Server();
}
