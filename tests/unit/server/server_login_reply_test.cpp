// The login reply at its largest still fits one frame and stays decodable.
#include <gtest/gtest.h>

#include "Login_Reply.h"
#include "Server_Fixture.h"

namespace {

// Each test fills a Login_Reply and a Server_Config, writes both into one packet with
// g_Write_Login_Reply and reads them back with g_Decode_Login, so writer and decoder have to agree
// on the order of the fields. The first test offers more notices than the packet can take, the
// second only a few.
TEST(Login_Reply, FullFriendListAndTooManyNoticesLeaveOutNoticesNotFields) {
  Server_Config cfg;
  cfg.max_hearts = 7;
  cfg.settings_word = 3;
  cfg.notices.assign(20, std::string(255, 'n'));
  Login_Reply r;
  r.key = 9;
  r.player.player_index = 5;
  r.player.nick = std::string(21, 'p');
  r.player.status = std::string(127, 's');
  for (int i = 0; i < FRIEND_LIMIT; ++i) {
    Friend_Entry f;
    f.player_index = 100 + i;
    f.nick = std::string(21, 'f');
    r.friends.push_back(f);
  }
  r.lobby_counters[3] = 1;
  PN_Packet p(PT_SC_LOGIN);
  g_Write_Login_Reply(p, r, cfg);
  ASSERT_LE(p.Get_Length(), PN_Packet::kMaxPayload);
  EXPECT_EQ(p.Get_Written(), p.Get_Length()) << "no write was dropped";

  Decoded_Login d = g_Decode_Login(p);
  ASSERT_EQ(d.result, 0);
  EXPECT_EQ(d.key, 9);
  ASSERT_EQ(d.friend_count, FRIEND_LIMIT);
  EXPECT_EQ(d.friends.back().index, 100 + FRIEND_LIMIT - 1);
  // At least one notice has to survive, so that leaving out the whole list does not pass as making
  // room.
  EXPECT_GT(d.notice_count, 0);
  EXPECT_LT(d.notice_count, 20) << "what does not fit is left out";
  EXPECT_EQ(d.settings_word, 3);
  EXPECT_EQ(d.max_hearts, 7);
  EXPECT_EQ(d.counters[3], 1);
  EXPECT_EQ(d.update_value, 0);
  // The decoder must end exactly at the end of the packet.
  EXPECT_EQ(d.remaining, 0);
}

TEST(Login_Reply, NoticesAllFitWhenThereIsRoom) {
  Server_Config cfg;
  cfg.notices = {"a", "b", "c"};
  Login_Reply r;
  r.player.nick = "Budi";
  PN_Packet p(PT_SC_LOGIN);
  g_Write_Login_Reply(p, r, cfg);
  const Decoded_Login d = g_Decode_Login(p);
  ASSERT_EQ(d.notice_count, 3);
  EXPECT_EQ(d.notices[2], "c");
  EXPECT_EQ(d.remaining, 0);
}

}  // namespace
