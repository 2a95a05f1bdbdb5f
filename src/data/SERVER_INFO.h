// SERVER_INFO: the game server address table (g_SERVER_INFO).
//
// Entry 0 is used by the login connection, 1 by the main connection, 2 by the
// quiz connection; the notice file and the channel choice overwrite them.
// Before anything is read every entry (and every channel entry) holds the
// default server, a setting the program passes at start:
//
//   g_Set_Default_Server(settings.server_address, settings.server_port);
//
// Until then the default is "127.0.0.1", port 40000.
#pragma once

inline constexpr int SERVER_INFO_MAX = 100;
inline constexpr int SERVER_ADDRESS_SIZE = 16;  // dotted IPv4 and the NUL
inline constexpr int SERVER_DEFAULT_PORT = 40000;

struct SERVER_INFO {
  int m_ID = 0;
  char m_Address[SERVER_ADDRESS_SIZE] = "127.0.0.1";
  int m_Port = SERVER_DEFAULT_PORT;
  unsigned char m_Status = 1;  // cleared when a connection to the entry fails
};

// Parts of the game state (data/Game_State.h), which owns and resets them.
extern SERVER_INFO (&g_SERVER_INFO)[SERVER_INFO_MAX];
extern int& g_SERVER_INFO_Count_Max;  // from the notice file

// Makes `address`:`port` the default server and writes it into every entry of
// g_SERVER_INFO and g_SERVER_CHANNEL_INFO (address and port only). The address must be a dotted IPv4
// address (the connection takes nothing else) and the port 1 to 65535; a
// refused value changes nothing, logs a line and returns false.
bool g_Set_Default_Server(const char* address, int port);
const char* g_Get_Default_Server_Address();
int g_Get_Default_Server_Port();

// Writes the current default server into every entry of g_SERVER_INFO and
// g_SERVER_CHANNEL_INFO (address and port only); a fresh game state gets it so.
void g_Fill_Default_Server();
