// Wire_Check: the two checks every message codec gets in the codec tables.
//
//   Expect_Round_Trip(m);   // encode, decode: the same struct comes back
//   Expect_Cut_Refused(m);  // every shorter payload is refused, destination untouched
//
// Call them from a table of sample messages (one TEST per family, a sample
// per message and per variant: each sub-code, empty and full lists).
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "support/Codec_Frames.h"

template <class M>
void Expect_Round_Trip(const M& sent) {
  SCOPED_TRACE(g_Packet_Type_Name(M::kType));
  PN_Packet p;
  ASSERT_TRUE(sent.Encode(p));
  EXPECT_EQ(p.Get_Type(), M::kType);
  PN_Packet received;
  received.CopyToBuffer(p.Get_Buffer(), p.Get_Frame_Size());
  M got;
  ASSERT_TRUE(got.Decode(received));
  EXPECT_TRUE(got == sent);
}

// A message whose last fields are present only in some copies of it (its
// codec says so with kOptional_Tail): a payload cut exactly where the tail
// starts is the shorter form, not a cut message.
template <class M>
inline constexpr bool Wire_Has_Optional_Tail = requires {
  requires M::kOptional_Tail;
};

// A destination with a recognisable value must keep it when a cut message is
// refused: `before` is such a value (a sample other than `sent`).
template <class M>
void Expect_Cut_Refused(const M& sent, const M& before = M{}) {
  SCOPED_TRACE(g_Packet_Type_Name(M::kType));
  PN_Packet p;
  ASSERT_TRUE(sent.Encode(p));
  const int full = p.Get_Length();
  for (int cut = 0; cut < full; ++cut) {
    SCOPED_TRACE(::testing::Message() << "payload cut to " << cut << " of " << full << " bytes");
    PN_Packet received = g_Cut_Frame(p, static_cast<unsigned short>(cut));
    M got = before;
    if (got.Decode(received)) {
      // Only a message with an optional tail may decode short, and then only
      // to the shorter form it really is: its encoding is exactly the bytes kept.
      EXPECT_TRUE(Wire_Has_Optional_Tail<M>) << "a cut message was accepted";
      PN_Packet again;
      ASSERT_TRUE(got.Encode(again));
      EXPECT_EQ(again.Get_Length(), cut);
      EXPECT_EQ(std::memcmp(again.Get_Buffer(), received.Get_Buffer(),
                            static_cast<std::size_t>(cut) + PN_Packet::kHeaderSize),
                0);
      continue;
    }
    EXPECT_TRUE(got == before);
  }
}
