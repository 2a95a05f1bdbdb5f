/*
 * Counts uses per key in windows that open at the key's own first use, all under one mutex. Take
 * alone adds to a count, while Used_Up only reads it. Drop_Expired takes no lock itself: it relies
 * on Take holding the mutex, and runs only when the table is full.
 */
#include "Report_Quota.h"

bool Report_Quota::Take(const std::string& address, double now) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  auto it = m_Windows.find(address);
  if (it == m_Windows.end()) {
    if (m_Windows.size() >= m_Max_Addresses) Drop_Expired(now);
    if (m_Windows.size() >= m_Max_Addresses) return false;
    it = m_Windows.emplace(address, Window{now, 0}).first;
  }
  Window& w = it->second;
  // With a 3600 second window opened at 100, a call at 3700 starts a new one with its count at 0.
  if (now - w.start >= m_Window_Seconds) w = Window{now, 0};
  if (w.used >= m_Per_Window) return false;
  ++w.used;
  return true;
}

void Report_Quota::Drop_Expired(double now) {
  for (auto it = m_Windows.begin(); it != m_Windows.end();) {
    it = now - it->second.start >= m_Window_Seconds ? m_Windows.erase(it) : std::next(it);
  }
}

bool Report_Quota::Used_Up(const std::string& address, double now) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  auto it = m_Windows.find(address);
  return it != m_Windows.end() && now - it->second.start < m_Window_Seconds && it->second.used >= m_Per_Window;
}

void Report_Quota::Forget(const std::string& address) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Windows.erase(address);
}
