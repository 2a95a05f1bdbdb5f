/*
 * Counts requests by kind and writes a log line for the first of each, leaving the rest to the
 * summary. Record and Log_Summary share the count map under one mutex and write to the log after
 * releasing it, so a slow log does not hold up other threads that are counting.
 */
#include "Http_Request_Log.h"

#include "base/Game_Log.h"

std::string Http_Request_Log::Printable(const std::string& path) {
  constexpr size_t MAX = 120;
  std::string out;
  for (size_t i = 0; i < path.size() && i < MAX; ++i) {
    const auto b = static_cast<unsigned char>(path[i]);
    out += (b >= 0x20 && b < 0x7F) ? path[i] : '?';
  }
  if (path.size() > MAX) out += "...";
  return out;
}

void Http_Request_Log::Record(const std::string& method, const std::string& path, int status) {
  const bool answered = status >= 200 && status < 400;
  const std::string kind = answered ? method + " " + path : std::string("refused");
  bool first = false;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A new key starts at 0, so just one thread sees 0 for a kind.
    first = m_Count[kind]++ == 0;
  }
  if (!first) return;
  if (answered) {
    g_Log("[HTTP] %s %s -> %d", method.c_str(), Printable(path).c_str(), status);
  } else {
    g_Log("[HTTP] %s %s -> %d (later refused requests are only counted)", Printable(method).c_str(),
          Printable(path).c_str(), status);
  }
}

void Http_Request_Log::Log_Summary() {
  std::map<std::string, long long> counts;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The swap also empties the map, so after a summary each kind is logged as a first again.
    counts.swap(m_Count);
  }
  for (const auto& [kind, count] : counts) {
    g_Log("[HTTP] served %lld x %s", count, Printable(kind).c_str());
  }
}
