// The content the server's build puts into the patch directory, checked
// with the client's own loaders: the resource pack (through the pack tool
// and the client's catalogue reader), the banned words and the texts; and
// the server with its default configuration offering exactly those files.
#include "Http_Content.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/BANNED_WORD.h"
#include "data/GAME_TEXT.h"
#include "data/Info.h"
#include "data/Resource_Catalogue.h"
#include "support/Data_Dir.h"

namespace fs = std::filesystem;

namespace {

// Set once during static initialisation and shared by all the tests here, which only read from
// this directory.
const std::string PATCH_DIR = g_Http_Default_Patch_Dir();

// Reads in binary mode so that CR LF pairs arrive unchanged. A file that cannot be opened gives an
// empty string, just like an empty file, so a caller that needs the content has to check for that.
std::string read_file(const fs::path& path) {
  std::string data;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return data;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  std::fclose(f);
  return data;
}

// Output of a command (stdout), and its exit status.
int run(const std::string& command, std::string& out) {
  out.clear();
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  char buf[512];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // pclose gives the wait status of the shell, not the plain exit code: a command that exits with
  // 1 typically shows up as 256. Callers should therefore compare only with 0. The pipe has to be
  // read to its end first, or a command with much output could block or be cut short.
  return pclose(p);
}

// Single quotes make the shell take spaces and dollar signs literally. The argument itself must
// not contain a single quote, because that would end the quoting early.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

TEST(HttpBuiltContent, PackListsFiveEntriesWithThePackTool) {
#ifndef TRIVIORA_PACK_EXE
  GTEST_SKIP() << "triviora-pack is not built";
#else
  std::string out;
  ASSERT_EQ(run(quoted(TRIVIORA_PACK_EXE) + " list " + quoted(PATCH_DIR + "/Quiz.Pac"), out), 0) << out;
  std::istringstream lines(out);
  std::string line;
  int entries = 0;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    int index = -1;
    long size = -1;
    // Both numbers must be present at the start of the line; whatever follows them is not checked.
    ASSERT_EQ(std::sscanf(line.c_str(), "%d %ld", &index, &size), 2) << line;
    // The running count doubles as the expected index, so the listing must go 0, 1, 2 and so on
    // without a gap or a repeat.
    EXPECT_EQ(index, entries);
    EXPECT_GT(size, 0) << line;
    ++entries;
  }
  EXPECT_EQ(entries, 5);

  // Each entry is its source, with CR LF line ends.
  const char* const sources[] = {"0_resources.txt", "1_male_items.txt", "2_female_items.txt", "3_grades.txt",
                                 "4_settings.txt"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(sources[i]);
    ASSERT_EQ(
        run(quoted(TRIVIORA_PACK_EXE) + " extract " + quoted(PATCH_DIR + "/Quiz.Pac") + " " + std::to_string(i), out),
        0);
    std::string expected;
    // Rebuilds the source with CR LF ends whatever it was saved with: CRs are dropped and one is
    // put before each LF, so both "a\n" and "a\r\n" become "a\r\n". The comparison with the
    // extracted entry is then byte for byte.
    for (char c : read_file(fs::path(g_Http_Default_Content_Dir()) / "pack" / sources[i])) {
      if (c == '\n') expected += '\r';
      if (c != '\r') expected += c;
    }
    EXPECT_EQ(out, expected);
  }
#endif
}

// The pack as the client's loading thread reads it: no report at all, and
// every catalogue filled.
TEST(HttpBuiltContent, PackLoadsCleanlyThroughTheClientCatalogue) {
  auto info = std::make_unique<Info>();
  Resource_Catalogue catalogue;
  std::vector<std::string> problems;
  // The callback collects every report instead of stopping at the first, and the check below
  // prints the first one. The streamed message is evaluated only on failure, so front() is not
  // called on an empty vector.
  catalogue.Load(PATCH_DIR + "/Quiz.Pac", *info,
                 [&](const std::string& title, const std::string& text) { problems.push_back(title + ": " + text); });
  EXPECT_TRUE(problems.empty()) << problems.front();

  EXPECT_EQ(catalogue.Get_Resource_Count(), RESOURCE_SLOT_COUNT);
  // Every named picture is delivered by the same patch.
  for (int i = 0; i < RESOURCE_SLOT_COUNT; ++i) {
    const std::string& path = catalogue.Get_Path(i);
    // A slot may go unused, and then has an empty path. For the others only the file name is
    // compared, since the patch directory is flat while the catalogue's path may carry a
    // directory.
    if (path.empty()) continue;
    EXPECT_TRUE(fs::exists(fs::path(PATCH_DIR) / fs::path(path).filename())) << i << " " << path;
  }

  GAME_TEXT texts;
  ASSERT_TRUE(texts.Load_Text_Data(read_file(fs::path(PATCH_DIR) / "Text_Data.txt")));
  // Each of the two members is an array with one item list per avatar part, so the same checks run
  // over both sets.
  for (Avatar_Data_List* set : {info->m_Male_Item, info->m_Female_Item}) {
    for (int part = 0; part < AVATAR_PART_COUNT; ++part) {
      SCOPED_TRACE("part " + std::to_string(part));
      const Avatar_Data_List& items = set[part];
      // At least the starter and one item to buy. This is fatal on failure because item 0 is
      // dereferenced just below.
      ASSERT_GE(items.Get_Count(), 2);
      ASSERT_LE(items.Get_Count(), AVATAR_ITEM_SLOT_MAX);
      // Item 0 is the free starter (for the pet: no pet).
      EXPECT_EQ(items.Get(0)->m_Money_Price, 0);
      EXPECT_EQ(items.Get(0)->m_Jewel_Price, 0);
      for (int i = 0; i < items.Get_Count(); ++i) {
        const Avatar_Data& item = *items.Get(i);
        EXPECT_NE(item.m_Name_Text, 0) << i;
        EXPECT_STRNE(texts.Get_Text(item.m_Name_Text), "") << "item " << i << " text " << item.m_Name_Text;
        EXPECT_LT(item.m_Card_Texture, RESOURCE_SLOT_COUNT);
        EXPECT_LT(item.m_Body_Texture, RESOURCE_SLOT_COUNT);
        EXPECT_GT(item.m_Body_Rect[2], 0);
        EXPECT_GT(item.m_Body_Rect[3], 0);
        // A price in either currency is enough. For pets the money price must also be 0, so
        // together the two checks force a jewel price above 0 on every pet but item 0.
        if (i > 0) {
          EXPECT_GT(item.m_Money_Price + item.m_Jewel_Price, 0) << "item " << i << " is for sale";
        }
        if (part == AVATAR_PART_COUNT - 1) {
          EXPECT_EQ(item.m_Money_Price, 0) << "pets sell for jewels";
        }
        if (part == 2) {
          EXPECT_NE(item.m_Second_Texture, 0);
        }
      }
    }
  }

  // Fatal on failure, because the checks further down index grade 29 directly.
  ASSERT_EQ(info->m_Grade_Count, 30);
  EXPECT_EQ(info->m_Grades_Per_Badge, 5);
  for (int g = 0; g < info->m_Grade_Count; ++g) {
    const Grade_Info& grade = info->m_pGrade[g];
    // Thresholds must rise strictly, so no two grades start at the same number. Grade 0 has no
    // predecessor to compare with.
    if (g > 0) {
      EXPECT_GT(grade.m_Threshold, info->m_pGrade[g - 1].m_Threshold) << g;
    }
    EXPECT_STRNE(texts.Get_Text(grade.m_Name_Text), "") << "grade " << g;
  }
  EXPECT_EQ(info->m_pGrade[29].m_Threshold, 65);  // "Grand Master" after 65 right answers
  EXPECT_STREQ(texts.Get_Text(info->m_pGrade[29].m_Name_Text), "Grand Master V");
  EXPECT_EQ(info->m_Ad_Setting[0], 0);
  EXPECT_EQ(info->m_Ad_Setting[1], 1);
  EXPECT_EQ(info->m_Ad_Setting[2], 0);
}

TEST(HttpBuiltContent, BannedWordsLoadWithTheClientLoaderAndMaskOnlyRudeWords) {
  Temp_Data_Dir data;
  ASSERT_TRUE(data.Ok());
  const std::string bytes = read_file(fs::path(PATCH_DIR) / "Banned_Word.txt");
  ASSERT_FALSE(bytes.empty());
  // The client's format: CR LF everywhere.
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "byte " << i;
    }
  }
  // Init_Banned_Word takes no path, so the built file has to be in the temporary data directory
  // before it is called. The log capture also starts before the load, so that skipped lines are
  // noticed.
  data.Write("Banned_Word.txt", bytes);
  Log_Capture log;
  BANNED_WORD filter;
  filter.Init_Banned_Word();
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();  // no skipped line
  ASSERT_GT(filter.Get_Count(), 20);
  std::set<std::string> words;
  for (int i = 0; i < filter.Get_Count(); ++i) {
    EXPECT_STRNE(filter.Get_Word(i), "") << i;
    EXPECT_TRUE(words.insert(filter.Get_Word(i)).second) << "repeated: " << filter.Get_Word(i);
  }

  struct Case {
    const char* text;
    const char* expected;
  };
  // A rude word becomes a single asterisk whatever its length, and "BANGSAT" shows that letter
  // case does not matter. "motherfucker" must vanish whole rather than leave "mother*". The
  // ordinary sentences guard against matches inside longer words, such as the "ass" in "password".
  const Case cases[] = {
      {"dasar goblok", "dasar *"},
      {"BANGSAT kamu", "* kamu"},
      {"what the fuck", "what the *"},
      {"you motherfucker", "you *"},
      {"kontol", "*"},
      // Ordinary chat stays as it is.
      {"selamat pagi semua", "selamat pagi semua"},
      {"ayo main kuis sejarah", "ayo main kuis sejarah"},
      {"liburan ke pantai", "liburan ke pantai"},
      {"kelas bahasa inggris", "kelas bahasa inggris"},
      {"anak anjing lucu sekali", "anak anjing lucu sekali"},
      {"password salah", "password salah"},
      {"Jawaban kamu benar!", "Jawaban kamu benar!"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    // The text is masked in place and the size passed includes the terminating NUL, so "kontol" is
    // passed as 7 bytes. The std::string keeps its old length afterwards, which is why the result
    // is compared through c_str(), up to the first NUL.
    filter.CHK_Text(text.data(), text.size() + 1);
    EXPECT_STREQ(text.c_str(), c.expected) << c.text;
  }
}

TEST(HttpBuiltContent, TextDataLoadsWithTheClientLoaderAndKeepsTheBuiltInTexts) {
  const std::string bytes = read_file(fs::path(PATCH_DIR) / "Text_Data.txt");
  ASSERT_FALSE(bytes.empty());
  GAME_TEXT texts;
  // An untouched instance holds the built-in texts, as the reference for the loaded one.
  const GAME_TEXT defaults;
  Log_Capture log;
  ASSERT_TRUE(texts.Load_Text_Data(bytes));
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  // It only adds texts: every built-in text is unchanged.
  for (const GAME_TEXT_DEFAULT& d : GAME_TEXT::Defaults()) {
    EXPECT_STREQ(texts.Get_Text(d.m_Slot), defaults.Get_Text(d.m_Slot)) << d.m_Slot;
  }
  EXPECT_STREQ(texts.Get_Text(100), "Kaos Putih");
  EXPECT_STREQ(texts.Get_Text(240), "Pemula I");
}

TEST(HttpBuiltContent, DefaultServerOffersTheBuiltFiles) {
  // No report sink and no player counter are given. Port 0 lets the system pick a free port, which
  // port() then tells.
  Http_Content_Server server(Http_Content_Config{}, nullptr, nullptr);
  ASSERT_TRUE(server.start("127.0.0.1", 0));
  httplib::Client client("127.0.0.1", server.port());
  auto list = client.Get("/Quiz/PatchList.txt");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->status, 200);
  std::set<std::string> listed;
  std::istringstream lines(list->body);
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) {
    // The first two lines are the list version and the file count. After them the name is
    // everything before the first TAB.
    if (n++ < 2) continue;
    listed.insert(line.substr(0, line.find('\t')));
  }
  for (const char* name : {"Quiz.Pac", "Banned_Word.txt", "Text_Data.txt"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(listed.count(name));
    auto res = client.Get(std::string("/Quiz/") + name);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, read_file(fs::path(PATCH_DIR) / name));
  }
  // The rendered portraits are real PNG pictures.
  auto picture = client.Get("/http/image_return.php?vp_mb_id=7");
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->status, 200);
  // These eight bytes are the PNG signature. substr also copes with a shorter body, which then
  // simply fails to match.
  EXPECT_EQ(picture->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

}  // namespace
