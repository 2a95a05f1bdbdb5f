// Every message codec of All_Codecs.h: a round trip gives the same struct,
// and a message cut short anywhere is refused without touching the
// destination. The samples come from codec_samples/ (one header per family);
// a codec without samples does not compile.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <type_traits>

#include "net/messages/All_Codecs.h"
#include "support/Wire_Check.h"
#include "unit/net/codec_samples/Account_Samples.h"
#include "unit/net/codec_samples/Common_Samples.h"
#include "unit/net/codec_samples/Event_Samples.h"
#include "unit/net/codec_samples/Lobby_Samples.h"
#include "unit/net/codec_samples/Post_Samples.h"
#include "unit/net/codec_samples/Profile_Samples.h"
#include "unit/net/codec_samples/Quiz_Samples.h"
#include "unit/net/codec_samples/Room_Samples.h"
#include "unit/net/codec_samples/Shop_Samples.h"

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

// A list read with List_Cut, and the same list with room for more entries to
// write the longer frames.
template <unsigned short Type, std::size_t Max>
struct Cut_List_Message : Wire_Message<Cut_List_Message<Type, Max>> {
  static constexpr unsigned short kType = Type;
  Wire_List<int32_t, Max> m_Values;
  int32_t m_After = 0;
  template <class Io>
  void Wire(Io& io) {
    io.template List_Cut<uint8_t>(m_Values);
    io(m_After);
  }
};

template <unsigned short Type>
bool decode_cut_list(int sent_count, Cut_List_Message<Type, 2>& got) {
  Cut_List_Message<Type, 8> wide;
  for (int i = 0; i < sent_count; ++i) wide.m_Values.push_back(10 + i);
  wide.m_After = 77;
  PN_Packet p;
  EXPECT_TRUE(wide.Encode(p));
  return got.Decode(p);
}

TEST(Message_Codecs, CutListKeepsTheFirstEntriesOfAServerMessageAndRefusesAClientMessage) {
  Cut_List_Message<PT_SC_HEART_TIME, 2> sc;
  ASSERT_TRUE(decode_cut_list(5, sc));
  ASSERT_EQ(sc.m_Values.size(), 2u);
  EXPECT_EQ(sc.m_Values[1], 11);
  EXPECT_EQ(sc.m_After, 77) << "the dropped entries are read past";
  ASSERT_TRUE(decode_cut_list(2, sc));
  EXPECT_EQ(sc.m_Values.size(), 2u);

  Cut_List_Message<PT_CS_HEART_TIME, 2> cs;
  cs.m_After = 5;
  EXPECT_FALSE(decode_cut_list(3, cs));
  EXPECT_EQ(cs.m_After, 5);
  EXPECT_TRUE(decode_cut_list(2, cs));
}

TEST(Message_Codecs, ClientTextLongerThanItsFieldIsRefusedServerTextIsCut) {
  PN_Packet p(PT_CS_ACCOUNT_DUP);
  const std::string id(WIRE_ACCOUNT_ID_SIZE, 'i');  // one byte over
  p << id.c_str();
  Msg_CS_Account_Dup cs;
  EXPECT_FALSE(cs.Decode(p));

  PN_Packet q(PT_SC_FIND_EMAIL);
  const std::string email(WIRE_EMAIL_SIZE + 10, 'e');
  q << static_cast<uint8_t>(0) << email.c_str();
  Msg_SC_Find_Email sc;
  ASSERT_TRUE(sc.Decode(q));
  EXPECT_EQ(sc.m_Email.view(), email.substr(0, WIRE_EMAIL_SIZE - 1));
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
  Msg_SC_Connect plain_a, plain_b;
  plain_b.m_Seed[0] = 9;  // not on the wire without the key flag
  EXPECT_TRUE(plain_a == plain_b);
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
