// Common_Codecs: the messages every screen shares (key seed, keep-alive,
// friend updates, heart timer, push token, logout).
//
// Client messages after the login begin with the key byte (m_Key, set from
// g_byKey by the sender); server messages begin with a result byte.
#pragma once

#include <cstdint>

#include "net/Packet_Types.h"
#include "net/messages/Wire.h"

inline constexpr int WIRE_KEY_SEED_SIZE = 32;
inline constexpr int WIRE_NICK_SIZE = 64;         // nickname fields, with the NUL
inline constexpr int WIRE_AVATAR_PARTS = 7;       // worn item bytes of an avatar
inline constexpr int WIRE_PUSH_TOKEN_SIZE = 8192; // the push token field, with the NUL

// PT_SC_CONNECT (4): result, int key flag, 32 seed bytes when the flag is 1.
struct Msg_SC_Connect : Wire_Message<Msg_SC_Connect> {
  static constexpr unsigned short kType = PT_SC_CONNECT;
  uint8_t m_Result = 0;
  int32_t m_Key_Flag = 0;
  uint8_t m_Seed[WIRE_KEY_SEED_SIZE] = {};  // only with flag 1
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Key_Flag);
    if (m_Key_Flag == 1) io(m_Seed);
  }
};

// PT_CS_ALIVE (12): key byte only.
struct Msg_CS_Alive : Wire_Message<Msg_CS_Alive> {
  static constexpr unsigned short kType = PT_CS_ALIVE;
  uint8_t m_Key = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key);
  }
};

// PT_CS_HEART_TIME (111): key byte only.
struct Msg_CS_Heart_Time : Wire_Message<Msg_CS_Heart_Time> {
  static constexpr unsigned short kType = PT_CS_HEART_TIME;
  uint8_t m_Key = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key);
  }
};

// PT_SC_HEART_TIME (112): result, int hearts, float seconds to the next heart.
struct Msg_SC_Heart_Time : Wire_Message<Msg_SC_Heart_Time> {
  static constexpr unsigned short kType = PT_SC_HEART_TIME;
  uint8_t m_Result = 0;
  int32_t m_Hearts = 0;
  float m_Seconds = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Hearts, m_Seconds);
  }
};

// The families' type lists are joined in All_Codecs.h.
using Common_Codecs = Wire_Types<Msg_SC_Connect, Msg_CS_Alive, Msg_CS_Heart_Time, Msg_SC_Heart_Time>;
