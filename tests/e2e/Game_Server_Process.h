// Game_Server_Process: triviora-server started for a test on free loopback
// ports with its own data directory, and the client flags that point every
// service of a desktop program at it. Killed when the test ends.
//
//   Game_Server_Process server;
//   ASSERT_TRUE(server.start()) << server.log();
//   app.start(server.client_args(), /*game=*/true);
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/Child_Process.h"
#include "support/Temp_Dir.h"

class Game_Server_Process {
 public:
  // `extra_args` go to the server's command line (a --config file of rules).
  bool start(const std::vector<std::string>& extra_args = {}) {
    const std::string data = dir_.path() + "/server";
    std::vector<std::string> args{"--http-port", "0", "--game-port", "0", "--data", data};
    args.insert(args.end(), extra_args.begin(), extra_args.end());
    if (!child_.start(TRIVIORA_SERVER_EXE, args, {}, dir_.path() + "/server-stderr.txt")) {
      return false;
    }
    const std::string prefix = "triviora-server http_port=";
    while (const auto line = child_.read_line(std::chrono::seconds(60))) {
      if (line->rfind(prefix, 0) != 0) continue;
      return std::sscanf(line->c_str(), "triviora-server http_port=%d game_port=%d", &http_port_, &game_port_) == 2;
    }
    return false;
  }
  std::string http_url() const { return "http://127.0.0.1:" + std::to_string(http_port_); }
  // The client flags that point every service at this server (the patch
  // files at `patch_url` when one is given).
  std::vector<std::string> client_args(const std::string& patch_url = "") const {
    const std::string base = http_url();
    return {"--no-local",
            "--server",
            "127.0.0.1:" + std::to_string(game_port_),
            "--patch-url",
            patch_url.empty() ? base : patch_url,
            "--channel-url",
            base,
            "--push-url",
            base,
            "--report-url",
            base};
  }
  std::string log() const { return child_.stderr_text(); }
  // The server's data directory (for `triviora-server admin --data DIR ...`).
  std::string data_dir() const { return dir_.path() + "/server"; }

 private:
  Temp_Dir dir_;
  Child_Process child_;
  int http_port_ = 0, game_port_ = 0;
};
