// Common_Codecs: the messages every screen shares (key seed, keep-alive,
// double login, friend updates, heart timer, push token, logout), and the
// friend entry that the login reply and the friend list carry.
//
// Client messages after the login begin with the key byte (m_Key, set from
// g_byKey by the sender); server messages begin with a result byte. The
// server messages without fields of their own (double login, alive check,
// logout) are only that byte; the client acts on their type and reads none.
#pragma once

#include <cstdint>

#include "net/Packet_Types.h"
#include "net/messages/Message_Shapes.h"
#include "net/messages/Wire.h"

inline constexpr int WIRE_KEY_SEED_SIZE = 32;
inline constexpr int WIRE_PUSH_TOKEN_SIZE = 8092;  // the push token field, with the NUL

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

using Msg_SC_Double_Login = Msg_SC_Result_Only<PT_SC_DOUBLE_LOGIN>;  // 11
using Msg_SC_Alive_Check = Msg_SC_Result_Only<PT_SC_ALIVE_CHECK>;    // 13
using Msg_SC_Logout = Msg_SC_Result_Only<PT_SC_LOGOUT>;              // 110

inline constexpr int32_t WIRE_CLIENT_PLATFORM = 2;  // the platform number of the push-token report

// PT_CS_PUSH_TOKEN (14): key byte, int platform (2), the token text.
struct Msg_CS_Push_Token : Wire_Message<Msg_CS_Push_Token> {
  static constexpr unsigned short kType = PT_CS_PUSH_TOKEN;
  uint8_t m_Key = 0;
  int32_t m_Platform = WIRE_CLIENT_PLATFORM;
  Wire_Text<WIRE_PUSH_TOKEN_SIZE> m_Token;  // a secret: wiped by whoever fills it
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Platform, m_Token);
  }
};

// Sub-codes of PT_SC_FRIEND_UPDATE.
enum Friend_Update_Code : uint8_t {
  FRIEND_UPDATE_ADD = 10,
  FRIEND_UPDATE_REMOVE = 20,
  FRIEND_UPDATE_STATE = 30,
};

// PT_SC_FRIEND_UPDATE (73): result, byte sub-code, int player index, then
//   10 (add): text nickname, byte gender, byte IQ level, 7 avatar bytes;
//   20 (remove): nothing more;
//   30 (state): byte online.
// Any other sub-code carries nothing after the player index.
struct Msg_SC_Friend_Update : Wire_Message<Msg_SC_Friend_Update> {
  static constexpr unsigned short kType = PT_SC_FRIEND_UPDATE;
  uint8_t m_Result = 0;
  uint8_t m_Code = 0;
  int32_t m_Player_Index = 0;
  Wire_Text<WIRE_NICK_SIZE> m_Nick;        // 10 only
  uint8_t m_Gender = 0;                    // 10 only
  uint8_t m_Level = 0;                     // 10 only
  uint8_t m_Wear[WIRE_AVATAR_PARTS] = {};  // 10 only
  uint8_t m_Online = 0;                    // 30 only
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Code, m_Player_Index);
    if (m_Code == FRIEND_UPDATE_ADD) io(m_Nick, m_Gender, m_Level, m_Wear);
    if (m_Code == FRIEND_UPDATE_STATE) io(m_Online);
  }
};

// The families' type lists are joined in All_Codecs.h.
using Common_Codecs =
    Wire_Types<Msg_SC_Connect, Msg_CS_Alive, Msg_CS_Heart_Time, Msg_SC_Heart_Time, Msg_SC_Double_Login,
               Msg_SC_Alive_Check, Msg_SC_Logout, Msg_CS_Push_Token, Msg_SC_Friend_Update>;
