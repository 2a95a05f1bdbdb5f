// The patch step's file lists read from their bytes: the version, the count
// and the file lines within their bounds, and the record written back.
#include "data/Patch_List.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Data_Dir.h"

namespace {

TEST(PatchList, ListsAreReadWithinTheirBounds) {
  struct Case {
    const char* label;
    std::string text;
    // Tells the parser to look for the size fields. Their absence does not drop a line: "z" with
    // only a version is still listed.
    bool with_sizes;
    bool version_read;
    // Stays 0 when the first line holds no number.
    long version;
    std::vector<std::string> names;
  };
  // One byte over the limit, where max_name sits exactly on it: the first is skipped, the second
  // kept.
  const std::string long_name(PATCH_NAME_LENGTH_MAX + 1, 'n');
  const std::string max_name(PATCH_NAME_LENGTH_MAX, 'm');
  // Numbers are read from the start of a line, so "12 versi" gives 12 and "2x" gives 2. A negative
  // count lists nothing but leaves the version valid.
  const std::vector<Case> cases = {
      {"CR LF lines", "7\r\n2\r\na.txt\t1\r\nb.txt\t2\r\n", false, true, 7, {"a.txt", "b.txt"}},
      {"count above the lines", "7\n5\na\t1\t1\t0\t0\n", true, true, 7, {"a"}},
      {"count below the lines", "7\n1\na\t1\t1\t0\t0\nb\t1\t1\t0\t0\n", true, true, 7, {"a"}},
      {"negative count", "7\n-3\na\t1\t1\t0\t0\n", true, true, 7, {}},
      {"empty first line", "\n1\na\t1\t1\t0\t0\n", true, false, 0, {}},
      {"empty file", "", true, false, 0, {}},
      {"no second line", "9\n", true, true, 9, {}},
      {"leading numbers", "12 versi\n2x\na\t1\nb\t2\n", false, true, 12, {"a", "b"}},
      {"over-long and empty names skipped",
       "1\n3\n" + long_name + "\t1\t1\t0\t0\n\t1\t1\nz\t1\t1\t0\t0\n",
       true,
       true,
       1,
       {"z"}},
      {"longest name kept", "1\n1\n" + max_name + "\t1\t1\t0\t0\n", true, true, 1, {max_name}},
      {"over-long line skipped", "1\n2\na\t1\t" + std::string(PATCH_LINE_MAX, '9') + "\nz\t1\n", true, true, 1, {"z"}},
      {"line without a version skipped", "1\n2\nlonely\nz\t4\t1\t0\t0\n", true, true, 1, {"z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Patch_File_List list;
    EXPECT_EQ(g_Parse_Patch_List(c.text, c.with_sizes, list), c.version_read);
    EXPECT_EQ(list.version_read, c.version_read);
    EXPECT_EQ(list.version, c.version);
    std::vector<std::string> names;
    for (const auto& f : list.files) names.push_back(f.name);
    EXPECT_EQ(names, c.names);
  }
}

TEST(PatchList, AtMostTheLargestCountOfFilesIsRead) {
  // The count and the number of lines both exceed the maximum by five, so nothing but the bound
  // can stop the reading.
  std::string text = "1\n" + std::to_string(PATCH_FILES_MAX + 5) + "\n";
  for (int i = 0; i < PATCH_FILES_MAX + 5; ++i) text += "f" + std::to_string(i) + "\t1\n";
  Patch_File_List list;
  ASSERT_TRUE(g_Parse_Patch_List(text, false, list));
  EXPECT_EQ(list.files.size(), static_cast<size_t>(PATCH_FILES_MAX));

  // The head is valid, so only the size, one byte over the bound, makes the parse fail. The list
  // still holds the result of the parse above, and version_read must go back to false.
  std::string huge = "1\n0\n";
  huge.resize(PATCH_LIST_MAX_BYTES + 1, '\n');
  EXPECT_FALSE(g_Parse_Patch_List(huge, false, list));
  EXPECT_FALSE(list.version_read);
}

TEST(PatchList, PatchListFieldsAndTheCheckFileRoundTrip) {
  Temp_Data_Dir dir;
  ASSERT_TRUE(dir.Ok());
  Patch_File_List list;
  ASSERT_TRUE(g_Read_Patch_List(
      dir.Write("PatchList.txt", "12\n2\nQuiz.Pac\t5\t1000\t7\t8\nText_Data.txt\t3\t20\t0\t0\n"), true, list));
  ASSERT_EQ(list.files.size(), 2u);
  EXPECT_EQ(list.files[0].version, 5u);
  EXPECT_EQ(list.files[0].size, 1000u);
  EXPECT_EQ(list.files[0].value_3, 7u);
  EXPECT_EQ(list.files[0].value_4, 8u);
  const std::string check = g_Format_Patch_Check(list);
  // The check file keeps the list's version, the count and each name with its version, ending
  // lines with CR LF. The size and the two values after it are left out.
  EXPECT_EQ(check, "12\r\n2\r\nQuiz.Pac\t5\r\nText_Data.txt\t3\r\n");
  Patch_File_List back;
  // Read without sizes, to match what g_Format_Patch_Check writes.
  ASSERT_TRUE(g_Read_Patch_List(dir.Write("chk.txt", check), false, back));
  EXPECT_EQ(back.version, 12);
  ASSERT_EQ(back.files.size(), 2u);
  EXPECT_EQ(back.files[1].name, "Text_Data.txt");
  EXPECT_EQ(back.files[1].version, 3u);
  EXPECT_EQ(back.files[1].size, 0u) << "the record holds no sizes";

  Patch_File_List missing;
  // A missing file fails like an unreadable version: false, with version_read left false.
  EXPECT_FALSE(g_Read_Patch_List(dir.File("missing.txt"), true, missing));
  EXPECT_FALSE(missing.version_read);
}

}  // namespace
