// The multiple-choice room codecs' own rules beyond the tables of
// Message_Codecs_test: the single room's entry codecs (walked here, as
// All_Codecs keeps one codec per type), the host flag that only single rooms
// carry, the seat count, the leaver's tail and the end state's fields.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "net/PN_Packet.h"
#include "net/messages/All_Codecs.h"
#include "support/Wire_Check.h"
#include "unit/net/codec_samples/Quiz_Samples.h"

namespace {

TEST(Quiz_Codecs, SingleRoomEntriesRoundTripAndRefuseCuts) {
  g_Wire_Visit_All(Quiz_Single_Codecs{}, [](auto m) {
    using M = decltype(m);
    const std::vector<M> s = Codec_Samples(std::type_identity<M>{});
    ASSERT_FALSE(s.empty());
    for (std::size_t i = 0; i < s.size(); ++i) {
      Expect_Round_Trip(s[i]);
      Expect_Cut_Refused(s[i], s[(i + 1) % s.size()]);
    }
  });
}

// The host flag follows the seat in a single room's entry and nowhere else:
// the same player is one byte longer there.
TEST(Quiz_Codecs, OnlySingleRoomEntriesCarryTheHostFlag) {
  Msg_SC_Couple_In_Other<Couple_Room::Team> team;
  team.m_Player = Sample_Couple_Player<Couple_Room::Team>(1);
  team.m_Player.m_Host = 1;
  Msg_SC_Couple_In_Other<Couple_Room::Single> single;
  single.m_Player = Sample_Couple_Player<Couple_Room::Single>(1);
  single.m_Player.m_Host = 1;
  PN_Packet t, s;
  ASSERT_TRUE(team.Encode(t));
  ASSERT_TRUE(single.Encode(s));
  ASSERT_EQ(s.Get_Length(), t.Get_Length() + 1);
  const int host_at = PN_Packet::kHeaderSize + 1 + 4 + 4;  // result, index, seat
  EXPECT_EQ(static_cast<uint8_t>(s.Get_Buffer()[host_at]), 1);

  Msg_SC_Couple_In_Other<Couple_Room::Team> back;
  ASSERT_TRUE(back.Decode(t));
  EXPECT_EQ(back.m_Player.m_Host, 0) << "a team room entry has no host";
  EXPECT_EQ(back.m_Player.m_Name.view(), "pemain1");
}

TEST(Quiz_Codecs, MoreEntriesThanSeatsAreRefused) {
  for (const int32_t count : {int32_t{4}, int32_t{5}, int32_t{-1}, int32_t{1000000}}) {
    SCOPED_TRACE(count);
    PN_Packet p(PT_SC_COUPLE_IN_MY);
    p << static_cast<uint8_t>(0) << static_cast<int32_t>(7) << static_cast<int32_t>(0) << count;
    const int sent = count > 0 && count <= 5 ? count : 1;
    for (int e = 0; e < sent; ++e) {
      p << static_cast<int32_t>(e) << static_cast<int32_t>(e) << "ab" << static_cast<uint8_t>(1)
        << static_cast<uint8_t>(0);
      for (int b = 0; b < 2 * WIRE_AVATAR_PARTS; ++b) p << static_cast<uint8_t>(1);
    }
    Msg_SC_Couple_In_My<Couple_Room::Team> m;
    EXPECT_EQ(m.Decode(p), count == 4);
    EXPECT_EQ(m.m_Players.size(), count == 4 ? 4u : 0u);
  }
}

TEST(Quiz_Codecs, CoupleOutTailIsWholeOrAbsent) {
  for (const int extra : {0, 3, 4, 8, 12}) {
    SCOPED_TRACE(extra);
    PN_Packet p(PT_SC_COUPLE_OUT);
    p << static_cast<uint8_t>(0) << static_cast<int32_t>(2);
    if (extra >= 4) p << static_cast<int32_t>(5);
    if (extra >= 8) p << 1.5f;
    if (extra >= 12) p << 2.5f;
    for (int i = (extra / 4) * 4; i < extra; ++i) p << static_cast<uint8_t>(0);
    Msg_SC_Couple_Out m;
    m.m_Seat = -3;
    const bool whole = extra == 0 || extra == 12;
    ASSERT_EQ(m.Decode(p), whole);
    EXPECT_EQ(m.m_Seat, whole ? 2 : -3);
    EXPECT_EQ(m.m_Own_Tail, extra == 12);
    if (extra == 12) {
      EXPECT_EQ(m.m_Hearts, 5);
    }
  }
}

// The end state's rewards follow every reason but the call-off; the states
// without fields decode from the state and seconds alone.
TEST(Quiz_Codecs, StateFieldsFollowTheState) {
  struct Case {
    uint8_t state;
    uint8_t reason;  // state 4 only
    bool decodes_bare;
  };
  for (const Case c :
       {Case{WIRE_COUPLE_WAITING, 0, true}, Case{WIRE_COUPLE_STARTING, 0, true}, Case{WIRE_COUPLE_QUESTION, 0, false},
        Case{WIRE_COUPLE_ANSWER, 0, false}, Case{WIRE_COUPLE_END, WIRE_COUPLE_END_CALLED_OFF, true},
        Case{WIRE_COUPLE_END, WIRE_COUPLE_END_NORMAL, false}, Case{WIRE_COUPLE_END, 3, false}, Case{200, 0, true}}) {
    SCOPED_TRACE(::testing::Message() << int(c.state) << "/" << int(c.reason));
    PN_Packet p(PT_SC_COUPLE_QUIZ);
    p << static_cast<uint8_t>(0) << c.state << static_cast<uint8_t>(6);
    if (c.state == WIRE_COUPLE_END) p << c.reason;
    Msg_SC_Couple_Quiz m;
    ASSERT_EQ(m.Decode(p), c.decodes_bare);
    if (c.decodes_bare) {
      EXPECT_EQ(m.m_Seconds, 6);
    }
  }
}

}  // namespace
