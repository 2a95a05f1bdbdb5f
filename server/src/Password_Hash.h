// Password_Hash: passwords at rest as libsodium crypto_pwhash_str strings.
//
//   Password_Hash h(ops, mem);                 // cost from the server config
//   std::string stored;
//   if (h.Make("secret", stored)) ...          // stored = "$argon2id$..."
//   if (h.Check(stored, "secret")) ...
//   std::string temp = Password_Hash::Random_Password(10);
//
// The plain text is never kept or logged here; callers wipe their copies.
// Make and Check are safe to call from several threads at once.
#pragma once

#include <memory>
#include <string>

// A secret shared between the loop and a hashing worker, wiped when the last
// holder lets go.
std::shared_ptr<const std::string> g_Hold_Secret(std::string text);

class Password_Hash {
 public:
  Password_Hash(unsigned long long ops_limit, unsigned long long mem_limit);

  // False when hashing failed (out of memory); `out` is then empty.
  bool Make(const std::string& password, std::string& out) const;
  // True when `password` matches the stored hash string.
  bool Check(const std::string& stored, const std::string& password) const;

  // Letters and digits only, so it passes the client's password rule.
  static std::string Random_Password(int length);
  // Constant-time comparison of two texts (the social login markers).
  static bool Same_Secret(const std::string& a, const std::string& b);

 private:
  unsigned long long m_Ops;
  std::size_t m_Mem;
};
