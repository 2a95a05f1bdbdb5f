// Hash_Guard: which password hashes may run, and which accounts are locked.
//
// A password hash costs a worker about 0.1 s and much memory, and a login
// needs none to be sent, so hashes are rationed: per address and per account
// in a minute, and an account with repeated wrong passwords is locked for a
// short while (its logins are refused without a hash). How many hashes of one
// address are queued at once is the game loop's count (Connection_Hub).
//
//   Hash_Guard guard(config);
//   if (const char* why = guard.Refusal(address, "budi@example.com", now)) ... refuse, log `why`
//   ... hash ...
//   guard.Checked("budi@example.com", right, now);
#pragma once

#include <cstdint>
#include <string>

#include "Report_Quota.h"

struct Server_Config;

class Hash_Guard {
 public:
  explicit Hash_Guard(const Server_Config& config);

  // nullptr (and the hash counted) when a hash for `account` ("" for none yet,
  // e.g. a new account) from `address` may run at `now`; else why not.
  const char* Refusal(uint32_t address, const std::string& account, double now);
  // The outcome of a checked password: wrong ones count towards the lockout,
  // a right one clears them.
  void Checked(const std::string& account, bool right, double now);

 private:
  static std::string Key(const std::string& account);  // identities compare without case

  Report_Quota m_By_Address;
  Report_Quota m_By_Account;
  Report_Quota m_Failures;
};
