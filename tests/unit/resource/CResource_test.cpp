// The resource manager over a pack built by triviora-pack from text sources:
// textures by number through the engine's texture cache, sounds by name
// behind the player's switches, and the reports of a missing pack.
#include "data/CResource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "data/Info.h"
#include "engine/Audio.h"
#include "engine/MainThread.h"
#include "engine/Message_Box.h"
#include "engine/TextureCache.h"
#include "support/Data_Dir.h"
#include "unit/engine/Render_Env.h"
#include "unit/engine/Sine_Wav.h"

namespace {

// Single quotes keep the shell from splitting or expanding a path, so s itself must hold no single
// quote.
std::string Resource_Quoted(const std::string& s) { return "'" + s + "'"; }

// Pack sources as a content author writes them: LF line ends, tabs.
const char* RESOURCES =
    "COUNT\t4\n"
    "0\tred.png\n"
    "1\tNONE\n"
    "2\tmissing.png\n"
    "3\tblue.png\n";

// Seven parts with one item each, in the order count line, heading line, item row. The name number
// is 200 plus the part, so a value read back shows which part it came from: part 4 gives 204.
std::string resource_items() {
  std::string s;
  for (int part = 0; part < 7; ++part) {
    s += "PART\t1\nvalue1\tcard\tx\ty\tw\th\tname\tvalue8\tmoney\tjewel\tbody\tx\ty\tw\th\n";
    s += "1\t0\t0\t0\t48\t48\t" + std::to_string(200 + part) + "\t0\t500\t0\t3\t0\t0\t64\t64";
    // Part 2's row has five more columns than the others, so both row lengths pass through the
    // loader.
    s += part == 2 ? "\t0\t0\t0\t0\t0\n" : "\n";
  }
  return s;
}

const char* GRADES = "GRADE\t2\nBADGE\t0\nthreshold\tname\n0\t600\n100\t601\n";
const char* SETTINGS = "ad0\tad1\tad2\n0\t1\t0\n";

class CResourceTest : public ::testing::Test {
 protected:
  // The resource manager, the tables and the cache are globals that outlive a test, while the
  // fixture object is new for each one. What an earlier test left must therefore be cleared here.
  void SetUp() override {
    render_test::director();
    ASSERT_TRUE(dir_.Ok());
    // Tests below compare the cache size with exact numbers, which textures left by another test
    // would upset.
    engine::TextureCache::instance().removeAll();
    g_Info.Restore_Initial();
    g_CHK_LOAD = 1;
    // Starting at 1 instead of 0 shows that loading adds to the counter: the start value is part
    // of the sum expected later.
    g_CHK_LOAD_Count = 1;
    // The two pictures differ in size, so a width of 8 or 4 tells which one was loaded. No file is
    // written for missing.png, which the pack also names.
    ASSERT_TRUE(render_test::writeSolidPng(dir_.File("red.png"), 8, 6, SDL_Color{255, 0, 0, 255}));
    ASSERT_TRUE(render_test::writeSolidPng(dir_.File("blue.png"), 4, 4, SDL_Color{0, 0, 255, 255}));
  }
  void TearDown() override {
    g_Resource.Remove_All();
    engine::drainMainThreadQueue();
    g_Info.Restore_Initial();
    g_CHK_LOAD = 0;
    g_CHK_LOAD_Count = 0;
    g_CHK_LOAD_Count_Total = 0;
  }

  // Builds Quiz.Pac in the data directory with the real tool.
  void Build_Pack() {
    // The order here is the entry order in the pack: resource list, two item tables, grades,
    // settings. The loader finds its tables by that position.
    const std::string sources[] = {dir_.Write("0.txt", RESOURCES), dir_.Write("1.txt", resource_items()),
                                   dir_.Write("2.txt", resource_items()), dir_.Write("3.txt", GRADES),
                                   dir_.Write("4.txt", SETTINGS)};
    std::string cmd = Resource_Quoted(TRIVIORA_PACK_EXE) + " build -o " + Resource_Quoted(dir_.File("Quiz.Pac"));
    for (const std::string& s : sources) cmd += " " + Resource_Quoted(s);
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }

  Temp_Data_Dir dir_;
};

TEST_F(CResourceTest, ToolBuiltPackLoadsCleanly) {
  Build_Pack();
  Log_Capture log;
  g_Resource.Init_Resource();
  EXPECT_FALSE(log.Mentions("[MESSAGE BOX]"));
  EXPECT_EQ(g_CHK_LOAD, 2);
  // Start value 1, three named resources, five steps for the entries.
  EXPECT_EQ(g_CHK_LOAD_Count, 1 + 3 + 5);
  // Count and total both come to 9, 1 + 3 + 5 against 3 + 6, so a finished load shows as complete.
  EXPECT_EQ(g_CHK_LOAD_Count_Total, 3 + 6);
  ASSERT_EQ(g_Info.m_Male_Item[4].Get_Count(), 1);
  EXPECT_EQ(g_Info.m_Male_Item[4].Get(0)->m_Name_Text, 204);
  EXPECT_EQ(g_Info.m_Female_Item[6].Get(0)->m_Money_Price, 500);
  EXPECT_EQ(g_Info.m_Grade_Count, 2);
  // The source says BADGE 0, yet 1 is expected: a zero must not reach the table as it stands.
  EXPECT_EQ(g_Info.m_Grades_Per_Badge, 1);
  EXPECT_EQ(g_Info.m_Ad_Setting[1], 1);
}

TEST_F(CResourceTest, TextureIsLoadedOnceOnFirstUse) {
  Build_Pack();
  g_Resource.Init_Resource();
  engine::TextureCache& cache = engine::TextureCache::instance();
  // Loads are compared with this base, so files read by earlier tests do not matter.
  const uint64_t loads = cache.fileLoads();
  EXPECT_EQ(cache.size(), 0u);  // nothing is loaded before it is asked for

  engine::Texture* red = g_Resource.Get_Texture(0);
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->width(), 8);
  EXPECT_EQ(red->height(), 6);
  // The second ask must give the same pointer, and the load count below must still have risen by
  // one only.
  EXPECT_EQ(g_Resource.Get_Texture(0), red);
  EXPECT_EQ(cache.fileLoads(), loads + 1);
  EXPECT_EQ(cache.size(), 1u);

  engine::Texture* blue = g_Resource.Get_Texture(3);
  ASSERT_NE(blue, nullptr);
  EXPECT_NE(blue, red);
  EXPECT_EQ(cache.fileLoads(), loads + 2);
}

TEST_F(CResourceTest, NumbersWithoutAPictureGiveNoTexture) {
  Build_Pack();
  g_Resource.Init_Resource();
  struct Case {
    const char* what;
    int index;
  };
  // COUNT 4 makes 0 to 3 the listed numbers, so 4 is the first past the list. Slots end at 199, so
  // 200 and -1 are the nearest numbers outside them.
  for (const Case& c : {Case{"NONE line", 1}, Case{"file missing", 2}, Case{"past the list", 4}, Case{"last slot", 199},
                        Case{"no slot", 200}, Case{"negative", -1}, Case{"far past", 100000}}) {
    EXPECT_EQ(g_Resource.Get_Texture(c.index), nullptr) << c.what;
  }
  // A picture that arrives later (with a patch) is found on the next ask.
  ASSERT_TRUE(render_test::writeSolidPng(dir_.File("missing.png"), 2, 2, SDL_Color{0, 255, 0, 255}));
  EXPECT_NE(g_Resource.Get_Texture(2), nullptr);
}

TEST_F(CResourceTest, RemoveAllEmptiesCacheAndSlots) {
  Build_Pack();
  g_Resource.Init_Resource();
  engine::TextureCache& cache = engine::TextureCache::instance();
  ASSERT_NE(g_Resource.Get_Texture(0), nullptr);
  ASSERT_NE(g_Resource.Get_Texture(3), nullptr);
  ASSERT_NE(cache.load(dir_.File("red.png")), nullptr);  // shared with the slot
  g_Resource.Remove_All();
  EXPECT_EQ(cache.size(), 0u);
  const uint64_t loads = cache.fileLoads();
  ASSERT_NE(g_Resource.Get_Texture(0), nullptr);
  EXPECT_EQ(cache.fileLoads(), loads + 1);  // the slot was emptied: loaded anew
}

TEST_F(CResourceTest, SlotKeepsItsTextureWhenOthersClearTheCache) {
  Build_Pack();
  g_Resource.Init_Resource();
  engine::Texture* red = g_Resource.Get_Texture(0);
  ASSERT_NE(red, nullptr);
  // This drops only the cache's hold on the texture. The slot has to keep a share of its own, or
  // the pointer it returns next would be dangling.
  engine::TextureCache::instance().removeAll();
  // Still the same live texture (AddressSanitizer would catch a freed one).
  engine::Texture* again = g_Resource.Get_Texture(0);
  EXPECT_EQ(again, red);
  EXPECT_EQ(again->width(), 8);
}

TEST_F(CResourceTest, InitResourceEmptiesTheSlots) {
  Build_Pack();
  g_Resource.Init_Resource();
  // Slot 3 must be filled before the second pack is read, otherwise there would be no old texture
  // that could wrongly come back.
  ASSERT_NE(g_Resource.Get_Texture(3), nullptr);
  // The next pack names another picture under number 3.
  dir_.Write("0.txt", "COUNT\t4\n0\tred.png\n1\tNONE\n2\tNONE\n3\tred.png\n");
  // Build_Pack would write the first resource list again, so the command is repeated here. The
  // other four sources are still in the directory from the first build.
  std::string cmd = Resource_Quoted(TRIVIORA_PACK_EXE) + " build -o " + Resource_Quoted(dir_.File("Quiz.Pac"));
  for (const char* s : {"0.txt", "1.txt", "2.txt", "3.txt", "4.txt"}) cmd += " " + Resource_Quoted(dir_.File(s));
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  g_Resource.Init_Resource();
  engine::drainMainThreadQueue();  // the old shares are let go on the main thread
  engine::Texture* three = g_Resource.Get_Texture(3);
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->width(), 8);  // red, not the blue of the first pack
}

TEST_F(CResourceTest, MissingPackReportsEveryEntryAsAMessage) {
  // No pack is built in this test, so each of the five entries fails to load.
  Log_Capture log;
  g_Resource.Init_Resource();  // headless: must not wait for anyone
  int boxes = 0;
  for (const std::string& line : log.Lines()) {
    if (line.find("[MESSAGE BOX] Pac 에러: 리소스 정보 파일없다") != std::string::npos) ++boxes;
  }
  EXPECT_EQ(boxes, 5);
  // The state reaches 2 even after failures, so code waiting for the load to end is not left
  // hanging.
  EXPECT_EQ(g_CHK_LOAD, 2);
  EXPECT_EQ(g_Resource.Get_Texture(0), nullptr);
  EXPECT_EQ(g_Info.m_Male_Item[0].Get_Count(), 0);
}

TEST(MessageBox, HeadlessOnlyLogsAndPostsNothing) {
  render_test::director();
  // Tasks left by earlier tests are run first, so that the count of 0 at the end speaks for the
  // message box alone.
  engine::drainMainThreadQueue();
  Log_Capture log;
  engine::showMessageBox("에러", "최대 리소스수 초과");
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Mentions("에러: 최대 리소스수 초과"));
  EXPECT_EQ(engine::drainMainThreadQueue(), 0);
}

// Adds an audio device and two sound files to the base set-up. These tests play files by path and
// need no pack.
class CResourceSoundTest : public CResourceTest {
 protected:
  void SetUp() override {
    CResourceTest::SetUp();
    // Skipping leaves SetUp and passes over the test body, but TearDown still runs, so its audio
    // calls must cope with a failed init.
    if (!engine::Audio::instance().init()) GTEST_SKIP() << "no audio device, not even the dummy one";
    sine_wav::writeSineWav(dir_.File("SOUND_UI_Click.wav"), 0.05);
    sine_wav::writeSineWav(dir_.File("BGM_Lobby.wav"), 0.5);
    click_ = dir_.File("SOUND_UI_Click.wav");
    music_ = dir_.File("BGM_Lobby.wav");
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: music, then the device, then the base fixture.
    engine::Audio::instance().stopBackgroundMusic();
    engine::Audio::instance().shutdown();
    CResourceTest::TearDown();
  }
  std::string click_;
  std::string music_;
};

TEST_F(CResourceSoundTest, EffectsFollowTheSoundEffectSwitch) {
  g_Resource.Play_Sound_Preload(click_);
  g_Info.m_Sound_Effect_On = 1;
  EXPECT_GE(g_Resource.Play_Sound(click_), 0);
  g_Info.m_Sound_Effect_On = 0;
  // A muted effect gives -1, the same value as a missing file, so the switch goes back on before
  // the remaining checks.
  EXPECT_EQ(g_Resource.Play_Sound(click_), -1);
  g_Info.m_Sound_Effect_On = 1;
  g_Resource.Play_Sound_Unload(click_);
  EXPECT_GE(g_Resource.Play_Sound(click_), 0);  // loaded again on play
  EXPECT_EQ(g_Resource.Play_Sound(dir_.File("absent.wav")), -1);
}

TEST_F(CResourceSoundTest, MusicFollowsTheMusicSwitch) {
  g_Info.m_Music_On = 0;
  EXPECT_FALSE(g_Resource.Play_Music(music_, true));
  // Asking the audio engine itself shows that nothing started, beyond what the return value says.
  EXPECT_FALSE(engine::Audio::instance().isBackgroundMusicPlaying());
  g_Info.m_Music_On = 1;
  EXPECT_TRUE(g_Resource.Play_Music(music_, true));
  EXPECT_TRUE(engine::Audio::instance().isBackgroundMusicPlaying());
}

}  // namespace
