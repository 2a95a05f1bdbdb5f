// The device key file.
#include "data/Secret_Key.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/File_Path.h"
#include "support/Data_Dir.h"

namespace {

// Drives the device key calls against real files, each test in its own temporary data directory.
// g_Load_Secret_Key fails when no usable key file exists, while g_Get_Secret_Key makes one and
// from then on returns the same bytes. The tests write a file or leave it out, call both
// functions, then check the returned bytes and the file's size and mode.
void Write_Key_Bytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(SecretKey, CreatedOnFirstUseWithMode0600AndThenStable) {
  Temp_Data_Dir dir;
  unsigned char a[SECRET_KEY_SIZE], b[SECRET_KEY_SIZE];
  EXPECT_FALSE(g_Load_Secret_Key(a));
  ASSERT_TRUE(g_Get_Secret_Key(a));
  struct stat st {};
  ASSERT_EQ(::stat(dir.File(SECRET_KEY_FILE_NAME).c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries; 0600 is read and write for the
  // owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, static_cast<off_t>(SECRET_KEY_SIZE));
  ASSERT_TRUE(g_Get_Secret_Key(b));
  EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
  ASSERT_TRUE(g_Load_Secret_Key(b));
  EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
}

TEST(SecretKey, TwoInstallationsGetDifferentKeys) {
  unsigned char a[SECRET_KEY_SIZE], b[SECRET_KEY_SIZE];
  {
    // The scope ends this directory's life before the second one starts, so the second key cannot
    // come from the first file.
    Temp_Data_Dir dir;
    ASSERT_TRUE(g_Get_Secret_Key(a));
  }
  {
    Temp_Data_Dir dir;
    ASSERT_TRUE(g_Get_Secret_Key(b));
  }
  EXPECT_NE(std::memcmp(a, b, sizeof a), 0);
}

TEST(SecretKey, KeyFileOfTheWrongSizeIsReplaced) {
  // Empty, 31 and 33 bytes: a check for "too short" or "too long" alone would let one of them
  // through.
  for (const std::string& content : {std::string(), std::string(31, 'k'), std::string(33, 'k')}) {
    Temp_Data_Dir dir;
    Write_Key_Bytes(dir.File(SECRET_KEY_FILE_NAME), content);
    unsigned char key[SECRET_KEY_SIZE];
    EXPECT_FALSE(g_Load_Secret_Key(key)) << content.size();
    ASSERT_TRUE(g_Get_Secret_Key(key));
    struct stat st {};
    ASSERT_EQ(::stat(dir.File(SECRET_KEY_FILE_NAME).c_str(), &st), 0);
    EXPECT_EQ(st.st_size, static_cast<off_t>(SECRET_KEY_SIZE));
  }
}

TEST(SecretKey, UnwritableDirectoryGivesNoKey) {
  Temp_Data_Dir dir;
  g_Set_Data_Dir(dir.path + "does-not-exist/");
  unsigned char key[SECRET_KEY_SIZE];
  EXPECT_FALSE(g_Get_Secret_Key(key));
  // The data directory is global state, so it is pointed back at the existing one before dir goes
  // away.
  g_Set_Data_Dir(dir.path);
}

}  // namespace
