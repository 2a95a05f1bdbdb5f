// Http_Notice_File: "Quiz.txt", the notice file the client reads before it
// logs in: the maintenance flag and six links, then the game server
// addresses. Built once at server start from the template
// templates/Quiz.txt of the content directory:
//
//   Http_Notice_Values v{"http://127.0.0.1:8080", false, "127.0.0.1", 40000};
//   std::string quiz, error;
//   if (!g_Http_Build_Notice_File(template_text, v, quiz, error)) ...
//
// The template's placeholders: ${HTTP_BASE} (scheme, host and port of this
// server, for the links to its own pages), ${MAINTENANCE} ("YES" or "NO"),
// ${SERVER_COUNT} and ${SERVER_LINES} (one "index TAB address TAB port" line
// per address, for the client's login, main and quiz connections). The
// result has CR LF line ends.
#pragma once

#include <string>

struct Http_Notice_Values {
  std::string http_base;  // e.g. "http://127.0.0.1:8080", no trailing '/'
  bool maintenance = false;
  std::string game_host;  // IPv4 text
  int game_port = 0;
};

// The client connects with address entries 0, 1 and 2.
inline constexpr int HTTP_NOTICE_ADDRESS_COUNT = 3;

bool g_Http_Build_Notice_File(const std::string& template_text, const Http_Notice_Values& values, std::string& out,
                              std::string& error);

// True for a dotted IPv4 address the client can store (at most 15 bytes).
bool g_Http_Is_IPv4_Text(const std::string& text);
