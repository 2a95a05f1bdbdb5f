// Room_Codecs: the OX room family: the room list and room creation, entering
// and leaving a room, the O/X moves, questions and answers, chat, stopping
// and continuing a challenge, level-ups, the host's start and invitations.
//
// Client messages begin with the key byte (m_Key, g_byKey of the sender);
// server messages begin with the result byte. Fields that only some results
// carry are read and written only with those results.
//
// Positions on the wire are fractions (x of the 640-unit world, y of the
// screen height). A decoder passes every float through as it came, NaN and
// infinities included: the code that acts on a position or a timer refuses
// (or clamps) what is not finite before using it.
//
// Room entering (PT_CS_ROOM_ENTER 19 / PT_SC_ROOM_ENTER 20) and the OX
// invitations from the lobby (121, 122, 123) are in Lobby_Codecs.h; the
// profile (60, 61) in Profile_Codecs.h; the couple and friend replies a room
// also handles (67, 93, 98-105) in Lobby_Codecs.h and Post_Codecs.h.
#pragma once

#include <cstdint>

#include "net/Packet_Types.h"
#include "net/messages/Message_Shapes.h"
#include "net/messages/Wire.h"

inline constexpr int WIRE_ROOM_LIST_MAX = 256;  // rows of one room list
inline constexpr int WIRE_ROOM_SEAT_MAX = 64;   // player entries of one room-in message
inline constexpr int WIRE_INVITE_MAX = 100;     // rows of one invite list
inline constexpr int WIRE_QUESTION_SIZE = 512;  // question text, with the NUL
inline constexpr int WIRE_CHAT_SIZE = 128;      // chat line, with the NUL (31 characters of up to 4 bytes)

// Sides of the field, as PT_CS_OX_SELECT and the question's answer carry them.
inline constexpr uint8_t WIRE_OX_SIDE_X = 0;
inline constexpr uint8_t WIRE_OX_SIDE_O = 1;

// Sub-kinds of PT_SC_QUIZ; the client keeps the sub-kind as the room's phase.
inline constexpr uint8_t WIRE_QUIZ_QUESTION = 0;
inline constexpr uint8_t WIRE_QUIZ_ANSWER = 1;
inline constexpr uint8_t WIRE_QUIZ_WAITING = 2;  // the game is over, the room waits for a new start

// ---- room list and creation ----

// PT_CS_ROOM_LIST (17): key byte only.
using Msg_CS_Room_List = Msg_CS_Key_Only<PT_CS_ROOM_LIST>;

// One row of the room list: byte room kind (echoed back when joining), int
// room number, byte players in the room.
struct Wire_Room_Row {
  uint8_t m_Kind = 0;
  int32_t m_Room = 0;
  uint8_t m_Players = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Kind, m_Room, m_Players);
  }
  bool operator==(const Wire_Room_Row&) const = default;
};

// PT_SC_ROOM_LIST (18): result, int-counted rows (with every result). A count
// above WIRE_ROOM_LIST_MAX keeps the first rows; a count the payload cannot
// hold is refused.
struct Msg_SC_Room_List : Wire_Message<Msg_SC_Room_List> {
  static constexpr unsigned short kType = PT_SC_ROOM_LIST;
  uint8_t m_Result = 0;
  Wire_List<Wire_Room_Row, WIRE_ROOM_LIST_MAX> m_Rooms;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result);
    io.template List_Cut<int32_t>(m_Rooms);
  }
};

// PT_CS_ROOM_CREATE (113): key, byte secret (0 normal, 1 secret: not listed).
struct Msg_CS_Room_Create : Wire_Message<Msg_CS_Room_Create> {
  static constexpr unsigned short kType = PT_CS_ROOM_CREATE;
  uint8_t m_Key = 0;
  uint8_t m_Secret = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Secret);
  }
};

// PT_SC_ROOM_CREATE (114): result; with result 0 byte room kind and int room
// number (what PT_CS_ROOM_ENTER then asks for).
struct Msg_SC_Room_Create : Wire_Message<Msg_SC_Room_Create> {
  static constexpr unsigned short kType = PT_SC_ROOM_CREATE;
  uint8_t m_Result = 0;
  uint8_t m_Kind = 0;
  int32_t m_Room = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result);
    if (m_Result == 0) io(m_Kind, m_Room);
  }
};

// ---- in the room ----

// PT_CS_ROOM_IN (21): key byte only (sent by the room once it is built).
using Msg_CS_Room_In = Msg_CS_Key_Only<PT_CS_ROOM_IN>;

// One player of a room: int player index, int seat, bool host, text name
// (at most 63 bytes), int value (the player's experience), float x, float y,
// byte gender, 7 bytes worn items.
struct Wire_Room_Player {
  int32_t m_Player_Index = 0;
  int32_t m_Seat = 0;
  uint8_t m_Host = 0;  // bool
  Wire_Text<WIRE_NICK_SIZE> m_Name;
  int32_t m_Value = 0;
  float m_X = 0;
  float m_Y = 0;
  uint8_t m_Gender = 0;
  uint8_t m_Wear[WIRE_AVATAR_PARTS] = {};
  template <class Io>
  void Wire(Io& io) {
    io(m_Player_Index, m_Seat, m_Host, m_Name, m_Value, m_X, m_Y, m_Gender, m_Wear);
  }
  bool operator==(const Wire_Room_Player&) const = default;
};

// PT_SC_ROOM_IN_MY (22): result; with result 0 the own block (int player
// index, int seat, int room number, bool host, float x, float y) and the
// int-counted players already present. Result 2: no hearts.
struct Msg_SC_Room_In_My : Wire_Message<Msg_SC_Room_In_My> {
  static constexpr unsigned short kType = PT_SC_ROOM_IN_MY;
  uint8_t m_Result = 0;
  int32_t m_Player_Index = 0;
  int32_t m_Seat = 0;
  int32_t m_Room = 0;
  uint8_t m_Host = 0;  // bool
  float m_X = 0;
  float m_Y = 0;
  Wire_List<Wire_Room_Player, WIRE_ROOM_SEAT_MAX> m_Players;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result);
    if (m_Result != 0) return;
    io(m_Player_Index, m_Seat, m_Room, m_Host, m_X, m_Y);
    io.template List_Cut<int32_t>(m_Players);
  }
};

// PT_SC_ROOM_IN_OTHER (23): result, one player entry (someone came in).
struct Msg_SC_Room_In_Other : Wire_Message<Msg_SC_Room_In_Other> {
  static constexpr unsigned short kType = PT_SC_ROOM_IN_OTHER;
  uint8_t m_Result = 0;
  Wire_Room_Player m_Player;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Player);
  }
};

// PT_CS_ROOM_OUT (24): key byte only.
using Msg_CS_Room_Out = Msg_CS_Key_Only<PT_CS_ROOM_OUT>;

// PT_SC_ROOM_OUT (25): result, int seat (to everyone in the room). The copy
// sent to the leaver himself has a tail: int hearts, float heart-gift
// cool-down, float seconds to the next heart. The tail is there exactly when
// bytes follow the seat (m_Own_Tail says so after decoding and decides it
// when encoding); bytes after the seat that do not make a whole tail are
// refused.
struct Msg_SC_Room_Out : Wire_Message<Msg_SC_Room_Out> {
  static constexpr unsigned short kType = PT_SC_ROOM_OUT;
  // A decode that stops at the seat is the other players' form of the
  // message, not a cut one (the codec tables check this boundary).
  static constexpr bool kOptional_Tail = true;
  uint8_t m_Result = 0;
  int32_t m_Seat = 0;
  bool m_Own_Tail = false;  // not a wire field: whether the tail follows
  int32_t m_Hearts = 0;
  float m_Heart_Gift_Time = 0;
  float m_Heart_Time = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Seat);
    if constexpr (Io::kReading) m_Own_Tail = io.Has_More();
    if (m_Own_Tail) io(m_Hearts, m_Heart_Gift_Time, m_Heart_Time);
  }
};

// ---- the game ----

// PT_CS_OX_SELECT (26): key, byte side (1 O, 0 X), float x, float y.
struct Msg_CS_OX_Select : Wire_Message<Msg_CS_OX_Select> {
  static constexpr unsigned short kType = PT_CS_OX_SELECT;
  uint8_t m_Key = 0;
  uint8_t m_Side = 0;
  float m_X = 0;
  float m_Y = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Side, m_X, m_Y);
  }
};

// PT_SC_OX_SELECT (27): result, int seat, byte side, float x, float y (to
// everyone in the room).
struct Msg_SC_OX_Select : Wire_Message<Msg_SC_OX_Select> {
  static constexpr unsigned short kType = PT_SC_OX_SELECT;
  uint8_t m_Result = 0;
  int32_t m_Seat = 0;
  uint8_t m_Side = 0;
  float m_X = 0;
  float m_Y = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Seat, m_Side, m_X, m_Y);
  }
};

// PT_SC_QUIZ (28): result, byte sub-kind, then by sub-kind:
//   0 question: text question, byte category (0-6), byte answer (1 O, 0 X);
//   1 answer: int experience gain, byte level, int experience, int experience
//     for the next level, int grade step (0-based), int gold base, int gold
//     range, int continue price (jewels);
//   2 (and any other): nothing more.
struct Msg_SC_Quiz : Wire_Message<Msg_SC_Quiz> {
  static constexpr unsigned short kType = PT_SC_QUIZ;
  uint8_t m_Result = 0;
  uint8_t m_Kind = WIRE_QUIZ_QUESTION;
  // sub-kind 0
  Wire_Text<WIRE_QUESTION_SIZE> m_Question;
  uint8_t m_Category = 0;
  uint8_t m_Answer = 0;
  // sub-kind 1
  int32_t m_Exp_Gain = 0;
  uint8_t m_Level = 0;
  int32_t m_Exp = 0;
  int32_t m_Exp_Max = 0;
  int32_t m_Grade_Step = 0;
  int32_t m_Gold_Base = 0;
  int32_t m_Gold_Range = 0;
  int32_t m_Continue_Price = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Kind);
    if (m_Kind == WIRE_QUIZ_QUESTION) {
      io(m_Question, m_Category, m_Answer);
    } else if (m_Kind == WIRE_QUIZ_ANSWER) {
      io(m_Exp_Gain, m_Level, m_Exp, m_Exp_Max, m_Grade_Step, m_Gold_Base, m_Gold_Range, m_Continue_Price);
    }
  }
};

// PT_CS_CHAT (29): key, text (a chat line or a feeling token such as
// "AVATAR_FEEL_HAPPY").
struct Msg_CS_Chat : Wire_Message<Msg_CS_Chat> {
  static constexpr unsigned short kType = PT_CS_CHAT;
  uint8_t m_Key = 0;
  Wire_Text<WIRE_CHAT_SIZE> m_Text;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Text);
  }
};

// PT_SC_CHAT (30): result, int seat of the speaker, text.
struct Msg_SC_Chat : Wire_Message<Msg_SC_Chat> {
  static constexpr unsigned short kType = PT_SC_CHAT;
  uint8_t m_Result = 0;
  int32_t m_Seat = 0;
  Wire_Text<WIRE_CHAT_SIZE> m_Text;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Seat, m_Text);
  }
};

// PT_CS_GRADE_STOP (35): key byte only.
using Msg_CS_Grade_Stop = Msg_CS_Key_Only<PT_CS_GRADE_STOP>;

// PT_SC_GRADE_STOP (36): result, word grade step, int money after the gold
// was collected.
struct Msg_SC_Grade_Stop : Wire_Message<Msg_SC_Grade_Stop> {
  static constexpr unsigned short kType = PT_SC_GRADE_STOP;
  uint8_t m_Result = 0;
  uint16_t m_Grade_Step = 0;
  int32_t m_Money = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Grade_Step, m_Money);
  }
};

// PT_CS_GRADE_CONTINUE (37): key byte only.
using Msg_CS_Grade_Continue = Msg_CS_Key_Only<PT_CS_GRADE_CONTINUE>;

// PT_SC_GRADE_CONTINUE (38): result, int jewels after paying.
struct Msg_SC_Grade_Continue : Wire_Message<Msg_SC_Grade_Continue> {
  static constexpr unsigned short kType = PT_SC_GRADE_CONTINUE;
  uint8_t m_Result = 0;
  int32_t m_Jewels = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Jewels);
  }
};

// PT_SC_LEVEL_UP (39): result, int seat of the player who went up a level.
using Msg_SC_Level_Up = Msg_SC_Seat<PT_SC_LEVEL_UP>;

// ---- host controls and invitations ----

// PT_CS_MC_START (115): key, byte 1 (the host starts the game).
struct Msg_CS_MC_Start : Wire_Message<Msg_CS_MC_Start> {
  static constexpr unsigned short kType = PT_CS_MC_START;
  uint8_t m_Key = 0;
  uint8_t m_Start = 1;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Start);
  }
};

// PT_CS_INVITE_LIST (117): key, int which list (0 friends, 1 online players).
struct Msg_CS_Invite_List : Wire_Message<Msg_CS_Invite_List> {
  static constexpr unsigned short kType = PT_CS_INVITE_LIST;
  uint8_t m_Key = 0;
  int32_t m_Which = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Which);
  }
};

// One row of the invite list: int player index (-1: no row), text name,
// byte kept (not used by the client), byte gender, byte level, word kept.
struct Wire_Invite_Row {
  int32_t m_Player_Index = -1;
  Wire_Text<WIRE_NICK_SIZE> m_Name;
  uint8_t m_Kept_Byte = 0;
  uint8_t m_Gender = 0;
  uint8_t m_Level = 0;
  uint16_t m_Kept_Word = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Player_Index, m_Name, m_Kept_Byte, m_Gender, m_Level, m_Kept_Word);
  }
  bool operator==(const Wire_Invite_Row&) const = default;
};

// PT_SC_INVITE_LIST (118): result; with result 0 the int-counted rows.
struct Msg_SC_Invite_List : Wire_Message<Msg_SC_Invite_List> {
  static constexpr unsigned short kType = PT_SC_INVITE_LIST;
  uint8_t m_Result = 0;
  Wire_List<Wire_Invite_Row, WIRE_INVITE_MAX> m_Rows;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result);
    if (m_Result == 0) io.template List_Cut<int32_t>(m_Rows);
  }
};

// PT_CS_ROOM_REQUEST (119): key, int the invited player, int own index.
using Msg_CS_Room_Request = Msg_CS_Player_Pair<PT_CS_ROOM_REQUEST>;

// PT_SC_ROOM_ASK (120): result only (0 sent, 1 busy, 2 no hearts of one's
// own, 3 the invited player has no hearts).
using Msg_SC_Room_Ask = Msg_SC_Result_Only<PT_SC_ROOM_ASK>;

// PT_SC_ROOM_ADMIN (124): result, int seat of the new host.
using Msg_SC_Room_Admin = Msg_SC_Seat<PT_SC_ROOM_ADMIN>;

using Room_Codecs =
    Wire_Types<Msg_CS_Room_List, Msg_SC_Room_List, Msg_CS_Room_Create, Msg_SC_Room_Create, Msg_CS_Room_In,
               Msg_SC_Room_In_My, Msg_SC_Room_In_Other, Msg_CS_Room_Out, Msg_SC_Room_Out, Msg_CS_OX_Select,
               Msg_SC_OX_Select, Msg_SC_Quiz, Msg_CS_Chat, Msg_SC_Chat, Msg_CS_Grade_Stop, Msg_SC_Grade_Stop,
               Msg_CS_Grade_Continue, Msg_SC_Grade_Continue, Msg_SC_Level_Up, Msg_CS_MC_Start, Msg_CS_Invite_List,
               Msg_SC_Invite_List, Msg_CS_Room_Request, Msg_SC_Room_Ask, Msg_SC_Room_Admin>;
