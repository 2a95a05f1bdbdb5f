// Text helpers: ReplaceString, g_Get_Line, field storing, numbered lines and table texts with fields.
#include "data/Text_Util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/File_Path.h"
#include "support/Temp_Dir.h"

namespace {

// Checks the text helpers mostly by tables: each row gives an input and the exact output, and a
// parameterized test or a loop runs the row through one helper. Helpers that write into a caller's
// buffer get one filled with a marker byte, so a write past the stated size or a byte left over
// from before shows up. The readers keep their place between calls, in a position variable or
// inside a Numbered_Lines, so those tests depend on the order of the calls. The file reading tests
// swap the global data directory for a temporary one.
struct Replace_Case {
  const char* name;
  std::string text;
  const char* what;
  const char* with;
  std::string expected;
  bool replaced;
};

class ReplaceStringTest : public ::testing::TestWithParam<Replace_Case> {};

TEST_P(ReplaceStringTest, ReplacesEveryOccurrenceLeftToRight) {
  const Replace_Case& c = GetParam();
  // ReplaceString edits its argument in place and the parameter is const, so the test works on a
  // copy.
  std::string text = c.text;
  // The result tells whether a hit was found, not whether the text changed: replacing "*" with "*"
  // leaves "*a*" as it was and still gives true.
  EXPECT_EQ(ReplaceString(text, c.what, c.with), c.replaced);
  EXPECT_EQ(text, c.expected);
}

// Hits are taken from the left and do not overlap: in "aaa" the hit for "aa" at 0 uses up two
// bytes, and the single "a" left over stays, giving "*a". A null `with` acts like an empty one and
// deletes, whereas a null or empty `what` matches nothing. The last argument turns the row's name
// into the test name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ReplaceStringTest,
                         ::testing::Values(Replace_Case{"TwoHitsBecomeTwoStars", "abcabc", "bc", "*", "a*a*", true},
                                           Replace_Case{"NoHitLeavesText", "abcabc", "xy", "*", "abcabc", false},
                                           Replace_Case{"WholeText", "bc", "bc", "*", "*", true},
                                           Replace_Case{"OverlappingTakesLeftmost", "aaa", "aa", "*", "*a", true},
                                           Replace_Case{"AdjacentHits", "bcbcbc", "bc", "*", "***", true},
                                           Replace_Case{"LongerReplacement", "a-a", "a", "xyz", "xyz-xyz", true},
                                           Replace_Case{"EmptyWithDeletes", "abcabc", "b", "", "acac", true},
                                           Replace_Case{"NullWithDeletes", "abcabc", "b", nullptr, "acac", true},
                                           Replace_Case{"EmptyWhatReplacesNothing", "abc", "", "*", "abc", false},
                                           Replace_Case{"NullWhatReplacesNothing", "abc", nullptr, "*", "abc", false},
                                           Replace_Case{"EmptyText", "", "a", "*", "", false},
                                           // `with` holding `what` must not be searched again, or this never ends.
                                           Replace_Case{"WithStartsWithWhatEnds", "aaa", "a", "aa", "aaaaaa", true},
                                           Replace_Case{"WithEndsWithWhatEnds", "xax", "a", "ba", "xbax", true},
                                           Replace_Case{"SameWhatAndWithEnds", "*a*", "*", "*", "*a*", true},
                                           // The search goes on after the inserted text, so a match formed by the
                                           // replacement and the text after it is not taken.
                                           Replace_Case{"NoRematchAcrossReplacement", "abb", "ab", "a", "ab", true},
                                           Replace_Case{"Utf8Word", "halo \xEA\xB0\x80 halo", "\xEA\xB0\x80", "*",
                                                        "halo * halo", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reads every line of `buffer` with a line buffer of `line_size` bytes.
std::vector<std::string> read_lines(const std::string& buffer, size_t line_size) {
  std::vector<std::string> lines;
  // A line_size of 0 still gets one byte, so data() points at real storage. The 'Q' filler makes
  // sure that text read back was written by g_Get_Line.
  std::vector<char> line(line_size > 0 ? line_size : 1, 'Q');
  size_t pos = 0;
  // pos is both input and output: each call starts where the one before stopped and moves it past
  // the line and its line end.
  while (g_Get_Line(buffer.data(), buffer.size(), pos, line.data(), line_size)) {
    lines.emplace_back(line.data());
    if (lines.size() > 100) break;  // a stuck position would otherwise loop forever
  }
  // Skipped bytes count too: the cut-off rest of a long line and a final line end must both have
  // been passed.
  EXPECT_EQ(pos, buffer.size());
  return lines;
}

struct Text_Line_Case {
  const char* name;
  std::string buffer;
  size_t line_size;
  std::vector<std::string> expected;
};

class GetLineTest : public ::testing::TestWithParam<Text_Line_Case> {};

TEST_P(GetLineTest, SplitsAtCarriageReturns) {
  const Text_Line_Case& c = GetParam();
  EXPECT_EQ(read_lines(c.buffer, c.line_size), c.expected);
}

// A carriage return ends a line, and a line feed right after it is consumed with it; a line feed
// elsewhere is ordinary text. line_size includes the terminator, so 4 holds "abc" exactly. With a
// line_size of 1 nothing fits: "abc\r\nd" gives two empty lines, one for "abc" and one for "d",
// and the position still advances.
INSTANTIATE_TEST_SUITE_P(Cases, GetLineTest,
                         ::testing::Values(Text_Line_Case{"CrLfLines", "one\r\ntwo\r\n", 16, {"one", "two"}},
                                           Text_Line_Case{"LastLineWithoutLineEnd", "one\r\ntwo", 16, {"one", "two"}},
                                           Text_Line_Case{"EmptyLinesKept", "\r\n\r\nx\r\n", 16, {"", "", "x"}},
                                           Text_Line_Case{"EmptyBuffer", "", 16, {}},
                                           // An over-long line is cut to line_size - 1 and the rest skipped, so
                                           // the next call starts at the next line.
                                           Text_Line_Case{
                                               "LongLineCutAndSkipped", "abcdefgh\r\nij\r\n", 4, {"abc", "ij"}},
                                           Text_Line_Case{"LineExactlyFits", "abc\r\nd\r\n", 4, {"abc", "d"}},
                                           Text_Line_Case{"LineSizeOneGivesEmptyLines", "abc\r\nd", 1, {"", ""}},
                                           Text_Line_Case{"LoneCrEndsLine", "a\rb\r\n", 16, {"a", "b"}},
                                           Text_Line_Case{"LoneLfStaysInLine", "a\nb\r\n", 16, {"a\nb"}},
                                           Text_Line_Case{"TabsStayInLine", "1\tHalo\r\n", 16, {"1\tHalo"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GetLineTest, PositionPastEndGivesEmptyLineAndFalse) {
  const std::string buffer = "abc";
  // The old content must be gone even when no line is read, so a caller that ignores the result
  // sees an empty text.
  char line[8] = "junk";
  size_t pos = 10;
  EXPECT_FALSE(g_Get_Line(buffer.data(), buffer.size(), pos, line, sizeof line));
  EXPECT_STREQ(line, "");
  // A position past the end is left alone, not pulled back to the length of 3.
  EXPECT_EQ(pos, 10u);
}

TEST(GetLineTest, NeverWritesPastLineSize) {
  const std::string buffer(100, 'x');
  char line[12];
  std::memset(line, '#', sizeof line);
  size_t pos = 0;
  // The array has 12 bytes but the call is told 8, which leaves bytes 8 to 11 as a guard zone.
  ASSERT_TRUE(g_Get_Line(buffer.data(), buffer.size(), pos, line, 8));
  EXPECT_EQ(std::string(line), std::string(7, 'x'));
  for (size_t i = 8; i < sizeof line; ++i) EXPECT_EQ(line[i], '#') << i;
  // Only 7 of the 100 bytes were stored, yet the position moves past the whole line.
  EXPECT_EQ(pos, buffer.size());
}

TEST(GetLineTest, ClearsTheWholeLineBufferBeforeEachLine) {
  // Callers reuse one line buffer; nothing of an earlier line may remain in it.
  struct Case {
    const char* name;
    std::string buffer;
    size_t start;
    bool result;
    std::string text;
  };
  const Case cases[] = {
      {"ShorterLine", "x\r\n", 0, true, "x"},
      {"EmptyLine", "\r\nx", 0, true, ""},
      {"LoneCr", "\rx", 0, true, ""},
      {"PastTheEnd", "abc", 3, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char line[12];
    std::memset(line, '#', sizeof line);
    size_t pos = c.start;
    // The call is told 10 of the 12 bytes. Afterwards the buffer has three zones: the text, zeros
    // up to byte 9, and untouched '#' in bytes 10 and 11.
    EXPECT_EQ(g_Get_Line(c.buffer.data(), c.buffer.size(), pos, line, 10), c.result);
    EXPECT_EQ(std::string(line), c.text);
    for (size_t i = c.text.size(); i < 10; ++i) EXPECT_EQ(line[i], '\0') << i;
    for (size_t i = 10; i < sizeof line; ++i) EXPECT_EQ(line[i], '#') << i;
  }
}

TEST(GetLineTest, DoesNotReadPastLength) {
  // The bytes after `length` belong to someone else: the line stops at length.
  const char buffer[] = "abcdef";
  char line[16];
  size_t pos = 0;
  ASSERT_TRUE(g_Get_Line(buffer, 3, pos, line, sizeof line));
  EXPECT_STREQ(line, "abc");
  EXPECT_EQ(pos, 3u);
}

// capacity counts the terminating zero, so at most capacity - 1 bytes of the field are kept.
struct Store_Case {
  const char* name;
  std::string field;
  size_t capacity;
  std::string expected;
};

class StoreTextFieldTest : public ::testing::TestWithParam<Store_Case> {};

TEST_P(StoreTextFieldTest, StoresCutAndTurnsBackslashesIntoLineBreaks) {
  const Store_Case& c = GetParam();
  // Four extra bytes behind the capacity keep their '#' unless the function writes too far.
  std::vector<char> dest(c.capacity + 4, '#');
  g_Store_Text_Field(dest.data(), c.capacity, c.field);
  EXPECT_EQ(std::string(dest.data()), c.expected);
  for (size_t i = c.capacity; i < dest.size(); ++i) EXPECT_EQ(dest[i], '#') << "wrote past capacity at " << i;
}

// A backslash becomes a space and the byte after it a line feed, whatever that byte was, so
// "Halo\dunia" loses its "d". The cut comes first: with capacity 8, "abcdef\hij" is cut to
// "abcdef\", whose backslash now has no byte after it and becomes just a space. With capacity 5,
// "ab" plus a three-byte character would be cut at 4 bytes, inside the character, so only "ab"
// remains. Continuation bytes with no lead byte before them are not a split character and are cut
// by count.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreTextFieldTest,
    ::testing::Values(Store_Case{"Plain", "Halo", 16, "Halo"},
                      Store_Case{"BackslashBecomesSpaceAndNextByteLineFeed", "Halo\\dunia", 16, "Halo \nunia"},
                      Store_Case{"WrittenLineBreak", "Baris1\\nBaris2", 16, "Baris1 \nBaris2"},
                      Store_Case{"TwoBackslashes", "a\\\\b", 16, "a \nb"},
                      Store_Case{"BackslashLastBecomesSpaceOnly", "abc\\", 16, "abc "},
                      Store_Case{"BackslashLastAfterCut", "abcdefg\\hij", 8, "abcdefg"},
                      Store_Case{"BackslashAtCutEdge", "abcdef\\hij", 8, "abcdef "},
                      Store_Case{"CutToCapacity", "abcdefghij", 5, "abcd"},
                      // "가" is EA B0 80: a cut inside it drops the whole character.
                      Store_Case{"CutNeverSplitsUtf8", "ab\xEA\xB0\x80", 5, "ab"},
                      Store_Case{"CutAfterWholeUtf8", "ab\xEA\xB0\x80z", 6, "ab\xEA\xB0\x80"},
                      Store_Case{"CutOnLoneContinuationBytes", std::string(8, '\x80'), 5, std::string(4, '\x80')},
                      Store_Case{"CutOnContinuationBytesFromStart", std::string(2, '\x80') + "abc", 2, "\x80"},
                      Store_Case{"EndsAtNul", std::string("ab\0cd", 5), 16, "ab"}, Store_Case{"Empty", "", 16, ""},
                      Store_Case{"CapacityOne", "abc", 1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct Number_Case {
  const char* field;
  bool ok;
  long long value;
};

TEST(ParseNumberTest, AcceptsOnlyWholeDecimalNumbers) {
  // Blanks around the number are allowed, blanks inside it are not. 9223372036854775807 is the
  // largest long long and must still parse; the row of twenty nines overflows and must be refused,
  // not clamped.
  const Number_Case cases[] = {
      {"5", true, 5},    {"  42 ", true, 42}, {"-1", true, -1},
      {"+7", true, 7},   {"007", true, 7},    {"9223372036854775807", true, 9223372036854775807LL},
      {"", false, 0},    {"  ", false, 0},    {"5x", false, 0},
      {"x5", false, 0},  {"5 5", false, 0},   {"+-5", false, 0},
      {"1.5", false, 0}, {"\r", false, 0},    {"99999999999999999999", false, 0},
  };

  for (const Number_Case& c : cases) {
    // No row expects -999, so a call that reports success without storing a value is caught.
    long long value = -999;
    EXPECT_EQ(g_Parse_Number(c.field, value), c.ok) << '"' << c.field << '"';
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.field;
    }
  }
}

TEST(NumberedLinesTest, ReadsHeaderAndEntries) {
  // The header holds a name and a count. The line "rusak" has no tab, so four lines follow a
  // header that announces 3, and Next must return all four.
  const std::string data = "TEXT\t3\r\n1\tSatu\r\nrusak\r\n2\tDua\tlagi\r\n3\tTiga";
  Numbered_Lines lines(data);
  long long count = 0;
  ASSERT_TRUE(lines.Read_Header(count));
  EXPECT_EQ(count, 3);
  Numbered_Lines::Entry e;
  // The result of Next says that there was a line; m_Valid says whether that line could be used. A
  // bad line therefore does not end the reading.
  ASSERT_TRUE(lines.Next(e));
  EXPECT_TRUE(e.m_Valid);
  EXPECT_EQ(e.m_Number, 1);
  EXPECT_EQ(e.m_Text, "Satu");
  ASSERT_TRUE(lines.Next(e));
  EXPECT_FALSE(e.m_Valid);  // no tab
  EXPECT_EQ(lines.Line_Number(), 3);
  ASSERT_TRUE(lines.Next(e));
  EXPECT_EQ(e.m_Text, "Dua");  // the text ends at the next tab
  ASSERT_TRUE(lines.Next(e));
  EXPECT_EQ(e.m_Text, "Tiga");  // the last line needs no line end
  EXPECT_FALSE(lines.Next(e));
}

TEST(NumberedLinesTest, RefusesUnusableHeaders) {
  // In order: no line at all, an empty line, a line without a tab, a count that is not a number,
  // and an empty count.
  for (const std::string data : {"", "\r\n", "12\r\n", "x\tmany\r\n", "x\t\r\n"}) {
    Numbered_Lines lines(data);
    long long count = 0;
    EXPECT_FALSE(lines.Read_Header(count)) << data;
  }
}

// The data directory is a fresh Temp_Dir during each test.
class ReadDataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before anything can fail, because TearDown also runs after a failed SetUp and puts
    // this value back.
    m_Saved = g_Get_Data_Dir();
    ASSERT_TRUE(m_Dir.ok());
    g_Set_Data_Dir(m_Dir.path());
  }
  // Runs before m_Dir is destroyed, so the global directory no longer names the temporary one by
  // then.
  void TearDown() override { g_Set_Data_Dir(m_Saved); }
  void Write(const std::string& name, const std::string& bytes) const { m_Dir.write(name, bytes); }

 private:
  std::string m_Saved;
  Temp_Dir m_Dir;
};

TEST_F(ReadDataFileTest, ReadsWholeFileWithAllBytes) {
  // The explicit length of 6 is needed: without it the string would end at the zero byte after
  // "a".
  const std::string bytes("a\0b\r\n\xFF", 6);
  Write("data.bin", bytes);
  std::string out = "old";
  // The limit equals the file size, so a file of exactly the limit is accepted.
  ASSERT_TRUE(g_Read_Data_File("data.bin", out, 6));
  EXPECT_EQ(out, bytes);
}

TEST_F(ReadDataFileTest, RefusesMissingLargeAndNonPlainNames) {
  Write("big.txt", std::string(11, 'x'));
  std::string out = "old";
  EXPECT_FALSE(g_Read_Data_File("big.txt", out, 10));
  // A refused read empties the output, so "old" cannot be mistaken for file content.
  EXPECT_EQ(out, "");
  EXPECT_FALSE(g_Read_Data_File("missing.txt", out, 10));
  // The limit of 100 is well above the 11 bytes written, so size is not what refuses this call or
  // the next.
  EXPECT_FALSE(g_Read_Data_File("../big.txt", out, 100));
  EXPECT_FALSE(g_Read_Data_File(nullptr, out, 100));
}

}  // namespace

namespace {

struct Fill_Case {
  const char* name;
  std::string format;
  std::string expected;
};

// The values are fixed per case below: a text "Budi" and a number 5.
class FillTextTest : public ::testing::TestWithParam<Fill_Case> {};

// A downloaded text is never a printf format: a text fills the next "%s",
// a number the next "%d", and nothing else is touched.
TEST_P(FillTextTest, EachValueFillsTheNextFieldOfItsKind) {
  const Fill_Case& c = GetParam();
  // The values are always given text first. "%d Gem ke [%s]" still works because each value looks
  // for a field of its own kind, not for the next field of either kind.
  EXPECT_EQ(g_Fill_Text(c.format, {"Budi", 5}), c.expected);
}

// Each value is used once, so a second "%s" or "%d" stays in the text. "%%" is not shortened to
// "%" as printf would do.
INSTANTIATE_TEST_SUITE_P(Cases, FillTextTest,
                         ::testing::Values(Fill_Case{"TextThenNumber", "[%s] +%d gold", "[Budi] +5 gold"},
                                           Fill_Case{"NumberBeforeText", "%d Gem ke [%s]", "5 Gem ke [Budi]"},
                                           Fill_Case{"OnlyAText", "Hai [%s]", "Hai [Budi]"},
                                           Fill_Case{"OnlyANumber", "Room : %d", "Room : 5"},
                                           Fill_Case{"SecondFieldsStay", "%s %s %d %d", "Budi %s 5 %d"},
                                           Fill_Case{"OtherPercentsStay", "100%% %n %x %i", "100%% %n %x %i"},
                                           Fill_Case{"PercentAtTheEnd", "50%", "50%"},
                                           Fill_Case{"NoFields", "Heart kurang", "Heart kurang"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FillTextTest, AValueIsNeverSearchedForFieldsAgain) {
  // The first value puts "%s" into the text and the search goes on behind it, so "b" fills the
  // second field. Searching the inserted text again would give "b and %s".
  EXPECT_EQ(g_Fill_Text("%s and %s", {"%s", "b"}), "%s and b");
  EXPECT_EQ(g_Fill_Text("Hai [%s]", {}), "Hai [%s]");
}

}  // namespace
