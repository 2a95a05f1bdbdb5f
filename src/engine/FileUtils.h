// FileUtils: where the engine finds and keeps files.
//
//   engine::FileUtils& fu = engine::FileUtils::instance();
//   fu.setWritablePath(dataDir);            // also g_Set_Data_Dir(dataDir)
//   fu.addSearchPath(assetsDir);            // read-only resources
//   std::string p = fu.fullPathForFilename("SOUND_UI_Click.wav");
//
// The writable path is the one data directory of the client (account files,
// options, downloads); search paths hold resources shipped with the program.
// fullPathForFilename looks in the writable path first (so a patch download
// replaces a shipped file), then the search paths in the order added. A name
// that climbs out of its directory ("..") is refused; an absolute path is
// returned as is when the file exists.
//
// Threads: setters from the main thread at start; lookups from any thread.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
 public:
  static FileUtils& instance();

  // Creates the directory (and parents) when missing; the stored path ends
  // in '/'. False when it could not be created (the path is kept anyway, so
  // the failure shows in the log of every file that then cannot be written).
  // An empty path is refused and changes nothing.
  bool setWritablePath(const std::string& dir);
  std::string writablePath() const;

  // Adds a read-only directory (ignored when empty or already added).
  void addSearchPath(const std::string& dir);
  std::vector<std::string> searchPaths() const;
  void clearSearchPaths();

  // Grows whenever the writable path or the search paths change: a name
  // resolved before may now resolve elsewhere (caches of names check it).
  unsigned generation() const { return generation_.load(); }

  // Full path of an existing regular file, or "" when not found.
  std::string fullPathForFilename(const std::string& name) const;

  // Whole file as bytes; nullopt when it cannot be read.
  std::optional<std::string> readFile(const std::string& path) const;
  // True for an existing regular file.
  bool isFileExist(const std::string& path) const;

  FileUtils(const FileUtils&) = delete;
  FileUtils& operator=(const FileUtils&) = delete;

 private:
  FileUtils() = default;
  mutable std::mutex mutex_;
  std::atomic<unsigned> generation_{0};
  std::string writable_;
  std::vector<std::string> search_;
};

}  // namespace engine
