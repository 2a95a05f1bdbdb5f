// Sample messages of the lobby and friends family for the codec tables: one
// or more per message, covering each variant (results that add fields, empty
// and full lists, texts that fill their field).
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "net/messages/Lobby_Codecs.h"
#include "unit/net/codec_samples/Shape_Samples.h"

// Derives all fields from i, so neighbouring entries differ. Entry 5 gets index 1005, online 1,
// gender 2, level 15, feel 1, grade 305 and wear 5, 6, 7 and on. The byte casts wrap: the level
// would start again at 0 from i = 246.
inline Wire_Friend_Entry Sample_Friend_Entry(int i) {
  Wire_Friend_Entry f;
  f.m_Player_Index = 1000 + i;
  f.m_Nick = "friend" + std::to_string(i);
  f.m_Online = static_cast<uint8_t>(i % 2);
  f.m_Gender = static_cast<uint8_t>(i % 3);
  f.m_Level = static_cast<uint8_t>(10 + i);
  f.m_Feel = static_cast<uint8_t>(i % 4);
  f.m_Grade = static_cast<uint16_t>(300 + i);
  for (int w = 0; w < WIRE_AVATAR_PARTS; ++w) f.m_Wear[w] = static_cast<uint8_t>(i + w);
  return f;
}

inline std::vector<Msg_SC_Main_Info> Codec_Samples(std::type_identity<Msg_SC_Main_Info>) {
  Msg_SC_Main_Info m;
  m.m_Unread = 3;
  // The four lobbies get 10, 20, 30 and 40, so their order can be checked.
  for (int i = 0; i < 4; ++i) m.m_Lobby_Count[i] = 10 * (i + 1);
  return {m};
}

// Covers a usual status, the default one and one of WIRE_STATUS_SIZE - 1 characters, the longest
// the field holds.
inline std::vector<Msg_CS_Today> Codec_Samples(std::type_identity<Msg_CS_Today>) {
  Msg_CS_Today m;
  m.m_Key = 5;
  m.m_Status = "Halo semua";
  Msg_CS_Today empty;
  Msg_CS_Today longest;
  longest.m_Status = std::string(WIRE_STATUS_SIZE - 1, 's');
  return {m, empty, longest};
}

inline std::vector<Msg_CS_Feel> Codec_Samples(std::type_identity<Msg_CS_Feel>) {
  Msg_CS_Feel m;
  m.m_Key = 5;
  m.m_Feel = 3;
  return {m};
}

// The first three share the new key 0x33, as some and full are copied from empty before their
// lists are filled. The refused one is built afresh so that it does not inherit the key.
inline std::vector<Msg_SC_Friend_List> Codec_Samples(std::type_identity<Msg_SC_Friend_List>) {
  Msg_SC_Friend_List empty;
  empty.m_New_Key = 0x33;
  Msg_SC_Friend_List some = empty;
  for (int i = 0; i < 3; ++i) some.m_Friends.push_back(Sample_Friend_Entry(i));
  Msg_SC_Friend_List full = empty;
  // WIRE_FRIEND_MAX entries fill the list to its limit; one more would not belong in a valid
  // sample.
  for (int i = 0; i < WIRE_FRIEND_MAX; ++i) full.m_Friends.push_back(Sample_Friend_Entry(i));
  Msg_SC_Friend_List refused;  // no key and no list
  refused.m_Result = 1;
  return {empty, some, full, refused};
}

// The money is set under result 4 as well, since this answer has it whatever the result.
inline std::vector<Msg_SC_Friend_Invate_Ask> Codec_Samples(std::type_identity<Msg_SC_Friend_Invate_Ask>) {
  Msg_SC_Friend_Invate_Ask m;
  m.m_Money = 1000;
  Msg_SC_Friend_Invate_Ask poor;
  poor.m_Result = 4;
  poor.m_Money = 7;
  return {m, poor};
}

inline std::vector<Msg_CS_Friend_Invate_Answer> Codec_Samples(std::type_identity<Msg_CS_Friend_Invate_Answer>) {
  Msg_CS_Friend_Invate_Answer m;
  m.m_Key = 9;
  m.m_Answer = 1;
  m.m_Sender = 42;
  m.m_Nick = "Citra";
  m.m_Gender = 1;
  m.m_Level = 33;
  // Slots are numbered from 1, so a shifted slot shows.
  for (int w = 0; w < WIRE_AVATAR_PARTS; ++w) m.m_Wear[w] = static_cast<uint8_t>(w + 1);
  return {m};
}

// The player index is set in the refusal too, unlike the answers below whose fields depend on the
// result.
inline std::vector<Msg_SC_Friend_Del> Codec_Samples(std::type_identity<Msg_SC_Friend_Del>) {
  Msg_SC_Friend_Del m;
  m.m_Player_Index = 777;
  Msg_SC_Friend_Del refused;
  refused.m_Result = 1;
  refused.m_Player_Index = 778;
  return {m, refused};
}

inline std::vector<Msg_CS_Friend_Find> Codec_Samples(std::type_identity<Msg_CS_Friend_Find>) {
  Msg_CS_Friend_Find m;
  m.m_Key = 2;
  m.m_Nick = "Budi";
  Msg_CS_Friend_Find longest;
  longest.m_Nick = std::string(WIRE_NICK_SIZE - 1, 'b');
  return {m, longest};
}

// The team entry is a copy of the single one, so the mode is all that differs.
inline std::vector<Msg_CS_Quiz_Enter> Codec_Samples(std::type_identity<Msg_CS_Quiz_Enter>) {
  Msg_CS_Quiz_Enter single;
  single.m_Key = 1;
  Msg_CS_Quiz_Enter team = single;
  team.m_Mode = 1;
  return {single, team};
}

// Hearts and seconds are set for result 0 alone. With result 2 they stay at their defaults,
// because a value given there would not be sent and could not come back.
inline std::vector<Msg_SC_Quiz_Enter> Codec_Samples(std::type_identity<Msg_SC_Quiz_Enter>) {
  Msg_SC_Quiz_Enter entered;
  entered.m_Hearts = 4;
  entered.m_Seconds = 90.5f;
  Msg_SC_Quiz_Enter no_heart;  // no fields after the result
  no_heart.m_Result = 2;
  return {entered, no_heart};
}

inline std::vector<Msg_CS_Room_Enter> Codec_Samples(std::type_identity<Msg_CS_Room_Enter>) {
  Msg_CS_Room_Enter m;
  m.m_Key = 3;
  m.m_Kind = 2;
  m.m_Room = 1234;
  return {m};
}

// The cool-down follows the same rule: set when the ask was sent, left alone when the partner is
// busy.
inline std::vector<Msg_SC_Couple_Ask> Codec_Samples(std::type_identity<Msg_SC_Couple_Ask>) {
  Msg_SC_Couple_Ask sent;
  sent.m_Cool_Down = 45.f;
  Msg_SC_Couple_Ask busy;  // no cool-down after the result
  busy.m_Result = 1;
  return {sent, busy};
}

// A result other than 0 together with a value: both fields are filled at once, so neither can hide
// the other.
inline std::vector<Msg_SC_Couple_Confirm> Codec_Samples(std::type_identity<Msg_SC_Couple_Confirm>) {
  Msg_SC_Couple_Confirm m;
  m.m_Result = 3;
  m.m_Value = 9003;
  return {m};
}

inline std::vector<Msg_CS_Couple_Confirm> Codec_Samples(std::type_identity<Msg_CS_Couple_Confirm>) {
  Msg_CS_Couple_Confirm m;
  m.m_Key = 4;
  m.m_Value = 9003;
  return {m};
}

// Kind and room belong to the accepted join, so the refusal leaves both at their defaults.
inline std::vector<Msg_SC_Room_Confirm> Codec_Samples(std::type_identity<Msg_SC_Room_Confirm>) {
  Msg_SC_Room_Confirm join;
  join.m_Kind = 2;
  join.m_Room = 1234;
  Msg_SC_Room_Confirm refused;  // no room after the result
  refused.m_Result = 1;
  return {join, refused};
}
