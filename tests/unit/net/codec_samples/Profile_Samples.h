// Sample messages of the profile family for the codec tables.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "net/messages/Profile_Codecs.h"

// The second request is the first with an echo value added; the key and the player index stay the
// same.
inline std::vector<Msg_CS_Profile> Codec_Samples(std::type_identity<Msg_CS_Profile>) {
  Msg_CS_Profile lobby;
  lobby.m_Key = 7;
  lobby.m_Player_Index = 777;
  Msg_CS_Profile post = lobby;
  post.m_Echo = 3;
  return {lobby, post};
}

inline std::vector<Msg_SC_Profile> Codec_Samples(std::type_identity<Msg_SC_Profile>) {
  Msg_SC_Profile m;
  m.m_Echo = 3;
  m.m_Player_Index = 777;
  m.m_Nick = "Budi";
  m.m_Gender = 1;
  m.m_Age = 20;
  m.m_Area1 = 1;
  m.m_Area2 = 2;
  m.m_Iq = 33;
  m.m_Grade = 10;
  m.m_Wins = 7;
  m.m_Word3 = 8;
  m.m_Word4 = 9;
  m.m_Feel = 2;
  m.m_Status = "Halo";
  // Wear runs 1, 2, 3 and levels 2, 3, 4, so the two arrays differ in each slot and a codec that
  // mixed them up would show.
  for (int i = 0; i < WIRE_AVATAR_PARTS; ++i) {
    m.m_Wear[i] = static_cast<uint8_t>(i + 1);
    m.m_Levels[i] = static_cast<uint8_t>(i + 2);
  }
  for (int i = 0; i < 4; ++i) m.m_Tail[i] = 100 + i;
  Msg_SC_Profile unknown;  // no such player: empty texts
  unknown.m_Result = 1;
  unknown.m_Player_Index = 5;
  // Copied from the full profile, so the longest texts are tried together with filled numbers,
  // tail included.
  Msg_SC_Profile longest = m;
  longest.m_Nick = std::string(WIRE_NICK_SIZE - 1, 'n');
  longest.m_Status = std::string(WIRE_STATUS_SIZE - 1, 's');
  return {m, unknown, longest};
}
