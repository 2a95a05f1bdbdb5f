// Where local files go: only plain file names are joined to the data directory.
#include "base/File_Path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Restores the data directory after a test changes it.
class FilePathTest : public ::testing::Test {
 protected:
  // The data directory is one setting for the whole program, so a test that left it changed would
  // redirect file access in the tests after it.
  void SetUp() override { m_Saved = g_Get_Data_Dir(); }
  void TearDown() override { g_Set_Data_Dir(m_Saved); }

 private:
  std::string m_Saved;
};

struct Name_Case {
  const char* name;
  bool plain;
};

// Only the exact names "." and ".." are refused as dots, so "..." and ".hidden" pass. A slash or
// backslash anywhere refuses the name, even at its end as in "dir/".
TEST_F(FilePathTest, JoinsOnlyPlainFileNames) {
  g_Set_Data_Dir("/tmp/triviora-files/");
  const Name_Case cases[] = {
      {"Text_Data.txt", true}, {"Quiz.Pac", true}, {"my file.txt", true}, {".hidden", true},
      {"...", true},           {"", false},        {".", false},          {"..", false},
      {"a/b", false},          {"../x", false},    {"..\\x", false},      {"a\\b", false},
      {"/etc/passwd", false},  {"dir/", false},    {"x/..", false},
  };
  for (const Name_Case& c : cases) {
    EXPECT_EQ(g_Is_Plain_File_Name(c.name), c.plain) << '"' << c.name << '"';
    // A refused name gives an empty string and not the bare directory, so a caller can tell the
    // refusal from a path.
    EXPECT_EQ(g_Get_File_Path(c.name), c.plain ? std::string("/tmp/triviora-files/") + c.name : "")
        << '"' << c.name << '"';
  }
}

TEST_F(FilePathTest, NullNameRefused) {
  EXPECT_FALSE(g_Is_Plain_File_Name(nullptr));
  EXPECT_EQ(g_Get_File_Path(nullptr), "");
}

TEST_F(FilePathTest, TrailingSlashAddedOnce) {
  g_Set_Data_Dir("/tmp/triviora-files");
  EXPECT_EQ(g_Get_Data_Dir(), "/tmp/triviora-files/");
  EXPECT_EQ(g_Get_File_Path("Option.txt"), "/tmp/triviora-files/Option.txt");
  g_Set_Data_Dir("/tmp/triviora-files/");
  EXPECT_EQ(g_Get_Data_Dir(), "/tmp/triviora-files/");
}

// Adding the slash to an empty string would give "/Option.txt", a file in the root directory. The
// "./" keeps it in the working directory.
TEST_F(FilePathTest, EmptyDirectoryMeansWorkingDirectoryNotRoot) {
  g_Set_Data_Dir("");
  EXPECT_EQ(g_Get_File_Path("Option.txt"), "./Option.txt");
}

}  // namespace
