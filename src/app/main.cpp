// triviora: the desktop program. Reads the settings (file and flags), then
// runs until the window is closed, the control port says quit, or SIGINT /
// SIGTERM arrives. Exit codes: 0 normal end (and --help, --version, which
// print and exit before any window, file or socket is opened), 1 start
// failed, 2 bad settings.
#include <cstdio>

#include "app/App.h"
#include "app/Settings.h"

int main(int argc, char** argv) {
  app::Settings_Result loaded = app::g_Load_Settings(argc, argv, app::Settings_Env::from_process());
  switch (loaded.outcome) {
    case app::Settings_Outcome::Exit: std::printf("%s\n", loaded.message.c_str()); return 0;
    case app::Settings_Outcome::Error: std::fprintf(stderr, "triviora: %s\n", loaded.message.c_str()); return 2;
    case app::Settings_Outcome::Run: break;
  }
  app::App program(std::move(loaded.settings));
  return program.run();
}
