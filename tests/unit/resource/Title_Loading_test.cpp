// The title's loading thread: it builds the tables aside, and they reach the
// live tables only when the main thread runs its queue, after which the
// loading counts as finished.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "data/BANNED_WORD.h"
#include "data/CResource.h"
#include "data/GAME_TEXT.h"
#include "data/Info.h"
#include "data/SH_Packing.h"
#include "engine/MainThread.h"
#include "startup/Scene_Title.h"
#include "support/Data_Dir.h"
#include "unit/engine/Render_Env.h"

namespace {

TEST(TitleLoading, TablesReachTheLiveOnesOnlyOnTheMainThread) {
  render_test::director();
  engine::drainMainThreadQueue();
  Temp_Data_Dir dir;
  ASSERT_TRUE(dir.Ok());
  dir.Write("Text_Data.txt", "TEXT\t1\r\n7\tDimuat\r\n");
  dir.Write("Banned_Word.txt", "WORD\t1\r\n0\tjelek\r\n");
  std::string items;
  for (int part = 0; part < 7; ++part) items += "PART\t0\nheading\n";
  ASSERT_TRUE(
      g_Write_Pack(dir.File("Quiz.Pac"),
                   {g_Pack_Entry_Text("COUNT\t1\n0\tbg.png\n"), g_Pack_Entry_Text(items), g_Pack_Entry_Text(items),
                    g_Pack_Entry_Text("GRADE\t1\nBADGE\t1\nh\n5\t500\n"), g_Pack_Entry_Text("h\n0\t1\t0\n")}));
  const std::string text_before = g_TEXT.Get_Text(7);
  g_BANNED_WORD.Clear();
  g_Info.Restore_Initial();
  g_CHK_LOAD = 1;
  g_CHK_LOAD_Count = 0;

  std::thread worker([] { Scene_Title::do_Load(nullptr); });
  worker.join();
  // The worker is done; nothing it read is live yet.
  EXPECT_EQ(g_TEXT.Get_Text(7), text_before);
  EXPECT_EQ(g_BANNED_WORD.Get_Count(), 0);
  EXPECT_EQ(g_Info.m_Grade_Count, 0);
  EXPECT_EQ(g_Resource.Get_Catalogue().Get_Named_Count(), 0);
  EXPECT_EQ(g_CHK_LOAD, 1) << "the title may not go on before the tables are in place";
  EXPECT_GT(g_CHK_LOAD_Count, 0) << "the progress still shows";

  EXPECT_EQ(engine::drainMainThreadQueue(), 1);
  EXPECT_STREQ(g_TEXT.Get_Text(7), "Dimuat");
  EXPECT_STREQ(g_BANNED_WORD.Get_Word(0), "jelek");
  EXPECT_EQ(g_Info.m_Grade_Count, 1);
  EXPECT_EQ(g_Resource.Get_Catalogue().Get_Named_Count(), 1);
  EXPECT_EQ(g_CHK_LOAD, 2);

  g_TEXT = GAME_TEXT{};
  g_BANNED_WORD.Clear();
  g_Info.Restore_Initial();
  g_Resource.Replace_Catalogue(Resource_Catalogue{});
  g_CHK_LOAD = 0;
  g_CHK_LOAD_Count = 0;
  g_CHK_LOAD_Count_Total = 0;
}

}  // namespace
