/*
 * Makes a uniquely named directory, resolves names against it and deletes the tree at the end;
 * path_ stays empty when creation fails, and the destructor then deletes nothing.
 */
#include "support/Temp_Dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

Temp_Dir::Temp_Dir() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "triviora_XXXXXX").string();
  // mkdtemp overwrites the six X characters in pattern itself, so it needs a writable buffer; it
  // returns null on failure.
  if (char* made = ::mkdtemp(pattern.data())) path_ = made;
}

Temp_Dir::~Temp_Dir() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

// name should be relative: joining an absolute path discards path_.
std::string Temp_Dir::file(const std::string& name) const { return (fs::path(path_) / name).string(); }

std::string Temp_Dir::write(const std::string& name, const std::string& bytes) const {
  const fs::path p = fs::path(path_) / name;
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  // The temporary stream closes at the end of this statement, so its buffer is written out before
  // the path is returned.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  return p.string();
}

std::string Temp_Dir::read(const std::string& name) const {
  std::ifstream in(fs::path(path_) / name, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Temp_Dir::exists(const std::string& name) const {
  std::error_code ec;
  return fs::exists(fs::path(path_) / name, ec);
}
