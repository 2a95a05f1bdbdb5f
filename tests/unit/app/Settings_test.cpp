#include "app/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <initializer_list>
#include <regex>
#include <string>
#include <vector>

#include "base/Program_Version.h"
#include "support/Temp_Dir.h"

namespace {

using app::Settings_Outcome;

class Settings_Test : public ::testing::Test {
 protected:
  Settings_Test() { env_.home = dir_.path() + "/home"; }

  app::Settings_Result load(std::initializer_list<std::string> args) {
    std::vector<std::string> owned{"triviora"};
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<const char*> argv;
    for (const auto& a : owned) argv.push_back(a.c_str());
    return app::g_Load_Settings(static_cast<int>(argv.size()), argv.data(), env_);
  }

  // Writes the default settings file (the one read without --config).
  std::string write_default_file(const std::string& text) {
    return dir_.write("home/.config/triviora/settings.toml", text);
  }

  Temp_Dir dir_;
  app::Settings_Env env_;
};

TEST_F(Settings_Test, DefaultsWithoutFileAndFlags) {
  const auto r = load({});
  ASSERT_EQ(r.outcome, Settings_Outcome::Run) << r.message;
  const app::Settings& s = r.settings;
  EXPECT_EQ(s.config_path, dir_.path() + "/home/.config/triviora/settings.toml");
  EXPECT_FALSE(s.config_found);
  EXPECT_EQ(s.server.host, "127.0.0.1");
  EXPECT_EQ(s.server.port, 40000);
  EXPECT_FALSE(s.server_configured);
  EXPECT_TRUE(s.local);
  EXPECT_EQ(s.window_width, 480);
  EXPECT_EQ(s.window_height, 800);
  EXPECT_EQ(s.data_dir, dir_.path() + "/home/.local/share/triviora/files/");
  EXPECT_FALSE(s.headless);
  EXPECT_FALSE(s.control_enabled);
  EXPECT_TRUE(s.patch_url.empty());
  EXPECT_FALSE(s.support_email.empty());
  EXPECT_FALSE(s.google_password_marker.empty());
  EXPECT_FALSE(s.facebook_password_marker.empty());
  EXPECT_TRUE(s.warnings.empty());
}

TEST_F(Settings_Test, XdgDirectoriesMoveTheDefaultsAndRelativeOnesAreIgnored) {
  struct Case {
    std::string config_home, data_home, want_config, want_data;
  };
  const std::string h = dir_.path() + "/home";
  const Case cases[] = {
      {"/xdg/conf", "/xdg/data", "/xdg/conf/triviora/settings.toml", "/xdg/data/triviora/files/"},
      {"relative/conf", "relative/data", h + "/.config/triviora/settings.toml", h + "/.local/share/triviora/files/"},
      {"", "/d", h + "/.config/triviora/settings.toml", "/d/triviora/files/"},
  };
  for (const Case& c : cases) {
    env_.xdg_config_home = c.config_home;
    env_.xdg_data_home = c.data_home;
    const auto r = load({});
    ASSERT_EQ(r.outcome, Settings_Outcome::Run) << r.message;
    EXPECT_EQ(r.settings.config_path, c.want_config) << c.config_home;
    EXPECT_EQ(r.settings.data_dir, c.want_data) << c.data_home;
  }
}

TEST_F(Settings_Test, FileValuesAreRead) {
  write_default_file(R"(
server = "10.1.2.3:41000"
patch_url = "files.example.net/"
channel_url = "http://channels.example.net"
push_url = "https://push.example.net//"
report_url = "https://report.example.net"
support_email = "help@example.net"
google_password_marker = "g-marker"
facebook_password_marker = "f-marker"
ad_client_id = "0123456789abcdef0123456789ABCDEF"
ad_secret_key = "0011223344556677"
window = "720x1280"
data_dir = "/srv/triviora/files"
google_id = "g-player-7"
facebook_id = "f-player-9"
store_key = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"
)");
  const auto r = load({});
  ASSERT_EQ(r.outcome, Settings_Outcome::Run) << r.message;
  const app::Settings& s = r.settings;
  EXPECT_TRUE(s.config_found);
  EXPECT_EQ(s.server.host, "10.1.2.3");
  EXPECT_EQ(s.server.port, 41000);
  EXPECT_TRUE(s.server_configured);
  EXPECT_FALSE(s.local) << "a configured server turns the local server off by default";
  // Trailing slashes go: the fixed paths bring their own.
  EXPECT_EQ(s.patch_url, "files.example.net");
  EXPECT_EQ(s.channel_url, "http://channels.example.net");
  EXPECT_EQ(s.push_url, "https://push.example.net");
  EXPECT_EQ(s.report_url, "https://report.example.net");
  EXPECT_EQ(s.support_email, "help@example.net");
  EXPECT_EQ(s.google_password_marker, "g-marker");
  EXPECT_EQ(s.facebook_password_marker, "f-marker");
  EXPECT_EQ(s.ad_client_id, "0123456789abcdef0123456789ABCDEF");
  EXPECT_EQ(s.ad_secret_key, "0011223344556677");
  EXPECT_EQ(s.window_width, 720);
  EXPECT_EQ(s.window_height, 1280);
  EXPECT_EQ(s.data_dir, "/srv/triviora/files/");
  EXPECT_EQ(s.google_id, "g-player-7");
  EXPECT_EQ(s.facebook_id, "f-player-9");
  EXPECT_EQ(s.store_key, "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
}

TEST_F(Settings_Test, FlagsOverrideTheFile) {
  const std::string path = dir_.write("elsewhere.toml", R"(
server = "10.1.2.3:41000"
patch_url = "http://file.example"
channel_url = "http://file.example"
push_url = "http://file.example"
report_url = "http://file.example"
window = "720x1280"
data_dir = "/from/file"
)");
  const auto r =
      load({"--config", path, "--server", "10.9.9.9:40001", "--patch-url", "http://patch.flag", "--channel-url",
            "http://channel.flag", "--push-url", "http://push.flag", "--report-url", "http://report.flag", "--window",
            "600x900", "--data-dir", "/from/flag/", "--headless", "--control", "127.0.0.1:5555"});
  ASSERT_EQ(r.outcome, Settings_Outcome::Run) << r.message;
  const app::Settings& s = r.settings;
  EXPECT_EQ(s.config_path, path);
  EXPECT_EQ(s.server.to_string(), "10.9.9.9:40001");
  EXPECT_EQ(s.patch_url, "http://patch.flag");
  EXPECT_EQ(s.channel_url, "http://channel.flag");
  EXPECT_EQ(s.push_url, "http://push.flag");
  EXPECT_EQ(s.report_url, "http://report.flag");
  EXPECT_EQ(s.window_width, 600);
  EXPECT_EQ(s.window_height, 900);
  EXPECT_EQ(s.data_dir, "/from/flag/");
  EXPECT_TRUE(s.headless);
  ASSERT_TRUE(s.control_enabled);
  EXPECT_EQ(s.control.to_string(), "127.0.0.1:5555");
}

TEST_F(Settings_Test, LocalServerChoice) {
  struct Case {
    const char* file;  // settings file text
    std::vector<std::string> flags;
    bool want_local;
  };
  const Case cases[] = {
      {"", {}, true},
      {"", {"--server", "10.0.0.1:40000"}, false},
      {"server = \"10.0.0.1:40000\"", {}, false},
      {"server = \"10.0.0.1:40000\"", {"--local"}, true},
      {"", {"--no-local"}, false},
      {"local = false", {}, false},
      {"local = true\nserver = \"10.0.0.1:40000\"", {}, true},
      {"local = true", {"--no-local"}, false},
  };
  for (const Case& c : cases) {
    const std::string path = dir_.write("local.toml", c.file);
    std::vector<std::string> owned{"triviora", "--config", path};
    owned.insert(owned.end(), c.flags.begin(), c.flags.end());
    std::vector<const char*> argv;
    for (const auto& a : owned) argv.push_back(a.c_str());
    const auto r = app::g_Load_Settings(static_cast<int>(argv.size()), argv.data(), env_);
    ASSERT_EQ(r.outcome, Settings_Outcome::Run) << r.message;
    EXPECT_EQ(r.settings.local, c.want_local) << "file: " << c.file;
  }
  EXPECT_EQ(load({"--local", "--no-local"}).outcome, Settings_Outcome::Error);
}

TEST_F(Settings_Test, MalformedFileIsAnErrorThatNamesFileAndLine) {
  const std::string path = write_default_file("server = \"10.0.0.1:40000\"\nwindow = 480x800\n");
  const auto r = load({});
  EXPECT_EQ(r.outcome, Settings_Outcome::Error);
  EXPECT_NE(r.message.find(path), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("malformed"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("line 2"), std::string::npos) << r.message;
}

TEST_F(Settings_Test, MissingFileNamedByConfigIsAnError) {
  const auto r = load({"--config", dir_.path() + "/nope.toml"});
  EXPECT_EQ(r.outcome, Settings_Outcome::Error);
  EXPECT_NE(r.message.find("nope.toml"), std::string::npos) << r.message;
}

TEST_F(Settings_Test, BadFileValuesAreRefusedNamingTheKey) {
  struct Case {
    const char* text;
    const char* key;
  };
  const Case cases[] = {
      {"window = 480", "window"},    // wrong type
      {"local = \"yes\"", "local"},  // wrong type
      {"server = \"10.0.0.1:70000\"", "server"},
      {"server = \"game.example:40000\"", "server"},
      {"window = \"abc\"", "window"},
      {"patch_url = \"file:///etc/passwd\"", "patch_url"},
      {"support_email = \"nobody\"", "support_email"},
      {"ad_client_id = \"123\"", "ad_client_id"},
      {"data_dir = \"\"", "data_dir"},
      {"google_id = \"two words\"", "google_id"},
      {"facebook_id = \"\"", "facebook_id"},
      {"store_key = \"abc\"", "store_key"},
  };
  for (const Case& c : cases) {
    write_default_file(c.text);
    const auto r = load({});
    EXPECT_EQ(r.outcome, Settings_Outcome::Error) << c.text;
    EXPECT_NE(r.message.find(c.key), std::string::npos) << c.text << " -> " << r.message;
  }
}

TEST_F(Settings_Test, BadFlagValuesAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* says;  // part of the message
  };
  const Case cases[] = {
      {{"--server", "10.0.0.1:70000"}, "0 to 65535"},
      {{"--server", "10.0.0.1:0"}, "1 to 65535"},
      {{"--server", "10.0.0.1"}, "ADDR:PORT"},
      {{"--server", "10.0.0.1:40x"}, "0 to 65535"},
      {{"--server", "localhost:40000"}, "IPv4"},
      {{"--window", "abc"}, "WxH"},
      {{"--window", "480x"}, "WxH"},
      {{"--window", "0x800"}, "from 16"},
      {{"--window", "480x99999"}, "from 16"},
      {{"--window", "-480x800"}, "from 16"},
      {{"--window", "480x800x2"}, "WxH"},
      {{"--control", "0.0.0.0:5000"}, "loopback"},
      {{"--control", "192.168.1.2:5000"}, "loopback"},
      {{"--control", "[::]:5000"}, "loopback"},
      {{"--control", "127.0.0.1:99999"}, "0 to 65535"},
      {{"--control-token", ""}, "printable"},
      {{"--control-token", "two words"}, "printable"},
      {{"--control-token", std::string(257, 't')}, "printable"},
      {{"--patch-url", "ftp://x.example"}, "http"},
      {{"--push-url", "http://"}, "no host"},
      {{"--report-url", "http://a b"}, "without spaces"},
      {{"--data-dir", ""}, "empty"},
      {{"--no-such-flag"}, "no-such-flag"},
      {{"positional"}, "positional"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> owned{"triviora"};
    owned.insert(owned.end(), c.args.begin(), c.args.end());
    std::vector<const char*> argv;
    for (const auto& a : owned) argv.push_back(a.c_str());
    const auto r = app::g_Load_Settings(static_cast<int>(argv.size()), argv.data(), env_);
    EXPECT_EQ(r.outcome, Settings_Outcome::Error) << c.args[0];
    EXPECT_NE(r.message.find(c.says), std::string::npos) << c.args[0] << " -> " << r.message;
  }
}

TEST_F(Settings_Test, LoopbackControlAddressesAreAccepted) {
  for (const char* addr : {"127.0.0.1:0", "127.1.2.3:7000", "localhost:7000", "[::1]:7000"}) {
    const auto r = load({"--control", addr});
    ASSERT_EQ(r.outcome, Settings_Outcome::Run) << addr << ": " << r.message;
    EXPECT_TRUE(r.settings.control_enabled);
  }
}

TEST_F(Settings_Test, SecretsNeverAppearInSummaryOrMessages) {
  const std::string secret_key = "a1b2c3d4e5f60718";
  write_default_file(
      "google_password_marker = \"G-SECRET-MARK\"\n"
      "facebook_password_marker = \"F-SECRET-MARK\"\n"
      "ad_secret_key = \"" +
      secret_key +
      "\"\n"
      "store_key = \"5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e5e\"\n");
  const auto r = load({});
  ASSERT_EQ(r.outcome, Settings_Outcome::Run) << r.message;
  for (const std::string& line : app::g_Describe_Settings(r.settings)) {
    EXPECT_EQ(line.find("G-SECRET-MARK"), std::string::npos) << line;
    EXPECT_EQ(line.find("F-SECRET-MARK"), std::string::npos) << line;
    EXPECT_EQ(line.find(secret_key), std::string::npos) << line;
    EXPECT_EQ(line.find("5e5e5e5e"), std::string::npos) << line;
  }

  // A refused secret is not echoed either.
  const struct {
    const char* text;
    const char* secret;
  } bad[] = {
      {"ad_secret_key = \"NOT-HEX-SECRET!!\"", "NOT-HEX-SECRET!!"},
      {"store_key = \"NOT-HEX-STORE-KEY\"", "NOT-HEX-STORE-KEY"},
      {"google_password_marker = \"MARKER-THAT-IS-FAR-TOO-LONG-TO-FIT-32\"", "MARKER-THAT-IS-FAR-TOO-LONG-TO-FIT-32"},
  };
  for (const auto& b : bad) {
    write_default_file(b.text);
    const auto refused = load({});
    EXPECT_EQ(refused.outcome, Settings_Outcome::Error);
    EXPECT_EQ(refused.message.find(b.secret), std::string::npos) << refused.message;
  }
}

TEST_F(Settings_Test, SummaryShowsBaseUrlsWithoutUserInfoOrQuery) {
  const auto r =
      load({"--patch-url", "https://patcher:pw-one@files.example.net/patch", "--channel-url",
            "http://chan@channels.example.net:8080/list?token=tok-two", "--push-url", "push.example.net/api"});
  ASSERT_EQ(r.outcome, Settings_Outcome::Run) << r.message;
  const std::vector<std::string> lines = app::g_Describe_Settings(r.settings);
  const auto has = [&](const std::string& want) {
    for (const std::string& line : lines)
      if (line == want) return true;
    return false;
  };
  EXPECT_TRUE(has("patch url: https://files.example.net/patch"));
  EXPECT_TRUE(has("channel url: http://channels.example.net:8080/list"));
  EXPECT_TRUE(has("push url: http://push.example.net/api"));
  EXPECT_TRUE(has("report url: (not set)"));
  for (const std::string& line : lines) {
    for (const char* hidden : {"patcher", "pw-one", "chan@", "tok-two"}) {
      EXPECT_EQ(line.find(hidden), std::string::npos) << line;
    }
  }
}

TEST_F(Settings_Test, SecretsInAFileOthersCanReadAreWarnedAbout) {
  const std::string path = write_default_file("ad_secret_key = \"0011223344556677\"\n");
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  auto r = load({});
  ASSERT_EQ(r.outcome, Settings_Outcome::Run) << r.message;
  ASSERT_EQ(r.settings.warnings.size(), 1u);
  EXPECT_NE(r.settings.warnings[0].find("chmod 600"), std::string::npos);

  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  r = load({});
  EXPECT_TRUE(r.settings.warnings.empty());
}

TEST_F(Settings_Test, UnknownKeysAreWarnedAboutNotFatal) {
  write_default_file("sever = \"10.0.0.1:40000\"\n");
  const auto r = load({});
  ASSERT_EQ(r.outcome, Settings_Outcome::Run) << r.message;
  ASSERT_EQ(r.settings.warnings.size(), 1u);
  EXPECT_NE(r.settings.warnings[0].find("sever"), std::string::npos);
  EXPECT_FALSE(r.settings.server_configured);
}

TEST_F(Settings_Test, HelpExitsWithUsage) {
  const auto r = load({"--help"});
  EXPECT_EQ(r.outcome, Settings_Outcome::Exit);
  EXPECT_NE(r.message.find("--control"), std::string::npos);
  EXPECT_NE(r.message.find("--no-local"), std::string::npos);
}

// --version answers before the settings file is read: a broken file does not stop it.
TEST_F(Settings_Test, VersionExitsWithTheProgramVersion) {
  write_default_file("server = [broken\n");
  const auto r = load({"--version"});
  EXPECT_EQ(r.outcome, Settings_Outcome::Exit);
  EXPECT_EQ(r.message, "triviora " + g_Program_Version());
  EXPECT_TRUE(std::regex_match(r.message, std::regex(R"(triviora \d+\.\d+\.\d+( \(g[0-9a-f]{8,}(-dirty)?\))?)")))
      << r.message;
}

TEST(Host_Port_Test, ParsesAndRefuses) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    int port;
  };
  const Case cases[] = {
      {"127.0.0.1:40000", true, "127.0.0.1", 40000},
      {"[::1]:5", true, "::1", 5},
      {"host:0", true, "host", 0},
      {"host:65535", true, "host", 65535},
      {"host:65536", false, "", 0},
      {"host:-1", false, "", 0},
      {"host:", false, "", 0},
      {":5", false, "", 0},
      {"a:b:5", false, "", 0},
      {"[::1]5", false, "", 0},
      {"[::1", false, "", 0},
      {"host", false, "", 0},
      {"host:12a", false, "", 0},
  };
  for (const Case& c : cases) {
    app::Host_Port hp;
    std::string error;
    EXPECT_EQ(app::Host_Port::parse(c.text, hp, error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(hp.host, c.host);
      EXPECT_EQ(hp.port, c.port);
    } else {
      EXPECT_FALSE(error.empty()) << c.text;
    }
  }
}

TEST(Host_Port_Test, LoopbackHosts) {
  const struct {
    const char* host;
    bool loopback;
  } cases[] = {
      {"127.0.0.1", true}, {"127.255.0.9", true}, {"localhost", true},  {"::1", true},          {"0.0.0.0", false},
      {"::", false},       {"10.0.0.1", false},   {"128.0.0.1", false}, {"example.com", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(app::g_Is_Loopback_Host(c.host), c.loopback) << c.host;
}

}  // namespace
