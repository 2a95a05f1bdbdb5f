// The server's data directory and database files are its user's alone, new
// or left open by an earlier version.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Server_Fixture.h"

namespace {

namespace fs = std::filesystem;

// Runs the server on a new directory, or on one whose modes were widened between two runs, then
// reads the modes back from the file system. The shared check needs a running server that has
// already stored a player.
class Data_Dir_Test : public Server_Fixture {
 protected:
  // The mask keeps the set-id and sticky bits, so a stray one fails the comparison too.
  static fs::perms Mode(const std::string& path) { return fs::status(path).permissions() & fs::perms::all; }
  void Expect_Private() {
    const std::string d = dir.path() + "/server";
    EXPECT_EQ(Mode(d), fs::perms::owner_all);
    for (const char* f : {"/triviora.db", "/triviora.db-wal", "/triviora.db-shm"}) {
      ASSERT_TRUE(fs::exists(d + f)) << f;
      EXPECT_EQ(Mode(d + f), fs::perms::owner_read | fs::perms::owner_write) << f;
    }
  }
};

// Under umask 022 plain creation would give 0755 and 0644, so the narrower modes must come from
// the server.
TEST_F(Data_Dir_Test, ANewDirectoryAndItsDatabaseAreTheOwnersOnly) {
  ::umask(022);
  Start();
  auto p = Player("Pribadi");  // a write, so the WAL files exist
  Expect_Private();
}

TEST_F(Data_Dir_Test, AnOpenDirectoryFromAnEarlierRunIsTightened) {
  Start();
  auto p = Player("Lama");
  p.reset();
  server.stop();
  const std::string d = dir.path() + "/server";
  fs::permissions(d, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                         fs::perms::others_exec);
  fs::permissions(d + "/triviora.db",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  Start();
  auto again = Player("Baru");
  Expect_Private();
}

}  // namespace
