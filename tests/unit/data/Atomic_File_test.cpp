// Whole-file replacement and bounded reads.
#include "base/Atomic_File.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Temp_Dir.h"

namespace {

// A fresh temporary directory and the names of the files in it.
struct Scratch_Dir {
  Temp_Dir dir;
  std::string path;  // with a trailing '/'
  Scratch_Dir() : path(dir.ok() ? dir.path() + "/" : "") {}
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir.path(), ec))
      names.push_back(e.path().filename().string());
    return names;
  }
};

std::string Read_File_Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(AtomicFile, WritesTheWholeContentAndLeavesNoTemporaryFile) {
  Scratch_Dir dir;
  ASSERT_FALSE(dir.path.empty());
  const std::string path = dir.path + "Option.txt";
  ASSERT_TRUE(g_Write_File_Atomic(path, "\x01\x00", 2));
  EXPECT_EQ(Read_File_Bytes(path), std::string("\x01\x00", 2));
  ASSERT_TRUE(g_Write_File_Atomic(path, "abc", 3));
  EXPECT_EQ(Read_File_Bytes(path), "abc");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"Option.txt"});
}

TEST(AtomicFile, ReplacesALongerFileCompletely) {
  Scratch_Dir dir;
  const std::string path = dir.path + "f";
  ASSERT_TRUE(g_Write_File_Atomic(path, std::string(5000, 'x').data(), 5000));
  ASSERT_TRUE(g_Write_File_Atomic(path, "y", 1));
  EXPECT_EQ(Read_File_Bytes(path), "y");
}

TEST(AtomicFile, AppliesTheRequestedMode) {
  Scratch_Dir dir;
  const std::string path = dir.path + "key";
  ASSERT_TRUE(g_Write_File_Atomic(path, "k", 1, 0600));
  struct stat st{};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AtomicFile, FailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  Scratch_Dir dir;
  const std::string path = dir.path + "target";
  ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);  // a directory cannot be replaced by a file
  EXPECT_FALSE(g_Write_File_Atomic(path, "data", 4));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"target"});
  ::rmdir(path.c_str());
  EXPECT_FALSE(g_Write_File_Atomic(dir.path + "missing/dir/file", "d", 1));
  EXPECT_FALSE(g_Write_File_Atomic("", "d", 1));
}

TEST(AtomicFile, BoundedReadNeverPassesTheCapacity) {
  Scratch_Dir dir;
  const std::string path = dir.path + "f";
  ASSERT_TRUE(g_Write_File_Atomic(path, "0123456789", 10));
  struct Case { size_t capacity; long expected; } cases[] = {{0, 0}, {4, 4}, {10, 10}, {64, 10}};
  for (const auto& c : cases) {
    std::vector<char> buf(c.capacity + 1, '#');
    EXPECT_EQ(g_Read_File_Prefix(path, buf.data(), c.capacity), c.expected);
    EXPECT_EQ(buf[c.capacity], '#') << "capacity " << c.capacity;
  }
  char b[4];
  EXPECT_EQ(g_Read_File_Prefix(dir.path + "none", b, sizeof b), -1);
  EXPECT_EQ(g_Read_File_Prefix("", b, sizeof b), -1);
}

}  // namespace
