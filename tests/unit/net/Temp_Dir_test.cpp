/*
 * Checks that two temporary directories alive at once have different paths, that one is open to
 * its owner alone and reads back what was written, and that leaving the inner scope deletes it
 * with its nested files.
 */
#include "support/Temp_Dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(Temp_Dir, IsPrivateUsableAndRemovedWithEverythingInIt) {
  std::string kept;
  {
    Temp_Dir a;
    Temp_Dir b;
    ASSERT_TRUE(a.ok());
    EXPECT_NE(a.path(), b.path());
    EXPECT_EQ(std::filesystem::status(a.path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    // The length 6 is needed: built from the literal alone, the string would stop at the zero byte
    // and lose it and the x.
    const std::string f = a.write("sub/dir/Option.txt", std::string("1 0\n\0x", 6));
    EXPECT_EQ(f, a.file("sub/dir/Option.txt"));
    EXPECT_TRUE(a.exists("sub/dir/Option.txt"));
    EXPECT_EQ(a.read("sub/dir/Option.txt"), std::string("1 0\n\0x", 6));
    a.write("sub/dir/Option.txt", "short");
    EXPECT_EQ(a.read("sub/dir/Option.txt"), "short");  // rewritten, not appended
    EXPECT_EQ(a.read("missing.txt"), "");
    EXPECT_FALSE(a.exists("missing.txt"));
    kept = a.path();
  }
  EXPECT_FALSE(std::filesystem::exists(kept));
}

}  // namespace
