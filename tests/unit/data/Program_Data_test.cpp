// Where the programs find their read-only data: beside an installed program,
// else in the build tree.
#include "base/Program_Data.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/Temp_Dir.h"

namespace {

namespace fs = std::filesystem;

TEST(Program_Data_Test, InstalledCopyWinsOverTheBuildTree) {
  Temp_Dir dir;
  ASSERT_TRUE(dir.ok());
  const fs::path root(dir.path());
  // An installed prefix (bin/ and share/triviora/ with assets and server content)
  // and a build tree whose program sits in src/app.
  fs::create_directories(root / "prefix/bin");
  fs::create_directories(root / "prefix/share/triviora/assets");
  fs::create_directories(root / "prefix/share/triviora/server/patch");
  fs::create_directories(root / "build/src/app");
  fs::create_directories(root / "build/assets");
  const std::string built = (root / "build/assets").string();

  struct Case {
    const char* program_dir;  // relative to the temporary directory; "" for unknown
    const char* part;
    std::string expected;
  };
  const Case cases[] = {
      {"prefix/bin", "assets", (root / "prefix/share/triviora/assets").string()},
      {"prefix/bin", "server/patch", (root / "prefix/share/triviora/server/patch").string()},
      {"prefix/bin/", "assets", (root / "prefix/share/triviora/assets").string()},
      // Installed, but without this part: the build tree's copy.
      {"prefix/bin", "server/profile", "/build/server/profile"},
      // Run from the build tree: nothing installed beside it.
      {"build/src/app", "assets", built},
      {"", "assets", built},
  };
  for (const Case& c : cases) {
    const fs::path program_dir = *c.program_dir ? root / c.program_dir : fs::path();
    const std::string build_dir = std::string(c.part) == "assets" ? built : "/build/" + std::string(c.part);
    EXPECT_EQ(g_Find_Program_Data(program_dir, c.part, build_dir), c.expected) << c.program_dir << " " << c.part;
  }
}

TEST(Program_Data_Test, InstalledRootIsShareOfThePrefix) {
  EXPECT_EQ(g_Installed_Data_Root("/opt/triviora/bin"), fs::path("/opt/triviora/share/triviora"));
  EXPECT_EQ(g_Installed_Data_Root(""), fs::path());
}

TEST(Program_Data_Test, ThisProgramsFolderIsKnown) {
  const fs::path dir = g_Program_Dir();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(fs::is_directory(dir)) << dir;
}

}  // namespace
