// Local_Server: the whole local server (game port + HTTP content) in one
// object, for the desktop program's --local mode, the stand-alone
// triviora-server and the tests.
//
//   Local_Server server;
//   Local_Server_Options o;
//   o.data_dir = dir;                 // SQLite database and server state
//   if (!server.start(o)) ...         // logged; nothing left running
//   client -> 127.0.0.1:server.game_port(), http://127.0.0.1:server.http_port()
//   server.stop();                    // also from the destructor
//
// Web reports that arrive over HTTP are queued to the game loop, which
// stores them; the channel list's load is the game loop's online count.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Server_Config.h"

class Game_Server;
class Http_Content_Server;

struct Local_Server_Options {
  std::string data_dir;     // SQLite database and server state (created when missing)
  std::string config_file;  // TOML game rules; empty: defaults
  std::string bind_host = "127.0.0.1";
  int http_port = 0, game_port = 0;    // 0: free ports
  std::optional<Server_Config> rules;  // when set, used instead of config_file (tests)
  // The OX rooms' clock in seconds and their random seed (tests step the
  // clock instead of waiting through question times); empty: steady time.
  std::function<double()> room_clock;
  uint32_t room_seed = 0;
};

class Local_Server {
 public:
  Local_Server();
  ~Local_Server();
  Local_Server(const Local_Server&) = delete;
  Local_Server& operator=(const Local_Server&) = delete;

  bool start(const Local_Server_Options& options);
  int http_port() const;
  int game_port() const;
  int online_players() const;
  void stop();

 private:
  std::unique_ptr<Game_Server> m_Game;
  std::unique_ptr<Http_Content_Server> m_Http;
};
