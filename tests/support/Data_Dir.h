// Test helpers for code that reads and writes the data directory or logs.
//
//   Temp_Data_Dir dir;                       // g_Get_File_Path now points into it
//   dir.Write("Option.txt", std::string("\x01\x00", 2));
//   Log_Capture log;                         // g_Log lines are collected
//   EXPECT_FALSE(log.Mentions("secret"));
//
// Both restore what they replaced when they go out of scope.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "support/Temp_Dir.h"

// Points the data directory at a fresh temporary directory while it lives.
struct Temp_Data_Dir {
  Temp_Data_Dir();
  ~Temp_Data_Dir();
  Temp_Data_Dir(const Temp_Data_Dir&) = delete;
  Temp_Data_Dir& operator=(const Temp_Data_Dir&) = delete;

  bool Ok() const { return dir.ok(); }
  std::string File(const std::string& name) const { return dir.file(name); }
  std::string Write(const std::string& name, const std::string& bytes) const { return dir.write(name, bytes); }

  Temp_Dir dir;
  const std::string saved;  // the data directory before this one
  const std::string path;   // this directory, with a trailing '/'
};

// Collects g_Log lines while it lives (thread-safe).
class Log_Capture {
 public:
  Log_Capture();
  ~Log_Capture();
  Log_Capture(const Log_Capture&) = delete;
  Log_Capture& operator=(const Log_Capture&) = delete;

  std::vector<std::string> Lines() const;
  bool Mentions(const std::string& text) const;

 private:
  mutable std::mutex m_Mutex;
  std::vector<std::string> m_Lines;
};
