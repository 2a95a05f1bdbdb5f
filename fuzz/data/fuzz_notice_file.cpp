// Feeds arbitrary bytes to the notice file parser: every text stays within
// its slot, and every server line kept fits the server table.
#include <arpa/inet.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/Game_Log.h"
#include "data/Notice_File.h"
#include "data/SERVER_INFO.h"

namespace {
// strnlen returns size when it finds no NUL, so a completely filled slot fails: the terminator
// must lie inside it.
bool Fits(const char* text, size_t size) { return strnlen(text, size) < size; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A static initializer runs once, so the log is silenced on the first input only.
  static const bool quiet = [] {
    g_Set_Log_Sink([](std::string_view) {});
    return true;
  }();
  (void)quiet;

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Notice_File file;
  // The parser has to accept any bytes, even none at all; a refusal counts as a finding.
  if (!g_Parse_Notice_File(bytes, file) || !file.opened) std::abort();
  if (!Fits(file.flag, sizeof file.flag) || !Fits(file.link_server_check, sizeof file.link_server_check) ||
      !Fits(file.link_agreement, sizeof file.link_agreement) || !Fits(file.link_fan_page, sizeof file.link_fan_page) ||
      !Fits(file.link_notice, sizeof file.link_notice) || !Fits(file.link_ios_review, sizeof file.link_ios_review) ||
      !Fits(file.link_store, sizeof file.link_store)) {
    std::abort();
  }
  if (file.server_count < 0 || file.server_count > SERVER_INFO_MAX) std::abort();
  if (file.servers.size() > static_cast<size_t>(NOTICE_SERVER_LINES_MAX)) std::abort();
  for (const Notice_File::Server_Line& s : file.servers) {
    if (s.index < 0 || s.index >= SERVER_INFO_MAX || s.port < 1 || s.port > 65535) std::abort();
    // Fits comes first because inet_pton reads up to the NUL. It returns 1 only for a valid dotted
    // IPv4 address, so host names and empty text abort.
    in_addr addr{};
    if (!Fits(s.address, sizeof s.address) || inet_pton(AF_INET, s.address, &addr) != 1) std::abort();
  }
  // The view ends at the flag's NUL, which the Fits check above has already established.
  for (const char c : std::string_view(file.flag)) {
    if (c == '\r' || c == '\n' || c == '\t') std::abort();
  }
  return 0;
}
