// Log: the engine's sink for g_Log (base/Game_Log.h).
//
//   engine::Log::init(engine::FileUtils::instance().writablePath());
//   g_Log("Scene_Title Init");     // -> stderr and <dataDir>/client.log
//   engine::Log::shutdown();       // back to the stderr default
//
// Each line is written to stderr and appended to "client.log" in the given
// directory, flushed per line; g_Log serialises callers, so any thread may
// log. If the file cannot be opened, lines still go to stderr.
#pragma once

#include <string>

namespace engine {

class Log {
 public:
  // Installs the sink; a second init switches to the new directory. False
  // when the file could not be opened (stderr logging is installed anyway).
  static bool init(const std::string& dataDir);
  // Restores the stderr default and closes the file.
  static void shutdown();
  // Full path of the log file in use ("" when none).
  static std::string filePath();
};

}  // namespace engine
