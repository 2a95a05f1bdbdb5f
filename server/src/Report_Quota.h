// Report_Quota: how many web reports one address may have stored per hour.
//
// The report paths take anonymous requests, and each stored report is a
// database row, so without a quota a few connections fill the disk. Each
// address gets `per_hour` reports in a window of an hour from its first;
// the table of addresses is bounded too (expired windows are dropped, and a
// full table takes no new address until some expire).
//
//   Report_Quota quota(120);
//   if (!quota.Take(address, now)) ... refuse   // any thread
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

class Report_Quota {
 public:
  explicit Report_Quota(int per_hour, std::size_t max_addresses = 4096)
      : m_Per_Hour(per_hour), m_Max_Addresses(max_addresses) {}

  // True (and counted) when `address` may store one more report at `now` (seconds).
  bool Take(const std::string& address, double now);

 private:
  struct Window {
    double start = 0;
    int used = 0;
  };
  void Drop_Expired(double now);

  int m_Per_Hour;
  std::size_t m_Max_Addresses;
  std::mutex m_Mutex;
  std::unordered_map<std::string, Window> m_Windows;
};
