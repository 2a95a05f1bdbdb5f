/*
 * Answers the client's web requests from content prepared at start. start has an
 * Http_Content_State read and check the templates, binds the listener, fills the templates again
 * with the real address and only then begins serving. Each request goes through Route, which picks
 * the answer by path and hands push reports to a callback, and the handler then logs the status.
 * stop ends the listener before dropping the state and log that the handler uses.
 */
#include "Http_Content.h"

#include <chrono>
#include <filesystem>

#include "Http_Channel_List.h"
#include "Http_Notice_File.h"
#include "Http_Patch_Dir.h"
#include "Http_Profile_Pictures.h"
#include "Http_Query.h"
#include "Http_Request_Log.h"
#include "Http_Template.h"
#include "Report_Quota.h"
#include "base/Game_Log.h"
#include "base/Program_Data.h"

// The build (content.cmake) says where it put the content; a build without
// it falls back to paths relative to the working directory. An installed
// server finds its copy under share/triviora/server (base/Program_Data.h).
#ifndef TRIVIORA_SERVER_CONTENT_DIR
#define TRIVIORA_SERVER_CONTENT_DIR "server/content"
#endif
#ifndef TRIVIORA_SERVER_PATCH_DIR
#define TRIVIORA_SERVER_PATCH_DIR "server/patch"
#endif
#ifndef TRIVIORA_SERVER_PROFILE_DIR
#define TRIVIORA_SERVER_PROFILE_DIR "server/profile"
#endif

std::string g_Http_Default_Content_Dir() { return g_Find_Program_Data("server/content", TRIVIORA_SERVER_CONTENT_DIR); }
std::string g_Http_Default_Patch_Dir() { return g_Find_Program_Data("server/patch", TRIVIORA_SERVER_PATCH_DIR); }
std::string g_Http_Default_Profile_Dir() { return g_Find_Program_Data("server/profile", TRIVIORA_SERVER_PROFILE_DIR); }

namespace {
// The push web calls: answered and reported, nothing else. The OX room sends
// its IQ report with a doubled slash, so that path is served as sent.
const char* const REPORT_PATHS[] = {
    "/gcm/gcm_send_quiz.php", "/gcm/gcm_send_quiz_heart.php", "/gcm/gcm_send_quiz_jewel.php", "/http/memo_grade.php",
    "/http/memo_iq.php",      "//http/memo_iq.php",           "/gcm/gcm_banner.php",
};

// The pages of this server, each from a template of the content directory.
struct Page {
  const char* path;
  const char* file;
};
// PAGES, page_templates and pages share one index: Load and Fill build the vectors in this order
// and Route picks a page by its position here.
const Page PAGES[] = {
    {"/member/agree.php", "templates/agree.html"},
    {"/notice/notice.php", "templates/notice.html"},
    {"/notice/server_check.php", "templates/server_check.html"},
};

constexpr const char* TEXT_TYPE = "text/plain; charset=utf-8";
constexpr const char* HTML_TYPE = "text/html; charset=utf-8";

constexpr std::string_view PATCH_PREFIX = "/Quiz/";

// The body is taken by value, so passing a page or picture of the state copies it and leaves the
// original for later requests.
Http_Answer ok(std::string body, const char* type) { return Http_Answer{200, std::move(body), type}; }

// The comparison is case-sensitive: "a.png" is sent as image/png, "a.PNG" as a plain byte stream.
const char* patch_file_type(const std::string& name) {
  const std::string ext = std::filesystem::path(name).extension().string();
  if (ext == ".txt") return TEXT_TYPE;
  if (ext == ".png") return "image/png";
  return "application/octet-stream";
}

// Links in the notice file must reach this server from the client, so an
// all-addresses bind is named by the game host instead.
std::string http_base(const std::string& bind_host, const std::string& game_host, int port) {
  std::string host = bind_host;
  if (host.empty() || host == "0.0.0.0" || host == "::") host = game_host;
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return "http://" + host + ":" + std::to_string(port);
}
}  // namespace

// Holds what one run serves. start makes a new one each time and stop drops it, so edited
// templates are picked up by the next start.
struct Http_Content_State {
  std::string notice_template;
  std::string notice_file;                  // "Quiz.txt" as served
  std::vector<std::string> page_templates;  // PAGES order
  std::vector<std::string> pages;
  Http_Profile_Pictures pictures;
  std::vector<Http_Channel_Config> channels;
  Http_Patch_Dir patch;

  explicit Http_Content_State(std::string patch_dir) : patch(std::move(patch_dir)) {}

  // Everything that can fail, before a port is taken.
  bool Load(const Http_Content_Config& config) {
    const std::filesystem::path content(config.content_dir);
    const std::string notice_path = (content / "templates/Quiz.txt").string();
    if (!g_Http_Read_Small_File(notice_path, notice_template)) {
      g_Log("[HTTP] notice template %s cannot be read", notice_path.c_str());
      return false;
    }
    for (const Page& page : PAGES) {
      std::string text;
      const std::string path = (content / page.file).string();
      if (!g_Http_Read_Small_File(path, text)) {
        g_Log("[HTTP] page template %s cannot be read", path.c_str());
        return false;
      }
      page_templates.push_back(std::move(text));
    }
    // The real address is known after binding; the placeholders are checked now.
    if (!Fill("http://127.0.0.1:1", config)) return false;
    // Unlike an unreadable template, a bad game host or a missing patch directory is only logged,
    // and the server still starts.
    if (!g_Http_Is_IPv4_Text(config.game_host)) {
      g_Log("[HTTP] game host \"%s\" is not an IPv4 address; the client cannot use it", config.game_host.c_str());
    }
    pictures.Load(config.profile_dir);
    channels = g_Http_Checked_Channels(config.channels);
    if (!std::filesystem::is_directory(config.patch_dir)) {
      g_Log("[HTTP] patch directory %s is missing; the patch list is empty", config.patch_dir.c_str());
    }
    return true;
  }

  // Builds the notice and the pages for one base address. It runs twice per start, so pages is
  // cleared first; otherwise the second run would append and Route would go on serving the first
  // entries, with the trial address.
  bool Fill(const std::string& base, const Http_Content_Config& config) {
    std::string error;
    const Http_Notice_Values values{base, config.maintenance, config.game_host, config.game_port};
    if (!g_Http_Build_Notice_File(notice_template, values, notice_file, error)) {
      g_Log("[HTTP] notice template: %s", error.c_str());
      return false;
    }
    pages.clear();
    for (size_t i = 0; i < page_templates.size(); ++i) {
      std::string page;
      if (!g_Http_Fill_Template(page_templates[i], {{"HTTP_BASE", base}}, page, error)) {
        g_Log("[HTTP] page template %s: %s", PAGES[i].file, error.c_str());
        return false;
      }
      pages.push_back(std::move(page));
    }
    return true;
  }
};

// Both callbacks may be empty: Route then drops the report but still answers OK, and shows 0
// players online.
Http_Content_Server::Http_Content_Server(Http_Content_Config config, std::function<void(const Http_Report&)> on_report,
                                         std::function<int()> online_players)
    : m_Config(std::move(config)), m_On_Report(std::move(on_report)), m_Online_Players(std::move(online_players)) {
  // An empty directory in the configuration means the built one.
  if (m_Config.content_dir.empty()) m_Config.content_dir = g_Http_Default_Content_Dir();
  if (m_Config.patch_dir.empty()) m_Config.patch_dir = g_Http_Default_Patch_Dir();
  if (m_Config.profile_dir.empty()) m_Config.profile_dir = g_Http_Default_Profile_Dir();
}

Http_Content_Server::~Http_Content_Server() { stop(); }

bool Http_Content_Server::start(const std::string& bind_host, int port) {
  if (m_Listener) {
    g_Log("[HTTP] start: already running on port %d", m_Port);
    return false;
  }
  // The state is built in a local variable, so a failed Load or a bad port returns with the
  // members untouched.
  auto state = std::make_unique<Http_Content_State>(m_Config.patch_dir);
  if (!state->Load(m_Config)) return false;
  if (port < 0 || port > 65535) {
    g_Log("[HTTP] start: port %d is not a port", port);
    return false;
  }
  m_State = std::move(state);
  m_Log = std::make_unique<Http_Request_Log>();
  m_Report_Quota = std::make_unique<Report_Quota>(m_Config.reports_per_address_per_hour);
  // The handler captures this and uses m_State, m_Log and m_Report_Quota, so they are set before
  // the listener can call it.
  auto listener = std::make_unique<Http_Listener>([this](const Http_Request& r) {
    Http_Answer a = Route(r);
    m_Log->Record(r.method, r.path, a.status);
    return a;
  });
  // Binding comes before the final Fill because port 0 lets the system choose, and the links need
  // the number actually taken.
  if (!listener->Bind(bind_host, port)) {
    m_State.reset();
    m_Log.reset();
    return false;
  }
  // Cannot fail now: the same templates were filled in by Load.
  m_State->Fill(http_base(bind_host, m_Config.game_host, listener->Port()), m_Config);
  // Requests are accepted only after Fill has put in the real address, so Route reads finished
  // strings.
  if (!listener->Start(m_Config.limits)) {
    m_State.reset();
    m_Log.reset();
    return false;
  }
  // A set m_Listener is what marks the server as running for start and stop, so it is assigned
  // only once nothing can fail.
  m_Listener = std::move(listener);
  m_Port = m_Listener->Port();
  g_Log("[HTTP] content server on %s:%d (game server %s:%d, patch files from %s)", bind_host.c_str(), m_Port,
        m_Config.game_host.c_str(), m_Config.game_port, m_Config.patch_dir.c_str());
  return true;
}

void Http_Content_Server::stop() {
  if (!m_Listener) return;
  // The listener goes first, since its handler reads the state and the log; the summary needs the
  // log, so that is dropped last.
  m_Listener->Stop();
  m_Listener.reset();
  m_Log->Log_Summary();
  m_State.reset();
  m_Log.reset();
  m_Port = 0;
}

Http_Answer Http_Content_Server::Route(const Http_Request& r) {
  if (r.method != "GET" && r.method != "HEAD") return Http_Answer{};
  const Http_Content_State& state = *m_State;
  const std::string path = g_Http_Target_Path(r.target);
  // The two built files share the "/Quiz/" prefix, so they are matched before the prefix test,
  // which would look them up as patch files.
  if (path == "/Quiz/Quiz.txt") return ok(state.notice_file, TEXT_TYPE);
  if (path == "/Quiz/PatchList.txt") return ok(Http_Patch_Dir::Format_Patch_List(m_State->patch.List()), TEXT_TYPE);
  // The strict size test keeps a bare "/Quiz/" out, so the name looked up has at least one
  // character.
  if (path.size() > PATCH_PREFIX.size() && path.compare(0, PATCH_PREFIX.size(), PATCH_PREFIX) == 0) {
    // The name is only looked up among the listed files, never joined as given.
    const std::string name = path.substr(PATCH_PREFIX.size());
    std::string bytes;
    if (!m_State->patch.Read_File(name, bytes)) return Http_Answer{};
    return ok(std::move(bytes), patch_file_type(name));
  }
  if (path == "/channel/index_real.php") {
    const int online = m_Online_Players ? m_Online_Players() : 0;
    return ok(g_Http_Format_Channel_List(state.channels, m_Config.game_host, m_Config.game_port, online), TEXT_TYPE);
  }
  for (const char* report : REPORT_PATHS) {
    if (path != report) continue;
    // The steady clock keeps the hourly quota unaffected when the system time is changed.
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    // The quota is taken before the callback, so a report over the limit gets 429 and goes no
    // further.
    if (!m_Report_Quota->Take(r.address, now)) return Http_Answer{429, "", TEXT_TYPE};
    if (m_On_Report) m_On_Report(Http_Report{path, g_Http_Query_Params(r.target)});
    return ok("OK", TEXT_TYPE);
  }
  if (path == "/http/image_return.php") {
    // Only a number chooses the picture; anything else gets the first one.
    long long index = 0;
    std::string value;
    // The first vp_mb_id counts; later repeats are ignored.
    for (const auto& [name, v] : g_Http_Query_Params(r.target)) {
      if (name == "vp_mb_id") {
        value = v;
        break;
      }
    }
    if (!g_Http_Parse_Index(value, index)) index = 0;
    const std::string* png = state.pictures.Pick(index);
    if (png == nullptr) return Http_Answer{};
    return ok(*png, "image/png");
  }
  for (size_t i = 0; i < std::size(PAGES); ++i) {
    if (path == PAGES[i].path) return ok(state.pages[i], HTML_TYPE);
  }
  return Http_Answer{};
}
