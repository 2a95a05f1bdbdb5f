// Http_Channel_List: "index_real.php", the list of server channels the
// client offers before login, with each channel's load.
//
//   auto channels = g_Http_Checked_Channels(config.channels);   // once, at start
//   std::string text = g_Http_Format_Channel_List(channels, "127.0.0.1", 40000, online);
//
// Format (CR LF line ends, tab-separated): a heading line, the channel count,
// then per channel: number, name, IPv4 address, port, open flag (1/0), users,
// capacity. Every channel of this server is the same game server, so each
// shows the server's whole load: users = the players online. The client
// shows "Penuh" at users >= capacity, "Ramai" from 80 %, else "Lancar", and
// "Stop" for a closed channel.
#pragma once

#include <string>
#include <vector>

#include "Http_Content.h"

inline constexpr int HTTP_CHANNEL_MAX = 100;         // the client's channel table
inline constexpr size_t HTTP_CHANNEL_NAME_MAX = 31;  // bytes of a name the client keeps

// Four open channels, used when the configuration names none.
std::vector<Http_Channel_Config> g_Http_Builtin_Channels();

// The rows that can be sent, sorted by number: an empty input gives the
// built-in channels; a number outside 0 to 99 or a repeated number is left
// out, a name is cut to 31 bytes (never inside a UTF-8 character) and its
// tabs and line ends become spaces, a negative capacity becomes 0. Each
// change is logged. The client shows row k for channel k, so numbers other
// than 0 to N-1 are logged as well (and still sent).
std::vector<Http_Channel_Config> g_Http_Checked_Channels(const std::vector<Http_Channel_Config>& channels);

std::string g_Http_Format_Channel_List(const std::vector<Http_Channel_Config>& channels, const std::string& game_host,
                                       int game_port, int online_players);
