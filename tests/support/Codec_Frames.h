// Codec_Frames: frames of the message codecs (net/messages/) for tests that
// send or check whole messages.
//
//   peer.send(g_Frame_Of(reply));                         // or peer.send(reply)
//   peer.send(g_Reply_Frame<Msg_SC_Account_Chk>(1));      // a result-only reply
//   Msg_CS_Login login;  ASSERT_TRUE(login.Decode(*request));
//
// A test that needs a broken frame encodes a whole one and cuts or patches it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "net/PN_Packet.h"
#include "net/Packet_Types.h"

// The frame of `m` as its codec writes it.
// The frame of `m` as its codec writes it (a message that does not fit one
// frame fails the test).
template <class M>
PN_Packet g_Frame_Of(const M& m) {
  PN_Packet p;
  EXPECT_TRUE(m.Encode(p)) << g_Packet_Type_Name(M::kType);
  return p;
}

// A server message with only its result byte set (the other fields default).
template <class M>
PN_Packet g_Reply_Frame(unsigned char result) {
  M m;
  m.m_Result = result;
  return g_Frame_Of(m);
}

// Decodes `frame` into `m`; the test fails unless it decodes whole and is
// exactly the encoding of what it decodes to (no byte missing, none extra).
// False when it did not decode.
template <class M>
bool g_Decode_Exact(const PN_Packet& frame, M& m) {
  const char* name = g_Packet_Type_Name(M::kType);
  PN_Packet copy(frame);
  if (!m.Decode(copy)) {
    ADD_FAILURE() << name << " does not decode";
    return false;
  }
  PN_Packet again;
  EXPECT_TRUE(m.Encode(again)) << name;
  EXPECT_EQ(std::string(again.Get_Buffer(), again.Get_Frame_Size()),
            std::string(frame.Get_Buffer(), frame.Get_Frame_Size()))
      << name << ": the frame is not exactly the message";
  return true;
}

// `p` with its payload cut to `length` bytes (the header says so too).
inline PN_Packet g_Cut_Frame(const PN_Packet& p, unsigned short length) {
  PN_Packet cut;
  cut.CopyToBuffer(p.Get_Buffer(), PN_Packet::kHeaderSize + length);
  cut.Get_Buffer()[0] = static_cast<char>(length & 0xff);
  cut.Get_Buffer()[1] = static_cast<char>(length >> 8);
  return cut;
}
