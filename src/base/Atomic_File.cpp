/*
 * Replaces a file so that a reader opening the path gets the whole old content or the whole new
 * one, removes temporaries that interrupted writes left behind, and reads the start of a file. A
 * write fills and syncs a temporary in the target's own directory and then renames it, because
 * rename cannot cross file systems. The sweep finds leftovers by name alone, so the pattern in
 * g_Write_File_Atomic and the one in is_temp_name must change together.
 */
#include "base/Atomic_File.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "base/Game_Log.h"

namespace {

bool write_all(int fd, const unsigned char* p, std::size_t n) {
  while (n > 0) {
    // write may take less than asked: if 4096 of 10000 bytes go out, the loop continues with the
    // other 5904. With n = 0 it is never called, so a null p is fine for an empty file.
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

std::string directory_of(const std::string& path);

// Makes the rename itself durable; a failure here does not undo the write.
void sync_directory(const std::string& path) {
  const int fd = ::open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // Keeping the slash makes the root case work: "/b" gives "/", "a/b" gives "a/" and a bare "b"
  // gives ".".
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

constexpr char kTempSuffix[] = ".tmp.";
constexpr std::size_t kTempRandom = 6;  // the XXXXXX of mkstemp

// "<name>.tmp.XXXXXX", the names this writer gives its temporary files.
bool is_temp_name(const char* name) {
  const std::size_t n = std::strlen(name);
  // The tail is 5 + 6 = 11 characters, as sizeof also counts the NUL. "a.tmp.Ab12Cd" has 12 and
  // passes; ".tmp.Ab12Cd" has no name in front and is refused.
  const std::size_t tail = sizeof kTempSuffix - 1 + kTempRandom;
  if (n <= tail || std::strncmp(name + n - tail, kTempSuffix, sizeof kTempSuffix - 1) != 0) return false;
  for (std::size_t i = n - kTempRandom; i < n; ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

// An unnamed file in the directory of `path` (O_TMPFILE), or -1 where the
// file system does not have it.
int open_unnamed(const std::string& path, mode_t mode) {
#ifdef O_TMPFILE
  // A file without a name disappears by itself if the program dies before it is linked.
  return ::open(directory_of(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
#else
  (void)path;
  (void)mode;
  return -1;
#endif
}

// Gives the unnamed file `fd` a free name from the template in `name` (its
// XXXXXX filled in here with random letters), trying a few.
bool link_unnamed(int fd, std::vector<char>& name) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  // name ends with a NUL, hence the extra 1: for the path "a" it holds 13 bytes, and 13 - 1 - 6 =
  // 6 is the index of the first X.
  char* random_part = name.data() + name.size() - 1 - kTempRandom;
  for (int attempt = 0; attempt < 8; ++attempt) {
    unsigned char bytes[kTempRandom];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return false;
    for (std::size_t i = 0; i < kTempRandom; ++i) random_part[i] = kLetters[bytes[i] % (sizeof kLetters - 1)];
    if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.data(), AT_SYMLINK_FOLLOW) == 0) return true;
    // linkat never replaces an existing file, so a taken name is worth another try; other errors
    // would only repeat.
    if (errno != EEXIST) return false;
  }
  return false;
}

}  // namespace

bool g_Write_File_Atomic(const std::string& path, const void* data, std::size_t size, mode_t mode) {
  if (path.empty() || (data == nullptr && size > 0)) return false;
  std::string temp = path + ".tmp.XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  int fd = open_unnamed(path, mode);
  const bool unnamed = fd >= 0;
  if (!unnamed) fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    g_Log("g_Write_File_Atomic: cannot create a temporary file for %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  // The first failing step's errno is the one worth logging.
  int error = 0;
  bool named = !unnamed;
  // fchmod is needed because the umask trims the mode given to open and mkostemp uses 0600. The
  // fsync must come before the rename, or a crash could leave the new name on missing data.
  if (::fchmod(fd, mode) != 0 || !write_all(fd, static_cast<const unsigned char*>(data), size) || ::fsync(fd) != 0)
    error = errno;
  if (error == 0 && unnamed) {
    named = link_unnamed(fd, name);
    // error must not stay 0 here, or the rename below would run on a name that was never created.
    if (!named) error = errno != 0 ? errno : EEXIST;
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(name.data(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    g_Log("g_Write_File_Atomic: cannot write %s: %s", path.c_str(), std::strerror(error));
    // Only a linked or mkostemp file has a name to remove; an unnamed one went away with close.
    if (named) ::unlink(name.data());
    return false;
  }
  sync_directory(path);
  return true;
}

int g_Remove_Stale_Temp_Files(const std::string& dir, int min_age_seconds) {
  if (dir.empty()) return 0;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return 0;
  const int dir_fd = ::dirfd(d);
  const std::time_t now = std::time(nullptr);
  int removed = 0;
  while (const dirent* e = ::readdir(d)) {
    if (!is_temp_name(e->d_name)) continue;
    struct stat st {};
    // Links are not followed and only regular files pass, so a directory or symlink with a
    // matching name stays.
    if (::fstatat(dir_fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    // A young file may belong to a write still in progress: with a limit of 60, one 10 seconds old
    // stays and one of 90 goes.
    if (now - st.st_mtime < min_age_seconds) continue;
    if (::unlinkat(dir_fd, e->d_name, 0) == 0) ++removed;
  }
  ::closedir(d);
  if (removed > 0) g_Log("g_Remove_Stale_Temp_Files: %d temporary files of earlier runs removed", removed);
  return removed;
}

long g_Read_File_Prefix(const std::string& path, void* buffer, std::size_t capacity) {
  if (path.empty()) return -1;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  std::size_t got = 0;
  auto* p = static_cast<unsigned char*>(buffer);
  // Reads until the buffer is full or the file ends, so a 30-byte file gives 30 for a capacity of
  // 100. A read error returns what had arrived by then; -1 means an empty path or a failed open.
  // No NUL is added.
  while (got < capacity) {
    const ssize_t r = ::read(fd, p + got, capacity - got);
    if (r < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  ::close(fd);
  return static_cast<long>(got);
}
