/*
 * Runs a client socket against a peer on the loopback interface and checks connecting, sending,
 * receiving, key installation, response tracking and shutdown. The test thread plays the main
 * thread: it sends packets and takes frames from the connection's queue, while the socket's own
 * thread fills that queue. Results of that thread are therefore awaited with a time limit. Frames
 * travel unscrambled until the key message has been taken and its seed installed; from then on
 * each direction rolls its own key.
 */
#include "net/NT_Socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/NT_Scramble.h"
#include "net/PN_Packet.h"
#include "support/TestPeer.h"

namespace {

using namespace std::chrono_literals;

// Bounded wait for a condition another thread makes true.
bool Wait_Until(const std::function<bool()>& pred, std::chrono::milliseconds timeout = 5000ms) {
  // The condition is tested before the deadline, so one that already holds succeeds even with a
  // zero timeout. A timeout returns false and the caller decides whether that is a failure.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Gives the plain bytes of a frame, used both as raw input for the peer and as the expected form
// of what it received.
std::string Socket_Frame_Bytes(unsigned short type, const std::string& payload) {
  auto p = std::make_unique<PN_Packet>(type);
  p->WriteData(payload.data(), static_cast<int>(payload.size()));
  return std::string(p->Get_Buffer(), static_cast<std::size_t>(p->Get_Frame_Size()));
}

// Takes the head frame out of the connection's queue like a scene does.
std::unique_ptr<PN_Packet> Take(NT_Socket& s, std::chrono::milliseconds timeout = 5000ms) {
  NT_Packet_Buffer& q = s.Get_NT_Packet_Buffer();
  // Returns null on a timeout, so callers assert the pointer before using it. The head cannot
  // vanish between this check and the removal, because the test thread is the one that takes
  // frames out.
  if (!Wait_Until([&] { return q.Get_Used_Length() > 0; }, timeout)) return nullptr;
  auto p = std::make_unique<PN_Packet>();
  p->CopyToBuffer(q.Get_Buffer_Current(), q.Get_Buffer_PacketSize_Current());
  q.Operation(NT_Packet_Buffer::OP_REMOVE, p.get());
  return p;
}

// A loopback port with nobody listening on it.
int Closed_Port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port is left at zero, which makes bind choose a free one; getsockname then reads it back.
  // The socket never listens and is closed before the return, so a connection attempt is refused.
  // The port is free for others again, so it should be used soon.
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof sa;
  ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
  ::close(fd);
  return ntohs(sa.sin_port);
}

// Gives each test an established connection without a key. Tests that need scrambling call
// Key_Exchange first; without that call both directions stay plain.
class Connected : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer.ok());
    ASSERT_EQ(client.Connect_To("127.0.0.1", peer.port()), 0);
    ASSERT_TRUE(peer.waitClient());
    EXPECT_EQ(client.Is_Connected(), 1);
    // The cast keeps the low 8 bits, so seed[0] is 3, seed[1] is 32 and seed[9] is 264 - 256 = 8.
    // The factor is odd, so the 32 values are distinct and a shifted key position shows up.
    for (int i = 0; i < NT_KEY_SIZE; ++i) seed[i] = static_cast<uint8_t>(i * 29 + 3);
  }

  // The server's key message arrives unscrambled; the scene installs it.
  void Key_Exchange() {
    ASSERT_TRUE(peer.sendSeed(seed, 1));
    auto p = Take(client);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->Get_Type(), 4);
    // The start values differ from the expected ones, so a read that stores nothing is noticed.
    // Both fields must be read before Set_PW_Seed, which takes the seed from the packet's current
    // read position.
    unsigned char result = 9;
    int flag = 0;
    *p >> result >> flag;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(flag, 1);
    client.Set_PW_Seed(*p);
    EXPECT_TRUE(client.Is_Send_Scrambling());
  }

  TestPeer peer;
  // Declared after peer and therefore destroyed first: the client shuts down while the other end
  // still exists.
  NT_Socket client;
  uint8_t seed[NT_KEY_SIZE] = {};
};

// Connect_To answers 1 for every kind of failure, whether the text is no address, the port is out
// of range or nobody listens. Cut to 16 bits, 70000 would turn into port 4464, so the range has to
// be checked on the full int. A failed attempt does not count as a lost connection, hence
// Is_DisConnected stays 0.
TEST(NT_Socket, ConnectFailsWithOneForBadAddressesAndRefusedPorts) {
  const int closed = Closed_Port();
  const struct {
    const char* address;
    int port;
  } cases[] = {
      {"127.0.0.1", closed},      {"not an address", 40000}, {"256.0.0.1", 40000}, {"", 40000},
      {"127.0.0.1:40000", 40000}, {nullptr, 40000},          {"127.0.0.1", -1},    {"127.0.0.1", 70000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address != nullptr ? c.address : "(null)");
    NT_Socket s;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(s.Connect_To(c.address, c.port), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);  // refused, not timed out
    EXPECT_EQ(s.Is_Connected(), 0);
    EXPECT_EQ(s.Is_DisConnected(), 0);
  }
}

TEST(NT_Socket, AFailedConnectCanBeRetriedOnTheSameObject) {
  TestPeer peer;
  NT_Socket s;
  char address[] = "127.0.0.1";  // the char* form of the call keeps working
  // The failed attempt must leave no socket open, or the next call would be rejected just like the
  // third one.
  EXPECT_EQ(s.Connect_To(address, Closed_Port()), 1);
  EXPECT_EQ(s.Connect_To(address, peer.port()), 0);
  EXPECT_EQ(s.Connect_To(address, peer.port()), 1);  // a socket is already open
  EXPECT_TRUE(peer.waitClient());
}

// Type 17 normally raises the waiting flag and pair flag 2. A send that fails must raise neither,
// or the client would wait for a response to a request that was not sent.
TEST(NT_Socket, SendWithoutConnectionReturnsMinusOneAndTracksNothing) {
  NT_Socket s;
  EXPECT_EQ(s.Get_Thread_Result(), 0);
  PN_Packet p(17);
  p << 1;
  EXPECT_EQ(s.Send_Packet(p), -1);
  EXPECT_FALSE(s.Get_NT_Delay());
  EXPECT_FALSE(s.Get_Pending(2));
  EXPECT_EQ(p.Get_Type(), 17);  // untouched
}

TEST(NT_Socket, AKeyMessageWithoutThirtyTwoSeedBytesInstallsNothing) {
  NT_Socket s;
  PN_Packet p(4);
  p << static_cast<unsigned char>(0) << 1;
  // With result and flag read, 31 bytes remain, one too few. The packet keeps its read position
  // while being appended to, so adding one byte completes the same seed and the second call
  // consumes all 32.
  for (int i = 0; i < 31; ++i) p << static_cast<unsigned char>(i);
  unsigned char result = 0;
  int flag = 0;
  p >> result >> flag;
  s.Set_PW_Seed(p);
  EXPECT_FALSE(s.Is_Send_Scrambling());
  EXPECT_EQ(p.Get_Remaining(), 31);  // nothing consumed
  p << static_cast<unsigned char>(31);
  s.Set_PW_Seed(p);
  EXPECT_TRUE(s.Is_Send_Scrambling());
  EXPECT_EQ(p.Get_Remaining(), 0);
}

// A tracked request sets the flag of its pair and its response clears it; waiting holds while a
// pair is pending. With 17 and 19 sent, 18 clears one pair and the client still waits until 20
// arrives. An untracked request such as 7 raises waiting without a pair, so the next message that
// is not ignored recomputes it to false.
TEST(NT_Socket, TrackingRaisesAndClearsTheWaitingFlagByPairs) {
  // Each step: type, sending, expected waiting flag afterwards.
  struct Step {
    int type;
    unsigned char sending;
    bool waiting;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"request then its response", {{17, 1, true}, {18, 0, false}}},
      {"ignored alive check while waiting", {{17, 1, true}, {13, 0, true}, {18, 0, false}}},
      {"ignored types never raise", {{12, 1, false}, {14, 1, false}, {28, 0, false}, {116, 1, false}}},
      {"response without request only recomputes", {{20, 0, false}}},
      {"untracked request until any message", {{7, 1, true}, {8, 0, false}}},
      {"untracked request survives ignored", {{7, 1, true}, {23, 0, true}, {99, 0, false}}},
      {"two pending requests", {{17, 1, true}, {19, 1, true}, {18, 0, true}, {20, 0, false}}},
      {"either number sets the flag", {{41, 1, true}, {40, 0, false}}},
      {"last pair", {{96, 1, true}, {97, 0, false}}},
      {"out of range types", {{-3, 1, true}, {5000, 0, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new socket for each case, because pending pairs carry over from step to step and would
    // leak into the next case.
    NT_Socket s;
    for (const auto& st : c.steps) {
      s.CHK_NT_Delay(st.type, st.sending);
      EXPECT_EQ(s.Get_NT_Delay(), st.waiting) << "after type " << st.type;
    }
  }
}

// Both types of a pair give the same index, as 3 and 4 give 0. The index is a place in the table
// and does not grow with the type: 93 has 27 while 40 has 28. Types without a pair give -1, which
// must not be used as an index.
TEST(NT_Socket, PairFlagsFollowTheTableOrder) {
  const struct {
    int type;
    int flag;
  } cases[] = {{3, 0},   {4, 0},   {9, 1},   {18, 2},  {27, 6},  {52, 10}, {69, 17}, {75, 19}, {93, 27},
               {40, 28}, {43, 29}, {51, 32}, {95, 33}, {97, 34}, {5, -1},  {13, -1}, {72, -1}, {131, -1}};
  for (const auto& c : cases) EXPECT_EQ(NT_Socket::Pair_Flag(c.type), c.flag) << c.type;
}

TEST_F(Connected, FramesFlowUnscrambledBeforeTheSeed) {
  PN_Packet out(7);
  out << "mail@example.com";
  // The result is the whole frame: 4 header bytes, 16 characters and the terminating zero, 21 in
  // all.
  EXPECT_EQ(client.Send_Packet(out), 4 + 17);
  auto got = peer.expect(7);
  ASSERT_TRUE(got);
  char mail[32] = "";
  *got >> mail;
  EXPECT_STREQ(mail, "mail@example.com");

  peer.send(PN_Packet(8));
  auto in = Take(client);
  ASSERT_TRUE(in);
  EXPECT_EQ(in->Get_Type(), 8);
}

TEST_F(Connected, AfterTheSeedTheFirstFrameUsesTheSeedAndTheSecondTheRolledKey) {
  Key_Exchange();
  uint8_t key[NT_KEY_SIZE];
  std::memcpy(key, seed, NT_KEY_SIZE);

  // The first payload gives a span of 8 bytes, which uses only the start of the key. The second
  // gives 42, so the key wraps after 32 bytes.
  const std::string payloads[] = {std::string("\x07hello", 6), std::string(40, 'r')};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    PN_Packet out(17);
    out.WriteData(payloads[i].data(), static_cast<int>(payloads[i].size()));
    std::string expect_wire = Socket_Frame_Bytes(17, payloads[i]);
    NT_Scramble_Frame(expect_wire.data(), key);  // key rolls like the client's
    const int n = client.Send_Packet(out);
    EXPECT_EQ(n, static_cast<int>(payloads[i].size()) + 4);
    // Send_Packet scrambles inside the packet's own buffer, so afterwards the packet holds the
    // wire bytes. Sending the same object again would scramble it a second time.
    EXPECT_EQ(std::string(out.Get_Buffer(), static_cast<std::size_t>(n)), expect_wire);
    if (i == 0) {
      // Compares the first frame with the seed directly, independently of NT_Scramble_Frame. n is
      // 10, so the loop covers the 8 bytes behind the length.
      for (int k = 0; k < n - 2; ++k) {
        ASSERT_EQ(static_cast<uint8_t>(out.Get_Buffer()[2 + k]),
                  static_cast<uint8_t>(Socket_Frame_Bytes(17, payloads[0])[2 + k] ^ seed[k % 32]));
      }
    }
  }
  ASSERT_TRUE(peer.waitReceived(2));
  // The peer hands out decoded frames. The second one matches only if the peer's key rolled over
  // the first exactly as the client's did.
  EXPECT_EQ(peer.received(),
            (std::vector<std::string>{Socket_Frame_Bytes(17, payloads[0]), Socket_Frame_Bytes(17, payloads[1])}));

  // The other direction rolls its own key from the same seed.
  for (int i = 0; i < 3; ++i) {
    PN_Packet reply(18);
    reply << static_cast<unsigned char>(0) << i << "room";
    peer.send(reply);
  }
  for (int i = 0; i < 3; ++i) {
    auto in = Take(client);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->Get_Type(), 18);
    unsigned char result = 9;
    int v = -1;
    char name[8] = "";
    *in >> result >> v >> name;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(v, i);
    EXPECT_STREQ(name, "room");
  }
}

TEST_F(Connected, AnEmptyPayloadScramblesOnlyTheTwoTypeBytes) {
  Key_Exchange();
  PN_Packet out(12);
  EXPECT_EQ(client.Send_Packet(out), 4);
  EXPECT_EQ(out.Get_Buffer()[0], 0);
  EXPECT_EQ(out.Get_Buffer()[1], 0);
  // With this seed the low type byte becomes 12 ^ 3 = 15 and the high one 0 ^ 32 = 32. Had the
  // scrambling run on, the byte behind the frame would be seed[2] = 61 instead of 0.
  EXPECT_EQ(static_cast<uint8_t>(out.Get_Buffer()[2]), static_cast<uint8_t>(12 ^ seed[0]));
  EXPECT_EQ(static_cast<uint8_t>(out.Get_Buffer()[3]), static_cast<uint8_t>(0 ^ seed[1]));
  EXPECT_EQ(out.Get_Buffer()[4], 0);  // nothing beyond the frame was touched
  // The next frame must still decode: the key rolled over the two bytes.
  PN_Packet next(14);
  next << "token";
  client.Send_Packet(next);
  auto alive = peer.expect(12);
  auto token = peer.expect(14);
  ASSERT_TRUE(alive && token);
  char t[8] = "";
  *token >> t;
  EXPECT_STREQ(t, "token");
}

TEST_F(Connected, AFrameInPiecesIsQueuedOnceComplete) {
  // The explicit size keeps the leading zero byte, at which a plain C string would end. The frame
  // has 14 bytes and is sent as 2, 4 and 8; the pauses give the receive thread time to read each
  // piece by itself.
  const std::string f = Socket_Frame_Bytes(18, std::string("\x00piecewise", 10));
  peer.sendBytes(f.data(), 2);  // not even a header
  std::this_thread::sleep_for(20ms);
  peer.sendBytes(f.data() + 2, 4);  // header and two payload bytes
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(client.Get_NT_Packet_Buffer().Get_Used_Length(), 0);
  peer.sendBytes(f.data() + 6, f.size() - 6);
  auto in = Take(client);
  ASSERT_TRUE(in);
  EXPECT_EQ(std::string(in->Get_Buffer(), static_cast<std::size_t>(in->Get_Frame_Size())), f);
  EXPECT_EQ(client.Get_NT_Packet_Buffer().Get_Used_Length(), 0);
}

// Types 17 and 19 belong to pair flags 2 and 3. Both answers may arrive in one read, and each must
// clear its own flag; tracking only the last frame of a read would leave flag 2 pending.
TEST_F(Connected, TwoFramesInOneWriteAreQueuedInOrderEachWithItsTracking) {
  PN_Packet a(17), b(19);
  client.Send_Packet(a);
  client.Send_Packet(b);
  EXPECT_TRUE(client.Get_NT_Delay());
  EXPECT_TRUE(client.Get_Pending(2));
  EXPECT_TRUE(client.Get_Pending(3));
  const std::string both = Socket_Frame_Bytes(18, std::string(1, '\0')) + Socket_Frame_Bytes(20, std::string(1, '\0'));
  peer.sendBytes(both.data(), both.size());
  auto first = Take(client);
  auto second = Take(client);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->Get_Type(), 18);
  EXPECT_EQ(second->Get_Type(), 20);
  EXPECT_FALSE(client.Get_Pending(2));
  EXPECT_FALSE(client.Get_Pending(3));
  EXPECT_FALSE(client.Get_NT_Delay());
}

// Type 13 is queued like other messages but is ignored by the tracking, so it must not end the
// wait for 18.
TEST_F(Connected, WaitingFlagSurvivesAnAliveCheckAndClearsWithTheResponse) {
  Key_Exchange();
  PN_Packet req(17);
  req << static_cast<unsigned char>(1);
  client.Send_Packet(req);
  EXPECT_TRUE(client.Get_NT_Delay());
  peer.send(PN_Packet(13));
  ASSERT_TRUE(Take(client));
  EXPECT_TRUE(client.Get_NT_Delay());
  peer.send(PN_Packet(18));
  ASSERT_TRUE(Take(client));
  EXPECT_FALSE(client.Get_NT_Delay());
}

TEST_F(Connected, AnOrderlyCloseIsReportedExactlyOnce) {
  peer.send(PN_Packet(10));
  peer.closeClient();
  ASSERT_TRUE(Wait_Until([&] { return client.Is_Connected() == 0; }));
  // Read without a further wait, so the closing must already be recorded when Is_Connected turns
  // 0. The first call consumes the report and the second finds none.
  EXPECT_EQ(client.Is_DisConnected(), 1);
  EXPECT_EQ(client.Is_DisConnected(), 0);
  // What was queued before the close stays readable.
  auto in = Take(client, 100ms);
  ASSERT_TRUE(in);
  EXPECT_EQ(in->Get_Type(), 10);
  PN_Packet late(17);
  EXPECT_EQ(client.Send_Packet(late), -1);
  EXPECT_FALSE(client.Get_NT_Delay());
}

// Each case needs its own connection, since the violation ends it. The bad header carries its two
// type bytes because the length is judged only on a complete header; 0x1FFD is 8189, one above the
// limit.
TEST(NT_Socket, AnOverLongLengthClosesTheConnectionAndDropsTheStream) {
  const struct {
    const char* name;
    unsigned char lo, hi;
  } cases[] = {{"one above the limit", 0xFD, 0x1F}, {"the largest 16-bit length", 0xFF, 0xFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestPeer peer;
    NT_Socket client;
    ASSERT_EQ(client.Connect_To("127.0.0.1", peer.port()), 0);
    ASSERT_TRUE(peer.waitClient());
    const std::string good = Socket_Frame_Bytes(10, "ok");
    std::string bytes = good;
    bytes += static_cast<char>(c.lo);
    bytes += static_cast<char>(c.hi);
    bytes += std::string("\x12\x00", 2);
    bytes += good;  // after the violation: dropped with the stream
    peer.sendBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(Wait_Until([&] { return client.Is_Connected() == 0; }));
    EXPECT_EQ(client.Is_DisConnected(), 1);
    EXPECT_EQ(client.Is_DisConnected(), 0);
    EXPECT_TRUE(peer.waitClientClosed());  // the client shut its side down
    auto first = Take(client, 100ms);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Get_Type(), 10);
    EXPECT_EQ(client.Get_NT_Packet_Buffer().Get_Used_Length(), 0);
    PN_Packet late(17);
    EXPECT_EQ(client.Send_Packet(late), -1);
  }
}

// When the queue is full the receive thread has to wait and keep the bytes it holds. Decoding
// depends on every earlier frame, so a single lost or repeated one would also garble those after
// it.
TEST_F(Connected, ABurstLargerThanTheQueueArrivesWholeAndInOrder) {
  Key_Exchange();
  constexpr int kFrames = 60;  // about 60 KiB against an 8 KiB queue
  for (int i = 0; i < kFrames; ++i) {
    PN_Packet p(static_cast<unsigned short>(100 + i % 20));
    p << static_cast<unsigned char>(0) << i;
    std::string pad(900 + i * 7 % 300, static_cast<char>('a' + i % 26));
    p << pad.c_str();
    peer.send(p);
  }
  // Let the receive thread fill the queue before the main thread starts.
  ASSERT_TRUE(Wait_Until([&] { return client.Get_NT_Packet_Buffer().Get_Free_Space() < 1300; }));
  // A frame here has at most 1204 bytes: 4 header bytes, 5 for the two numbers, up to 1194 of
  // padding and a zero. A receiver waiting for room thus leaves less than 1300 bytes free, and the
  // wait above is bound to end.
  for (int i = 0; i < kFrames; ++i) {
    auto in = Take(client);
    ASSERT_TRUE(in) << i;
    EXPECT_EQ(in->Get_Type(), 100 + i % 20);
    unsigned char r = 1;
    int n = -1;
    char pad[1300] = "";
    *in >> r >> n >> pad;
    EXPECT_EQ(n, i);
    EXPECT_EQ(std::strlen(pad), 900u + static_cast<unsigned>(i * 7 % 300));
    EXPECT_EQ(pad[0], static_cast<char>('a' + i % 26));
  }
  EXPECT_EQ(client.Get_NT_Packet_Buffer().Get_Used_Length(), 0);
  EXPECT_EQ(client.Is_Connected(), 1);
}

// A single write may accept only part of a frame, and Send_Packet has to send the rest before it
// returns. Otherwise the next frame would start in the middle of this one and the peer would lose
// the frame boundaries.
TEST_F(Connected, LargeFramesAreWrittenWholeAndInOrder) {
  Key_Exchange();
  constexpr int kFrames = 200;  // ~1.6 MB: more than the socket buffers take at once
  for (int i = 0; i < kFrames; ++i) {
    PN_Packet p(26);
    p << i;
    // Four bytes for the number, kMaxPayload - 5 characters and the terminating zero fill the
    // payload exactly, so each frame has the maximum size.
    std::string pad(PN_Packet::kMaxPayload - 5, static_cast<char>('A' + i % 26));
    p << pad.c_str();
    ASSERT_EQ(client.Send_Packet(p), PN_Packet::kFrameSize) << i;
  }
  ASSERT_TRUE(peer.waitReceived(kFrames, 20000ms));
  const auto frames = peer.received();
  for (int i = 0; i < kFrames; ++i) {
    PN_Packet p;
    p.CopyToBuffer(frames[static_cast<std::size_t>(i)].data(),
                   static_cast<int>(frames[static_cast<std::size_t>(i)].size()));
    int n = -1;
    p >> n;
    ASSERT_EQ(n, i);
    // The padding starts at offset 8, behind 4 header bytes and the 4-byte number, so offset 9 is
    // its second character.
    ASSERT_EQ(p.Get_Buffer()[9], static_cast<char>('A' + i % 26));
  }
}

TEST(NT_Socket, AConnectionResetByTheServerEndsAsOneClosing) {
  // A server that aborts (RST instead of FIN): a bare listener, since the
  // test peer always closes in order.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof sa;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&sa), &len);
  NT_Socket client;
  ASSERT_EQ(client.Connect_To("127.0.0.1", ntohs(sa.sin_port)), 0);
  const int server = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(server, 0);
  const std::string f = Socket_Frame_Bytes(10, "hi");
  ASSERT_EQ(::send(server, f.data(), f.size(), 0), static_cast<ssize_t>(f.size()));
  // The frame is taken before the reset, because a reset may discard data that the receiving side
  // has not read yet.
  ASSERT_TRUE(Take(client));
  // Lingering switched on with zero seconds makes close abort the connection with a reset. The
  // client's receive then fails instead of reporting an orderly end, and both must lead to the
  // same single closing.
  linger abort_now{1, 0};
  ::setsockopt(server, SOL_SOCKET, SO_LINGER, &abort_now, sizeof abort_now);
  ::close(server);
  ::close(listener);
  ASSERT_TRUE(Wait_Until([&] { return client.Is_Connected() == 0; }));
  EXPECT_EQ(client.Is_DisConnected(), 1);
  EXPECT_EQ(client.Is_DisConnected(), 0);
}

// The three blocks destroy a socket that was never connected, one whose connection is idle, and
// one whose connection has already ended. In the idle case the socket is destroyed before the
// peer, so no close from the other side wakes the receive thread; the destructor has to do that
// itself. The time limit catches a destructor that just waits for a timeout.
TEST(NT_Socket, DestructionJoinsTheThreadInEveryState) {
  const auto start = std::chrono::steady_clock::now();
  { NT_Socket never_connected; }
  {
    TestPeer peer;
    NT_Socket s;
    ASSERT_EQ(s.Connect_To("127.0.0.1", peer.port()), 0);
    ASSERT_TRUE(peer.waitClient());
  }
  {
    TestPeer peer;
    NT_Socket s;
    ASSERT_EQ(s.Connect_To("127.0.0.1", peer.port()), 0);
    ASSERT_TRUE(peer.waitClient());
    peer.closeClient();
    ASSERT_TRUE(Wait_Until([&] { return s.Is_Connected() == 0; }));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

}  // namespace
