// Secret_Key: the device key that protects secrets in the client's files.
//
// One random 32-byte key lives in the key file of the data directory (mode
// 0600, written atomically). It is created on first use; losing or replacing
// it makes what it protected unreadable, nothing else.
//
//   unsigned char key[SECRET_KEY_SIZE];
//   if (!g_Get_Secret_Key(key)) return false;   // no key: do not store secrets
//   ... use key ...
//   sodium_memzero(key, sizeof key);
//
// Never log the key.
#pragma once

#include <cstddef>

inline constexpr std::size_t SECRET_KEY_SIZE = 32;
inline constexpr const char* SECRET_KEY_FILE_NAME = "Device.key";

// Loads the key from the key file, creating the file with a fresh random key
// when it is missing or does not hold exactly one key (with a log line).
// False when libsodium cannot start or the file cannot be written.
bool g_Get_Secret_Key(unsigned char (&key)[SECRET_KEY_SIZE]);

// Loads the key only; false (key zeroed) when there is no valid key file.
bool g_Load_Secret_Key(unsigned char (&key)[SECRET_KEY_SIZE]);
