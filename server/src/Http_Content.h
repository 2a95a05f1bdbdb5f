// Http_Content: the local server's HTTP side, everything the client fetches
// over HTTP besides the game protocol.
//
//   Http_Content_Config config;               // defaults: the content built with the server
//   config.game_port = game_port;             // written into the notice file and the channels
//   Http_Content_Server http(config,
//       [](const Http_Report& r) { /* record r.path, r.params */ },
//       [] { return online_count(); });
//   if (!http.start("127.0.0.1", 0)) return false;   // 0: a free port
//   int port = http.port();
//   ...
//   http.stop();                              // also done by the destructor
//
// Served paths:
//   /Quiz/Quiz.txt            the notice file (links, maintenance flag, game server addresses)
//   /Quiz/PatchList.txt       the patch list of patch_dir, versions computed from the bytes
//   /Quiz/<name>              a file of that list (only names the list holds)
//   /channel/index_real.php   the channel list with the load from online_players()
//   the push web calls and /gcm/gcm_banner.php: answered "OK" and passed to on_report,
//                             at most reports_per_address_per_hour of one address (then 429)
//   /http/image_return.php    a profile picture (PNG) chosen by vp_mb_id
//   /member/agree.php, /notice/notice.php, /notice/server_check.php: short pages
// Anything else, and every method but GET and HEAD, is 404. Each kind of
// request is logged once (path only), with a count per kind when the server
// stops. The transport and its limits (connections per address, header
// bytes and count, the deadline for a request head) are Http_Listener's.
//
// Threads: requests are answered on the HTTP server's own worker threads, so
// on_report and online_players are called from several threads at once and
// must be thread-safe. start() and stop() belong to one owner thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Http_Listener.h"

class Http_Request_Log;
class Report_Quota;
struct Http_Content_State;

// Where the content was built; set by the server's build (content.cmake).
std::string g_Http_Default_Content_Dir();
std::string g_Http_Default_Patch_Dir();
std::string g_Http_Default_Profile_Dir();

// One row of the channel list.
struct Http_Channel_Config {
  int number = 0;      // 0 to 99; the list numbers its channels 0 to N-1
  std::string name;    // at most 31 bytes are sent
  int capacity = 100;  // users at which the channel shows as full
  bool open = true;    // false: the client shows "Stop" and cannot enter
};

struct Http_Content_Config {
  std::string content_dir = g_Http_Default_Content_Dir();  // templates (templates/*)
  std::string patch_dir = g_Http_Default_Patch_Dir();      // the files the patch list offers
  std::string profile_dir = g_Http_Default_Profile_Dir();  // profile pictures (*.png)
  std::string game_host = "127.0.0.1";                     // IPv4 text, written into the address lines and channels
  int game_port = 0;
  bool maintenance = false;                   // the notice file's flag: "YES" instead of "NO"
  std::vector<Http_Channel_Config> channels;  // empty: the built-in channels
  Http_Limits limits;
  int reports_per_address_per_hour = 120;
};

// One push web call or banner report as it arrived; values are the query's
// text, never interpreted here.
struct Http_Report {
  std::string path;  // as requested, e.g. "/gcm/gcm_banner.php" or "//http/memo_iq.php"
  std::vector<std::pair<std::string, std::string>> params;  // in query order, decoded
};

class Http_Content_Server {
 public:
  Http_Content_Server(Http_Content_Config config, std::function<void(const Http_Report&)> on_report,
                      std::function<int()> online_players);
  ~Http_Content_Server();
  Http_Content_Server(const Http_Content_Server&) = delete;
  Http_Content_Server& operator=(const Http_Content_Server&) = delete;

  // Loads the templates and pictures and starts listening on bind_host:port
  // (port 0: a free port). False, with a log line, when the templates cannot
  // be read or the port cannot be bound; nothing is left running then.
  bool start(const std::string& bind_host, int port);
  // The bound port, 0 when not running.
  int port() const { return m_Port; }
  // Stops listening and waits for the requests in progress.
  void stop();

 private:
  Http_Answer Route(const Http_Request& request);

  Http_Content_Config m_Config;
  std::function<void(const Http_Report&)> m_On_Report;
  std::function<int()> m_Online_Players;
  std::unique_ptr<Http_Content_State> m_State;  // loaded by start()
  std::unique_ptr<Http_Request_Log> m_Log;
  std::unique_ptr<Report_Quota> m_Report_Quota;
  std::unique_ptr<Http_Listener> m_Listener;
  int m_Port = 0;
};
