/*
 * Reads PNG files into memory and then answers lookups from that copy, so Pick does not touch the
 * disk. Load replaces the whole set and Pick hands out pointers into it, so Load must not run
 * while such a pointer is still in use.
 */
#include "Http_Profile_Pictures.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "Http_Template.h"
#include "base/Game_Log.h"

namespace fs = std::filesystem;

size_t Http_Profile_Pictures::Load(const std::string& dir) {
  m_Pictures.clear();
  std::vector<fs::path> paths;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code file_ec;  // one unreadable entry does not end the listing
    if (it->path().extension() == ".png" && it->is_regular_file(file_ec)) paths.push_back(it->path());
  }
  if (ec && paths.empty()) {
    g_Log("[HTTP] profile pictures: %s cannot be read: %s", dir.c_str(), ec.message().c_str());
    return 0;
  }
  // Directory order is unspecified; sorting keeps each slot's picture the same from one start to
  // the next while the files stay the same.
  std::sort(paths.begin(), paths.end());
  for (const fs::path& path : paths) {
    if (m_Pictures.size() >= MAX_PICTURES) break;
    std::string png;
    if (g_Http_Read_Small_File(path.string(), png, MAX_PICTURE_BYTES) && !png.empty()) {
      m_Pictures.push_back(std::move(png));
    } else {
      g_Log("[HTTP] profile picture %s cannot be read or is too large, left out", path.filename().string().c_str());
    }
  }
  if (m_Pictures.empty()) g_Log("[HTTP] no profile pictures in %s", dir.c_str());
  return m_Pictures.size();
}

const std::string* Http_Profile_Pictures::Pick(long long index) const {
  if (m_Pictures.empty()) return nullptr;
  const auto count = static_cast<long long>(m_Pictures.size());
  // The C++ remainder takes the sign of index: with 3 pictures, -1 % 3 is -1, then + 3 and % 3
  // give slot 2.
  const long long slot = ((index % count) + count) % count;
  return &m_Pictures[static_cast<size_t>(slot)];
}
