#include "Http_Patch_Dir.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/File_Path.h"
#include "base/Game_Log.h"

namespace fs = std::filesystem;

namespace {
uint32_t version_of(const unsigned char* data, size_t size) {
  // sodium_init picks the fast implementation; it is safe to call repeatedly
  // and from several threads.
  if (sodium_init() < 0) return 1;
  unsigned char digest[crypto_generichash_BYTES];
  crypto_generichash(digest, sizeof digest, data, size, nullptr, 0);
  const uint32_t value = (static_cast<uint32_t>(digest[0]) | static_cast<uint32_t>(digest[1]) << 8 |
                          static_cast<uint32_t>(digest[2]) << 16 | static_cast<uint32_t>(digest[3]) << 24) &
                         0x7FFFFFFFu;
  // Version 0 means "nothing applied yet" to a client without "chk.txt".
  return value == 0 ? 1 : value;
}

bool read_whole(const fs::path& path, uint64_t size, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(static_cast<size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank since it was measured keeps what was read.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return !in.bad();
}
}  // namespace

bool Http_Patch_Dir::Is_Offered_Name(const std::string& name) {
  if (!g_Is_Plain_File_Name(name.c_str()) || name.size() != std::strlen(name.c_str())) return false;
  if (name[0] == '.' || name.size() > 255) return false;
  if (name == "PatchList.txt" || name == "Quiz.txt") return false;
  // A tab or line end inside a name would split the list's lines.
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
  });
}

std::vector<std::string> Http_Patch_Dir::Offered_Names() const {
  std::vector<std::string> names;
  std::error_code ec;
  // A missing directory is logged once at server start, not on every request.
  for (fs::directory_iterator it(m_Dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code status_ec;  // one unreadable entry does not end the listing
    const fs::file_status status = it->symlink_status(status_ec);
    if (status_ec || !fs::is_regular_file(status)) continue;
    std::string name = it->path().filename().string();
    if (Is_Offered_Name(name)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  if (names.size() > MAX_FILES) {
    g_Log("[HTTP] patch directory: %zu files over %zu left out", names.size() - MAX_FILES, MAX_FILES);
    names.resize(MAX_FILES);
  }
  return names;
}

std::vector<Http_Patch_File> Http_Patch_Dir::List() const {
  std::vector<Http_Patch_File> files;
  std::string bytes;
  for (const std::string& name : Offered_Names()) {
    if (!Read_Listed(name, bytes)) continue;
    files.push_back({name, Version_Of(bytes), static_cast<uint32_t>(bytes.size())});
  }
  return files;
}

bool Http_Patch_Dir::Read_File(const std::string& name, std::string& bytes) const {
  bytes.clear();
  const std::vector<std::string> names = Offered_Names();
  // The request's name is only compared; the path is built from the listed name.
  const auto listed = std::find(names.begin(), names.end(), name);
  if (listed == names.end()) return false;
  return Read_Listed(*listed, bytes);
}

bool Http_Patch_Dir::Read_Listed(const std::string& listed_name, std::string& bytes) const {
  bytes.clear();
  const fs::path path = fs::path(m_Dir) / listed_name;
  std::error_code ec;
  const uint64_t size = fs::file_size(path, ec);
  if (ec) return false;
  if (size > MAX_FILE_BYTES) {
    g_Log("[HTTP] patch file %s is larger than %llu bytes, not offered", listed_name.c_str(),
          static_cast<unsigned long long>(MAX_FILE_BYTES));
    return false;
  }
  if (!read_whole(path, size, bytes)) {
    g_Log("[HTTP] patch file %s cannot be read", listed_name.c_str());
    bytes.clear();
    return false;
  }
  return true;
}

std::string Http_Patch_Dir::Format_Patch_List(const std::vector<Http_Patch_File>& files) {
  std::string lines;
  for (const Http_Patch_File& f : files) {
    lines += f.name + "\t" + std::to_string(f.version) + "\t" + std::to_string(f.size) + "\t0\t0\r\n";
  }
  return std::to_string(Version_Of(lines)) + "\r\n" + std::to_string(files.size()) + "\r\n" + lines;
}

uint32_t Http_Patch_Dir::Version_Of(const std::string& bytes) {
  return version_of(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}
