/*
 * Wraps one SQLite statement from prepare to finalize. A caller binds values, steps through the
 * rows while reading columns, then resets before the next use. A failed prepare leaves a null
 * statement, which stepping reports as SQLITE_MISUSE.
 */
#include "Sql_Statement.h"

#include <cstring>

#include "base/Game_Log.h"

Sql_Statement::Sql_Statement(sqlite3* db, const char* sql) {
  if (sqlite3_prepare_v2(db, sql, -1, &m_Stmt, nullptr) != SQLITE_OK) {
    g_Log("database: cannot prepare a statement: %s", sqlite3_errmsg(db));
    m_Stmt = nullptr;
  }
}

Sql_Statement::~Sql_Statement() { sqlite3_finalize(m_Stmt); }

void Sql_Statement::Bind(int i, int v) { sqlite3_bind_int(m_Stmt, i, v); }
void Sql_Statement::Bind(int i, long long v) { sqlite3_bind_int64(m_Stmt, i, v); }
void Sql_Statement::Bind(int i, double v) { sqlite3_bind_double(m_Stmt, i, v); }
// SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before Step.
void Sql_Statement::Bind(int i, std::string_view text) {
  sqlite3_bind_text(m_Stmt, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}
void Sql_Statement::Bind_Blob(int i, const void* data, int size) {
  sqlite3_bind_blob(m_Stmt, i, data, size, SQLITE_TRANSIENT);
}
void Sql_Statement::Bind_Null(int i) { sqlite3_bind_null(m_Stmt, i); }

int Sql_Statement::Step() { return m_Stmt ? sqlite3_step(m_Stmt) : SQLITE_MISUSE; }

bool Sql_Statement::Run() {
  int rc = Step();
  while (rc == SQLITE_ROW) rc = Step();
  return rc == SQLITE_DONE;
}

// sqlite3_reset keeps the bound values, so they are cleared separately; a parameter not bound
// again is then NULL.
void Sql_Statement::Reset() {
  if (m_Stmt == nullptr) return;
  sqlite3_reset(m_Stmt);
  sqlite3_clear_bindings(m_Stmt);
}

int Sql_Statement::Int(int col) const { return sqlite3_column_int(m_Stmt, col); }
long long Sql_Statement::Int64(int col) const { return sqlite3_column_int64(m_Stmt, col); }
double Sql_Statement::Real(int col) const { return sqlite3_column_double(m_Stmt, col); }

// A NULL column reads as an empty string. The length comes from SQLite, so embedded zero bytes
// survive.
std::string Sql_Statement::Text(int col) const {
  const unsigned char* t = sqlite3_column_text(m_Stmt, col);
  if (t == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(m_Stmt, col)));
}

// With size 16, a 10-byte blob leaves 6 zero bytes, a 20-byte one is cut, and NULL gives all
// zeros.
void Sql_Statement::Blob(int col, void* out, int size) const {
  std::memset(out, 0, static_cast<std::size_t>(size));
  const void* b = sqlite3_column_blob(m_Stmt, col);
  const int n = sqlite3_column_bytes(m_Stmt, col);
  if (b != nullptr && n > 0) std::memcpy(out, b, static_cast<std::size_t>(n < size ? n : size));
}
