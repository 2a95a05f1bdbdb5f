// Profile_Codecs: the profile family: asking for a player's profile and the
// answer that opens the profile panel.
#pragma once

#include <cstdint>

#include "net/Packet_Types.h"
#include "net/messages/Common_Codecs.h"
#include "net/messages/Message_Shapes.h"
#include "net/messages/Wire.h"

// PT_CS_PROFILE (60): key, byte (0 from the lobby, the post's kind from the
// post box; the server echoes it), int player index.
struct Msg_CS_Profile : Wire_Message<Msg_CS_Profile> {
  static constexpr unsigned short kType = PT_CS_PROFILE;
  uint8_t m_Key = 0;
  uint8_t m_Echo = 0;
  int32_t m_Player_Index = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Echo, m_Player_Index);
  }
};

// PT_SC_PROFILE (61): result, byte echo, int player index, text nickname,
// bytes gender, age band, area 1, area 2, IQ level, words grade value, wins
// and two more, byte feel, text status line, 7 bytes worn items, 7 bytes
// bought levels, 4 ints (not used by the client).
struct Msg_SC_Profile : Wire_Message<Msg_SC_Profile> {
  static constexpr unsigned short kType = PT_SC_PROFILE;
  uint8_t m_Result = 0;
  uint8_t m_Echo = 0;
  int32_t m_Player_Index = 0;
  Wire_Text<WIRE_NICK_SIZE> m_Nick;
  uint8_t m_Gender = 0, m_Age = 0, m_Area1 = 0, m_Area2 = 0, m_Iq = 0;
  uint16_t m_Grade = 0, m_Wins = 0, m_Word3 = 0, m_Word4 = 0;
  uint8_t m_Feel = 0;
  Wire_Text<WIRE_STATUS_SIZE> m_Status;
  uint8_t m_Wear[WIRE_AVATAR_PARTS] = {};
  uint8_t m_Levels[WIRE_AVATAR_PARTS] = {};
  int32_t m_Tail[4] = {};
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Echo, m_Player_Index, m_Nick, m_Gender, m_Age, m_Area1, m_Area2, m_Iq, m_Grade, m_Wins, m_Word3,
       m_Word4, m_Feel, m_Status, m_Wear, m_Levels, m_Tail[0], m_Tail[1], m_Tail[2], m_Tail[3]);
  }
};

using Profile_Codecs = Wire_Types<Msg_CS_Profile, Msg_SC_Profile>;
