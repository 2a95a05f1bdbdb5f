// Proves that receiving a message allocates nothing: the replaced global
// operator new counts calls only between Start and Stop, so every other test
// in this executable is unaffected.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>

#include "net/NT_Packet_Buffer.h"
#include "net/NT_Receiver.h"
#include "net/NT_Scramble.h"
#include "net/NT_Socket.h"
#include "net/PN_Packet.h"
#include "net/messages/Common_Codecs.h"
#include "support/Counting_New.h"
#include "support/TestPeer.h"

namespace {

std::string Frame_Bytes(unsigned short type, int payload) {
  PN_Packet p(type);
  for (int i = 0; i < payload; ++i) p << static_cast<unsigned char>(i);
  return std::string(p.Get_Buffer(), static_cast<std::size_t>(p.Get_Frame_Size()));
}

// Takes one frame out like a scene, on the stack; false when the queue is empty.
// `type`, when given, receives the frame's type.
bool Take_One(NT_Packet_Buffer& q, unsigned short* type = nullptr) {
  if (q.Get_Used_Length() <= 0) return false;
  PN_Packet p;
  p.CopyToBuffer(q.Get_Buffer_Current(), q.Get_Buffer_PacketSize_Current());
  if (type != nullptr) *type = p.Get_Type();
  unsigned char result = 0;
  int value = 0;
  p >> result >> value;
  q.Operation(NT_Packet_Buffer::OP_REMOVE, &p);
  return true;
}

TEST(NT_Receive_Alloc, TheCounterSeesAnAllocation) {
  Counting_New::Start();
  int* volatile p = new int(1);
  const long allocations = Counting_New::Stop();
  delete p;
  EXPECT_EQ(allocations, 1);  // otherwise the zero counts below prove nothing
}

TEST(NT_Receive_Alloc, TheReceivePathAllocatesNothingPerMessage) {
  NT_Packet_Buffer queue;
  queue.Init_NT_Packet_Buffer(NT_Packet_Buffer::kDefaultCapacity);
  NT_Receiver rx(queue);
  uint8_t seed[NT_KEY_SIZE] = {1, 2, 3};
  rx.Set_Seed(seed);
  uint8_t key[NT_KEY_SIZE];
  std::memcpy(key, seed, NT_KEY_SIZE);
  std::string wire;
  for (int i = 0; i < 200; ++i) {
    std::string f = Frame_Bytes(static_cast<unsigned short>(18 + i % 3), 5 + i % 300);
    NT_Scramble_Frame(f.data(), key);
    wire += f;
  }

  // The queue is drained only when the receiver reports it full, as with a
  // scene that is slow to take its messages; the waiting frames then go in
  // by Cut(), never by committing the same bytes again. Results are checked
  // after counting stops so no assertion can allocate inside the window.
  Counting_New::Start();
  int taken = 0;
  int queue_full = 0;
  int out_of_order = 0;
  int waiting_unknown = 0;
  bool stream_error = false;
  unsigned short type = 0;
  auto take_all = [&] {
    while (Take_One(queue, &type)) {
      if (type != 18 + taken % 3) ++out_of_order;
      ++taken;
    }
  };
  for (std::size_t at = 0; at < wire.size() && !stream_error;) {
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(rx.Get_Free_Size()),
                                                std::min<std::size_t>(777, wire.size() - at));
    std::memcpy(rx.Get_Free(), wire.data() + at, n);
    at += n;
    NT_Receiver::Status st = rx.Commit(static_cast<int>(n));
    while (st == NT_Receiver::Status::QUEUE_FULL) {
      ++queue_full;
      if (rx.Get_Waiting_Frame_Size() <= 0 || rx.Get_Waiting_Frame_Size() <= queue.Get_Free_Space()) ++waiting_unknown;
      take_all();
      st = rx.Cut();
    }
    stream_error = st == NT_Receiver::Status::PROTOCOL_ERROR;
  }
  take_all();
  const long allocations = Counting_New::Stop();
  EXPECT_FALSE(stream_error);
  EXPECT_GT(queue_full, 0);  // otherwise the wait for room was not exercised
  EXPECT_EQ(waiting_unknown, 0);
  EXPECT_EQ(taken, 200);
  EXPECT_EQ(out_of_order, 0);
  EXPECT_EQ(rx.Get_Buffered(), 0);
  EXPECT_EQ(allocations, 0);
}

TEST(NT_Receive_Alloc, AConnectionReceivesWithoutAllocating) {
  TestPeer peer;
  NT_Socket client;
  ASSERT_EQ(client.Connect_To("127.0.0.1", peer.port()), 0);
  ASSERT_TRUE(peer.waitClient());
  uint8_t seed[NT_KEY_SIZE] = {9, 8, 7, 6};
  ASSERT_TRUE(peer.sendSeed(seed));
  NT_Packet_Buffer& q = client.Get_NT_Packet_Buffer();
  for (int i = 0; i < 5000 && q.Get_Used_Length() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  {
    PN_Packet p;
    p.CopyToBuffer(q.Get_Buffer_Current(), q.Get_Buffer_PacketSize_Current());
    Msg_SC_Connect hello;
    ASSERT_TRUE(hello.Decode(p));
    client.Set_PW_Seed(hello.m_Seed);
    q.Operation(NT_Packet_Buffer::OP_REMOVE, &p);
  }
  // Scrambled exactly as the peer would, prepared before counting starts.
  uint8_t key[NT_KEY_SIZE];
  std::memcpy(key, seed, NT_KEY_SIZE);
  constexpr int kFrames = 300;
  std::string wire;
  for (int i = 0; i < kFrames; ++i) {
    std::string f = Frame_Bytes(static_cast<unsigned short>(28), 1 + i % 500);
    NT_Scramble_Frame(f.data(), key);
    wire += f;
  }

  Counting_New::Start();
  peer.sendBytes(wire.data(), wire.size());
  int taken = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (taken < kFrames && std::chrono::steady_clock::now() < deadline) {
    if (Take_One(q)) {
      ++taken;
    } else {
      std::this_thread::yield();
    }
  }
  const long allocations = Counting_New::Stop();
  EXPECT_EQ(taken, kFrames);
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(client.Is_Connected(), 1);
}

}  // namespace
