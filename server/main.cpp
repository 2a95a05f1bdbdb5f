// triviora-server: the local game server on its own.
//
//   triviora-server --http-port 0 --game-port 0 --data DIR [--config rules.toml] [--bind 127.0.0.1]
//   triviora-server --version
//       prints "triviora-server http_port=P game_port=Q" once it listens, runs until SIGTERM/SIGINT
//   triviora-server admin --data DIR grant PLAYER [--money N] [--jewels N] [--hearts N]
//   triviora-server admin --data DIR present PLAYER --kind jewels|money|hearts --amount N [--text T]
//   triviora-server admin --data DIR logout PLAYER
//   triviora-server admin --data DIR coupon add CODE [--jewels N] [--money N]
//   triviora-server admin --data DIR coupon list
//   triviora-server admin --data DIR coupon disable CODE
// PLAYER is a nickname or a player index.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <map>
#include <string>

#include "Admin_Command.h"
#include "Local_Server.h"
#include "Server_Config.h"
#include "base/Game_Log.h"
#include "base/Program_Version.h"

namespace {

// Returns the process exit code: 1 when the server cannot start, 0 after a signal has stopped it.
// The calling thread only starts the server, waits and stops it, so the work in between must run
// on threads that start() sets up.
int run_server(const Local_Server_Options& options) {
  // Blocked before any thread starts, so only sigwait below sees them.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  // A new thread inherits the signal mask of its creator, so the block made here also holds in the
  // threads of the server. Were SIGTERM left open in one of them, its default action would end the
  // process before server.stop() could run.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);

  Local_Server server;
  if (!server.start(options)) {
    std::fprintf(stderr, "triviora-server: cannot start (see the log above)\n");
    return 1;
  }
  // The ports are asked of the running server, not read from options, because an option of 0 only
  // becomes a real port number once the socket is bound.
  std::printf("triviora-server http_port=%d game_port=%d\n", server.http_port(), server.game_port());
  // Output to a pipe is held back in a full buffer, so without the flush a program waiting for
  // this line would see nothing until the server ends.
  std::fflush(stdout);
  int sig = 0;
  // A signal that came in during start() is still pending and ends this wait at once, so an early
  // SIGTERM is not lost.
  sigwait(&set, &sig);
  g_Log("triviora-server: signal %d, stopping", sig);
  server.stop();
  return 0;
}

}  // namespace

// Each option writes straight into a local declared before the parse, and the branches below read
// those locals. Exit codes are 0 for success, 1 for a failed start or command, 2 for an unreadable
// rules file or no data directory, and CLI11's own code for a bad command line.
int main(int argc, char** argv) {
  CLI::App app{"Triviora local game server", "triviora-server"};
  Local_Server_Options options;
  options.http_port = 0;
  options.game_port = 0;
  app.add_option("--http-port", options.http_port, "HTTP port (0: a free port)")->check(CLI::Range(0, 65535));
  app.add_option("--game-port", options.game_port, "game port (0: a free port)")->check(CLI::Range(0, 65535));
  // Not marked required: CLI11 would then demand it before the admin subcommand too, which has its
  // own --data. The server path tests for an empty value itself.
  app.add_option("--data", options.data_dir, "data directory (database and state)");
  app.add_option("--config", options.config_file, "TOML game rules")->check(CLI::ExistingFile);
  app.add_option("--bind", options.bind_host, "IPv4 address to listen on (default 127.0.0.1)");
  app.set_version_flag("--version", "triviora-server " + g_Program_Version(), "print the version and exit");

  Admin_Request req;
  std::string config_file;
  std::string kind;
  CLI::App* admin = app.add_subcommand("admin", "change a player on a data directory (server running or not)");
  admin->add_option("--data", req.data_dir, "data directory")->required();
  admin->add_option("--config", config_file, "TOML game rules")->check(CLI::ExistingFile);
  admin->add_option("--wait", req.wait_seconds, "seconds to wait for a running server")->check(CLI::Range(0.0, 60.0));
  // Exactly one subcommand is accepted, so grant, present and logout can all bind the same
  // req.target without overwriting each other.
  admin->require_subcommand(1);
  CLI::App* grant = admin->add_subcommand("grant", "add money, jewels and hearts");
  grant->add_option("player", req.target, "nickname or player index")->required();
  grant->add_option("--money", req.money);
  grant->add_option("--jewels", req.jewels);
  grant->add_option("--hearts", req.hearts);
  CLI::App* present = admin->add_subcommand("present", "send a game present post");
  present->add_option("player", req.target, "nickname or player index")->required();
  // The keys must match the IsMember list below: a word accepted there but absent here would make
  // kinds.at() throw.
  const std::map<std::string, int> kinds{{"jewels", 1}, {"money", 2}, {"hearts", 3}};
  present->add_option("--kind", kind, "jewels, money or hearts")
      ->required()
      ->check(CLI::IsMember({"jewels", "money", "hearts"}));
  present->add_option("--amount", req.amount)->required()->check(CLI::Range(0, 1000000000));
  present->add_option("--text", req.text, "the post's text")->check([](const std::string& t) {
    return t.size() > 255 ? std::string("at most 255 bytes") : std::string();
  });
  CLI::App* logout = admin->add_subcommand("logout", "log an online player out");
  logout->add_option("player", req.target, "nickname or player index")->required();
  Coupon_Request coupon;
  CLI::App* coupons = admin->add_subcommand("coupon", "add, list or disable coupon codes");
  coupons->require_subcommand(1);
  CLI::App* coupon_add = coupons->add_subcommand("add", "a new code of 8 digits with its reward");
  coupon_add->add_option("code", coupon.code, "8 digits")->required();
  coupon_add->add_option("--jewels", coupon.jewels)->check(CLI::Range(0, 1000000000));
  coupon_add->add_option("--money", coupon.money)->check(CLI::Range(0, 1000000000));
  CLI::App* coupon_list = coupons->add_subcommand("list", "every code with its reward and uses");
  CLI::App* coupon_disable = coupons->add_subcommand("disable", "stop accepting a code");
  coupon_disable->add_option("code", coupon.code, "8 digits")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version requests also arrive here as exceptions; exit() prints their text and
    // returns 0 for them.
    return app.exit(e);
  }

  if (admin->parsed()) {
    Server_Config config;
    std::string error;
    if (!config_file.empty() && !g_Load_Server_Config(config_file, config, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    if (grant->parsed()) req.command = "grant";
    if (present->parsed()) {
      req.command = "present";
      req.attachment = kinds.at(kind);
    }
    if (logout->parsed()) req.command = "logout";
    std::string message;
    if (coupons->parsed()) {
      coupon.data_dir = req.data_dir;
      coupon.action = coupon_add->parsed() ? "add" : coupon_list->parsed() ? "list" : "disable";
      const bool ok = g_Run_Coupon_Command(coupon, message);
      std::printf("%s\n", message.c_str());
      return ok ? 0 : 1;
    }
    const bool ok = g_Run_Admin_Command(req, config, message);
    std::printf("%s\n", message.c_str());
    return ok ? 0 : 1;
  }
  if (options.data_dir.empty()) {
    std::fprintf(stderr, "triviora-server: --data DIR is required\n");
    return 2;
  }
  return run_server(options);
}
