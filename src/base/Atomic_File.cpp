#include "base/Atomic_File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/Game_Log.h"

namespace {

bool write_all(int fd, const unsigned char* p, std::size_t n) {
  while (n > 0) {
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

// Makes the rename itself durable; a failure here does not undo the write.
void sync_directory(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool g_Write_File_Atomic(const std::string& path, const void* data, std::size_t size,
                         mode_t mode) {
  if (path.empty() || (data == nullptr && size > 0)) return false;
  std::string temp = path + ".tmp.XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    g_Log("g_Write_File_Atomic: cannot create a temporary file for %s: %s", path.c_str(),
          std::strerror(errno));
    return false;
  }
  // The first failing step's errno is the one worth logging.
  int error = 0;
  if (::fchmod(fd, mode) != 0 || !write_all(fd, static_cast<const unsigned char*>(data), size) ||
      ::fsync(fd) != 0)
    error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(name.data(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    g_Log("g_Write_File_Atomic: cannot write %s: %s", path.c_str(), std::strerror(error));
    ::unlink(name.data());
    return false;
  }
  sync_directory(path);
  return true;
}

long g_Read_File_Prefix(const std::string& path, void* buffer, std::size_t capacity) {
  if (path.empty()) return -1;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  std::size_t got = 0;
  auto* p = static_cast<unsigned char*>(buffer);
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
