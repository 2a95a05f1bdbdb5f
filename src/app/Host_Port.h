// Host_Port: an "ADDR:PORT" pair as the command line and the settings file
// write it (the game server, the control port).
//
//   app::Host_Port hp;
//   std::string error;
//   if (!app::Host_Port::parse("127.0.0.1:40000", hp, error)) { ... error ... }
//
// IPv6 addresses are written in brackets ("[::1]:5000"). Parsing only checks
// the form; callers add their own rules (an IPv4 game server, a loopback
// control port) with the helpers below.
#pragma once

#include <string>
#include <string_view>

namespace app {

struct Host_Port {
  std::string host;  // without brackets
  int port = 0;      // 0..65535

  // False (and a message in `error`) when `text` is not HOST:PORT with a
  // decimal port in 0..65535.
  static bool parse(std::string_view text, Host_Port& out, std::string& error);

  std::string to_string() const;  // brackets around an IPv6 host
};

// A dotted IPv4 address such as "10.0.0.2" (what the server tables hold).
bool g_Is_IPv4_Address(const std::string& host);

// 127.0.0.0/8, "::1" or "localhost": the only hosts the control port binds.
bool g_Is_Loopback_Host(const std::string& host);

}  // namespace app
