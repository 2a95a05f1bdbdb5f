// Scene_Title: title state 2, the notice file "Quiz.txt" of the patch file
// server.
//
// Lines (fields separated by one tab, at most 1023 bytes a line; the rest
// of a longer line is dropped so the numbering stays right):
//    1 heading                      2 maintenance flag, server-check link
//    4 agreement link               6 fan page link
//    8 notice link                 10 iOS review link
//   12 store page link             14 number of server addresses
//   15.. index, IPv4 address, port
//   (the odd lines in between are headings)
// Carriage returns and line feeds are never part of a value. What does not
// fit its slot is left out with a log line: a flag over 7 bytes is cut, a
// link over 127 bytes stays empty (a cut address would open another page),
// a server line with an index outside 0..99, an address that is not a dotted
// IPv4 address or a port outside 1..65535 is skipped.
#include <arpa/inet.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/Game_Log.h"
#include "base/File_Path.h"
#include "data/Info.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "data/SERVER_INFO.h"
#include "data/Web_Services.h"
#include "scene/Alarm_Types.h"
#include "data/GAME_TEXT.h"
#include "startup/Http_File_Download.h"
#include "startup/Scene_Title.h"
#include "startup/Title_Channel.h"

namespace {

constexpr size_t kLineMax = 1023;

// One line of at most kLineMax bytes, without its CR / LF; false at the end
// of the file.
bool Read_Line(std::FILE* f, std::string& line) {
  line.clear();
  int c = 0;
  bool any = false;
  while ((c = std::fgetc(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (c == '\r') continue;
    if (line.size() < kLineMax) line.push_back(static_cast<char>(c));
  }
  return any;
}

std::string_view Field(std::string_view line, int index) {
  for (int i = 0; i < index; ++i) {
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return {};
    line.remove_prefix(tab + 1);
  }
  const size_t tab = line.find('\t');
  return tab == std::string_view::npos ? line : line.substr(0, tab);
}

bool Parse_Int(std::string_view text, long low, long high, int& out) {
  std::string s(text);
  while (!s.empty() && (s.back() == ' ')) s.pop_back();
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (errno != 0 || end == s.c_str() || *end != '\0' || v < low || v > high) return false;
  out = static_cast<int>(v);
  return true;
}

void Copy_Link(std::string_view value, char (&slot)[128], const char* what) {
  std::memset(slot, 0, sizeof slot);
  if (value.size() >= sizeof slot) {
    g_Log("[NOTICE FILE] %s: %zu bytes do not fit its 127, left empty", what, value.size());
    return;
  }
  if (!value.empty()) std::memcpy(slot, value.data(), value.size());
}

}  // namespace

bool Notice_File::Is_Maintenance() const { return std::strcmp(flag, "YES") == 0; }

Notice_File g_Read_Notice_File(const std::string& path) {
  Notice_File file;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    g_Log("[NOTICE FILE] %s cannot be opened", path.c_str());
    return file;
  }
  file.opened = true;
  std::string line;
  int number = 0;
  while (Read_Line(f, line)) {
    ++number;
    switch (number) {
      case 2: {
        const std::string_view flag = Field(line, 0);
        const size_t n = flag.size() < sizeof file.flag - 1 ? flag.size() : sizeof file.flag - 1;
        if (flag.size() > n) g_Log("[NOTICE FILE] maintenance flag cut to %zu bytes", n);
        if (n > 0) std::memcpy(file.flag, flag.data(), n);
        Copy_Link(Field(line, 1), file.link_server_check, "server-check link");
        break;
      }
      case 4: Copy_Link(Field(line, 0), file.link_agreement, "agreement link"); break;
      case 6: Copy_Link(Field(line, 0), file.link_fan_page, "fan page link"); break;
      case 8: Copy_Link(Field(line, 0), file.link_notice, "notice link"); break;
      case 10: Copy_Link(Field(line, 0), file.link_ios_review, "iOS review link"); break;
      case 12: Copy_Link(Field(line, 0), file.link_store, "store link"); break;
      case 14:
        if (!Parse_Int(Field(line, 0), 0, SERVER_INFO_MAX, file.server_count)) {
          g_Log("[NOTICE FILE] line 14: no server count from 0 to %d, 0 taken", SERVER_INFO_MAX);
          file.server_count = 0;
        }
        break;
      default:
        if (number >= 15) {
          if (line.empty()) break;  // a blank line at the end
          Notice_File::Server_Line server;
          const std::string address(Field(line, 1));
          in_addr parsed{};
          if (!Parse_Int(Field(line, 0), 0, SERVER_INFO_MAX - 1, server.index) ||
              address.size() >= sizeof server.address || inet_pton(AF_INET, address.c_str(), &parsed) != 1 ||
              !Parse_Int(Field(line, 2), 1, 65535, server.port)) {
            g_Log("[NOTICE FILE] line %d: not a server line of the table (index 0-99, IPv4 address, port), skipped",
                  number);
            ++file.skipped_lines;
            break;
          }
          std::memcpy(server.address, address.c_str(), address.size() + 1);
          file.servers.push_back(server);
        }
        break;
    }
  }
  std::fclose(f);
  return file;
}

void g_Apply_Notice_File(const Notice_File& file) {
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

  if (file.opened) g_SERVER_INFO_Count_Max = file.server_count;
  for (const Notice_File::Server_Line& server : file.servers) {
    SERVER_INFO& entry = g_SERVER_INFO[server.index];
    std::memcpy(entry.m_Address, server.address, sizeof entry.m_Address);
    entry.m_Port = server.port;
    g_Log("[AUTH] %d - %s:%d\n", server.index, entry.m_Address, entry.m_Port);
  }
  g_Log(std::strcmp(file.flag, "NO") == 0 ? "--------> NOTICE NO" : "--------> NOTICE YES");
}

void Scene_Title::Step_Notice_File() {
  g_Log("[SYSTEM] => 공지 체크");
  if (!g_Http_File_Download(g_Get_Web_Services().patch_url, kQuizPath, kQuizFileName, -1)) return;  // next tick again

  const Notice_File file = g_Read_Notice_File(g_Get_File_Path(kQuizFileName));
  g_Apply_Notice_File(file);

  if (file.Is_Maintenance()) {
    Call_Alarm_Box(ALARM_TYPE_CHK_SERVER, g_TEXT.Get_Text(67), kAlarmFontSize);
    m_nStep = 6;
    return;
  }
  if (g_SERVER_CHANNEL_Index == -1) {
    g_SERVER_CHANNEL_Show = CHANNEL_SHOW_START;
    m_nStep = 9;
    m_pChannel->Show();
    return;
  }
  const int count = g_SERVER_CHANNEL_Count_Max < SERVER_CHANNEL_MAX ? g_SERVER_CHANNEL_Count_Max : SERVER_CHANNEL_MAX;
  for (int i = 0; i < count; ++i) {
    const SERVER_CHANNEL_INFO& channel = g_SERVER_CHANNEL_INFO[i];
    if (channel.m_Channel != g_SERVER_CHANNEL_Index) continue;
    for (int e = 0; e < 3; ++e) {
      std::memcpy(g_SERVER_INFO[e].m_Address, channel.m_Address, sizeof g_SERVER_INFO[e].m_Address);
      g_SERVER_INFO[e].m_Address[SERVER_ADDRESS_SIZE - 1] = '\0';
      g_SERVER_INFO[e].m_Port = channel.m_Port;
    }
    m_pChannel->Hide();
    m_nStep = 3;
    return;
  }
  // No such channel any more: the file is fetched again on the next tick.
}
