/*
 * Runs the server's reads and writes as prepared SQLite statements over one connection, which Open
 * must set up first. A typical call takes a cached statement from Q, holds it in a Use, binds
 * values, steps, copies the columns into a row struct and maps SQLite's code to a Db_Result. The
 * Use resets the statement on return, so the next call finds it ready to bind again.
 * Create_Account and Add_Friendship begin and commit their own transaction and so cannot run
 * inside a caller's; the single-statement calls join whatever transaction is open.
 */
#include "Game_Database.h"

#include "base/Game_Log.h"

namespace {

// Resets the statement when the call is done, so no read stays open.
struct Use {
  // Borrowed from m_Cache, which owns it. Null when Q had nothing to give, so callers test the Use
  // before the first ->, which does no check itself.
  Sql_Statement* s;
  explicit Use(Sql_Statement* st) : s(st) {}
  ~Use() {
    if (s) s->Reset();
  }
  Sql_Statement* operator->() { return s; }
  explicit operator bool() const { return s != nullptr; }
};

// Open runs the whole list on every start, and IF NOT EXISTS makes that harmless for tables
// already there. It also means that a column added here does not reach a table that an existing
// file already has. NOCASE on login_id and nick makes both the UNIQUE rule and the = lookups
// ignore ASCII case, so "Bob" and "bob" are one nick.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS accounts ("
    " player_index INTEGER PRIMARY KEY AUTOINCREMENT,"
    " login_id TEXT NOT NULL UNIQUE COLLATE NOCASE,"
    " login_type INTEGER NOT NULL,"
    " pw_hash TEXT NOT NULL,"
    " reset_hash TEXT NOT NULL DEFAULT '',"
    " reset_expires REAL NOT NULL DEFAULT 0,"
    " created REAL NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS players ("
    " player_index INTEGER PRIMARY KEY REFERENCES accounts(player_index),"
    " nick TEXT NOT NULL UNIQUE COLLATE NOCASE,"
    " gender INTEGER, age INTEGER, area1 INTEGER, area2 INTEGER,"
    " level INTEGER, exp INTEGER, exp_needed INTEGER,"
    " jewels INTEGER, money INTEGER, hearts INTEGER, heart_base REAL,"
    " feel INTEGER, status TEXT, grade INTEGER, wins INTEGER, review INTEGER,"
    " gift_time REAL, buy_level BLOB, wear BLOB, attendance_day INTEGER)",
    "CREATE TABLE IF NOT EXISTS friends ("
    " player_index INTEGER NOT NULL, friend_index INTEGER NOT NULL,"
    " PRIMARY KEY (player_index, friend_index))",
    "CREATE TABLE IF NOT EXISTS posts ("
    " post_id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " recipient INTEGER NOT NULL, kind INTEGER, attachment INTEGER, amount INTEGER,"
    " sender INTEGER, sender_nick TEXT, text TEXT, title TEXT, created REAL)",
    "CREATE INDEX IF NOT EXISTS posts_by_recipient ON posts(recipient)",
    "CREATE TABLE IF NOT EXISTS store_orders ("
    " order_id TEXT PRIMARY KEY, player_index INTEGER, pack INTEGER, recipient INTEGER, created REAL)",
    "CREATE TABLE IF NOT EXISTS push_tokens ("
    " player_index INTEGER PRIMARY KEY, platform INTEGER, token TEXT, updated REAL)",
    "CREATE TABLE IF NOT EXISTS reports ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, path TEXT, params TEXT, received REAL)",
    "CREATE TABLE IF NOT EXISTS admin_commands ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, command TEXT NOT NULL, target TEXT NOT NULL,"
    " money INTEGER DEFAULT 0, jewels INTEGER DEFAULT 0, hearts INTEGER DEFAULT 0,"
    " attachment INTEGER DEFAULT 0, amount INTEGER DEFAULT 0, text TEXT DEFAULT '',"
    " state TEXT NOT NULL DEFAULT 'pending', result TEXT DEFAULT '', created REAL)",
    "CREATE TABLE IF NOT EXISTS coupons ("
    " code TEXT PRIMARY KEY, jewels INTEGER NOT NULL, money INTEGER NOT NULL,"
    " enabled INTEGER NOT NULL DEFAULT 1, created REAL)",
    "CREATE TABLE IF NOT EXISTS coupon_uses ("
    " code TEXT NOT NULL, player_index INTEGER NOT NULL, used REAL,"
    " PRIMARY KEY (code, player_index))",
};

// read_player takes columns by position, so this order and its indexes 0 to 21 must change
// together.
constexpr const char* kPlayerColumns =
    "player_index, nick, gender, age, area1, area2, level, exp, exp_needed, jewels, money, hearts,"
    " heart_base, feel, status, grade, wins, review, gift_time, buy_level, wear, attendance_day";

void read_player(Sql_Statement& s, Player_Row& p) {
  p.player_index = s.Int(0);
  p.nick = s.Text(1);
  p.gender = s.Int(2);
  p.age = s.Int(3);
  p.area1 = s.Int(4);
  p.area2 = s.Int(5);
  p.level = s.Int(6);
  p.exp = s.Int(7);
  p.exp_needed = s.Int(8);
  p.jewels = s.Int(9);
  p.money = s.Int(10);
  p.hearts = s.Int(11);
  p.heart_base = s.Real(12);
  p.feel = s.Int(13);
  p.status = s.Text(14);
  p.grade = s.Int(15);
  p.wins = s.Int(16);
  p.review = s.Int(17);
  p.gift_time = s.Real(18);
  // Both blobs are seven bytes, the size of the arrays in Player_Row. Create_Account and
  // Save_Player bind the same length, so a change of size has to be made in all of these places.
  s.Blob(19, p.buy_level, 7);
  s.Blob(20, p.wear, 7);
  p.attendance_day = s.Int64(21);
}

void read_post(Sql_Statement& s, Post_Row& p) {
  p.post_id = s.Int(0);
  p.recipient = s.Int(1);
  p.kind = s.Int(2);
  p.attachment = s.Int(3);
  p.amount = s.Int(4);
  p.sender = s.Int(5);
  p.sender_nick = s.Text(6);
  p.text = s.Text(7);
  p.title = s.Text(8);
  p.created = s.Real(9);
}

// The order read_post expects, with post_id at 0 and created at 9. List_Posts selects these
// columns and Take_Post returns them from its DELETE.
constexpr const char* kPostColumns =
    "post_id, recipient, kind, attachment, amount, sender, sender_nick, text, title, created";

// Pending_Admin_Commands and Load_Admin_Command each spell out their own column list; both must
// keep the order read here, from id at 0 to result at 10.
void read_admin(Sql_Statement& s, Admin_Command_Row& r) {
  r.id = s.Int(0);
  r.command = s.Text(1);
  r.target = s.Text(2);
  r.money = s.Int(3);
  r.jewels = s.Int(4);
  r.hearts = s.Int(5);
  r.attachment = s.Int(6);
  r.amount = s.Int(7);
  r.text = s.Text(8);
  r.state = s.Text(9);
  r.result = s.Text(10);
}

}  // namespace

Game_Database::~Game_Database() { Close(); }

void Game_Database::Close() {
  // The cached statements go before the connection, because sqlite3_close refuses to close while
  // prepared statements are left on it. Running Close twice is harmless: the cache is then empty
  // and m_Db null.
  m_Cache.clear();
  if (m_Db != nullptr) sqlite3_close(m_Db);
  m_Db = nullptr;
}

bool Game_Database::Exec(const char* sql) {
  char* msg = nullptr;
  if (sqlite3_exec(m_Db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
    g_Log("database: %s", msg ? msg : sqlite3_errmsg(m_Db));
    // The message is allocated by SQLite and has to be released with its own free function, which
    // accepts null.
    sqlite3_free(msg);
    return false;
  }
  return true;
}

bool Game_Database::Open(const std::string& path, int busy_timeout_ms) {
  // Opening again first drops the old connection and its statements, which belong to that
  // connection and could not run on a new one.
  Close();
  // NOMUTEX leaves out SQLite's lock on the connection, so two threads must not use this object at
  // the same time.
  if (sqlite3_open_v2(path.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    g_Log("database: cannot open %s: %s", path.c_str(), m_Db ? sqlite3_errmsg(m_Db) : "out of memory");
    // SQLite usually hands back a handle even when opening fails. It supplies the error text above
    // and still has to be closed.
    Close();
    return false;
  }
  sqlite3_busy_timeout(m_Db, busy_timeout_ms);
  // Foreign keys are off by default and set per connection. With them on, a players row needs its
  // accounts row to be there, which is why Create_Account inserts the account first.
  if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL") || !Exec("PRAGMA foreign_keys=ON")) {
    Close();
    return false;
  }
  for (const char* sql : kSchema) {
    if (!Exec(sql)) {
      Close();
      return false;
    }
  }
  if (!Drop_Outbox()) {
    Close();
    return false;
  }
  return true;
}

bool Game_Database::Drop_Outbox() {
  // Earlier versions kept mails, temporary passwords in them, in an outbox
  // table. Its pages are zeroed as it is dropped and the write-ahead log is
  // emptied, so no copy of them stays in the files.
  Use s(Q("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'outbox'"));
  // Null here means that the query could not be prepared, which makes Open fail; a missing table
  // is the separate case below and counts as success.
  if (!s) return false;
  const bool found = s->Step() == SQLITE_ROW;
  // Ends the read before the table is dropped, since SQLite refuses DROP TABLE while a statement
  // on the connection is still reading. Waiting for the Use to do it at return would be too late.
  s->Reset();
  if (!found) return true;
  // The order matters: secure_delete must be on before the drop for the freed pages to be
  // overwritten, and the checkpoint comes last so that it carries the drop into the main file
  // before cutting the log to zero length.
  if (!Exec("PRAGMA secure_delete=ON") || !Exec("DROP TABLE outbox") || !Exec("PRAGMA wal_checkpoint(TRUNCATE)"))
    return false;
  g_Log("database: the old mail outbox table was dropped");
  return true;
}

// Looks the statement up by the address of the SQL text, not by its characters, because m_Cache is
// keyed by const char*. Pass only string literals or the c_str() of a static string that is not
// changed; a temporary's address could be reused later for other text and find the wrong
// statement. Two callers that share one address also share one statement, so they must not step it
// in turns.
Sql_Statement* Game_Database::Q(const char* sql) {
  if (m_Db == nullptr) return nullptr;
  auto it = m_Cache.find(sql);
  if (it == m_Cache.end()) {
    auto st = std::make_unique<Sql_Statement>(m_Db, sql);
    // A statement that failed to prepare is not cached, so the next call with the same SQL tries
    // again.
    if (!st->Ok()) return nullptr;
    it = m_Cache.emplace(sql, std::move(st)).first;
  }
  it->second->Reset();
  return it->second.get();
}

// Logs the connection's latest error under the caller's label and returns Error, so a failing call
// can end with a single return. The label is fixed text, which keeps bound values such as hashes
// out of the log.
Db_Result Game_Database::Fail(const char* what) {
  g_Log("database: %s failed: %s (%d)", what, m_Db ? sqlite3_errmsg(m_Db) : "not open",
        m_Db ? sqlite3_extended_errcode(m_Db) : 0);
  return Db_Result::Error;
}

bool Game_Database::Begin() {
  // SQLite does not nest transactions, so this fails when one is already open. The failed call
  // leaves that outer transaction as it was.
  Use s(Q("BEGIN IMMEDIATE"));
  if (!s || !s->Run()) {
    Fail("begin");
    return false;
  }
  return true;
}

bool Game_Database::Commit() {
  Use s(Q("COMMIT"));
  if (!s || !s->Run()) {
    Fail("commit");
    // A COMMIT that fails, for example because the database is busy, can leave the transaction
    // open. Rolling back frees the connection for the next Begin, so after false nothing of the
    // transaction is kept.
    Rollback();
    return false;
  }
  return true;
}

void Game_Database::Rollback() {
  // Autocommit is off only inside a transaction, so this does nothing when SQLite has already
  // rolled back by itself after an error, or when none was begun.
  if (m_Db != nullptr && !sqlite3_get_autocommit(m_Db)) sqlite3_exec(m_Db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// ---- accounts and players ----

static void read_account(Sql_Statement& s, Account_Row& a) {
  // Columns count from 0 while bound parameters count from 1. Both account lookups select in this
  // order.
  a.player_index = s.Int(0);
  a.login_id = s.Text(1);
  a.login_type = s.Int(2);
  a.pw_hash = s.Text(3);
  a.reset_hash = s.Text(4);
  a.reset_expires = s.Real(5);
}

Db_Result Game_Database::Find_Account(const std::string& login_id, Account_Row& out) {
  Use s(
      Q("SELECT player_index, login_id, login_type, pw_hash, reset_hash, reset_expires"
        " FROM accounts WHERE login_id = ?"));
  if (!s) return Fail("find account");
  s->Bind(1, login_id);
  const int rc = s->Step();
  // No row is an ordinary answer and is not logged. `out` is written only when a row was found.
  if (rc == SQLITE_DONE) return Db_Result::Not_Found;
  if (rc != SQLITE_ROW) return Fail("find account");
  read_account(*s.s, out);
  return Db_Result::Ok;
}

Db_Result Game_Database::Find_Account_By_Index(int player_index, Account_Row& out) {
  Use s(
      Q("SELECT player_index, login_id, login_type, pw_hash, reset_hash, reset_expires"
        " FROM accounts WHERE player_index = ?"));
  if (!s) return Fail("find account");
  s->Bind(1, player_index);
  const int rc = s->Step();
  if (rc == SQLITE_DONE) return Db_Result::Not_Found;
  if (rc != SQLITE_ROW) return Fail("find account");
  read_account(*s.s, out);
  return Db_Result::Ok;
}

// Checks both names and inserts both rows in one transaction. Begin takes the write lock at once,
// so another connection cannot claim the login id or nick between the checks and the inserts. On
// Exists, nick_taken false means the login id was taken; that is checked first, so it is also the
// answer when both are taken.
Db_Result Game_Database::Create_Account(const Account_Row& account, Player_Row& player, bool& nick_taken) {
  nick_taken = false;
  if (!Begin()) return Db_Result::Error;
  {
    // The block ends the life of the Use, so this read is reset before the writes and the commit.
    // The blocks below do the same.
    Use s(Q("SELECT 1 FROM accounts WHERE login_id = ?"));
    if (!s) return Rollback(), Fail("create account");
    s->Bind(1, account.login_id);
    const int rc = s->Step();
    if (rc == SQLITE_ROW) return Rollback(), Db_Result::Exists;
    if (rc != SQLITE_DONE) return Rollback(), Fail("create account");
  }
  {
    Use s(Q("SELECT 1 FROM players WHERE nick = ?"));
    if (!s) return Rollback(), Fail("create account");
    s->Bind(1, player.nick);
    const int rc = s->Step();
    if (rc == SQLITE_ROW) {
      nick_taken = true;
      Rollback();
      return Db_Result::Exists;
    }
    if (rc != SQLITE_DONE) return Rollback(), Fail("create account");
  }
  {
    Use s(Q("INSERT INTO accounts (login_id, login_type, pw_hash, created) VALUES (?, ?, ?, ?)"));
    if (!s) return Rollback(), Fail("create account");
    s->Bind(1, account.login_id);
    s->Bind(2, account.login_type);
    s->Bind(3, account.pw_hash);
    // The account's creation time comes from the player's heart_base, so the caller has to fill
    // that in beforehand.
    s->Bind(4, player.heart_base);
    if (!s->Run()) return Rollback(), Fail("create account");
  }
  // player_index is an alias of SQLite's rowid, so the last rowid is the new account's index. It
  // must be read before the next INSERT replaces it. The caller's row receives it here, before the
  // player is stored, so it means something only if the call returns Ok.
  player.player_index = static_cast<int>(sqlite3_last_insert_rowid(m_Db));
  {
    Use s(
        Q("INSERT INTO players (player_index, nick, gender, age, area1, area2, level, exp, exp_needed,"
          " jewels, money, hearts, heart_base, feel, status, grade, wins, review, gift_time, buy_level,"
          " wear, attendance_day) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    if (!s) return Rollback(), Fail("create player");
    const Player_Row& p = player;
    s->Bind(1, p.player_index);
    s->Bind(2, p.nick);
    s->Bind(3, p.gender);
    s->Bind(4, p.age);
    s->Bind(5, p.area1);
    s->Bind(6, p.area2);
    s->Bind(7, p.level);
    s->Bind(8, p.exp);
    s->Bind(9, p.exp_needed);
    s->Bind(10, p.jewels);
    s->Bind(11, p.money);
    s->Bind(12, p.hearts);
    s->Bind(13, p.heart_base);
    s->Bind(14, p.feel);
    s->Bind(15, p.status);
    s->Bind(16, p.grade);
    s->Bind(17, p.wins);
    s->Bind(18, p.review);
    s->Bind(19, p.gift_time);
    s->Bind_Blob(20, p.buy_level, 7);
    s->Bind_Blob(21, p.wear, 7);
    s->Bind(22, p.attendance_day);
    if (!s->Run()) return Rollback(), Fail("create player");
  }
  return Commit() ? Db_Result::Ok : Db_Result::Error;
}

Db_Result Game_Database::Set_Password(int player_index, const std::string& hash) {
  // Clearing the reset columns in the same UPDATE means that a temporary password cannot outlive
  // the change to a new one.
  Use s(Q("UPDATE accounts SET pw_hash = ?, reset_hash = '', reset_expires = 0 WHERE player_index = ?"));
  if (!s) return Fail("set password");
  s->Bind(1, hash);
  s->Bind(2, player_index);
  return s->Run() ? Db_Result::Ok : Fail("set password");
}

Db_Result Game_Database::Set_Reset(int player_index, const std::string& hash, double expires) {
  // Replaces an earlier reset hash, so an account has at most one at a time. pw_hash is left
  // alone, and the expiry is only stored here; comparing it with the clock is up to the caller.
  Use s(Q("UPDATE accounts SET reset_hash = ?, reset_expires = ? WHERE player_index = ?"));
  if (!s) return Fail("set reset");
  s->Bind(1, hash);
  s->Bind(2, expires);
  s->Bind(3, player_index);
  return s->Run() ? Db_Result::Ok : Fail("set reset");
}

Db_Result Game_Database::Load_Player(int player_index, Player_Row& out) {
  // Static because Q keys its cache by address: the text is built once and its c_str() stays the
  // same for every later call.
  static const std::string sql = std::string("SELECT ") + kPlayerColumns + " FROM players WHERE player_index = ?";
  Use s(Q(sql.c_str()));
  if (!s) return Fail("load player");
  s->Bind(1, player_index);
  const int rc = s->Step();
  if (rc == SQLITE_DONE) return Db_Result::Not_Found;
  if (rc != SQLITE_ROW) return Fail("load player");
  read_player(*s.s, out);
  return Db_Result::Ok;
}

Db_Result Game_Database::Find_Player_By_Nick(const std::string& nick, int& player_index) {
  // The column's NOCASE collation applies to this comparison, so a nick typed in another case
  // still finds its player.
  Use s(Q("SELECT player_index FROM players WHERE nick = ?"));
  if (!s) return Fail("find player");
  s->Bind(1, nick);
  const int rc = s->Step();
  if (rc == SQLITE_DONE) return Db_Result::Not_Found;
  if (rc != SQLITE_ROW) return Fail("find player");
  player_index = s->Int(0);
  return Db_Result::Ok;
}

Db_Result Game_Database::Save_Player(const Player_Row& p) {
  // Leaves out nick, gender, age and both areas, so changes to those fields in the row are not
  // stored by a save.
  Use s(
      Q("UPDATE players SET level = ?, exp = ?, exp_needed = ?, jewels = ?, money = ?, hearts = ?,"
        " heart_base = ?, feel = ?, status = ?, grade = ?, wins = ?, review = ?, gift_time = ?,"
        " buy_level = ?, wear = ?, attendance_day = ? WHERE player_index = ?"));
  if (!s) return Fail("save player");
  s->Bind(1, p.level);
  s->Bind(2, p.exp);
  s->Bind(3, p.exp_needed);
  s->Bind(4, p.jewels);
  s->Bind(5, p.money);
  s->Bind(6, p.hearts);
  s->Bind(7, p.heart_base);
  s->Bind(8, p.feel);
  s->Bind(9, p.status);
  s->Bind(10, p.grade);
  s->Bind(11, p.wins);
  s->Bind(12, p.review);
  s->Bind(13, p.gift_time);
  s->Bind_Blob(14, p.buy_level, 7);
  s->Bind_Blob(15, p.wear, 7);
  s->Bind(16, p.attendance_day);
  s->Bind(17, p.player_index);
  if (!s->Run()) return Fail("save player");
  // SQLite counts the rows matched by the UPDATE, even if the values were the same. Zero therefore
  // means that no player has this index, not that nothing differed.
  return sqlite3_changes(m_Db) > 0 ? Db_Result::Ok : Db_Result::Not_Found;
}

// ---- store orders ----

Db_Result Game_Database::Add_Store_Order(const std::string& order_id, int player_index, int pack, int recipient,
                                         double now) {
  // The primary key on order_id decides: a repeated id is ignored and changes 0 rows, which
  // becomes Exists. Check and insert are one statement, so two attempts with the same id cannot
  // both get Ok. Called inside the transaction that credits the order, the record and the credit
  // stand or fall together.
  Use s(
      Q("INSERT OR IGNORE INTO store_orders (order_id, player_index, pack, recipient, created)"
        " VALUES (?, ?, ?, ?, ?)"));
  if (!s) return Fail("store order");
  s->Bind(1, order_id);
  s->Bind(2, player_index);
  s->Bind(3, pack);
  s->Bind(4, recipient);
  s->Bind(5, now);
  if (!s->Run()) return Fail("store order");
  return sqlite3_changes(m_Db) > 0 ? Db_Result::Ok : Db_Result::Exists;
}

// ---- friends ----

Db_Result Game_Database::Friends_Of(int player_index, std::vector<int>& out) {
  out.clear();
  // The table keeps its hidden rowid beside the two-column key, and new rows normally get the
  // highest one, so friends come out in the order they were added.
  Use s(Q("SELECT friend_index FROM friends WHERE player_index = ? ORDER BY rowid"));
  if (!s) return Fail("friends");
  s->Bind(1, player_index);
  int rc;
  while ((rc = s->Step()) == SQLITE_ROW) out.push_back(s->Int(0));
  // The loop ends on the last row or on an error, and only the code tells them apart. After Error,
  // `out` may hold part of the list.
  return rc == SQLITE_DONE ? Db_Result::Ok : Fail("friends");
}

Db_Result Game_Database::Friend_Count(int player_index, int& count) {
  Use s(Q("SELECT COUNT(*) FROM friends WHERE player_index = ?"));
  if (!s) return Fail("friend count");
  s->Bind(1, player_index);
  // COUNT(*) gives one row even for a player without friends, so anything but a row is a failure
  // and there is no Not_Found case.
  if (s->Step() != SQLITE_ROW) return Fail("friend count");
  count = s->Int(0);
  return Db_Result::Ok;
}

Db_Result Game_Database::Are_Friends(int a, int b, bool& yes) {
  Use s(Q("SELECT 1 FROM friends WHERE player_index = ? AND friend_index = ?"));
  if (!s) return Fail("are friends");
  s->Bind(1, a);
  s->Bind(2, b);
  const int rc = s->Step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Fail("are friends");
  yes = rc == SQLITE_ROW;
  return Db_Result::Ok;
}

// Stores the pair in both directions, so that each player's list can be read by player_index
// alone: 5 and 9 become (5, 9) and (9, 5). The transaction prevents a one-sided friendship. Rows
// that exist already are ignored, so adding the same pair again returns Ok.
Db_Result Game_Database::Add_Friendship(int a, int b) {
  if (!Begin()) return Db_Result::Error;
  for (int i = 0; i < 2; ++i) {
    Use s(Q("INSERT OR IGNORE INTO friends (player_index, friend_index) VALUES (?, ?)"));
    if (!s) return Rollback(), Fail("add friend");
    s->Bind(1, i == 0 ? a : b);
    s->Bind(2, i == 0 ? b : a);
    if (!s->Run()) return Rollback(), Fail("add friend");
  }
  return Commit() ? Db_Result::Ok : Db_Result::Error;
}

Db_Result Game_Database::Remove_Friendship(int a, int b) {
  // The numbered parameters let two bound values serve four places. One statement removes both
  // directions together, so no transaction is needed here.
  Use s(
      Q("DELETE FROM friends WHERE (player_index = ?1 AND friend_index = ?2)"
        " OR (player_index = ?2 AND friend_index = ?1)"));
  if (!s) return Fail("remove friend");
  s->Bind(1, a);
  s->Bind(2, b);
  if (!s->Run()) return Fail("remove friend");
  return sqlite3_changes(m_Db) > 0 ? Db_Result::Ok : Db_Result::Not_Found;
}

// ---- posts ----

Db_Result Game_Database::Add_Post(Post_Row& p) {
  Use s(
      Q("INSERT INTO posts (recipient, kind, attachment, amount, sender, sender_nick, text, title, created)"
        " VALUES (?,?,?,?,?,?,?,?,?)"));
  if (!s) return Fail("add post");
  s->Bind(1, p.recipient);
  s->Bind(2, p.kind);
  s->Bind(3, p.attachment);
  s->Bind(4, p.amount);
  s->Bind(5, p.sender);
  s->Bind(6, p.sender_nick);
  s->Bind(7, p.text);
  s->Bind(8, p.title);
  s->Bind(9, p.created);
  if (!s->Run()) return Fail("add post");
  // Read straight after the insert, while the connection's last rowid is still this post's. p
  // keeps its old post_id if the insert fails.
  p.post_id = static_cast<int>(sqlite3_last_insert_rowid(m_Db));
  return Db_Result::Ok;
}

Db_Result Game_Database::List_Posts(int recipient, int limit, std::vector<Post_Row>& out) {
  out.clear();
  static const std::string sql =
      std::string("SELECT ") + kPostColumns + " FROM posts WHERE recipient = ? ORDER BY post_id LIMIT ?";
  Use s(Q(sql.c_str()));
  if (!s) return Fail("list posts");
  s->Bind(1, recipient);
  s->Bind(2, limit);
  int rc;
  while ((rc = s->Step()) == SQLITE_ROW) {
    out.emplace_back();
    read_post(*s.s, out.back());
  }
  return rc == SQLITE_DONE ? Db_Result::Ok : Fail("list posts");
}

Db_Result Game_Database::Count_Posts(int recipient, int& count) {
  Use s(Q("SELECT COUNT(*) FROM posts WHERE recipient = ?"));
  if (!s) return Fail("count posts");
  s->Bind(1, recipient);
  if (s->Step() != SQLITE_ROW) return Fail("count posts");
  count = s->Int(0);
  return Db_Result::Ok;
}

Db_Result Game_Database::Take_Post(int recipient, int post_id, Post_Row& out) {
  static const std::string sql =
      std::string("DELETE FROM posts WHERE recipient = ? AND post_id = ? RETURNING ") + kPostColumns;
  Use s(Q(sql.c_str()));
  if (!s) return Fail("take post");
  s->Bind(1, recipient);
  s->Bind(2, post_id);
  const int rc = s->Step();
  if (rc == SQLITE_DONE) return Db_Result::Not_Found;
  if (rc != SQLITE_ROW) return Fail("take post");
  // The columns are copied before the next step, because their values are no longer valid after
  // it.
  read_post(*s.s, out);
  // Steps the statement to its end, as the delete is complete only then when no outer transaction
  // is open. A caller must not use `out` unless the result is Ok, since it is already filled if
  // this step fails.
  if (s->Step() != SQLITE_DONE) return Fail("take post");
  return Db_Result::Ok;
}

Db_Result Game_Database::Has_Request(int from, int to, bool& yes) {
  // Kind 3 is a friend request. Direction counts: a request from 5 to 9 is not found when asking
  // from 9 to 5. One match is enough, so LIMIT 1 ends the search early.
  Use s(Q("SELECT 1 FROM posts WHERE kind = 3 AND sender = ? AND recipient = ? LIMIT 1"));
  if (!s) return Fail("has request");
  s->Bind(1, from);
  s->Bind(2, to);
  const int rc = s->Step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Fail("has request");
  yes = rc == SQLITE_ROW;
  return Db_Result::Ok;
}

Db_Result Game_Database::Delete_Posts_Before(int recipient, double created) {
  // The bound is exclusive: with created = 1000, a post from 999.5 goes and one from 1000 stays.
  // Having nothing to delete is still Ok.
  Use s(Q("DELETE FROM posts WHERE recipient = ? AND created < ?"));
  if (!s) return Fail("expire posts");
  s->Bind(1, recipient);
  s->Bind(2, created);
  return s->Run() ? Db_Result::Ok : Fail("expire posts");
}

// ---- tokens, reports, mail ----

Db_Result Game_Database::Set_Push_Token(int player_index, int platform, const std::string& token, double now) {
  // player_index is the primary key, so a player has one token: a new report overwrites platform,
  // token and time instead of adding a row.
  Use s(
      Q("INSERT INTO push_tokens (player_index, platform, token, updated) VALUES (?, ?, ?, ?)"
        " ON CONFLICT(player_index) DO UPDATE SET platform = excluded.platform, token = excluded.token,"
        " updated = excluded.updated"));
  if (!s) return Fail("push token");
  s->Bind(1, player_index);
  s->Bind(2, platform);
  s->Bind(3, token);
  s->Bind(4, now);
  return s->Run() ? Db_Result::Ok : Fail("push token");
}

Db_Result Game_Database::Add_Report(const std::string& path, const std::string& params_json, double now) {
  Use s(Q("INSERT INTO reports (path, params, received) VALUES (?, ?, ?)"));
  if (!s) return Fail("report");
  s->Bind(1, path);
  s->Bind(2, params_json);
  s->Bind(3, now);
  return s->Run() ? Db_Result::Ok : Fail("report");
}

Db_Result Game_Database::Delete_Reports_Before(double received) {
  // Works on the whole table, not on one path, and keeps reports received exactly at the bound.
  Use s(Q("DELETE FROM reports WHERE received < ?"));
  if (!s) return Fail("report retention");
  s->Bind(1, received);
  return s->Run() ? Db_Result::Ok : Fail("report retention");
}

// ---- admin commands ----

Db_Result Game_Database::Add_Admin_Command(Admin_Command_Row& r) {
  // The creation time is computed by SQLite. 2440587.5 is the Julian day of the Unix epoch and
  // 86400 the seconds in a day, so Julian day 2440588.5 becomes 86400 unix seconds.
  Use s(
      Q("INSERT INTO admin_commands (command, target, money, jewels, hearts, attachment, amount, text, created)"
        " VALUES (?,?,?,?,?,?,?,?, (julianday('now') - 2440587.5) * 86400.0)"));
  if (!s) return Fail("admin command");
  s->Bind(1, r.command);
  s->Bind(2, r.target);
  s->Bind(3, r.money);
  s->Bind(4, r.jewels);
  s->Bind(5, r.hearts);
  s->Bind(6, r.attachment);
  s->Bind(7, r.amount);
  s->Bind(8, r.text);
  if (!s->Run()) return Fail("admin command");
  r.id = static_cast<int>(sqlite3_last_insert_rowid(m_Db));
  // The INSERT leaves state to the column's default; this gives the caller's row the same value as
  // the stored one.
  r.state = "pending";
  return Db_Result::Ok;
}

Db_Result Game_Database::Pending_Admin_Commands(std::vector<Admin_Command_Row>& out) {
  out.clear();
  Use s(
      Q("SELECT id, command, target, money, jewels, hearts, attachment, amount, text, state, result"
        " FROM admin_commands WHERE state = 'pending' ORDER BY id LIMIT 100"));
  if (!s) return Fail("admin commands");
  int rc;
  while ((rc = s->Step()) == SQLITE_ROW) {
    out.emplace_back();
    read_admin(*s.s, out.back());
  }
  return rc == SQLITE_DONE ? Db_Result::Ok : Fail("admin commands");
}

Db_Result Game_Database::Claim_Admin_Command(int id, const std::string& result) {
  // Testing and changing the state in one UPDATE lets only one claimer succeed: the second finds
  // no pending row, changes 0 rows and gets Not_Found.
  Use s(Q("UPDATE admin_commands SET state = 'done', result = ? WHERE id = ? AND state = 'pending'"));
  if (!s) return Fail("claim admin command");
  s->Bind(1, result);
  s->Bind(2, id);
  if (!s->Run()) return Fail("claim admin command");
  return sqlite3_changes(m_Db) > 0 ? Db_Result::Ok : Db_Result::Not_Found;
}

Db_Result Game_Database::Set_Admin_Result(int id, const std::string& result) {
  // Replaces the text given at the claim and leaves the state alone. An unknown id also returns
  // Ok, as the number of changed rows is not looked at.
  Use s(Q("UPDATE admin_commands SET result = ? WHERE id = ?"));
  if (!s) return Fail("admin result");
  s->Bind(1, result);
  s->Bind(2, id);
  return s->Run() ? Db_Result::Ok : Fail("admin result");
}

Db_Result Game_Database::Load_Admin_Command(int id, Admin_Command_Row& out) {
  Use s(
      Q("SELECT id, command, target, money, jewels, hearts, attachment, amount, text, state, result"
        " FROM admin_commands WHERE id = ?"));
  if (!s) return Fail("admin command");
  s->Bind(1, id);
  const int rc = s->Step();
  if (rc == SQLITE_DONE) return Db_Result::Not_Found;
  if (rc != SQLITE_ROW) return Fail("admin command");
  read_admin(*s.s, out);
  return Db_Result::Ok;
}

// ---- coupons ----

Db_Result Game_Database::Add_Coupon(const Coupon_Row& c) {
  Use s(
      Q("INSERT OR IGNORE INTO coupons (code, jewels, money, enabled, created)"
        " VALUES (?, ?, ?, 1, (julianday('now') - 2440587.5) * 86400.0)"));
  if (!s) return Fail("add coupon");
  s->Bind(1, c.code);
  s->Bind(2, c.jewels);
  s->Bind(3, c.money);
  if (!s->Run()) return Fail("add coupon");
  return sqlite3_changes(m_Db) > 0 ? Db_Result::Ok : Db_Result::Exists;
}

Db_Result Game_Database::Find_Coupon(const std::string& code, Coupon_Row& out) {
  Use s(Q("SELECT code, jewels, money, enabled FROM coupons WHERE code = ?"));
  if (!s) return Fail("find coupon");
  s->Bind(1, code);
  const int rc = s->Step();
  if (rc == SQLITE_DONE) return Db_Result::Not_Found;
  if (rc != SQLITE_ROW) return Fail("find coupon");
  out.code = s->Text(0);
  out.jewels = s->Int(1);
  out.money = s->Int(2);
  // A disabled coupon is still found and returns Ok, so the caller has to look at `enabled`.
  // `uses` is not filled here.
  out.enabled = s->Int(3) != 0;
  return Db_Result::Ok;
}

Db_Result Game_Database::List_Coupons(std::vector<Coupon_Row>& out) {
  out.clear();
  Use s(
      Q("SELECT c.code, c.jewels, c.money, c.enabled,"
        " (SELECT COUNT(*) FROM coupon_uses u WHERE u.code = c.code) FROM coupons c ORDER BY c.code"));
  if (!s) return Fail("list coupons");
  int rc;
  while ((rc = s->Step()) == SQLITE_ROW) {
    Coupon_Row c;
    c.code = s->Text(0);
    c.jewels = s->Int(1);
    c.money = s->Int(2);
    c.enabled = s->Int(3) != 0;
    c.uses = s->Int(4);
    out.push_back(std::move(c));
  }
  return rc == SQLITE_DONE ? Db_Result::Ok : Fail("list coupons");
}

Db_Result Game_Database::Disable_Coupon(const std::string& code) {
  // The row and its recorded uses are kept. Disabling a coupon twice returns Ok both times, since
  // the row still matches.
  Use s(Q("UPDATE coupons SET enabled = 0 WHERE code = ?"));
  if (!s) return Fail("disable coupon");
  s->Bind(1, code);
  if (!s->Run()) return Fail("disable coupon");
  return sqlite3_changes(m_Db) > 0 ? Db_Result::Ok : Db_Result::Not_Found;
}

Db_Result Game_Database::Use_Coupon(const std::string& code, int player_index, double now) {
  // The key on code and player together allows one use per player while others can still use the
  // same code. Whether the coupon exists and is enabled is not checked here, so the caller looks
  // it up with Find_Coupon first.
  Use s(Q("INSERT OR IGNORE INTO coupon_uses (code, player_index, used) VALUES (?, ?, ?)"));
  if (!s) return Fail("use coupon");
  s->Bind(1, code);
  s->Bind(2, player_index);
  s->Bind(3, now);
  if (!s->Run()) return Fail("use coupon");
  return sqlite3_changes(m_Db) > 0 ? Db_Result::Ok : Db_Result::Exists;
}
