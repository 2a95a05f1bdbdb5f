// Peer_Messages: a Client_Peer sends client messages and reads the server's
// answers through the message codecs.
//
//   Msg_CS_Feel feel;  feel.m_Feel = 2;
//   ASSERT_TRUE(g_Send_Message(peer, feel));            // stamped with the peer's key
//   auto info = g_Expect_Message<Msg_SC_Main_Info>(peer);
//   ASSERT_TRUE(info);  EXPECT_EQ(info->m_Unread, 1);
//
// An answer must decode whole and be exactly the encoding of what it decodes
// to (no byte missing, none extra); otherwise the test fails.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "support/Client_Peer.h"
#include "support/Codec_Frames.h"

template <class M>
bool g_Send_Message(Client_Peer& c, M m) {
  m.m_Key = c.Key();
  PN_Packet p;
  return m.Encode(p) && c.Send(p);
}

// The next answer M (nullopt when none came within `wait` or it is not a
// whole M).
template <class M>
std::optional<M> g_Expect_Message(Client_Peer& c, Client_Peer::Duration wait = Client_Peer::kDefaultWait) {
  const char* name = g_Packet_Type_Name(M::kType);
  std::unique_ptr<PN_Packet> frame = c.Expect(M::kType, wait);
  if (frame == nullptr) {
    ADD_FAILURE() << "no " << name;
    return std::nullopt;
  }
  M m;
  if (!g_Decode_Exact(*frame, m)) return std::nullopt;
  return m;
}
