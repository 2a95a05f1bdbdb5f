// Server_Config: the game rules and tunables of the local game server.
//
// Every value has a default that makes a playable server; a TOML file may
// override any of them (unknown keys are logged and ignored, a value of the
// wrong type or out of range makes loading fail with a message naming it):
//
//   Server_Config cfg;                       // defaults
//   std::string error;
//   if (!g_Load_Server_Config("rules.toml", cfg, error)) { g_Log("%s", error.c_str()); ... }
//
// Keys (all optional; a table per group):
//   [player]   start_money, start_jewels, start_hearts, max_hearts,
//              heart_refill_seconds, heart_gift_seconds, heart_gift_amount,
//              message_heart_cost, friend_request_money, start_exp_needed
//   [ox]       question_seconds, answer_seconds, room_capacity, entry_hearts,
//              questions_per_game, gold_per_step, continue_jewels, exp_per_right,
//              max_rooms, bots_until_players, bot_right_percent, questions_file
//   [quiz]     entry_hearts, questions_per_game, question_seconds, answer_seconds,
//              points_per_right, gold_per_right, win_gold, exp_per_right,
//              bots_until_players, bot_join_seconds, bot_right_percent,
//              couple_cooldown_seconds, couple_confirm_seconds, questions_file
//   [event]    attendance_jewels, review_jewels, coupon_switch, jewel_bonus_percent,
//              coupon_tries_per_hour
//   [login]    notices = ["...", ...], settings_word, max_players,
//              google_password_marker, facebook_password_marker
//   [shop]     money_amount, money_price, heart_amount, heart_price,
//              jewel_amount, jewel_price   (arrays of 6)
//   [network]  alive_check_seconds, idle_close_seconds, output_limit_bytes,
//              admin_poll_seconds, max_connections, max_connections_per_address,
//              login_deadline_seconds
//   [security] password_ops_limit, password_mem_limit, hash_threads,
//              searches_per_address_per_hour, searches_per_account_per_hour,
//              hashes_per_address_per_minute, hashes_per_account_per_minute,
//              hashes_queued_per_address, login_failures_before_lockout,
//              login_lockout_seconds
//   [store]    key   (64 hex digits: the key the store's receipts are signed
//              with; secret; empty = no store, every receipt is refused)
//   [post]     keep_days
//   [report]   per_address_per_hour, keep_days
#pragma once

#include <array>
#include <string>
#include <vector>

inline constexpr int SHOP_PACKS = 6;

struct Shop_Row {
  int money_amount = 0;   // money pack: amount of money
  int money_price = 0;    //             price in jewels
  int heart_amount = 0;   // heart pack: number of hearts
  int heart_price = 0;    //             price in jewels
  int jewel_amount = 0;   // jewel pack sold by the store
  float jewel_price = 0;  //             price in rupiah
};

struct Server_Config {
  // Balances of a new player and the heart economy.
  int start_money = 1000;
  int start_jewels = 10;
  int start_hearts = 5;
  int max_hearts = 5;
  double heart_refill_seconds = 600;  // one heart per period while below max_hearts
  double heart_gift_seconds = 3600;   // cool-down between two heart gifts of one player
  int heart_gift_amount = 1;          // hearts in a gift post
  int message_heart_cost = 1;         // a written message costs this many hearts
  int friend_request_money = 10;      // a friend request from a profile costs money
  int start_exp_needed = 100;

  // OX rooms (the times and the capacity are also sent at login).
  int ox_question_seconds = 10;
  int ox_answer_seconds = 5;
  int ox_room_capacity = 10;
  int ox_entry_hearts = 1;         // hearts a player pays to enter a room
  int ox_questions_per_game = 65;  // a game ends after this many (or when the bank runs out): 65 right is the top grade
  int ox_gold_per_step = 100;      // a streak of n right answers is worth gold_per_step * n(n+1)/2
  int ox_continue_jewels = 1;      // continuing costs this per started 5 steps of the streak kept
  int ox_exp_per_right = 10;       // experience for a right answer
  int ox_max_rooms = 100;          // rooms that may exist at once; creating more is refused
  int ox_bots_until_players = 0;   // bots are seated while a room has fewer players than this
  int ox_bot_right_percent = 70;   // chance that a bot walks to the right side
  std::string ox_questions_file;   // true/false questions; empty: content/ox_questions.txt

  // Multiple-choice rooms (team and single play; the scoring is Quiz_Game's).
  int quiz_entry_hearts = 1;  // hearts a player pays to enter (a team pair: each)
  int quiz_questions_per_game = 10;
  int quiz_question_seconds = 10;            // to choose an answer
  int quiz_answer_seconds = 4;               // the answer and the scores are shown this long
  int quiz_points_per_right = 10;            // a right answer scores this plus the whole seconds left
  int quiz_gold_per_right = 20;              // gold for each right answer of a game
  int quiz_win_gold = 100;                   // gold the winners get on top
  int quiz_exp_per_right = 10;               // experience for a right answer
  int quiz_bots_until_players = 0;           // bots are seated while a room has fewer players than this
  double quiz_bot_join_seconds = 2;          // a waiting room gets its bots this long after a player sat down
  int quiz_bot_right_percent = 60;           // chance that a bot chooses the right answer
  double quiz_couple_cooldown_seconds = 30;  // between two team-play requests of one player
  double quiz_couple_confirm_seconds = 20;   // a team-play request not completed by then is dropped
  std::string quiz_questions_file;           // multiple-choice questions; empty: content/quiz_questions.txt

  // Event values of the login reply.
  int attendance_jewels = 1;  // credited at the first login of a day
  int review_jewels = 10;
  int coupon_switch = 1;
  int jewel_bonus_percent = 0;
  int coupon_tries_per_hour = 10;  // coupon messages a player may send in an hour

  // Login.
  std::vector<std::string> notices{"Selamat datang di Triviora!"};
  int settings_word = 0;
  int max_players = 500;  // logins beyond it get "server full"
  // The social logins' password markers: the client's settings of the same name.
  std::string google_password_marker = "TRIVIORA_GOOGLE_LOGIN";
  std::string facebook_password_marker = "TRIVIORA_FACEBOOK_LOGIN";

  std::array<Shop_Row, SHOP_PACKS> shop{{
      {1000, 1, 1, 1, 10, 11000},
      {3000, 3, 3, 3, 30, 17000},
      {5000, 5, 5, 5, 50, 28000},
      {10000, 9, 10, 9, 100, 55000},
      {30000, 25, 30, 25, 300, 169000},
      {50000, 40, 50, 40, 500, 279000},
  }};

  // Connections.
  double alive_check_seconds = 30;      // quiet this long: PT_SC_ALIVE_CHECK
  double idle_close_seconds = 90;       // silent this long: closed
  int output_limit_bytes = 256 * 1024;  // unsent bytes per connection before it is closed
  double admin_poll_seconds = 0.2;
  int max_connections = 1024;            // beyond it a new connection is closed at once
  int max_connections_per_address = 64;  // one address cannot take every slot
  double login_deadline_seconds = 600;  // a connection not logged in by then is closed (room for a slow character form)

  // libsodium crypto_pwhash_str cost; the defaults are the interactive limits.
  unsigned long long password_ops_limit = 2;         // crypto_pwhash_OPSLIMIT_INTERACTIVE
  unsigned long long password_mem_limit = 67108864;  // crypto_pwhash_MEMLIMIT_INTERACTIVE
  int hash_threads = 2;                              // password hashing runs on these, off the game loop
  // Password and e-mail searches need no login; beyond these they are refused (result 1).
  int searches_per_address_per_hour = 10;
  int searches_per_account_per_hour = 3;  // per e-mail address or character name searched
  // Password checks (logins, account checks, new accounts) beyond these are
  // refused without a hash: as a wrong password, or as a refused new account.
  int hashes_per_address_per_minute = 120;
  int hashes_per_account_per_minute = 20;
  int hashes_queued_per_address = 4;      // waiting or running at once
  int login_failures_before_lockout = 8;  // wrong passwords within login_lockout_seconds ...
  double login_lockout_seconds = 60;      // ... lock the account until that time from the first has passed

  // The desktop store's receipt key (the client's store_key setting); secret.
  std::string store_key;

  int post_keep_days = 7;

  // Web reports (anonymous HTTP requests that each store a row).
  int reports_per_address_per_hour = 120;  // beyond it an address's reports are refused (429)
  int report_keep_days = 30;               // older reports are deleted
};

// Reads `path` over the defaults already in `cfg`. False with `error` set when
// the file cannot be read or a value is invalid; `cfg` is then unchanged.
bool g_Load_Server_Config(const std::string& path, Server_Config& cfg, std::string& error);
// The same from TOML text (tests).
bool g_Parse_Server_Config(const std::string& text, Server_Config& cfg, std::string& error);
