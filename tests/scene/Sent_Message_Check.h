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

template <class M>
M Decode_Sent(const PN_Packet* frame, unsigned char key) {
  M m;
  const char* name = g_Packet_Type_Name(M::kType);
  EXPECT_NE(frame, nullptr) << "no " << name;
  if (frame == nullptr) return m;
  PN_Packet copy(*frame);
  EXPECT_TRUE(m.Decode(copy)) << name;
  EXPECT_EQ(m.m_Key, key) << name;
  PN_Packet again;
  EXPECT_TRUE(m.Encode(again)) << name;
  EXPECT_EQ(std::string(again.Get_Buffer(), again.Get_Frame_Size()),
            std::string(frame->Get_Buffer(), frame->Get_Frame_Size()))
      << name << ": the frame is not exactly the message";
  return m;
}

// `whole` with its last `drop` payload bytes cut off (the header says so).
inline PN_Packet Cut_Frame(const PN_Packet& whole, int drop) {
  PN_Packet cut;
  cut.CopyToBuffer(whole.Get_Buffer(), whole.Get_Frame_Size() - drop);
  const unsigned short length = static_cast<unsigned short>(whole.Get_Length() - drop);
  std::memcpy(cut.Get_Buffer(), &length, sizeof length);
  return cut;
}

// The frame a test peer sends for a server message.
template <class M>
PN_Packet Encoded(const M& m) {
  PN_Packet p;
  EXPECT_TRUE(m.Encode(p)) << g_Packet_Type_Name(M::kType);
  return p;
}
