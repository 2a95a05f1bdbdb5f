// Sample messages of the multiple-choice room family for the codec tables:
// both room kinds' entries, each state of the game, the leaver's own tail,
// texts that fill their field.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "net/messages/Quiz_Codecs.h"
#include "unit/net/codec_samples/Shape_Samples.h"

// Builds the player in seat i. For i = 2 that is index 4002, name pemain2, level 5, gender 0, wear
// 2, 3, 4 and on, and wear levels 3, 1, 2 repeating.
template <Couple_Room R>
Wire_Couple_Player<R> Sample_Couple_Player(int i) {
  Wire_Couple_Player<R> p;
  p.m_Player_Index = 4000 + i;
  p.m_Seat = i;
  // Seat 0 is the host, in a single room alone. A team entry does not carry the flag, so a 1 set
  // there would be lost on the way.
  p.m_Host = static_cast<uint8_t>(R == Couple_Room::Single && i == 0);
  p.m_Name = "pemain" + std::to_string(i);
  p.m_Level = static_cast<uint8_t>(3 + i);
  p.m_Gender = static_cast<uint8_t>(i % 2);
  for (int w = 0; w < WIRE_AVATAR_PARTS; ++w) {
    p.m_Wear[w] = static_cast<uint8_t>(i + w);
    // The remainder keeps the levels within 1 to 3 for any seat that is not negative.
    p.m_Wear_Level[w] = static_cast<uint8_t>(1 + (i + w) % 3);
  }
  return p;
}

// R is deduced from the tag, so both room kinds share these samples and the host flag is the one
// value that depends on the kind.
template <Couple_Room R>
std::vector<Msg_SC_Couple_In_My<R>> Codec_Samples(std::type_identity<Msg_SC_Couple_In_My<R>>) {
  Msg_SC_Couple_In_My<R> alone;
  alone.m_Player_Index = 4100;
  alone.m_Seat = 0;
  alone.m_Host = static_cast<uint8_t>(R == Couple_Room::Single);
  Msg_SC_Couple_In_My<R> full;  // the last free seat
  full.m_Player_Index = 4103;
  full.m_Seat = 3;
  // The others take the seats from 0 up, one fewer than the room has, as the last is the
  // receiver's own.
  for (int i = 0; i < WIRE_COUPLE_SEATS - 1; ++i) full.m_Players.push_back(Sample_Couple_Player<R>(i));
  full.m_Players[1].m_Name = std::string(WIRE_NICK_SIZE - 1, 'n');
  Msg_SC_Couple_In_My<R> odd_result = alone;  // fields follow whatever the result
  odd_result.m_Result = 1;
  return {alone, full, odd_result};
}

// Seats 2 and 0 are chosen so that a single room's samples have the host flag both clear and set.
template <Couple_Room R>
std::vector<Msg_SC_Couple_In_Other<R>> Codec_Samples(std::type_identity<Msg_SC_Couple_In_Other<R>>) {
  Msg_SC_Couple_In_Other<R> m;
  m.m_Player = Sample_Couple_Player<R>(2);
  Msg_SC_Couple_In_Other<R> longest;
  longest.m_Player = Sample_Couple_Player<R>(0);
  longest.m_Player.m_Name = std::string(WIRE_NICK_SIZE - 1, 'n');
  return {m, longest};
}

// m_Own_Tail decides whether the three fields after the seat are sent. The first sample leaves it
// unset and the fields alone; with it set, all three go out together, 12 bytes.
inline std::vector<Msg_SC_Couple_Out> Codec_Samples(std::type_identity<Msg_SC_Couple_Out>) {
  Msg_SC_Couple_Out other;
  other.m_Seat = 2;
  Msg_SC_Couple_Out own = other;
  own.m_Own_Tail = true;
  own.m_Hearts = 4;
  own.m_Heart_Gift_Time = 30.5f;
  own.m_Heart_Time = 250.0f;
  return {other, own};
}

inline std::vector<Msg_CS_Couple_Select> Codec_Samples(std::type_identity<Msg_CS_Couple_Select>) {
  Msg_CS_Couple_Select first;
  first.m_Key = 5;
  first.m_Choice = 1;
  Msg_CS_Couple_Select out_of_range = first;  // decodes as sent; the server ignores it
  out_of_range.m_Choice = 9;
  return {first, out_of_range};
}

inline std::vector<Msg_SC_Couple_Select> Codec_Samples(std::type_identity<Msg_SC_Couple_Select>) {
  Msg_SC_Couple_Select m;
  m.m_Seat = 3;
  m.m_Choice = 4;
  return {m};
}

// The state chooses the fields, so each sample fills what its state carries and leaves the rest at
// the defaults. The first one sets nothing and relies on the default state.
inline std::vector<Msg_SC_Couple_Quiz> Codec_Samples(std::type_identity<Msg_SC_Couple_Quiz>) {
  Msg_SC_Couple_Quiz waiting;
  Msg_SC_Couple_Quiz starting;
  starting.m_State = WIRE_COUPLE_STARTING;
  starting.m_Seconds = 3;
  Msg_SC_Couple_Quiz question;
  question.m_State = WIRE_COUPLE_QUESTION;
  question.m_Seconds = 10;
  question.m_Number = 4;
  question.m_Question = "Ibu kota Jawa Barat adalah?";
  question.m_Category = 2;
  question.m_Kept_Byte = 7;
  const char* answers[] = {"Bandung", "Semarang", "Surabaya", "Serang"};
  // The bound is the constant, not the length of the array above: raising WIRE_COUPLE_ANSWERS
  // means adding texts there, or this reads past its end.
  for (int i = 0; i < WIRE_COUPLE_ANSWERS; ++i) question.m_Answers[i] = answers[i];
  // Keeps the number, category and kept byte of the question and stretches all its texts at once,
  // which gives the longest question frame.
  Msg_SC_Couple_Quiz longest = question;
  longest.m_Question = std::string(WIRE_QUESTION_SIZE - 1, 'q');
  for (auto& a : longest.m_Answers) a = std::string(WIRE_COUPLE_ANSWER_SIZE - 1, 'a');
  Msg_SC_Couple_Quiz answer;
  answer.m_State = WIRE_COUPLE_ANSWER;
  answer.m_Seconds = 4;
  answer.m_Answer = 1;
  // Scores are 0, 17, 34 and so on by seat, so seats in the wrong order show.
  for (int i = 0; i < WIRE_COUPLE_SEATS; ++i) answer.m_Scores[i] = 17 * i;
  // Any reason but the call-off brings the rewards, so they are filled here and left out of the
  // next sample.
  Msg_SC_Couple_Quiz end;
  end.m_State = WIRE_COUPLE_END;
  end.m_Reason = WIRE_COUPLE_END_NORMAL;
  end.m_Gold = 350;
  end.m_Money = 12000;
  end.m_Kept_Word = 2;
  end.m_Grade[0] = 11;
  end.m_Grade[1] = 1;
  end.m_Grade[2] = 2;
  end.m_Kept_Int = 9;
  Msg_SC_Couple_Quiz called_off;  // the reason alone
  called_off.m_State = WIRE_COUPLE_END;
  called_off.m_Reason = WIRE_COUPLE_END_CALLED_OFF;
  // A state without fields of its own decodes from the state and the seconds.
  Msg_SC_Couple_Quiz other_state;
  other_state.m_State = 9;
  return {waiting, starting, question, longest, answer, end, called_off, other_state};
}

// The last sample is a default message.
inline std::vector<Msg_CS_Couple_Chat> Codec_Samples(std::type_identity<Msg_CS_Couple_Chat>) {
  Msg_CS_Couple_Chat line;
  line.m_Key = 8;
  line.m_Text = "Ayo tim!";
  Msg_CS_Couple_Chat longest = line;
  longest.m_Text = std::string(WIRE_CHAT_SIZE - 1, 'c');
  return {line, longest, Msg_CS_Couple_Chat{}};
}

// The first text has the form of a feeling token; to the codec it is plain text like any other.
inline std::vector<Msg_SC_Couple_Chat> Codec_Samples(std::type_identity<Msg_SC_Couple_Chat>) {
  Msg_SC_Couple_Chat m;
  m.m_Seat = 1;
  m.m_Text = "AVATAR_FEEL_HAPPY";
  Msg_SC_Couple_Chat longest;
  longest.m_Seat = 3;
  longest.m_Text = std::string(WIRE_CHAT_SIZE - 1, 'c');
  return {m, longest};
}

inline std::vector<Msg_CS_Couple_Start> Codec_Samples(std::type_identity<Msg_CS_Couple_Start>) {
  Msg_CS_Couple_Start m;
  m.m_Key = 3;
  return {m};
}
