/*
 * Carries out operator commands on the database in a data directory, reporting through a text
 * message and a bool. An admin command is checked, stored as a row and polled until its state is
 * "done". If the wait runs out, this process claims the row and applies it through Game_Logic,
 * using a hub that has no connections. Coupon commands skip the row and the waiting and work
 * directly on the coupon table.
 */
#include "Admin_Command.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "Connection_Hub.h"
#include "Game_Database.h"
#include "Game_Logic.h"
#include "Server_Config.h"

namespace {

// No connections here: nobody is online for a command applied offline.
class Offline_Hub : public Connection_Hub {
 public:
  void Send(Game_Connection&, PN_Packet&) override {}
  void Close(Game_Connection&, const char*, bool) override {}
  Game_Connection* Online(int) override { return nullptr; }
  int Online_Count() const override { return 0; }
  void Set_Logged_In(Game_Connection&, int) override {}
  void Run_Slow(Game_Connection&, std::function<void()> work, std::function<Handle_Result(Game_Connection&)>) override {
    work();  // no admin command hashes; nothing to follow up without a connection
  }
};

// A result taken from a row comes back as text only, so success is judged by exact comparison.
// Text not listed here counts as success, so a new failure text must be added to this list.
bool is_failure(const std::string& result) {
  return result == "no such player" || result == "database error" || result == "unknown command";
}

}  // namespace

bool g_Run_Admin_Command(const Admin_Request& req, const Server_Config& config, std::string& message) {
  if (req.command != "grant" && req.command != "present" && req.command != "logout") {
    message = "unknown command '" + req.command + "'";
    return false;
  }
  if (req.target.empty()) {
    message = "no player given";
    return false;
  }
  // Kind 0, the request's default, passes this check along with 1 to 3.
  if (req.command == "present" && (req.attachment < 0 || req.attachment > 3 || req.amount < 0)) {
    message = "a present needs a kind (jewels, money, hearts) and an amount of 0 or more";
    return false;
  }
  const std::string path = (std::filesystem::path(req.data_dir) / "triviora.db").string();
  if (!std::filesystem::exists(path)) {
    message = "no server database in " + req.data_dir;
    return false;
  }
  Game_Database db;
  if (!db.Open(path, 5000)) {
    message = "cannot open the database";
    return false;
  }
  Admin_Command_Row row;
  row.command = req.command;
  row.target = req.target;
  row.money = req.money;
  row.jewels = req.jewels;
  row.hearts = req.hearts;
  row.attachment = req.attachment;
  row.amount = req.amount;
  row.text = req.text;
  // The polling and the claim below look the row up by row.id, which is not set here, so
  // Add_Admin_Command has to fill it in.
  if (db.Add_Admin_Command(row) != Db_Result::Ok) {
    message = "cannot write the command";
    return false;
  }

  // The wait may be fractional. With 3 seconds and a 20 ms sleep the loop polls at most about 150
  // times; with 0 or less it is skipped and the command is applied here at once.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(req.wait_seconds);
  Admin_Command_Row now;
  while (std::chrono::steady_clock::now() < deadline) {
    // A failed read does not end the wait; it is tried again on the next round.
    if (db.Load_Admin_Command(row.id, now) == Db_Result::Ok && now.state == "done") {
      message = now.result;
      return !is_failure(message);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  // No server took it: apply it here, unless a server took it just now.
  Offline_Hub hub;
  Game_Logic logic(config, db, hub);
  // Claim, effects and result share one transaction, so a failure before the commit undoes the
  // claim together with the changes.
  if (!db.Begin()) {
    message = "database busy";
    return false;
  }
  // A refused claim means the command is not applied here. The transaction is ended first, then
  // the message is taken from the row's stored result.
  if (db.Claim_Admin_Command(row.id, "") != Db_Result::Ok) {
    db.Rollback();
    if (db.Load_Admin_Command(row.id, now) == Db_Result::Ok) message = now.result;
    return !is_failure(message);
  }
  bool ok = false;
  message = logic.Apply_Admin(row, ok);
  // The result is stored before the commit, so it becomes visible together with the effects it
  // describes. If storing it fails, the commit is not attempted.
  if (db.Set_Admin_Result(row.id, message) != Db_Result::Ok || !db.Commit()) {
    db.Rollback();
    message = "database error";
    return false;
  }
  return ok;
}

bool g_Run_Coupon_Command(const Coupon_Request& req, std::string& message) {
  if (req.action != "add" && req.action != "list" && req.action != "disable") {
    message = "unknown coupon action '" + req.action + "'";
    return false;
  }
  if (req.action != "list" && !g_Is_Coupon_Code(req.code)) {
    message = "a coupon code is 8 digits";
    return false;
  }
  // Jewels 50 with money 0 passes; 0 with 0 is refused, and so is -1 with 10.
  if (req.action == "add" && (req.jewels < 0 || req.money < 0 || (req.jewels == 0 && req.money == 0))) {
    message = "a coupon gives jewels or money (0 or more each, not both 0)";
    return false;
  }
  const std::string path = (std::filesystem::path(req.data_dir) / "triviora.db").string();
  if (!std::filesystem::exists(path)) {
    message = "no server database in " + req.data_dir;
    return false;
  }
  Game_Database db;
  if (!db.Open(path, 5000)) {
    message = "cannot open the database";
    return false;
  }
  if (req.action == "add") {
    Coupon_Row row;
    row.code = req.code;
    row.jewels = req.jewels;
    row.money = req.money;
    const Db_Result r = db.Add_Coupon(row);
    message = r == Db_Result::Ok       ? "coupon " + req.code + " added"
              : r == Db_Result::Exists ? "coupon " + req.code + " exists already"
                                       : std::string("database error");
    return r == Db_Result::Ok;
  }
  if (req.action == "disable") {
    const Db_Result r = db.Disable_Coupon(req.code);
    message = r == Db_Result::Ok          ? "coupon " + req.code + " disabled"
              : r == Db_Result::Not_Found ? "no coupon " + req.code
                                          : std::string("database error");
    return r == Db_Result::Ok;
  }
  std::vector<Coupon_Row> rows;
  if (db.List_Coupons(rows) != Db_Result::Ok) {
    message = "database error";
    return false;
  }
  // The loop puts a newline before a line only when the message already has text, so leftover text
  // from the caller would end up in the list. One line reads "20261225 jewels 50 money 0 uses 3".
  message.clear();
  for (const Coupon_Row& c : rows) {
    if (!message.empty()) message += '\n';
    message += c.code + " jewels " + std::to_string(c.jewels) + " money " + std::to_string(c.money) + " uses " +
               std::to_string(c.uses) + (c.enabled ? "" : " disabled");
  }
  if (rows.empty()) message = "no coupons";
  return true;
}
