#include "base/Game_Log.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>

namespace {
std::mutex g_sink_mutex;
std::function<void(std::string_view)>& sink() {
  static std::function<void(std::string_view)> s;
  return s;
}
}  // namespace

void g_Log(const char* fmt, ...) {
  char line[2048];
  va_list args;
  va_start(args, fmt);
  vsnprintf(line, sizeof line, fmt, args);
  va_end(args);
  std::lock_guard<std::mutex> lock(g_sink_mutex);
  if (sink()) {
    sink()(line);
  } else {
    std::fprintf(stderr, "%s\n", line);
  }
}

void g_Set_Log_Sink(std::function<void(std::string_view line)> s) {
  std::lock_guard<std::mutex> lock(g_sink_mutex);
  sink() = std::move(s);
}
