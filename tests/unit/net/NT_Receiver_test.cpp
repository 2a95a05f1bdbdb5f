/*
 * Checks how a receiver turns a byte stream into queued frames, and how the scrambling functions
 * encode and decode them. Bytes are copied into the receiver's free space and committed; complete
 * frames go to the packet queue, and the hook is told each frame's type. The fixture records the
 * hook calls and drains the queue, so a test can compare what was fed with what came out. The
 * scrambling tests measure the library functions against simple byte loops, including the key left
 * behind, because sender and receiver must hold equal keys before the next frame.
 */
#include "net/NT_Receiver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "net/NT_Packet_Buffer.h"
#include "net/NT_Scramble.h"
#include "net/PN_Packet.h"

namespace {

// Builds an unscrambled frame: two length bytes, two type bytes, then the payload. The length
// counts the payload alone, so "hello" gives a length of 5 and a frame of 9 bytes.
std::string Frame_Bytes(unsigned short type, const std::string& payload) {
  auto p = std::make_unique<PN_Packet>(type);
  p->WriteData(payload.data(), static_cast<int>(payload.size()));
  return std::string(p->Get_Buffer(), static_cast<std::size_t>(p->Get_Frame_Size()));
}

// The scrambling as a plain byte loop, one byte at a time: the reference the
// block-wise code must match.
void Byte_Loop_Scramble(std::string& f, uint8_t key[NT_KEY_SIZE]) {
  // The scrambled span is the type plus the payload, hence the 2 added to the length field. The
  // length itself stays readable, so a receiver can find the end of a frame before decoding it.
  const int n = NT_Frame_Length_Field(f.data()) + 2;
  for (int k = 0; k < n; ++k) f[2 + k] = static_cast<char>(f[2 + k] ^ key[k % NT_KEY_SIZE]);
  // The key rolls from the bytes as they now stand, scrambled. A span shorter than the key is
  // reused from its start: with n = 7, key byte 7 takes f[2] again. A longer span contributes its
  // first 32 bytes.
  for (int i = 0; i < NT_KEY_SIZE; ++i) key[i] ^= static_cast<uint8_t>(f[2 + i % n]);
}

void Byte_Loop_Descramble(std::string& f, uint8_t key[NT_KEY_SIZE]) {
  const int n = NT_Frame_Length_Field(f.data()) + 2;
  uint8_t before[NT_KEY_SIZE];
  // The roll needs the scrambled bytes, so it has to run before the loop below decodes them. That
  // changes the key, and the copy keeps the old one for the decoding.
  std::memcpy(before, key, NT_KEY_SIZE);
  for (int i = 0; i < NT_KEY_SIZE; ++i) key[i] ^= static_cast<uint8_t>(f[2 + i % n]);
  for (int k = 0; k < n; ++k) f[2 + k] = static_cast<char>(f[2 + k] ^ before[k % NT_KEY_SIZE]);
}

std::string Random_Frame(std::mt19937& rng, unsigned short type, int payload) {
  std::string bytes(static_cast<std::size_t>(payload), '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return Frame_Bytes(type, bytes);
}

struct Rx_Fixture : ::testing::Test {
  // The queue is initialised in the body, after rx has been constructed with it. This works
  // because no frame is committed until a test feeds one.
  Rx_Fixture() : rx(queue, &Rx_Fixture::Hook, this) { queue.Init_NT_Packet_Buffer(NT_Packet_Buffer::kDefaultCapacity); }
  // Runs inside the receiver's lock; it only records.
  static void Hook(void* self, int type) {
    auto* fx = static_cast<Rx_Fixture*>(self);
    fx->hooked.push_back(type);
    fx->queued_at_hook.push_back(fx->queue.Get_Queued_Bytes());
  }

  // Precondition: the bytes fit in rx.Get_Free_Size(), because the copy has no check of its own.
  // Tests that might exceed it ask for the free size first.
  NT_Receiver::Status Feed(const std::string& bytes) {
    std::memcpy(rx.Get_Free(), bytes.data(), bytes.size());
    return rx.Commit(static_cast<int>(bytes.size()));
  }
  // Drains the queue like the main thread; returns the frames in order.
  std::vector<std::string> Drain() {
    std::vector<std::string> out;
    while (queue.Get_Used_Length() > 0) {
      auto p = std::make_unique<PN_Packet>();
      // The frame is copied out before OP_REMOVE, because Get_Buffer_Current refers to the head of
      // the queue and the removal gives that place up.
      p->CopyToBuffer(queue.Get_Buffer_Current(), queue.Get_Buffer_PacketSize_Current());
      out.emplace_back(p->Get_Buffer(), static_cast<std::size_t>(p->Get_Frame_Size()));
      queue.Operation(NT_Packet_Buffer::OP_REMOVE, p.get());
    }
    return out;
  }

  // Declared before rx, so the queue exists when rx is constructed with it and outlives rx on
  // destruction.
  NT_Packet_Buffer queue;
  NT_Receiver rx;
  std::vector<int> hooked;
  std::vector<int> queued_at_hook;  // queued bytes as each hook call saw them
};

// The frames are 9, 4 and 704 bytes long. Chunks of 1 to 3 bytes split the four header bytes, a
// chunk of 4 can end exactly on a header, and the last size delivers all 717 bytes in one read.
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
      // NEED_DATA is also the normal result when whole frames were passed on; it means that the
      // receiver can go on reading. The last chunk may be shorter, since substr stops at the end
      // of the stream.
      EXPECT_EQ(Feed(stream.substr(at, chunk)), NT_Receiver::Status::NEED_DATA);
    }
    EXPECT_EQ(Drain(), (std::vector<std::string>{a, b, c}));
    EXPECT_EQ(hooked, (std::vector<int>{18, 13, 28}));
    EXPECT_EQ(rx.Get_Buffered(), 0);
  }
}

// The frame has 10 bytes. The first feed ends after the header and the second at byte 9, so the
// length has long been known and one payload byte is still missing.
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

// A bad length must not cost the frames before it: the good frame stays queued while the buffered
// bytes are discarded. The receiver then accepts a new stream from its first byte without a Reset.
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

// The length is judged only when all four header bytes are there, so FF FF alone still waits while
// FF FF 07 00 is refused. The limit is 0x1FFC = 8188 payload bytes, and 0x1FFD is the first
// refused value.
TEST_F(Rx_Fixture, CutAndOversizeLengthsAreRefusedOrAwaitedAsBefore) {
  const struct {
    const char* name;
    std::string tail;  // bytes after one good frame, in the same read
    NT_Receiver::Status status;
    int buffered;  // bytes left in the accumulation buffer
  } cases[] = {
      {"header cut", std::string("\x05", 1), NT_Receiver::Status::NEED_DATA, 1},
      {"payload cut",
       std::string("\x05\x00\x09\x00"
                   "ab",
                   6),
       NT_Receiver::Status::NEED_DATA, 6},
      {"largest legal length, cut", std::string("\xFC\x1F\x07\x00", 4), NT_Receiver::Status::NEED_DATA, 4},
      {"one past the largest", std::string("\xFD\x1F\x07\x00", 4), NT_Receiver::Status::PROTOCOL_ERROR, 0},
      {"largest field value", std::string("\xFF\xFF\x07\x00", 4), NT_Receiver::Status::PROTOCOL_ERROR, 0},
      {"oversize header alone", std::string("\xFF\xFF", 2), NT_Receiver::Status::NEED_DATA, 2},
  };
  const std::string good = Frame_Bytes(9, "ok");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Several cases leave a partial frame behind. Without the reset the next good frame would be
    // taken as the continuation of that one.
    rx.Reset();
    hooked.clear();
    EXPECT_EQ(Feed(good + c.tail), c.status);
    EXPECT_EQ(Drain(), std::vector<std::string>{good});  // the frame before it always arrives
    EXPECT_EQ(hooked, std::vector<int>{9});
    EXPECT_EQ(rx.Get_Buffered(), c.buffered);
  }
}

TEST_F(Rx_Fixture, ManyFramesOfOneReadAreQueuedInOrderEachBeforeItsHook) {
  // 256 frames of 32 bytes: exactly one full accumulation buffer and queue.
  std::vector<std::string> sent;
  std::string wire;
  for (int i = 0; i < 256; ++i) {
    sent.push_back(Frame_Bytes(static_cast<unsigned short>(i % 130), std::string(28, static_cast<char>('a' + i % 26))));
    wire += sent.back();
  }
  ASSERT_EQ(wire.size(), static_cast<std::size_t>(NT_Receiver::kBufferSize));
  EXPECT_EQ(Feed(wire), NT_Receiver::Status::NEED_DATA);
  ASSERT_EQ(hooked.size(), sent.size());
  // The byte counts prove the order of steps. At hook i exactly i + 1 frames are queued, so the
  // third call sees 96 bytes: its own frame is already in and the fourth is not.
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(hooked[i], static_cast<int>(i % 130)) << i;
    EXPECT_EQ(queued_at_hook[i], static_cast<int>(32 * (i + 1))) << i;
  }
  EXPECT_EQ(Drain(), sent);
  EXPECT_EQ(rx.Get_Buffered(), 0);
}

// Splits the stream in two at every position, so a cut falls inside each length field, type and
// payload. A frame must not be decoded, nor the key rolled, on the strength of a part of it. A
// payload of 30 makes a span of 32, the key's length, and 62 makes 64.
TEST_F(Rx_Fixture, ScrambledFramesSplitAtEveryByteBoundaryArriveWhole) {
  uint8_t seed[NT_KEY_SIZE];
  for (int i = 0; i < NT_KEY_SIZE; ++i) seed[i] = static_cast<uint8_t>(i * 91 + 7);
  std::mt19937 rng(12345);
  // Around the key's length and a block boundary, an empty payload, one long frame.
  std::vector<std::string> plain;
  for (int payload : {0, 1, 29, 30, 31, 60, 61, 62, 300}) {
    plain.push_back(Random_Frame(rng, static_cast<unsigned short>(20 + payload % 50), payload));
  }
  std::string wire;
  uint8_t sender[NT_KEY_SIZE];
  std::memcpy(sender, seed, NT_KEY_SIZE);
  // Taken by value, because NT_Scramble_Frame works in place and the plain frames are needed for
  // the comparison.
  for (std::string f : plain) {
    NT_Scramble_Frame(f.data(), sender);
    wire += f;
  }
  for (std::size_t cut = 1; cut < wire.size(); ++cut) {
    SCOPED_TRACE(cut);
    rx.Reset();
    // The seed is installed again on each pass: the sender's bytes start from it, while the
    // receiver's key has rolled over nine frames by the end of a pass.
    rx.Set_Seed(seed);
    hooked.clear();
    EXPECT_EQ(Feed(wire.substr(0, cut)), NT_Receiver::Status::NEED_DATA);
    EXPECT_EQ(Feed(wire.substr(cut)), NT_Receiver::Status::NEED_DATA);
    const std::vector<std::string> got = Drain();
    ASSERT_EQ(got, plain);
    EXPECT_EQ(hooked.size(), plain.size());
    EXPECT_EQ(rx.Get_Buffered(), 0);
  }
}

TEST(NT_Scramble, EveryFormMatchesTheByteLoopOnRandomFramesOfEveryLengthClass) {
  std::mt19937 rng(2026);
  // Payload lengths: spans (payload + 2) from 2 up to a whole frame, around
  // each power of two below the key's length and around block boundaries.
  const int payloads[] = {0,  1,  2,  3,  5,  6,  7,  13, 14,  15,   28,   29,
                          30, 31, 32, 33, 61, 62, 63, 64, 100, 1000, 8187, 8188};
  for (int payload : payloads) {
    SCOPED_TRACE(payload);
    for (int round = 0; round < 8; ++round) {
      const std::string plain = Random_Frame(rng, static_cast<unsigned short>(rng()), payload);
      uint8_t key0[NT_KEY_SIZE];
      // key0 stays unchanged for the whole round. Each form starts from a copy of it, so the
      // results and the rolled keys can be compared with one another.
      for (auto& b : key0) b = static_cast<uint8_t>(rng());

      std::string want = plain;
      uint8_t want_key[NT_KEY_SIZE];
      std::memcpy(want_key, key0, NT_KEY_SIZE);
      Byte_Loop_Scramble(want, want_key);

      std::string got = plain;
      uint8_t key[NT_KEY_SIZE];
      std::memcpy(key, key0, NT_KEY_SIZE);
      NT_Scramble_Frame(got.data(), key);
      ASSERT_EQ(got, want);
      ASSERT_EQ(std::memcmp(key, want_key, NT_KEY_SIZE), 0);

      // The receiving forms restore the frame and roll to the same key as
      // the byte loop does.
      std::string back = want;
      // This checks the reference itself: the two byte loops must undo each other before they can
      // serve as a measure for the library functions.
      uint8_t back_key[NT_KEY_SIZE];
      std::memcpy(back_key, key0, NT_KEY_SIZE);
      Byte_Loop_Descramble(back, back_key);
      ASSERT_EQ(back, plain);
      ASSERT_EQ(std::memcmp(back_key, want_key, NT_KEY_SIZE), 0);

      std::string in_place = want;
      std::memcpy(key, key0, NT_KEY_SIZE);
      NT_Descramble_Frame(in_place.data(), key);
      EXPECT_EQ(in_place, plain);
      EXPECT_EQ(std::memcmp(key, want_key, NT_KEY_SIZE), 0);

      // The target is exactly as long as the frame, without padding. Comparing all of it also
      // shows that the length field is copied along with the decoded span.
      std::string copy(plain.size(), '\0');
      std::memcpy(key, key0, NT_KEY_SIZE);
      NT_Descramble_Copy(want.data(), copy.data(), key);
      EXPECT_EQ(copy, plain);
      EXPECT_EQ(std::memcmp(key, want_key, NT_KEY_SIZE), 0);

      // The padded form may use NT_SCRAMBLE_PAD bytes past each frame, no more.
      const std::size_t size = plain.size();
      std::string src = want + std::string(NT_SCRAMBLE_PAD, '\x5A');
      const std::string src_before = src;
      // The target ends in 8 guard bytes behind the permitted padding. The padding itself is not
      // compared, since the function may overwrite it; the guard bytes and the whole source must
      // stay as they were.
      std::string dst(size + NT_SCRAMBLE_PAD + 8, '\xC3');
      std::memcpy(key, key0, NT_KEY_SIZE);
      NT_Descramble_Copy_Padded(src.data(), dst.data(), key);
      EXPECT_EQ(dst.substr(0, size), plain);
      EXPECT_EQ(dst.substr(size + NT_SCRAMBLE_PAD), std::string(8, '\xC3'));
      EXPECT_EQ(src, src_before);
      EXPECT_EQ(std::memcmp(key, want_key, NT_KEY_SIZE), 0);
    }
  }
}

// The frames are 100 and 101 bytes long against a queue of 100. The second could not fit even
// after a complete drain, so QUEUE_FULL would make the caller wait without end. The receiver
// reports a protocol error and empties its buffer.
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

// Each frame has 2004 bytes, so four fill 8016 of the queue's 8192 and the fifth has to wait. The
// hook list at the end shows that a waiting frame is announced once, when it is queued, and not
// again on each attempt.
TEST_F(Rx_Fixture, FramesThatDoNotFitTheQueueWaitAndArriveLaterInOrder) {
  std::vector<std::string> sent;
  for (int i = 0; i < 6; ++i)
    sent.push_back(Frame_Bytes(static_cast<unsigned short>(50 + i), std::string(2000, 'a' + i)));
  std::vector<std::string> got;
  std::size_t next = 0;
  // Each round retries the waiting frame with Cut(), feeds what fits and then takes one message,
  // which makes room for the next retry. The limit of 100 rounds turns a stall into a failed
  // comparison instead of an endless loop.
  for (int rounds = 0; rounds < 100 && got.size() < sent.size(); ++rounds) {
    // Feed as much of the stream as the accumulation buffer takes.
    NT_Receiver::Status st = rx.Cut();
    if (st == NT_Receiver::Status::QUEUE_FULL) {
      EXPECT_GT(rx.Get_Waiting_Frame_Size(), queue.Get_Free_Space());
    }
    while (next < sent.size() && st != NT_Receiver::Status::QUEUE_FULL &&
           rx.Get_Free_Size() >= static_cast<int>(sent[next].size())) {
      // The index advances even when the result is QUEUE_FULL, because the bytes are already in
      // the accumulation buffer. Feeding them again would duplicate the frame.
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

// The order of calls matters: the seed message is fed before Set_Seed and passes as it is, while
// frames fed afterwards are decoded. Three frames of different lengths follow, so a wrong roll
// after one would garble the next.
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
  // The payloads give spans of 2, 3, 32 and 68 bytes: shorter than the key, equal to it, and long
  // enough to run through it more than twice.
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
    // The expected key is computed from f after scrambling. Rolling from the plain bytes would
    // give a different key and fail here.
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
  // The span is just the two type bytes, so i % 2 selects f[2] for even key positions and f[3] for
  // odd ones.
  for (int i = 0; i < NT_KEY_SIZE; ++i) EXPECT_EQ(key[i], i % 2 == 0 ? 0xAA : 0xBB) << i;
}

}  // namespace
