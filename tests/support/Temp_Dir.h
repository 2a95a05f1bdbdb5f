// Temp_Dir: a fresh, private directory for one test, removed with everything
// in it when the object goes out of scope.
//
//   Temp_Dir dir;                                  // e.g. /tmp/triviora_XXXXXX
//   std::string f = dir.write("Option.txt", "1 1");
//   g_Set_Data_Dir(dir.path());
//   EXPECT_EQ(dir.read("Option.txt"), "1 1");
//
// Created with mkdtemp (mode 0700) under the system temporary directory, so
// parallel tests never share a directory. If creation fails, path() is empty
// and ok() is false.
#pragma once

#include <string>

class Temp_Dir {
 public:
  Temp_Dir();
  ~Temp_Dir();
  Temp_Dir(const Temp_Dir&) = delete;
  Temp_Dir& operator=(const Temp_Dir&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

  // The path of `name` inside the directory (nothing is created).
  std::string file(const std::string& name) const;
  // Writes `bytes` to `name` (sub-directories are created) and returns its path.
  std::string write(const std::string& name, const std::string& bytes) const;
  // The whole content of `name`, or "" when it cannot be read.
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::string path_;
};
