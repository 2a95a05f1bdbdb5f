// Scene_Title: title state 2, the notice file "Quiz.txt" of the patch file
// server (read by g_Read_Notice_File, data/Notice_File.h): maintenance, the
// channel popup, or on to the account check with the chosen channel.
#include <cstring>

#include "base/File_Path.h"
#include "base/Game_Log.h"
#include "data/GAME_TEXT.h"
#include "data/Notice_File.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "data/SERVER_INFO.h"
#include "data/Text_Id.h"
#include "data/Web_Services.h"
#include "scene/Alarm_Types.h"
#include "startup/Http_File_Download.h"
#include "startup/Scene_Title.h"
#include "startup/Title_Channel.h"

void Scene_Title::Step_Notice_File() {
  g_Log("[SYSTEM] => 공지 체크");
  if (!g_Http_File_Download(g_Get_Web_Services().patch_url, kQuizPath, kQuizFileName, -1)) return;  // next tick again

  const Notice_File file = g_Read_Notice_File(g_Get_File_Path(kQuizFileName));
  g_Apply_Notice_File(file);

  if (file.Is_Maintenance()) {
    Call_Alarm_Box(ALARM_TYPE_CHK_SERVER, g_TEXT.Get_Text(Text_Id::Server_Maintenance), kAlarmFontSize);
    m_nStep = 6;
    return;
  }
  if (g_SERVER_CHANNEL_Index == -1) {
    g_SERVER_CHANNEL_Show = CHANNEL_SHOW_START;
    m_nStep = 9;
    m_pChannel->Show();
    return;
  }
  const int count = g_SERVER_CHANNEL_Count_Max < SERVER_CHANNEL_MAX ? g_SERVER_CHANNEL_Count_Max : SERVER_CHANNEL_MAX;
  for (int i = 0; i < count; ++i) {
    const SERVER_CHANNEL_INFO& channel = g_SERVER_CHANNEL_INFO[i];
    if (channel.m_Channel != g_SERVER_CHANNEL_Index) continue;
    for (int e = 0; e < 3; ++e) {
      std::memcpy(g_SERVER_INFO[e].m_Address, channel.m_Address, sizeof g_SERVER_INFO[e].m_Address);
      g_SERVER_INFO[e].m_Address[SERVER_ADDRESS_SIZE - 1] = '\0';
      g_SERVER_INFO[e].m_Port = channel.m_Port;
    }
    m_pChannel->Hide();
    m_nStep = 3;
    return;
  }
  // No such channel any more: the file is fetched again on the next tick.
}
