// Sql_Statement: one prepared SQLite statement with typed binding and reading.
//
// Values always travel through sqlite3_bind_*; SQL text is a constant of the
// caller, never built from input:
//
//   Sql_Statement s(db, "SELECT money FROM players WHERE player_index = ?");
//   s.Bind(1, index);
//   if (s.Step() == SQLITE_ROW) money = s.Int(0);
//   s.Reset();                                 // ready for the next use
//
// Failures are return codes (the SQLite result); nothing throws.
#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

class Sql_Statement {
 public:
  Sql_Statement(sqlite3* db, const char* sql);
  ~Sql_Statement();
  Sql_Statement(const Sql_Statement&) = delete;
  Sql_Statement& operator=(const Sql_Statement&) = delete;

  bool Ok() const { return m_Stmt != nullptr; }

  void Bind(int i, int v);
  void Bind(int i, long long v);
  void Bind(int i, double v);
  void Bind(int i, std::string_view text);
  void Bind_Blob(int i, const void* data, int size);
  void Bind_Null(int i);

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  // Runs to the end (for statements without rows); true on SQLITE_DONE.
  bool Run();
  void Reset();

  int Int(int col) const;
  long long Int64(int col) const;
  double Real(int col) const;
  std::string Text(int col) const;
  // Copies at most `size` bytes of a blob column, zero-filling the rest.
  void Blob(int col, void* out, int size) const;

 private:
  sqlite3_stmt* m_Stmt = nullptr;
};
