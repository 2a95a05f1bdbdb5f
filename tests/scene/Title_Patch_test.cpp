// The patch step against a real HTTP server on a temporary data directory:
// the blocking download and its size and name rules, the version check, the
// worker's counts and the gauge, "chk.txt", and every failure path (the
// patch alarm, nothing half-written in place, nothing outside the directory).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Patch_Test_Server.h"
#include "data/GAME_TEXT.h"
#include "data/Text_Id.h"
#include "data/Web_Services.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "scene/Alarm_Types.h"
#include "scene/Scene_Test_Env.h"
#include "startup/Http_File_Download.h"
#include "startup/Title_Patch.h"

namespace scene_test {
namespace {

namespace fs = std::filesystem;

// Runs file downloads and the title's patch step against a local HTTP server, with a temporary
// directory as the client's data. The download cases call g_Http_File_Download directly and
// compare its result with what is on disk. The patch cases serve a list and its files, tick
// Title_Patch, and then look at the reported title states, the alarm, the gauge and "chk.txt". A
// worker thread does the fetching, so cases wait for a request, a count or an end before they
// check, and join the worker before reading files it may still be writing.
struct Listed {
  std::string name;
  unsigned version;
  std::string body;  // served under /Quiz/<name>; its size is listed
};

// Writes the list version, the file count and one line per file. The size comes from the body, so
// lists built here agree with what is served; cases that need a mismatch write the list by hand.
std::string Patch_List(long version, const std::vector<Listed>& files) {
  std::string out = std::to_string(version) + "\n" + std::to_string(files.size()) + "\tfiles\n";
  for (const Listed& f : files)
    out += f.name + "\t" + std::to_string(f.version) + "\t" + std::to_string(f.body.size()) + "\t0\t0\n";
  return out;
}

// Files in the directory that are not among `expected` (temporary leftovers);
// the client's own log does not count.
std::vector<std::string> Other_Files(const std::string& dir, const std::vector<std::string>& expected) {
  std::vector<std::string> other;
  // Looks at the directory itself and does not descend, so a stray subdirectory shows up as one
  // name.
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name == "client.log") continue;
    if (std::find(expected.begin(), expected.end(), name) == expected.end()) other.push_back(name);
  }
  return other;
}

// ---- the blocking download ----

class Http_Download_Test : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.Ok() && server.Ok()); }
  Temp_Data_Dir dir;
  Patch_Test_Server server;
};

// A size of -1 means that the caller knows no size. `ok` tells both the expected result and
// whether the old file is replaced.
struct Size_Case {
  const char* label;
  int status;
  std::string body;
  long size;
  bool ok;
};

TEST_F(Http_Download_Test, SizeAndStatusRulesDecideWhatIsPutInPlace) {
  // Without a size at least 10 bytes are needed; with one the length must match exactly, so 4 and
  // 6 bytes both fail against 5. A right length does not make up for status 500.
  const std::vector<Size_Case> cases = {
      {"unsized, 10 bytes", 200, "0123456789", -1, true},
      {"unsized, 9 bytes", 200, "012345678", -1, false},
      {"unsized, empty", 200, "", 0, false},
      {"sized, exact", 200, "abcde", 5, true},
      {"sized, short", 200, "abcd", 5, false},
      {"sized, long", 200, "abcdef", 5, false},
      {"server error with the right size", 500, "abcde", 5, false},
      {"not found page", 404, "", 9, false},
      {"no content", 204, "", -1, false},
  };
  for (const Size_Case& c : cases) {
    SCOPED_TRACE(c.label);
    // An old file is put back before each case, so a failed download can be seen to leave it as it
    // was.
    dir.Write("f.bin", "previous");
    if (c.status == 404) server.Remove("/Quiz/f.bin");
    else server.Put("/Quiz/f.bin", c.body, c.status);
    EXPECT_EQ(g_Http_File_Download(server.Url(), "/Quiz/", "f.bin", c.size), c.ok);
    EXPECT_EQ(dir.dir.read("f.bin"), c.ok ? c.body : "previous");
    // Neither outcome may leave a temporary file beside f.bin.
    EXPECT_TRUE(Other_Files(dir.path, {"f.bin"}).empty());
  }
}

TEST_F(Http_Download_Test, ABaseUrlWithoutSchemeMeansHttp) {
  // The body has 12 bytes because an unsized download of fewer than 10 would be refused for its
  // length.
  server.Put("/Quiz/PatchList.txt", "1\n0\n........");
  const std::string bare = server.Url().substr(std::string("http://").size());
  EXPECT_TRUE(g_Http_File_Download(bare, "/Quiz/", "PatchList.txt", -1));
  EXPECT_EQ(dir.dir.read("PatchList.txt"), "1\n0\n........");
}

TEST_F(Http_Download_Test, OnlyHttpAndHttpsAreFetched) {
  // The file exists and has more than 10 bytes, so neither a missing source nor the length rule
  // can explain the refusal.
  const std::string secret = dir.Write("secret.txt", "this must never be copied");
  EXPECT_FALSE(g_Http_File_Download("file://" + fs::path(secret).parent_path().string(), "/", "secret.txt", -1));
  EXPECT_FALSE(g_Http_File_Download("ftp://127.0.0.1:1", "/Quiz/", "x.txt", -1));
  EXPECT_FALSE(dir.dir.exists("x.txt"));
}

TEST_F(Http_Download_Test, NamesThatAreNotPlainAreRefusedBeforeAnyRequest) {
  // An absolute path two levels above dir.path, used both as a name to refuse and as the place to
  // look for an escaped file.
  const std::string outside = fs::path(dir.path).parent_path().parent_path() / "triviora_escape_probe";
  // Covers parent steps, an absolute path, both kinds of slash, the dot names and the empty name.
  // The last one is given its length of 8 to keep the embedded zero byte; read as a C string it
  // would be a plain "ok".
  for (const std::string& name :
       {std::string("../triviora_escape_probe"), outside, std::string("a/b"), std::string(".."), std::string("."),
        std::string(""), std::string("a\\b"), std::string("ok\0/../x", 8)}) {
    SCOPED_TRACE(name);
    // Ten bytes are offered under each name, so the length rule is met and the name has to be what
    // fails.
    server.Put("/Quiz/" + name, "0123456789");
    EXPECT_FALSE(g_Http_File_Download(server.Url(), "/Quiz/", name, -1));
  }
  // Shows that the names were turned down before the network was touched, not after a failed
  // answer.
  EXPECT_EQ(server.Total_Requests(), 0);
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_TRUE(Other_Files(dir.path, {}).empty());
}

TEST_F(Http_Download_Test, ADeadServerFailsAtOnce) {
  int dead_port = 0;
  {
    // The server lives just for this block; its port is read while it runs and has no listener
    // once it is destroyed.
    Patch_Test_Server gone;
    dead_port = std::stoi(gone.Url().substr(gone.Url().rfind(':') + 1));
  }
  EXPECT_FALSE(g_Http_File_Download("http://127.0.0.1:" + std::to_string(dead_port), "/Quiz/", "a.txt", -1));
  EXPECT_FALSE(dir.dir.exists("a.txt"));
}

TEST_F(Http_Download_Test, CancelStopsATransferInFlight) {
  server.Put("/Quiz/slow.bin", std::string(400, 's'));
  server.Trickle("/Quiz/slow.bin");
  std::atomic<bool> cancel{false};
  // Starts as true so that the false expected below must come from the download itself.
  std::atomic<bool> result{true};
  std::thread worker([&] { result = g_Http_File_Download(server.Url(), "/Quiz/", "slow.bin", 400, &cancel); });
  // Waits until the request has arrived, so the cancel meets a transfer under way and not one that
  // has yet to start.
  ASSERT_TRUE(server.Wait_Requests("/Quiz/slow.bin", 1));
  cancel = true;
  // The result and the directory are read after the join, when the worker can no longer change
  // them.
  worker.join();
  EXPECT_FALSE(result);
  EXPECT_FALSE(dir.dir.exists("slow.bin"));
  EXPECT_TRUE(Other_Files(dir.path, {}).empty());
}

// ---- the patch step ----

class Title_Patch_Test : public Scene_Fixture {
 protected:
  void SetUp() override {
    Scene_Fixture::SetUp();
    ASSERT_TRUE(server.Ok());
    Web_Services web;
    web.patch_url = server.Url();
    g_Set_Web_Services(web);
    New_Patch();
  }
  void TearDown() override {
    patch.reset();  // joins the worker before the screen goes
    g_Set_Web_Services(Web_Services{});
    Scene_Fixture::TearDown();
  }

  // Stands for the next start of the title: the old step ends, its worker included, before a new
  // one is made. The data directory and the server's request counts stay, so a case can see what
  // the second start does with the first one's files.
  void New_Patch() {
    patch.reset();
    states.clear();
    patch = std::make_unique<Title_Patch>(*screen, [this](int s) { states.push_back(s); });
    patch->Build(*screen);
  }

  // A new screen (the previous case's alarm is up) with a new patch step.
  void Fresh_Screen() {
    // The patch goes before its screen is replaced, and the new patch is built on the new screen,
    // which has no alarm up yet.
    patch.reset();
    Run_Empty_Scene();
    screen = Run_Test_Screen();
    New_Patch();
  }

  // Sizes and bodies come from the same entries, so files served here pass the size check unless
  // their names are refused.
  void Serve(long version, const std::vector<Listed>& files) {
    server.Put("/Quiz/PatchList.txt", Patch_List(version, files));
    for (const Listed& f : files) server.Put("/Quiz/" + f.name, f.body);
  }

  // Ticks until the title state moves or an alarm is up (the worker runs freely).
  bool Tick_Until_Done() {
    // Success adds a title state and failure raises an alarm; waiting for either lets one helper
    // serve both kinds of case. Callers assert the result before they check anything else.
    return Step_Until([&] {
      patch->Tick();
      return !states.empty() || screen->Is_Alarm_Box();
    });
  }

  bool Gauge_Visible() const {
    return patch->Get_Gauge_Background()->isVisible() && patch->Get_Gauge_Bar()->isVisible() &&
           patch->Get_Label_Status()->isVisible() && patch->Get_Label_Percent()->isVisible();
  }
  // Not the opposite of Gauge_Visible: all four parts must be hidden here and all four visible
  // there, so a half-shown gauge fails both.
  bool Gauge_Hidden() const {
    return !patch->Get_Gauge_Background()->isVisible() && !patch->Get_Gauge_Bar()->isVisible() &&
           !patch->Get_Label_Status()->isVisible() && !patch->Get_Label_Percent()->isVisible();
  }

  void Expect_Patch_Alarm(int text) {
    EXPECT_TRUE(screen->Is_Alarm_Box());
    EXPECT_EQ(screen->Get_Alarm_Type(), ALARM_TYPE_PATCH_ERROR);
    EXPECT_EQ(screen->Get_Alarm_Text(), g_TEXT.Get_Text(text));
  }

  Patch_Test_Server server;
  std::unique_ptr<Title_Patch> patch;
  std::vector<int> states;
};

TEST_F(Title_Patch_Test, NoCheckFileAndListVersionZeroRunsNoPatch) {
  // With no record on disk, a list version of 0 counts as up to date. One tick moves the title on,
  // no worker starts, and the listed pack is not fetched.
  Serve(0, {{"Quiz.Pac", 1, "pack bytes"}});
  patch->Tick();
  EXPECT_EQ(states, std::vector<int>{2});
  EXPECT_FALSE(patch->Is_Thread_Running());
  EXPECT_EQ(server.Requests("/Quiz/Quiz.Pac"), 0);
  EXPECT_FALSE(data_dir.dir.exists("chk.txt"));
  EXPECT_TRUE(Gauge_Hidden());
}

TEST_F(Title_Patch_Test, MatchingFilesUnderANewListVersionFinishAtOnceWithoutRewritingTheRecord) {
  // The record is at version 3 and the list at 4, so the files are compared one by one. Both
  // match, which leaves a total of 0.
  const std::string check = "3\r\n2\r\na.txt\t1\r\nb.txt\t2\r\n";
  data_dir.Write("chk.txt", check);
  Serve(4, {{"a.txt", 1, "aaaaaaaaaa"}, {"b.txt", 2, "bbbbbbbbbb"}});
  patch->Tick();
  ASSERT_TRUE(Tick_Until_Done());
  EXPECT_EQ(states, std::vector<int>{2});
  EXPECT_EQ(patch->Get_Total(), 0);
  EXPECT_TRUE(Gauge_Hidden());
  patch->Join();
  // The record keeps its old version 3, so the next start would compare the files again.
  EXPECT_EQ(data_dir.dir.read("chk.txt"), check);
  EXPECT_EQ(server.Requests("/Quiz/a.txt") + server.Requests("/Quiz/b.txt"), 0);
}

TEST_F(Title_Patch_Test, FourFilesShowEachQuarterThenTheFinishedText) {
  const std::vector<Listed> files = {{"f0.txt", 1, "zero zero zero"},
                                     {"f1.txt", 1, "one one one one"},
                                     {"f2.txt", 1, "two two two two two"},
                                     {"Quiz.Pac", 9, std::string(3000, 'p')}};
  Serve(5, files);
  // Each file's answer is held until it is released, which makes the worker stop between files so
  // that each count can be checked.
  for (const Listed& f : files) server.Hold("/Quiz/" + f.name);

  patch->Tick();  // the list, the versions, the worker
  // Once the first request has arrived the worker is known to be running, with nothing finished
  // yet: "0.0%(0/4)".
  ASSERT_TRUE(server.Wait_Requests("/Quiz/f0.txt", 1));
  patch->Tick();
  EXPECT_TRUE(Gauge_Visible());
  EXPECT_EQ(patch->Get_Label_Percent()->string(), "0.0%(0/4)");

  const char* expected[] = {"25.0%(1/4)", "50.0%(2/4)", "75.0%(3/4)", "100.0%(4/4)"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    server.Release("/Quiz/" + files[static_cast<size_t>(i)].name);
    // Waits on the worker's count alone; the tick that follows is what brings the count to the
    // labels and the gauge.
    ASSERT_TRUE(Step_Until([&] { return patch->Get_Downloaded() == i + 1; }));
    patch->Tick();
    EXPECT_EQ(patch->Get_Label_Status()->string(), g_TEXT.Get_Text(Text_Id::Downloading_Update));
    EXPECT_EQ(patch->Get_Label_Percent()->string(), expected[i]);
    // The bar is cut in proportion to the count: 2 of 4 files give 216 points, and all four give
    // the full 432.
    EXPECT_FLOAT_EQ(patch->Get_Gauge_Bar()->textureRect().size.width, 108.f * static_cast<float>(i + 1));
    EXPECT_FLOAT_EQ(patch->Get_Gauge_Bar()->textureRect().size.height, 14.f);
    EXPECT_TRUE(states.empty());
    // Half full is the moment for the picture, since the bar and its background can both be seen.
    if (i == 1) {
      // Over the day background, as the title shows it.
      auto backdrop = engine::Sprite::create("title_bg_am(480x800).png");
      backdrop->setPosition(240, 400);
      screen->add(std::move(backdrop), -10);
      director().step(0.f);
      const std::string shot = (fs::current_path() / "title_patch_gauge_half.png").string();
      EXPECT_TRUE(director().screenshot(shot));
    }
  }
  EXPECT_EQ(patch->Get_Status(), PATCH_STATUS_FINISHED);
  // The finished status lasts until this further tick, which changes the text, hides the gauge and
  // reports the state. Thus 4/4 stays on show for a step.
  patch->Tick();
  EXPECT_EQ(patch->Get_Status(), PATCH_STATUS_IDLE);
  EXPECT_EQ(patch->Get_Label_Status()->string(), g_TEXT.Get_Text(Text_Id::Update_Files_Current));
  EXPECT_EQ(patch->Get_Label_Percent()->string(), "100%(4/4)");
  EXPECT_TRUE(Gauge_Hidden());
  EXPECT_EQ(states, std::vector<int>{2});

  patch->Join();
  for (const Listed& f : files) EXPECT_EQ(data_dir.dir.read(f.name), f.body);
  // The record holds the list's version, the count, and each name with its version in list order,
  // with CRLF line ends although the list used LF.
  EXPECT_EQ(data_dir.dir.read("chk.txt"), "5\r\n4\r\nf0.txt\t1\r\nf1.txt\t1\r\nf2.txt\t1\r\nQuiz.Pac\t9\r\n");
  EXPECT_TRUE(
      Other_Files(data_dir.path, {"PatchList.txt", "chk.txt", "f0.txt", "f1.txt", "f2.txt", "Quiz.Pac"}).empty());
}

TEST_F(Title_Patch_Test, AChangedFileIsPatchedOnceAndTheNextStartFetchesNothing) {
  // Against this record a.txt is unchanged, b.txt goes from version 1 to 2, and c.txt is new, so
  // two files are to be fetched.
  data_dir.Write("chk.txt", "1\r\n2\r\na.txt\t1\r\nb.txt\t1\r\n");
  data_dir.Write("a.txt", "old a bytes");
  data_dir.Write("b.txt", "old b bytes");
  Serve(2, {{"a.txt", 1, "new a bytes!"}, {"b.txt", 2, "new b bytes!"}, {"c.txt", 1, "brand new c"}});

  patch->Tick();
  ASSERT_TRUE(Tick_Until_Done());
  EXPECT_EQ(states, std::vector<int>{2});
  patch->Join();
  EXPECT_EQ(patch->Get_Total(), 2);
  EXPECT_EQ(server.Requests("/Quiz/a.txt"), 0);
  EXPECT_EQ(server.Requests("/Quiz/b.txt"), 1);
  EXPECT_EQ(server.Requests("/Quiz/c.txt"), 1);
  // The server has other bytes for a.txt, yet the file stays: versions decide, not contents.
  EXPECT_EQ(data_dir.dir.read("a.txt"), "old a bytes");
  EXPECT_EQ(data_dir.dir.read("b.txt"), "new b bytes!");
  // The new record lists a.txt too, although it was not fetched; it names the whole list and not
  // just the files of this run.
  EXPECT_EQ(data_dir.dir.read("chk.txt"), "2\r\n3\r\na.txt\t1\r\nb.txt\t2\r\nc.txt\t1\r\n");

  New_Patch();  // the next title
  // The record and the list now both say version 2, so one tick ends the step without a worker.
  // The list itself is fetched again on each start.
  patch->Tick();
  EXPECT_EQ(states, std::vector<int>{2});
  EXPECT_FALSE(patch->Is_Thread_Running());
  EXPECT_EQ(server.Requests("/Quiz/b.txt"), 1);
  EXPECT_EQ(server.Requests("/Quiz/c.txt"), 1);
  EXPECT_EQ(server.Requests("/Quiz/PatchList.txt"), 2);
}

TEST_F(Title_Patch_Test, AFailedFileRaisesThePatchAlarmAndLeavesTheOldFileAndRecord) {
  struct Case {
    const char* label;
    int status;        // 0: the file is missing (404)
    std::string body;  // what the server sends; the list says 12 bytes
  };
  // Bodies of 11 and 13 bytes miss the listed 12 on either side. The 503 answer has exactly 12
  // bytes, so there the status alone must fail it.
  const std::vector<Case> cases = {
      {"not found", 0, ""},
      {"short body", 200, "only eleven"},
      {"wrong size", 200, "thirteen byte"},
      {"server error", 503, "twelve bytes"},
  };
  const std::string check = "1\r\n1\r\ndata.txt\t1\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    data_dir.Write("chk.txt", check);
    data_dir.Write("data.txt", "old contents");
    // Written by hand because Patch_List would take the size from the body and could not list a
    // wrong one.
    server.Put("/Quiz/PatchList.txt", "2\n1\ndata.txt\t2\t12\t0\t0\n");
    if (c.status == 0) server.Remove("/Quiz/data.txt");
    else server.Put("/Quiz/data.txt", c.body, c.status);
    Fresh_Screen();

    patch->Tick();
    ASSERT_TRUE(Tick_Until_Done());
    Expect_Patch_Alarm(Text_Id::Download_No_Internet);
    EXPECT_EQ(patch->Get_Status(), PATCH_STATUS_REPORTED);
    EXPECT_TRUE(states.empty());
    patch->Join();
    patch->Tick();  // reported once
    EXPECT_EQ(patch->Get_Status(), PATCH_STATUS_REPORTED);
    EXPECT_EQ(data_dir.dir.read("data.txt"), "old contents");
    // The record still says version 1, so the next start sees the file as outdated and tries
    // again.
    EXPECT_EQ(data_dir.dir.read("chk.txt"), check);
    EXPECT_TRUE(Other_Files(data_dir.path, {"PatchList.txt", "chk.txt", "data.txt"}).empty());
  }
}

TEST_F(Title_Patch_Test, AListedNameOutsideTheDataDirectoryIsRefusedWithThePatchAlarm) {
  const fs::path outside_dir = fs::path(data_dir.path).parent_path().parent_path();
  const std::vector<std::string> names = {"../triviora_patch_escape", (outside_dir / "triviora_patch_abs").string(),
                                          "a/b", "..", "sub\\file"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Removed on each round; a good.txt or a record from the round before would otherwise satisfy
    // or spoil the checks below.
    fs::remove(data_dir.File("good.txt"));
    fs::remove(data_dir.File("chk.txt"));
    // The acceptable file comes first: it is fetched and kept, then the refused name stops the run
    // before a record is written.
    Serve(3, {{"good.txt", 1, "good contents"}, {name, 1, "evil contents"}});
    Fresh_Screen();
    // The server counts through all rounds, so the requests of this one are taken as a difference.
    const int before = server.Total_Requests();

    patch->Tick();
    ASSERT_TRUE(Tick_Until_Done());
    Expect_Patch_Alarm(Text_Id::Download_No_Internet);
    patch->Join();
    EXPECT_EQ(server.Total_Requests() - before, 2);  // the list and good.txt only
    EXPECT_EQ(data_dir.dir.read("good.txt"), "good contents");
    EXPECT_FALSE(data_dir.dir.exists("chk.txt"));
    EXPECT_FALSE(fs::exists(outside_dir / "triviora_patch_escape"));
    EXPECT_FALSE(fs::exists(outside_dir / "triviora_patch_abs"));
    // A name such as "a/b" must not even create the directory part.
    EXPECT_FALSE(fs::exists(data_dir.File("a")));
    EXPECT_TRUE(Other_Files(data_dir.path, {"PatchList.txt", "good.txt"}).empty());
  }
}

TEST_F(Title_Patch_Test, AnUnavailableListRaisesThePatchAlarmOnTheNextTick) {
  // Nothing has been served, so the list fails in this first tick. That sets the failed status;
  // the alarm waits for the next tick.
  patch->Tick();
  EXPECT_FALSE(screen->Is_Alarm_Box());
  EXPECT_EQ(patch->Get_Status(), PATCH_STATUS_FAILED);
  patch->Tick();
  Expect_Patch_Alarm(Text_Id::Download_No_Internet);
  EXPECT_EQ(patch->Get_Status(), PATCH_STATUS_REPORTED);
  EXPECT_TRUE(states.empty());
  EXPECT_FALSE(data_dir.dir.exists("PatchList.txt"));
}

TEST_F(Title_Patch_Test, EmptyVersionLinesStopTheTitleWithTheNoInternetAlarm) {
  struct Case {
    const char* label;
    const char* check;  // nullptr: no chk.txt
    const char* list;
  };
  // In both cases the file versions differ, so a file would be due if the empty version line were
  // passed over.
  const std::vector<Case> cases = {
      {"record without a version", "\r\n1\r\na.txt\t1\r\n", "4\n1\na.txt\t2\t10\t0\t0\n"},
      {"list without a version", nullptr, "\n1\na.txt\t2\t10\t0\t0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove(data_dir.File("chk.txt"));
    if (c.check != nullptr) data_dir.Write("chk.txt", c.check);
    server.Put("/Quiz/PatchList.txt", c.list);
    Fresh_Screen();
    patch->Tick();
    // A state of -1 with its own alarm text tells this stop apart from a failed download, which
    // reports no state.
    EXPECT_EQ(states, std::vector<int>{-1});
    Expect_Patch_Alarm(Text_Id::No_Internet);
    EXPECT_FALSE(patch->Is_Thread_Running());
    EXPECT_EQ(server.Requests("/Quiz/a.txt"), 0);
  }
}

TEST_F(Title_Patch_Test, TheStepRunsOncePerTitle) {
  Serve(0, {{"a.txt", 1, "aaaaaaaaaa"}});
  // The first tick does the whole step; the two after it must neither ask for the list again nor
  // report the state twice.
  patch->Tick();
  patch->Tick();
  patch->Tick();
  EXPECT_EQ(server.Requests("/Quiz/PatchList.txt"), 1);
  EXPECT_EQ(states, std::vector<int>{2});
}

TEST_F(Title_Patch_Test, ClosingTheTitleStopsADownloadInFlight) {
  Serve(2, {{"big.bin", 1, std::string(100, 'b')}});
  server.Hold("/Quiz/big.bin");
  patch->Tick();
  // The reset below has to interrupt a request that is already waiting for its answer, so that
  // request must have arrived first.
  ASSERT_TRUE(server.Wait_Requests("/Quiz/big.bin", 1));
  patch.reset();  // cancels and joins although the server never answers
  EXPECT_FALSE(data_dir.dir.exists("big.bin"));
  EXPECT_FALSE(data_dir.dir.exists("chk.txt"));
  // Released after the checks, so the worker was joined while the answer was still held back.
  server.Release("/Quiz/big.bin");
}

}  // namespace
}  // namespace scene_test
