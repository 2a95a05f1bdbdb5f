// Whole-file replacement and bounded reads.
#include "base/Atomic_File.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Temp_Dir.h"

namespace {

// A fresh temporary directory and the names of the files in it.
struct Scratch_Dir {
  // Must be declared before `path`: members are initialized in declaration order, and the
  // constructor reads `dir` to build `path`.
  Temp_Dir dir;
  std::string path;  // with a trailing '/'
  // If the directory could not be made, `path` stays empty, and names appended to it would land in
  // the working directory. Some tests therefore assert first that it is not empty.
  Scratch_Dir() : path(dir.ok() ? dir.path() + "/" : "") {}
  // Returns bare names in no set order. A directory that cannot be opened gives an empty list, not
  // an exception, because of the error code argument.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir.path(), ec))
      names.push_back(e.path().filename().string());
    return names;
  }
};

// A missing file reads as an empty text, so this cannot tell the two apart.
std::string Read_File_Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(AtomicFile, WritesTheWholeContentAndLeavesNoTemporaryFile) {
  Scratch_Dir dir;
  ASSERT_FALSE(dir.path.empty());
  const std::string path = dir.path + "Option.txt";
  ASSERT_TRUE(g_Write_File_Atomic(path, "\x01\x00", 2));
  // The length is given because the content includes a NUL; building the expected text from the
  // pointer alone would stop after one byte.
  EXPECT_EQ(Read_File_Bytes(path), std::string("\x01\x00", 2));
  ASSERT_TRUE(g_Write_File_Atomic(path, "abc", 3));
  EXPECT_EQ(Read_File_Bytes(path), "abc");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"Option.txt"});
}

TEST(AtomicFile, ReplacesALongerFileCompletely) {
  Scratch_Dir dir;
  const std::string path = dir.path + "f";
  // The temporary string lives until the end of the full statement, so its data stays valid during
  // the call.
  ASSERT_TRUE(g_Write_File_Atomic(path, std::string(5000, 'x').data(), 5000));
  ASSERT_TRUE(g_Write_File_Atomic(path, "y", 1));
  EXPECT_EQ(Read_File_Bytes(path), "y");
}

TEST(AtomicFile, AppliesTheRequestedMode) {
  Scratch_Dir dir;
  const std::string path = dir.path + "key";
  ASSERT_TRUE(g_Write_File_Atomic(path, "k", 1, 0600));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the nine permission bits to compare.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AtomicFile, FailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  Scratch_Dir dir;
  const std::string path = dir.path + "target";
  ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);  // a directory cannot be replaced by a file
  EXPECT_FALSE(g_Write_File_Atomic(path, "data", 4));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"target"});
  ::rmdir(path.c_str());
  // Parent directories are not created on the way, so a path below a missing one must be refused.
  EXPECT_FALSE(g_Write_File_Atomic(dir.path + "missing/dir/file", "d", 1));
  EXPECT_FALSE(g_Write_File_Atomic("", "d", 1));
}

bool Has_Temporary_File(const Scratch_Dir& dir) {
  for (const auto& name : dir.Names())
    if (name.find(".tmp.") != std::string::npos) return true;
  return false;
}

TEST(AtomicFile, AWriterKilledMidWriteLeavesNoNamedTemporaryFile) {
  Scratch_Dir dir;
  ASSERT_FALSE(dir.path.empty());
  const std::string path = dir.path + "Setting.dat";
  ASSERT_TRUE(g_Write_File_Atomic(path, "old", 3));
  // 32 MiB, or 33,554,432 bytes.
  const std::string big(32u << 20, 's');  // long enough to be killed in the middle
  // Different delays stop the child at different points. A child may also finish before the
  // signal; the later passes then start from the new content, which the check below accepts too.
  for (int delay_ms : {1, 3, 6, 10, 15}) {
    SCOPED_TRACE(delay_ms);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child leaves through _exit, so it neither returns into the test runner nor runs the
      // parent's exit handlers.
      g_Write_File_Atomic(path, big.data(), big.size());
      ::_exit(0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    ::kill(child, SIGKILL);
    // Waiting reaps the child and makes sure it has ended before the directory and the file are
    // examined.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_FALSE(Has_Temporary_File(dir));
    const std::string now = Read_File_Bytes(path);
    EXPECT_TRUE(now == "old" || now == big) << "old or new, never a mix";
  }
}

struct Stale_Case {
  const char* name;
  bool directory;
  int age_seconds;
  bool removed;
};

TEST(AtomicFile, StaleTemporaryFilesOfEarlierRunsAreRemoved) {
  Scratch_Dir dir;
  ASSERT_FALSE(dir.path.empty());
  // To be removed, an entry must be a regular file, end in ".tmp." plus exactly six letters or
  // digits, and be old enough: 120 seconds is, 0 is not.
  const Stale_Case cases[] = {
      {"Setting.dat.tmp.Ab12Cd", false, 3600, true}, {"Option.txt.tmp.xyz123", false, 120, true},
      {"Option.txt.tmp.QQQQQQ", false, 0, false},  // a write in progress elsewhere
      {"Setting.dat", false, 3600, false},           {"notes.tmp.txt", false, 3600, false},
      {"a.tmp.12345", false, 3600, false},                                                 // not six letters
      {"a.tmp.12345!", false, 3600, false},          {"d.tmp.ABCDEF", true, 3600, false},  // only files
  };
  for (const Stale_Case& c : cases) {
    const std::string p = dir.path + c.name;
    if (c.directory) {
      std::filesystem::create_directory(p);
    } else {
      std::ofstream(p) << "x";
    }
    // Set after the file is written and closed, since writing would bring the time back to the
    // present.
    std::filesystem::last_write_time(
        p, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(c.age_seconds));
  }
  EXPECT_EQ(g_Remove_Stale_Temp_Files(dir.path), 2);
  for (const Stale_Case& c : cases) EXPECT_EQ(!std::filesystem::exists(dir.path + c.name), c.removed) << c.name;
}

TEST(AtomicFile, BoundedReadNeverPassesTheCapacity) {
  Scratch_Dir dir;
  const std::string path = dir.path + "f";
  ASSERT_TRUE(g_Write_File_Atomic(path, "0123456789", 10));
  struct Case {
    size_t capacity;
    long expected;
  } cases[] = {{0, 0}, {4, 4}, {10, 10}, {64, 10}};
  for (const auto& c : cases) {
    // The extra byte is a guard that must still be '#' after the read. It also keeps the buffer
    // non-empty for capacity 0.
    std::vector<char> buf(c.capacity + 1, '#');
    EXPECT_EQ(g_Read_File_Prefix(path, buf.data(), c.capacity), c.expected);
    EXPECT_EQ(buf[c.capacity], '#') << "capacity " << c.capacity;
  }
  char b[4];
  // Failure gives -1, which stays distinct from the 0 of a read with no capacity.
  EXPECT_EQ(g_Read_File_Prefix(dir.path + "none", b, sizeof b), -1);
  EXPECT_EQ(g_Read_File_Prefix("", b, sizeof b), -1);
}

}  // namespace
