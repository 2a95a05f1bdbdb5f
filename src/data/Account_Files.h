// Account_Files: the stored credentials "Setting.dat", "google.dat" and
// "facebook.dat" in the data directory.
//
// Each file is 160 bytes: the 128 identity bytes (m_ID, NUL-padded) and then
// 32 password bytes. The title reads "Setting.dat" to log in without typing;
// for the two social files only their existence matters. The file of a login
// type is chosen by that type (0 e-mail, 1 Google, 2 Facebook):
//
//   g_Write_Account_File(LOGIN_TYPE_EMAIL, g_ACCOUNT_INFO.m_ID, g_ACCOUNT_INFO.m_PW);
//   Account_Credentials c;
//   if (g_Read_Account_File(LOGIN_TYPE_EMAIL, c)) { ... c.m_ID, c.m_PW ... }
//   g_Delete_Account_Files();          // logout and some server errors
//
// The password bytes are never stored in the clear. Protected layout of the
// 32 password bytes (offsets within them; file offset = 128 + offset):
//
//   0        marker 0xA5 (never the first byte of a UTF-8 text)
//   1 .. 8   nonce, 8 random bytes, fresh for every write
//   9 .. 23  the password, NUL-padded to 15 bytes, XORed with the ChaCha20
//            stream of (encryption key, nonce)
//   24 .. 31 tag: the first 8 bytes of the keyed BLAKE2b hash (MAC key) of
//            bytes 0 .. 23
//
// Both keys are derived from the device key (Secret_Key) with crypto_kdf.
// So a stored password holds at most 15 bytes (the game's passwords are 6
// to 12); a longer e-mail password is refused (nothing is written). Reading: bytes that start with the marker are
// checked against the tag and decrypted; if the tag does not verify (the
// key file was lost or replaced, the bytes were damaged) the identity is
// still returned and the password comes back empty, with a log line. Bytes
// without the marker are plain text, as older installations wrote them,
// and are read up to their NUL within the 32 bytes.
//
// Writes are atomic (Atomic_File). Reads never go past the 160 bytes or the
// buffers, whatever the file holds: a short file yields what it has, a long
// file its first 160 bytes, an identity without a NUL is cut at 127 bytes.
#pragma once

#include "data/ACCOUNT_INFO.h"

inline constexpr int ACCOUNT_FILE_SIZE = ACCOUNT_ID_SIZE + ACCOUNT_PW_SIZE;  // 160
inline constexpr int ACCOUNT_PW_PROTECTED_MAX = 15;                          // longest password the layout holds

struct Account_Credentials {
  char m_ID[ACCOUNT_ID_SIZE] = {};
  char m_PW[ACCOUNT_PW_SIZE] = {};
  bool m_PW_Lost = false;  // the password was protected but could not be recovered
};

// "Setting.dat", "google.dat", "facebook.dat" for login types 0, 1, 2;
// nullptr for any other value.
const char* g_Account_File_Name(int login_type);

// Writes the identity and the protected password into the file of the login
// type. For the two social files the password bytes hold an empty password:
// their password is the service's marker (a setting, which may be longer
// than 15 bytes) and only their existence is read. False (file untouched,
// log line) for an unknown type, an e-mail password of more than 15 bytes,
// no usable key or a failed write.
bool g_Write_Account_File(int login_type, const char* id, const char* pw);

// Reads the file of the login type into `out` (zeroed first). False when the
// file cannot be opened; then `out` stays empty.
bool g_Read_Account_File(int login_type, Account_Credentials& out);

bool g_Account_File_Exists(int login_type);

// Deletes all three files; a missing file is not an error.
void g_Delete_Account_Files();
// Deletes only the file of one login type (a logout of that kind); a missing
// file or an unknown type does nothing.
void g_Delete_Account_File(int login_type);

// Rewrites the first 128 bytes of "Setting.dat" as zeros, keeping the
// password bytes as stored. A missing file is left missing (false): with or
// without it the title finds no stored identity.
bool g_Clear_Setting_Identity();
