/*
 * Checks a bounded queue that holds whole frames, header included, and hands them out oldest
 * first. Frames built by Frame go in through OP_APPEND; Take_Head copies the head frame out and
 * then drops it with OP_REMOVE, the order in which a reader must work. The fixture initialises the
 * queue before each test, without which an append is refused. Beyond the plain path, the tests
 * cover a full queue, packets that do not match the head, bulk removal, and the waking of a thread
 * that waits for room.
 */
#include "net/NT_Packet_Buffer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/PN_Packet.h"

namespace {

// Payload byte i is the type plus i, so Frame(18, 5) carries 18 to 22 and its first byte tells
// which frame it is. In the queue a frame takes payload_bytes + 4 bytes.
std::unique_ptr<PN_Packet> Frame(unsigned short type, int payload_bytes) {
  auto p = std::make_unique<PN_Packet>(type);
  for (int i = 0; i < payload_bytes; ++i) *p << static_cast<unsigned char>(type + i);
  return p;
}

// Takes the head frame out the way a scene does; returns its type or -1.
int Take_Head(NT_Packet_Buffer& q) {
  // An empty queue gives a null head pointer and size 0, so there is nothing to copy. Types are
  // unsigned, so -1 cannot be mistaken for one.
  if (q.Get_Used_Length() <= 0) return -1;
  auto p = std::make_unique<PN_Packet>();
  p->CopyToBuffer(q.Get_Buffer_Current(), q.Get_Buffer_PacketSize_Current());
  const int type = p->Get_Type();
  q.Operation(NT_Packet_Buffer::OP_REMOVE, p.get());
  return type;
}

class NT_Packet_Buffer_Test : public ::testing::Test {
 protected:
  void SetUp() override { q.Init_NT_Packet_Buffer(NT_Packet_Buffer::kDefaultCapacity); }
  NT_Packet_Buffer q;
};

TEST_F(NT_Packet_Buffer_Test, StartsEmpty) {
  EXPECT_EQ(q.Get_Used_Length(), 0);
  EXPECT_EQ(q.Get_Capacity(), 8192);
  EXPECT_EQ(q.Get_Buffer_Current(), nullptr);
  EXPECT_EQ(q.Get_Buffer_PacketSize_Current(), 0);
  // The null packet does no harm here: with no head frame the remove just returns false.
  EXPECT_FALSE(q.Operation(NT_Packet_Buffer::OP_REMOVE, nullptr));
}

TEST_F(NT_Packet_Buffer_Test, FramesComeOutOldestFirstWithTheirOwnLengths) {
  // The payloads include an empty one, which is a bare header, and one of 300 bytes, whose length
  // needs both length bytes. The used length grows to 4, 13, 317 and then 322.
  const struct {
    unsigned short type;
    int payload;
  } frames[] = {{10, 0}, {18, 5}, {28, 300}, {13, 1}};
  int total = 0;
  for (const auto& f : frames) {
    auto p = Frame(f.type, f.payload);
    ASSERT_TRUE(q.Operation(NT_Packet_Buffer::OP_APPEND, p.get()));
    total += f.payload + 4;
    EXPECT_EQ(q.Get_Used_Length(), total);
  }
  for (const auto& f : frames) {
    SCOPED_TRACE(f.type);
    EXPECT_EQ(q.Get_Buffer_PacketSize_Current(), f.payload + 4);
    auto p = std::make_unique<PN_Packet>();
    p->CopyToBuffer(q.Get_Buffer_Current(), q.Get_Buffer_PacketSize_Current());
    EXPECT_EQ(p->Get_Type(), f.type);
    EXPECT_EQ(p->Get_Length(), f.payload);
    if (f.payload > 0) {
      unsigned char first = 0;
      *p >> first;
      EXPECT_EQ(first, static_cast<unsigned char>(f.type));
    }
    q.Operation(NT_Packet_Buffer::OP_REMOVE, p.get());
  }
  EXPECT_EQ(q.Get_Used_Length(), 0);
  EXPECT_EQ(q.Get_Buffer_Current(), nullptr);
}

TEST_F(NT_Packet_Buffer_Test, AFrameThatDoesNotFitIsRefusedAndTheQueueKept) {
  // With its header this frame takes 8004 of the 8192 bytes and leaves 188.
  auto big = Frame(1, 8000);
  ASSERT_TRUE(q.Operation(NT_Packet_Buffer::OP_APPEND, big.get()));
  auto more = Frame(2, 189);  // 193 bytes: one more than the 192 left
  EXPECT_FALSE(q.Operation(NT_Packet_Buffer::OP_APPEND, more.get()));
  EXPECT_EQ(q.Get_Used_Length(), 8004);
  // 184 + 4 = 188 bytes, so a frame that ends exactly at the capacity is still accepted.
  auto exact = Frame(3, 184);  // exactly fills the queue
  EXPECT_TRUE(q.Operation(NT_Packet_Buffer::OP_APPEND, exact.get()));
  EXPECT_EQ(q.Get_Used_Length(), 8192);
  EXPECT_EQ(q.Get_Free_Space(), 0);
  EXPECT_EQ(Take_Head(q), 1);
  EXPECT_EQ(Take_Head(q), 3);
  EXPECT_EQ(Take_Head(q), -1);
}

TEST_F(NT_Packet_Buffer_Test, RemoveWithAMismatchedPacketStillRemovesExactlyTheHeadFrame) {
  auto a = Frame(5, 10);
  auto b = Frame(6, 3);
  q.Operation(NT_Packet_Buffer::OP_APPEND, a.get());
  q.Operation(NT_Packet_Buffer::OP_APPEND, b.get());
  auto wrong = Frame(9, 2);
  // The remove goes by the head frame's own length, not by the packet passed in. The queue holds
  // 14 + 7 bytes and must keep 7; taking off the 6 bytes of the wrong packet would leave 15,
  // starting in the middle of a frame.
  EXPECT_TRUE(q.Operation(NT_Packet_Buffer::OP_REMOVE, wrong.get()));
  EXPECT_EQ(q.Get_Queued_Bytes(), 7);
  EXPECT_EQ(q.Get_Buffer_PacketSize_Current(), 7);
  EXPECT_EQ(Take_Head(q), 6);
}

TEST_F(NT_Packet_Buffer_Test, ClearAndDeleteRightEmptyOrKeepOnlyTheHead) {
  struct Case {
    const char* name;
    int expect_used;
    // Returns 0 for success. Only the clear has a result to pass on; Delete_Right is judged by
    // what is left in the queue.
    int (*act)(NT_Packet_Buffer&);
  } cases[] = {
      {"clear", 0, [](NT_Packet_Buffer& b) { return b.Operation(NT_Packet_Buffer::OP_CLEAR, nullptr) ? 0 : 1; }},
      {"delete right all", 0,
       [](NT_Packet_Buffer& b) {
         b.Delete_Right();
         return 0;
       }},
      {"delete right keeps first", 4 + 4,
       [](NT_Packet_Buffer& b) {
         auto head = std::make_unique<PN_Packet>();
         head->CopyToBuffer(b.Get_Buffer_Current(), b.Get_Buffer_PacketSize_Current());
         b.Delete_Right(*head);
         return 0;
       }},
      {"delete right with a wrong packet keeps the whole head", 4 + 4,
       [](NT_Packet_Buffer& b) {
         // This packet is 104 bytes long, more than the 24 in the queue, yet exactly the 8 bytes
         // of the head must stay.
         auto other = Frame(1, 100);
         b.Delete_Right(*other);
         return 0;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one queue, so each starts by emptying it.
    q.Operation(NT_Packet_Buffer::OP_CLEAR, nullptr);
    for (unsigned short t : {20, 21, 22}) {
      auto p = Frame(t, 4);
      q.Operation(NT_Packet_Buffer::OP_APPEND, p.get());
    }
    EXPECT_EQ(c.act(q), 0);
    EXPECT_EQ(q.Get_Queued_Bytes(), c.expect_used);
    EXPECT_EQ(q.Get_Used_Length() > 0, c.expect_used > 0);
    if (c.expect_used > 0) {
      EXPECT_EQ(Take_Head(q), 20);
    }
    // Where the head was kept it has just been taken, so in every row the queue must now be empty.
    EXPECT_EQ(Take_Head(q), -1);
  }
}

TEST_F(NT_Packet_Buffer_Test, AppendRefusesAPacketWhoseHeaderClaimsMoreThanAFrame) {
  auto bad = std::make_unique<PN_Packet>();
  // Low byte first this is 0x1FFD, or 8189. With the header that makes 8193 bytes, one more than
  // the queue can ever hold. Only the four header bytes exist, so the refusal rests on the claimed
  // length.
  const char header[4] = {static_cast<char>(0xFD), 0x1F, 9, 0};  // payload length 8189
  bad->CopyToBuffer(header, 4);
  EXPECT_FALSE(q.Operation(NT_Packet_Buffer::OP_APPEND, bad.get()));
  EXPECT_EQ(q.Get_Used_Length(), 0);
  auto good = Frame(2, 3);
  EXPECT_TRUE(q.Operation(NT_Packet_Buffer::OP_APPEND, good.get()));
  // The head is the 7-byte good frame, so the refused one left nothing in front of it.
  EXPECT_EQ(q.Get_Buffer_PacketSize_Current(), 7);
}

TEST_F(NT_Packet_Buffer_Test, UnknownOperationAndUninitialisedQueueDoNothing) {
  EXPECT_FALSE(q.Operation(7, nullptr));
  // This queue never had Init_NT_Packet_Buffer called, so even a small frame is refused, and the
  // getters answer as for an empty queue.
  NT_Packet_Buffer raw;
  auto p = Frame(1, 1);
  EXPECT_FALSE(raw.Operation(NT_Packet_Buffer::OP_APPEND, p.get()));
  EXPECT_EQ(raw.Get_Buffer_Current(), nullptr);
  EXPECT_EQ(raw.Get_Buffer_PacketSize_Current(), 0);
}

TEST_F(NT_Packet_Buffer_Test, InitAgainEmptiesTheQueue) {
  auto p = Frame(1, 1);
  q.Operation(NT_Packet_Buffer::OP_APPEND, p.get());
  q.Init_NT_Packet_Buffer(NT_Packet_Buffer::kDefaultCapacity);
  EXPECT_EQ(q.Get_Used_Length(), 0);
}

TEST_F(NT_Packet_Buffer_Test, EveryChangeThatMakesRoomWakesAWaitingReader) {
  // The reader waits for room as the receive thread does. Its time-out is
  // long: a wait that ends well before it was ended by a wake-up.
  const struct {
    const char* name;
    std::function<void(NT_Packet_Buffer&)> change;
  } cases[] = {
      {"remove", [](NT_Packet_Buffer& b) { Take_Head(b); }},
      {"clear", [](NT_Packet_Buffer& b) { b.Operation(NT_Packet_Buffer::OP_CLEAR, nullptr); }},
      {"delete right", [](NT_Packet_Buffer& b) { b.Delete_Right(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    q.Init_NT_Packet_Buffer(NT_Packet_Buffer::kDefaultCapacity);
    // The largest frame must leave less than 100 bytes free. Otherwise the reader's condition
    // would hold at once and it would never wait.
    ASSERT_TRUE(q.Operation(NT_Packet_Buffer::OP_APPEND, Frame(5, PN_Packet::kMaxPayload).get()));
    EXPECT_EQ(q.Get_Waiters(), 0);
    bool met = false;
    // Starts at the maximum, so the time check fails unless the reader has stored a real value.
    // Both results are read only after join, when the reader is done writing them.
    auto waited = std::chrono::steady_clock::duration::max();
    std::thread reader([&] {
      const auto start = std::chrono::steady_clock::now();
      met = q.Wait_Change(std::chrono::seconds(60), [&] { return q.Get_Free_Space() >= 100; });
      waited = std::chrono::steady_clock::now() - start;
    });
    // The change must come after the reader has begun to wait. If it came earlier the reader would
    // find room straight away, and no wake-up would be tested.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (q.Get_Waiters() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_EQ(q.Get_Waiters(), 1);
    c.change(q);
    reader.join();
    EXPECT_TRUE(met);
    // A wait that timed out could also find room and report true, so the time is checked too:
    // under 30 of the 60 seconds means it was woken.
    EXPECT_LT(waited, std::chrono::seconds(30));
    EXPECT_EQ(q.Get_Waiters(), 0);
  }
}

}  // namespace
