// Sample messages of the common family for the codec tables: one or more per
// message, covering each variant (flags, sub-codes, empty and full lists).
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "net/messages/Common_Codecs.h"
#include "unit/net/codec_samples/Shape_Samples.h"

// The plain sample leaves the flag and seed at their defaults, the keyed one sets both.
inline std::vector<Msg_SC_Connect> Codec_Samples(std::type_identity<Msg_SC_Connect>) {
  Msg_SC_Connect plain;
  Msg_SC_Connect keyed;
  keyed.m_Key_Flag = 1;
  // Gives 1, 8, 15 and so on. The cast wraps at 256, but as 7 is odd, no value repeats within 256
  // positions, so a misplaced seed byte shows.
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

// 299.5 is exact in a float, so it can be compared without a tolerance.
inline std::vector<Msg_SC_Heart_Time> Codec_Samples(std::type_identity<Msg_SC_Heart_Time>) {
  Msg_SC_Heart_Time m;
  m.m_Hearts = 4;
  m.m_Seconds = 299.5f;
  return {m};
}

inline std::vector<Msg_CS_Push_Token> Codec_Samples(std::type_identity<Msg_CS_Push_Token>) {
  Msg_CS_Push_Token short_token;
  short_token.m_Key = 9;
  short_token.m_Token = "tok-123";
  Msg_CS_Push_Token full;  // the longest token the field holds
  full.m_Token = std::string(WIRE_PUSH_TOKEN_SIZE - 1, 'k');
  Msg_CS_Push_Token empty;
  return {short_token, full, empty};
}

// The code decides which fields are filled: the add has name, gender, level and wear, the state
// change has the online flag, and the removal and the unknown code 99 have just the player index.
// A field set for a code that does not carry it could not come back from the frame.
inline std::vector<Msg_SC_Friend_Update> Codec_Samples(std::type_identity<Msg_SC_Friend_Update>) {
  Msg_SC_Friend_Update add;
  add.m_Code = FRIEND_UPDATE_ADD;
  add.m_Player_Index = 42;
  add.m_Nick = "Sari";
  add.m_Gender = 1;
  add.m_Level = 3;
  for (int i = 0; i < WIRE_AVATAR_PARTS; ++i) add.m_Wear[i] = static_cast<uint8_t>(i + 1);
  Msg_SC_Friend_Update remove;
  remove.m_Code = FRIEND_UPDATE_REMOVE;
  remove.m_Player_Index = 43;
  Msg_SC_Friend_Update state;
  state.m_Code = FRIEND_UPDATE_STATE;
  state.m_Player_Index = 44;
  state.m_Online = 1;
  Msg_SC_Friend_Update unknown;
  unknown.m_Code = 99;
  unknown.m_Player_Index = 45;
  return {add, remove, state, unknown};
}
