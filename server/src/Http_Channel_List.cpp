/*
 * Turns the configured channels into the text the client reads before login.
 * g_Http_Checked_Channels filters, repairs and sorts the rows, and g_Http_Format_Channel_List
 * writes the rows it is given unchanged, so it relies on names already free of tabs and line ends.
 */
#include "Http_Channel_List.h"

#include <algorithm>
#include <set>

#include "base/Game_Log.h"

std::vector<Http_Channel_Config> g_Http_Builtin_Channels() {
  // Short names: the client's row leaves about 160 points before the state.
  return {
      {0, "1. Pemula", 100, true},
      {1, "2. Santai", 200, true},
      {2, "3. Juara", 200, true},
      {3, "4. Bebas", 300, true},
  };
}

namespace {
// UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 leaves 0x80.
bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::string sendable_name(const std::string& name) {
  std::string out = name;
  std::replace_if(
      out.begin(), out.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  if (out.size() > HTTP_CHANNEL_NAME_MAX) {
    // With 30 ASCII bytes followed by a two-byte character, out[31] is that character's second
    // byte, so len drops to 30 and the whole character goes.
    size_t len = HTTP_CHANNEL_NAME_MAX;
    // Step back to the first byte of the character the cut falls into.
    while (len > 0 && is_continuation(static_cast<unsigned char>(out[len]))) --len;
    out.resize(len);
  }
  return out;
}
}  // namespace

std::vector<Http_Channel_Config> g_Http_Checked_Channels(const std::vector<Http_Channel_Config>& channels) {
  if (channels.empty()) return g_Http_Builtin_Channels();
  std::vector<Http_Channel_Config> rows;
  std::set<int> numbers;
  for (const Http_Channel_Config& c : channels) {
    if (c.number < 0 || c.number >= HTTP_CHANNEL_MAX) {
      g_Log("[HTTP] channel %d \"%s\": number outside 0-%d, left out", c.number, c.name.c_str(), HTTP_CHANNEL_MAX - 1);
      continue;
    }
    // insert reports false for a number already present, so the first row with a number wins and
    // later ones are dropped.
    if (!numbers.insert(c.number).second) {
      g_Log("[HTTP] channel %d \"%s\": number already used, left out", c.number, c.name.c_str());
      continue;
    }
    Http_Channel_Config row = c;
    row.name = sendable_name(c.name);
    if (row.name != c.name) g_Log("[HTTP] channel %d: name sent as \"%s\"", c.number, row.name.c_str());
    if (row.capacity < 0) {
      g_Log("[HTTP] channel %d: capacity %d taken as 0", c.number, row.capacity);
      row.capacity = 0;
    }
    rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
  // The rows are sorted and unique here, so the first mismatch proves a gap: numbers 0, 2, 3 stop
  // at k = 1, and one log line covers the whole list.
  for (size_t k = 0; k < rows.size(); ++k) {
    if (rows[k].number != static_cast<int>(k)) {
      g_Log("[HTTP] channels are not numbered 0-%zu: the client shows row k as channel k", rows.size() - 1);
      break;
    }
  }
  return rows;
}

std::string g_Http_Format_Channel_List(const std::vector<Http_Channel_Config>& channels, const std::string& game_host,
                                       int game_port, int online_players) {
  const int users = std::max(online_players, 0);
  std::string text = "number\tname\taddress\tport\topen\tusers\tcapacity\r\n";
  text += std::to_string(channels.size()) + "\r\n";
  for (const Http_Channel_Config& c : channels) {
    text += std::to_string(c.number) + "\t" + c.name + "\t" + game_host + "\t" + std::to_string(game_port) + "\t" +
            (c.open ? "1" : "0") + "\t" + std::to_string(users) + "\t" + std::to_string(c.capacity) + "\r\n";
  }
  return text;
}
