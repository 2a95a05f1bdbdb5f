// Sample messages of the OX room family for the codec tables: one or more per
// message, covering each variant (results and sub-kinds that add fields, the
// leaver's own tail, empty and full lists, texts that fill their field).
#pragma once

#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "net/messages/Room_Codecs.h"
#include "unit/net/codec_samples/Shape_Samples.h"

// Builds the player in seat i, the host being seat 0. For i = 3 that is index 2003, name pemain3,
// value 450, x about 0.13, gender 1 and wear 3, 4, 5 and on.
inline Wire_Room_Player Sample_Room_Player(int i) {
  Wire_Room_Player p;
  p.m_Player_Index = 2000 + i;
  p.m_Seat = i;
  p.m_Host = static_cast<uint8_t>(i == 0);
  p.m_Name = "pemain" + std::to_string(i);
  p.m_Value = 150 * i;
  p.m_X = 0.1f + 0.01f * static_cast<float>(i);
  p.m_Y = 0.3f;
  p.m_Gender = static_cast<uint8_t>(i % 2);
  for (int w = 0; w < WIRE_AVATAR_PARTS; ++w) p.m_Wear[w] = static_cast<uint8_t>(i + w);
  return p;
}

// The rows of the middle sample count up in both the number and the last byte: 100 with 1, 101
// with 2, 102 with 3. The refused one has no rows.
inline std::vector<Msg_SC_Room_List> Codec_Samples(std::type_identity<Msg_SC_Room_List>) {
  Msg_SC_Room_List empty;
  Msg_SC_Room_List some;
  for (int i = 0; i < 3; ++i) {
    some.m_Rooms.push_back(Wire_Room_Row{1, 100 + i, static_cast<uint8_t>(i + 1)});
  }
  Msg_SC_Room_List full;
  // WIRE_ROOM_LIST_MAX rows bring the list to its limit, with the room number counting from 0.
  for (int i = 0; i < WIRE_ROOM_LIST_MAX; ++i) full.m_Rooms.push_back(Wire_Room_Row{1, i, 10});
  Msg_SC_Room_List refused;
  refused.m_Result = 1;
  return {empty, some, full, refused};
}

// The secret room is the normal one with a single flag changed.
inline std::vector<Msg_CS_Room_Create> Codec_Samples(std::type_identity<Msg_CS_Room_Create>) {
  Msg_CS_Room_Create normal;
  normal.m_Key = 4;
  Msg_CS_Room_Create secret = normal;
  secret.m_Secret = 1;
  return {normal, secret};
}

// Kind and number are set for the room that was made; a refusal must leave them at their defaults.
inline std::vector<Msg_SC_Room_Create> Codec_Samples(std::type_identity<Msg_SC_Room_Create>) {
  Msg_SC_Room_Create made;
  made.m_Kind = 1;
  made.m_Room = 42;
  Msg_SC_Room_Create refused;  // no kind and no number
  refused.m_Result = 1;
  return {made, refused};
}

// Covers an empty room, a room with three others, a list at its limit and a refusal.
inline std::vector<Msg_SC_Room_In_My> Codec_Samples(std::type_identity<Msg_SC_Room_In_My>) {
  Msg_SC_Room_In_My alone;
  alone.m_Player_Index = 2100;
  alone.m_Seat = 0;
  alone.m_Room = 42;
  alone.m_Host = 1;
  alone.m_X = 0.375f;
  alone.m_Y = 0.25f;
  Msg_SC_Room_In_My with_others = alone;
  with_others.m_Seat = 3;
  // Player 0 of the list below is the host, so the receiver, now in seat 3, gives up the flag
  // copied from the first sample.
  with_others.m_Host = 0;
  for (int i = 0; i < 3; ++i) with_others.m_Players.push_back(Sample_Room_Player(i));
  Msg_SC_Room_In_My full = alone;
  for (int i = 0; i < WIRE_ROOM_SEAT_MAX; ++i) {
    Wire_Room_Player p = Sample_Room_Player(i);
    // The letter changes with the player: a for 0, b for 1, and after z it starts again at a.
    // Names are at their longest and neighbours still differ, so this is also the largest frame of
    // this message.
    p.m_Name = std::string(WIRE_NICK_SIZE - 1, static_cast<char>('a' + i % 26));
    full.m_Players.push_back(p);
  }
  Msg_SC_Room_In_My no_hearts;
  no_hearts.m_Result = 2;
  return {alone, with_others, full, no_hearts};
}

inline std::vector<Msg_SC_Room_In_Other> Codec_Samples(std::type_identity<Msg_SC_Room_In_Other>) {
  Msg_SC_Room_In_Other m;
  m.m_Player = Sample_Room_Player(5);
  Msg_SC_Room_In_Other longest;
  longest.m_Player = Sample_Room_Player(1);
  longest.m_Player.m_Name = std::string(WIRE_NICK_SIZE - 1, 'n');
  return {m, longest};
}

// The same seat is sent without and with the tail. m_Own_Tail must be set along with the three
// fields, since it is what tells the two forms apart.
inline std::vector<Msg_SC_Room_Out> Codec_Samples(std::type_identity<Msg_SC_Room_Out>) {
  Msg_SC_Room_Out other;
  other.m_Seat = 4;
  Msg_SC_Room_Out own = other;
  own.m_Own_Tail = true;
  own.m_Hearts = 3;
  own.m_Heart_Gift_Time = 120.5f;
  own.m_Heart_Time = 299.0f;
  return {other, own};
}

inline std::vector<Msg_CS_OX_Select> Codec_Samples(std::type_identity<Msg_CS_OX_Select>) {
  Msg_CS_OX_Select o;
  o.m_Key = 6;
  o.m_Side = WIRE_OX_SIDE_O;
  o.m_X = 0.375f;
  o.m_Y = 0.3f;
  // NaN is not equal to itself, so a check of this sample has to compare bytes or bits; comparing
  // the floats with == would fail even after a perfect round trip.
  Msg_CS_OX_Select nan = o;  // decodes as sent; the server refuses it
  nan.m_Side = WIRE_OX_SIDE_X;
  nan.m_X = std::numeric_limits<float>::quiet_NaN();
  nan.m_Y = std::numeric_limits<float>::infinity();
  return {o, nan};
}

inline std::vector<Msg_SC_OX_Select> Codec_Samples(std::type_identity<Msg_SC_OX_Select>) {
  Msg_SC_OX_Select m;
  m.m_Seat = 2;
  m.m_Side = WIRE_OX_SIDE_X;
  m.m_X = 0.8f;
  m.m_Y = 0.4f;
  return {m};
}

// The kind chooses the fields. The question samples leave m_Kind at its default, so a change of
// that default would change what they test; the answer and waiting samples set it.
inline std::vector<Msg_SC_Quiz> Codec_Samples(std::type_identity<Msg_SC_Quiz>) {
  Msg_SC_Quiz question;
  question.m_Question = "Candi Borobudur terletak di Jawa Tengah.";
  question.m_Category = 0;
  question.m_Answer = WIRE_OX_SIDE_O;
  // Takes over the answer side and replaces the text and the category.
  Msg_SC_Quiz longest = question;
  longest.m_Question = std::string(WIRE_QUESTION_SIZE - 1, 'q');
  longest.m_Category = 6;
  Msg_SC_Quiz answer;
  answer.m_Kind = WIRE_QUIZ_ANSWER;
  // The numbers of the answer differ from one another, so two fields of the same width read in the
  // wrong order show.
  answer.m_Exp_Gain = 20;
  answer.m_Level = 7;
  answer.m_Exp = 340;
  answer.m_Exp_Max = 500;
  answer.m_Grade_Step = 4;
  answer.m_Gold_Base = 1000;
  answer.m_Gold_Range = 500;
  answer.m_Continue_Price = 5;
  // Needs no field beyond the kind, as a waiting frame ends there.
  Msg_SC_Quiz waiting;
  waiting.m_Kind = WIRE_QUIZ_WAITING;
  return {question, longest, answer, waiting};
}

// A feeling travels as ordinary chat text, so it needs no layout of its own. The last sample
// leaves key and text at their defaults.
inline std::vector<Msg_CS_Chat> Codec_Samples(std::type_identity<Msg_CS_Chat>) {
  Msg_CS_Chat line;
  line.m_Key = 8;
  line.m_Text = "Halo semua!";
  Msg_CS_Chat feeling = line;
  feeling.m_Text = "AVATAR_FEEL_HAPPY";
  Msg_CS_Chat longest = line;
  longest.m_Text = std::string(WIRE_CHAT_SIZE - 1, 'c');
  Msg_CS_Chat empty;
  return {line, feeling, longest, empty};
}

// The longest line also comes from a different seat, so the two samples share no set value.
inline std::vector<Msg_SC_Chat> Codec_Samples(std::type_identity<Msg_SC_Chat>) {
  Msg_SC_Chat m;
  m.m_Seat = 1;
  m.m_Text = "Ayo jawab!";
  Msg_SC_Chat longest;
  longest.m_Seat = 9;
  longest.m_Text = std::string(WIRE_CHAT_SIZE - 1, 'c');
  return {m, longest};
}

inline std::vector<Msg_SC_Grade_Stop> Codec_Samples(std::type_identity<Msg_SC_Grade_Stop>) {
  Msg_SC_Grade_Stop m;
  m.m_Grade_Step = 5;
  m.m_Money = 12345;
  return {m};
}

// The jewels are set in both, because the refusal reports them as well.
inline std::vector<Msg_SC_Grade_Continue> Codec_Samples(std::type_identity<Msg_SC_Grade_Continue>) {
  Msg_SC_Grade_Continue paid;
  paid.m_Jewels = 17;
  Msg_SC_Grade_Continue refused;
  refused.m_Result = 1;
  refused.m_Jewels = 2;
  return {paid, refused};
}

inline std::vector<Msg_CS_MC_Start> Codec_Samples(std::type_identity<Msg_CS_MC_Start>) {
  Msg_CS_MC_Start m;
  m.m_Key = 3;
  return {m};
}

// The online request is the friends request with m_Which changed to 1.
inline std::vector<Msg_CS_Invite_List> Codec_Samples(std::type_identity<Msg_CS_Invite_List>) {
  Msg_CS_Invite_List friends;
  friends.m_Key = 2;
  Msg_CS_Invite_List online = friends;
  online.m_Which = 1;
  return {friends, online};
}

// Covers no rows, a few telling ones, a full list and a refusal.
inline std::vector<Msg_SC_Invite_List> Codec_Samples(std::type_identity<Msg_SC_Invite_List>) {
  Msg_SC_Invite_List empty;
  Msg_SC_Invite_List some;
  for (int i = 0; i < 3; ++i) {
    Wire_Invite_Row r;
    // The middle row gets -1, so the rows hold 3000, -1 and 3002: the index is signed and a
    // negative one has to survive.
    r.m_Player_Index = i == 1 ? -1 : 3000 + i;
    r.m_Name = "teman" + std::to_string(i);
    r.m_Kept_Byte = 1;
    r.m_Gender = static_cast<uint8_t>(i % 2);
    r.m_Level = static_cast<uint8_t>(5 + i);
    // The two bytes of 0x1234 differ, so swapped bytes would show.
    r.m_Kept_Word = 0x1234;
    some.m_Rows.push_back(r);
  }
  Msg_SC_Invite_List full;
  // Rows up to the limit with names at theirs. The remaining fields stay at their defaults, as the
  // size is what counts here.
  for (int i = 0; i < WIRE_INVITE_MAX; ++i) {
    Wire_Invite_Row r;
    r.m_Player_Index = i;
    r.m_Name = std::string(WIRE_NICK_SIZE - 1, 'n');
    full.m_Rows.push_back(r);
  }
  Msg_SC_Invite_List refused;  // no list
  refused.m_Result = 1;
  return {empty, some, full, refused};
}
