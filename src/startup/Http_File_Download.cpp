// Http_File_Download: blocking GET into a temporary file, renamed into place.
#include "startup/Http_File_Download.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "base/File_Path.h"
#include "base/Game_Log.h"

namespace {

// Bodies no longer than this fail the unsized rule: an error page or an empty
// answer must not replace a list.
constexpr long kMinUnsizedBytes = 10;

void Global_Init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
  int fd = -1;
  long written = 0;
  long limit = 0;         // most bytes accepted
  bool too_long = false;  // the body went past `limit`
  bool write_failed = false;
};

size_t Write_Data(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t bytes = size * count;
  if (bytes > static_cast<size_t>(sink->limit - sink->written)) {
    sink->too_long = true;
    return 0;  // ends the transfer as a write error
  }
  size_t done = 0;
  while (done < bytes) {
    const ssize_t n = ::write(sink->fd, data + done, bytes - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      sink->write_failed = true;
      return 0;
    }
    done += static_cast<size_t>(n);
  }
  sink->written += static_cast<long>(bytes);
  return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancel = static_cast<const std::atomic<bool>*>(user);
  return (cancel != nullptr && cancel->load()) ? 1 : 0;
}

// The temporary file lives in the data directory, so the rename never
// crosses a file system; mkstemp's random suffix keeps it apart from any
// listed name.
int Open_Temporary(std::string& temp_path) {
  temp_path = g_Get_Data_Dir() + ".download_XXXXXX";
  const int fd = ::mkstemp(temp_path.data());
  if (fd < 0) g_Log("Http_File_Download: temporary file failed (%s)", std::strerror(errno));
  return fd;
}

}  // namespace

bool g_Http_File_Download(const std::string& base_url, const std::string& path, const std::string& name, long size,
                          const std::atomic<bool>* cancel) {
  // A NUL inside would make the checked name differ from the stored one.
  if (name.find('\0') != std::string::npos || !g_Is_Plain_File_Name(name.c_str())) {
    g_Log("Http_File_Download: refused file name \"%s\"", name.c_str());
    return false;
  }
  const std::string target = g_Get_File_Path(name.c_str());
  if (target.empty() || base_url.empty()) {
    g_Log("Http_File_Download: no address for %s", name.c_str());
    return false;
  }

  Global_Init();
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return false;

  std::string temp_path;
  Sink sink;
  sink.fd = Open_Temporary(temp_path);
  if (sink.fd < 0) {
    curl_easy_cleanup(curl);
    return false;
  }
  sink.limit = size > 0 ? size : kHttpMaxUnsizedBytes;

  // The name is plain, but it may hold characters a URL does not allow.
  char* escaped = curl_easy_escape(curl, name.c_str(), static_cast<int>(name.size()));
  const std::string url = base_url + path + (escaped != nullptr ? escaped : "");
  curl_free(escaped);

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Write_Data);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_DEFAULT_PROTOCOL, "http");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kHttpConnectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kHttpLowSpeedSeconds);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs on a worker thread
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);

  bool ok = true;
  if (code != CURLE_OK) {
    g_Log("Http_File_Download: %s failed (%s%s)", name.c_str(), curl_easy_strerror(code),
          sink.too_long ? ", longer than expected" : "");
    ok = false;
  } else if (status < 200 || status > 299) {
    g_Log("Http_File_Download: %s answered HTTP %ld", name.c_str(), status);
    ok = false;
  } else if (size > 0 ? sink.written != size : sink.written < kMinUnsizedBytes) {
    g_Log("Http_File_Download: %s has %ld bytes (expected %ld)", name.c_str(), sink.written, size);
    ok = false;
  }
  if (ok && (::fsync(sink.fd) != 0 || ::fchmod(sink.fd, 0644) != 0)) ok = false;
  if (::close(sink.fd) != 0) ok = false;
  if (ok && ::rename(temp_path.c_str(), target.c_str()) != 0) {
    g_Log("Http_File_Download: %s could not be put in place (%s)", name.c_str(), std::strerror(errno));
    ok = false;
  }
  if (!ok) ::unlink(temp_path.c_str());
  return ok;
}
