// The text table: built-in texts, Get_Text bounds and the "Text_Data.txt"
// overlay, including broken files.
#include "data/GAME_TEXT.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/File_Path.h"
#include "base/Game_Log.h"
#include "support/Data_Dir.h"

namespace {

// A slot number with its expected text, used both for the built-in texts and for the state after
// an overlay.
struct Slot_Text {
  int slot;
  std::string text;
};

// The Korean texts are spelled as UTF-8 bytes, so the comparison does not depend on how the
// compiler reads this source file. Trailing spaces and spaces before a line break belong to the
// texts and are compared too.
TEST(GameTextDefaultsTest, BuiltInTextsAsWritten) {
  const Slot_Text cases[] = {
      {0, "N"},
      {2, "Koneksi lambat.\n Kembali ke main menu."},
      {3, "Putus koneksi dengan server."},
      {26, "ID 3~7 huruf, tidak bisa gunakan spesial karakter\nUsia dan lokasi bisa pilih dari pilihan"},
      {33, "Tidak bisa digunakan\n(Kata sandi harus terdiri dari\n6~12 huruf atau angka)"},
      {43, "Hurufnya harus lebih dari %d"},
      {47, "Ada kata yang tidak bisa digunakan\n%s"},
      {49, "Selamat! Kamu sudah terdaftar di [Triviora]\nSelamat bermain\nPindah ke main menu"},
      {58, ""},
      {62, "\xEC\x84\x9C\xEC\x9A\xB8\xED\x8A\xB9\xEB\xB3\x84\xEC\x8B\x9C"},  // 서울특별시
      {68, "IDR %.0f"},
      {69, "%.2f$"},
      {99, "kirim %d Heart"},
      {300, "Sudah kirim %d Gem"},
      {311, "%d\xEB\x8C\x80"},  // %d대
      {317, "Level selanjutnya  \n %s "},
      {343, "Kamu kalah ;\xE3\x85\x85;\nCoba lagi di tantangan berikutnya ya"},
      {414, "Tap tombol 'Lapor Admin' untuk lapor user yang kasa, soal yang salah, buat soal baru"},
      {422, "Permintaan teman bisa dari profil user "},
      {423, "Level Grand Master bisa dicapai \n dengan menjawab 65 pertanyaan benar semua"},
      {432,
       "\xEB\xB8\x94\xEB\x9F\xAD\xEC\x9C\xA0\xEC\xA0\x80(\xEB\xB0\xB4) \xEC\xA0\x91\xEC\x86\x8D\xEC\x8B\x9C "
       "\xED\x8C\x9D\xEC\x97\x85 \xEB\xAC\xB8\xEA\xB5\xAC"},  // 블럭유저(밴) 접속시 팝업 문구
      // Slots without a built-in text start empty.
      {100, ""},
      {299, ""},
      {433, ""},
      {511, ""},
  };
  // A table of its own and not g_TEXT, so an overlay loaded elsewhere cannot change what is
  // checked here.
  const GAME_TEXT table;
  for (const Slot_Text& c : cases) EXPECT_EQ(table.Get_Text(c.slot), c.text) << "slot " << c.slot;
}

// Slots 0 to 99 and 300 to 432 make 233 defaults. The comparison of sets fails for a missing slot
// as well as for one outside the two ranges, so adding a default means widening the ranges here.
TEST(GameTextDefaultsTest, DefaultsCoverExactlySlots0To99And300To432AndFit) {
  std::set<int> expected;
  for (int i = 0; i <= 99; ++i) expected.insert(i);
  for (int i = 300; i <= 432; ++i) expected.insert(i);
  std::set<int> seen;
  for (const GAME_TEXT_DEFAULT& d : GAME_TEXT::Defaults()) {
    // insert reports false in second when the slot is already in the set. Without this check a
    // slot listed twice would vanish in the set comparison.
    EXPECT_TRUE(seen.insert(d.m_Slot).second) << "slot " << d.m_Slot << " twice";
    // Strictly less, because the terminating zero needs one of the TEXT_SIZE bytes.
    EXPECT_LT(std::strlen(d.m_Text), GAME_TEXT::TEXT_SIZE) << "slot " << d.m_Slot;
    // A backslash is the line break mark of the text file. Built-in texts hold real line breaks
    // instead.
    EXPECT_EQ(std::strchr(d.m_Text, '\\'), nullptr) << "slot " << d.m_Slot << " holds a backslash";
  }
  EXPECT_EQ(seen, expected);
}

// Valid slots are 0 to 511, so 512 is the first one past the end. Callers get an empty string and
// never null for these, which lets them print the result without a check.
TEST(GameTextTest, IndexOutsideTableGivesEmptyText) {
  const GAME_TEXT table;
  for (int index : {-1, 512, 513, INT_MIN, INT_MAX}) {
    ASSERT_NE(table.Get_Text(index), nullptr);
    EXPECT_STREQ(table.Get_Text(index), "") << index;
  }
}

TEST(GameTextTest, GlobalTableHoldsDefaults) { EXPECT_STREQ(g_TEXT.Get_Text(6), "Double login"); }

struct Overlay_Case {
  // Becomes part of the test name, for which GoogleTest accepts only letters, digits and
  // underscores, hence no spaces.
  const char* name;
  // A std::string, so that a file can hold a zero byte. The case with one passes the length 24
  // itself: 8 bytes of heading, 9 of the first line and 7 of the second. Without the length the
  // literal would end at the zero.
  std::string file;
  std::vector<Slot_Text> expected;  // slots checked after the overlay
};

class GameTextOverlayTest : public ::testing::TestWithParam<Overlay_Case> {};

// Starts from a table with the built-in texts, so an expected text may come from the file or be a
// default that the file must not have touched.
TEST_P(GameTextOverlayTest, OverlaysTextDataFile) {
  const Overlay_Case& c = GetParam();
  GAME_TEXT table;
  // The result is not checked, since the cases include files from which nothing is loaded. What
  // counts is the table afterwards.
  table.Load_Text_Data(c.file);
  for (const Slot_Text& s : c.expected) EXPECT_EQ(table.Get_Text(s.slot), s.text) << "slot " << s.slot;
  // Goes over the whole table, because a broken file could damage a slot the case does not name.
  // strnlen stops at TEXT_SIZE, so a text without its terminating zero fails the check and is not
  // read past its end.
  for (int i = 0; i < GAME_TEXT::TEXT_COUNT; ++i) {
    ASSERT_LT(strnlen(table.Get_Text(i), GAME_TEXT::TEXT_SIZE), GAME_TEXT::TEXT_SIZE) << "slot " << i;
  }
}

// Longer than a slot holds: of the 300 characters 255 remain, followed by the terminating zero.
const std::string k_Long(300, 'x');

// A backslash turns into a space and the character after it into a line break, whatever that
// character is: "Halo\dunia" loses its d and reads "Halo ", line break, "unia". The cut to 255
// bytes comes first. With 254 x before it, the backslash is the last byte kept, the y is gone, and
// only the space remains. The count in the heading is an upper limit: reading ends at the count or
// at the end of the file, whichever comes first.
INSTANTIATE_TEST_SUITE_P(
    Files, GameTextOverlayTest,
    ::testing::Values(
        Overlay_Case{"BackslashBecomesSpaceAndLineBreak", "TEXT\t1\r\n5\tHalo\\dunia\r\n", {{5, "Halo \nunia"}}},
        Overlay_Case{"WrittenLineBreakReadsAsSpaceAndLineBreak",
                     "TEXT\t1\r\n3\tBaris satu\\nBaris dua\r\n",
                     {{3, "Baris satu \nBaris dua"}}},
        Overlay_Case{
            "ReplacesAndAddsSlots",
            "TEXT\t3\r\n1\tSatu\r\n150\tSeratus lima puluh\r\n511\tAkhir\r\n",
            {{1, "Satu"}, {150, "Seratus lima puluh"}, {511, "Akhir"}, {2, "Koneksi lambat.\n Kembali ke main menu."}}},
        Overlay_Case{"NumbersOutsideTableSkipped",
                     "TEXT\t5\r\n-1\tNeg\r\n512\tJauh\r\n99999999999999999999\tBesar\r\n4\tEmpat\r\nabc\tHuruf\r\n",
                     {{4, "Empat"}, {0, "N"}, {511, ""}}},
        Overlay_Case{"LineWithoutTabSkipped",
                     "TEXT\t2\r\n7Halo\r\n8\tDelapan\r\n",
                     {{7, "Tidak ada aktifitas\nGame akan ditutup"}, {8, "Delapan"}}},
        Overlay_Case{
            "CountLargerThanLinesEndsWithFile", "TEXT\t1000000\r\n1\tSatu\r\n2\tDua\r\n", {{1, "Satu"}, {2, "Dua"}}},
        Overlay_Case{"HugeCountEndsWithFile", "TEXT\t9223372036854775807\r\n1\tSatu\r\n", {{1, "Satu"}}},
        Overlay_Case{"CountSmallerThanLinesStops",
                     "TEXT\t1\r\n1\tSatu\r\n2\tDua\r\n",
                     {{1, "Satu"}, {2, "Koneksi lambat.\n Kembali ke main menu."}}},
        Overlay_Case{
            "NegativeCountLoadsNothing", "TEXT\t-3\r\n1\tSatu\r\n", {{1, "Tidak bisa koneksi dengan server."}}},
        Overlay_Case{
            "HeaderWithoutCountLoadsNothing", "TEXT\r\n1\tSatu\r\n", {{1, "Tidak bisa koneksi dengan server."}}},
        Overlay_Case{"OverLongTextCutTo255", "TEXT\t1\r\n9\t" + k_Long + "\r\n", {{9, std::string(255, 'x')}}},
        Overlay_Case{"BackslashAsLastStoredByteBecomesSpace",
                     "TEXT\t1\r\n9\t" + std::string(254, 'x') + "\\yz\r\n",
                     {{9, std::string(254, 'x') + " "}}},
        Overlay_Case{"BackslashAsLastCharacterBecomesSpace", "TEXT\t1\r\n9\tAkhir\\\r\n", {{9, "Akhir "}}},
        Overlay_Case{"FileWithoutLineEnds", "TEXT\t1", {{1, "Tidak bisa koneksi dengan server."}}},
        Overlay_Case{
            "LastLineWithoutLineEndKeepsAllCharacters", "TEXT\t2\r\n1\tSatu\r\n2\tDua", {{1, "Satu"}, {2, "Dua"}}},
        Overlay_Case{"TextShorterThanLineEnd", "TEXT\t2\r\n1\t\r\n2\tA", {{1, ""}, {2, "A"}}},
        Overlay_Case{"LfOnlyLineEnds", "TEXT\t2\n1\tSatu\n2\tDua\n", {{1, "Satu"}, {2, "Dua"}}},
        Overlay_Case{"TextEndsAtNextTab", "TEXT\t1\r\n1\tSatu\tDua\r\n", {{1, "Satu"}}},
        Overlay_Case{
            "NulInsideTextEndsIt", std::string("TEXT\t2\r\n1\tSa\0tu\r\n2\tDua\r\n", 24), {{1, "Sa"}, {2, "Dua"}}},
        Overlay_Case{"LaterLineWins", "TEXT\t2\r\n1\tPertama\r\n1\tKedua\r\n", {{1, "Kedua"}}},
        Overlay_Case{"EmptyFile", "", {{0, "N"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameTextFileTest, InitTextReadsFileFromDataDirectory) {
  Temp_Data_Dir dir;
  ASSERT_TRUE(dir.Ok());
  // Slot 3 replaces a default and slot 200 fills an empty one. Slot 4 is not in the file and must
  // keep its built-in text.
  dir.Write("Text_Data.txt", "TEXT\t2\r\n3\tPutus!\r\n200\tBaru\\nbaris\r\n");
  GAME_TEXT table;
  EXPECT_TRUE(table.Init_Text());
  EXPECT_STREQ(table.Get_Text(3), "Putus!");
  EXPECT_STREQ(table.Get_Text(200), "Baru \nbaris");
  EXPECT_STREQ(table.Get_Text(4), "Versi update beda");
}

// The text file is optional, so its absence makes Init_Text return false but must not write a log
// line.
TEST(GameTextFileTest, MissingFileKeepsDefaultsWithoutMessage) {
  Temp_Data_Dir dir;
  ASSERT_TRUE(dir.Ok());
  Log_Capture log;
  GAME_TEXT table;
  EXPECT_FALSE(table.Init_Text());
  EXPECT_STREQ(table.Get_Text(3), "Putus koneksi dengan server.");
  EXPECT_TRUE(log.Lines().empty());
}

TEST(GameTextFileTest, OversizedFileIgnoredWithLogLine) {
  Temp_Data_Dir dir;
  ASSERT_TRUE(dir.Ok());
  // The filler alone is as long as the limit, so the heading and the first line push the file over
  // it. Slot 3 would be valid, and its unchanged default shows that the file is dropped whole, not
  // read up to the limit.
  dir.Write("Text_Data.txt", "TEXT\t1\r\n3\tBesar\r\n" + std::string(GAME_TEXT::MAX_FILE_BYTES, 'z'));
  Log_Capture log;
  GAME_TEXT table;
  EXPECT_FALSE(table.Init_Text());
  EXPECT_STREQ(table.Get_Text(3), "Putus koneksi dengan server.");
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(GameTextFileTest, SkippedLinesLoggedButBounded) {
  // Every one of the 1000 lines lacks a tab and is skipped. The last log line sums up 995 of them,
  // which leaves 5 outside the summary, so a broken file cannot flood the log.
  std::string file = "TEXT\t1000\r\n";
  for (int i = 0; i < 1000; ++i) file += "rusak\r\n";
  Log_Capture log;
  GAME_TEXT table;
  table.Load_Text_Data(file);
  const auto lines = log.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_LE(lines.size(), 10u);
  EXPECT_NE(lines.back().find("995 more lines skipped"), std::string::npos) << lines.back();
}

TEST(GameTextFileTest, DirectoryNamedLikeFileCountsAsMissing) {
  Temp_Data_Dir dir;
  ASSERT_TRUE(dir.Ok());
  // On some platforms a directory can be opened like a file and fails only when read, so existence
  // of the name alone must not count as a file.
  std::filesystem::create_directory(std::filesystem::path(g_Get_Data_Dir()) / "Text_Data.txt");
  GAME_TEXT table;
  EXPECT_FALSE(table.Init_Text());
  EXPECT_STREQ(table.Get_Text(0), "N");
}

}  // namespace
