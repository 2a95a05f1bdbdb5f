// The account file, option file and key file readers on arbitrary contents.
//
// Input byte 0 picks the file ("Setting.dat", "Option.txt", the key file),
// the rest is its content. A device key exists from the start, so protected
// password bytes are checked against it as on a real device.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/File_Path.h"
#include "base/Game_Log.h"
#include "data/Account_Files.h"
#include "data/Info.h"
#include "data/Option_File.h"
#include "data/Secret_Key.h"

namespace {

std::string s_dir;
std::string s_key;

void write_file(const std::string& path, const uint8_t* data, size_t size) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
}

void remove_dir() {
  std::error_code ec;
  if (!s_dir.empty()) std::filesystem::remove_all(s_dir, ec);
}

// A directory of this run's own (under $TMPDIR), removed when the run ends:
// every file the readers and writers touch is in it.
void setup() {
  std::error_code ec;
  std::string tmpl = (std::filesystem::temp_directory_path(ec) / "fuzz_account_files_XXXXXX").string();
  if (ec || ::mkdtemp(tmpl.data()) == nullptr) abort();
  s_dir = tmpl + "/";
  std::atexit(remove_dir);
  g_Set_Data_Dir(s_dir);
  g_Set_Log_Sink([](std::string_view) {});
  unsigned char key[SECRET_KEY_SIZE];
  if (g_Get_Secret_Key(key)) s_key.assign(reinterpret_cast<char*>(key), sizeof key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (s_dir.empty()) setup();
  if (size == 0) return 0;
  const uint8_t which = data[0] % 3;
  ++data;
  --size;
  if (which == 0) {
    write_file(s_dir + "Setting.dat", data, size);
    Account_Credentials c;
    if (g_Read_Account_File(LOGIN_TYPE_EMAIL, c)) {
      if (strnlen(c.m_ID, sizeof c.m_ID) >= sizeof c.m_ID) abort();
      if (strnlen(c.m_PW, sizeof c.m_PW) >= sizeof c.m_PW) abort();
    }
  } else if (which == 1) {
    write_file(s_dir + OPTION_FILE_NAME, data, size);
    Info info;
    g_Read_Option_File(info);
    if (info.m_Sound_Effect_On > 1 || info.m_Music_On > 1) abort();
  } else {
    write_file(s_dir + SECRET_KEY_FILE_NAME, data, size);
    unsigned char key[SECRET_KEY_SIZE];
    g_Load_Secret_Key(key);
    // Put the real key back so protected files keep verifying.
    write_file(s_dir + SECRET_KEY_FILE_NAME, reinterpret_cast<const uint8_t*>(s_key.data()), s_key.size());
  }
  return 0;
}
