/*
 * Puts the channel table back to its starting state: each slot is blanked, then given the current
 * default server, while the chosen channel returns to -1.
 */
#include "data/SERVER_CHANNEL_INFO.h"

#include <cstdio>

SERVER_CHANNEL_INFO g_SERVER_CHANNEL_INFO[SERVER_CHANNEL_MAX];
int g_SERVER_CHANNEL_Count_Max = 0;
int g_SERVER_CHANNEL_Index = -1;
int g_SERVER_CHANNEL_Show = CHANNEL_SHOW_START;

void g_Reset_Server_Channel_Info() {
  for (auto& c : g_SERVER_CHANNEL_INFO) {
    c = SERVER_CHANNEL_INFO{};
    std::snprintf(c.m_Address, sizeof c.m_Address, "%s", g_Get_Default_Server_Address());
    c.m_Port = g_Get_Default_Server_Port();
  }
  g_SERVER_CHANNEL_Count_Max = 0;
  g_SERVER_CHANNEL_Index = -1;
  g_SERVER_CHANNEL_Show = CHANNEL_SHOW_START;
}
