#include "Report_Quota.h"

namespace {
constexpr double kHour = 3600;
}

bool Report_Quota::Take(const std::string& address, double now) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  auto it = m_Windows.find(address);
  if (it == m_Windows.end()) {
    if (m_Windows.size() >= m_Max_Addresses) Drop_Expired(now);
    if (m_Windows.size() >= m_Max_Addresses) return false;
    it = m_Windows.emplace(address, Window{now, 0}).first;
  }
  Window& w = it->second;
  if (now - w.start >= kHour) w = Window{now, 0};
  if (w.used >= m_Per_Hour) return false;
  ++w.used;
  return true;
}

void Report_Quota::Drop_Expired(double now) {
  for (auto it = m_Windows.begin(); it != m_Windows.end();) {
    it = now - it->second.start >= kHour ? m_Windows.erase(it) : std::next(it);
  }
}
