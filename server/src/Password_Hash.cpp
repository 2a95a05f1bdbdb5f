/*
 * Wraps libsodium to hash and verify passwords, generate temporary ones, compare secrets and wipe
 * shared plain text. A Password_Hash object holds only its cost limits, which Make uses; Check
 * takes the cost from the stored string, so hashes made under other settings still verify.
 */
#include "Password_Hash.h"

#include <sodium.h>

#include <vector>

std::shared_ptr<const std::string> g_Hold_Secret(std::string text) {
  // The custom deleter overwrites the characters before freeing them, which a plain delete would
  // not do.
  return std::shared_ptr<const std::string>(new std::string(std::move(text)), [](const std::string* s) {
    std::string* w = const_cast<std::string*>(s);
    if (!w->empty()) sodium_memzero(w->data(), w->size());
    delete w;
  });
}

Password_Hash::Password_Hash(unsigned long long ops_limit, unsigned long long mem_limit)
    : m_Ops(ops_limit < crypto_pwhash_OPSLIMIT_MIN ? crypto_pwhash_OPSLIMIT_MIN : ops_limit),
      m_Mem(static_cast<std::size_t>(mem_limit < crypto_pwhash_MEMLIMIT_MIN ? crypto_pwhash_MEMLIMIT_MIN : mem_limit)) {
  // Idempotent; -1 only when the library cannot work at all, and then hashing fails visibly.
  if (sodium_init() < 0) m_Ops = crypto_pwhash_OPSLIMIT_MIN;
}

bool Password_Hash::Make(const std::string& password, std::string& out) const {
  char buf[crypto_pwhash_STRBYTES];
  out.clear();
  if (crypto_pwhash_str(buf, password.data(), password.size(), m_Ops, m_Mem) != 0) return false;
  out = buf;
  return true;
}

bool Password_Hash::Check(const std::string& stored, const std::string& password) const {
  if (stored.empty() || stored.size() >= crypto_pwhash_STRBYTES) return false;
  return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

std::string Password_Hash::Random_Password(int length) {
  static const char kChars[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string s;
  // The alphabet leaves out the look-alikes l, o, I, O, 0 and 1. Subtracting 1 keeps the
  // terminating NUL from being drawn.
  for (int i = 0; i < length; ++i) s += kChars[randombytes_uniform(sizeof kChars - 1)];
  return s;
}

bool Password_Hash::Same_Secret(const std::string& a, const std::string& b) {
  // sodium_memcmp takes a single length, so unequal sizes must be turned away first.
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}
