/*
 * Rations password hashes with three quotas. Refusal asks them before a hash runs and spends from
 * the address and account ones; Checked feeds the outcome into the failure quota, which the next
 * Refusal reads first.
 */
#include "Hash_Guard.h"

#include <algorithm>
#include <cctype>

#include "Server_Config.h"

namespace {
constexpr double kMinute = 60;
constexpr std::size_t kMaxAddresses = 4096, kMaxAccounts = 16384;
}  // namespace

Hash_Guard::Hash_Guard(const Server_Config& config)
    : m_By_Address(config.hashes_per_address_per_minute, kMaxAddresses, kMinute),
      m_By_Account(config.hashes_per_account_per_minute, kMaxAccounts, kMinute),
      m_Failures(config.login_failures_before_lockout, kMaxAccounts, config.login_lockout_seconds) {}

std::string Hash_Guard::Key(const std::string& account) {
  std::string key = account;
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char ch) { return std::tolower(ch); });
  return key;
}

// The order matters: a locked account returns before either Take, and a refused address returns
// before the account's Take, so neither uses up the account's checks of the minute.
const char* Hash_Guard::Refusal(uint32_t address, const std::string& account, double now) {
  const std::string key = Key(account);
  if (!key.empty() && m_Failures.Used_Up(key, now)) return "the account is locked after repeated wrong passwords";
  if (!m_By_Address.Take(std::to_string(address), now)) return "its address used its password checks of the minute";
  if (!key.empty() && !m_By_Account.Take(key, now)) return "the account used its password checks of the minute";
  return nullptr;
}

void Hash_Guard::Checked(const std::string& account, bool right, double now) {
  const std::string key = Key(account);
  if (right) m_Failures.Forget(key);
  else m_Failures.Take(key, now);
}
