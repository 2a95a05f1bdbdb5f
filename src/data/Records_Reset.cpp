/*
 * Resets the shared records one after another, each through its own function, then sets two plain
 * globals directly. A newly added record keeps its old values unless it gets a call here.
 */
#include "data/Records_Reset.h"

#include "data/ACCOUNT_INFO.h"
#include "data/EVENT_INFO.h"
#include "data/Global_Keys.h"
#include "data/Info.h"
#include "data/NOTICE_TEXT_INFO.h"
#include "data/PUSH_INFO.h"
#include "data/Player_Info.h"
#include "data/Present_Info.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "data/SERVER_INFO.h"

void g_Reset_All_Records() {
  g_Info.Restore_Initial();
  g_PLAYER_INFO.Restore_Initial();
  g_ACCOUNT_INFO.Restore_Initial();
  g_PUSH_INFO.Restore_Initial();
  g_Reset_Server_Info();
  g_Reset_Server_Channel_Info();
  g_EVENT_INFO.Restore_Initial();
  g_NOTICE_TEXT_INFO.Restore_Initial();
  g_PRESENT_INFO.Reset();
  g_byKey = 0;
  g_byOS_Version = OS_VERSION_THIS_PLATFORM;
}
