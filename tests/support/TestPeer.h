// TestPeer: the server side of one game connection, on 127.0.0.1, for tests.
//
// It listens on a free loopback port, accepts one client and speaks the same
// framing and scrambling as the game server, from the server's side: after
// sendSeed() it descrambles what the client sends and scrambles what it sends
// (NT_Scramble), each direction with its own rolling key. Everything received
// is recorded in order. Replies can be scripted per type, or a test can wait
// for a request and answer it itself:
//
//   TestPeer peer;
//   NT_Socket client;
//   ASSERT_EQ(client.Connect_To("127.0.0.1", peer.port()), 0);
//   ASSERT_TRUE(peer.waitClient());
//   peer.sendSeed(seed);                       // PT_SC_CONNECT, unscrambled
//   peer.on(PT_CS_ROOM_LIST, [](const PN_Packet& req, PN_Packet& reply) {
//     reply.Set_Type(PT_SC_ROOM_LIST); reply << (unsigned char)0; return true;
//   });
//   auto req = peer.expect(PT_CS_ALIVE);       // nullptr after the time-out
//
// Every wait is bounded (condition variables with time-outs). The threads
// are joined by the destructor. Install the seed before the client sends
// anything scrambled (the server sends it first anyway).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/NT_Packet_Buffer.h"
#include "net/NT_Receiver.h"
#include "net/NT_Scramble.h"
#include "net/PN_Packet.h"

class TestPeer {
 public:
  using Duration = std::chrono::milliseconds;
  static constexpr Duration kDefaultWait{5000};
  // Fills `reply` for request `req`; return false to send nothing.
  using Reply_Builder = std::function<bool(const PN_Packet& req, PN_Packet& reply)>;

  TestPeer();
  ~TestPeer();
  TestPeer(const TestPeer&) = delete;
  TestPeer& operator=(const TestPeer&) = delete;

  bool ok() const { return m_Listen >= 0; }
  int port() const { return m_Port; }

  // Waits until a client has been accepted.
  bool waitClient(Duration timeout = kDefaultWait);
  // Sends PT_SC_CONNECT (Msg_SC_Connect: result 0, the key flag, the 32 seed
  // bytes with flag 1) unscrambled, then scrambles every later frame in both
  // directions (so a flag other than 1 only tests a client that refuses it).
  bool sendSeed(const uint8_t seed[NT_KEY_SIZE], int keyFlag = 1);
  // Sends one frame (scrambled once keyed). `p` is copied, not changed.
  bool send(const PN_Packet& p);
  // A message of the codecs (net/messages/), encoded and sent.
  template <class M>
  requires requires(const M& m, PN_Packet& p) { m.Encode(p); }
  bool send(const M& m) {
    PN_Packet p;
    return m.Encode(p) && send(p);
  }
  // Sends bytes exactly as given (pieces of frames, bad lengths, ...).
  bool sendBytes(const void* bytes, std::size_t size);
  // Shuts the client connection down (the client sees an orderly close).
  void closeClient();

  // Scripted replies: a received frame of `type` is answered on the peer's
  // reader thread.
  void on(unsigned short type, Reply_Builder builder);

  // The first received frame of `type` not yet returned by expect, or
  // nullptr when none arrives within the time-out.
  std::unique_ptr<PN_Packet> expect(unsigned short type, Duration timeout = kDefaultWait);
  // Waits until at least `count` frames have been received in total.
  bool waitReceived(std::size_t count, Duration timeout = kDefaultWait);
  // Waits until the client has closed its side.
  bool waitClientClosed(Duration timeout = kDefaultWait);

  // Every frame received so far (descrambled, header included), in order.
  std::vector<std::string> received() const;
  std::vector<unsigned short> receivedTypes() const;
  std::size_t receivedCount() const;

 private:
  void Run();
  void Take_Head();
  bool Send_Frame_Locked(PN_Packet& p);
  bool Write_All(const char* bytes, std::size_t size);

  int m_Listen = -1;
  int m_Port = 0;
  std::atomic<int> m_Client{-1};
  std::atomic<bool> m_Stop{false};

  std::mutex m_Send_Mutex;  // one sender at a time: the send key rolls per frame
  bool m_Send_Scramble = false;
  uint8_t m_Send_Key[NT_KEY_SIZE] = {};

  NT_Packet_Buffer m_Queue;
  std::unique_ptr<NT_Receiver> m_Receiver;

  mutable std::mutex m_Mutex;  // guards everything below
  std::condition_variable m_Changed;
  bool m_Accepted = false;
  bool m_Client_Closed = false;
  std::vector<std::string> m_Frames;
  std::vector<bool> m_Taken;
  std::map<unsigned short, Reply_Builder> m_Replies;

  std::thread m_Thread;
};
