// Friend_Entry_Codec: one friend as the friend list (PT_SC_FRIEND_LIST) and
// the login reply carry it, shared by both families.
//
//   int player index, text nickname, byte online, byte gender, byte IQ level,
//   byte feel, word grade value, 7 bytes worn items
#pragma once

#include <cstdint>

#include "net/messages/Message_Shapes.h"
#include "net/messages/Wire.h"

inline constexpr int WIRE_FRIEND_MAX = 100;  // entries of the client's friend list

struct Wire_Friend_Entry {
  int32_t m_Player_Index = 0;
  Wire_Text<WIRE_NICK_SIZE> m_Nick;
  uint8_t m_Online = 0;
  uint8_t m_Gender = 0;
  uint8_t m_Level = 0;  // IQ level
  uint8_t m_Feel = 0;
  uint16_t m_Grade = 0;
  uint8_t m_Wear[WIRE_AVATAR_PARTS] = {};
  template <class Io>
  void Wire(Io& io) {
    io(m_Player_Index, m_Nick, m_Online, m_Gender, m_Level, m_Feel, m_Grade, m_Wear);
  }
  bool operator==(const Wire_Friend_Entry&) const = default;
};
