// Codec_Frames: frames of the message codecs (net/messages/) for tests that
// send or check whole messages.
//
//   peer.send(g_Frame_Of(reply));                         // or peer.send(reply)
//   peer.send(g_Reply_Frame<Msg_SC_Account_Chk>(1));      // a result-only reply
//   Msg_CS_Login login;  ASSERT_TRUE(login.Decode(*request));
//
// A test that needs a broken frame encodes a whole one and cuts or patches it.
#pragma once

#include "net/PN_Packet.h"

// The frame of `m` as its codec writes it.
template <class M>
PN_Packet g_Frame_Of(const M& m) {
  PN_Packet p;
  m.Encode(p);
  return p;
}

// A server message with only its result byte set (the other fields default).
template <class M>
PN_Packet g_Reply_Frame(unsigned char result) {
  M m;
  m.m_Result = result;
  return g_Frame_Of(m);
}

// `p` with its payload cut to `length` bytes (the header says so too).
inline PN_Packet g_Cut_Frame(const PN_Packet& p, unsigned short length) {
  PN_Packet cut;
  cut.CopyToBuffer(p.Get_Buffer(), PN_Packet::kHeaderSize + length);
  cut.Get_Buffer()[0] = static_cast<char>(length & 0xff);
  cut.Get_Buffer()[1] = static_cast<char>(length >> 8);
  return cut;
}
