// Game_Database: the server's state in SQLite (WAL mode, prepared statements).
//
// Accounts, players, friendships, posts, push tokens, web reports and the
// admin command table live in one file "triviora.db" in the
// data directory. The game loop owns one Game_Database; the admin command
// line opens its own on the same file (WAL and a busy time-out let both work
// at once):
//
//   Game_Database db;
//   if (!db.Open(dir + "/triviora.db")) ...        // logged
//   Player_Row p;
//   if (db.Load_Player(index, p) == Db_Result::Ok) ...
//
// Every call returns Db_Result::Error on a SQLite failure (full disk, locked
// database, I/O error); the error is logged once without any bound value, and
// the caller ends what it was doing cleanly. Statements are prepared once
// and cached; SQL text never contains outside input.
#pragma once

#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Sql_Statement.h"

enum class Db_Result { Ok, Not_Found, Exists, Error };

struct Account_Row {
  int player_index = 0;
  int login_type = 0;
  std::string login_id;
  std::string pw_hash;
  std::string reset_hash;    // a mailed temporary password, or empty
  double reset_expires = 0;  // unix seconds
};

struct Player_Row {
  int player_index = 0;
  std::string nick;
  int gender = 0, age = 10, area1 = 0, area2 = 0;
  int level = 1, exp = 0, exp_needed = 100;
  int jewels = 0, money = 0, hearts = 0;
  double heart_base = 0;  // when the running refill period started (unix seconds)
  int feel = 0;
  std::string status;
  int grade = 0, wins = 0, review = 0;
  double gift_time = 0;  // last heart gift sent (unix seconds), 0 = never
  unsigned char buy_level[7] = {1, 1, 1, 1, 1, 1, 1};
  unsigned char wear[7] = {};
  long long attendance_day = 0;  // days since the epoch of the last attendance reward
};

struct Post_Row {
  int post_id = 0;
  int recipient = 0;
  int kind = 0;        // 1 game present, 2 player present, 3 friend request, 4 message, 5 notice
  int attachment = 0;  // 0 none, 1 jewels, 2 money, 3 hearts
  int amount = 0;
  int sender = 0;
  std::string sender_nick;
  std::string text;
  std::string title = "NULL";
  double created = 0;
};

struct Coupon_Row {
  std::string code;  // 8 ASCII digits
  int jewels = 0, money = 0;
  bool enabled = true;
  int uses = 0;  // players who used it (filled by List_Coupons)
};

struct Admin_Command_Row {
  int id = 0;
  std::string command;  // "grant", "present", "logout"
  std::string target;   // nickname or player index in decimal
  int money = 0, jewels = 0, hearts = 0;
  int attachment = 0, amount = 0;
  std::string text;
  std::string state;  // "pending", "done"
  std::string result;
};

class Game_Database {
 public:
  Game_Database() = default;
  ~Game_Database();
  Game_Database(const Game_Database&) = delete;
  Game_Database& operator=(const Game_Database&) = delete;

  // Opens (creating when missing) and brings the schema up. False + log.
  bool Open(const std::string& path, int busy_timeout_ms = 2000);
  void Close();
  sqlite3* Handle() { return m_Db; }

  // Transactions (BEGIN IMMEDIATE, so a writer waits for the lock up front).
  bool Begin();
  bool Commit();
  void Rollback();

  // Accounts and players.
  Db_Result Find_Account(const std::string& login_id, Account_Row& out);
  Db_Result Find_Account_By_Index(int player_index, Account_Row& out);
  // Inserts the account and its player; Exists when the id or the nick is taken
  // (`nick_taken` tells which).
  Db_Result Create_Account(const Account_Row& account, Player_Row& player, bool& nick_taken);
  Db_Result Set_Password(int player_index, const std::string& hash);
  Db_Result Set_Reset(int player_index, const std::string& hash, double expires);
  Db_Result Load_Player(int player_index, Player_Row& out);
  Db_Result Find_Player_By_Nick(const std::string& nick, int& player_index);
  Db_Result Save_Player(const Player_Row& p);  // every mutable column

  // Friendships (stored both ways).
  Db_Result Friends_Of(int player_index, std::vector<int>& out);
  Db_Result Friend_Count(int player_index, int& count);
  Db_Result Are_Friends(int a, int b, bool& yes);
  Db_Result Add_Friendship(int a, int b);
  Db_Result Remove_Friendship(int a, int b);

  // Posts.
  Db_Result Add_Post(Post_Row& post);  // sets post_id
  // A store order credited once: Exists when the order id was used before.
  Db_Result Add_Store_Order(const std::string& order_id, int player_index, int pack, int recipient, double now);
  Db_Result List_Posts(int recipient, int limit, std::vector<Post_Row>& out);
  Db_Result Count_Posts(int recipient, int& count);
  Db_Result Take_Post(int recipient, int post_id, Post_Row& out);  // reads and deletes
  Db_Result Has_Request(int from, int to, bool& yes);
  Db_Result Delete_Posts_Before(int recipient, double created);

  // Push tokens and web reports.
  Db_Result Set_Push_Token(int player_index, int platform, const std::string& token, double now);
  Db_Result Add_Report(const std::string& path, const std::string& params_json, double now);
  Db_Result Delete_Reports_Before(double received);

  // Coupon codes: each usable once per player.
  Db_Result Add_Coupon(const Coupon_Row& coupon);  // Exists when the code is taken
  Db_Result Find_Coupon(const std::string& code, Coupon_Row& out);
  Db_Result List_Coupons(std::vector<Coupon_Row>& out);
  Db_Result Disable_Coupon(const std::string& code);  // Not_Found for an unknown code
  // Records the player's use inside the caller's transaction; Exists when the
  // player used the code before.
  Db_Result Use_Coupon(const std::string& code, int player_index, double now);

  // Admin commands.
  Db_Result Add_Admin_Command(Admin_Command_Row& row);  // sets id
  Db_Result Pending_Admin_Commands(std::vector<Admin_Command_Row>& out);
  // Marks a pending command done (inside the caller's transaction, before it
  // is applied); Not_Found when someone else took it first.
  Db_Result Claim_Admin_Command(int id, const std::string& result);
  Db_Result Set_Admin_Result(int id, const std::string& result);
  Db_Result Load_Admin_Command(int id, Admin_Command_Row& out);

 private:
  Sql_Statement* Q(const char* sql);  // cached and reset; nullptr if it cannot be prepared
  Db_Result Fail(const char* what);
  bool Exec(const char* sql);
  bool Drop_Outbox();

  sqlite3* m_Db = nullptr;
  std::map<const char*, std::unique_ptr<Sql_Statement>> m_Cache;
};
