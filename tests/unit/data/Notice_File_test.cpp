// The notice file read from its bytes: the flag and link rules, the server
// table lines, the bounds, and what g_Apply_Notice_File stores.
#include "data/Notice_File.h"

#include <gtest/gtest.h>

#include <string>

#include "data/Game_State.h"
#include "support/Data_Dir.h"

namespace {

// g_Apply_Notice_File writes to process-wide records, so they are reset before and after each
// test; otherwise a server table stored by one test would show up in the next.
class NoticeFileTest : public ::testing::Test {
 protected:
  void SetUp() override { g_Reset_All_Records(); }
  void TearDown() override { g_Reset_All_Records(); }
  Notice_File Parse(const std::string& bytes) {
    Notice_File file;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
    // stand in a function that returns a Notice_File.
    EXPECT_TRUE(g_Parse_Notice_File(bytes, file));
    return file;
  }
  // Built with the fixture, so it is in place before the test body parses or applies anything.
  Log_Capture log;
};

TEST_F(NoticeFileTest, FieldsGoIntoLinksAndServers) {
  const Notice_File file = Parse(
      "head\nNO\thttp://c/x\r\n\nhttp://a\textra\n\nhttp://f\n\nhttp://n\n\nhttp://i\n\nhttp://s\n\n 2\n"
      "5\t10.0.0.5\t40005\n99\t10.0.0.99\t1\n100\t10.0.0.1\t4\n-1\t10.0.0.1\t4\n3\t10.0.0.1234\t4\n"
      "4\tnot.an.ip\t4\n6\t10.0.0.6\t70000\n7\t10.0.0.7\n");
  ASSERT_TRUE(file.opened);
  EXPECT_STREQ(file.flag, "NO");
  EXPECT_FALSE(file.Is_Maintenance());
  EXPECT_STREQ(file.link_server_check, "http://c/x");
  EXPECT_STREQ(file.link_agreement, "http://a");
  EXPECT_STREQ(file.link_fan_page, "http://f");
  EXPECT_STREQ(file.link_notice, "http://n");
  EXPECT_STREQ(file.link_ios_review, "http://i");
  EXPECT_STREQ(file.link_store, "http://s");
  EXPECT_EQ(file.server_count, 2);
  ASSERT_EQ(file.servers.size(), 2u);
  // Skipped are index 100, index -1, the two malformed addresses, port 70000 and the line without
  // a port. Indexes 0 to 99 fit the table, so 99 is still kept.
  EXPECT_EQ(file.skipped_lines, 6);

  g_Apply_Notice_File(file);
  EXPECT_EQ(g_SERVER_INFO_Count_Max, 2);
  EXPECT_STREQ(g_SERVER_INFO[5].m_Address, "10.0.0.5");
  EXPECT_EQ(g_SERVER_INFO[5].m_Port, 40005);
  EXPECT_STREQ(g_SERVER_INFO[99].m_Address, "10.0.0.99");
  EXPECT_EQ(g_SERVER_INFO[99].m_Port, 1);
  EXPECT_STREQ(g_Info.m_Link_Store, "http://s");
  EXPECT_TRUE(log.Mentions("--------> NOTICE NO"));
  EXPECT_TRUE(log.Mentions("[AUTH] 5 - 10.0.0.5:40005\n"));
}

TEST_F(NoticeFileTest, FlagRules) {
  struct Case {
    const char* line2;
    const char* flag;
    bool maintenance;
  };
  // The flag is cut to seven bytes, so "YESYESYES" becomes "YESYESY". Maintenance needs exactly
  // "YES" in capitals, and a carriage return is dropped even from the middle of the word.
  const Case cases[] = {{"YES\thttp://c", "YES", true},
                        {"YES\r\n", "YES", true},
                        {"NO\thttp://c", "NO", false},
                        {"yes\thttp://c", "yes", false},
                        {"YESYESYES\thttp://c", "YESYESY", false},
                        {"", "", false},
                        {"Y\rES", "YES", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line2);
    const Notice_File file = Parse(std::string("head\n") + c.line2 + "\n");
    EXPECT_STREQ(file.flag, c.flag);
    EXPECT_EQ(file.Is_Maintenance(), c.maintenance);
  }
}

TEST_F(NoticeFileTest, OverlongValuesAreBounded) {
  const std::string long_link(200, 'x');
  const std::string long_line(3000, 'y');
  // An over-long heading must not shift the lines after it.
  const Notice_File file = Parse(long_line + "\nNO\t" + long_link + "\n\n" + long_link + "\n\nhttp://f\n");
  EXPECT_STREQ(file.flag, "NO");
  // A link that is too long is emptied, not cut, and the links after it are still read from their
  // own lines.
  EXPECT_STREQ(file.link_server_check, "");
  EXPECT_STREQ(file.link_agreement, "");
  EXPECT_STREQ(file.link_fan_page, "http://f");
}

TEST_F(NoticeFileTest, ServerCountAndLineBounds) {
  struct Case {
    const char* name;
    std::string line14;
    std::string servers;
    int count;
    size_t kept;
    int skipped;
  };
  std::string many;
  // The remainder keeps each index within 0 to 99, so every line is valid and only the bound on
  // kept lines can turn the last three away.
  for (int i = 0; i < NOTICE_SERVER_LINES_MAX + 3; ++i) many += std::to_string(i % 100) + "\t10.0.0.1\t1\n";
  const Case cases[] = {
      {"count 100 is the table", "100", "", 100, 0, 0},
      {"count over the table", "101", "", 0, 0, 0},
      {"count no number", "tiga", "", 0, 0, 0},
      {"blank lines are not server lines", "1", "\n\n0\t10.0.0.1\t1\n\n", 1, 1, 0},
      {"a port that is no number", "1", "0\t10.0.0.1\t4x\n", 1, 0, 1},
      {"the server lines kept are bounded", "3", many, 3, NOTICE_SERVER_LINES_MAX, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = "h\nNO\n\n\n\n\n\n\n\n\n\n\n\n" + c.line14 + "\n" + c.servers;
    const Notice_File file = Parse(bytes);
    EXPECT_EQ(file.server_count, c.count);
    EXPECT_EQ(file.servers.size(), c.kept);
    EXPECT_EQ(file.skipped_lines, c.skipped);
  }
}

TEST_F(NoticeFileTest, FilesThatCannotBeReadYieldNothing) {
  Temp_Data_Dir dir;
  ASSERT_TRUE(dir.Ok());
  const Notice_File missing = g_Read_Notice_File(dir.File("none.txt"));
  EXPECT_FALSE(missing.opened);
  // A file that cannot be read must not look like a maintenance notice.
  EXPECT_FALSE(missing.Is_Maintenance());

  const Notice_File read = g_Read_Notice_File(dir.Write("q.txt", "head\nYES\thttp://c\n"));
  EXPECT_TRUE(read.opened);
  EXPECT_TRUE(read.Is_Maintenance());

  Notice_File huge;
  // One byte over the size bound makes the parse fail, and the opened flag stays false for
  // g_Apply_Notice_File to see.
  EXPECT_FALSE(g_Parse_Notice_File(std::string(NOTICE_FILE_MAX_BYTES + 1, '\n'), huge));
  EXPECT_FALSE(huge.opened);
  // Nothing opened: the count of the server table is left as it is.
  g_SERVER_INFO_Count_Max = 7;
  g_Apply_Notice_File(huge);
  EXPECT_EQ(g_SERVER_INFO_Count_Max, 7);
}

}  // namespace
