/*
 * Keeps one process-wide directory string and joins checked file names to it; set the directory
 * before building paths, since a path already returned is a copy and does not follow a later
 * change.
 */
#include "base/File_Path.h"

#include <cstring>

#include "base/Game_Log.h"

namespace {
std::string& data_dir() {
  static std::string dir = "/data/data/com.norvel.Triviora/files/";
  return dir;
}
}  // namespace

void g_Set_Data_Dir(const std::string& dir) {
  // An empty directory means the working directory, never the filesystem root.
  data_dir() = dir.empty() ? std::string("./") : dir;
  // back() is valid here because the assignment above never leaves the string empty.
  if (data_dir().back() != '/') data_dir() += '/';
}

const std::string& g_Get_Data_Dir() { return data_dir(); }

bool g_Is_Plain_File_Name(const char* name) {
  if (name == nullptr || name[0] == '\0') return false;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  return std::strpbrk(name, "/\\") == nullptr;
}

std::string g_Get_File_Path(const char* name) {
  if (!g_Is_Plain_File_Name(name)) {
    g_Log("g_Get_File_Path: refused file name \"%s\"", name ? name : "(null)");
    return {};
  }
  return data_dir() + name;
}
