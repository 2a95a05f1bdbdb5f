// Channel_List: the channel list file "index_real.php" read from its bytes.
//
//   Channel_List list;
//   if (g_Parse_Channel_List(bytes, list)) { rows 0 .. list.m_Count - 1 }
//
// Lines (tab-separated, LF or CR LF): a heading; the count N (first field, a
// leading number); then per channel: number, name, IPv4 address, port, open
// flag, users, capacity. A line fills the channel of its number (a later line
// of the same number replaces it) and row k shows channel k, so a list
// numbers its channels 0 to N-1. Bounded: at most CHANNEL_LIST_MAX_BYTES are
// read; a line of CHANNEL_LIST_LINE_MAX bytes or more, a number outside
// 0..99, a name over 31 bytes, an address that is not a dotted IPv4 address,
// a port outside 1..65535 or a number field that does not fit an int is
// skipped with a log line (the first few one by one). No engine; any thread.
#pragma once

#include <cstddef>
#include <string_view>

#include "data/SERVER_CHANNEL_INFO.h"

inline constexpr size_t CHANNEL_LIST_LINE_MAX = 1024;      // longer lines are not channel lines
inline constexpr size_t CHANNEL_LIST_MAX_BYTES = 1 << 20;  // far above 100 channel lines

struct Channel_List {
  long m_Listed = 0;                                  // the count as the file gives it
  int m_Count = 0;                                    // rows to show: m_Listed, at most SERVER_CHANNEL_MAX
  SERVER_CHANNEL_INFO m_Channel[SERVER_CHANNEL_MAX];  // by number; only filled ones are meant
  bool m_Filled[SERVER_CHANNEL_MAX] = {};
  int m_Skipped_Lines = 0;
};

// Reads a whole channel list. False, with a log line, when there is no count
// line or its count is not above 0 (`out` then lists nothing); true otherwise,
// with every usable channel line stored.
bool g_Parse_Channel_List(std::string_view bytes, Channel_List& out);

// Copies the filled channels of `list` into g_SERVER_CHANNEL_INFO (records no
// line filled keep what they hold).
void g_Apply_Channel_List(const Channel_List& list);
