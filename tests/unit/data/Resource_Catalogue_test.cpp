// Loading the resource pack into the path table and the catalogues of Info:
// a whole realistic pack, the loading counters, the reports for the player,
// and packs whose contents are wrong (counts, lines, names, numbers).
#include "data/Resource_Catalogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "data/SH_Packing.h"
#include "support/Data_Dir.h"

namespace {

using Report = std::pair<std::string, std::string>;  // title, text

// MISSING is expected for an entry that cannot be reached in the pack, MALFORMED for one that is
// found but whose size or contents are wrong. Reports are compared by title and text.
const Report MISSING{PACK_TITLE_PAC_ERROR, PACK_TEXT_ENTRY_MISSING};
const Report MALFORMED{PACK_TITLE_PAC_INFO_ERROR, PACK_TEXT_ENTRY_MALFORMED};
const Report TOO_MANY_RESOURCES{PACK_TITLE_ERROR, PACK_TEXT_TOO_MANY_RESOURCES};

// Entry texts, written the way the pack sources are (LF lines, stored CR LF).
std::string crlf(const std::string& lf) { return g_Pack_Entry_Text(lf); }

// Builds entry 0: a count line, then one line with index and name per resource. {"bg.png", "NONE"}
// gives "COUNT\t2", "0\tbg.png" and "1\tNONE", each ended by CR LF. The count always matches the
// lines here; cases that need a wrong count write their text by hand.
std::string resource_entry(const std::vector<std::string>& names) {
  std::string s = "COUNT\t" + std::to_string(names.size()) + "\n";
  for (std::size_t i = 0; i < names.size(); ++i) s += std::to_string(i) + "\t" + names[i] + "\n";
  return crlf(s);
}

// One item line of `part`: field f holds base + f.
std::string item_line(int part, int base) {
  // Part 2 has a second picture, which adds a texture and four rectangle numbers: 15 + 5 = 20
  // fields.
  const int fields = part == 2 ? 20 : 15;
  std::string s;
  // The tab goes in front of every field but the first, so the line has no empty field at its end.
  // Base 50 in a 15-field part gives 50 to 64.
  for (int f = 0; f < fields; ++f) s += (f ? "\t" : "") + std::to_string(base + f);
  return s + "\n";
}

// Builds an item entry of seven parts. counts is indexed without a check and must hold at least
// seven numbers. A part with count 0 still gets its count line and heading, because the parts
// follow each other by position.
std::string item_entry(const std::vector<int>& counts) {
  std::string s;
  for (int part = 0; part < 7; ++part) {
    const int k = counts[part];
    s += "PART" + std::to_string(part) + "\t" + std::to_string(k) + "\n";
    // The heading names 15 columns even for part 2 with its 20. Its wording does not matter to the
    // loader: other cases write just "h" in its place and are read the same way.
    s += "value1\tcard\tx\ty\tw\th\tname\tvalue8\tmoney\tjewel\tbody\tx\ty\tw\th\n";
    // Items lie 20 apart, the width of the widest line, so no two items of a part share a number
    // and a field read from the wrong line shows up. Part 2, item 1 starts at 2 * 1000 + 1 * 20 =
    // 2020.
    for (int i = 0; i < k; ++i) s += item_line(part, part * 1000 + i * 20);
  }
  return crlf(s);
}

// Three lines come before the grades: their count, the grades per badge and a heading. per_badge
// is text rather than a number so that it is written into the entry exactly as given.
std::string grade_entry(const std::vector<std::pair<int, int>>& grades, const std::string& per_badge) {
  std::string s = "GRADE\t" + std::to_string(grades.size()) + "\nBADGE\t" + per_badge + "\nthreshold\tname\n";
  for (const auto& g : grades) s += std::to_string(g.first) + "\t" + std::to_string(g.second) + "\n";
  return crlf(s);
}

// The numbers stand on the second line, below a heading. The three defaults differ from each other
// and from 0, so a swapped or skipped value is noticed.
std::string setting_entry(const std::string& line = "7\t1\t9") { return crlf("ad0\tad1\tad2\n" + line + "\n"); }

// The position in this list is the entry number: 0 resources, 1 male items, 2 female items, 3
// grades, 4 settings. Male parts have varying counts, one of them 0, while female parts have one
// item each, so mixing up the two catalogues would show.
std::vector<std::string> good_entries() {
  return {resource_entry({"bg.png", "NONE", "btn.png"}), item_entry({2, 1, 3, 0, 1, 1, 2}),
          item_entry({1, 1, 1, 1, 1, 1, 1}), grade_entry({{100, 500}, {200, 501}, {300, 502}}, "5"), setting_entry()};
}

// Each test gets its own directory, Info, catalogue and report list. The loading counters are
// globals that outlive the fixture, so they are set before and cleared after every test.
class ResourceCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.Ok());
    // Starts at 1 so that the tests can see that Load leaves it alone.
    g_CHK_LOAD = 1;
    g_CHK_LOAD_Count = 1;  // the title's start value
    g_CHK_LOAD_Count_Total = 0;
  }
  void TearDown() override {
    g_CHK_LOAD = 0;
    g_CHK_LOAD_Count = 0;
    g_CHK_LOAD_Count_Total = 0;
  }

  // A failed ASSERT here returns from this helper and not from the calling test, which then goes
  // on with whatever the catalogue holds.
  void Load(const std::vector<std::string>& entries) {
    ASSERT_TRUE(g_Write_Pack(dir_.File("Quiz.Pac"), entries));
    Load_File();
  }
  // Separate from Load so that a test can read a pack that is absent or was written byte by byte.
  void Load_File() {
    // Reports are collected in the order they arrive, and the tests compare that order too.
    catalogue_.Load(dir_.File("Quiz.Pac"), info_,
                    [this](const std::string& title, const std::string& text) { reports_.emplace_back(title, text); });
  }

  Temp_Data_Dir dir_;
  Info info_;
  Resource_Catalogue catalogue_;
  std::vector<Report> reports_;
};

TEST_F(ResourceCatalogueTest, WholePackFillsPathsCataloguesGradesAndSettings) {
  Load(good_entries());
  EXPECT_TRUE(reports_.empty());

  // The resource count includes the NONE line, the named count does not: three lines, two names.
  EXPECT_EQ(catalogue_.Get_Resource_Count(), 3);
  EXPECT_EQ(catalogue_.Get_Named_Count(), 2);
  // A path is the directory of the pack followed directly by the listed name.
  EXPECT_EQ(catalogue_.Get_Path(0), dir_.path + "bg.png");
  EXPECT_EQ(catalogue_.Get_Path(1), "");  // NONE: no path
  EXPECT_EQ(catalogue_.Get_Path(2), dir_.path + "btn.png");
  // Below the range, just past the three lines read, the last slot, the first index past the 200
  // slots, and far outside: each must give an empty path instead of a read out of bounds.
  for (int i : {-1, 3, 199, 200, 1000}) EXPECT_EQ(catalogue_.Get_Path(i), "") << i;

  // Item counts per part, and every field in line order.
  const int male_counts[7] = {2, 1, 3, 0, 1, 1, 2};
  for (int part = 0; part < 7; ++part) {
    ASSERT_EQ(info_.m_Male_Item[part].Get_Count(), male_counts[part]) << part;
    EXPECT_EQ(info_.m_Female_Item[part].Get_Count(), 1) << part;
  }
  const Avatar_Data* item = info_.m_Male_Item[2].Get(1);  // part 2, item 1: base 2020
  ASSERT_NE(item, nullptr);
  // m_Zero takes no field from the line; the first field, 2020, goes to m_Value1.
  EXPECT_EQ(item->m_Zero, 0);
  EXPECT_EQ(item->m_Value1, 2020);
  EXPECT_EQ(item->m_Card_Texture, 2021);
  // A rectangle takes four fields in a row, here 2022 to 2025, so the name text follows at 2026.
  EXPECT_EQ(item->m_Card_Rect[0], 2022);
  EXPECT_EQ(item->m_Card_Rect[3], 2025);
  EXPECT_EQ(item->m_Name_Text, 2026);
  EXPECT_EQ(item->m_Value8, 2027);
  EXPECT_EQ(item->m_Money_Price, 2028);
  EXPECT_EQ(item->m_Jewel_Price, 2029);
  EXPECT_EQ(item->m_Body_Texture, 2030);
  EXPECT_EQ(item->m_Body_Rect[0], 2031);
  EXPECT_EQ(item->m_Body_Rect[3], 2034);
  // The five extra fields of part 2 begin after the first 15: 2020 + 15 = 2035.
  EXPECT_EQ(item->m_Second_Texture, 2035);
  EXPECT_EQ(item->m_Second_Rect[0], 2036);
  EXPECT_EQ(item->m_Second_Rect[3], 2039);
  // Other parts have no second picture.
  const Avatar_Data* shirt = info_.m_Female_Item[1].Get(0);
  ASSERT_NE(shirt, nullptr);
  // Part 1, item 0 has base 1000, and its last field is number 14.
  EXPECT_EQ(shirt->m_Body_Rect[3], 1014);
  EXPECT_EQ(shirt->m_Second_Texture, 0);

  // Must stop the test on a wrong count, because m_pGrade is indexed up to 2 below.
  ASSERT_EQ(info_.m_Grade_Count, 3);
  EXPECT_EQ(info_.m_Grades_Per_Badge, 5);
  EXPECT_EQ(info_.m_pGrade[0].m_Threshold, 100);
  EXPECT_EQ(info_.m_pGrade[0].m_Name_Text, 500);
  // The next threshold is not in the pack; it is taken from the following grade, 200 for the grade
  // that starts at 100.
  EXPECT_EQ(info_.m_pGrade[0].m_Next_Threshold, 200);
  EXPECT_EQ(info_.m_pGrade[2].m_Next_Threshold, 300);  // the last repeats its own

  EXPECT_EQ(info_.m_Ad_Setting[0], 7);
  EXPECT_EQ(info_.m_Ad_Setting[1], 1);
  EXPECT_EQ(info_.m_Ad_Setting[2], 9);

  // Start value 1, two named resources, then 1 + 1 + 1 + 2 for the entries.
  EXPECT_EQ(g_CHK_LOAD_Count, 1 + 2 + 5);
  // The total is the two named resources plus 6, which is the start value 1 and five entries.
  // Count and total both end at 8, so the loading display can reach its end.
  EXPECT_EQ(g_CHK_LOAD_Count_Total, 2 + 6);
  // Reading counts the steps; only installing the tables finishes the loading.
  EXPECT_EQ(g_CHK_LOAD, 1);
  for (int e = 0; e < PACK_ENTRY_COUNT; ++e) EXPECT_TRUE(catalogue_.Entry_Read(e)) << e;
}

TEST_F(ResourceCatalogueTest, MissingPackReportsEveryEntryAndLeavesCataloguesEmpty) {
  Load_File();  // no Quiz.Pac in the directory
  // One report for each of the five entries: the loader does not give up after the first failure.
  EXPECT_EQ(reports_, std::vector<Report>(5, MISSING));
  EXPECT_EQ(catalogue_.Get_Named_Count(), 0);
  // ASSERT instead of EXPECT ends the test at the first wrong slot rather than printing a failure
  // for each one.
  for (int i = 0; i < RESOURCE_SLOT_COUNT; ++i) ASSERT_EQ(catalogue_.Get_Path(i), "") << i;
  for (int part = 0; part < 7; ++part) {
    EXPECT_EQ(info_.m_Male_Item[part].Get_Count(), 0);
    EXPECT_EQ(info_.m_Female_Item[part].Get_Count(), 0);
  }
  EXPECT_EQ(info_.m_Grade_Count, 0);
  // With no grades loaded the lookup must return null rather than index an empty table.
  EXPECT_EQ(info_.Get_Grade(10, nullptr), nullptr);
  // The title still reaches its end: 1 + 5 of 6.
  EXPECT_EQ(g_CHK_LOAD_Count, 6);
  EXPECT_EQ(g_CHK_LOAD_Count_Total, 6);
  EXPECT_EQ(g_CHK_LOAD, 1);
  for (int e = 0; e < PACK_ENTRY_COUNT; ++e) EXPECT_FALSE(catalogue_.Entry_Read(e)) << e;
}

TEST_F(ResourceCatalogueTest, EntriesPastTheCountAreReportedMissing) {
  std::vector<std::string> entries = good_entries();
  // Drops the grades and settings. The pack itself is sound and just announces three entries, so
  // the last two are missing rather than malformed.
  entries.resize(3);
  Load(entries);
  EXPECT_EQ(reports_, (std::vector<Report>{MISSING, MISSING}));
  EXPECT_EQ(info_.m_Female_Item[0].Get_Count(), 1);  // entries 0-2 still read
  EXPECT_EQ(info_.m_Grade_Count, 0);
  EXPECT_EQ(g_CHK_LOAD, 1);
  for (int e = 0; e < PACK_ENTRY_COUNT; ++e) EXPECT_EQ(catalogue_.Entry_Read(e), e < 3) << e;
}

TEST_F(ResourceCatalogueTest, NoneLinesHaveNoPathAndDoNotCount) {
  Load({resource_entry({"NONE", "a.png", "NONE", "NONE", "b.png"}), item_entry({0, 0, 0, 0, 0, 0, 0}),
        item_entry({0, 0, 0, 0, 0, 0, 0}), grade_entry({}, "1"), setting_entry()});
  EXPECT_TRUE(reports_.empty());
  // A name keeps the slot of its line: b.png is the second name but stays at index 4. Callers that
  // use fixed resource numbers depend on this.
  EXPECT_EQ(catalogue_.Get_Named_Count(), 2);
  EXPECT_EQ(catalogue_.Get_Path(0), "");
  EXPECT_EQ(catalogue_.Get_Path(1), dir_.path + "a.png");
  EXPECT_EQ(catalogue_.Get_Path(3), "");
  EXPECT_EQ(catalogue_.Get_Path(4), dir_.path + "b.png");
  EXPECT_EQ(g_CHK_LOAD_Count_Total, 2 + 6);
}

// A written 0 is taken as 1 without a report. A negative number also ends as 1 but is reported, as
// the case NegativeGradesPerBadge shows.
TEST_F(ResourceCatalogueTest, GradesPerBadgeZeroActsAsOne) {
  struct Case {
    const char* per_badge;
    int stored;
  };
  for (const Case& c : {Case{"0", 1}, Case{"1", 1}, Case{"3", 3}}) {
    SCOPED_TRACE(c.per_badge);
    std::vector<std::string> entries = good_entries();
    entries[3] = grade_entry({{10, 1}, {20, 2}, {30, 3}, {40, 4}}, c.per_badge);
    // The loop reuses one fixture and reports are appended, so the list is emptied before each
    // load.
    reports_.clear();
    Load(entries);
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(info_.m_Grades_Per_Badge, c.stored);
  }
}

TEST_F(ResourceCatalogueTest, MoreThan200ResourcesKeepsTheFirst200Slots) {
  std::vector<std::string> names;
  for (int i = 0; i < 203; ++i) names.push_back("r" + std::to_string(i) + ".png");
  std::vector<std::string> entries = good_entries();
  entries[0] = resource_entry(names);
  Load(entries);
  // Three names too many still give a single report.
  EXPECT_EQ(reports_, std::vector<Report>{TOO_MANY_RESOURCES});
  // The resource count keeps the 203 announced in the entry, while names and paths end at 200.
  // Code that loops over the resource count therefore gets empty paths from slot 200 on.
  EXPECT_EQ(catalogue_.Get_Resource_Count(), 203);
  EXPECT_EQ(catalogue_.Get_Named_Count(), 200);
  EXPECT_EQ(catalogue_.Get_Path(199), dir_.path + "r199.png");
  EXPECT_EQ(catalogue_.Get_Path(200), "");
  EXPECT_EQ(g_CHK_LOAD_Count_Total, 200 + 6);
  // The rest of the pack is still read.
  EXPECT_EQ(info_.m_Grade_Count, 3);
}

// Unlike the 200 resource slots, the limit of 99 items is not enforced: the player is told, and
// the items are loaded all the same.
TEST_F(ResourceCatalogueTest, MoreThan99ItemsIsReportedAndAllAreRead) {
  std::vector<std::string> entries = good_entries();
  entries[1] = item_entry({1, 1, 1, 120, 1, 1, 1});
  entries[2] = item_entry({100, 1, 1, 1, 1, 1, 1});
  Load(entries);
  // The text starts with the part number and ends with the count found. The male report comes
  // first because the entries are read in order.
  EXPECT_EQ(reports_, (std::vector<Report>{{PACK_TITLE_MALE_ITEM, "3 최대 아바타 슬롯 갯수(99) 넘었다 - 120"},
                                           {PACK_TITLE_FEMALE_ITEM, "0 최대 아바타 슬롯 갯수(99) 넘었다 - 100"}}));
  ASSERT_EQ(info_.m_Male_Item[3].Get_Count(), 120);
  // The last item checks that nothing was dropped or shifted: 3000 + 119 * 20 = 5380.
  EXPECT_EQ(info_.m_Male_Item[3].Get(119)->m_Value1, 3000 + 119 * 20);
  ASSERT_EQ(info_.m_Female_Item[0].Get_Count(), 100);
  EXPECT_EQ(info_.m_Female_Item[0].Get(99)->m_Body_Rect[3], 99 * 20 + 14);
}

TEST_F(ResourceCatalogueTest, LoadingAgainReplacesEverything) {
  Load(good_entries());
  // The second pack is smaller in every table, so whatever is left of the first would show: slots
  // 0 and 2, the items of part 2 and two of the grades.
  Load({resource_entry({"NONE", "only.png"}), item_entry({1, 0, 0, 0, 0, 0, 0}), item_entry({0, 0, 0, 0, 0, 0, 0}),
        grade_entry({{5, 6}}, "2"), setting_entry("0\t0\t0")});
  EXPECT_TRUE(reports_.empty());
  EXPECT_EQ(catalogue_.Get_Path(0), "");
  EXPECT_EQ(catalogue_.Get_Path(1), dir_.path + "only.png");
  EXPECT_EQ(catalogue_.Get_Path(2), "");
  EXPECT_EQ(catalogue_.Get_Named_Count(), 1);
  EXPECT_EQ(info_.m_Male_Item[0].Get_Count(), 1);
  EXPECT_EQ(info_.m_Male_Item[2].Get_Count(), 0);
  EXPECT_EQ(info_.m_Female_Item[0].Get_Count(), 0);
  EXPECT_EQ(info_.m_Grade_Count, 1);
  EXPECT_EQ(info_.m_Ad_Setting[1], 0);
}

// A good pack with one entry replaced; what must be reported and kept.
struct Bad_Case {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  int entry;
  // Replaces the entry as it is stored, so line ends must already be CR LF.
  std::string text;
  std::vector<Report> reports;
  // A plain function pointer: the lambdas in the table cannot capture anything, so the pack's
  // directory is passed in.
  void (*check)(const Resource_Catalogue&, const Info&, const std::string& dir);
};

// ResourceCatalogueTest is an ordinary fixture, so the parameter comes in through
// WithParamInterface beside it instead of TestWithParam.
class BadEntry : public ResourceCatalogueTest, public ::testing::WithParamInterface<Bad_Case> {};

// Runs one damaged entry among four good ones. The damage must be reported, the readable part
// kept, and the other entries must be unaffected.
TEST_P(BadEntry, IsReportedAndReadOnlyWithinItsLines) {
  const Bad_Case& c = GetParam();
  std::vector<std::string> entries = good_entries();
  entries[c.entry] = c.text;
  Load(entries);
  EXPECT_EQ(reports_, c.reports);
  c.check(catalogue_, info_, dir_.path);
  // The other entries are read as usual and loading still finishes.
  if (c.entry != PACK_ENTRY_SETTING) {
    // The last value of the settings, read after the damaged entry, shows that loading went on to
    // the end of the pack.
    EXPECT_EQ(info_.m_Ad_Setting[2], 9);
  }
  if (c.entry != PACK_ENTRY_FEMALE_ITEM) {
    EXPECT_EQ(info_.m_Female_Item[6].Get_Count(), 1);
  }
  EXPECT_EQ(g_CHK_LOAD, 1);
}

// Longer than the line buffer even without the index and tab before it, so the line is cut
// wherever the buffer ends.
const std::string LONG_NAME = std::string(PACK_LINE_SIZE + 10, 'n') + ".png";

// An entry gives at most one MALFORMED report, however many of its lines are wrong. A count over a
// limit is reported in addition and first: 2000000000 resources give TOO_MANY_RESOURCES, then
// MALFORMED because the lines run out after one. Counts are thus not believed beyond the text that
// is there.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadEntry,
    ::testing::Values(
        Bad_Case{"TrailingLineAfterTheListedOnes",
                 0,
                 resource_entry({"a.png"}) + "\r\n",
                 {MALFORMED},
                 [](const Resource_Catalogue& r, const Info&, const std::string& d) {
                   // Text left over after the listed lines is reported, but the names already read
                   // stay.
                   EXPECT_EQ(r.Get_Path(0), d + "a.png");
                 }},
        Bad_Case{"ResourceCountAboveTheLines",
                 0,
                 crlf("C\t5\n0\ta.png\n1\tb.png\n"),
                 {MALFORMED},
                 [](const Resource_Catalogue& r, const Info&, const std::string& d) {
                   // Five lines are announced and two exist; both are kept.
                   EXPECT_EQ(r.Get_Named_Count(), 2);
                   EXPECT_EQ(r.Get_Path(1), d + "b.png");
                 }},
        Bad_Case{
            "HugeResourceCount",
            0,
            crlf("C\t2000000000\n0\ta.png\n"),
            {TOO_MANY_RESOURCES, MALFORMED},
            [](const Resource_Catalogue& r, const Info&, const std::string&) { EXPECT_EQ(r.Get_Named_Count(), 1); }},
        Bad_Case{
            "ResourceCountNotANumber",
            0,
            crlf("C\tmany\n"),
            {MALFORMED},
            [](const Resource_Catalogue& r, const Info&, const std::string&) { EXPECT_EQ(r.Get_Named_Count(), 0); }},
        Bad_Case{
            "NegativeResourceCount",
            0,
            crlf("C\t-3\n"),
            {MALFORMED},
            [](const Resource_Catalogue& r, const Info&, const std::string&) { EXPECT_EQ(r.Get_Resource_Count(), 0); }},
        Bad_Case{"NamesThatAreNotPlainFileNames",
                 0,
                 resource_entry({"../Setting.dat", "art/a.png", "ok.png", "..", "", "a\\b.png"}),
                 {MALFORMED},
                 [](const Resource_Catalogue& r, const Info&, const std::string& d) {
                   EXPECT_EQ(r.Get_Named_Count(), 1);
                   // Names with either kind of slash, the name ".." and the empty name get no
                   // path, which keeps paths from pointing outside the pack's directory. Their
                   // slots stay empty and the following names do not move up.
                   for (int i : {0, 1, 3, 4, 5}) EXPECT_EQ(r.Get_Path(i), "") << i;
                   EXPECT_EQ(r.Get_Path(2), d + "ok.png");
                   // Refused names do not count as loading steps: one good name plus 6.
                   EXPECT_EQ(g_CHK_LOAD_Count_Total, 1 + 6);
                 }},
        Bad_Case{"ResourceLineWithoutName",
                 0,
                 crlf("C\t2\n0\n1\tb.png\n"),
                 {MALFORMED},
                 [](const Resource_Catalogue& r, const Info&, const std::string& d) {
                   // A line with an index but no name leaves its own slot empty and does not
                   // disturb the next line.
                   EXPECT_EQ(r.Get_Path(0), "");
                   EXPECT_EQ(r.Get_Path(1), d + "b.png");
                 }},
        Bad_Case{"LineLongerThanTheLineBuffer",
                 0,
                 resource_entry({"a.png", LONG_NAME, "c.png"}),
                 {MALFORMED},
                 [](const Resource_Catalogue& r, const Info&, const std::string& d) {
                   EXPECT_EQ(r.Get_Path(1), "");  // a cut name is not a name
                   // The rest of the overlong line was skipped, so the next read starts at the
                   // line of c.png and not in the middle of the long name.
                   EXPECT_EQ(r.Get_Path(2), d + "c.png");
                   EXPECT_EQ(r.Get_Named_Count(), 2);
                 }},
        Bad_Case{"EmptyResourceEntry",
                 0,
                 "",
                 {MALFORMED},
                 [](const Resource_Catalogue& r, const Info&, const std::string&) {
                   EXPECT_EQ(r.Get_Named_Count(), 0);
                   EXPECT_EQ(g_CHK_LOAD_Count_Total, 6);
                 }},
        Bad_Case{"ItemCountAboveTheLines",
                 1,
                 crlf("P0\t40000000\nheading\n" + item_line(0, 7) + item_line(0, 9)),
                 {{PACK_TITLE_MALE_ITEM, "0 최대 아바타 슬롯 갯수(99) 넘었다 - 40000000"}, MALFORMED},
                 [](const Resource_Catalogue&, const Info& info, const std::string&) {
                   // 40000000 items are announced and two lines exist, so the catalogue must end
                   // with two. The ASSERT also protects the Get(1) below it.
                   ASSERT_EQ(info.m_Male_Item[0].Get_Count(), 2);
                   EXPECT_EQ(info.m_Male_Item[0].Get(1)->m_Value1, 9);
                   // The text ran out within part 0, so the later parts have nothing to read.
                   for (int p = 1; p < 7; ++p) EXPECT_EQ(info.m_Male_Item[p].Get_Count(), 0) << p;
                 }},
        Bad_Case{"ItemEntryEndsAfterTwoParts",
                 1,
                 crlf("P0\t1\nh\n" + item_line(0, 1) + "P1\t0\nh\n"),
                 {MALFORMED},
                 [](const Resource_Catalogue&, const Info& info, const std::string&) {
                   // Part 1 is complete with zero items; the entry is malformed because parts 2 to
                   // 6 are absent.
                   EXPECT_EQ(info.m_Male_Item[0].Get_Count(), 1);
                   EXPECT_EQ(info.m_Male_Item[6].Get_Count(), 0);
                 }},
        Bad_Case{"PartTwoLineWithoutItsSecondPicture",
                 1,
                 crlf("P0\t0\nh\nP1\t0\nh\nP2\t1\nh\n" + item_line(0, 50) + "P3\t0\nh\nP4\t0\nh\nP5\t0\nh\nP6\t0\nh\n"),
                 {MALFORMED},
                 [](const Resource_Catalogue&, const Info& info, const std::string&) {
                   const Avatar_Data* item = info.m_Male_Item[2].Get(0);
                   ASSERT_NE(item, nullptr);
                   EXPECT_EQ(item->m_Body_Rect[3], 64);  // the 15 fields present are kept
                   // The line has 15 fields, 50 to 64, where part 2 needs 20. The second picture
                   // keeps its 0.
                   EXPECT_EQ(item->m_Second_Texture, 0);
                 }},
        Bad_Case{"ItemNumbersOutOfTheirFields",
                 1,
                 crlf("P0\t1\nh\n70000\t-1\tx\t3\t4\t5\t6\t99999999999\t8\t9\t10\t11\t12\t13\t14\n"
                      "P1\t0\nh\nP2\t0\nh\nP3\t0\nh\nP4\t0\nh\nP5\t0\nh\nP6\t0\nh\n"),
                 {MALFORMED},
                 [](const Resource_Catalogue&, const Info& info, const std::string&) {
                   const Avatar_Data* item = info.m_Male_Item[0].Get(0);
                   ASSERT_NE(item, nullptr);
                   EXPECT_EQ(item->m_Value1, 0);        // 70000 is no word
                   EXPECT_EQ(item->m_Card_Texture, 0);  // nor is -1
                   EXPECT_EQ(item->m_Card_Rect[0], 0);  // "x"
                   // A bad field becomes 0 but still takes its place, so the numbers after it land
                   // in the right members.
                   EXPECT_EQ(item->m_Card_Rect[1], 3);
                   EXPECT_EQ(item->m_Value8, 0);  // past an int
                   EXPECT_EQ(item->m_Body_Rect[3], 14);
                 }},
        Bad_Case{"GradeCountAboveTheLines",
                 3,
                 crlf("G\t2000000000\nB\t2\nh\n10\t1\n20\t2\n"),
                 {MALFORMED},
                 [](const Resource_Catalogue&, const Info& info, const std::string&) {
                   ASSERT_EQ(info.m_Grade_Count, 2);
                   // The chain of thresholds is built from the two grades really read, not from
                   // the announced count.
                   EXPECT_EQ(info.m_pGrade[0].m_Next_Threshold, 20);
                   EXPECT_EQ(info.m_Grades_Per_Badge, 2);
                 }},
        Bad_Case{"NegativeGradesPerBadge",
                 3,
                 crlf("G\t1\nB\t-4\nh\n10\t1\n"),
                 {MALFORMED},
                 [](const Resource_Catalogue&, const Info& info, const std::string&) {
                   // -4 falls back to 1, and the grade below it is still read.
                   EXPECT_EQ(info.m_Grades_Per_Badge, 1);
                   EXPECT_EQ(info.m_Grade_Count, 1);
                 }},
        Bad_Case{"GradeEntryWithoutHeading",
                 3,
                 crlf("G\t1\n"),
                 {MALFORMED},
                 [](const Resource_Catalogue&, const Info& info, const std::string&) {
                   EXPECT_EQ(info.m_Grade_Count, 0);
                   // The badge line is absent, and the value is 1 rather than 0, the same fallback
                   // as for a bad number.
                   EXPECT_EQ(info.m_Grades_Per_Badge, 1);
                 }},
        Bad_Case{"SettingsLineMissing",
                 4,
                 crlf("heading\n"),
                 {MALFORMED},
                 [](const Resource_Catalogue&, const Info& info, const std::string&) {
                   EXPECT_EQ(info.m_Ad_Setting[1], 0);
                 }},
        Bad_Case{"SettingsWithTwoValues",
                 4,
                 setting_entry("4\t5"),
                 {MALFORMED},
                 [](const Resource_Catalogue&, const Info& info, const std::string&) {
                   // The values present are kept and the absent third one is 0.
                   EXPECT_EQ(info.m_Ad_Setting[0], 4);
                   EXPECT_EQ(info.m_Ad_Setting[1], 5);
                   EXPECT_EQ(info.m_Ad_Setting[2], 0);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResourceCatalogueTest, BrokenPackTableReportsTheEntriesItCannotReach) {
  std::string bytes;
  ASSERT_TRUE(g_Build_Pack(good_entries(), bytes));
  // Entry 1 starts past the end of the file; entry 3's size runs past it.
  const std::size_t off1 = PACK_OFFSETS_OFFSET + 1 * PACK_OFFSET_WIDTH;
  // Each slot in the offset table holds where an entry starts. The entry's size is not in the
  // table but in the first four bytes at that place.
  const std::size_t off3 = PACK_OFFSETS_OFFSET + 3 * PACK_OFFSET_WIDTH;
  // Reads four bytes, lowest first. The casts to unsigned char stop bytes of 0x80 and above from
  // turning negative, and the top byte is made unsigned before its shift by 24 so that it cannot
  // run into the sign bit.
  auto u32_at = [&bytes](std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8 |
           static_cast<unsigned char>(bytes[at + 2]) << 16 |
           static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 3])) << 24;
  };
  const unsigned entry3 = u32_at(off3);
  for (int i = 0; i < 4; ++i) {
    // The loop gives entry 1 the offset 0xFFFFFFFF and entry 3 the size 0x7F7F7F7F, both far
    // larger than the file.
    bytes[off1 + i] = static_cast<char>(0xFF);
    bytes[entry3 + i] = static_cast<char>(0x7F);
  }
  dir_.Write("Quiz.Pac", bytes);
  Load_File();
  // An unreachable start counts as missing, a size that runs past the end as malformed. The
  // reports follow the entry order, 1 before 3.
  EXPECT_EQ(reports_, (std::vector<Report>{MISSING, MALFORMED}));
  EXPECT_EQ(catalogue_.Get_Named_Count(), 2);
  EXPECT_EQ(info_.m_Male_Item[0].Get_Count(), 0);
  EXPECT_EQ(info_.m_Female_Item[0].Get_Count(), 1);
  EXPECT_EQ(info_.m_Grade_Count, 0);
  EXPECT_EQ(info_.m_Ad_Setting[1], 1);
  // Entries that fail still count as steps, so the sum is the same 8 as for a good pack.
  EXPECT_EQ(g_CHK_LOAD_Count, 1 + 2 + 5);
}

TEST_F(ResourceCatalogueTest, PackCutShortReportsEveryEntry) {
  // Seven bytes, too few to hold an entry count, so all five entries are reported missing. The
  // length is passed explicitly to fix the number of bytes written.
  dir_.Write("Quiz.Pac", std::string("\x01TRIVIO", 7));
  Load_File();
  EXPECT_EQ(reports_, std::vector<Report>(5, MISSING));
  EXPECT_EQ(g_CHK_LOAD, 1);
}

}  // namespace
