/*
 * Locates a data folder from the running executable's own path: its folder is joined to a relative
 * install path, and the caller's build path is the answer when no such directory exists.
 */
#include "base/Program_Data.h"

#include <unistd.h>

#include <climits>
#include <system_error>

// The data folder relative to the installed executables' folder, from the
// install layout the build was configured with (cmake/Install_Layout.cmake).
#ifndef TRIVIORA_DATA_FROM_BIN
#define TRIVIORA_DATA_FROM_BIN "../share/triviora"
#endif

std::filesystem::path g_Program_Dir() {
  char exe[PATH_MAX] = {};
  // readlink writes no terminating NUL, so the string is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return {};
  return std::filesystem::path(std::string(exe, static_cast<size_t>(n))).parent_path();
}

std::filesystem::path g_Installed_Data_Root(const std::filesystem::path& program_dir) {
  if (program_dir.empty()) return {};
  // With the default value, "/usr/bin" gives "/usr/share/triviora".
  return (program_dir / TRIVIORA_DATA_FROM_BIN).lexically_normal();
}

std::string g_Find_Program_Data(const std::filesystem::path& program_dir, std::string_view part,
                                const std::string& build_dir) {
  const std::filesystem::path root = g_Installed_Data_Root(program_dir);
  if (!root.empty()) {
    const std::filesystem::path installed = (root / part).lexically_normal();
    std::error_code ec;
    // The error_code overload turns a failed lookup into false instead of an exception.
    if (std::filesystem::is_directory(installed, ec)) return installed.string();
  }
  return build_dir;
}

std::string g_Find_Program_Data(std::string_view part, const std::string& build_dir) {
  static const std::filesystem::path program_dir = g_Program_Dir();
  return g_Find_Program_Data(program_dir, part, build_dir);
}
