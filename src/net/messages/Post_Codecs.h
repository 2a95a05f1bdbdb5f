// Post_Codecs: the post box family: the list of posts, reading (collecting)
// one, and writing a message or a heart gift.
//
// Client messages begin with the key byte, server messages with the result
// byte.
#pragma once

#include <cstdint>

#include "net/Packet_Types.h"
#include "net/messages/Common_Codecs.h"
#include "net/messages/Message_Shapes.h"
#include "net/messages/Wire.h"

inline constexpr int WIRE_POST_TEXT_SIZE = 256;  // post text and title fields, with the NUL
inline constexpr int WIRE_POST_LIST_MAX = 100;   // posts one list message carries at most

// Post kinds and attachments as PT_CS_POST_WRITE and the list use them.
inline constexpr uint8_t WIRE_POST_KIND_HEART_GIFT = 2;
inline constexpr uint8_t WIRE_POST_KIND_MESSAGE = 4;

// One post of the list: int id, byte kind, byte attachment, int amount, int
// sender index, texts sender nickname, text, title ("NULL" for none).
struct Wire_Post_Entry {
  int32_t m_Id = 0;
  uint8_t m_Kind = 0;
  uint8_t m_Attach = 0;
  int32_t m_Amount = 0;
  int32_t m_Sender = 0;
  Wire_Text<WIRE_NICK_SIZE> m_Nick;
  Wire_Text<WIRE_POST_TEXT_SIZE> m_Text;
  Wire_Text<WIRE_POST_TEXT_SIZE> m_Title;
  template <class Io>
  void Wire(Io& io) {
    io(m_Id, m_Kind, m_Attach, m_Amount, m_Sender, m_Nick, m_Text, m_Title);
  }
  bool operator==(const Wire_Post_Entry&) const = default;
};

// PT_CS_POST_LIST (88): key byte only.
using Msg_CS_Post_List = Msg_CS_Key_Only<PT_CS_POST_LIST>;

// PT_SC_POST_LIST (89): result, a word-counted list of posts.
struct Msg_SC_Post_List : Wire_Message<Msg_SC_Post_List> {
  static constexpr unsigned short kType = PT_SC_POST_LIST;
  uint8_t m_Result = 0;
  Wire_List<Wire_Post_Entry, WIRE_POST_LIST_MAX> m_Posts;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result);
    io.template List<uint16_t>(m_Posts);
  }
};

// PT_CS_POST_READ (90): key, int post id (the server deletes the post and
// credits its attachment).
struct Msg_CS_Post_Read : Wire_Message<Msg_CS_Post_Read> {
  static constexpr unsigned short kType = PT_CS_POST_READ;
  uint8_t m_Key = 0;
  int32_t m_Post_Id = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Post_Id);
  }
};

// PT_SC_POST_READ (91): result, int post id, int jewels, int money, int
// hearts (the player's, after the attachment).
struct Msg_SC_Post_Read : Wire_Message<Msg_SC_Post_Read> {
  static constexpr unsigned short kType = PT_SC_POST_READ;
  uint8_t m_Result = 0;
  int32_t m_Post_Id = 0;
  int32_t m_Jewels = 0;
  int32_t m_Money = 0;
  int32_t m_Hearts = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Post_Id, m_Jewels, m_Money, m_Hearts);
  }
};

// PT_CS_POST_WRITE (92): key, byte kind (2 heart gift, 4 message), byte
// attachment, int amount, int recipient index, text.
struct Msg_CS_Post_Write : Wire_Message<Msg_CS_Post_Write> {
  static constexpr unsigned short kType = PT_CS_POST_WRITE;
  uint8_t m_Key = 0;
  uint8_t m_Kind = 0;
  uint8_t m_Attach = 0;
  int32_t m_Amount = 0;
  int32_t m_Recipient = 0;
  Wire_Text<WIRE_POST_TEXT_SIZE> m_Text;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Kind, m_Attach, m_Amount, m_Recipient, m_Text);
  }
};

// PT_SC_POST_WRITE (93): result, byte kind; a message (kind 4) sent with
// result 0 adds int hearts, float heart-gift cool-down, float seconds to the
// next heart; a heart gift (kind 2) adds the float cool-down with any result.
struct Msg_SC_Post_Write : Wire_Message<Msg_SC_Post_Write> {
  static constexpr unsigned short kType = PT_SC_POST_WRITE;
  uint8_t m_Result = 0;
  uint8_t m_Kind = 0;
  int32_t m_Hearts = 0;
  float m_Gift_Seconds = 0;
  float m_Heart_Seconds = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Kind);
    if (m_Kind == WIRE_POST_KIND_MESSAGE && m_Result == 0) io(m_Hearts, m_Gift_Seconds, m_Heart_Seconds);
    if (m_Kind == WIRE_POST_KIND_HEART_GIFT) io(m_Gift_Seconds);
  }
};

using Post_Codecs = Wire_Types<Msg_CS_Post_List, Msg_SC_Post_List, Msg_CS_Post_Read, Msg_SC_Post_Read,
                               Msg_CS_Post_Write, Msg_SC_Post_Write>;
