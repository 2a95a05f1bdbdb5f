#include "app/App.h"

#include <SDL.h>
#include <sys/random.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Local_Server.h"
#include "app/Control_Commands.h"
#include "app/Control_Port.h"
#include "app/Game_Scenes.h"
#include "app/Quit_Signal.h"
#include "app/Showcase_Scene.h"
#include "base/Atomic_File.h"
#include "base/Game_Log.h"
#include "data/Password_Markers.h"
#include "data/SERVER_INFO.h"
#include "data/Web_Services.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Scene.h"
#include "host/DesktopHost.h"
#include "scene/App_Start.h"
#include "scene/Connections.h"
#include "scene/Scene_Base.h"
#include "scene/Scene_State_Json.h"

#ifndef TRIVIORA_BUILD_ASSETS_DIR
#define TRIVIORA_BUILD_ASSETS_DIR ""
#endif

namespace app {

std::string g_Find_Assets_Dir() {
  std::error_code ec;
  const std::filesystem::path built(TRIVIORA_BUILD_ASSETS_DIR);
  if (!built.empty() && std::filesystem::is_directory(built, ec)) return built.string();
  char exe[PATH_MAX] = {};
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    const std::filesystem::path dir = std::filesystem::path(std::string(exe, static_cast<size_t>(n))).parent_path();
    for (const auto& candidate : {dir / "assets", dir / ".." / ".." / "assets"}) {
      if (std::filesystem::is_directory(candidate, ec)) return candidate.lexically_normal().string();
    }
  }
  return {};
}

App::App(Settings settings) : settings_(std::move(settings)) {}

App::~App() { shutdown(); }

int App::run() {
  if (!start()) {
    shutdown();
    return 1;
  }
  watch_quit_signal();
  engine::Director::instance().mainLoop();
  if (Quit_Signal::requested()) g_Log("App: signal %d, shutting down", Quit_Signal::signal_number());
  shutdown();
  return 0;
}

bool App::start() {
  // A peer that went away (a control client, the game server, a closed log
  // pipe) must end that one write, not the whole program.
  std::signal(SIGPIPE, SIG_IGN);
  engine::FileUtils& files = engine::FileUtils::instance();
  if (!files.setWritablePath(settings_.data_dir)) {
    std::fprintf(stderr, "triviora: cannot create the data directory %s\n", settings_.data_dir.c_str());
    return false;
  }
  engine::Log::init(files.writablePath());
  log_started_ = true;
  for (const std::string& w : settings_.warnings) g_Log("settings: %s", w.c_str());
  for (const std::string& line : g_Describe_Settings(settings_)) g_Log("settings: %s", line.c_str());

  if (settings_.local && !start_local_server()) {
    std::fprintf(stderr, "triviora: the local game server did not start (see client.log)\n");
    return false;
  }
  if (!g_Set_Default_Server(settings_.server.host.c_str(), settings_.server.port)) {
    std::fprintf(stderr, "triviora: the game server %s was refused\n", settings_.server.to_string().c_str());
    return false;
  }
  g_Set_Password_Markers({settings_.google_password_marker, settings_.facebook_password_marker});
  g_Set_Web_Services(
      {settings_.patch_url, settings_.channel_url, settings_.push_url, settings_.report_url, settings_.support_email});

  const std::string assets = g_Find_Assets_Dir();
  if (assets.empty()) {
    g_Log("App: the rendered art was not found (build the triviora_assets target)");
  } else {
    files.addSearchPath(assets + "/art");
    files.addSearchPath(assets + "/sound");
    files.addSearchPath(assets + "/showcase");
    files.addSearchPath(assets);
  }

  Desktop_Host_Config host_config;
  host_config.data_dir = files.writablePath();
  host_config.google_id = settings_.google_id;
  host_config.facebook_id = settings_.facebook_id;
  host_config.store_key = settings_.store_key;
  host_ = std::make_unique<DesktopHost>(std::move(host_config));
  g_Set_Host(host_.get());

  // A machine without a display usually has no sound device either.
  if (settings_.headless) ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Our own SIGINT/SIGTERM handlers below replace SDL's, so a signal ends the
  // program the same way whether or not SDL is up.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  engine::DirectorConfig config;
  config.width = settings_.window_width;
  config.height = settings_.window_height;
  config.headless = settings_.headless;
  config.title = "Triviora";
  engine::Director& director = engine::Director::instance();
  if (!director.init(config)) {
    std::fprintf(stderr, "triviora: cannot open the %s: %s\n", settings_.headless ? "offscreen target" : "window",
                 SDL_GetError());
    return false;
  }
  director_started_ = true;
  engine::Audio::instance().init();
  Quit_Signal::install();

  g_Register_Game_Scenes();
  App_Start_Config launch;
  launch.frame_width = static_cast<float>(settings_.window_width);
  launch.frame_height = static_cast<float>(settings_.window_height);
  launch.ad_client_id = settings_.ad_client_id;
  launch.ad_secret_key = settings_.ad_secret_key;
  if (settings_.showcase) {
    director.runWithScene(Showcase_Scene::scene());
  } else if (!g_Application_Did_Finish_Launching(launch)) {
    director.runWithScene(Showcase_Scene::scene());
  }

  if (settings_.control_enabled) {
    commands_ = std::make_unique<Control_Commands>();
    commands_->on_quit = [] { engine::Director::instance().end(); };
    commands_->set_scene_fields([](nlohmann::json& answer) { answer.update(g_Scene_Base_Fields()); });
    std::string token = settings_.control_token;
    if (token.empty() && !make_control_token(token)) return false;
    port_ = std::make_unique<Control_Port>(
        [this](const nlohmann::json& request, Control_Reply reply) { commands_->handle(request, reply); }, token);
    std::string error;
    if (!port_->start(settings_.control, error)) {
      std::fprintf(stderr, "triviora: %s\n", error.c_str());
      port_.reset();
      return false;
    }
    Host_Port bound = settings_.control;
    bound.port = port_->port();
    g_Log("App: control port listening on %s", bound.to_string().c_str());
    std::printf("control port listening on %s\n", bound.to_string().c_str());
    std::fflush(stdout);
  }
  return true;
}

// A random token for the control port, in "control.token" (0600) of the data
// directory before the port opens, so only the player's own tools can read it.
bool App::make_control_token(std::string& token) {
  unsigned char bytes[16];
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    std::fprintf(stderr, "triviora: no randomness for the control token\n");
    return false;
  }
  static const char kHex[] = "0123456789abcdef";
  token.clear();
  for (unsigned char b : bytes) {
    token += kHex[b >> 4];
    token += kHex[b & 15];
  }
  const std::string path = settings_.data_dir + "control.token";
  if (!g_Write_File_Atomic(path, token.data(), token.size(), 0600)) {
    std::fprintf(stderr, "triviora: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

// The in-process local server on free loopback ports, its data beside the
// client's; the server address and every web service point at it.
bool App::start_local_server() {
  namespace fs = std::filesystem;
  const fs::path client_dir = fs::path(settings_.data_dir).parent_path();
  Local_Server_Options options;
  options.data_dir = (client_dir.parent_path() / "local-server").string();
  // Social accounts are created with the client's password markers.
  Server_Config rules;
  rules.google_password_marker = settings_.google_password_marker;
  rules.facebook_password_marker = settings_.facebook_password_marker;
  // Up to three bots keep a lone player company in an OX room and in a
  // multiple-choice room (where they make a team game of four).
  rules.ox_bots_until_players = 4;
  rules.quiz_bots_until_players = 4;
  rules.store_key = settings_.store_key;  // the server checks the desktop store's receipts with it
  options.rules = rules;
  local_server_ = std::make_unique<Local_Server>();
  if (!local_server_->start(options)) {
    local_server_.reset();
    return false;
  }
  const std::string base = "http://127.0.0.1:" + std::to_string(local_server_->http_port());
  settings_.server = Host_Port{"127.0.0.1", local_server_->game_port()};
  settings_.patch_url = settings_.channel_url = settings_.push_url = settings_.report_url = base;
  g_Log("App: local game server on 127.0.0.1:%d, web services on %s, data in %s", local_server_->game_port(),
        base.c_str(), options.data_dir.c_str());
  return true;
}

// Runs at the start of every frame (posted again each time), also while the
// director is paused: the signal flag is the only thing a handler touches.
void App::watch_quit_signal() {
  engine::runOnMainThread([this, life = std::weak_ptr<int>(life_)] {
    if (life.expired()) return;
    if (Quit_Signal::requested()) {
      engine::Director::instance().end();
      return;
    }
    watch_quit_signal();
  });
}

void App::shutdown() {
  // The port first: no command may reach a scene that is being torn down.
  if (port_) port_->stop();
  port_.reset();
  commands_.reset();
  if (director_started_) {
    // Destroying the screens waits for a connect worker still running.
    engine::Director::instance().shutdown();
    director_started_ = false;
    engine::Audio::instance().shutdown();
    Quit_Signal::restore();
  }
  Connections::instance().Close_All();
  // After the screens: a report the last screen queued (the quit alarm's
  // banner report) still goes out.
  engine::HttpClient::instance().shutdown();
  g_Set_Host(nullptr);
  host_.reset();
  if (local_server_) local_server_->stop();
  local_server_.reset();
  // Posted functions (the signal watcher) refer to this object.
  life_.reset();
  engine::drainMainThreadQueue();
  if (log_started_) {
    g_Log("App: stopped");
    engine::Log::shutdown();
    log_started_ = false;
  }
}

}  // namespace app
