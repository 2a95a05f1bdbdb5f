// Sample messages of the event family for the codec tables: the review
// reward given and refused, a coupon code, each coupon answer.
#pragma once

#include <type_traits>
#include <vector>

#include "net/messages/Event_Codecs.h"
#include "unit/net/codec_samples/Shape_Samples.h"

inline std::vector<Msg_SC_Review> Codec_Samples(std::type_identity<Msg_SC_Review>) {
  Msg_SC_Review given;
  given.m_Jewels = 45;
  Msg_SC_Review refused;
  refused.m_Result = 1;
  return {given, refused};
}

inline std::vector<Msg_CS_Coupon> Codec_Samples(std::type_identity<Msg_CS_Coupon>) {
  Msg_CS_Coupon m;
  m.m_Key = 0x21;
  const char digits[] = "12345678";
  for (int i = 0; i < WIRE_COUPON_DIGITS; ++i) m.m_Code[i] = static_cast<uint8_t>(digits[i]);
  return {m};
}

inline std::vector<Msg_SC_Coupon> Codec_Samples(std::type_identity<Msg_SC_Coupon>) {
  Msg_SC_Coupon jewels;
  jewels.m_Jewels = 62;
  jewels.m_Money = 3400;
  jewels.m_Reward_Jewels = 50;
  Msg_SC_Coupon money;
  money.m_Jewels = 12;
  money.m_Money = 8400;
  money.m_Reward_Money = 5000;
  Msg_SC_Coupon used;
  used.m_Result = COUPON_USED;
  Msg_SC_Coupon unknown;
  unknown.m_Result = COUPON_UNKNOWN;
  return {jewels, money, used, unknown};
}
