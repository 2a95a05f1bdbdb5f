// Admin_Command: the `triviora-server admin` commands, run on a data
// directory whether or not a server is running on it.
//
//   Admin_Request req;
//   req.data_dir = dir;  req.command = "grant";  req.target = "Budi";  req.money = 500;
//   std::string message;
//   bool ok = g_Run_Admin_Command(req, message);   // message: "granted", "no such player", ...
//
// The command is written to the database's admin command table; a running
// server takes it within its poll period and applies it (a logout reaches an
// online player as PT_SC_LOGOUT). When nobody has taken it after `wait_seconds`
// (no server runs), the command line applies it itself. Taking a command is
// atomic, so it is applied exactly once.
#pragma once

#include <string>

struct Server_Config;

struct Admin_Request {
  std::string data_dir;
  std::string command;                    // grant | present | logout
  std::string target;                     // nickname or player index
  int money = 0, jewels = 0, hearts = 0;  // grant (may be negative)
  int attachment = 0, amount = 0;         // present: 1 jewels, 2 money, 3 hearts
  std::string text;                       // present: the post's text
  double wait_seconds = 3;
};

bool g_Run_Admin_Command(const Admin_Request& req, const Server_Config& config, std::string& message);

// Coupon codes, kept in the database's coupon table, which a running server
// reads at every coupon message (so no server needs to take these):
//
//   Coupon_Request req;
//   req.data_dir = dir;  req.action = "add";  req.code = "20261225";  req.jewels = 50;
//   g_Run_Coupon_Command(req, message);   // "coupon 20261225 added", ...
//
// add: a new code of 8 digits with its jewels and money (0 or more, not both
// 0); list: one line per code ("CODE jewels J money M uses U", "disabled"
// when it is); disable: the code is no longer accepted (its uses stay).
struct Coupon_Request {
  std::string data_dir;
  std::string action;  // add | list | disable
  std::string code;
  int jewels = 0, money = 0;
};

bool g_Run_Coupon_Command(const Coupon_Request& req, std::string& message);
