/*
 * Checks that g_Log sends each line to stderr and, while engine::Log is initialised, also to
 * client.log in the chosen directory. The sink is shared by the whole process, so each test
 * installs it with init() and the fixture removes it afterwards. Results are read back from the
 * captured stderr and from the file itself, covering appending, switching directory, a failed open
 * and several threads writing at once.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/Game_Log.h"
#include "support/Temp_Dir.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.ok()); }
  // Takes the sink down while dir_ still exists, so no log file is left installed for the next
  // test.
  void TearDown() override { engine::Log::shutdown(); }
  Temp_Dir dir_;
  // Initialised from dir_, so it must stay declared after it.
  std::string root_ = dir_.path();
};

TEST_F(LogTest, LinesGoToStderrAndClientLog) {
  ASSERT_TRUE(engine::Log::init(root_));
  EXPECT_EQ(engine::Log::filePath(), root_ + "/client.log");
  testing::internal::CaptureStderr();
  g_Log("Call_Alarm_Box [%d] =====> %s", 3, "Koneksi terputus");
  g_Log("second");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "Call_Alarm_Box [3] =====> Koneksi terputus\nsecond\n");
  // Flushed per line: readable while the sink is still installed.
  EXPECT_EQ(slurp(root_ + "/client.log"), "Call_Alarm_Box [3] =====> Koneksi terputus\nsecond\n");
}

TEST_F(LogTest, AppendsToAnExistingLog) {
  std::ofstream(root_ + "/client.log") << "earlier run\n";
  // The trailing slash must lead to the same client.log as the path without it.
  ASSERT_TRUE(engine::Log::init(root_ + "/"));
  g_Log("this run");
  EXPECT_EQ(slurp(root_ + "/client.log"), "earlier run\nthis run\n");
}

TEST_F(LogTest, ShutdownStopsWritingTheFile) {
  ASSERT_TRUE(engine::Log::init(root_));
  g_Log("kept");
  engine::Log::shutdown();
  EXPECT_EQ(engine::Log::filePath(), "");
  testing::internal::CaptureStderr();
  g_Log("stderr only");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "stderr only\n");
  EXPECT_EQ(slurp(root_ + "/client.log"), "kept\n");
}

TEST_F(LogTest, SecondInitSwitchesToTheNewDirectory) {
  std::string other = root_ + "/other";
  ASSERT_TRUE(engine::Log::init(root_));
  g_Log("one");
  ASSERT_TRUE(engine::Log::init(other));  // creates the missing directory
  g_Log("two");
  EXPECT_EQ(slurp(root_ + "/client.log"), "one\n");
  EXPECT_EQ(slurp(other + "/client.log"), "two\n");
}

TEST_F(LogTest, UnopenableFileStillLogsToStderr) {
  // A regular file stands where a parent directory is needed, so the log directory cannot be
  // created.
  std::ofstream(root_ + "/blocker") << "x";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(engine::Log::init(root_ + "/blocker/dir"));
  g_Log("still here");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("still here\n"), std::string::npos);
  EXPECT_EQ(engine::Log::filePath(), "");
}

TEST_F(LogTest, ManyThreadsWriteWholeLines) {
  ASSERT_TRUE(engine::Log::init(root_));
  constexpr int kThreads = 4, kLines = 200;
  testing::internal::CaptureStderr();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) g_Log("thread %d line %d with some padding text", t, i);
    });
  }
  for (auto& th : threads) th.join();
  testing::internal::GetCapturedStderr();

  std::ifstream in(root_ + "/client.log");
  std::set<std::string> seen;
  std::string line;
  while (std::getline(in, line)) {
    int t = -1, i = -1, used = 0;
    // %n stores how many characters were consumed and does not count towards the result of 2.
    // Comparing it with the line length rejects lines with extra text at the end.
    bool whole = std::sscanf(line.c_str(), "thread %d line %d with some padding text%n", &t, &i, &used) == 2 &&
                 used == static_cast<int>(line.size());
    EXPECT_TRUE(whole) << line;
    seen.insert(line);
  }
  // Each thread and line number pair is unique, so 4 * 200 gives 800 distinct lines; a lost line
  // would make the set smaller.
  EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kLines));
}

}  // namespace
