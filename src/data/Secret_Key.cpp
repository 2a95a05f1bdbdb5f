/*
 * Loads the key from disk into the caller's array, or, when that fails, makes a random key and
 * returns it only once it has been written to the file.
 */
#include "data/Secret_Key.h"

#include <sodium.h>

#include <algorithm>

#include "base/Atomic_File.h"
#include "base/File_Path.h"
#include "base/Game_Log.h"

bool g_Load_Secret_Key(unsigned char (&key)[SECRET_KEY_SIZE]) {
  sodium_memzero(key, sizeof key);
  if (sodium_init() < 0) return false;
  const std::string path = g_Get_File_Path(SECRET_KEY_FILE_NAME);
  // One byte more than a key, to tell a key file from a longer one.
  unsigned char buf[SECRET_KEY_SIZE + 1];
  const long got = g_Read_File_Prefix(path, buf, sizeof buf);
  // Exactly 32 bytes count as a key; 33 means the file is longer, and fewer means it is cut short.
  const bool ok = got == static_cast<long>(SECRET_KEY_SIZE);
  if (ok) std::copy(buf, buf + SECRET_KEY_SIZE, key);
  sodium_memzero(buf, sizeof buf);
  if (got >= 0 && !ok) g_Log("Secret_Key: %s does not hold a key", SECRET_KEY_FILE_NAME);
  return ok;
}

bool g_Get_Secret_Key(unsigned char (&key)[SECRET_KEY_SIZE]) {
  if (g_Load_Secret_Key(key)) return true;
  // A failed load does not tell why, so this separates a libsodium failure from an unusable file
  // before random bytes are drawn.
  if (sodium_init() < 0) {
    g_Log("Secret_Key: libsodium could not start");
    return false;
  }
  randombytes_buf(key, sizeof key);
  const std::string path = g_Get_File_Path(SECRET_KEY_FILE_NAME);
  if (!g_Write_File_Atomic(path, key, sizeof key, 0600)) {
    // An unsaved key would be lost with this run, along with whatever it had encrypted.
    sodium_memzero(key, sizeof key);
    g_Log("Secret_Key: cannot create %s", SECRET_KEY_FILE_NAME);
    return false;
  }
  g_Log("Secret_Key: created a new %s", SECRET_KEY_FILE_NAME);
  return true;
}
