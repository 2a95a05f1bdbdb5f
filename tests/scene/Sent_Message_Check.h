// Sent_Message_Check: what a screen sent, read back with the message codecs.
//
//   auto frame = peer.expect(PT_CS_FEEL);
//   const Msg_CS_Feel feel = Decode_Sent<Msg_CS_Feel>(frame.get(), g_byKey);
//
// The frame must decode whole, carry the session key byte, and be exactly
// the encoding of what it decodes to (no byte missing, none extra). Test
// failures say which of these did not hold; the value is then the default.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "support/Codec_Frames.h"

template <class M>
M Decode_Sent(const PN_Packet* frame, unsigned char key) {
  M m;
  const char* name = g_Packet_Type_Name(M::kType);
  EXPECT_NE(frame, nullptr) << "no " << name;
  if (frame == nullptr) return m;
  if (g_Decode_Exact(*frame, m)) {
    EXPECT_EQ(m.m_Key, key) << name;
  }
  return m;
}
