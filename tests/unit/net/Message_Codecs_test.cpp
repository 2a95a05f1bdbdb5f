// Every message codec of All_Codecs.h: a round trip gives the same struct,
// and a message cut short anywhere is refused without touching the
// destination. The samples come from codec_samples/ (one header per family);
// a codec without samples does not compile.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <type_traits>

#include "support/Wire_Check.h"
#include "unit/net/codec_samples/Common_Samples.h"
#include "unit/net/codec_samples/Lobby_Samples.h"
#include "unit/net/codec_samples/Post_Samples.h"
#include "unit/net/codec_samples/Profile_Samples.h"
#include "unit/net/codec_samples/Shop_Samples.h"
#include "net/messages/All_Codecs.h"

namespace {

template <class M>
std::vector<M> samples_of() {
  std::vector<M> s = Codec_Samples(std::type_identity<M>{});
  EXPECT_FALSE(s.empty()) << g_Packet_Type_Name(M::kType);
  return s;
}

TEST(Message_Codecs, RoundTripGivesTheSameMessage) {
  g_Wire_Visit_All([](auto m) {
    for (const auto& sample : samples_of<decltype(m)>()) Expect_Round_Trip(sample);
  });
}

TEST(Message_Codecs, CutShortAtAnyByteIsRefusedAndChangesNothing) {
  g_Wire_Visit_All([](auto m) {
    using M = decltype(m);
    const std::vector<M> s = samples_of<M>();
    // The destination holds another sample (or a default) before the refused decode.
    for (std::size_t i = 0; i < s.size(); ++i) Expect_Cut_Refused(s[i], s[(i + 1) % s.size()]);
  });
}

TEST(Message_Codecs, FrameOfAnotherTypeIsRefused) {
  Msg_CS_Alive alive;
  PN_Packet p;
  ASSERT_TRUE(alive.Encode(p));
  Msg_SC_Heart_Time heart;
  heart.m_Hearts = 9;
  EXPECT_FALSE(heart.Decode(p));
  EXPECT_EQ(heart.m_Hearts, 9);
}

// Equality is that of the encodings, so the tables above compare every field
// on the wire of every codec, and a decoded NaN equals itself.
TEST(Message_Codecs, EqualityIsThatOfTheWireBytes) {
  Msg_SC_Heart_Time a, b;
  a.m_Hearts = 1;
  b.m_Hearts = 2;
  EXPECT_FALSE(a == b);
  b.m_Hearts = 1;
  EXPECT_TRUE(a == b);
  a.m_Seconds = b.m_Seconds = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(a == b);
  Msg_SC_Quiz_Enter refused_a, refused_b;  // no fields after a refusal
  refused_a.m_Result = refused_b.m_Result = 2;
  refused_a.m_Hearts = 7;
  EXPECT_TRUE(refused_a == refused_b);
  Msg_SC_Friend_List list_a, list_b;
  list_a.m_Friends.push_back(Wire_Friend_Entry{});
  EXPECT_FALSE(list_a == list_b);
}

TEST(Message_Codecs, EveryCodecTypeIsInTheCatalogueOnce) {
  std::vector<unsigned short> seen;
  g_Wire_Visit_All([&](auto m) {
    using M = decltype(m);
    EXPECT_NE(g_Find_Packet_Type(M::kType), nullptr) << M::kType;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), M::kType), 0) << g_Packet_Type_Name(M::kType) << " twice";
    seen.push_back(M::kType);
  });
}

}  // namespace
