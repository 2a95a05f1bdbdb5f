// App: the desktop program's life from valid settings to a clean exit.
//
//   app::Settings_Result r = app::g_Load_Settings(argc, argv, app::Settings_Env::from_process());
//   ...
//   return app::App(r.settings).run();
//
// run() sets the data directory and the log, starts the in-process local game
// server when the settings ask for it (and points the server address and web
// services at it), fills the default server tables, installs the desktop
// host, opens the window (or the offscreen target with --headless), launches
// the game (the logo screen; the engine showcase while no screen is
// registered), starts the control port when asked, runs at 60 frames a second
// and, on window close, the control port's quit or SIGINT/SIGTERM, shuts down
// in order: control port, scenes and window, audio, connections, HTTP worker,
// host, local server, log.
//
// With a control port it prints one line to standard output once the port
// listens, so a driver that asked for port 0 learns the real one:
//   control port listening on 127.0.0.1:PORT
#pragma once

#include <memory>

#include "app/Settings.h"

class DesktopHost;
class Local_Server;

namespace app {

class Control_Port;
class Control_Commands;

class App {
 public:
  explicit App(Settings settings);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The process exit code: 0 after a normal end, non-zero when start failed.
  int run();

 private:
  bool start();
  void shutdown();
  void watch_quit_signal();
  bool start_local_server();
  bool make_control_token(std::string& token);

  Settings settings_;
  std::unique_ptr<Control_Commands> commands_;
  std::unique_ptr<Control_Port> port_;
  std::unique_ptr<Local_Server> local_server_;
  std::unique_ptr<DesktopHost> host_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);  // posted work checks it
  bool director_started_ = false;
  bool log_started_ = false;
};

// Where the rendered art and sounds are: share/triviora/assets of an installed
// program, else the build tree's assets directory, else "assets" beside the
// executable ("" when none exists).
std::string g_Find_Assets_Dir();

}  // namespace app
