/*
 * Checks a packet that lives in one 8192-byte frame: a 4-byte header, holding a little-endian
 * 16-bit length and then a 16-bit type, followed by up to 8188 payload bytes. Inserts append to
 * the payload and raise the header length, while extracts move a separate read cursor that the
 * header length limits. A value that does not fit, or is not fully there, is refused whole and
 * leaves the packet and the destination as they were. Several tests fill or copy the frame through
 * its raw bytes, so the header, the written count and the zeroed tail must agree however the bytes
 * arrived.
 */
#include "net/PN_Packet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Packets are 8 KiB; the heap keeps the test frames small.
std::unique_ptr<PN_Packet> New_Packet(unsigned short type = 0) { return std::make_unique<PN_Packet>(type); }

// The explicit length keeps zero bytes in the string, which building from a C string would cut
// short. It trusts the header, so call it with a length of at most 8188; a larger one would read
// past the frame.
std::string Payload(const PN_Packet& p) { return std::string(p.Get_Buffer() + PN_Packet::kHeaderSize, p.Get_Length()); }

TEST(PN_Packet, FreshPacketIsEmptyWithCursorsAtPayloadStart) {
  auto p = New_Packet();
  EXPECT_EQ(p->Get_Length(), 0);
  EXPECT_EQ(p->Get_Type(), 0);
  EXPECT_EQ(p->Get_Written(), 0);
  EXPECT_EQ(p->Get_Read_Offset(), 0);
  // An empty packet still has its header, so the frame size is payload length plus 4.
  EXPECT_EQ(p->Get_Frame_Size(), 4);
  for (int i = 0; i < PN_Packet::kFrameSize; ++i) ASSERT_EQ(p->Get_Buffer()[i], 0) << i;

  auto typed = New_Packet(0x1234);
  EXPECT_EQ(typed->Get_Type(), 0x1234);
  EXPECT_EQ(typed->Get_Length(), 0);
  EXPECT_EQ(static_cast<unsigned char>(typed->Get_Buffer()[2]), 0x34);  // little-endian header
  EXPECT_EQ(static_cast<unsigned char>(typed->Get_Buffer()[3]), 0x12);
}

struct Insert_Case {
  const char* name;
  // The nested-packet case captures a local by reference, so these callbacks must run while that
  // local is alive.
  std::function<void(PN_Packet&)> insert;
  std::string wire;  // exact payload bytes
};

// Takes ints so that values such as 0xFE can be listed directly; in a braced list of char they
// would be a narrowing error where char is signed.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v));
  return s;
}

TEST(PN_Packet, EveryValueTypeHasItsWireSizeAndLittleEndianImage) {
  // A nested packet carries its type and length as 32-bit values, not as the 16-bit header fields.
  // Type 0x0207 and length 10 therefore become 07 02 00 00 0A 00 00 00, followed by the ten
  // payload bytes.
  auto inner10 = [] {
    auto q = std::make_unique<PN_Packet>(0x0207);
    const char ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    q->WriteData(ten, 10);
    return q;
  }();
  // Text includes its terminator, so "abc" takes 4 bytes and empty text takes 1. A wide unit takes
  // 4 bytes: U+1F600 is 00 F6 01 00, followed by a zero unit of 4 bytes.
  const std::vector<Insert_Case> cases = {
      {"text of three", [](PN_Packet& p) { p << "abc"; }, Bytes({'a', 'b', 'c', 0})},
      {"empty text", [](PN_Packet& p) { p << ""; }, Bytes({0})},
      {"wide text of three", [](PN_Packet& p) { p << L"ab\u00e9"; },
       Bytes({'a', 0, 0, 0, 'b', 0, 0, 0, 0xe9, 0, 0, 0, 0, 0, 0, 0})},
      {"wide text beyond 16 bits", [](PN_Packet& p) { p << L"\U0001F600"; }, Bytes({0x00, 0xF6, 0x01, 0, 0, 0, 0, 0})},
      {"bool true", [](PN_Packet& p) { p << true; }, Bytes({1})},
      {"bool false", [](PN_Packet& p) { p << false; }, Bytes({0})},
      {"unsigned char", [](PN_Packet& p) { p << static_cast<unsigned char>(0xAB); }, Bytes({0xAB})},
      {"short", [](PN_Packet& p) { p << static_cast<short>(-2); }, Bytes({0xFE, 0xFF})},
      {"unsigned short", [](PN_Packet& p) { p << static_cast<unsigned short>(0x1234); }, Bytes({0x34, 0x12})},
      {"int", [](PN_Packet& p) { p << -2; }, Bytes({0xFE, 0xFF, 0xFF, 0xFF})},
      {"int big", [](PN_Packet& p) { p << 0x12345678; }, Bytes({0x78, 0x56, 0x34, 0x12})},
      {"long is 32-bit", [](PN_Packet& p) { p << -3L; }, Bytes({0xFD, 0xFF, 0xFF, 0xFF})},
      {"unsigned long is 32-bit", [](PN_Packet& p) { p << 0x89ABCDEFUL; }, Bytes({0xEF, 0xCD, 0xAB, 0x89})},
      {"float", [](PN_Packet& p) { p << 1.0f; }, Bytes({0x00, 0x00, 0x80, 0x3F})},
      {"nested packet of 10", [&](PN_Packet& p) { p << *inner10; },
       Bytes({0x07, 0x02, 0, 0, 10, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})},
      {"nested empty packet", [](PN_Packet& p) { p << PN_Packet(9); }, Bytes({9, 0, 0, 0, 0, 0, 0, 0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A type other than zero shows that an insert changes the length field without touching the
    // type beside it.
    auto p = New_Packet(5);
    c.insert(*p);
    EXPECT_EQ(p->Get_Length(), c.wire.size());
    EXPECT_EQ(p->Get_Written(), static_cast<int>(c.wire.size()));
    EXPECT_EQ(Payload(*p), c.wire);
    EXPECT_EQ(p->Get_Type(), 5);
  }
}

TEST(PN_Packet, ValuesComeBackInWireOrder) {
  auto p = New_Packet(7);
  *p << static_cast<unsigned char>(200) << true << static_cast<short>(-300) << static_cast<unsigned short>(60000)
     << -123456 << -7L << 4000000000UL << 2.5f << "hello" << L"w\u00f6rld";
  // Passing the raw frame to a second packet means the reader knows just what the header and
  // payload carry, not the writer's own state.
  auto q = std::make_unique<PN_Packet>();
  q->CopyToBuffer(p->Get_Buffer(), p->Get_Frame_Size());

  unsigned char uc = 0;
  bool b = false;
  short s = 0;
  unsigned short us = 0;
  int i = 0;
  // Four wire bytes have to widen by the signedness of the destination where long is 64-bit: -7
  // needs sign extension, while 4000000000 is above the signed 32-bit range and must not turn
  // negative.
  long l = 0;
  unsigned long ul = 0;
  float f = 0;
  char text[16] = "";
  wchar_t wide[16] = L"";
  *q >> uc >> b >> s >> us >> i >> l >> ul >> f >> text >> wide;
  EXPECT_EQ(uc, 200);
  EXPECT_TRUE(b);
  EXPECT_EQ(s, -300);
  EXPECT_EQ(us, 60000);
  EXPECT_EQ(i, -123456);
  EXPECT_EQ(l, -7L);
  EXPECT_EQ(ul, 4000000000UL);
  EXPECT_EQ(f, 2.5f);
  EXPECT_STREQ(text, "hello");
  EXPECT_STREQ(wide, L"w\u00f6rld");
  // The ten values take 52 bytes: 6 for the small ones, 16 for the four 32-bit ones, 6 for "hello"
  // and 24 for the wide text. Zero remaining shows that the reads consumed the same sizes the
  // writes produced.
  EXPECT_EQ(q->Get_Remaining(), 0);
}

TEST(PN_Packet, PayloadFillsTo8188AndTheNextWriteIsDroppedWhole) {
  auto p = New_Packet(1);
  // 8185 bytes leave room for 3, too few for an int but just enough for "ab" and its NUL.
  std::vector<char> fill(PN_Packet::kMaxPayload - 3, 'x');
  p->WriteData(fill.data(), static_cast<int>(fill.size()));
  *p << 7;  // needs 4, only 3 left: dropped whole
  EXPECT_EQ(p->Get_Length(), PN_Packet::kMaxPayload - 3);
  *p << "ab";  // exactly 3
  EXPECT_EQ(p->Get_Length(), PN_Packet::kMaxPayload);
  *p << static_cast<unsigned char>(1);
  EXPECT_EQ(p->Get_Length(), 8188);
  EXPECT_EQ(p->Get_Written(), 8188);
  *p << "";
  *p << L"";
  *p << PN_Packet(3);
  // On a full frame even the smallest forms are refused: empty text needs 1 byte, empty wide text
  // 4 and an empty nested packet 8.
  EXPECT_EQ(p->Get_Length(), 8188);

  auto q = New_Packet(1);
  std::vector<char> all(PN_Packet::kMaxPayload + 1, 'y');
  q->WriteData(all.data(), static_cast<int>(all.size()));  // one more than fits
  EXPECT_EQ(q->Get_Length(), 0);
  // A negative size must be turned away before it is used as a copy length, where it would convert
  // to a huge unsigned count.
  q->WriteData(all.data(), -1);
  EXPECT_EQ(q->Get_Length(), 0);
  *q << std::string(9000, 'z').c_str();  // text longer than a frame
  EXPECT_EQ(q->Get_Length(), 0);
}

TEST(PN_Packet, FailedReadKeepsDestinationAndCursorAndLaterShorterReadSucceeds) {
  auto p = New_Packet(2);
  *p << static_cast<unsigned char>(9) << static_cast<unsigned char>(8);
  int big = 77;
  *p >> big;
  EXPECT_EQ(big, 77);
  // The cursor stays put after the failed 4-byte read, which is why the two bytes can still be
  // read one at a time below.
  EXPECT_EQ(p->Get_Read_Offset(), 0);
  float f = 1.5f;
  long l = 5;
  unsigned long ul = 6;
  *p >> f >> l >> ul;
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(l, 5);
  EXPECT_EQ(ul, 6u);
  unsigned char c = 0;
  *p >> c;
  EXPECT_EQ(c, 9);
  short s = 3;
  *p >> s;  // one byte left
  EXPECT_EQ(s, 3);
  *p >> c;
  EXPECT_EQ(c, 8);
  bool b = true;
  *p >> b;  // nothing left
  EXPECT_TRUE(b);
  char buf[4] = "old";
  p->ReadData(buf, 1);
  EXPECT_STREQ(buf, "old");
}

TEST(PN_Packet, ReadsStopAtTheHeaderLengthNotTheFrameEnd) {
  // The header gives length 2 and type 1, so just 'a' and 'b' count as payload. The bytes after
  // them are in the buffer and would satisfy an int or text read if the reader looked at the frame
  // instead of the header.
  char frame[12] = {2, 0, 1, 0, 'a', 'b', 'c', 0, 5, 5, 5, 5};
  auto p = New_Packet();
  p->CopyToBuffer(frame, sizeof frame);  // header says 2 payload bytes
  int v = -1;
  *p >> v;
  EXPECT_EQ(v, -1);
  char text[8] = "keep";
  *p >> text;  // its NUL lies outside the payload
  EXPECT_STREQ(text, "keep");
  EXPECT_EQ(p->Get_Read_Offset(), 0);
  short s = 0;
  *p >> s;
  // Little-endian order makes the first byte the low one: 0x61 and 0x62 give 0x6261.
  EXPECT_EQ(s, 'a' | ('b' << 8));
}

TEST(PN_Packet, CopyToBufferClampsAndSetsTheWrittenCount) {
  struct Case {
    int len;
    // The written count is the length clamped to 0..8192, less the 4 header bytes and never below
    // zero: 10 gives 6, while 2 does not even cover the header and gives 0.
    int expect_written;
  } cases[] = {{10000, 8188}, {8192, 8188}, {4, 0}, {10, 6}, {2, 0}, {0, 0}, {-5, 0}};
  std::vector<char> src(10000, 0);
  // The step of 7 makes neighbouring bytes differ, so a copy shifted by one position would be
  // noticed.
  for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<char>(i * 7 + 1);
  src[0] = static_cast<char>(0xFC);  // length 8188
  src[1] = 0x1F;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.len);
    auto p = New_Packet();
    *p << "stale";
    p->CopyToBuffer(src.data(), c.len);
    EXPECT_EQ(p->Get_Written(), c.expect_written);
    EXPECT_EQ(p->Get_Read_Offset(), 0);
    const int copied = std::max(0, std::min(c.len, 8192));
    for (int i = 0; i < PN_Packet::kFrameSize; ++i) {
      // Bytes past the copied part must be zero, which also proves that the earlier "stale" text
      // is gone, even for lengths of zero or less.
      ASSERT_EQ(p->Get_Buffer()[i], i < copied ? src[i] : 0) << i;
    }
  }
}

TEST(PN_Packet, CopyToBufferShowsTheFrameHeaderAndReadsFromTheFirstPayloadByte) {
  auto src = New_Packet(0x55);
  *src << static_cast<unsigned char>(0) << 42;
  auto p = New_Packet();
  p->CopyToBuffer(src->Get_Buffer(), src->Get_Frame_Size());
  EXPECT_EQ(p->Get_Type(), 0x55);
  EXPECT_EQ(p->Get_Length(), 5);
  unsigned char result = 9;
  int v = 0;
  *p >> result >> v;
  EXPECT_EQ(result, 0);
  EXPECT_EQ(v, 42);
  // Appending after a copy follows the copied payload instead of overwriting it.
  *p << static_cast<unsigned char>(7);
  EXPECT_EQ(p->Get_Length(), 6);
  // The copied payload is 5 bytes, so the appended byte lands at 4 + 5 = 9. The 42 starts at
  // offset 5, after the header and the leading zero byte.
  EXPECT_EQ(p->Get_Buffer()[9], 7);
  EXPECT_EQ(p->Get_Buffer()[5], 42);
}

TEST(PN_Packet, ReUseStartsExtractionAgainAtTheFirstPayloadByte) {
  auto p = New_Packet(3);
  *p << 11 << 22;
  int a = 0, b = 0;
  *p >> a >> b;
  p->ReUse();
  int again = 0;
  *p >> again;
  // Rewinding moves the read cursor alone; the payload, length and type stay, so the first int is
  // read again.
  EXPECT_EQ(again, 11);
  EXPECT_EQ(p->Get_Length(), 8);
  EXPECT_EQ(p->Get_Type(), 3);
}

TEST(PN_Packet, CopyAndAssignmentGiveAnEqualPacketReadFromTheStart) {
  auto src = New_Packet(12);
  *src << 1 << "two";
  int skip = 0;
  *src >> skip;  // the source's cursor does not travel with the copy

  auto copy = std::make_unique<PN_Packet>(*src);
  auto assigned = New_Packet(99);
  *assigned << "something longer than the source payload";
  *assigned = *src;
  for (PN_Packet* p : {copy.get(), assigned.get()}) {
    EXPECT_EQ(p->Get_Type(), 12);
    EXPECT_EQ(p->Get_Length(), 8);
    EXPECT_EQ(p->Get_Written(), 8);
    // Comparing the whole frame, not just the 8 payload bytes, catches leftovers of the longer
    // text that the assigned packet held before.
    EXPECT_EQ(std::memcmp(p->Get_Buffer(), src->Get_Buffer(), PN_Packet::kFrameSize), 0);
    int one = 0;
    char two[8] = "";
    *p >> one >> two;
    EXPECT_EQ(one, 1);
    EXPECT_STREQ(two, "two");
  }
  *assigned = *assigned;  // self-assignment keeps the packet
  EXPECT_EQ(assigned->Get_Length(), 8);
}

TEST(PN_Packet, TextExtractionTruncatesToCapacityAndSkipsTheWholeWireText) {
  struct Case {
    const char* wire;
    std::size_t capacity;
    // One place of the capacity goes to the NUL: capacity 4 keeps three characters, and capacity 1
    // leaves an empty string.
    const char* expect;
  } cases[] = {
      {"abcdef", 4, "abc"}, {"abc", 4, "abc"}, {"abcd", 4, "abc"}, {"", 4, ""}, {"abc", 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wire);
    auto p = New_Packet();
    *p << c.wire << 0x01020304;
    char dst[8];
    std::memset(dst, '#', sizeof dst);
    p->Read_Text(dst, c.capacity);
    EXPECT_STREQ(dst, c.expect);
    for (std::size_t i = c.capacity; i < sizeof dst; ++i) EXPECT_EQ(dst[i], '#') << "wrote past capacity at " << i;
    int after = 0;
    *p >> after;
    // The int is found just if the cursor passed the full wire text, not the truncated copy. For
    // "abcdef" it starts 7 payload bytes in, though 3 characters were kept.
    EXPECT_EQ(after, 0x01020304);
  }
  // Capacity 0 copies nothing but still skips.
  auto p = New_Packet();
  *p << "xyz" << static_cast<unsigned char>(5);
  char none = '#';
  p->Read_Text(&none, 0);
  EXPECT_EQ(none, '#');
  unsigned char five = 0;
  *p >> five;
  EXPECT_EQ(five, 5);
  // A fixed array takes its own size as the capacity.
  auto q = New_Packet();
  *q << "0123456789";
  char small[4] = "";
  *q >> small;
  EXPECT_STREQ(small, "012");
}

TEST(PN_Packet, WideTextTruncatesAndNeedsItsZeroUnitInsideThePayload) {
  auto p = New_Packet();
  *p << L"abcdef" << 9;
  wchar_t dst[4];
  *p >> dst;
  // The capacity is counted in units, not bytes: four units hold three letters and the zero unit,
  // while the cursor still skips all seven wire units.
  EXPECT_STREQ(dst, L"abc");
  int after = 0;
  *p >> after;
  EXPECT_EQ(after, 9);

  // Units without a terminating zero unit are not extracted.
  char frame[4 + 8] = {8, 0, 0, 0, 'a', 0, 0, 0, 'b', 0, 0, 0};
  auto q = New_Packet();
  q->CopyToBuffer(frame, sizeof frame);
  wchar_t keep[4] = L"k";
  *q >> keep;
  EXPECT_STREQ(keep, L"k");
  EXPECT_EQ(q->Get_Read_Offset(), 0);
}

TEST(PN_Packet, NestedPacketRoundTripsAndABadInnerLengthIsRefused) {
  auto inner = New_Packet(0x0A0B);
  *inner << 5 << "in";
  auto outer = New_Packet(1);
  *outer << static_cast<unsigned char>(0) << *inner << 77;
  // One result byte, 8 bytes of nested type and length, 7 bytes of inner payload (an int and "in"
  // with its NUL), then the 4-byte tail.
  EXPECT_EQ(outer->Get_Length(), 1 + 8 + 7 + 4);

  unsigned char r = 1;
  auto got = New_Packet();
  int tail = 0;
  *outer >> r >> *got >> tail;
  EXPECT_EQ(got->Get_Type(), 0x0A0B);
  EXPECT_EQ(got->Get_Length(), 7);
  int five = 0;
  char in[4] = "";
  *got >> five >> in;
  EXPECT_EQ(five, 5);
  EXPECT_STREQ(in, "in");
  EXPECT_EQ(tail, 77);

  // An inner length beyond the payload: nothing extracted, cursor kept.
  auto bad = New_Packet(1);
  *bad << 0x0102u << 0xFFFFFFF0u << 1 << 2;
  // The claimed inner length is 0xFFFFFFF0 with 8 bytes behind it. Read as a signed int it would
  // be -16 and pass a plain upper-bound test, so the check has to refuse that reading too.
  auto target = New_Packet(3);
  *bad >> *target;
  EXPECT_EQ(target->Get_Type(), 3);
  EXPECT_EQ(target->Get_Length(), 0);
  // The nested type was readable, yet it is not consumed either; the extract either takes the
  // whole packet or nothing.
  EXPECT_EQ(bad->Get_Read_Offset(), 0);

  // The type travels as 32 bits; only its low 16 bits reach the header.
  auto wide_type = New_Packet(1);
  *wide_type << 0x00120034u << 0u;
  *wide_type >> *target;
  EXPECT_EQ(target->Get_Type(), 0x0034);
}

TEST(PN_Packet, NestingAPacketIntoItselfCopiesItsOldPayload) {
  auto p = New_Packet(4);
  *p << 1;
  *p << *p;
  // The nested length has to be the 4 bytes present before the insert. Source and destination
  // share one buffer, so a length taken after appending began would describe the growing packet.
  EXPECT_EQ(p->Get_Length(), 4 + 8 + 4);
  int one = 0;
  auto inner = New_Packet();
  *p >> one >> *inner;
  int again = 0;
  *inner >> again;
  EXPECT_EQ(again, 1);
}

TEST(PN_Packet, ClearZeroesEverythingThatWasWritten) {
  auto p = New_Packet(8);
  std::vector<char> fill(8188, 'q');
  p->WriteData(fill.data(), 8188);
  p->Clear();
  EXPECT_EQ(p->Get_Length(), 0);
  EXPECT_EQ(p->Get_Type(), 0);
  for (int i = 0; i < PN_Packet::kFrameSize; ++i) ASSERT_EQ(p->Get_Buffer()[i], 0) << i;
  // A received header claiming more than was copied reads zeros, not stale bytes.
  p->WriteData(fill.data(), 100);
  // Claims 50 payload bytes but brings none, so reads reach the area where the 100 fill bytes
  // were; the copy must have zeroed it.
  char header[4] = {50, 0, 1, 0};
  p->CopyToBuffer(header, 4);
  int v = -1;
  *p >> v;
  EXPECT_EQ(v, 0);
}

// Frames built or patched through Get_Buffer() (as the connection does when it
// scrambles or fills a frame in place) never pass through WriteData.
void Fill_Raw(PN_Packet& p, unsigned short length, char first) {
  char* b = p.Get_Buffer();
  b[0] = static_cast<char>(length & 0xFF);
  b[1] = static_cast<char>(length >> 8);
  b[2] = 7;
  b[3] = 0;
  // The length must not exceed 8188, since nothing here stops the loop at the frame end.
  for (int i = 0; i < length; ++i) b[PN_Packet::kHeaderSize + i] = static_cast<char>(first + i);
}

TEST(PN_Packet, RawWritesThroughTheBufferSurviveCopiesAndAreZeroedByClear) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<PN_Packet>(const PN_Packet&)> make;
  };
  const std::vector<Case> cases = {
      {"copy", [](const PN_Packet& src) { return std::make_unique<PN_Packet>(src); }},
      {"assign to fresh",
       [](const PN_Packet& src) {
         auto p = New_Packet();
         *p = src;
         return p;
       }},
      {"assign over a longer packet",
       [](const PN_Packet& src) {
         auto p = New_Packet(3);
         // 300 old bytes against 10 new ones: the assignment must also wipe the 290 bytes beyond
         // the new payload.
         std::vector<char> fill(300, 'z');
         p->WriteData(fill.data(), 300);
         *p = src;
         return p;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto src = New_Packet();
    Fill_Raw(*src, 10, 'a');
    auto p = c.make(*src);
    EXPECT_EQ(p->Get_Length(), 10);
    EXPECT_EQ(p->Get_Type(), 7);
    EXPECT_EQ(std::memcmp(p->Get_Buffer(), src->Get_Buffer(), PN_Packet::kFrameSize), 0);
    EXPECT_EQ(Payload(*p), "abcdefghij");
    EXPECT_EQ(p->Get_Remaining(), 10);

    // The copy's raw bytes are as much its own as written ones: Clear drops them.
    p->Clear();
    // Raw bytes were not counted by a write, so a clear that relied on that count alone would
    // leave them behind.
    for (int i = 0; i < PN_Packet::kFrameSize; ++i) ASSERT_EQ(p->Get_Buffer()[i], 0) << i;
  }
}

TEST(PN_Packet, ClearZeroesRawWritesSoALaterHeaderReadsZeros) {
  auto p = New_Packet();
  Fill_Raw(*p, 10, 'a');
  p->Clear();
  for (int i = 0; i < PN_Packet::kFrameSize; ++i) ASSERT_EQ(p->Get_Buffer()[i], 0) << i;
  // Copy of a Cleared packet patched raw again, then Cleared twice in a row.
  Fill_Raw(*p, 200, 'A');
  PN_Packet copy(*p);
  copy.Clear();
  copy.Clear();
  for (int i = 0; i < PN_Packet::kFrameSize; ++i) ASSERT_EQ(copy.Get_Buffer()[i], 0) << i;
  // A received header claiming more than was copied shows zeros, not the raw bytes.
  char header[4] = {10, 0, 1, 0};
  p->CopyToBuffer(header, 4);
  // This packet still holds its 200 raw bytes, since the clears above ran on the copy. The zeros
  // must therefore come from the buffer copy itself.
  EXPECT_EQ(Payload(*p), std::string(10, '\0'));
}

TEST(PN_Packet, RemainingIsBoundedByTheFrameWhateverTheHeaderClaims) {
  struct Case {
    unsigned short length;
    int skip;  // bytes read first
    int remaining;
  };
  // The expected value is the smaller of the claimed length and 8188, less the bytes already read:
  // a claim of 0xFFFF after reading 8 leaves 8180.
  const Case cases[] = {
      {0, 0, 0},
      {10, 4, 6},
      {PN_Packet::kMaxPayload, 0, PN_Packet::kMaxPayload},
      {PN_Packet::kMaxPayload + 1, 0, PN_Packet::kMaxPayload},
      {0xFFFF, 0, PN_Packet::kMaxPayload},
      {0xFFFF, 8, PN_Packet::kMaxPayload - 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    auto p = New_Packet();
    char* b = p->Get_Buffer();
    b[0] = static_cast<char>(c.length & 0xFF);
    b[1] = static_cast<char>(c.length >> 8);
    // The extra element keeps the vector from being empty when nothing is skipped, so its data
    // pointer refers to real storage.
    std::vector<char> skipped(static_cast<std::size_t>(c.skip) + 1);
    p->ReadData(skipped.data(), c.skip);
    EXPECT_EQ(p->Get_Remaining(), c.remaining);
  }
}

}  // namespace
