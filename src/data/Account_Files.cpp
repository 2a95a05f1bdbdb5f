/*
 * Stores a login's identity and password as one fixed 160-byte record and reads it back. A write
 * derives a cipher key and a MAC key from the device key, encrypts and tags the password, then
 * replaces the file in one step. A read derives the keys again, checks the tag and decrypts once
 * it matches; a record without the marker byte is taken as plain text. The working copies of
 * plaintext and keys are wiped with sodium_memzero.
 */
#include "data/Account_Files.h"

#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/Atomic_File.h"
#include "base/File_Path.h"
#include "base/Game_Log.h"
#include "data/Secret_Key.h"

namespace {

constexpr unsigned char PW_MARKER = 0xA5;
constexpr int NONCE_AT = 1;
constexpr int NONCE_SIZE = crypto_stream_chacha20_NONCEBYTES;  // 8
constexpr int CIPHER_AT = NONCE_AT + NONCE_SIZE;               // 9
constexpr int CIPHER_SIZE = ACCOUNT_PW_PROTECTED_MAX;          // 15
constexpr int TAG_AT = CIPHER_AT + CIPHER_SIZE;                // 24
constexpr int TAG_SIZE = ACCOUNT_PW_SIZE - TAG_AT;             // 8
static_assert(NONCE_SIZE == 8 && TAG_AT + TAG_SIZE == ACCOUNT_PW_SIZE);

// crypto_kdf takes exactly 8 context bytes. Changing them or the two ids below yields other keys,
// and passwords already stored would no longer verify.
constexpr char KDF_CONTEXT[crypto_kdf_CONTEXTBYTES + 1] = "AcctFile";
constexpr int KDF_ID_CIPHER = 1;
constexpr int KDF_ID_MAC = 2;

// The two working keys, wiped when they go out of scope.
struct Derived_Keys {
  unsigned char m_Cipher[crypto_stream_chacha20_KEYBYTES];
  unsigned char m_Mac[crypto_generichash_KEYBYTES];
  bool m_OK = false;

  // Writing passes true and reading false, so the two obtain the master key through different
  // calls. m_OK stays false when the key or either derivation fails.
  explicit Derived_Keys(bool create) {
    unsigned char master[SECRET_KEY_SIZE];
    const bool have = create ? g_Get_Secret_Key(master) : g_Load_Secret_Key(master);
    if (have) {
      m_OK = crypto_kdf_derive_from_key(m_Cipher, sizeof m_Cipher, KDF_ID_CIPHER, KDF_CONTEXT, master) == 0 &&
             crypto_kdf_derive_from_key(m_Mac, sizeof m_Mac, KDF_ID_MAC, KDF_CONTEXT, master) == 0;
    }
    sodium_memzero(master, sizeof master);
  }
  ~Derived_Keys() {
    sodium_memzero(m_Cipher, sizeof m_Cipher);
    sodium_memzero(m_Mac, sizeof m_Mac);
  }
  Derived_Keys(const Derived_Keys&) = delete;
  Derived_Keys& operator=(const Derived_Keys&) = delete;
};

// Covers the marker, nonce and ciphertext (bytes 0 to 23), so a change in one of them fails the
// check. The 16-byte hash is cut to its first 8 bytes.
void compute_tag(const Derived_Keys& keys, const unsigned char* bytes, unsigned char* tag) {
  unsigned char full[crypto_generichash_BYTES_MIN];
  crypto_generichash(full, sizeof full, bytes, TAG_AT, keys.m_Mac, sizeof keys.m_Mac);
  std::memcpy(tag, full, TAG_SIZE);
  sodium_memzero(full, sizeof full);
}

// len must be at most 15, which g_Write_Account_File checks, because the copy into plain has no
// bound of its own. The tag is computed last since it covers the nonce and the ciphertext.
void protect(const Derived_Keys& keys, const char* pw, std::size_t len, unsigned char* out) {
  unsigned char plain[CIPHER_SIZE] = {};
  std::memcpy(plain, pw, len);
  out[0] = PW_MARKER;
  randombytes_buf(out + NONCE_AT, NONCE_SIZE);
  crypto_stream_chacha20_xor(out + CIPHER_AT, plain, CIPHER_SIZE, out + NONCE_AT, keys.m_Cipher);
  compute_tag(keys, out, out + TAG_AT);
  sodium_memzero(plain, sizeof plain);
}

// False when the tag does not verify; `pw` then stays empty.
bool unprotect(const Derived_Keys& keys, const unsigned char* in, char* pw) {
  unsigned char tag[TAG_SIZE];
  compute_tag(keys, in, tag);
  // sodium_memcmp takes the same time wherever the bytes differ, and nothing is decrypted before
  // the tag matches.
  if (sodium_memcmp(tag, in + TAG_AT, TAG_SIZE) != 0) return false;
  unsigned char plain[CIPHER_SIZE];
  crypto_stream_chacha20_xor(plain, in + CIPHER_AT, CIPHER_SIZE, in + NONCE_AT, keys.m_Cipher);
  // The whole 15-byte field is copied with its padding, so a shorter password brings its own NUL.
  std::memcpy(pw, plain, CIPHER_SIZE);  // pw holds 32, so the NUL after 15 bytes stays
  sodium_memzero(plain, sizeof plain);
  return true;
}

}  // namespace

const char* g_Account_File_Name(int login_type) {
  switch (login_type) {
    case LOGIN_TYPE_EMAIL: return "Setting.dat";
    case LOGIN_TYPE_GOOGLE: return "google.dat";
    case LOGIN_TYPE_FACEBOOK: return "facebook.dat";
    default: return nullptr;
  }
}

bool g_Write_Account_File(int login_type, const char* id, const char* pw) {
  const char* name = g_Account_File_Name(login_type);
  if (name == nullptr) return false;
  if (id == nullptr) id = "";
  // For a social login the password is the service's marker, a setting the
  // client always has, and only the file's existence is read back: the
  // marker is not put on disk (and may be longer than the protected room).
  if (pw == nullptr || login_type != LOGIN_TYPE_EMAIL) pw = "";
  // An array without a NUL counts as 32 and is refused below.
  const std::size_t pw_len = strnlen(pw, ACCOUNT_PW_SIZE);
  if (pw_len > static_cast<std::size_t>(ACCOUNT_PW_PROTECTED_MAX)) {
    g_Log("Account_Files: password longer than %d bytes is not stored; %s not written", ACCOUNT_PW_PROTECTED_MAX, name);
    return false;
  }
  Derived_Keys keys(true);
  if (!keys.m_OK) {
    g_Log("Account_Files: no device key; %s not written", name);
    return false;
  }
  unsigned char bytes[ACCOUNT_FILE_SIZE] = {};
  // At most 127 bytes are copied, so the zeroed record keeps a NUL at offset 127.
  std::memcpy(bytes, id, strnlen(id, ACCOUNT_ID_SIZE - 1));
  protect(keys, pw, pw_len, bytes + ACCOUNT_ID_SIZE);
  // Mode 0600 limits the file to its owner.
  const bool ok = g_Write_File_Atomic(g_Get_File_Path(name), bytes, sizeof bytes, 0600);
  sodium_memzero(bytes, sizeof bytes);
  return ok;
}

bool g_Read_Account_File(int login_type, Account_Credentials& out) {
  out = Account_Credentials{};
  const char* name = g_Account_File_Name(login_type);
  if (name == nullptr) return false;
  unsigned char bytes[ACCOUNT_FILE_SIZE] = {};
  const long got = g_Read_File_Prefix(g_Get_File_Path(name), bytes, sizeof bytes);
  if (got < 0) return false;
  std::memcpy(out.m_ID, bytes, ACCOUNT_ID_SIZE - 1);
  out.m_ID[ACCOUNT_ID_SIZE - 1] = '\0';
  const unsigned char* pw = bytes + ACCOUNT_ID_SIZE;
  if (pw[0] == PW_MARKER) {
    // A short file cannot hold a whole tag; it fails like a wrong key.
    const Derived_Keys keys(false);
    // A 150-byte file fails on its length, before its zero padding could be compared as part of a
    // tag.
    if (got < ACCOUNT_FILE_SIZE || !keys.m_OK || !unprotect(keys, pw, out.m_PW)) {
      out.m_PW_Lost = true;
      g_Log(
          "Account_Files: the stored password of %s cannot be recovered (key lost or file "
          "damaged); it must be typed again",
          name);
    }
  } else {
    std::memcpy(out.m_PW, pw, ACCOUNT_PW_SIZE - 1);
    out.m_PW[ACCOUNT_PW_SIZE - 1] = '\0';
  }
  sodium_memzero(bytes, sizeof bytes);
  return true;
}

bool g_Account_File_Exists(int login_type) {
  const char* name = g_Account_File_Name(login_type);
  if (name == nullptr) return false;
  const std::string path = g_Get_File_Path(name);
  return !path.empty() && ::access(path.c_str(), F_OK) == 0;
}

void g_Delete_Account_File(int login_type) {
  const char* name = g_Account_File_Name(login_type);
  if (name == nullptr) return;
  const std::string path = g_Get_File_Path(name);
  if (!path.empty() && ::unlink(path.c_str()) != 0 && errno != ENOENT) {
    g_Log("Account_Files: cannot delete %s: %s", name, std::strerror(errno));
  }
}

void g_Delete_Account_Files() {
  // Relies on the login types being consecutive, 0 to 2.
  for (int type = LOGIN_TYPE_EMAIL; type <= LOGIN_TYPE_FACEBOOK; ++type) g_Delete_Account_File(type);
}

bool g_Clear_Setting_Identity() {
  const std::string path = g_Get_File_Path(g_Account_File_Name(LOGIN_TYPE_EMAIL));
  unsigned char bytes[ACCOUNT_FILE_SIZE] = {};
  const long got = g_Read_File_Prefix(path, bytes, sizeof bytes);
  if (got < 0) return false;
  // The tag covers the password bytes alone, so clearing the identity leaves the stored password
  // recoverable.
  std::memset(bytes, 0, ACCOUNT_ID_SIZE);
  // A file that was shorter comes back as the full 160 bytes, padded with zeros.
  const bool ok = g_Write_File_Atomic(path, bytes, sizeof bytes, 0600);
  sodium_memzero(bytes, sizeof bytes);
  return ok;
}
