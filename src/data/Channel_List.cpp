/*
 * Turns the bytes of a channel list into records, then copies them into the global channel table
 * as a separate step. Parsing resets and fills only the caller's Channel_List, so a refused list
 * leaves the globals alone. An oversized text or an unusable count refuses the whole list, whereas
 * a bad channel line costs just that line.
 */
#include "data/Channel_List.h"

#include <arpa/inet.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/Game_Log.h"
#include "data/Text_Lines.h"
#include "data/Text_Util.h"

namespace {

constexpr const char* kWhat = "index_real.php";

bool Is_IPv4(std::string_view text) {
  // Leaves room for the NUL within SERVER_ADDRESS_SIZE. The copy below is needed because inet_pton
  // wants a terminated string; it takes dotted addresses and refuses host names.
  if (text.size() >= static_cast<size_t>(SERVER_ADDRESS_SIZE)) return false;
  const std::string s(text);
  in_addr addr{};
  return inet_pton(AF_INET, s.c_str(), &addr) == 1;
}

// A whole number within low..high, or false.
bool Whole_Number(std::string_view field, long long low, long long high, long long& out) {
  long long v = 0;
  if (!g_Parse_Number(field, v) || v < low || v > high) return false;
  out = v;
  return true;
}

// One channel line into a record; false when it does not fit.
bool Read_Channel_Line(std::string_view line, SERVER_CHANNEL_INFO& r) {
  Line_Fields f(line);
  long long channel = 0, port = 0, open = 0, users = 0, capacity = 0;
  // The field count is tested first because the later tests index up to f[6]. Nothing is written
  // to r until all of them pass; fields after the seventh are ignored.
  if (f.Count() < 7 || !Whole_Number(f[0], 0, SERVER_CHANNEL_MAX - 1, channel) ||
      f[1].size() >= static_cast<size_t>(CHANNEL_NAME_SIZE) || !Is_IPv4(f[2]) || !Whole_Number(f[3], 1, 65535, port) ||
      !Whole_Number(f[4], INT_MIN, INT_MAX, open) || !Whole_Number(f[5], INT_MIN, INT_MAX, users) ||
      !Whole_Number(f[6], INT_MIN, INT_MAX, capacity)) {
    return false;
  }
  r = SERVER_CHANNEL_INFO{};
  r.m_Channel = static_cast<int>(channel);
  std::snprintf(r.m_Name, sizeof r.m_Name, "%.*s", static_cast<int>(f[1].size()), f[1].data());
  std::snprintf(r.m_Address, sizeof r.m_Address, "%.*s", static_cast<int>(f[2].size()), f[2].data());
  r.m_Port = static_cast<int>(port);
  // Any nonzero value counts as open, so 2 and -1 both become 1.
  r.m_Open = open != 0 ? 1 : 0;
  r.m_Users = static_cast<int>(users);
  r.m_Capacity = static_cast<int>(capacity);
  return true;
}

}  // namespace

bool g_Parse_Channel_List(std::string_view bytes, Channel_List& out) {
  out = Channel_List{};
  if (bytes.size() > CHANNEL_LIST_MAX_BYTES) {
    g_Log("%s: %zu bytes is no channel list, ignored", kWhat, bytes.size());
    return false;
  }
  Text_Lines lines(bytes);
  std::string_view line;
  if (!lines.Next(line) || !lines.Next(line)) {  // the heading, then the count
    g_Log("%s: no channel count", kWhat);
    return false;
  }
  // The count is read as a leading number: "2\tchannels" and "2 kanal" list 2.
  const std::string first(Line_Fields(line)[0].substr(0, 32));
  char* end = nullptr;
  const long count = std::strtol(first.c_str(), &end, 10);
  // Text without a leading number leaves end at the start and is refused, as are 0 and negative
  // counts.
  if (end == first.c_str() || count <= 0) {
    g_Log("%s: no channels listed", kWhat);
    return false;
  }
  out.m_Listed = count;
  out.m_Count = static_cast<int>(std::min<long>(count, SERVER_CHANNEL_MAX));

  Skipped_Lines skipped(kWhat);
  while (lines.Next(line)) {
    SERVER_CHANNEL_INFO r;
    if (line.size() >= CHANNEL_LIST_LINE_MAX) {
      skipped.Add(lines.Line_Number(), "too long");
      continue;
    }
    if (!Read_Channel_Line(line, r)) {
      skipped.Add(lines.Line_Number(), "not a channel line");
      continue;
    }
    // Row k shows channel k: a number past the count fills a record no row shows.
    if (r.m_Channel >= count) g_Log("%s: channel %d is past the %ld listed, not shown", kWhat, r.m_Channel, count);
    // The index is within the array because Read_Channel_Line refuses numbers outside 0 to
    // SERVER_CHANNEL_MAX - 1. If a channel is listed twice, the later line wins.
    out.m_Channel[r.m_Channel] = r;
    out.m_Filled[r.m_Channel] = true;
  }
  out.m_Skipped_Lines = skipped.Count();
  return true;
}

void g_Apply_Channel_List(const Channel_List& list) {
  for (int n = 0; n < SERVER_CHANNEL_MAX; ++n) {
    // A channel with no accepted line keeps the global record it already had.
    if (list.m_Filled[n]) g_SERVER_CHANNEL_INFO[n] = list.m_Channel[n];
  }
}
