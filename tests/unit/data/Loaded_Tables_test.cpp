// Tables built aside by the loading thread: reading them leaves the live
// tables alone, and installing them moves in exactly what was read.
#include "data/Loaded_Tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/SH_Packing.h"
#include "support/Data_Dir.h"

namespace {

std::string Pack_Entry(const std::string& lf) { return g_Pack_Entry_Text(lf); }

// A pack whose first `entries` entries exist: one resource, one male item of
// part 0 (none elsewhere), no female items, two grades, the ad settings.
std::vector<std::string> Pack_Entries(int entries) {
  std::string items = "PART\t1\nheading\n";
  items += "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\n";
  for (int part = 1; part < 7; ++part) items += "PART\t0\nheading\n";
  std::string none;
  for (int part = 0; part < 7; ++part) none += "PART\t0\nheading\n";
  std::vector<std::string> all = {Pack_Entry("COUNT\t1\n0\tbg.png\n"), Pack_Entry(items), Pack_Entry(none),
                                  Pack_Entry("GRADE\t2\nBADGE\t3\nthreshold\tname\n10\t500\n20\t501\n"),
                                  Pack_Entry("ad0\tad1\tad2\n4\t1\t6\n")};
  all.resize(static_cast<size_t>(entries));
  return all;
}

struct Load_Case {
  const char* name;
  bool text_file;
  bool word_file;
  bool live_words;   // the live filter already holds words
  int pack_entries;  // 0: no pack at all
  // Expected after the install.
  const char* text_7;
  const char* word_0;
  int male_items;
  int grades;
  int ad_setting_1;
};

const Load_Case kCases[] = {
    {"every file", true, true, false, 5, "Tujuh", "jelek", 1, 2, 1},
    {"no files keep the live tables", false, false, false, 0, "live text", "", 0, 1, 9},
    {"loaded words are kept", true, true, true, 5, "Tujuh", "lama", 1, 2, 1},
    {"entries missing from the pack keep their parts", true, false, false, 2, "Tujuh", "", 1, 1, 9},
};

TEST(LoadedTables, ReadingLeavesTheLiveTablesAndInstallMovesInWhatWasRead) {
  for (const Load_Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Temp_Data_Dir dir;
    ASSERT_TRUE(dir.Ok());
    if (c.text_file) dir.Write("Text_Data.txt", "TEXT\t1\r\n7\tTujuh\r\n");
    if (c.word_file) dir.Write("Banned_Word.txt", "WORD\t1\r\n0\tjelek\r\n");
    if (c.pack_entries > 0) {
      ASSERT_TRUE(g_Write_Pack(dir.File("Quiz.Pac"), Pack_Entries(c.pack_entries)));
    }

    // The live tables, with something of their own to keep.
    GAME_TEXT text;
    ASSERT_TRUE(text.Load_Text_Data("TEXT\t1\r\n7\tlive text\r\n"));
    BANNED_WORD words;
    if (c.live_words) {
      ASSERT_TRUE(words.Load_Banned_Word("WORD\t1\r\n0\tlama\r\n"));
    }
    Info info;
    ASSERT_TRUE(info.Allocate_Grades(1));
    info.m_Ad_Setting[1] = 9;

    Loaded_Tables tables;
    tables.Load_Texts();
    tables.Load_Catalogue(dir.File("Quiz.Pac"), nullptr);
    // Read, not installed: the live tables are as they were.
    EXPECT_STREQ(text.Get_Text(7), "live text");
    EXPECT_EQ(words.Get_Count(), c.live_words ? 1 : 0);
    EXPECT_EQ(info.m_Male_Item[0].Get_Count(), 0);
    EXPECT_EQ(info.m_Grade_Count, 1);
    EXPECT_EQ(info.m_Ad_Setting[1], 9);

    tables.Install(text, words, info);
    EXPECT_STREQ(text.Get_Text(7), c.text_7);
    EXPECT_STREQ(text.Get_Text(6), "Double login") << "the defaults stay under a loaded file";
    EXPECT_STREQ(words.Get_Word(0), c.word_0);
    EXPECT_EQ(info.m_Male_Item[0].Get_Count(), c.male_items);
    EXPECT_EQ(info.m_Grade_Count, c.grades);
    EXPECT_EQ(info.m_Ad_Setting[1], c.ad_setting_1);
    const Resource_Catalogue catalogue = tables.Take_Catalogue();
    EXPECT_EQ(catalogue.Get_Named_Count(), c.pack_entries > 0 ? 1 : 0);
  }
}

TEST(LoadedTables, AGradeTableInstalledTakesItsBadgeRule) {
  Temp_Data_Dir dir;
  ASSERT_TRUE(dir.Ok());
  ASSERT_TRUE(g_Write_Pack(dir.File("Quiz.Pac"), Pack_Entries(5)));
  Loaded_Tables tables;
  tables.Load_Catalogue(dir.File("Quiz.Pac"), nullptr);
  GAME_TEXT text;
  BANNED_WORD words;
  Info info;
  tables.Install(text, words, info);
  ASSERT_EQ(info.m_Grade_Count, 2);
  EXPECT_EQ(info.m_Grades_Per_Badge, 3);
  EXPECT_EQ(info.m_pGrade[0].m_Next_Threshold, 20);
  EXPECT_EQ(info.m_Male_Item[0].Get(0)->m_Name_Text, 7);
}

}  // namespace
