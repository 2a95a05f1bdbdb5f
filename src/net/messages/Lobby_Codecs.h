// Lobby_Codecs: the lobby and friends family: room counts, status line and
// feel, the friend list and friend requests, entering rooms, team-play and
// OX invitations, leaving the shop-like screens.
//
// Client messages begin with the key byte (m_Key, g_byKey of the sender);
// server messages begin with the result byte. Fields that only some results
// carry are read and written only with those results.
#pragma once

#include <cstdint>

#include "net/Packet_Types.h"
#include "net/messages/Common_Codecs.h"
#include "net/messages/Friend_Entry_Codec.h"
#include "net/messages/Message_Shapes.h"
#include "net/messages/Wire.h"

// ---- room counts, status line, feel ----

// PT_CS_MAIN_INFO (86): key byte only.
using Msg_CS_Main_Info = Msg_CS_Key_Only<PT_CS_MAIN_INFO>;

// PT_SC_MAIN_INFO (87): result, int unread posts, four int lobby counters in
// wire order (A, OX rooms, B, multiple-choice rooms).
struct Msg_SC_Main_Info : Wire_Message<Msg_SC_Main_Info> {
  static constexpr unsigned short kType = PT_SC_MAIN_INFO;
  uint8_t m_Result = 0;
  int32_t m_Unread = 0;
  int32_t m_Lobby_Count[4] = {};
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Unread, m_Lobby_Count[0], m_Lobby_Count[1], m_Lobby_Count[2], m_Lobby_Count[3]);
  }
};

// PT_CS_TODAY (62): key, text status line.
struct Msg_CS_Today : Wire_Message<Msg_CS_Today> {
  static constexpr unsigned short kType = PT_CS_TODAY;
  uint8_t m_Key = 0;
  Wire_Text<WIRE_STATUS_SIZE> m_Status;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Status);
  }
};

// PT_CS_FEEL (63): key, byte feel (0 to 3).
struct Msg_CS_Feel : Wire_Message<Msg_CS_Feel> {
  static constexpr unsigned short kType = PT_CS_FEEL;
  uint8_t m_Key = 0;
  uint8_t m_Feel = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Feel);
  }
};

// ---- friends ----

// PT_CS_FRIEND_LIST (64): key byte only.
using Msg_CS_Friend_List = Msg_CS_Key_Only<PT_CS_FRIEND_LIST>;

// PT_SC_FRIEND_LIST (65): result; with result 0 the new key byte and an
// int-counted list of at most 100 friend entries.
struct Msg_SC_Friend_List : Wire_Message<Msg_SC_Friend_List> {
  static constexpr unsigned short kType = PT_SC_FRIEND_LIST;
  uint8_t m_Result = 0;
  uint8_t m_New_Key = 0;
  Wire_List<Wire_Friend_Entry, WIRE_FRIEND_MAX> m_Friends;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result);
    if (m_Result != 0) return;
    io(m_New_Key);
    io.template List<int32_t>(m_Friends);
  }
};

// PT_CS_FRIEND_INVATE_ASK (66): key, int the asked player.
using Msg_CS_Friend_Invate_Ask = Msg_CS_Player<PT_CS_FRIEND_INVATE_ASK>;

// PT_SC_FRIEND_INVATE_ASK (67): result, int the asker's money after it.
struct Msg_SC_Friend_Invate_Ask : Wire_Message<Msg_SC_Friend_Invate_Ask> {
  static constexpr unsigned short kType = PT_SC_FRIEND_INVATE_ASK;
  uint8_t m_Result = 0;
  int32_t m_Money = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Money);
  }
};

// PT_CS_FRIEND_INVATE_ANSWER (68): key, byte answer (1 accept), int the
// asker, then the asker as the client knows it: text nickname, byte gender,
// byte IQ level, 7 bytes worn items.
struct Msg_CS_Friend_Invate_Answer : Wire_Message<Msg_CS_Friend_Invate_Answer> {
  static constexpr unsigned short kType = PT_CS_FRIEND_INVATE_ANSWER;
  uint8_t m_Key = 0;
  uint8_t m_Answer = 0;
  int32_t m_Sender = 0;
  Wire_Text<WIRE_NICK_SIZE> m_Nick;
  uint8_t m_Gender = 0;
  uint8_t m_Level = 0;
  uint8_t m_Wear[WIRE_AVATAR_PARTS] = {};
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Answer, m_Sender, m_Nick, m_Gender, m_Level, m_Wear);
  }
};

// PT_SC_FRIEND_INVATE_ANSWER (69): result only.
using Msg_SC_Friend_Invate_Answer = Msg_SC_Result_Only<PT_SC_FRIEND_INVATE_ANSWER>;

// PT_CS_FRIEND_DEL (70): key, int the friend to remove.
using Msg_CS_Friend_Del = Msg_CS_Player<PT_CS_FRIEND_DEL>;

// PT_SC_FRIEND_DEL (71): result, int the friend (the lobby acts on it with
// result 0; the server names it with every result).
struct Msg_SC_Friend_Del : Wire_Message<Msg_SC_Friend_Del> {
  static constexpr unsigned short kType = PT_SC_FRIEND_DEL;
  uint8_t m_Result = 0;
  int32_t m_Player_Index = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Player_Index);
  }
};

// PT_CS_FRIEND_FIND (129): key, text the nickname searched for.
struct Msg_CS_Friend_Find : Wire_Message<Msg_CS_Friend_Find> {
  static constexpr unsigned short kType = PT_CS_FRIEND_FIND;
  uint8_t m_Key = 0;
  Wire_Text<WIRE_NICK_SIZE> m_Nick;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Nick);
  }
};

// PT_SC_FRIEND_FIND (130): result only.
using Msg_SC_Friend_Find = Msg_SC_Result_Only<PT_SC_FRIEND_FIND>;

// ---- entering rooms ----

// PT_CS_QUIZ_ENTER (40): key, int mode (0 single, 1 team).
struct Msg_CS_Quiz_Enter : Wire_Message<Msg_CS_Quiz_Enter> {
  static constexpr unsigned short kType = PT_CS_QUIZ_ENTER;
  uint8_t m_Key = 0;
  int32_t m_Mode = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Mode);
  }
};

// PT_SC_QUIZ_ENTER (41): result; with result 0 int hearts and float seconds
// to the next heart.
struct Msg_SC_Quiz_Enter : Wire_Message<Msg_SC_Quiz_Enter> {
  static constexpr unsigned short kType = PT_SC_QUIZ_ENTER;
  uint8_t m_Result = 0;
  int32_t m_Hearts = 0;
  float m_Seconds = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result);
    if (m_Result == 0) io(m_Hearts, m_Seconds);
  }
};

// PT_CS_ROOM_ENTER (19): key, byte room kind, int room number.
struct Msg_CS_Room_Enter : Wire_Message<Msg_CS_Room_Enter> {
  static constexpr unsigned short kType = PT_CS_ROOM_ENTER;
  uint8_t m_Key = 0;
  uint8_t m_Kind = 0;
  int32_t m_Room = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Kind, m_Room);
  }
};

// PT_SC_ROOM_ENTER (20): result only.
using Msg_SC_Room_Enter = Msg_SC_Result_Only<PT_SC_ROOM_ENTER>;

// ---- team play ----

// PT_CS_COUPLE_ASK (98): key, int the asked player, int own index.
using Msg_CS_Couple_Ask = Msg_CS_Player_Pair<PT_CS_COUPLE_ASK>;

// PT_SC_COUPLE_ASK (99): result; with result 0 float the cool-down of
// team-play requests.
struct Msg_SC_Couple_Ask : Wire_Message<Msg_SC_Couple_Ask> {
  static constexpr unsigned short kType = PT_SC_COUPLE_ASK;
  uint8_t m_Result = 0;
  float m_Cool_Down = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result);
    if (m_Result == 0) io(m_Cool_Down);
  }
};

// PT_SC_COUPLE_REQUEST (100): result, int the asker, text its nickname.
using Msg_SC_Couple_Request = Msg_SC_Asked_By<PT_SC_COUPLE_REQUEST>;

// PT_CS_COUPLE_REQUEST (101): key, int the asker, int own index.
using Msg_CS_Couple_Request = Msg_CS_Player_Pair<PT_CS_COUPLE_REQUEST>;

// PT_SC_COUPLE_CONFIRM (102): result, int a value the client sends back.
struct Msg_SC_Couple_Confirm : Wire_Message<Msg_SC_Couple_Confirm> {
  static constexpr unsigned short kType = PT_SC_COUPLE_CONFIRM;
  uint8_t m_Result = 0;
  int32_t m_Value = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Value);
  }
};

// PT_CS_COUPLE_READY (103): key byte only.
using Msg_CS_Couple_Ready = Msg_CS_Key_Only<PT_CS_COUPLE_READY>;

// PT_CS_COUPLE_CONFIRM (105): key, int the value of PT_SC_COUPLE_CONFIRM.
struct Msg_CS_Couple_Confirm : Wire_Message<Msg_CS_Couple_Confirm> {
  static constexpr unsigned short kType = PT_CS_COUPLE_CONFIRM;
  uint8_t m_Key = 0;
  int32_t m_Value = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Value);
  }
};

// ---- OX invitations ----

// PT_SC_ROOM_REQUEST (121): result, int the inviter, text its nickname.
using Msg_SC_Room_Request = Msg_SC_Asked_By<PT_SC_ROOM_REQUEST>;

// PT_CS_ROOM_CONFIRM (122): key, int the inviter, int own index.
using Msg_CS_Room_Confirm = Msg_CS_Player_Pair<PT_CS_ROOM_CONFIRM>;

// PT_SC_ROOM_CONFIRM (123): result; with result 0 byte room kind and int
// room number (what PT_CS_ROOM_ENTER then asks for).
struct Msg_SC_Room_Confirm : Wire_Message<Msg_SC_Room_Confirm> {
  static constexpr unsigned short kType = PT_SC_ROOM_CONFIRM;
  uint8_t m_Result = 0;
  uint8_t m_Kind = 0;
  int32_t m_Room = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result);
    if (m_Result == 0) io(m_Kind, m_Room);
  }
};

// ---- leaving ----

// PT_CS_SHOP_OUT (106): key, int own player index.
using Msg_CS_Shop_Out = Msg_CS_Player<PT_CS_SHOP_OUT>;

using Lobby_Codecs =
    Wire_Types<Msg_CS_Main_Info, Msg_SC_Main_Info, Msg_CS_Today, Msg_CS_Feel, Msg_CS_Friend_List, Msg_SC_Friend_List,
               Msg_CS_Friend_Invate_Ask, Msg_SC_Friend_Invate_Ask, Msg_CS_Friend_Invate_Answer,
               Msg_SC_Friend_Invate_Answer, Msg_CS_Friend_Del, Msg_SC_Friend_Del, Msg_CS_Friend_Find,
               Msg_SC_Friend_Find, Msg_CS_Quiz_Enter, Msg_SC_Quiz_Enter, Msg_CS_Room_Enter, Msg_SC_Room_Enter,
               Msg_CS_Couple_Ask, Msg_SC_Couple_Ask, Msg_SC_Couple_Request, Msg_CS_Couple_Request,
               Msg_SC_Couple_Confirm, Msg_CS_Couple_Ready, Msg_CS_Couple_Confirm, Msg_SC_Room_Request,
               Msg_CS_Room_Confirm, Msg_SC_Room_Confirm, Msg_CS_Shop_Out>;
