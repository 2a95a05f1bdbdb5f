/*
 * Formats log lines into a stack buffer and hands them to one replaceable sink, or to stderr when
 * none is installed. One mutex guards the sink, the limiter and the writing, so lines from
 * different threads do not interleave.
 */
#include "base/Game_Log.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>

#include "base/Log_Limiter.h"

namespace {
constexpr int kLimitedLinesPerSecond = 50;

std::mutex g_sink_mutex;
std::function<void(std::string_view)>& sink() {
  static std::function<void(std::string_view)> s;
  return s;
}

// Callers hold g_sink_mutex.
void write_line(const char* line) {
  if (sink()) {
    // The sink runs with g_sink_mutex held, so it must not call g_Log or g_Set_Log_Sink itself.
    sink()(line);
  } else {
    std::fprintf(stderr, "%s\n", line);
  }
}
}  // namespace

void g_Log(const char* fmt, ...) {
  char line[2048];
  va_list args;
  va_start(args, fmt);
  vsnprintf(line, sizeof line, fmt, args);
  va_end(args);
  std::lock_guard<std::mutex> lock(g_sink_mutex);
  write_line(line);
}

void g_Log_Limited(const char* fmt, ...) {
  static Log_Limiter limiter(kLimitedLinesPerSecond, 1.0);
  const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  long dropped = 0;
  {
    std::lock_guard<std::mutex> lock(g_sink_mutex);
    // Asked before formatting, so a dropped line costs no vsnprintf.
    if (!limiter.Admit(fmt, now, dropped)) return;
  }
  char line[2048];
  va_list args;
  va_start(args, fmt);
  vsnprintf(line, sizeof line, fmt, args);
  va_end(args);
  std::lock_guard<std::mutex> lock(g_sink_mutex);
  // The note and its line are written under one lock, which keeps them adjacent.
  if (dropped > 0) {
    char note[2100];
    std::snprintf(note, sizeof note, "log: %ld lines like the next one were dropped", dropped);
    write_line(note);
  }
  write_line(line);
}

void g_Set_Log_Sink(std::function<void(std::string_view line)> s) {
  std::lock_guard<std::mutex> lock(g_sink_mutex);
  sink() = std::move(s);
}
