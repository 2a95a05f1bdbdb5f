/*
 * Runs the game server and the HTTP server as one unit. start prepares the data directory and the
 * rules, starts the game and then HTTP, whose callbacks hold a plain pointer to the game; stop
 * goes the other way round. The members are set only once both servers run, so a failed start
 * leaves the object stopped and its getters at 0.
 */
#include "Local_Server.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "Descriptor_Limit.h"
#include "Game_Server.h"
#include "Http_Content.h"
#include "base/Game_Log.h"

namespace {

// The data directory holds the accounts: only the server's user may enter it
// or read the database. SQLite gives its -wal and -shm files the database
// file's mode, so the database is made 0600 before SQLite first opens it.
bool keep_private(const std::string& dir, const std::string& db) {
  if (::chmod(dir.c_str(), 0700) != 0) {
    g_Log("local server: cannot make %s private", dir.c_str());
    return false;
  }
  // Without O_TRUNC an existing database keeps its content.
  const int fd = ::open(db.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    g_Log("local server: cannot create %s", db.c_str());
    return false;
  }
  ::close(fd);
  // The mode given to open counts only for a new file, so files from earlier runs are set here.
  // Side files may not exist, so a failed chmod is ignored.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) ::chmod((db + suffix).c_str(), 0600);
  return true;
}

}  // namespace

Local_Server::Local_Server() = default;

Local_Server::~Local_Server() { stop(); }

bool Local_Server::start(const Local_Server_Options& o) {
  // A second start replaces the running pair, even if it then fails.
  stop();
  if (o.data_dir.empty()) {
    g_Log("local server: no data directory given");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(o.data_dir, ec);
  if (ec) {
    g_Log("local server: cannot create %s: %s", o.data_dir.c_str(), ec.message().c_str());
    return false;
  }
  Server_Config rules;
  // Rules given directly win over the config file; with neither, the defaults of Server_Config
  // hold.
  if (o.rules) {
    rules = *o.rules;
  } else if (!o.config_file.empty()) {
    std::string error;
    if (!g_Load_Server_Config(o.config_file, rules, error)) {
      g_Log("%s", error.c_str());
      return false;
    }
  }
  g_Raise_Descriptor_Limit();
  auto game = std::make_unique<Game_Server>(rules);
  if (o.room_clock) game->Set_Room_Clock(o.room_clock, o.room_seed);
  const std::string db = (std::filesystem::path(o.data_dir) / "triviora.db").string();
  // Must come before Start, which is given the database path.
  if (!keep_private(o.data_dir, db)) return false;
  if (!game->Start(db, o.bind_host, o.game_port)) return false;

  Http_Content_Config http_config;
  http_config.game_host = o.bind_host == "localhost" || o.bind_host == "0.0.0.0" ? "127.0.0.1" : o.bind_host;
  http_config.game_port = game->Port();
  http_config.reports_per_address_per_hour = rules.reports_per_address_per_hour;
  // Moving the unique_ptr later does not move the server itself, so this pointer stays valid until
  // stop resets m_Game.
  Game_Server* g = game.get();
  auto http = std::make_unique<Http_Content_Server>(
      http_config, [g](const Http_Report& r) { g->Post_Report(r.path, r.params); },
      [g] { return g->Online_Players(); });
  if (!http->start(o.bind_host, o.http_port)) {
    game->Stop();
    return false;
  }
  m_Game = std::move(game);
  m_Http = std::move(http);
  return true;
}

int Local_Server::http_port() const { return m_Http ? m_Http->port() : 0; }
int Local_Server::game_port() const { return m_Game ? m_Game->Port() : 0; }
int Local_Server::online_players() const { return m_Game ? m_Game->Online_Players() : 0; }

// Does nothing when nothing runs, which start and the destructor rely on.
void Local_Server::stop() {
  // HTTP first: its report callbacks point at the game server.
  if (m_Http) m_Http->stop();
  m_Http.reset();
  if (m_Game) m_Game->Stop();
  m_Game.reset();
}
