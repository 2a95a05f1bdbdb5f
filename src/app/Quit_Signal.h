// Quit_Signal: SIGINT and SIGTERM as a request to end the program cleanly.
//
//   app::Quit_Signal::install();            // at start, after SDL is up
//   ... each frame: if (app::Quit_Signal::requested()) director.end();
//   app::Quit_Signal::restore();            // at exit
//
// The handler only sets an atomic flag (all a signal handler may safely do);
// the main loop looks at the flag and shuts down the normal way, so threads
// are joined and files closed as on a window close.
#pragma once

namespace app {

class Quit_Signal {
 public:
  static void install();
  static void restore();
  static bool requested();
  static int signal_number();  // the last signal seen, 0 when none
  static void reset();         // tests
};

}  // namespace app
