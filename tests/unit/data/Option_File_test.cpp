// The sound switches in "Option.txt".
#include "data/Option_File.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/File_Path.h"
#include "data/Game_State.h"
#include "support/Data_Dir.h"

namespace {

// g_Read_Option_File takes no path; the Temp_Data_Dir object makes an empty folder the data folder
// while it lives. The false result tells that there was no file, while the switches keep the 1
// that Info starts with.
TEST(OptionFile, NoFileLeavesBothSwitchesOn) {
  Temp_Data_Dir dir;
  Info info;
  EXPECT_FALSE(g_Read_Option_File(info));
  EXPECT_EQ(info.m_Sound_Effect_On, 1);
  EXPECT_EQ(info.m_Music_On, 1);
}

TEST(OptionFile, FileChangesOnlyWhatItHolds) {
  struct Case {
    // Rows with zero bytes give their length explicitly, since a plain literal would end at the
    // first zero.
    std::string bytes;
    int effect;
    int music;
  } cases[] = {
      {"", 1, 1},
      {std::string("\0", 1), 0, 1},
      {std::string("\0\0", 2), 0, 0},
      {std::string("\1\0", 2), 1, 0},
      {std::string("\0\1", 2), 0, 1},
      {"\x7f\xff", 1, 1},                    // any non-zero byte is on
      {std::string("\0\0\1\1\1", 5), 0, 0},  // bytes after the second are ignored
  };
  for (const auto& c : cases) {
    Temp_Data_Dir dir;
    std::ofstream(dir.path + "Option.txt", std::ios::binary) << c.bytes;
    Info info;
    // Even an empty file counts as read; a missing byte leaves its switch at the default.
    EXPECT_TRUE(g_Read_Option_File(info));
    EXPECT_EQ(info.m_Sound_Effect_On, c.effect) << c.bytes.size();
    EXPECT_EQ(info.m_Music_On, c.music) << c.bytes.size();
  }
}

TEST(OptionFile, WrittenSwitchesReadBack) {
  Temp_Data_Dir dir;
  struct Case {
    unsigned char effect, music;
  } cases[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (const auto& c : cases) {
    Info out;
    out.m_Sound_Effect_On = c.effect;
    out.m_Music_On = c.music;
    ASSERT_TRUE(g_Write_Option_File(out));
    std::ifstream in(dir.path + "Option.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Exactly one byte per switch, sound effect first and music second.
    EXPECT_EQ(bytes.size(), 2u);
    Info back;
    // 7 is never written to the file, so a switch the read failed to set would show.
    back.m_Sound_Effect_On = back.m_Music_On = 7;
    ASSERT_TRUE(g_Read_Option_File(back));
    EXPECT_EQ(back.m_Sound_Effect_On, c.effect);
    EXPECT_EQ(back.m_Music_On, c.music);
  }
}

}  // namespace
