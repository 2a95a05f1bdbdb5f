/*
 * Splits address text into host and port, writes it back, and classifies hosts for the callers'
 * own rules. Parsing first separates the two parts, by bracket or by last colon, and then checks
 * both the same way; `out` is written only after every check has passed.
 */
#include "app/Host_Port.h"

#include <arpa/inet.h>

#include <charconv>

namespace app {

bool Host_Port::parse(std::string_view text, Host_Port& out, std::string& error) {
  std::string_view host;
  std::string_view port;
  if (!text.empty() && text.front() == '[') {
    const size_t close = text.find(']');
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') {
      error = "expected [IPv6]:PORT, got \"" + std::string(text) + "\"";
      return false;
    }
    // For "[::1]:5000" the closing bracket is at 4, so the host is the 3 characters from 1 ("::1")
    // and the port starts at 6.
    host = text.substr(1, close - 1);
    port = text.substr(close + 2);
  } else {
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) {
      error = "expected ADDR:PORT, got \"" + std::string(text) + "\"";
      return false;
    }
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    // "::1:5000" splits at its last colon into "::1" and "5000"; the colon left in the host shows
    // that brackets are missing.
    if (host.find(':') != std::string_view::npos) {
      error = "an IPv6 address needs brackets ([::1]:PORT), got \"" + std::string(text) + "\"";
      return false;
    }
  }
  if (host.empty()) {
    error = "missing address in \"" + std::string(text) + "\"";
    return false;
  }
  int value = -1;
  const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
  // Comparing `end` with the end of the text refuses trailing characters such as "80x", which
  // from_chars would read as 80.
  if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value < 0 || value > 65535) {
    error = "port must be a number from 0 to 65535, got \"" + std::string(port) + "\"";
    return false;
  }
  out.host = std::string(host);
  out.port = value;
  return true;
}

std::string Host_Port::to_string() const {
  if (host.find(':') != std::string::npos) return "[" + host + "]:" + std::to_string(port);
  return host + ":" + std::to_string(port);
}

bool g_Is_IPv4_Address(const std::string& host) {
  in_addr addr{};
  return inet_pton(AF_INET, host.c_str(), &addr) == 1;
}

bool g_Is_Loopback_Host(const std::string& host) {
  if (host == "localhost") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

}  // namespace app
