#include "net/NT_Receiver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "net/NT_Packet_Buffer.h"
#include "net/NT_Scramble.h"
#include "net/PN_Packet.h"

namespace {

std::string Frame_Bytes(unsigned short type, const std::string& payload) {
  auto p = std::make_unique<PN_Packet>(type);
  p->WriteData(payload.data(), static_cast<int>(payload.size()));
  return std::string(p->Get_Buffer(), static_cast<std::size_t>(p->Get_Frame_Size()));
}

struct Rx_Fixture : ::testing::Test {
  Rx_Fixture() : rx(queue, &Rx_Fixture::Hook, this) { queue.Init_NT_Packet_Buffer(NT_Packet_Buffer::kDefaultCapacity); }
  static void Hook(void* self, int type) { static_cast<Rx_Fixture*>(self)->hooked.push_back(type); }

  NT_Receiver::Status Feed(const std::string& bytes) {
    std::memcpy(rx.Get_Free(), bytes.data(), bytes.size());
    return rx.Commit(static_cast<int>(bytes.size()));
  }
  // Drains the queue like the main thread; returns the frames in order.
  std::vector<std::string> Drain() {
    std::vector<std::string> out;
    while (queue.Get_Used_Length() > 0) {
      auto p = std::make_unique<PN_Packet>();
      p->CopyToBuffer(queue.Get_Buffer_Current(), queue.Get_Buffer_PacketSize_Current());
      out.emplace_back(p->Get_Buffer(), static_cast<std::size_t>(p->Get_Frame_Size()));
      queue.Operation(NT_Packet_Buffer::OP_REMOVE, p.get());
    }
    return out;
  }

  NT_Packet_Buffer queue;
  NT_Receiver rx;
  std::vector<int> hooked;
};

TEST_F(Rx_Fixture, FramesArePassedOnWhatEverTheChunking) {
  const std::string a = Frame_Bytes(18, "hello");
  const std::string b = Frame_Bytes(13, "");
  const std::string c = Frame_Bytes(28, std::string(700, 'q'));
  const std::string stream = a + b + c;
  for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4}, std::size_t{5},
                            std::size_t{7}, std::size_t{64}, stream.size()}) {
    SCOPED_TRACE(chunk);
    hooked.clear();
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
      EXPECT_EQ(Feed(stream.substr(at, chunk)), NT_Receiver::Status::NEED_DATA);
    }
    EXPECT_EQ(Drain(), (std::vector<std::string>{a, b, c}));
    EXPECT_EQ(hooked, (std::vector<int>{18, 13, 28}));
    EXPECT_EQ(rx.Get_Buffered(), 0);
  }
}

TEST_F(Rx_Fixture, AnIncompleteFrameWaitsUntilItsLastByte) {
  const std::string a = Frame_Bytes(40, "abcdef");
  Feed(a.substr(0, 4));
  Feed(a.substr(4, 5));
  EXPECT_EQ(queue.Get_Used_Length(), 0);
  EXPECT_TRUE(hooked.empty());
  EXPECT_EQ(rx.Get_Buffered(), 9);
  Feed(a.substr(9));
  EXPECT_EQ(Drain(), std::vector<std::string>{a});
}

TEST_F(Rx_Fixture, AnOverLongLengthIsAProtocolErrorThatDropsTheStream) {
  const std::string ok = Frame_Bytes(3, "x");
  std::string bad = ok;
  bad += std::string("\xFD\x1F\x05\x00", 4);  // payload length 8189
  EXPECT_EQ(Feed(bad), NT_Receiver::Status::PROTOCOL_ERROR);
  EXPECT_EQ(Drain(), std::vector<std::string>{ok});
  EXPECT_EQ(rx.Get_Buffered(), 0);

  // The largest legal frame passes.
  const std::string max = Frame_Bytes(7, std::string(PN_Packet::kMaxPayload, 'm'));
  EXPECT_EQ(Feed(max), NT_Receiver::Status::NEED_DATA);
  EXPECT_EQ(Drain(), std::vector<std::string>{max});
}

TEST(NT_Receiver, AFrameLargerThanAWholeSmallQueueIsRefusedInsteadOfWaitingForever) {
  NT_Packet_Buffer small;
  small.Init_NT_Packet_Buffer(100);
  NT_Receiver rx(small);
  const std::string fits = Frame_Bytes(1, std::string(96, 'f'));
  const std::string never = Frame_Bytes(2, std::string(97, 'n'));
  std::memcpy(rx.Get_Free(), fits.data(), fits.size());
  EXPECT_EQ(rx.Commit(static_cast<int>(fits.size())), NT_Receiver::Status::NEED_DATA);
  EXPECT_EQ(small.Get_Queued_Bytes(), 100);
  std::memcpy(rx.Get_Free(), never.data(), never.size());
  EXPECT_EQ(rx.Commit(static_cast<int>(never.size())), NT_Receiver::Status::PROTOCOL_ERROR);
  EXPECT_EQ(rx.Get_Buffered(), 0);
}

TEST_F(Rx_Fixture, FramesThatDoNotFitTheQueueWaitAndArriveLaterInOrder) {
  std::vector<std::string> sent;
  for (int i = 0; i < 6; ++i)
    sent.push_back(Frame_Bytes(static_cast<unsigned short>(50 + i), std::string(2000, 'a' + i)));
  std::vector<std::string> got;
  std::size_t next = 0;
  for (int rounds = 0; rounds < 100 && got.size() < sent.size(); ++rounds) {
    // Feed as much of the stream as the accumulation buffer takes.
    NT_Receiver::Status st = rx.Cut();
    if (st == NT_Receiver::Status::QUEUE_FULL) {
      EXPECT_GT(rx.Get_Waiting_Frame_Size(), queue.Get_Free_Space());
    }
    while (next < sent.size() && st != NT_Receiver::Status::QUEUE_FULL &&
           rx.Get_Free_Size() >= static_cast<int>(sent[next].size())) {
      st = Feed(sent[next++]);
    }
    // The main thread takes one message.
    auto p = std::make_unique<PN_Packet>();
    if (queue.Get_Used_Length() > 0) {
      p->CopyToBuffer(queue.Get_Buffer_Current(), queue.Get_Buffer_PacketSize_Current());
      got.emplace_back(p->Get_Buffer(), static_cast<std::size_t>(p->Get_Frame_Size()));
      queue.Operation(NT_Packet_Buffer::OP_REMOVE, p.get());
    }
  }
  EXPECT_EQ(got, sent);
  EXPECT_EQ(hooked, (std::vector<int>{50, 51, 52, 53, 54, 55}));
}

TEST_F(Rx_Fixture, DescramblesOnlyAfterTheSeedAndRollsTheKeyPerFrame) {
  uint8_t seed[NT_KEY_SIZE];
  for (int i = 0; i < NT_KEY_SIZE; ++i) seed[i] = static_cast<uint8_t>(i * 37 + 11);
  const std::string plain0 = Frame_Bytes(4, "seed message");
  Feed(plain0);
  rx.Set_Seed(seed);

  uint8_t sender_key[NT_KEY_SIZE];
  std::memcpy(sender_key, seed, NT_KEY_SIZE);
  std::vector<std::string> plain = {Frame_Bytes(18, "room list"), Frame_Bytes(12, ""),
                                    Frame_Bytes(28, std::string(100, 'z'))};
  std::string wire;
  for (auto f : plain) {
    NT_Scramble_Frame(f.data(), sender_key);
    wire += f;
  }
  Feed(wire);
  EXPECT_TRUE(rx.Is_Scrambling());
  EXPECT_EQ(Drain(), (std::vector<std::string>{plain0, plain[0], plain[1], plain[2]}));
  EXPECT_EQ(hooked, (std::vector<int>{4, 18, 12, 28}));
}

TEST(NT_Scramble, ScramblesTheTypeAndPayloadButNeverTheLength) {
  uint8_t key[NT_KEY_SIZE];
  for (int i = 0; i < NT_KEY_SIZE; ++i) key[i] = static_cast<uint8_t>(0x80 + i);
  const struct {
    const char* name;
    std::string payload;
  } cases[] = {{"empty", ""}, {"one", "a"}, {"thirty", std::string(30, 'b')}, {"sixty-six", std::string(66, 'c')}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string f = Frame_Bytes(0x0102, c.payload);
    const std::string orig = f;
    uint8_t k[NT_KEY_SIZE];
    std::memcpy(k, key, NT_KEY_SIZE);
    NT_Scramble_Frame(f.data(), k);
    const int n = static_cast<int>(c.payload.size()) + 2;
    EXPECT_EQ(f.substr(0, 2), orig.substr(0, 2));
    for (int j = 0; j < n; ++j) {
      EXPECT_EQ(static_cast<uint8_t>(f[2 + j]), static_cast<uint8_t>(orig[2 + j] ^ key[j % 32])) << j;
    }
    for (int i = 0; i < NT_KEY_SIZE; ++i) {
      EXPECT_EQ(k[i], static_cast<uint8_t>(key[i] ^ static_cast<uint8_t>(f[2 + i % n]))) << i;
    }
    uint8_t r[NT_KEY_SIZE];
    std::memcpy(r, key, NT_KEY_SIZE);
    NT_Descramble_Frame(f.data(), r);
    EXPECT_EQ(f, orig);
    EXPECT_EQ(std::memcmp(r, k, NT_KEY_SIZE), 0);  // both ends roll to the same key
  }
}

TEST(NT_Scramble, AnEmptyPayloadRollsTheKeyFromTheTwoTypeBytesAlternately) {
  uint8_t key[NT_KEY_SIZE] = {};
  std::string f = Frame_Bytes(0xBBAA, "");
  NT_Scramble_Frame(f.data(), key);
  EXPECT_EQ(static_cast<uint8_t>(f[2]), 0xAA);
  EXPECT_EQ(static_cast<uint8_t>(f[3]), 0xBB);
  for (int i = 0; i < NT_KEY_SIZE; ++i) EXPECT_EQ(key[i], i % 2 == 0 ? 0xAA : 0xBB) << i;
}

}  // namespace
