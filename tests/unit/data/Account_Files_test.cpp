// The three account files: layout, password protection, older plain files,
// damaged and odd-sized files, deletion and the identity wipe.
#include "data/Account_Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/File_Path.h"
#include "base/Game_Log.h"
#include "data/Secret_Key.h"
#include "support/Data_Dir.h"

namespace {

std::string Read_All(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write_Raw(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// An older installation's file: identity and password in plain bytes.
std::string Plain_File(const std::string& id, const std::string& pw) {
  std::string bytes(ACCOUNT_FILE_SIZE, '\0');
  bytes.replace(0, id.size(), id);
  bytes.replace(ACCOUNT_ID_SIZE, pw.size(), pw);
  return bytes;
}

class AccountFiles : public ::testing::Test {
 protected:
  Temp_Data_Dir dir;
};

TEST_F(AccountFiles, WrittenFileIs160BytesWithTheIdentityFirstAndNoPlainPassword) {
  Log_Capture log;
  ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_EMAIL, "budi@mail.id", "rahasia99"));
  const std::string bytes = Read_All(dir.File("Setting.dat"));
  ASSERT_EQ(bytes.size(), 160u);
  EXPECT_EQ(std::string(bytes.c_str()), "budi@mail.id");
  EXPECT_EQ(bytes.find("rahasia99"), std::string::npos);
  EXPECT_EQ(static_cast<unsigned char>(bytes[ACCOUNT_ID_SIZE]), 0xA5);
  struct stat st {};
  ASSERT_EQ(::stat(dir.File("Setting.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(log.Mentions("rahasia99"));
}

TEST_F(AccountFiles, ReadGivesBackWhatWasWrittenForEveryLoginType) {
  struct Case {
    int type;
    const char* file;
    const char* id;
    const char* pw;
    const char* back;
  } cases[] = {
      {LOGIN_TYPE_EMAIL, "Setting.dat", "budi@mail.id", "rahasia99", "rahasia99"},
      {LOGIN_TYPE_EMAIL, "Setting.dat", "x@y.z", "", ""},
      {LOGIN_TYPE_EMAIL, "Setting.dat", "x@y.z", "123456789012345", "123456789012345"},  // longest
      // Social files keep the identity; their marker password stays off the disk,
      // however long the marker setting is.
      {LOGIN_TYPE_GOOGLE, "google.dat", "110248593021", "TRIVIORA_GOOGLE_LOGIN", ""},
      {LOGIN_TYPE_FACEBOOK, "facebook.dat", "fb-2231", "TRIVIORA_FACEBOOK_LOGIN", ""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(g_Write_Account_File(c.type, c.id, c.pw)) << c.file;
    EXPECT_TRUE(g_Account_File_Exists(c.type));
    EXPECT_STREQ(g_Account_File_Name(c.type), c.file);
    const std::string bytes = Read_All(dir.File(c.file));
    EXPECT_EQ(bytes.size(), 160u);
    if (c.pw[0] != 0) {
      EXPECT_EQ(bytes.find(c.pw), std::string::npos) << c.file;
    }
    Account_Credentials got;
    ASSERT_TRUE(g_Read_Account_File(c.type, got));
    EXPECT_STREQ(got.m_ID, c.id);
    EXPECT_STREQ(got.m_PW, c.back);
    EXPECT_FALSE(got.m_PW_Lost);
  }
}

TEST_F(AccountFiles, EveryWriteUsesAFreshNonce) {
  ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_EMAIL, "a@b.c", "sama"));
  const std::string first = Read_All(dir.File("Setting.dat"));
  ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_EMAIL, "a@b.c", "sama"));
  const std::string second = Read_All(dir.File("Setting.dat"));
  EXPECT_NE(first.substr(ACCOUNT_ID_SIZE), second.substr(ACCOUNT_ID_SIZE));
}

TEST_F(AccountFiles, PasswordLongerThanTheProtectedRoomIsNotStored) {
  ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_EMAIL, "old@b.c", "lama"));
  Log_Capture log;
  EXPECT_FALSE(g_Write_Account_File(LOGIN_TYPE_EMAIL, "a@b.c", "1234567890123456"));
  EXPECT_FALSE(log.Mentions("1234567890123456"));
  Account_Credentials got;
  ASSERT_TRUE(g_Read_Account_File(LOGIN_TYPE_EMAIL, got));
  EXPECT_STREQ(got.m_ID, "old@b.c");
  EXPECT_STREQ(got.m_PW, "lama");
}

TEST_F(AccountFiles, UnknownLoginTypeTouchesNoFile) {
  EXPECT_EQ(g_Account_File_Name(3), nullptr);
  EXPECT_EQ(g_Account_File_Name(-1), nullptr);
  EXPECT_FALSE(g_Write_Account_File(3, "a", "b"));
  Account_Credentials got;
  EXPECT_FALSE(g_Read_Account_File(7, got));
  EXPECT_FALSE(g_Account_File_Exists(3));
}

TEST_F(AccountFiles, OlderPlainFilesAreStillRead) {
  struct Case {
    std::string bytes;
    const char* id;
    const char* pw;
  } cases[] = {
      {Plain_File("lama@mail.id", "sandi123"), "lama@mail.id", "sandi123"},
      {Plain_File("lama@mail.id", ""), "lama@mail.id", ""},
      // 32 password bytes without a NUL: cut to 31.
      {Plain_File("x", std::string(32, 'p')), "x", "ppppppppppppppppppppppppppppppp"},
  };
  for (const auto& c : cases) {
    Write_Raw(dir.File("Setting.dat"), c.bytes);
    Account_Credentials got;
    ASSERT_TRUE(g_Read_Account_File(LOGIN_TYPE_EMAIL, got));
    EXPECT_STREQ(got.m_ID, c.id);
    EXPECT_STREQ(got.m_PW, c.pw);
    EXPECT_FALSE(got.m_PW_Lost);
  }
}

TEST_F(AccountFiles, OddlySizedFilesAreReadWithinTheirBuffers) {
  struct Case {
    std::string bytes;
    std::string id;
    std::string pw;
  } cases[] = {
      {"", "", ""},
      {"abc", "abc", ""},
      {std::string(128, 'i'), std::string(127, 'i'), ""},  // no NUL in the identity
      {std::string(140, 'i'), std::string(127, 'i'), std::string(12, 'i')},
      {Plain_File("long@file", "pw") + std::string(5000, 'z'), "long@file", "pw"},
      {std::string(160, 'q'), std::string(127, 'q'), std::string(31, 'q')},
  };
  for (const auto& c : cases) {
    Write_Raw(dir.File("Setting.dat"), c.bytes);
    Account_Credentials got;
    ASSERT_TRUE(g_Read_Account_File(LOGIN_TYPE_EMAIL, got)) << c.bytes.size();
    EXPECT_EQ(std::string(got.m_ID), c.id) << c.bytes.size();
    EXPECT_EQ(std::string(got.m_PW), c.pw) << c.bytes.size();
  }
}

TEST_F(AccountFiles, LostKeyKeepsTheIdentityAndEmptiesThePassword) {
  ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_EMAIL, "budi@mail.id", "rahasia99"));
  ASSERT_EQ(::unlink(dir.File(SECRET_KEY_FILE_NAME).c_str()), 0);
  Log_Capture log;
  Account_Credentials got;
  ASSERT_TRUE(g_Read_Account_File(LOGIN_TYPE_EMAIL, got));
  EXPECT_STREQ(got.m_ID, "budi@mail.id");
  EXPECT_STREQ(got.m_PW, "");
  EXPECT_TRUE(got.m_PW_Lost);
  EXPECT_TRUE(log.Mentions("cannot be recovered"));
  EXPECT_FALSE(log.Mentions("rahasia99"));
}

TEST_F(AccountFiles, ReplacedKeyOrDamagedBytesEmptyThePassword) {
  ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_EMAIL, "budi@mail.id", "rahasia99"));
  const std::string good = Read_All(dir.File("Setting.dat"));
  const std::string good_key = Read_All(dir.File(SECRET_KEY_FILE_NAME));

  // A flipped bit anywhere in the protected bytes after the marker.
  for (int at = ACCOUNT_ID_SIZE + 1; at < ACCOUNT_FILE_SIZE; ++at) {
    std::string bad = good;
    bad[at] ^= 0x01;
    Write_Raw(dir.File("Setting.dat"), bad);
    Account_Credentials got;
    ASSERT_TRUE(g_Read_Account_File(LOGIN_TYPE_EMAIL, got));
    EXPECT_STREQ(got.m_ID, "budi@mail.id");
    EXPECT_STREQ(got.m_PW, "") << "byte " << at;
    EXPECT_TRUE(got.m_PW_Lost);
  }
  // A protected file cut short.
  Write_Raw(dir.File("Setting.dat"), good.substr(0, 150));
  Account_Credentials cut;
  ASSERT_TRUE(g_Read_Account_File(LOGIN_TYPE_EMAIL, cut));
  EXPECT_STREQ(cut.m_PW, "");
  EXPECT_TRUE(cut.m_PW_Lost);
  // Another device key.
  Write_Raw(dir.File("Setting.dat"), good);
  Write_Raw(dir.File(SECRET_KEY_FILE_NAME), std::string(SECRET_KEY_SIZE, 'K'));
  Account_Credentials other;
  ASSERT_TRUE(g_Read_Account_File(LOGIN_TYPE_EMAIL, other));
  EXPECT_STREQ(other.m_PW, "");
  // The right key again.
  Write_Raw(dir.File(SECRET_KEY_FILE_NAME), good_key);
  Account_Credentials back;
  ASSERT_TRUE(g_Read_Account_File(LOGIN_TYPE_EMAIL, back));
  EXPECT_STREQ(back.m_PW, "rahasia99");
}

TEST_F(AccountFiles, MissingFileReadsNothing) {
  Account_Credentials got;
  std::strcpy(got.m_ID, "stale");
  EXPECT_FALSE(g_Read_Account_File(LOGIN_TYPE_EMAIL, got));
  EXPECT_STREQ(got.m_ID, "");
  EXPECT_FALSE(g_Account_File_Exists(LOGIN_TYPE_EMAIL));
}

TEST_F(AccountFiles, DeleteRemovesAllThreeTogether) {
  ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_EMAIL, "a@b.c", "pw1234"));
  ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_GOOGLE, "g1", "G"));
  g_Delete_Account_Files();  // facebook.dat was never there
  for (int type : {LOGIN_TYPE_EMAIL, LOGIN_TYPE_GOOGLE, LOGIN_TYPE_FACEBOOK})
    EXPECT_FALSE(g_Account_File_Exists(type)) << type;
  g_Delete_Account_Files();  // nothing left: still fine
}

TEST_F(AccountFiles, IdentityWipeZeroesThe128BytesAndKeepsThePassword) {
  ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_EMAIL, "budi@mail.id", "rahasia99"));
  const std::string before = Read_All(dir.File("Setting.dat"));
  ASSERT_TRUE(g_Clear_Setting_Identity());
  const std::string after = Read_All(dir.File("Setting.dat"));
  ASSERT_EQ(after.size(), 160u);
  EXPECT_EQ(after.substr(0, 128), std::string(128, '\0'));
  EXPECT_EQ(after.substr(128), before.substr(128));
  Account_Credentials got;
  ASSERT_TRUE(g_Read_Account_File(LOGIN_TYPE_EMAIL, got));
  EXPECT_STREQ(got.m_ID, "");
  EXPECT_STREQ(got.m_PW, "rahasia99");
}

TEST_F(AccountFiles, IdentityWipeWithoutAFileCreatesNone) {
  EXPECT_FALSE(g_Clear_Setting_Identity());
  EXPECT_FALSE(g_Account_File_Exists(LOGIN_TYPE_EMAIL));
}

TEST_F(AccountFiles, IdentityLongerThan127BytesIsCut) {
  const std::string id(200, 'm');
  ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_EMAIL, id.c_str(), "pw1234"));
  Account_Credentials got;
  ASSERT_TRUE(g_Read_Account_File(LOGIN_TYPE_EMAIL, got));
  EXPECT_EQ(std::string(got.m_ID), id.substr(0, 127));
}

}  // namespace
