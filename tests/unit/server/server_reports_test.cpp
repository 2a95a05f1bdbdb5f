// Web reports that arrive over the server's HTTP side end up in the
// database through the game loop, at most so many per address and hour, and
// old ones are deleted.
#include <gtest/gtest.h>

#include <httplib.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "Server_Fixture.h"

namespace {

using namespace std::chrono_literals;

// Sends GET requests to the server's HTTP port, then reads the reports table straight from the
// server's SQLite file through a connection of its own. A request is answered over HTTP while its
// row is awaited separately, so the tests look at the table repeatedly instead of once. Each test
// calls Start itself, with its own rules where a limit matters.
class Report_Test : public Server_Fixture {
 protected:
  std::string Db_Path() { return dir.path() + "/server/triviora.db"; }
  // Rows of the reports table once the game loop has stored what arrived.
  int Stored_Reports() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(Db_Path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return -1;
    // The running server writes to the same file; a locked database is retried for up to 2 s
    // instead of failing at once.
    sqlite3_busy_timeout(db, 2000);
    // Unequal start values force a first look. Counts of 20, 50, 50 end the loop at the third; a
    // query that fails on the first look leaves -1 and returns it, which matches no expected
    // count.
    int rows = -1, last = -2;
    // Stored within a few loop turns; settled when two looks agree.
    while (rows != last) {
      last = rows;
      std::this_thread::sleep_for(100ms);
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM reports", -1, &st, nullptr) == SQLITE_OK &&
          sqlite3_step(st) == SQLITE_ROW) {
        rows = sqlite3_column_int(st, 0);
      }
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
  }
};

TEST_F(Report_Test, BannerReportIsStoredWithItsParameters) {
  Start();
  httplib::Client http("127.0.0.1", server.http_port());
  auto res = http.Get("/gcm/gcm_banner.php?Player_Index=7&Banner=3");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir.path() + "/server/triviora.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  std::string path, params;
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (path.empty() && std::chrono::steady_clock::now() < deadline) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT path, params FROM reports", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
      // The text belongs to the statement, so it is copied into the strings before
      // sqlite3_finalize.
      path = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      params = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    }
    sqlite3_finalize(st);
    if (path.empty()) std::this_thread::sleep_for(10ms);
  }
  sqlite3_close(db);
  EXPECT_EQ(path, "/gcm/gcm_banner.php");
  // Keys come out in alphabetical order, not query order, and numbers stay strings.
  EXPECT_EQ(params, R"({"Banner":"3","Player_Index":"7"})");
}

TEST_F(Report_Test, OneAddressStoresOnlyItsHourlyQuota) {
  Server_Config r = g_Fast_Rules();
  r.reports_per_address_per_hour = 50;
  Start(r);
  httplib::Client http("127.0.0.1", server.http_port());
  http.set_keep_alive(true);
  int ok = 0, refused = 0;
  for (int i = 0; i < 300; ++i) {
    auto res = http.Get("/gcm/gcm_banner.php?Player_Index=" + std::to_string(i) + "&Banner=" + std::string(200, 'x'));
    ASSERT_TRUE(res);
    ok += res->status == 200;
    refused += res->status == 429;
  }
  EXPECT_EQ(ok, 50);
  EXPECT_EQ(refused, 250);
  EXPECT_EQ(Stored_Reports(), 50);
  auto notice = http.Get("/Quiz/Quiz.txt");
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->status, 200) << "the rest of the HTTP side is served";
}

TEST_F(Report_Test, ReportsOlderThanKeepDaysAreDeletedAtStart) {
  Server_Config r = g_Fast_Rules();
  r.report_keep_days = 30;
  Start(r);
  // The rows are planted while the server is down, so that the second Start is the one that finds
  // them.
  server.stop();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Db_Path().c_str(), &db), SQLITE_OK);
  const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  for (const double age_days : {40.0, 31.0, 29.0, 1.0}) {
    // received counts seconds since the epoch: 31 days back is 2678400 s, past the 2592000 s of 30
    // days, while 29 days is 2505600 s.
    const std::string sql = "INSERT INTO reports (path, params, received) VALUES ('/gcm/gcm_banner.php', '{}', " +
                            std::to_string(now - age_days * 86400) + ")";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  sqlite3_close(db);
  Start(r);
  EXPECT_EQ(Stored_Reports(), 2) << "the 29- and 1-day-old reports stay";
}

}  // namespace
