/*
 * Keeps one default server address and port and copies them into both address tables. A new
 * default is checked in full before either value is stored, so a refused call leaves the default
 * and the tables untouched.
 */
#include "data/SERVER_INFO.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>

#include "base/Game_Log.h"
#include "data/SERVER_CHANNEL_INFO.h"

namespace {
char s_Default_Address[SERVER_ADDRESS_SIZE] = "127.0.0.1";
int s_Default_Port = SERVER_DEFAULT_PORT;
}  // namespace

bool g_Set_Default_Server(const char* address, int port) {
  in_addr parsed{};
  if (address == nullptr || strnlen(address, SERVER_ADDRESS_SIZE) >= SERVER_ADDRESS_SIZE ||
      inet_pton(AF_INET, address, &parsed) != 1) {
    g_Log("g_Set_Default_Server: \"%.40s\" is not a dotted IPv4 address; kept %s", address ? address : "(null)",
          s_Default_Address);
    return false;
  }
  if (port < 1 || port > 65535) {
    g_Log("g_Set_Default_Server: port %d out of range; kept %d", port, s_Default_Port);
    return false;
  }
  std::snprintf(s_Default_Address, sizeof s_Default_Address, "%s", address);
  s_Default_Port = port;
  // Only the addresses change: a channel already chosen stays chosen.
  g_Fill_Default_Server();
  return true;
}

const char* g_Get_Default_Server_Address() { return s_Default_Address; }
int g_Get_Default_Server_Port() { return s_Default_Port; }

void g_Fill_Default_Server() {
  for (auto& e : g_SERVER_INFO) {
    std::snprintf(e.m_Address, sizeof e.m_Address, "%s", s_Default_Address);
    e.m_Port = s_Default_Port;
  }
  for (auto& c : g_SERVER_CHANNEL_INFO) {
    std::snprintf(c.m_Address, sizeof c.m_Address, "%s", s_Default_Address);
    c.m_Port = s_Default_Port;
  }
}
