// Client_Peer: a game client for tests of the server, over the real client
// connection (NT_Socket: framing, scrambling, receive thread and queue).
//
//   Client_Peer c;
//   ASSERT_TRUE(c.Connect(port));             // takes PT_SC_CONNECT, installs the seed
//   Msg_CS_Login login;  login.m_ID = "a@b.c";  login.m_PW = "secret1";
//   c.Send(login);                            // any message of the codecs
//   auto reply = c.Expect(PT_SC_LOGIN);       // nullptr after the time-out
//   Msg_SC_Login in;  ASSERT_TRUE(in.Decode(*reply));  c.Set_Key(in.m_Player.m_Key);
//   PN_Packet list = c.Request(PT_CS_FRIEND_LIST);   // type + key byte
//   c.Send(list);
//
// Every frame received is kept in arrival order; Expect returns the oldest
// one of a type that was not returned before, waiting at most the time-out.
// All waits are bounded. Not thread-safe: one test thread drives a peer.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "net/NT_Socket.h"
#include "net/PN_Packet.h"

class Client_Peer {
 public:
  using Duration = std::chrono::milliseconds;
  static constexpr Duration kDefaultWait{5000};

  Client_Peer();
  ~Client_Peer();
  Client_Peer(const Client_Peer&) = delete;
  Client_Peer& operator=(const Client_Peer&) = delete;

  // Connects to 127.0.0.1:port and installs the key seed of the first frame.
  bool Connect(int port, Duration timeout = kDefaultWait);
  // Sends a copy of `p` (scrambled once keyed). False when not connected.
  bool Send(const PN_Packet& p);
  // A message of the codecs (net/messages/), encoded and sent.
  template <class M>
  requires requires(const M& m, PN_Packet& p) { m.Encode(p); }
  bool Send(const M& m) {
    PN_Packet p;
    return m.Encode(p) && Send(p);
  }
  // A packet of `type` that starts with the session key byte.
  PN_Packet Request(unsigned short type) const;

  std::unique_ptr<PN_Packet> Expect(unsigned short type, Duration timeout = kDefaultWait);
  // True when a frame of `type` arrives within `window` (it is consumed).
  bool Got(unsigned short type, Duration window) { return Expect(type, window) != nullptr; }
  // Waits until the server has closed the connection.
  bool Wait_Closed(Duration timeout = kDefaultWait);
  bool Connected() const { return m_Socket && m_Socket->Is_Connected() != 0; }

  unsigned char Key() const { return m_Key; }
  void Set_Key(unsigned char key) { m_Key = key; }
  // Types of every frame received so far, in order.
  std::vector<unsigned short> Received_Types();
  NT_Socket& Socket() { return *m_Socket; }

 private:
  void Drain();  // moves queued frames into m_Frames

  std::unique_ptr<NT_Socket> m_Socket;
  std::vector<std::string> m_Frames;
  std::vector<bool> m_Taken;
  unsigned char m_Key = 0;
};
