// The pack reader and writer: the byte layout, entries read back exactly,
// the line reader's bounds, and packs cut short or with forged offsets and
// sizes, which must be refused without reading out of bounds.
#include "data/SH_Packing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/Pack_Format.h"
#include "support/Temp_Dir.h"

namespace {

// Built from the range and not from a C string, so NUL bytes inside an entry are kept.
std::string bytes_of(const std::vector<char>& v) { return std::string(v.begin(), v.end()); }

// Overwrites four bytes in place, lowest byte first: 0x7F00 becomes 00 7F 00 00. The string must
// already reach to at + 4.
void put_u32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Goes from the highest byte down, so 05 01 00 00 gives 0x105 = 261. The cast keeps bytes from
// 0x80 up from being extended with ones.
std::uint32_t get_u32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

// Uses EXPECT because ASSERT needs a function that returns void. If building fails, the caller
// gets whatever is in out.
std::string built(const std::vector<std::string>& entries) {
  std::string out;
  EXPECT_TRUE(g_Build_Pack(entries, out));
  return out;
}

TEST(PackWriter, LaysOutHeaderOffsetsAndScrambledEntries) {
  const std::vector<std::string> entries = {"ab\r\n", "", "xyz"};
  const std::string pack = built(entries);
  const std::size_t table = PACK_OFFSETS_OFFSET + 3 * PACK_OFFSET_WIDTH;
  // Three size fields plus the texts of 4, 0 and 3 bytes follow the offset table. The empty entry
  // still has its size field.
  ASSERT_EQ(pack.size(), table + 3 * PACK_ENTRY_SIZE_WIDTH + 4 + 0 + 3);
  EXPECT_EQ(static_cast<unsigned char>(pack[PACK_KIND_OFFSET]), PACK_KIND);
  EXPECT_EQ(pack.substr(PACK_TAG_OFFSET, PACK_TAG_SIZE), std::string(PACK_TAG, PACK_TAG_SIZE));
  EXPECT_EQ(static_cast<unsigned char>(pack[PACK_COUNT_OFFSET]), 3);
  // The count takes two bytes, lowest first, so 3 entries are stored as 03 00.
  EXPECT_EQ(static_cast<unsigned char>(pack[PACK_COUNT_OFFSET + 1]), 0);

  std::size_t expected_offset = table;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Offsets count from the start of the pack, not from the end of the table, and point at the
    // size field in front of the text.
    const std::uint32_t offset = get_u32(pack, PACK_OFFSETS_OFFSET + i * PACK_OFFSET_WIDTH);
    EXPECT_EQ(offset, expected_offset) << "entry " << i;
    // The size is stored as it is; the XOR applies to the text bytes behind it.
    EXPECT_EQ(get_u32(pack, offset), entries[i].size()) << "entry " << i;
    for (std::size_t k = 0; k < entries[i].size(); ++k)
      EXPECT_EQ(static_cast<unsigned char>(pack[offset + 4 + k]),
                static_cast<unsigned char>(entries[i][k]) ^ PACK_SCRAMBLE_BYTE)
          << "entry " << i << " byte " << k;
    // The three entries start at table, table + 8 and table + 12: 4 + 4 bytes for the first, 4 + 0
    // for the empty one.
    expected_offset += PACK_ENTRY_SIZE_WIDTH + entries[i].size();
  }
}

TEST(PackWriter, RefusesMoreEntriesThanTheCountFieldHolds) {
  std::string out;
  EXPECT_TRUE(g_Build_Pack(std::vector<std::string>(PACK_MAX_ENTRIES), out));
  EXPECT_FALSE(g_Build_Pack(std::vector<std::string>(PACK_MAX_ENTRIES + 1), out));
  // The call before left a full pack in out. A refused build must clear it, or the caller could
  // write the old pack by mistake.
  EXPECT_TRUE(out.empty());
}

TEST(PackReader, ReadsBackEveryEntryOfAWrittenFile) {
  Temp_Dir dir;
  ASSERT_TRUE(dir.ok());
  // Every byte value, the scramble byte itself and NULs must survive.
  std::string all_bytes;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int b = 0; b < 256; ++b) all_bytes.push_back(static_cast<char>(b));
  // The entry made of the scramble byte alone is stored as 0, which would be lost if stored text
  // were treated as a C string. The 100000 bytes need more than 16 bits of the size field.
  const std::vector<std::string> entries = {"x\t3\r\n0\ta.png\r\n", "", all_bytes,
                                            std::string(1, static_cast<char>(PACK_SCRAMBLE_BYTE)),
                                            std::string(100000, 'q')};
  const std::string path = dir.file("Quiz.Pac");
  ASSERT_TRUE(g_Write_Pack(path, entries));

  SH_Packing pack;
  ASSERT_EQ(pack.InitGetPacking(path), 5);
  EXPECT_TRUE(pack.Is_Open());
  EXPECT_EQ(pack.Get_Header().m_Kind, PACK_KIND);
  EXPECT_EQ(std::string(pack.Get_Header().m_Tag, PACK_TAG_SIZE), std::string(PACK_TAG, PACK_TAG_SIZE));
  std::vector<char> text;
  // Out of order on purpose: each read seeks to its own entry.
  for (int i : {4, 0, 2, 1, 3, 0}) {
    ASSERT_EQ(pack.Read_Entry(static_cast<unsigned short>(i), text), Pack_Entry_Status::OK) << i;
    EXPECT_EQ(bytes_of(text), entries[i]) << "entry " << i;
  }
  pack.ResetPack();
  EXPECT_FALSE(pack.Is_Open());
  EXPECT_EQ(pack.Get_Header().m_Count, 0);
  // After the reset the count is 0, so a read reports a missing entry instead of using the closed
  // file.
  EXPECT_EQ(pack.Read_Entry(0, text), Pack_Entry_Status::MISSING);
}

TEST(PackReader, GetPackStopsAtTheCountAndStandsAtTheSizeField) {
  // The texts have the lengths 1 to 5, so the size field alone tells which entry the stream stands
  // at.
  const std::string bytes = built({"a", "bb", "ccc", "dddd", "eeeee"});
  SH_Packing pack;
  ASSERT_EQ(pack.InitGetPacking_Memory(bytes.data(), bytes.size()), 5);
  // 5 is the first number past the end, 65535 the largest an unsigned short can hold.
  EXPECT_EQ(pack.GetPack(5), nullptr);
  EXPECT_EQ(pack.GetPack(65535), nullptr);
  for (unsigned short i = 0; i < 5; ++i) {
    std::FILE* f = pack.GetPack(i);
    ASSERT_NE(f, nullptr) << i;
    unsigned char size[4] = {};
    // The stream must stand at the size field and not at the text, so the first four bytes are the
    // length, lowest byte first: entry 2 gives 03 00 00 00.
    ASSERT_EQ(std::fread(size, 1, 4, f), 4u);
    EXPECT_EQ(size[0], i + 1u);
    EXPECT_EQ(size[1] | size[2] | size[3], 0);
  }
}

TEST(PackReader, MissingFileHasNoEntries) {
  Temp_Dir dir;
  SH_Packing pack;
  EXPECT_EQ(pack.InitGetPacking(dir.file("absent.Pac")), 0);
  // An empty name is treated like an absent file: no entries and no open pack.
  EXPECT_EQ(pack.InitGetPacking(""), 0);
  EXPECT_FALSE(pack.Is_Open());
  EXPECT_EQ(pack.GetPack(0), nullptr);
}

TEST(PackReader, OpeningAgainForgetsThePreviousPack) {
  const std::string five = built({"a", "b", "c", "d", "e"});
  const std::string one = built({"z"});
  SH_Packing pack;
  ASSERT_EQ(pack.InitGetPacking_Memory(five.data(), five.size()), 5);
  ASSERT_EQ(pack.InitGetPacking_Memory(one.data(), one.size()), 1);
  std::vector<char> text;
  // Entry 1 existed in the first pack, so finding it here would mean that the old count or offsets
  // were still in use.
  EXPECT_EQ(pack.Read_Entry(1, text), Pack_Entry_Status::MISSING);
  ASSERT_EQ(pack.Read_Entry(0, text), Pack_Entry_Status::OK);
  EXPECT_EQ(bytes_of(text), "z");
}

// A good pack of two entries, then damaged by `damage`.
struct Damaged_Case {
  // count and announced differ when the header promises more than the offset table can hold: the
  // reader works with the smaller number but keeps the header's own for Get_Announced_Count.
  const char* name;
  void (*damage)(std::string& pack);
  int count;                   // what InitGetPacking returns
  unsigned announced;          // the header's own count
  Pack_Entry_Status entry[2];  // Read_Entry(0) and (1)
};

std::string two_entries() { return built({"first\r\n", "second\r\n"}); }
// The first entry starts right behind a table of two offsets.
constexpr std::size_t FIRST_ENTRY = PACK_OFFSETS_OFFSET + 2 * PACK_OFFSET_WIDTH;
// 7 is the length of "first\r\n"; entry 1 starts after that text and its size field.
constexpr std::size_t SECOND_ENTRY = FIRST_ENTRY + PACK_ENTRY_SIZE_WIDTH + 7;

class DamagedPack : public ::testing::TestWithParam<Damaged_Case> {};

// Each damaged pack is opened once from a file and once from memory, and both ways must give the
// same counts and statuses.
TEST_P(DamagedPack, IsRefusedWithinItsBytes) {
  const Damaged_Case& c = GetParam();
  std::string bytes = two_entries();
  c.damage(bytes);
  Temp_Dir dir;
  const std::string path = dir.write("Quiz.Pac", bytes);
  for (int from_memory = 0; from_memory < 2; ++from_memory) {
    SCOPED_TRACE(from_memory ? "memory" : "file");
    // An exact-size heap copy, so AddressSanitizer sees any read past it.
    std::vector<char> exact(bytes.begin(), bytes.end());
    SH_Packing pack;
    const int count = from_memory ? pack.InitGetPacking_Memory(exact.data(), exact.size()) : pack.InitGetPacking(path);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(pack.Get_Announced_Count(), c.announced);
    // Starts with a byte in it, so that the check for an empty text proves that a failed read
    // clears the buffer.
    std::vector<char> text{'x'};
    for (unsigned short i = 0; i < 2; ++i) {
      EXPECT_EQ(pack.Read_Entry(i, text), c.entry[i]) << "entry " << i;
      if (c.entry[i] != Pack_Entry_Status::OK) {
        EXPECT_TRUE(text.empty());
      }
    }
  }
}

using S = Pack_Entry_Status;
// An entry is MISSING when its offset is not inside the pack and BROKEN when it starts inside but
// its size field or text does not fit. An offset equal to the pack's size is MISSING; two bytes
// before it the size field is cut, so it is BROKEN. In OffsetTableCut six bytes hold one whole
// offset, hence count 1, but that offset points past the cut. In SizeOneByteTooLong, "second\r\n"
// has 8 bytes and the size says 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPack,
    ::testing::Values(
        Damaged_Case{"Intact", [](std::string&) {}, 2, 2, {S::OK, S::OK}},
        Damaged_Case{"Empty", [](std::string& p) { p.clear(); }, 0, 0, {S::MISSING, S::MISSING}},
        Damaged_Case{
            "HeaderCut", [](std::string& p) { p.resize(PACK_HEADER_SIZE - 1); }, 0, 0, {S::MISSING, S::MISSING}},
        Damaged_Case{"OffsetTableCut",
                     [](std::string& p) { p.resize(PACK_OFFSETS_OFFSET + 6); },
                     1,
                     2,
                     {S::MISSING, S::MISSING}},
        Damaged_Case{"CountAboveTable",
                     [](std::string& p) {
                       // With the lowest byte first this makes the count 0x7F00 = 32512. The 31
                       // bytes are 8 of offsets, 4 + 7 for entry 0 and 4 + 8 for entry 1; 31 / 4
                       // leaves 7. The two real offsets are untouched, so both entries still read.
                       p[PACK_COUNT_OFFSET] = 0x00;
                       p[PACK_COUNT_OFFSET + 1] = 0x7F;
                     },
                     // The 31 bytes after the header give room for 7 offsets.
                     7,
                     0x7F00,
                     {S::OK, S::OK}},
        Damaged_Case{"OffsetPastEnd",
                     [](std::string& p) { put_u32(p, PACK_OFFSETS_OFFSET + 4, 0xFFFFFFF0u); },
                     2,
                     2,
                     {S::OK, S::MISSING}},
        Damaged_Case{"OffsetAtEnd",
                     [](std::string& p) { put_u32(p, PACK_OFFSETS_OFFSET + 4, static_cast<std::uint32_t>(p.size())); },
                     2,
                     2,
                     {S::OK, S::MISSING}},
        Damaged_Case{
            "SizeFieldCut",
            [](std::string& p) { put_u32(p, PACK_OFFSETS_OFFSET + 4, static_cast<std::uint32_t>(p.size() - 2)); },
            2,
            2,
            {S::OK, S::BROKEN}},
        Damaged_Case{
            "SizePastEnd", [](std::string& p) { put_u32(p, FIRST_ENTRY, 0xFFFFFFFFu); }, 2, 2, {S::BROKEN, S::OK}},
        Damaged_Case{
            "SizeOneByteTooLong", [](std::string& p) { put_u32(p, SECOND_ENTRY, 9); }, 2, 2, {S::OK, S::BROKEN}},
        Damaged_Case{"LastEntryCut", [](std::string& p) { p.pop_back(); }, 2, 2, {S::OK, S::BROKEN}}),
    [](const auto& info) { return std::string(info.param.name); });

// One call of the line reader and what it must give.
struct Line_Step {
  // line is the text without its line end, while position_after includes it: "ab\r\n" gives "ab"
  // and 4.
  Pack_Line_Status status;
  std::string line;
  unsigned long position_after;
};

struct Line_Case {
  const char* name;
  std::string text;
  // The whole buffer including the terminator, so a size of 4 has room for three characters.
  unsigned long line_size;
  std::vector<Line_Step> steps;  // then END
};

class PackText : public ::testing::TestWithParam<Line_Case> {};

TEST_P(PackText, CopiesOneLineAndConsumesItsEnd) {
  const Line_Case& c = GetParam();
  // Exactly the text's bytes on the heap: a read past them is caught.
  std::vector<char> text(c.text.begin(), c.text.end());
  // The guard byte must still be '#' after every step; a terminator written one place too far
  // would overwrite it.
  std::vector<char> line(c.line_size + 1, '#');  // one guard byte after the buffer
  unsigned long pos = 0;
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    // pos is both input and output: each call goes on where the one before stopped, so the steps
    // have to run in order.
    EXPECT_EQ(SH_Packing::GetPackText(line.data(), c.line_size, text.data(), text.size(), pos), c.steps[i].status);
    // Read as a C string, so the buffer must be terminated even when the line was cut.
    EXPECT_EQ(std::string(line.data()), c.steps[i].line);
    EXPECT_EQ(pos, c.steps[i].position_after);
    EXPECT_EQ(line[c.line_size], '#');
  }
  // At the end of the text the call must empty the line, or the caller would see the last one
  // again, and leave pos where it is.
  EXPECT_EQ(SH_Packing::GetPackText(line.data(), c.line_size, text.data(), text.size(), pos), Pack_Line_Status::END);
  EXPECT_EQ(std::string(line.data()), "");
  EXPECT_EQ(pos, text.size());
}

using L = Pack_Line_Status;
// A CR ends a line, with or without a LF behind it, while a LF alone is ordinary text: "a\nb" is
// one line. A line that does not fit is cut but consumed whole: with 4 bytes, "abcd\r\n" gives
// "abc" and position 6, so the next read starts at "d". With one byte there is room for the
// terminator alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackText,
    ::testing::Values(Line_Case{"CrLfLines", "ab\r\ncd\r\n", 16, {{L::LINE, "ab", 4}, {L::LINE, "cd", 8}}},
                      Line_Case{"LastLineWithoutEnd", "ab\r\ncd", 16, {{L::LINE, "ab", 4}, {L::LINE, "cd", 6}}},
                      Line_Case{"EmptyLines", "\r\n\r\nx", 16, {{L::LINE, "", 2}, {L::LINE, "", 4}, {L::LINE, "x", 5}}},
                      Line_Case{"LoneCarriageReturn", "a\rb", 16, {{L::LINE, "a", 2}, {L::LINE, "b", 3}}},
                      Line_Case{"CarriageReturnAtTheEnd", "a\r", 16, {{L::LINE, "a", 2}}},
                      Line_Case{"LineFeedAloneIsText", "a\nb\r\n", 16, {{L::LINE, "a\nb", 5}}},
                      Line_Case{"TabsKept", "1\t2\t3\r\n", 16, {{L::LINE, "1\t2\t3", 7}}},
                      Line_Case{"FitsExactly", "abc\r\nd", 4, {{L::LINE, "abc", 5}, {L::LINE, "d", 6}}},
                      Line_Case{"OneByteTooLong", "abcd\r\nd", 4, {{L::CUT, "abc", 6}, {L::LINE, "d", 7}}},
                      Line_Case{"FarTooLongWithoutEnd", std::string(5000, 'z'), 8, {{L::CUT, "zzzzzzz", 5000}}},
                      Line_Case{"BufferOfOneByte", "ab\r\n", 1, {{L::CUT, "", 4}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PackText, FourArgumentFormStopsAtTheLastEntryRead) {
  // The entry's text sits in a larger buffer; the reader may not go past
  // the entry into the rest of it.
  const std::string bytes = built({"one\r\ntwo"});
  SH_Packing pack;
  ASSERT_EQ(pack.InitGetPacking_Memory(bytes.data(), bytes.size()), 1);
  std::vector<char> text;
  ASSERT_EQ(pack.Read_Entry(0, text), Pack_Entry_Status::OK);
  std::vector<char> wider(text);
  // The entry has 8 bytes and the buffer now 17. The short form is not told the buffer's length
  // and must use the size of the entry read last.
  for (char c : std::string("\r\nthree\r\n")) wider.push_back(c);
  char line[32];
  unsigned long pos = 0;
  EXPECT_EQ(pack.GetPackText(line, sizeof line, wider.data(), pos), Pack_Line_Status::LINE);
  EXPECT_STREQ(line, "one");
  // This line ends because the entry does, at byte 8, and not because of the CR that follows it in
  // the wider buffer.
  EXPECT_EQ(pack.GetPackText(line, sizeof line, wider.data(), pos), Pack_Line_Status::LINE);
  EXPECT_STREQ(line, "two");
  EXPECT_EQ(pack.GetPackText(line, sizeof line, wider.data(), pos), Pack_Line_Status::END);
  EXPECT_EQ(pos, text.size());
}

TEST(PackText, NullBuffersAreHarmless) {
  unsigned long pos = 0;
  char line[4] = "abc";
  // Without a text the claimed length of 10 is ignored, the line is emptied and pos stays 0, which
  // the next call relies on.
  EXPECT_EQ(SH_Packing::GetPackText(line, sizeof line, nullptr, 10, pos), Pack_Line_Status::END);
  EXPECT_STREQ(line, "");
  const char text[] = "ab\r\ncd";
  // No line buffer: the line is skipped, and reported as not copied whole.
  EXPECT_EQ(SH_Packing::GetPackText(nullptr, 0, text, 6, pos), Pack_Line_Status::CUT);
  EXPECT_EQ(pos, 4u);
}

TEST(PackScramble, ConvertXorIsItsOwnInverse) {
  // Includes the scramble byte, which turns into 0, and 0, which turns into the scramble byte.
  std::vector<unsigned char> bytes = {0x00, 0xFF, PACK_SCRAMBLE_BYTE, 'a', '\r', '\n'};
  const std::vector<unsigned char> original = bytes;
  // Convert_XOR takes the address of a pointer and changes the bytes in place, hence this extra
  // variable.
  unsigned char* p = bytes.data();
  SH_Packing::Convert_XOR(&p, static_cast<unsigned long>(bytes.size()));
  for (std::size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], original[i] ^ PACK_SCRAMBLE_BYTE) << i;
  SH_Packing::Convert_XOR(&p, static_cast<unsigned long>(bytes.size()));
  EXPECT_EQ(bytes, original);
  // A null pointer at either level must be ignored even though a length of 5 is given.
  SH_Packing::Convert_XOR(nullptr, 5);
  unsigned char* none = nullptr;
  SH_Packing::Convert_XOR(&none, 5);
}

struct Crlf_Case {
  const char* name;
  // The text as it is written, and below it the same text as the pack must hold it.
  std::string source;
  std::string stored;
};

class PackEntryText : public ::testing::TestWithParam<Crlf_Case> {};

TEST_P(PackEntryText, StoresLinesWithCrLf) { EXPECT_EQ(g_Pack_Entry_Text(GetParam().source), GetParam().stored); }

// A LF gets a CR in front unless it already has one, so text that is already in stored form stays
// the same and converting twice does no harm. A lone CR is left as it is. Lines that start with #
// are not dropped as remarks, and bytes above 127 pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, PackEntryText,
                         ::testing::Values(Crlf_Case{"Empty", "", ""}, Crlf_Case{"LfLines", "a\nb\n", "a\r\nb\r\n"},
                                           Crlf_Case{"CrLfKept", "a\r\nb\r\n", "a\r\nb\r\n"},
                                           Crlf_Case{"Mixed", "a\r\nb\nc", "a\r\nb\r\nc"},
                                           Crlf_Case{"LeadingLf", "\nx", "\r\nx"},
                                           Crlf_Case{"EmptyLinesKept", "a\n\n", "a\r\n\r\n"},
                                           Crlf_Case{"LoneCrKept", "a\rb", "a\rb"},
                                           Crlf_Case{"HashLinesAreText", "# heading\n1\t2\n", "# heading\r\n1\t2\r\n"},
                                           Crlf_Case{"Utf8Untouched", "Baju\tkaos \xE2\x80\x93 merah\n",
                                                     "Baju\tkaos \xE2\x80\x93 merah\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
