#include "engine/Log.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

#include "base/Game_Log.h"

namespace engine {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);  // shared_ptr also calls it for a file that never opened
  }
};

std::mutex g_path_mutex;
std::string g_path;

}  // namespace

bool Log::init(const std::string& dataDir) {
  std::string dir = dataDir;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  std::string path = dir + "client.log";
  std::error_code ec;
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);

  // The sink owns the file: replacing the sink (under g_Log's own lock)
  // closes it, so no line is ever written to a closed file.
  std::shared_ptr<std::FILE> file(std::fopen(path.c_str(), "a"), FileCloser());
  bool opened = file != nullptr;
  g_Set_Log_Sink([file](std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    if (file) {
      std::fprintf(file.get(), "%.*s\n", static_cast<int>(line.size()), line.data());
      std::fflush(file.get());
    }
  });
  {
    std::lock_guard<std::mutex> lock(g_path_mutex);
    g_path = opened ? path : std::string();
  }
  if (!opened) g_Log("Log: cannot open \"%s\"; logging to stderr only", path.c_str());
  return opened;
}

void Log::shutdown() {
  g_Set_Log_Sink({});
  std::lock_guard<std::mutex> lock(g_path_mutex);
  g_path.clear();
}

std::string Log::filePath() {
  std::lock_guard<std::mutex> lock(g_path_mutex);
  return g_path;
}

}  // namespace engine
