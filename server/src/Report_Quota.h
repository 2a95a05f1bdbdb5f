// Report_Quota: how many times one key (an address, an account) may do a
// thing per window of time.
//
// Made for the web report paths, which take anonymous requests that each
// store a database row: each address gets `per_window` reports in a window
// (an hour unless given) from its first; the table of keys is bounded too
// (expired windows are dropped, and a full table takes no new key until some
// expire). Password hashes and failed logins are counted the same way.
//
//   Report_Quota quota(120);
//   if (!quota.Take(address, now)) ... refuse   // any thread
//   Report_Quota failures(8, 4096, 60);         // 8 a minute
//   if (failures.Used_Up(account, now)) ... locked
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

class Report_Quota {
 public:
  explicit Report_Quota(int per_window, std::size_t max_addresses = 4096, double window_seconds = 3600)
      : m_Per_Window(per_window), m_Max_Addresses(max_addresses), m_Window_Seconds(window_seconds) {}

  // True (and counted) when `address` may do one more at `now` (seconds).
  bool Take(const std::string& address, double now);
  // True when `address` has used its window's share; counts nothing.
  bool Used_Up(const std::string& address, double now);
  // Starts `address` afresh.
  void Forget(const std::string& address);

 private:
  struct Window {
    double start = 0;
    int used = 0;
  };
  void Drop_Expired(double now);

  int m_Per_Window;
  std::size_t m_Max_Addresses;
  double m_Window_Seconds;
  std::mutex m_Mutex;
  std::unordered_map<std::string, Window> m_Windows;
};
