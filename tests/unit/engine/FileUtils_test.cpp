#include "engine/FileUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/File_Path.h"
#include "support/Temp_Dir.h"

namespace fs = std::filesystem;

namespace {

class FileUtilsTest : public ::testing::Test {
 protected:
  // The paths are process-wide: each test starts with none and leaves them
  // as it found them.
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    auto& fu = engine::FileUtils::instance();
    savedSearch_ = fu.searchPaths();
    savedWritable_ = fu.writablePath();
    fu.clearSearchPaths();
  }
  void TearDown() override {
    auto& fu = engine::FileUtils::instance();
    fu.clearSearchPaths();
    for (const auto& p : savedSearch_) fu.addSearchPath(p);
    if (!savedWritable_.empty()) fu.setWritablePath(savedWritable_);
  }
  std::string write(const std::string& rel, const std::string& bytes) { return dir_.write(rel, bytes); }
  Temp_Dir dir_;
  std::string root_ = dir_.path();
  std::vector<std::string> savedSearch_;
  std::string savedWritable_;
};

TEST_F(FileUtilsTest, SetWritablePathCreatesDirectoryAndSetsDataDir) {
  auto& fu = engine::FileUtils::instance();
  std::string dir = root_ + "/a/b/files";
  EXPECT_TRUE(fu.setWritablePath(dir));
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_EQ(fu.writablePath(), dir + "/");
  EXPECT_EQ(g_Get_Data_Dir(), dir + "/");
  EXPECT_EQ(g_Get_File_Path("Option.txt"), dir + "/Option.txt");
}

TEST_F(FileUtilsTest, SetWritablePathKeepsTheDirectoryPrivateAndClearsStaleTemporaryFiles) {
  const std::string dir = root_ + "/shared";
  fs::create_directories(dir);
  fs::permissions(dir, fs::perms::all);
  // A crash of an earlier run left a temporary file an hour ago.
  const std::string stale = dir + "/Setting.dat.tmp.Ab12Cd";
  std::ofstream(stale) << "copy";
  fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
  ASSERT_TRUE(engine::FileUtils::instance().setWritablePath(dir));
  EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_FALSE(fs::exists(stale));
}

TEST_F(FileUtilsTest, SetWritablePathReportsADirectoryThatCannotBeMade) {
  std::string blocker = write("plain_file", "x");
  EXPECT_FALSE(engine::FileUtils::instance().setWritablePath(blocker + "/sub"));
}

TEST_F(FileUtilsTest, EmptyWritablePathIsRefusedAndChangesNothing) {
  auto& fu = engine::FileUtils::instance();
  ASSERT_TRUE(fu.setWritablePath(root_));
  EXPECT_FALSE(fu.setWritablePath(""));
  EXPECT_EQ(fu.writablePath(), root_ + "/");
  EXPECT_EQ(g_Get_Data_Dir(), root_ + "/");
}

TEST_F(FileUtilsTest, FullPathLooksInWritablePathFirstThenSearchPathsInOrder) {
  auto& fu = engine::FileUtils::instance();
  fu.setWritablePath(root_ + "/data");
  fu.addSearchPath(root_ + "/assets1");
  fu.addSearchPath(root_ + "/assets2/");
  write("data/both.txt", "d");
  write("assets1/both.txt", "a1");
  write("assets1/first.png", "a1");
  write("assets2/first.png", "a2");
  write("assets2/second.wav", "a2");
  write("assets2/fonts/sub.ttf", "a2");
  fs::create_directories(root_ + "/assets1/folder");
  std::string absolute = write("elsewhere/abs.txt", "x");

  struct Case {
    std::string name;
    std::string expected;  // "" = not found
  } cases[] = {
      {"both.txt", root_ + "/data/both.txt"},
      {"first.png", root_ + "/assets1/first.png"},
      {"second.wav", root_ + "/assets2/second.wav"},
      {"fonts/sub.ttf", root_ + "/assets2/fonts/sub.ttf"},
      {"missing.txt", ""},
      {"", ""},
      {"folder", ""},  // a directory is not a file
      {"../elsewhere/abs.txt", ""},
      {"fonts/../../elsewhere/abs.txt", ""},
      {absolute, absolute},
      {root_ + "/elsewhere/none.txt", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fu.fullPathForFilename(c.name), c.expected) << "name: " << c.name;
  }
}

TEST_F(FileUtilsTest, AddSearchPathIgnoresEmptyAndRepeatedDirectories) {
  auto& fu = engine::FileUtils::instance();
  fu.addSearchPath("");
  fu.addSearchPath(root_ + "/x");
  fu.addSearchPath(root_ + "/x/");
  fu.addSearchPath(root_ + "/y");
  ASSERT_EQ(fu.searchPaths().size(), 2u);
  EXPECT_EQ(fu.searchPaths()[0], root_ + "/x/");
  EXPECT_EQ(fu.searchPaths()[1], root_ + "/y/");
}

TEST_F(FileUtilsTest, ReadFileReturnsExactBytesAndRefusesNonFiles) {
  auto& fu = engine::FileUtils::instance();
  std::string bytes("a\0b\xff\n\r\nend", 10);
  std::string path = write("bin.dat", bytes);
  std::string empty = write("empty.dat", "");

  auto got = fu.readFile(path);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, bytes);
  auto none = fu.readFile(empty);
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());
  EXPECT_FALSE(fu.readFile(root_ + "/missing.dat").has_value());
  EXPECT_FALSE(fu.readFile(root_).has_value());
  EXPECT_FALSE(fu.readFile("").has_value());
}

TEST_F(FileUtilsTest, IsFileExistOnlyForRegularFiles) {
  auto& fu = engine::FileUtils::instance();
  std::string file = write("f.txt", "1");
  EXPECT_TRUE(fu.isFileExist(file));
  EXPECT_FALSE(fu.isFileExist(root_));
  EXPECT_FALSE(fu.isFileExist(root_ + "/nope"));
  EXPECT_FALSE(fu.isFileExist(""));
}

}  // namespace
