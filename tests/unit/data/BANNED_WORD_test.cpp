// The banned-word filter: masking in place within the caller's buffer, and
// loading "Banned_Word.txt", including broken files.
#include "data/BANNED_WORD.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "base/File_Path.h"
#include "base/Game_Log.h"
#include "support/Data_Dir.h"

namespace {

// "Banned_Word.txt" with `words` numbered from 0.
std::string word_file(const std::vector<std::string>& words) {
  // The header carries the number of words, and each following line a number, a tab and the word.
  // For {"bc"} the header count is 1 and the only line has number 0.
  std::string file = "WORD\t" + std::to_string(words.size()) + "\r\n";
  for (size_t i = 0; i < words.size(); ++i) file += std::to_string(i) + "\t" + words[i] + "\r\n";
  return file;
}

struct Mask_Case {
  const char* name;
  std::vector<std::string> words;
  std::string text;
  std::string expected;
  // Expected return value of CHK_Text: 1 when at least one word was masked, 0 when the text was
  // left as it was.
  int result;
};

class ChkTextTest : public ::testing::TestWithParam<Mask_Case> {};

TEST_P(ChkTextTest, MasksEveryBannedWordWithOneStar) {
  const Mask_Case& c = GetParam();
  BANNED_WORD filter;
  ASSERT_TRUE(filter.Load_Banned_Word(word_file(c.words)));
  // The text sits in a larger buffer whose bytes after the NUL must stay.
  std::vector<char> buffer(c.text.size() + 16, '#');
  // Copies the terminating NUL as well, so the '#' bytes start right behind it.
  std::memcpy(buffer.data(), c.text.c_str(), c.text.size() + 1);
  EXPECT_EQ(filter.CHK_Text(buffer.data(), buffer.size()), c.result);
  EXPECT_EQ(std::string(buffer.data()), c.expected);
  // A word of one or more bytes becomes one star, so the text never grows and nothing behind its
  // original NUL may be written.
  for (size_t i = c.text.size() + 1; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], '#') << "byte " << i;

  // The unsized form gives the same result.
  std::string copy = c.text;
  EXPECT_EQ(filter.CHK_Text(copy.data()), c.result);
  // Masking moves the NUL forward but not the string's stored size. For "abcabc" the size stays 6
  // while the text is now "a*a*", so the comparison goes through c_str().
  EXPECT_EQ(std::string(copy.c_str()), c.expected);
}

// Words are applied in entry order. With "bc" before "abc", the text "abcd bcd" turns into "a*d
// *d", and "abc" finds nothing any more; the other order gives "*d *d". A banned "*" is replaced
// by itself, so the search has to move past it to end. Empty entries must be skipped, as an empty
// text matches everywhere.
INSTANTIATE_TEST_SUITE_P(Cases, ChkTextTest,
                         ::testing::Values(Mask_Case{"EveryOccurrence", {"bc"}, "abcabc", "a*a*", 1},
                                           Mask_Case{"NoMatchUnchanged", {"bc"}, "halo dunia", "halo dunia", 0},
                                           Mask_Case{"NoWordsUnchanged", {}, "abcabc", "abcabc", 0},
                                           Mask_Case{"EmptyText", {"bc"}, "", "", 0},
                                           Mask_Case{"WholeText", {"jelek"}, "jelek", "*", 1},
                                           Mask_Case{"OneByteWordKeepsLength", {"x"}, "axbx", "a*b*", 1},
                                           Mask_Case{"EntryOrderLongFirst", {"abc", "bc"}, "abcd bcd", "*d *d", 1},
                                           Mask_Case{"EntryOrderShortFirst", {"bc", "abc"}, "abcd bcd", "a*d *d", 1},
                                           Mask_Case{"SecondWordOnly", {"zzz", "bc"}, "abc", "a*", 1},
                                           Mask_Case{"CaseSensitive", {"Jelek"}, "jelek Jelek", "jelek *", 1},
                                           Mask_Case{"Utf8Word", {"\xEB\xB0\xB4"}, "a\xEB\xB0\xB4 b", "a* b", 1},
                                           Mask_Case{"StarWordEnds", {"*"}, "a*b", "a*b", 1},
                                           Mask_Case{"EmptyEntriesSkipped", {"", "bc", ""}, "abc", "a*", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChkTextBufferTest, BufferWithoutNulReadOnlyUpToCapacity) {
  BANNED_WORD filter;
  ASSERT_TRUE(filter.Load_Banned_Word(word_file({"bc", "de"})));
  // Five bytes and no NUL: only "abcd" is read, "de" across the end is not.
  char buffer[8] = {'a', 'b', 'c', 'd', 'e', '#', '#', '#'};
  // The last byte of the capacity is kept for the NUL, so 5 leaves four bytes of text. "abcd"
  // becomes "a*d", and buffer[5] lies outside the capacity.
  EXPECT_EQ(filter.CHK_Text(buffer, 5), 1);
  EXPECT_STREQ(buffer, "a*d");
  EXPECT_EQ(buffer[5], '#');

  char untouched[4] = {'x', 'y', 'z', 'w'};
  // Without a match nothing is written, not even a terminating NUL, so all four bytes must
  // survive. The check below gives the length for that reason.
  EXPECT_EQ(filter.CHK_Text(untouched, 4), 0);
  EXPECT_EQ(std::string(untouched, 4), "xyzw");
}

TEST(ChkTextBufferTest, NullOrZeroCapacityDoesNothing) {
  BANNED_WORD filter;
  // The word "a" would match every byte of the text, so the unchanged "aaa" shows that capacity 0
  // stops the work.
  ASSERT_TRUE(filter.Load_Banned_Word(word_file({"a"})));
  char text[] = "aaa";
  EXPECT_EQ(filter.CHK_Text(text, 0), 0);
  EXPECT_STREQ(text, "aaa");
  EXPECT_EQ(filter.CHK_Text(nullptr, 10), 0);
  EXPECT_EQ(filter.CHK_Text(nullptr), 0);
}

struct Load_Case {
  const char* name;
  std::string file;
  // Expected return value of Load_Banned_Word. It depends on the count in the header, not on the
  // word lines: a file with skipped lines still loads.
  bool header_ok;
  int count;
  // May be shorter than `count`; HugeCountCapped checks just the first entry.
  std::vector<std::string> words;  // entries 0.. checked
};

class BannedWordLoadTest : public ::testing::TestWithParam<Load_Case> {};

TEST_P(BannedWordLoadTest, LoadsWordFile) {
  const Load_Case& c = GetParam();
  BANNED_WORD filter;
  EXPECT_EQ(filter.Load_Banned_Word(c.file), c.header_ok);
  EXPECT_EQ(filter.Get_Count(), c.count);
  for (size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(filter.Get_Word(static_cast<int>(i)), c.words[i]) << i;
  for (int i = 0; i < filter.Get_Count(); ++i) {
    // strnlen returns WORD_SIZE when it finds no NUL, so a smaller result proves that the entry is
    // terminated inside its slot.
    ASSERT_LT(strnlen(filter.Get_Word(i), BANNED_WORD::WORD_SIZE), BANNED_WORD::WORD_SIZE);
  }
  // The numbers just outside the range, -1 and the count itself, must give an empty text. With a
  // count of 0 the second one is index 0.
  EXPECT_STREQ(filter.Get_Word(-1), "");
  EXPECT_STREQ(filter.Get_Word(filter.Get_Count()), "");
}

// The header count fixes the number of entries, and lines fill them by number: with a count of 2,
// number 2 is skipped and entry 1 stays empty. A long word is cut to 63 bytes, and a backslash at
// the end of a word becomes a space. NulInsideWord passes its length of 18, since the literal
// would otherwise end at the NUL inside it.
INSTANTIATE_TEST_SUITE_P(
    Files, BannedWordLoadTest,
    ::testing::Values(
        Load_Case{"Plain", "WORD\t2\r\n0\tjelek\r\n1\tbodoh\r\n", true, 2, {"jelek", "bodoh"}},
        Load_Case{"AnyOrder", "WORD\t2\r\n1\tbodoh\r\n0\tjelek\r\n", true, 2, {"jelek", "bodoh"}},
        Load_Case{"NumberOutsideCountSkipped", "WORD\t2\r\n0\tjelek\r\n2\tbodoh\r\n", true, 2, {"jelek", ""}},
        Load_Case{"NegativeNumberSkipped", "WORD\t2\r\n-1\tjelek\r\n1\tbodoh\r\n", true, 2, {"", "bodoh"}},
        Load_Case{"LineWithoutTabSkipped", "WORD\t2\r\n0jelek\r\n1\tbodoh\r\n", true, 2, {"", "bodoh"}},
        Load_Case{
            "LongWordCutTo63", "WORD\t1\r\n0\t" + std::string(100, 'k') + "\r\n", true, 1, {std::string(63, 'k')}},
        Load_Case{"CountLargerThanLines", "WORD\t5\r\n0\tjelek\r\n", true, 5, {"jelek", "", "", "", ""}},
        Load_Case{"NegativeCount", "WORD\t-5\r\n0\tjelek\r\n", false, 0, {}},
        Load_Case{"NoHeaderCount", "WORD\r\n0\tjelek\r\n", false, 0, {}},
        Load_Case{"HugeCountCapped", "WORD\t99999999999\r\n0\tjelek\r\n", true, BANNED_WORD::MAX_WORDS, {"jelek"}},
        Load_Case{"NoLineEnds", "WORD\t1\t0\tjelek", true, 1, {""}},
        Load_Case{"LastLineWithoutLineEnd", "WORD\t1\r\n0\tjelek", true, 1, {"jelek"}},
        Load_Case{"WordShorterThanLineEnd", "WORD\t2\r\n0\t\r\n1\tk", true, 2, {"", "k"}},
        Load_Case{"BackslashLast", "WORD\t1\r\n0\tab\\\r\n", true, 1, {"ab "}},
        Load_Case{"NulInsideWord", std::string("WORD\t1\r\n0\tje\0lek\r\n", 18), true, 1, {"je"}},
        Load_Case{"Empty", "", false, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BannedWordLoadLogTest, CapLogged) {
  // Must exist before the load, so that the line written during it is captured.
  Log_Capture log;
  BANNED_WORD filter;
  filter.Load_Banned_Word("WORD\t20000\r\n0\tjelek\r\n");
  EXPECT_EQ(filter.Get_Count(), BANNED_WORD::MAX_WORDS);
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  // "10000" does not occur inside "20000", so finding it shows that the line names the limit and
  // not merely the count from the file.
  EXPECT_NE(lines[0].find("10000"), std::string::npos) << lines[0];
}

TEST(BannedWordInitTest, LoadsOnceWhileWordsAreLoaded) {
  Temp_Data_Dir dir;
  ASSERT_TRUE(dir.Ok());
  dir.Write("Banned_Word.txt", word_file({"jelek"}));
  BANNED_WORD filter;
  filter.Init_Banned_Word();
  ASSERT_EQ(filter.Get_Count(), 1);

  // The file now holds two other words. A second Init_Banned_Word must not read it while the
  // filter still has a word, so the count stays 1.
  dir.Write("Banned_Word.txt", word_file({"bodoh", "payah"}));
  filter.Init_Banned_Word();
  EXPECT_EQ(filter.Get_Count(), 1);
  EXPECT_STREQ(filter.Get_Word(0), "jelek");

  // Emptying the filter is what makes the next Init_Banned_Word read the file again. "payah" is
  // then entry 1, so "kamu payah" becomes "kamu *".
  filter.Clear();
  filter.Init_Banned_Word();
  EXPECT_EQ(filter.Get_Count(), 2);
  char text[] = "kamu payah";
  EXPECT_EQ(filter.CHK_Text(text, sizeof text), 1);
  EXPECT_STREQ(text, "kamu *");
}

// A missing file is neither logged nor remembered: the count stays 0, so the next call tries again
// and finds the file once it is there.
TEST(BannedWordInitTest, MissingFileLeavesEmptyFilterAndRetriesLater) {
  Temp_Data_Dir dir;
  ASSERT_TRUE(dir.Ok());
  Log_Capture log;
  BANNED_WORD filter;
  filter.Init_Banned_Word();
  EXPECT_EQ(filter.Get_Count(), 0);
  EXPECT_TRUE(log.Lines().empty());
  char text[] = "jelek";
  EXPECT_EQ(filter.CHK_Text(text, sizeof text), 0);

  // The account screen calls it again; by then the patch may have brought it.
  dir.Write("Banned_Word.txt", word_file({"jelek"}));
  filter.Init_Banned_Word();
  EXPECT_EQ(filter.Get_Count(), 1);
}

}  // namespace
