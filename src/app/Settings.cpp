/*
 * Builds the program's settings in layers: defaults, then the TOML file, then the command line,
 * each overriding the one before. g_Load_Settings parses the command line first, because it may
 * name the file, but applies the values of its flags last. File keys and flags share the set_
 * functions, which check a value, store it in Settings, or return false with a message that starts
 * with `where`. The first bad value ends the load. g_Describe_Settings turns the finished settings
 * into log lines that show secrets only as set or not set.
 */
#include "app/Settings.h"

#include <sys/stat.h>

#include <pwd.h>
#include <unistd.h>

#include <toml++/toml.h>
#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "base/Program_Version.h"
#include "engine/HttpClient.h"

namespace app {
namespace {

// Unset and empty variables give the same result. The null test is needed because a std::string
// cannot be built from a null pointer.
std::string env_or_empty(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// An empty string counts as not absolute, so an unset XDG variable falls back to the home
// directory.
bool is_absolute(const std::string& p) { return !p.empty() && p.front() == '/'; }

// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
// pass for a control character. As it is, bytes from 0x80 up are accepted.
bool has_space_or_control(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

// True for an empty string, so callers must check the length themselves.
bool is_hex(const std::string& s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); });
}

// `where` names the value in messages: "--server" or "server in /path".
bool set_server(Settings& s, const std::string& text, const std::string& where, std::string& error) {
  Host_Port hp;
  std::string why;
  if (!Host_Port::parse(text, hp, why)) {
    error = where + ": " + why;
    return false;
  }
  if (!g_Is_IPv4_Address(hp.host)) {
    error = where + ": the game server must be a dotted IPv4 address, got \"" + hp.host + "\"";
    return false;
  }
  // Host_Port::parse lets port 0 through, which has a meaning only for a port this program opens
  // itself; a server to connect to needs a real one.
  if (hp.port == 0) {
    error = where + ": port must be from 1 to 65535";
    return false;
  }
  // Reached only after all the checks, so a refused value leaves the earlier server in place. The
  // server_configured mark later decides whether the local server starts by default.
  s.server = hp;
  s.server_configured = true;
  return true;
}

// Base URLs: libcurl reads file:// and many other schemes, so only http and
// https are taken; a URL without a scheme is plain HTTP.
bool set_url(std::string& field, std::string text, const std::string& where, std::string& error) {
  if (text.empty() || has_space_or_control(text)) {
    error = where + ": expected a URL without spaces, got \"" + text + "\"";
    return false;
  }
  const size_t scheme_end = text.find("://");
  if (scheme_end != std::string::npos) {
    // Only this copy is lowered for the comparison, so an upper-case HTTPS is accepted and the
    // stored URL keeps its spelling.
    std::string scheme = text.substr(0, scheme_end);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") {
      error = where + ": only http:// and https:// URLs are supported, got \"" + text + "\"";
      return false;
    }
    if (scheme_end + 3 >= text.size()) {
      error = where + ": the URL has no host, got \"" + text + "\"";
      return false;
    }
  }
  // The fixed paths ("/Quiz/", "/channel/") are appended with their own '/'.
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  field = std::move(text);
  return true;
}

bool set_email(Settings& s, const std::string& text, const std::string& where, std::string& error) {
  // A check of form only: an '@' anywhere is enough, and no mail domain is looked up.
  if (text.empty() || has_space_or_control(text) || text.find('@') == std::string::npos) {
    error = where + ": expected an e-mail address, got \"" + text + "\"";
    return false;
  }
  s.support_email = text;
  return true;
}

// Secret values are never echoed back in a message.
bool set_marker(std::string& field, const std::string& text, const std::string& where, std::string& error) {
  // The limit counts bytes, not characters, so a marker with accented letters reaches it sooner.
  if (text.empty() || text.size() > k_Password_Marker_Max) {
    error = where + ": a password marker must be 1 to " + std::to_string(k_Password_Marker_Max) +
            " bytes long (value not shown)";
    return false;
  }
  if (text.find('\0') != std::string::npos) {
    error = where + ": a password marker cannot hold a NUL byte (value not shown)";
    return false;
  }
  field = text;
  return true;
}

bool set_hex(std::string& field, const std::string& text, size_t digits, bool secret, const std::string& where,
             std::string& error) {
  // An empty text is accepted and clears the field; otherwise the length must be exactly `digits`.
  // The `secret` argument only chooses whether the refused value appears in the message.
  if (!text.empty() && (text.size() != digits || !is_hex(text))) {
    error = where + ": expected " + std::to_string(digits) + " hexadecimal digits" +
            (secret ? std::string(" (value not shown)") : ", got \"" + text + "\"");
    return false;
  }
  field = text;
  return true;
}

// A social identity of the desktop host: printable, no spaces, at most 127
// bytes (the account record's identity field is 128 bytes).
bool set_identity(std::string& field, const std::string& text, const std::string& where, std::string& error) {
  if (text.empty() || text.size() > 127 || has_space_or_control(text)) {
    error = where + ": expected 1 to 127 printable characters without spaces, got \"" + text + "\"";
    return false;
  }
  field = text;
  return true;
}

bool set_window(Settings& s, const std::string& text, const std::string& where, std::string& error) {
  std::string why;
  // Writes into the settings directly, which is fine because g_Parse_Window_Size leaves both
  // numbers alone on failure.
  if (!g_Parse_Window_Size(text, s.window_width, s.window_height, why)) {
    error = where + ": " + why;
    return false;
  }
  return true;
}

bool set_data_dir(Settings& s, const std::string& text, const std::string& where, std::string& error) {
  if (text.empty()) {
    error = where + ": the data directory cannot be empty";
    return false;
  }
  // Stored as given; g_Load_Settings adds the closing '/' once the file and the flags have both
  // been applied.
  s.data_dir = text;
  return true;
}

bool set_control(Settings& s, const std::string& text, const std::string& where, std::string& error) {
  Host_Port hp;
  std::string why;
  if (!Host_Port::parse(text, hp, why)) {
    error = where + ": " + why;
    return false;
  }
  // The control port has no authentication: anyone who reaches it drives the
  // program, so it is only ever opened on the loopback interface.
  if (!g_Is_Loopback_Host(hp.host)) {
    error = where +
            ": the control port listens on loopback only (127.0.0.1, ::1 or localhost), "
            "got \"" +
            hp.host + "\"";
    return false;
  }
  // Port 0 is kept here, unlike in set_server: it asks for any free port. This setter has no row
  // in k_String_Keys, so the control port can be opened from the command line only.
  s.control = hp;
  s.control_enabled = true;
  return true;
}

bool set_control_token(Settings& s, const std::string& text, const std::string& where, std::string& error) {
  // It travels inside a JSON line and sits in a file: printable, no spaces, bounded.
  if (text.empty() || text.size() > 256 || has_space_or_control(text)) {
    // Unlike most messages here, this one leaves out the refused text, because the token is a
    // secret.
    error = where + ": the token must be 1 to 256 printable characters without spaces";
    return false;
  }
  s.control_token = text;
  return true;
}

using String_Setter = bool (*)(Settings&, const std::string&, const std::string&, std::string&);

// One row per string key of the settings file. `secret` does not affect parsing; it marks the keys
// that make load_file check who can read the file.
struct File_Key {
  const char* name;
  String_Setter set;  // string keys
  bool secret;
};

// A plain function pointer cannot carry the field it should write, so this function and the
// similar ones below each bind one field, and its limits, to the shared String_Setter signature.
bool set_patch(Settings& s, const std::string& t, const std::string& w, std::string& e) {
  return set_url(s.patch_url, t, w, e);
}
bool set_channel(Settings& s, const std::string& t, const std::string& w, std::string& e) {
  return set_url(s.channel_url, t, w, e);
}
bool set_push(Settings& s, const std::string& t, const std::string& w, std::string& e) {
  return set_url(s.push_url, t, w, e);
}
bool set_report(Settings& s, const std::string& t, const std::string& w, std::string& e) {
  return set_url(s.report_url, t, w, e);
}
bool set_google(Settings& s, const std::string& t, const std::string& w, std::string& e) {
  return set_marker(s.google_password_marker, t, w, e);
}
bool set_facebook(Settings& s, const std::string& t, const std::string& w, std::string& e) {
  return set_marker(s.facebook_password_marker, t, w, e);
}
bool set_ad_id(Settings& s, const std::string& t, const std::string& w, std::string& e) {
  return set_hex(s.ad_client_id, t, 32, false, w, e);
}
bool set_ad_secret(Settings& s, const std::string& t, const std::string& w, std::string& e) {
  return set_hex(s.ad_secret_key, t, 16, true, w, e);
}

bool set_google_id(Settings& s, const std::string& t, const std::string& w, std::string& e) {
  return set_identity(s.google_id, t, w, e);
}
bool set_facebook_id(Settings& s, const std::string& t, const std::string& w, std::string& e) {
  return set_identity(s.facebook_id, t, w, e);
}
bool set_store_key(Settings& s, const std::string& t, const std::string& w, std::string& e) {
  // set_hex would take an empty text as "clear the field", so the empty key has to be refused
  // before that call.
  if (t.empty()) {
    e = w + ": the store key cannot be empty (value not shown)";
    return false;
  }
  return set_hex(s.store_key, t, 64, true, w, e);
}

// The size must equal the number of rows. An extra row does not compile, but a size that is too
// large leaves rows with a null name, and comparing a std::string with null is undefined.
constexpr std::array<File_Key, 15> k_String_Keys{{
    {"server", set_server, false},
    {"patch_url", set_patch, false},
    {"channel_url", set_channel, false},
    {"push_url", set_push, false},
    {"report_url", set_report, false},
    {"support_email", set_email, false},
    {"google_password_marker", set_google, true},
    {"facebook_password_marker", set_facebook, true},
    {"ad_client_id", set_ad_id, false},
    {"ad_secret_key", set_ad_secret, true},
    {"window", set_window, false},
    {"data_dir", set_data_dir, false},
    {"google_id", set_google_id, false},
    {"facebook_id", set_facebook_id, false},
    {"store_key", set_store_key, true},
}};

// Reads the TOML file into `s`. `local` receives the file's "local" key.
bool load_file(Settings& s, const std::string& path, std::optional<bool>& local, std::string& error) {
  toml::table table;
  try {
    table = toml::parse_file(path);
  } catch (const toml::parse_error& e) {
    std::ostringstream msg;
    msg << "settings file " << path << " is malformed: " << e.description();
    const auto& where = e.source().begin;
    if (where.line) msg << " (line " << where.line << ", column " << where.column << ")";
    error = msg.str();
    return false;
  }

  bool holds_secret = false;
  // The table iterates in key order, not in the order of the file, so with two bad values the one
  // whose key sorts first is reported.
  for (const auto& [key, node] : table) {
    const std::string name(key.str());
    const std::string where = "settings file " + path + ": \"" + name + "\"";
    if (name == "local") {
      // value_exact does no conversion: local = 1 and local = "true" are both refused. `local`
      // stays empty when the key is absent, which the caller tells apart from false.
      const std::optional<bool> v = node.value_exact<bool>();
      if (!v) {
        error = where + " must be true or false";
        return false;
      }
      local = *v;
      continue;
    }
    const auto known =
        std::find_if(k_String_Keys.begin(), k_String_Keys.end(), [&](const File_Key& k) { return name == k.name; });
    if (known == k_String_Keys.end()) {
      // An unknown key is only a warning, so a misspelt one does not stop the program; its setting
      // keeps the earlier value.
      s.warnings.push_back(where + " is not a known setting; ignored");
      continue;
    }
    const std::optional<std::string> text = node.value_exact<std::string>();
    if (!text) {
      error = where + " must be a string";
      return false;
    }
    // Keys already handled stay in `s` when a later one fails, so the caller must not use the
    // settings after false.
    if (!known->set(s, *text, where, error)) return false;
    holds_secret = holds_secret || known->secret;
  }

  struct stat st {};
  // The mask 077 covers the group and other bits: mode 0640 leaves 040 and warns, mode 0600 leaves
  // 0. If stat fails there is no warning, as the values have already been read.
  if (holds_secret && ::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
    s.warnings.push_back("settings file " + path + " holds secrets and can be read by other users (chmod 600 it)");
  }
  return true;
}

}  // namespace

bool g_Parse_Window_Size(const std::string& text, int& width, int& height, std::string& error) {
  const size_t x = text.find_first_of("xX");
  int w = 0;
  int h = 0;
  // Needs at least one character on each side of the x; "x800" and "480x" fail here.
  bool ok = x != std::string::npos && x > 0 && x + 1 < text.size();
  if (ok) {
    const char* b = text.data();
    const auto rw = std::from_chars(b, b + x, w);
    const auto rh = std::from_chars(b + x + 1, b + text.size(), h);
    // Both numbers must use up their part. "480x800" splits at 3 into "480" and "800", while in
    // "480x800x2" the height stops at the second x and the text is refused.
    ok = rw.ec == std::errc() && rw.ptr == b + x && rh.ec == std::errc() && rh.ptr == b + text.size();
  }
  if (!ok) {
    error = "expected a window size WxH such as 480x800, got \"" + text + "\"";
    return false;
  }
  if (w < k_Window_Min || w > k_Window_Max || h < k_Window_Min || h > k_Window_Max) {
    error = "window width and height must be from " + std::to_string(k_Window_Min) + " to " +
            std::to_string(k_Window_Max) + ", got \"" + text + "\"";
    return false;
  }
  // Assigned together after the range check, so a refused size never changes just one of the two.
  width = w;
  height = h;
  return true;
}

Settings_Env Settings_Env::from_process() {
  Settings_Env env;
  env.home = env_or_empty("HOME");
  if (env.home.empty()) {
    // An unset HOME falls back to the user's entry in the password database. The text is copied
    // into env.home at once because getpwuid's result may be overwritten by a later call.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) env.home = pw->pw_dir;
  }
  env.xdg_config_home = env_or_empty("XDG_CONFIG_HOME");
  env.xdg_data_home = env_or_empty("XDG_DATA_HOME");
  return env;
}

// Relative XDG values are ignored, as the base-directory rules ask.
std::string Settings_Env::default_config_path() const {
  const std::string base = is_absolute(xdg_config_home) ? xdg_config_home : home + "/.config";
  return base + "/triviora/settings.toml";
}

std::string Settings_Env::default_data_dir() const {
  const std::string base = is_absolute(xdg_data_home) ? xdg_data_home : home + "/.local/share";
  // Ends in '/', the form g_Load_Settings also gives to a configured directory.
  return base + "/triviora/files/";
}

// Only the end of the function sets Run. The returns for a bad file or flag fill in just the
// message and keep the outcome that a new Settings_Result starts with, so that default must not be
// Run.
Settings_Result g_Load_Settings(int argc, const char* const* argv, const Settings_Env& env) {
  Settings_Result result;
  Settings& s = result.settings;

  CLI::App cli{"Triviora desktop client", "triviora"};
  std::string config, server, patch, channel, push, report, data_dir, window, control, control_token;
  bool headless = false;
  bool local = false;
  bool no_local = false;
  cli.add_option("--config", config, "settings file (default " + env.default_config_path() + ")");
  cli.add_option("--server", server, "default game server ADDR:PORT (dotted IPv4)");
  cli.add_option("--patch-url", patch, "patch file server base URL");
  cli.add_option("--channel-url", channel, "channel-list server base URL");
  cli.add_option("--push-url", push, "push web service base URL");
  cli.add_option("--report-url", report, "report site base URL");
  cli.add_option("--data-dir", data_dir, "data directory (default " + env.default_data_dir() + ")");
  cli.add_option("--window", window, "window size WxH (default 480x800)");
  cli.add_flag("--headless", headless, "draw offscreen, no window");
  bool showcase = false;
  cli.add_flag("--showcase", showcase, "show the engine layer's showcase instead of the game");
  cli.add_option("--control", control, "open the control port on a loopback ADDR:PORT (port 0: any free port)");
  cli.add_option("--control-token", control_token,
                 "the token the control port's first line must give (default: a random one in control.token)");
  auto* local_flag = cli.add_flag("--local", local, "start the in-process local server");
  auto* no_local_flag = cli.add_flag("--no-local", no_local, "do not start the local server");
  // Giving both flags is a parse error, so `local` and `no_local` cannot both be true further
  // down.
  local_flag->excludes(no_local_flag);
  cli.set_version_flag("--version", "triviora " + g_Program_Version(), "print the version and exit");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    std::ostringstream out;
    std::ostringstream err;
    // CLI11 also throws for --help and --version. For those exit() returns 0 and writes to `out`;
    // for real mistakes it returns another code and writes to `err`. Nothing is printed here: the
    // caller gets the text in `message`.
    const int code = cli.exit(e, out, err);
    result.outcome = code == 0 ? Settings_Outcome::Exit : Settings_Outcome::Error;
    result.message = code == 0 ? out.str() : err.str();
    while (!result.message.empty() && result.message.back() == '\n') result.message.pop_back();
    return result;
  }

  std::string error;
  std::optional<bool> file_local;
  const bool explicit_config = cli.count("--config") > 0;
  s.config_path = explicit_config ? config : env.default_config_path();
  std::error_code ec;
  // The error_code overload does not throw, so a path that cannot be examined counts as not found.
  s.config_found = std::filesystem::exists(s.config_path, ec);
  if (s.config_found) {
    // The file must be applied before the flags, as the last setter to run wins.
    if (!load_file(s, s.config_path, file_local, error)) {
      result.message = error;
      return result;
    }
  } else if (explicit_config) {
    // A file named on purpose that is not there is a mistake, not a default.
    result.message = "settings file " + s.config_path + " does not exist";
    return result;
  }

  // `value` refers to the strings that cli.parse filled in, so this table is only good inside the
  // function. `name` serves both to look up the flag and to name it in messages.
  struct Flag {
    const char* name;
    const std::string& value;
    String_Setter set;
  };
  const Flag flags[] = {
      {"--server", server, set_server},
      {"--patch-url", patch, set_patch},
      {"--channel-url", channel, set_channel},
      {"--push-url", push, set_push},
      {"--report-url", report, set_report},
      {"--data-dir", data_dir, set_data_dir},
      {"--window", window, set_window},
      {"--control", control, set_control},
      {"--control-token", control_token, set_control_token},
  };
  for (const Flag& f : flags) {
    // Asks whether the flag was given, not whether its value is empty, so an empty value is
    // refused by its setter rather than silently dropped.
    if (cli.count(f.name) == 0) continue;
    if (!f.set(s, f.value, f.name, error)) {
      result.message = error;
      return result;
    }
  }
  s.headless = headless;
  s.showcase = showcase;

  // A flag beats the file's "local" key, and that key beats the guess from the server setting.
  if (local) {
    s.local = true;
  } else if (no_local) {
    s.local = false;
  } else if (file_local) {
    s.local = *file_local;
  } else {
    // With no explicit choice, the local server starts only when neither the file nor --server
    // named a game server.
    s.local = !s.server_configured;
  }

  // The default is filled in last, once it is clear that neither source gave a directory. It is
  // never empty, which the back() call on the next line relies on.
  if (s.data_dir.empty()) s.data_dir = env.default_data_dir();
  if (s.data_dir.back() != '/') s.data_dir += '/';

  result.outcome = Settings_Outcome::Run;
  return result;
}

// The result is meant for the log, so a new field that holds a secret or a URL must go through
// `secret` or `url` like the others.
std::vector<std::string> g_Describe_Settings(const Settings& s) {
  auto or_unset = [](const std::string& v) { return v.empty() ? std::string("(not set)") : v; };
  // A base URL may carry a user name and password: never in the log.
  auto url = [](const std::string& v) { return v.empty() ? std::string("(not set)") : engine::urlForLog(v); };
  // Returns a char pointer, so the lines that use it start with std::string(...); two char
  // pointers cannot be joined with +.
  auto secret = [](const std::string& v) { return v.empty() ? "(not set)" : "(set)"; };
  return {
      "settings file: " + s.config_path + (s.config_found ? "" : " (not found, defaults used)"),
      "server: " + s.server.to_string() + (s.server_configured ? "" : " (default)"),
      std::string("local server: ") + (s.local ? "yes" : "no"),
      "patch url: " + url(s.patch_url),
      "channel url: " + url(s.channel_url),
      "push url: " + url(s.push_url),
      "report url: " + url(s.report_url),
      "support e-mail: " + s.support_email,
      std::string("google password marker: ") + secret(s.google_password_marker),
      std::string("facebook password marker: ") + secret(s.facebook_password_marker),
      "ad client id: " + or_unset(s.ad_client_id),
      std::string("ad secret key: ") + secret(s.ad_secret_key),
      "google identity: " + s.google_id,
      "facebook identity: " + s.facebook_id,
      std::string("store key: ") + secret(s.store_key),
      "window: " + std::to_string(s.window_width) + "x" + std::to_string(s.window_height) +
          (s.headless ? " (headless)" : "") + (s.showcase ? " (showcase)" : ""),
      "data directory: " + s.data_dir,
      "control port: " + (s.control_enabled ? s.control.to_string() : std::string("(off)")),
      std::string("control token: ") + (s.control_token.empty() ? "(made at start)" : "(set)"),
  };
}

}  // namespace app
