/*
 * Checks IPv4 text and builds the notice text: the address lines are made first, the template is
 * filled with them and the other values, and the filled whole then gets its CR LF line ends.
 */
#include "Http_Notice_File.h"

#include <arpa/inet.h>

#include "Http_Template.h"

bool g_Http_Is_IPv4_Text(const std::string& text) {
  in_addr addr{};
  return text.size() <= 15 && inet_pton(AF_INET, text.c_str(), &addr) == 1;
}

bool g_Http_Build_Notice_File(const std::string& template_text, const Http_Notice_Values& values, std::string& out,
                              std::string& error) {
  std::string lines;
  for (int i = 0; i < HTTP_NOTICE_ADDRESS_COUNT; ++i) {
    if (i > 0) lines += '\n';
    lines += std::to_string(i) + "\t" + values.game_host + "\t" + std::to_string(values.game_port);
  }
  const Http_Template_Values fill = {
      {"HTTP_BASE", values.http_base},
      {"MAINTENANCE", values.maintenance ? "YES" : "NO"},
      {"SERVER_COUNT", std::to_string(HTTP_NOTICE_ADDRESS_COUNT)},
      {"SERVER_LINES", lines},
  };
  std::string filled;
  // On failure out keeps its old content.
  if (!g_Http_Fill_Template(template_text, fill, filled, error)) return false;
  out = g_Http_To_CRLF(filled);
  return true;
}
