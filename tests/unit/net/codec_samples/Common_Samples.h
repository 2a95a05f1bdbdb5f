// Sample messages of the common family for the codec tables: one or more per
// message, covering each variant (flags, sub-codes, empty and full lists).
#pragma once

#include <type_traits>
#include <vector>

#include "net/messages/Common_Codecs.h"

inline std::vector<Msg_SC_Connect> Codec_Samples(std::type_identity<Msg_SC_Connect>) {
  Msg_SC_Connect plain;
  Msg_SC_Connect keyed;
  keyed.m_Key_Flag = 1;
  for (int i = 0; i < WIRE_KEY_SEED_SIZE; ++i) keyed.m_Seed[i] = static_cast<uint8_t>(i * 7 + 1);
  return {plain, keyed};
}

inline std::vector<Msg_CS_Alive> Codec_Samples(std::type_identity<Msg_CS_Alive>) {
  Msg_CS_Alive m;
  m.m_Key = 0x5a;
  return {m};
}

inline std::vector<Msg_CS_Heart_Time> Codec_Samples(std::type_identity<Msg_CS_Heart_Time>) {
  Msg_CS_Heart_Time m;
  m.m_Key = 3;
  return {m};
}

inline std::vector<Msg_SC_Heart_Time> Codec_Samples(std::type_identity<Msg_SC_Heart_Time>) {
  Msg_SC_Heart_Time m;
  m.m_Hearts = 4;
  m.m_Seconds = 299.5f;
  return {m};
}
