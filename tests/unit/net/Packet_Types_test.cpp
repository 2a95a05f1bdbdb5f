// The message catalogue: numbers, names, directions and tracking.
#include "net/Packet_Types.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "net/NT_Socket.h"

namespace {

TEST(PacketTypes, TableIsAscendingAndEveryEntryIsFoundByItsNumber) {
  int previous = 0;
  for (const auto& t : g_Packet_Types()) {
    // The strict comparison rules out duplicates as well as disorder, and starting from 0 means
    // that number cannot be an entry.
    EXPECT_GT(t.m_Type, previous);
    previous = t.m_Type;
    // Comparing addresses requires the lookup to return the table's own entry, not an equal copy.
    EXPECT_EQ(g_Find_Packet_Type(t.m_Type), &t);
    EXPECT_STREQ(g_Packet_Type_Name(t.m_Type), t.m_Name);
  }
}

TEST(PacketTypes, NamesSayTheDirection) {
  std::set<std::string> names;
  for (const auto& t : g_Packet_Types()) {
    const std::string name = t.m_Name;
    EXPECT_TRUE(names.insert(name).second) << name;
    // A reverse search limited to position 0 can match just at the start, so this is a prefix
    // test.
    EXPECT_EQ(name.rfind(t.m_Direction == PACKET_DIR_CS ? "PT_CS_" : "PT_SC_", 0), 0u) << name;
  }
}

TEST(PacketTypes, UnusedNumbersAreUnknown) {
  for (unsigned short type : {0, 1, 2, 72, 104, 107, 109, 131, 200, 65535}) {
    EXPECT_EQ(g_Find_Packet_Type(type), nullptr) << type;
    EXPECT_STREQ(g_Packet_Type_Name(type), "PT_UNKNOWN") << type;
  }
  // Every other number from 3 to 130 is used.
  for (unsigned short type = PT_TYPE_MIN; type <= PT_TYPE_MAX; ++type) {
    // These four holes lie inside the range; the other 124 of its 128 numbers must have an entry.
    if (type == 72 || type == 104 || type == 107 || type == 109) continue;
    EXPECT_NE(g_Find_Packet_Type(type), nullptr) << type;
  }
}

// The numbers are spelled out again here so that renumbering a constant fails even if the table
// moves along with it.
TEST(PacketTypes, ConstantsMatchTheirNumbers) {
  struct Case {
    unsigned short constant;
    unsigned short number;
    const char* name;
  } cases[] = {
      {PT_CS_CONNECT, 3, "PT_CS_CONNECT"},
      {PT_SC_CONNECT, 4, "PT_SC_CONNECT"},
      {PT_CS_LOGIN, 9, "PT_CS_LOGIN"},
      {PT_SC_DOUBLE_LOGIN, 11, "PT_SC_DOUBLE_LOGIN"},
      {PT_CS_ALIVE, 12, "PT_CS_ALIVE"},
      {PT_SC_ALIVE_CHECK, 13, "PT_SC_ALIVE_CHECK"},
      {PT_CS_PUSH_TOKEN, 14, "PT_CS_PUSH_TOKEN"},
      {PT_SC_QUIZ, 28, "PT_SC_QUIZ"},
      {PT_SC_FRIEND_DEL, 71, "PT_SC_FRIEND_DEL"},
      {PT_SC_FRIEND_UPDATE, 73, "PT_SC_FRIEND_UPDATE"},
      {PT_CS_COUPLE_READY, 103, "PT_CS_COUPLE_READY"},
      {PT_CS_COUPLE_CONFIRM, 105, "PT_CS_COUPLE_CONFIRM"},
      {PT_SC_LOGOUT, 110, "PT_SC_LOGOUT"},
      {PT_CS_HEART_TIME, 111, "PT_CS_HEART_TIME"},
      {PT_SC_HEART_TIME, 112, "PT_SC_HEART_TIME"},
      {PT_SC_FRIEND_FIND, 130, "PT_SC_FRIEND_FIND"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.constant, c.number) << c.name;
    EXPECT_STREQ(g_Packet_Type_Name(c.number), c.name);
  }
}

TEST(PacketTypes, IgnoredTypesAreExactlyTheConnectionsList) {
  const std::set<int> ignored = {11, 12, 13, 14, 23, 28, 44, 49, 62, 63, 108, 110, 115, 116};
  for (const auto& t : g_Packet_Types()) {
    // Comparing both sides as booleans catches a listed type that is not ignored as well as an
    // ignored type that is not listed.
    EXPECT_EQ(t.m_Tracking == TRACK_IGNORED, ignored.count(t.m_Type) == 1) << t.m_Name;
  }
}

TEST(PacketTypes, EveryPairIsARequestFollowedByItsResponse) {
  for (int pair = 0; pair < PT_TRACKING_PAIR_COUNT; ++pair) {
    unsigned short request = 0, response = 0;
    ASSERT_TRUE(g_Packet_Tracking_Pair(pair, &request, &response));
    EXPECT_EQ(response, request + 1) << pair;
    const Packet_Type_Info* rq = g_Find_Packet_Type(request);
    const Packet_Type_Info* rs = g_Find_Packet_Type(response);
    ASSERT_NE(rq, nullptr);
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rq->m_Direction, PACKET_DIR_CS) << rq->m_Name;
    EXPECT_EQ(rs->m_Direction, PACKET_DIR_SC) << rs->m_Name;
    // Tracking holds the pair's own index in both entries, so going from pair to type and back
    // must end at the same pair.
    EXPECT_EQ(rq->m_Tracking, pair) << rq->m_Name;
    EXPECT_EQ(rs->m_Tracking, pair) << rs->m_Name;
  }
  // An index outside the range is refused without writing to the outputs, which is why null is
  // acceptable here.
  EXPECT_FALSE(g_Packet_Tracking_Pair(-1, nullptr, nullptr));
  EXPECT_FALSE(g_Packet_Tracking_Pair(PT_TRACKING_PAIR_COUNT, nullptr, nullptr));
}

TEST(PacketTypes, PairFlagOrderIsTheConnectionsOrder) {
  // Flags 28 to 32 come after 27 although their numbers are lower.
  struct Case {
    // A pair index is a flag position, not a rank by number: pair 27 starts at type 92, but pair
    // 28 goes back to type 40.
    int pair;
    unsigned short request;
  } cases[] = {
      {0, 3}, {1, 9}, {10, 52}, {18, 70}, {19, 74}, {27, 92}, {28, 40}, {32, 50}, {33, 94}, {34, 96},
  };
  for (const auto& c : cases) {
    unsigned short request = 0;
    ASSERT_TRUE(g_Packet_Tracking_Pair(c.pair, &request, nullptr));
    EXPECT_EQ(request, c.request) << c.pair;
  }
}

TEST(PacketTypes, TypesOutsideThePairsAreUntrackedOrIgnored) {
  int in_pairs = 0;
  for (const auto& t : g_Packet_Types()) {
    if (t.m_Tracking >= 0) ++in_pairs;
  }
  // Two entries per pair and no more: a third type carrying some pair's index would raise this
  // count.
  EXPECT_EQ(in_pairs, 2 * PT_TRACKING_PAIR_COUNT);
  struct Case {
    unsigned short type;
    int tracking;
  } cases[] = {
      {PT_CS_ACCOUNT_CHK, TRACK_NONE},
      {PT_SC_FRIEND_UPDATE, TRACK_NONE},
      {PT_CS_HEART_TIME, TRACK_NONE},
      {PT_SC_LOGOUT, TRACK_IGNORED},
      {PT_SC_ROOM_LIST, 2},
      {PT_SC_COUPON, 34},
  };
  for (const auto& c : cases) EXPECT_EQ(g_Find_Packet_Type(c.type)->m_Tracking, c.tracking);
}

// The connection's tracking and the catalogue must tell the same story.
TEST(PacketTypes, ConnectionTracksExactlyWhatTheCatalogueSays) {
  // Running past the highest catalogued number also checks that unknown types get no pair flag.
  for (int type = 0; type <= 300; ++type) {
    const Packet_Type_Info* t = g_Find_Packet_Type(static_cast<unsigned short>(type));
    // Unknown, untracked and ignored types all become -1 here, because the pair flag does not tell
    // them apart.
    const int catalogue_pair = t && t->m_Tracking >= 0 ? t->m_Tracking : -1;
    EXPECT_EQ(NT_Socket::Pair_Flag(type), catalogue_pair) << type;
    if (t) {
      EXPECT_EQ(NT_Socket::Is_Ignored_Type(type), t->m_Tracking == TRACK_IGNORED) << type;
    }
  }
}

TEST(PacketTypes, WaitingFlagFollowsTheCatalogueForEveryType) {
  // One socket serves the whole loop, so state left by one type could reach the next. The ignored
  // branch ends with the waiting flag up, and the reset at the top of the loop takes it down.
  NT_Socket socket;  // never connected: CHK_NT_Delay is pure bookkeeping
  for (const auto& t : g_Packet_Types()) {
    socket.Set_NT_Delay(false);
    socket.CHK_NT_Delay(t.m_Type, 1);
    // A second argument of 1 raises the waiting flag, even for an untracked type; just the ignored
    // ones leave it down. Zero is used below to lower it.
    EXPECT_EQ(socket.Get_NT_Delay(), t.m_Tracking != TRACK_IGNORED) << t.m_Name;
    if (t.m_Tracking >= 0) {
      EXPECT_TRUE(socket.Get_Pending(t.m_Tracking)) << t.m_Name;
      unsigned short request = 0, response = 0;
      ASSERT_TRUE(g_Packet_Tracking_Pair(t.m_Tracking, &request, &response));
      // The other number of the pair clears the same flag.
      socket.CHK_NT_Delay(t.m_Type == request ? response : request, 0);
      EXPECT_FALSE(socket.Get_Pending(t.m_Tracking)) << t.m_Name;
      EXPECT_FALSE(socket.Get_NT_Delay()) << t.m_Name;
    } else if (t.m_Tracking == TRACK_IGNORED) {
      // Arriving while a request waits (e.g. the alive check) leaves the flag up.
      socket.Set_NT_Delay(true);
      socket.CHK_NT_Delay(t.m_Type, 0);
      EXPECT_TRUE(socket.Get_NT_Delay()) << t.m_Name;
    } else if (t.m_Tracking == TRACK_NONE) {
      // Untracked: the next message that is not ignored lowers the flag.
      socket.CHK_NT_Delay(PT_SC_ACCOUNT_CHK, 0);
      EXPECT_FALSE(socket.Get_NT_Delay()) << t.m_Name;
    }
  }
}

}  // namespace
