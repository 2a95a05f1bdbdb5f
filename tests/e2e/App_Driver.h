// App_Driver: the desktop program started for a test (headless, a control
// port on a free loopback port, its own data and config directories) and a
// client on that port, authenticated with the token the program wrote to
// control.token. The program is killed if the test ends first.
//
//   App_Driver app;
//   ASSERT_TRUE(app.start()) << app.log();
//   nlohmann::json tree = app.ask({{"cmd", "tree"}});
#pragma once

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/Child_Process.h"
#include "support/Temp_Dir.h"
#include "unit/app/Line_Client.h"

class App_Driver {
 public:
  // Waits long enough for a sanitizer build on a loaded machine.
  static constexpr std::chrono::seconds k_Start_Wait{60};

  // The engine showcase unless `game` is set: most tests drive the control
  // port itself, not the game's screens.
  bool start(const std::vector<std::string>& extra_args = {}, bool game = false) {
    std::vector<std::string> args{"--headless", "--control", "127.0.0.1:0", "--data-dir", data_dir()};
    if (!game) args.push_back("--showcase");
    args.insert(args.end(), extra_args.begin(), extra_args.end());
    for (size_t i = 0; i + 1 < extra_args.size(); ++i) {
      if (extra_args[i] == "--control-token") token_ = extra_args[i + 1];
    }
    if (!child_.start(TRIVIORA_EXE, args, environment(), dir_.path() + "/stderr.txt")) return false;
    const std::string prefix = "control port listening on 127.0.0.1:";
    const auto deadline = std::chrono::steady_clock::now() + k_Start_Wait;
    while (std::chrono::steady_clock::now() < deadline) {
      const auto line = child_.read_line(
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
      if (!line) return false;
      if (line->rfind(prefix, 0) == 0) {
        port_ = std::stoi(line->substr(prefix.size()));
        return client_.connect(port_) && client_.auth(token());
      }
    }
    return false;
  }

  // One command; a null json when no answer came.
  nlohmann::json ask(const nlohmann::json& request) { return ask_line(request.dump()); }
  nlohmann::json ask_line(const std::string& line) {
    const auto answer = client_.ask(line);
    if (!answer) return nlohmann::json();
    return nlohmann::json::parse(*answer, nullptr, false);
  }

  std::optional<int> wait_exit(std::chrono::seconds timeout = std::chrono::seconds(60)) {
    return child_.wait_exit(timeout);
  }

  // The control port's token: the one given with --control-token, else the
  // one the program made (read from control.token in its data directory).
  std::string token() const {
    if (!token_.empty()) return token_;
    std::ifstream in(data_dir() + "/control.token");
    std::string t;
    std::getline(in, t);
    return t;
  }

  Child_Process& child() { return child_; }
  Line_Client& client() { return client_; }
  int port() const { return port_; }
  std::string data_dir() const { return dir_.path() + "/data"; }
  const Temp_Dir& dir() const { return dir_; }
  std::string log() const { return child_.stderr_text(); }

  // The same environment for a program started by hand in a test.
  std::vector<std::string> environment() const {
    return {"HOME=" + dir_.path() + "/home", "XDG_CONFIG_HOME=" + dir_.path() + "/config",
            "XDG_DATA_HOME=" + dir_.path() + "/share", "SDL_AUDIODRIVER=dummy"};
  }

 private:
  Temp_Dir dir_;
  Child_Process child_;
  Line_Client client_;
  int port_ = 0;
  std::string token_;  // given on the command line
};

// The first node named `name` in tree order (depth first, as dumped), or null.
inline const nlohmann::json* g_Find_Node(const nlohmann::json& node, const std::string& name) {
  if (!node.is_object()) return nullptr;
  if (node.value("name", "") == name) return &node;
  if (node.contains("children")) {
    for (const auto& child : node["children"]) {
      if (const nlohmann::json* found = g_Find_Node(child, name)) return found;
    }
  }
  return nullptr;
}
