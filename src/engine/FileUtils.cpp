#include "engine/FileUtils.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/Atomic_File.h"
#include "base/File_Path.h"
#include "base/Game_Log.h"

namespace engine {
namespace {

std::string withSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// A relative name may name a file in a sub-folder ("fonts/x.ttf") but never
// step out of the folder it is looked up in.
bool climbsOut(const std::string& name) {
  for (const auto& part : std::filesystem::path(name)) {
    if (part == "..") return true;
  }
  return false;
}

// The data directory holds the account files and keys: only its owner may
// enter it. A directory that others could read is tightened, with a line.
void keepPrivate(const std::string& dir) {
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0 || (st.st_mode & 077) == 0) return;
  if (::chmod(dir.c_str(), st.st_mode & 0700) == 0) {
    g_Log("FileUtils: the data directory \"%s\" was open to others; now only its owner's", dir.c_str());
  }
}

bool isRegularFile(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

FileUtils& FileUtils::instance() {
  static FileUtils fu;
  return fu;
}

bool FileUtils::setWritablePath(const std::string& dir) {
  // "" would make every data file a file in "/".
  if (dir.empty()) {
    g_Log("FileUtils: an empty data directory was refused");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  bool ok = !ec && std::filesystem::is_directory(dir, ec);
  if (!ok) g_Log("FileUtils: cannot create the data directory \"%s\"", dir.c_str());
  std::string path = withSlash(dir);
  if (ok) {
    keepPrivate(path);
    // What a crash of an earlier run left between creating and renaming.
    g_Remove_Stale_Temp_Files(path);
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    writable_ = path;
  }
  ++generation_;
  g_Set_Data_Dir(path);
  return ok;
}

std::string FileUtils::writablePath() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return writable_;
}

void FileUtils::addSearchPath(const std::string& dir) {
  if (dir.empty()) return;
  std::string path = withSlash(dir);
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& p : search_) {
    if (p == path) return;
  }
  search_.push_back(path);
  ++generation_;
}

std::vector<std::string> FileUtils::searchPaths() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return search_;
}

void FileUtils::clearSearchPaths() {
  std::lock_guard<std::mutex> lock(mutex_);
  search_.clear();
  ++generation_;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return {};
  if (name.front() == '/') return isRegularFile(name) ? name : std::string();
  if (climbsOut(name)) {
    g_Log("FileUtils: refused file name \"%s\"", name.c_str());
    return {};
  }
  std::vector<std::string> dirs;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!writable_.empty()) dirs.push_back(writable_);
    dirs.insert(dirs.end(), search_.begin(), search_.end());
  }
  for (const auto& dir : dirs) {
    std::string full = dir + name;
    if (isRegularFile(full)) return full;
  }
  return {};
}

std::optional<std::string> FileUtils::readFile(const std::string& path) const {
  if (!isRegularFile(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool FileUtils::isFileExist(const std::string& path) const { return isRegularFile(path); }

}  // namespace engine
