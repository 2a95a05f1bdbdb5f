// The OX room codecs' own rules beyond the tables of Message_Codecs_test: the
// leaver's tail of PT_SC_ROOM_OUT, counts the payload cannot hold, and
// sub-kinds of PT_SC_QUIZ without fields.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "net/PN_Packet.h"
#include "net/messages/Room_Codecs.h"

namespace {

// Builds a leave frame with result 0, seat 6 and the given number of bytes after them. Whole
// fields go in first, in wire order.
PN_Packet room_out_frame(int extra_bytes) {
  PN_Packet p(PT_SC_ROOM_OUT);
  p << static_cast<uint8_t>(0) << static_cast<int32_t>(6);
  const int32_t hearts = 4;
  const float gift = 10.0f, refill = 20.0f;
  if (extra_bytes >= 4) p << hearts;
  if (extra_bytes >= 8) p << gift;
  if (extra_bytes >= 12) p << refill;
  // Integer division finds where the whole fields end: 11 extra bytes give hearts and gift (8
  // bytes) and then three zero bytes, while 12 leave nothing to pad.
  for (int i = (extra_bytes / 4) * 4; i < extra_bytes; ++i) p << static_cast<uint8_t>(0);
  return p;
}

TEST(Room_Codecs, RoomOutTailIsWholeOrAbsent) {
  struct Case {
    int extra;
    bool decodes;
    bool own;
  };
  // The tail is 4 + 4 + 4 bytes, so 0 and 12 are the two accepted lengths. 4 and 8 end neatly
  // between fields and must still be refused.
  for (const Case c : {Case{0, true, false}, Case{2, false, false}, Case{4, false, false}, Case{8, false, false},
                       Case{11, false, false}, Case{12, true, true}}) {
    SCOPED_TRACE(c.extra);
    PN_Packet p = room_out_frame(c.extra);
    Msg_SC_Room_Out m;
    // A seat no frame here sends, so a decoder that wrote before it refused would be caught.
    m.m_Seat = -5;
    ASSERT_EQ(m.Decode(p), c.decodes);
    if (!c.decodes) {
      EXPECT_EQ(m.m_Seat, -5) << "a refused message changes nothing";
      continue;
    }
    EXPECT_EQ(m.m_Seat, 6);
    EXPECT_EQ(m.m_Own_Tail, c.own);
    if (c.own) {
      EXPECT_EQ(m.m_Hearts, 4);
      EXPECT_FLOAT_EQ(m.m_Heart_Gift_Time, 10.0f);
      EXPECT_FLOAT_EQ(m.m_Heart_Time, 20.0f);
    }
  }
}

TEST(Room_Codecs, ACountThePayloadCannotHoldIsRefused) {
  struct Case {
    unsigned short type;
    int32_t count;
    int entry_bytes;  // bytes of one entry actually sent, twice
  };
  // Two whole rows follow whatever the count says. The count of 3 is the tight case: 18 bytes are
  // needed and 12 are there, so two rows can be read before the third fails, and they must not
  // stay in the list.
  for (const Case c : {Case{PT_SC_ROOM_LIST, 1000000, 6}, Case{PT_SC_ROOM_LIST, 3, 6},
                       Case{PT_SC_INVITE_LIST, 70000, 9}, Case{PT_SC_ROOM_LIST, -1, 6}}) {
    SCOPED_TRACE(c.count);
    PN_Packet p(c.type);
    p << static_cast<uint8_t>(0) << c.count;
    for (int e = 0; e < 2; ++e) {
      if (c.type == PT_SC_INVITE_LIST) {
        p << static_cast<int32_t>(1) << "ab" << static_cast<uint8_t>(0) << static_cast<uint8_t>(0)
          << static_cast<uint8_t>(0) << static_cast<uint16_t>(0);
      } else {
        p << static_cast<uint8_t>(1) << static_cast<int32_t>(9) << static_cast<uint8_t>(2);
      }
    }
    if (c.type == PT_SC_INVITE_LIST) {
      Msg_SC_Invite_List m;
      EXPECT_FALSE(m.Decode(p));
      EXPECT_TRUE(m.m_Rows.empty());
    } else {
      Msg_SC_Room_List m;
      EXPECT_FALSE(m.Decode(p));
      EXPECT_TRUE(m.m_Rooms.empty());
    }
  }
}

TEST(Room_Codecs, QuizSubKindsWithoutFieldsDecodeFromTheSubKindAlone) {
  // 7 and 255 stand for sub-kinds the codec does not know: they decode and keep their number.
  for (const uint8_t kind : {WIRE_QUIZ_WAITING, uint8_t{7}, uint8_t{255}}) {
    PN_Packet p(PT_SC_QUIZ);
    p << static_cast<uint8_t>(0) << kind;
    Msg_SC_Quiz m;
    ASSERT_TRUE(m.Decode(p)) << int(kind);
    EXPECT_EQ(m.m_Kind, kind);
  }
  // The counterpart: a sub-kind that does have fields is refused when the frame stops after it.
  PN_Packet question(PT_SC_QUIZ);
  question << static_cast<uint8_t>(0) << WIRE_QUIZ_QUESTION;
  Msg_SC_Quiz m;
  EXPECT_FALSE(m.Decode(question)) << "a question needs its text, category and answer";
}

}  // namespace
