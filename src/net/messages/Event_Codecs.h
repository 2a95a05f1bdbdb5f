// Event_Codecs: the lobby's event family: the store-review reward and the
// coupon codes. The daily attendance reward needs no message of its own: the
// login reply carries it (Msg_SC_Login's event values).
//
// Client messages begin with the key byte (m_Key, g_byKey of the sender);
// server messages begin with the result byte. Fields that only some results
// carry are read and written only with those results.
#pragma once

#include <cstdint>

#include "net/Packet_Types.h"
#include "net/messages/Message_Shapes.h"
#include "net/messages/Wire.h"

inline constexpr int WIRE_COUPON_DIGITS = 8;

// PT_CS_REVIEW (94): key byte only (the player wrote a store review).
using Msg_CS_Review = Msg_CS_Key_Only<PT_CS_REVIEW>;

// PT_SC_REVIEW (95): result; with result 0 the player's jewels after the reward.
struct Msg_SC_Review : Wire_Message<Msg_SC_Review> {
  static constexpr unsigned short kType = PT_SC_REVIEW;
  uint8_t m_Result = 0;  // 0 rewarded, 1 already rewarded or no reward offered
  int32_t m_Jewels = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result);
    if (m_Result != 0) return;
    io(m_Jewels);
  }
};

// PT_CS_COUPON (96): key, the 8 ASCII digits of the code in entry order.
struct Msg_CS_Coupon : Wire_Message<Msg_CS_Coupon> {
  static constexpr unsigned short kType = PT_CS_COUPON;
  uint8_t m_Key = 0;
  uint8_t m_Code[WIRE_COUPON_DIGITS] = {};
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Code);
  }
};

// Results of PT_SC_COUPON.
enum Coupon_Result : uint8_t {
  COUPON_OK = 0,
  COUPON_UNKNOWN = 1,    // no such code, or it was disabled
  COUPON_USED = 2,       // this player has used the code already
  COUPON_TOO_MANY = 3,   // too many tries in the last hour
  COUPON_BAD_INPUT = 4,  // not 8 ASCII digits
};

// PT_SC_COUPON (97): result; with result 0 the player's jewels and money
// after the reward, then the reward's jewels and money.
struct Msg_SC_Coupon : Wire_Message<Msg_SC_Coupon> {
  static constexpr unsigned short kType = PT_SC_COUPON;
  uint8_t m_Result = 0;
  int32_t m_Jewels = 0;
  int32_t m_Money = 0;
  int32_t m_Reward_Jewels = 0;
  int32_t m_Reward_Money = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result);
    if (m_Result != COUPON_OK) return;
    io(m_Jewels, m_Money, m_Reward_Jewels, m_Reward_Money);
  }
};

using Event_Codecs = Wire_Types<Msg_CS_Review, Msg_SC_Review, Msg_CS_Coupon, Msg_SC_Coupon>;
