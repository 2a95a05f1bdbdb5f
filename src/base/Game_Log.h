// Game_Log: the one free-form log of the client, usable from every library.
//
// The network and data libraries have no engine, so they log through this
// small sink. By default a line goes to stderr; the engine layer installs a
// sink that also appends to "client.log" in the data directory.
//
//   g_Log("Call_Alarm_Box [%d] =====> %s", type, text);
//
// Lines have no levels. Never pass a password or a key to it.
#pragma once

#include <functional>
#include <string_view>

// printf-style; the formatted line is cut at 2047 bytes.
void g_Log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The same for lines an outsider can cause at will (one per connection or
// per message): each call site (its format string, which must be a literal)
// writes at most 50 lines a second; the rest are dropped, and the site's next
// line written says how many were.
void g_Log_Limited(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink (called from any thread, so the sink must be thread-safe).
// An empty function restores the stderr default.
void g_Set_Log_Sink(std::function<void(std::string_view line)> sink);
