// Web reports that arrive over the server's HTTP side end up in the
// database through the game loop.
#include <gtest/gtest.h>

#include <httplib.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "Server_Fixture.h"

namespace {

using namespace std::chrono_literals;

class Report_Test : public Server_Fixture {};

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
      path = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      params = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    }
    sqlite3_finalize(st);
    if (path.empty()) std::this_thread::sleep_for(10ms);
  }
  sqlite3_close(db);
  EXPECT_EQ(path, "/gcm/gcm_banner.php");
  EXPECT_EQ(params, R"({"Banner":"3","Player_Index":"7"})");
}

}  // namespace
