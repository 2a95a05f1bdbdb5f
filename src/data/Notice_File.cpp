#include "data/Notice_File.h"

#include <arpa/inet.h>

#include <cstring>

#include "base/Game_Log.h"
#include "data/Info.h"
#include "data/SERVER_INFO.h"
#include "data/Text_Lines.h"
#include "data/Text_Util.h"

namespace {

constexpr const char* kWhat = "[NOTICE FILE]";

// The line as stored: carriage returns dropped, cut to NOTICE_LINE_MAX bytes.
std::string Stored_Line(std::string_view line) {
  std::string out;
  for (const char c : line) {
    // Tested before each byte, so dropped carriage returns do not count towards the limit.
    if (out.size() >= NOTICE_LINE_MAX) break;
    if (c != '\r') out.push_back(c);
  }
  return out;
}

bool Number_In(std::string_view field, long long low, long long high, int& out) {
  long long v = 0;
  // The range is checked on the wide value, before the cast could change it. On failure `out`
  // keeps what it held.
  if (!g_Parse_Number(field, v) || v < low || v > high) return false;
  out = static_cast<int>(v);
  return true;
}

void Copy_Link(std::string_view value, char (&slot)[128], const char* what) {
  // Clearing the whole slot supplies the terminator and leaves no rest of an older link. A link is
  // stored whole or not at all: 127 bytes fit, 128 leave the slot empty, since a shortened link
  // would lead elsewhere.
  std::memset(slot, 0, sizeof slot);
  if (value.size() >= sizeof slot) {
    g_Log("%s %s: %zu bytes do not fit its 127, left empty", kWhat, what, value.size());
    return;
  }
  if (!value.empty()) std::memcpy(slot, value.data(), value.size());
}

// A server line into `server`; false when it does not fit the table.
bool Read_Server_Line(const Line_Fields& f, Notice_File::Server_Line& server) {
  const std::string_view address = f[1];
  // The size test must precede the copy below and leaves one byte for the NUL. `server` may be
  // partly filled when this returns false, so the caller must drop it.
  if (!Number_In(f[0], 0, SERVER_INFO_MAX - 1, server.index) || address.size() >= sizeof server.address ||
      !Number_In(f[2], 1, 65535, server.port)) {
    return false;
  }
  std::memcpy(server.address, address.data(), address.size());
  server.address[address.size()] = '\0';
  // The parsed address is not kept; inet_pton only serves as the check, and it needs the
  // terminated copy made above.
  in_addr parsed{};
  return inet_pton(AF_INET, server.address, &parsed) == 1;
}

}  // namespace

// Exact match: "yes" or "YES " does not count as maintenance.
bool Notice_File::Is_Maintenance() const { return std::strcmp(flag, "YES") == 0; }

bool g_Parse_Notice_File(std::string_view bytes, Notice_File& file) {
  // Clears earlier contents first, so a refused file leaves no old servers or links behind.
  file = Notice_File{};
  if (bytes.size() > NOTICE_FILE_MAX_BYTES) {
    g_Log("%s %zu bytes is no notice file, ignored", kWhat, bytes.size());
    return false;
  }
  file.opened = true;
  Text_Lines lines(bytes);
  Skipped_Lines skipped("[NOTICE FILE] Quiz.txt");
  std::string_view raw;
  while (lines.Next(raw)) {
    const int number = lines.Line_Number();
    // The cut happens before the split into fields, so a field beyond the limit is shortened or
    // missing.
    const std::string line = Stored_Line(raw);
    const Line_Fields f(line);
    switch (number) {
      case 2: {
        const std::string_view flag = f[0];
        // Unlike a link, a flag that is too long is cut rather than dropped; one byte stays free
        // for the terminator.
        const size_t n = flag.size() < sizeof file.flag - 1 ? flag.size() : sizeof file.flag - 1;
        if (flag.size() > n) g_Log("%s maintenance flag cut to %zu bytes", kWhat, n);
        if (n > 0) std::memcpy(file.flag, flag.data(), n);
        Copy_Link(f[1], file.link_server_check, "server-check link");
        break;
      }
      case 4: Copy_Link(f[0], file.link_agreement, "agreement link"); break;
      case 6: Copy_Link(f[0], file.link_fan_page, "fan page link"); break;
      case 8: Copy_Link(f[0], file.link_notice, "notice link"); break;
      case 10: Copy_Link(f[0], file.link_ios_review, "iOS review link"); break;
      case 12: Copy_Link(f[0], file.link_store, "store link"); break;
      case 14:
        if (!Number_In(f[0], 0, SERVER_INFO_MAX, file.server_count)) {
          g_Log("%s line 14: no server count from 0 to %d, 0 taken", kWhat, SERVER_INFO_MAX);
          file.server_count = 0;
        }
        break;
      default:
        if (number < 15 || line.empty()) break;  // a heading, or a blank line at the end
        Notice_File::Server_Line server;
        // Validity is judged before capacity, so a malformed line is logged as malformed even when
        // the list is full.
        if (!Read_Server_Line(f, server)) {
          skipped.Add(number, "not a server line of the table (index 0-99, IPv4 address, port)");
          ++file.skipped_lines;
        } else if (file.servers.size() >= static_cast<size_t>(NOTICE_SERVER_LINES_MAX)) {
          skipped.Add(number, "more server lines than the table takes");
          ++file.skipped_lines;
        } else {
          // Two lines with the same index are both kept in file order; when applied, the later one
          // wins.
          file.servers.push_back(server);
        }
        break;
    }
  }
  // True means the contents were taken as a notice file, even if lines were skipped or the count
  // was replaced by 0.
  return true;
}

Notice_File g_Read_Notice_File(const std::string& path) {
  Notice_File file;
  std::string bytes;
  if (!g_Read_File(path, bytes, NOTICE_FILE_MAX_BYTES)) {
    g_Log("%s %s cannot be read", kWhat, path.c_str());
    return file;
  }
  // The result is not needed here, because `opened` in the returned value tells the same.
  g_Parse_Notice_File(bytes, file);
  return file;
}

void g_Apply_Notice_File(const Notice_File& file) {
  // Copies whole slots, terminator included, so both sides must be INFO_LINK_SIZE bytes. An empty
  // link replaces the earlier one.
  std::memcpy(g_Info.m_Link_Server_Check, file.link_server_check, INFO_LINK_SIZE);
  std::memcpy(g_Info.m_Link_Agreement, file.link_agreement, INFO_LINK_SIZE);
  std::memcpy(g_Info.m_Link_Fan_Page, file.link_fan_page, INFO_LINK_SIZE);
  std::memcpy(g_Info.m_Link_Notice, file.link_notice, INFO_LINK_SIZE);
  std::memcpy(g_Info.m_Link_iOS_Review, file.link_ios_review, INFO_LINK_SIZE);
  std::memcpy(g_Info.m_Link_Store, file.link_store, INFO_LINK_SIZE);
  g_Log("[SERVER CHK] %s - %s\n", file.flag, file.link_server_check);
  g_Log("[AGREEMENT] %s\n", file.link_agreement);
  g_Log("[CUSTOMER SERVICE] %s\n", file.link_fan_page);
  g_Log("[NOTICE] %s\n", file.link_notice);
  g_Log("[REVIEW-IOS] %s\n", file.link_ios_review);
  g_Log("[REVIEW-ANDROID] %s\n", file.link_store);

  // A file that was not taken keeps the current server count.
  if (file.opened) g_SERVER_INFO_Count_Max = file.server_count;
  // Entries are placed by index, independent of the count: a count of 3 with lines for 0 and 2
  // leaves entry 1 as it was. The parser has already limited the index to the table.
  for (const Notice_File::Server_Line& server : file.servers) {
    SERVER_INFO& entry = g_SERVER_INFO[server.index];
    // The length comes from the destination, so the source array must be at least as large.
    std::memcpy(entry.m_Address, server.address, sizeof entry.m_Address);
    entry.m_Port = server.port;
    g_Log("[AUTH] %d - %s:%d\n", server.index, entry.m_Address, entry.m_Port);
  }
  g_Log(std::strcmp(file.flag, "NO") == 0 ? "--------> NOTICE NO" : "--------> NOTICE YES");
}
