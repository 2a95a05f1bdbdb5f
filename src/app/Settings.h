// Settings: every value of the desktop program that is "a setting", read from
// a TOML file and overridden by command-line flags.
//
//   app::Settings_Result r = app::g_Load_Settings(argc, argv, app::Settings_Env::from_process());
//   if (r.outcome == app::Settings_Outcome::Error) { fprintf(stderr, "%s\n", r.message.c_str()); return 2; }
//   if (r.outcome == app::Settings_Outcome::Exit) { fputs(r.message.c_str(), stdout); return 0; } // --help
//   const app::Settings& s = r.settings;
//
// The file is `--config PATH`, else $XDG_CONFIG_HOME/triviora/settings.toml
// (~/.config when unset). A missing default file means defaults; a missing
// file named by --config, a malformed file, a value of the wrong type or a bad
// value is an error whose message names the key or flag. Keys of the file
// (all optional, unknown keys are warned about on stderr):
//
//   server = "127.0.0.1:40000"          # default game server (dotted IPv4)
//   local = true                        # start the in-process local server
//   patch_url = "files.example.net"     # base URLs; the fixed paths are
//   channel_url = "http://ch.example"   #   appended, a trailing '/' is dropped
//   push_url = "http://push.example"
//   report_url = "https://report.example"
//   support_email = "help@example.net"
//   google_password_marker = "..."      # secret
//   facebook_password_marker = "..."    # secret
//   ad_client_id = "<32 hex digits>"
//   ad_secret_key = "<16 hex digits>"   # secret
//   google_id = "desktop-google-player" # the desktop host's social identities
//   facebook_id = "desktop-facebook-player"
//   store_key = "<64 hex digits>"       # secret: signs the desktop store's receipts
//   window = "480x800"
//   data_dir = "/path/to/files/"
//
// The flags (--server, --patch-url, --channel-url, --push-url, --report-url,
// --data-dir, --window, --headless, --showcase, --control, --control-token, --local/--no-local,
// --config)
// take the same forms. Secrets never appear in a message, a log line or the
// summary; use g_Describe_Settings to log what was chosen.
#pragma once

#include <string>
#include <vector>

#include "app/Host_Port.h"

namespace app {

// The longest password marker that fits the account record's 32-byte
// password field with its terminating NUL.
inline constexpr size_t k_Password_Marker_Max = 31;

struct Settings {
  Host_Port server{"127.0.0.1", 40000};  // fills the server and channel tables
  bool server_configured = false;        // given by the file or --server
  bool local = true;                     // default: local when no server is configured

  // Base URLs of the web services; empty = not configured.
  std::string patch_url;
  std::string channel_url;
  std::string push_url;
  std::string report_url;

  std::string support_email = "support@triviora.example";
  std::string google_password_marker = "TRIVIORA_GOOGLE_LOGIN";      // secret
  std::string facebook_password_marker = "TRIVIORA_FACEBOOK_LOGIN";  // secret
  std::string ad_client_id;   // 32 hex digits, or empty when there is no ad kit account
  std::string ad_secret_key;  // 16 hex digits, or empty; secret

  // The desktop host plays the phone's social logins and app store.
  std::string google_id = "desktop-google-player";
  std::string facebook_id = "desktop-facebook-player";
  // Receipts of the desktop store are signed with it and checked by the game
  // server; the default matches the local server's default.
  std::string store_key = "74726976696f72612d6465736b746f702d73746f72652d6b65792d3230323621";  // secret

  int window_width = 480;
  int window_height = 800;
  std::string data_dir;  // always ends with '/'

  bool headless = false;
  bool showcase = false;  // the engine showcase instead of the game
  bool control_enabled = false;
  Host_Port control;  // loopback only; port 0 picks a free port
  // What the control port's first line must give; empty: a random one is
  // made at start and written to "control.token" (0600) in the data directory.
  std::string control_token;  // secret

  std::string config_path;  // the file that was read (or would have been)
  bool config_found = false;
  std::vector<std::string> warnings;  // unknown keys and the like, for stderr
};

// Where the defaults come from; tests pass their own.
struct Settings_Env {
  std::string home;
  std::string xdg_config_home;  // empty or relative = unset
  std::string xdg_data_home;

  static Settings_Env from_process();
  std::string default_config_path() const;  // .../triviora/settings.toml
  std::string default_data_dir() const;     // .../triviora/files/
};

enum class Settings_Outcome {
  Run,    // settings are valid
  Exit,   // --help: print message to stdout and exit 0
  Error,  // print message to stderr and exit non-zero
};

struct Settings_Result {
  Settings_Outcome outcome = Settings_Outcome::Error;
  Settings settings;
  std::string message;
};

Settings_Result g_Load_Settings(int argc, const char* const* argv, const Settings_Env& env);

// Human-readable lines of the chosen values; secrets appear only as
// "(set)" or "(not set)".
std::vector<std::string> g_Describe_Settings(const Settings& s);

// "WxH" with both sides in [k_Window_Min, k_Window_Max].
inline constexpr int k_Window_Min = 16;
inline constexpr int k_Window_Max = 8192;
bool g_Parse_Window_Size(const std::string& text, int& width, int& height, std::string& error);

}  // namespace app
