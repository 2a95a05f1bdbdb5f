// Message_Shapes: the few payload shapes that many message types share, as
// templates over the type number, so each shape is written down once, and
// the field sizes more than one family uses:
//
//   using Msg_CS_Friend_Del = Msg_CS_Player<PT_CS_FRIEND_DEL>;   // key, int player
//
// Client shapes begin with the key byte, server shapes with the result byte.
#pragma once

#include <cstdint>

#include "net/Packet_Types.h"
#include "net/messages/Wire.h"

inline constexpr int WIRE_NICK_SIZE = 64;     // nickname fields, with the NUL
inline constexpr int WIRE_STATUS_SIZE = 128;  // the status line field, with the NUL
inline constexpr int WIRE_AVATAR_PARTS = 7;   // worn item bytes of an avatar

// Key byte only: a request that names nothing.
template <unsigned short T>
struct Msg_CS_Key_Only : Wire_Message<Msg_CS_Key_Only<T>> {
  static constexpr unsigned short kType = T;
  uint8_t m_Key = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key);
  }
};

// Key byte, int player index: a request about one player.
template <unsigned short T>
struct Msg_CS_Player : Wire_Message<Msg_CS_Player<T>> {
  static constexpr unsigned short kType = T;
  uint8_t m_Key = 0;
  int32_t m_Player_Index = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Player_Index);
  }
};

// Key byte, int the other player's index, int the sender's own index.
template <unsigned short T>
struct Msg_CS_Player_Pair : Wire_Message<Msg_CS_Player_Pair<T>> {
  static constexpr unsigned short kType = T;
  uint8_t m_Key = 0;
  int32_t m_Other_Index = 0;
  int32_t m_Own_Index = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Other_Index, m_Own_Index);
  }
};

// Result byte only.
template <unsigned short T>
struct Msg_SC_Result_Only : Wire_Message<Msg_SC_Result_Only<T>> {
  static constexpr unsigned short kType = T;
  uint8_t m_Result = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result);
  }
};

// Result byte, int player index, text nickname: another player asks this one
// something (whatever the result, the asker is named).
template <unsigned short T>
struct Msg_SC_Asked_By : Wire_Message<Msg_SC_Asked_By<T>> {
  static constexpr unsigned short kType = T;
  uint8_t m_Result = 0;
  int32_t m_Player_Index = 0;
  Wire_Text<WIRE_NICK_SIZE> m_Nick;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Player_Index, m_Nick);
  }
};

// Result byte, int seat: something happened to one seat.
template <unsigned short T>
struct Msg_SC_Seat : Wire_Message<Msg_SC_Seat<T>> {
  static constexpr unsigned short kType = T;
  uint8_t m_Result = 0;
  int32_t m_Seat = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Seat);
  }
};
