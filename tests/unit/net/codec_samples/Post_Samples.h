// Sample messages of the post family for the codec tables: each kind of
// post write answer, empty and full lists, texts that fill their field.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "net/messages/Post_Codecs.h"
#include "unit/net/codec_samples/Shape_Samples.h"

inline Wire_Post_Entry Sample_Post_Entry(int i) {
  Wire_Post_Entry e;
  e.m_Id = 100 + i;
  e.m_Kind = static_cast<uint8_t>(1 + i % 5);
  e.m_Attach = static_cast<uint8_t>(i % 4);
  e.m_Amount = 5 * i;
  e.m_Sender = 700 + i;
  e.m_Nick = "sender" + std::to_string(i);
  e.m_Text = "text " + std::to_string(i);
  e.m_Title = i % 2 ? "Hadiah" : "NULL";
  return e;
}

inline std::vector<Msg_SC_Post_List> Codec_Samples(std::type_identity<Msg_SC_Post_List>) {
  Msg_SC_Post_List empty;
  Msg_SC_Post_List some;
  for (int i = 0; i < 3; ++i) some.m_Posts.push_back(Sample_Post_Entry(i));
  Msg_SC_Post_List full;  // as many as a list carries, in one frame
  for (int i = 0; i < WIRE_POST_LIST_MAX; ++i) full.m_Posts.push_back(Sample_Post_Entry(i));
  Msg_SC_Post_List longest;
  Wire_Post_Entry e = Sample_Post_Entry(1);
  e.m_Nick = std::string(WIRE_NICK_SIZE - 1, 'n');
  e.m_Text = std::string(WIRE_POST_TEXT_SIZE - 1, 't');
  e.m_Title = std::string(WIRE_POST_TEXT_SIZE - 1, 'h');
  longest.m_Posts.push_back(e);
  return {empty, some, full, longest};
}

inline std::vector<Msg_CS_Post_Read> Codec_Samples(std::type_identity<Msg_CS_Post_Read>) {
  Msg_CS_Post_Read m;
  m.m_Key = 8;
  m.m_Post_Id = 105;
  return {m};
}

inline std::vector<Msg_SC_Post_Read> Codec_Samples(std::type_identity<Msg_SC_Post_Read>) {
  Msg_SC_Post_Read m;
  m.m_Post_Id = 105;
  m.m_Jewels = 12;
  m.m_Money = 3400;
  m.m_Hearts = 5;
  Msg_SC_Post_Read gone;
  gone.m_Result = 1;
  gone.m_Post_Id = 9;
  return {m, gone};
}

inline std::vector<Msg_CS_Post_Write> Codec_Samples(std::type_identity<Msg_CS_Post_Write>) {
  Msg_CS_Post_Write message;
  message.m_Key = 6;
  message.m_Kind = WIRE_POST_KIND_MESSAGE;
  message.m_Recipient = 777;
  message.m_Text = std::string(WIRE_POST_TEXT_SIZE - 1, 'm');
  Msg_CS_Post_Write gift = message;
  gift.m_Kind = WIRE_POST_KIND_HEART_GIFT;
  gift.m_Attach = 3;
  gift.m_Amount = 1;
  gift.m_Text = "0";
  return {message, gift};
}

inline std::vector<Msg_SC_Post_Write> Codec_Samples(std::type_identity<Msg_SC_Post_Write>) {
  Msg_SC_Post_Write sent;  // a message sent: hearts and both timers
  sent.m_Kind = WIRE_POST_KIND_MESSAGE;
  sent.m_Hearts = 3;
  sent.m_Gift_Seconds = 12.5f;
  sent.m_Heart_Seconds = 250.f;
  Msg_SC_Post_Write no_heart;  // refused message: nothing after the kind
  no_heart.m_Result = 1;
  no_heart.m_Kind = WIRE_POST_KIND_MESSAGE;
  Msg_SC_Post_Write gift;  // a heart gift with any result: the cool-down
  gift.m_Result = 1;
  gift.m_Kind = WIRE_POST_KIND_HEART_GIFT;
  gift.m_Gift_Seconds = 61.f;
  Msg_SC_Post_Write other;  // another kind: nothing after it
  other.m_Result = 2;
  other.m_Kind = 1;
  return {sent, no_heart, gift, other};
}
