// Quiz_Codecs: the multiple-choice ("couple") room family: entering and
// leaving a room, the answer choices, the game's states, chat and the single
// room host's start.
//
// Client messages begin with the key byte (m_Key, g_byKey of the sender);
// server messages begin with the result byte.
//
// The two room kinds differ on the wire only in the entry messages (43, 44):
// a single room's entries carry a host flag after the seat. The kind is a
// template parameter of those codecs, as both sides know it before reading
// (the client from the scene it built, the server from its room):
//
//   Msg_SC_Couple_In_Other<Couple_Room::Single> m;  if (!m.Decode(p)) return;
//
// Entering (PT_CS_QUIZ_ENTER 40 / PT_SC_QUIZ_ENTER 41) and the team-play
// requests between lobbies (98-105) are in Lobby_Codecs.h; the host change of
// a single room is PT_SC_ROOM_ADMIN (124, Room_Codecs.h).
#pragma once

#include <cstdint>

#include "net/Packet_Types.h"
#include "net/messages/Message_Shapes.h"
#include "net/messages/Room_Codecs.h"
#include "net/messages/Wire.h"

inline constexpr int WIRE_COUPLE_SEATS = 4;            // seats of one room (the most entries of one list)
inline constexpr int WIRE_COUPLE_ANSWERS = 4;          // answers of one question, numbered 1-4
inline constexpr int WIRE_COUPLE_ANSWER_SIZE = 128;    // one answer's text, with the NUL
inline constexpr uint8_t WIRE_COUPLE_NO_CHOICE = 255;  // a seat that has not chosen (client side)

// States of PT_SC_COUPLE_QUIZ; the client keeps the state as the room's phase.
inline constexpr uint8_t WIRE_COUPLE_WAITING = 0;
inline constexpr uint8_t WIRE_COUPLE_STARTING = 1;
inline constexpr uint8_t WIRE_COUPLE_QUESTION = 2;
inline constexpr uint8_t WIRE_COUPLE_ANSWER = 3;
inline constexpr uint8_t WIRE_COUPLE_END = 4;

// Reasons of the end state: a normal end carries the rewards; a game called
// off (a team player left) carries nothing more and the clients leave.
inline constexpr uint8_t WIRE_COUPLE_END_NORMAL = 0;
inline constexpr uint8_t WIRE_COUPLE_END_CALLED_OFF = 10;

// Which room the entry messages belong to.
enum class Couple_Room : uint8_t { Team, Single };

// PT_CS_COUPLE_IN (42): key byte only (sent by the room once it is built).
using Msg_CS_Couple_In = Msg_CS_Key_Only<PT_CS_COUPLE_IN>;

// One seated player: int player index, int seat, [single rooms: bool host],
// text name, byte level, byte gender, 7 bytes worn items, 7 bytes the items'
// levels.
template <Couple_Room R>
struct Wire_Couple_Player {
  int32_t m_Player_Index = 0;
  int32_t m_Seat = 0;
  uint8_t m_Host = 0;  // bool; on the wire in single rooms only
  Wire_Text<WIRE_NICK_SIZE> m_Name;
  uint8_t m_Level = 0;
  uint8_t m_Gender = 0;
  uint8_t m_Wear[WIRE_AVATAR_PARTS] = {};
  uint8_t m_Wear_Level[WIRE_AVATAR_PARTS] = {};
  template <class Io>
  void Wire(Io& io) {
    io(m_Player_Index, m_Seat);
    if constexpr (R == Couple_Room::Single) io(m_Host);
    io(m_Name, m_Level, m_Gender, m_Wear, m_Wear_Level);
  }
  bool operator==(const Wire_Couple_Player&) const = default;
};

// PT_SC_COUPLE_IN_MY (43): result, int own player index, int own seat,
// [single rooms: bool own host flag], int-counted players already seated (at
// most the room's four seats; a larger count is refused). The client reads
// the fields whatever the result says.
template <Couple_Room R>
struct Msg_SC_Couple_In_My : Wire_Message<Msg_SC_Couple_In_My<R>> {
  static constexpr unsigned short kType = PT_SC_COUPLE_IN_MY;
  uint8_t m_Result = 0;
  int32_t m_Player_Index = 0;
  int32_t m_Seat = 0;
  uint8_t m_Host = 0;  // bool; on the wire in single rooms only
  Wire_List<Wire_Couple_Player<R>, WIRE_COUPLE_SEATS> m_Players;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Player_Index, m_Seat);
    if constexpr (R == Couple_Room::Single) io(m_Host);
    io.template List<int32_t>(m_Players);
  }
};

// PT_SC_COUPLE_IN_OTHER (44): result, one player entry (someone sat down).
template <Couple_Room R>
struct Msg_SC_Couple_In_Other : Wire_Message<Msg_SC_Couple_In_Other<R>> {
  static constexpr unsigned short kType = PT_SC_COUPLE_IN_OTHER;
  uint8_t m_Result = 0;
  Wire_Couple_Player<R> m_Player;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Player);
  }
};

// PT_CS_COUPLE_OUT (45): key byte only.
using Msg_CS_Couple_Out = Msg_CS_Key_Only<PT_CS_COUPLE_OUT>;

// PT_SC_COUPLE_OUT (46): result, int seat (to everyone in the room). The copy
// sent to the leaver himself has a tail: int hearts, float heart-gift
// cool-down, float seconds to the next heart; as in PT_SC_ROOM_OUT, the tail
// is there exactly when bytes follow the seat, and a partial tail is refused.
struct Msg_SC_Couple_Out : Wire_Message<Msg_SC_Couple_Out> {
  static constexpr unsigned short kType = PT_SC_COUPLE_OUT;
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

// PT_CS_COUPLE_SELECT (47): key, byte choice (1-4; the server ignores others).
struct Msg_CS_Couple_Select : Wire_Message<Msg_CS_Couple_Select> {
  static constexpr unsigned short kType = PT_CS_COUPLE_SELECT;
  uint8_t m_Key = 0;
  uint8_t m_Choice = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Choice);
  }
};

// PT_SC_COUPLE_SELECT (48): result, int seat, byte choice.
struct Msg_SC_Couple_Select : Wire_Message<Msg_SC_Couple_Select> {
  static constexpr unsigned short kType = PT_SC_COUPLE_SELECT;
  uint8_t m_Result = 0;
  int32_t m_Seat = 0;
  uint8_t m_Choice = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Seat, m_Choice);
  }
};

// PT_SC_COUPLE_QUIZ (49): result, byte state, byte seconds of the phase, then
// by state:
//   2 question: byte question number (0-based), text question, byte
//     category, byte kept, four texts the answers;
//   3 answer: byte the right answer (1-4), four ints the scores of seats 0-3;
//   4 end: byte reason; unless the game was called off (10), int gold
//     earned, int money, word kept, three words the player record's grade
//     words 1-3 (wins first), int kept;
//   0, 1 (and any other): nothing more.
struct Msg_SC_Couple_Quiz : Wire_Message<Msg_SC_Couple_Quiz> {
  static constexpr unsigned short kType = PT_SC_COUPLE_QUIZ;
  uint8_t m_Result = 0;
  uint8_t m_State = WIRE_COUPLE_WAITING;
  uint8_t m_Seconds = 0;
  // state 2
  uint8_t m_Number = 0;
  Wire_Text<WIRE_QUESTION_SIZE> m_Question;
  uint8_t m_Category = 0;
  uint8_t m_Kept_Byte = 0;
  Wire_Text<WIRE_COUPLE_ANSWER_SIZE> m_Answers[WIRE_COUPLE_ANSWERS];
  // state 3
  uint8_t m_Answer = 0;
  int32_t m_Scores[WIRE_COUPLE_SEATS] = {};
  // state 4
  uint8_t m_Reason = WIRE_COUPLE_END_NORMAL;
  int32_t m_Gold = 0;
  int32_t m_Money = 0;
  uint16_t m_Kept_Word = 0;
  uint16_t m_Grade[3] = {};  // the player record's grade words 1-3
  int32_t m_Kept_Int = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_State, m_Seconds);
    if (m_State == WIRE_COUPLE_QUESTION) {
      io(m_Number, m_Question, m_Category, m_Kept_Byte, m_Answers);
    } else if (m_State == WIRE_COUPLE_ANSWER) {
      io(m_Answer, m_Scores);
    } else if (m_State == WIRE_COUPLE_END) {
      io(m_Reason);
      if (m_Reason != WIRE_COUPLE_END_CALLED_OFF) io(m_Gold, m_Money, m_Kept_Word, m_Grade, m_Kept_Int);
    }
  }
};

// PT_CS_COUPLE_CHAT (50): key, text (a chat line or a feeling token).
struct Msg_CS_Couple_Chat : Wire_Message<Msg_CS_Couple_Chat> {
  static constexpr unsigned short kType = PT_CS_COUPLE_CHAT;
  uint8_t m_Key = 0;
  Wire_Text<WIRE_CHAT_SIZE> m_Text;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Text);
  }
};

// PT_SC_COUPLE_CHAT (51): result, int seat of the speaker, text.
struct Msg_SC_Couple_Chat : Wire_Message<Msg_SC_Couple_Chat> {
  static constexpr unsigned short kType = PT_SC_COUPLE_CHAT;
  uint8_t m_Result = 0;
  int32_t m_Seat = 0;
  Wire_Text<WIRE_CHAT_SIZE> m_Text;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result, m_Seat, m_Text);
  }
};

// PT_CS_COUPLE_START (116): key, byte 1 (a single room's host starts the game).
struct Msg_CS_Couple_Start : Wire_Message<Msg_CS_Couple_Start> {
  static constexpr unsigned short kType = PT_CS_COUPLE_START;
  uint8_t m_Key = 0;
  uint8_t m_Start = 1;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Start);
  }
};

// Every codec of the family, with the team room's entry codecs (one codec per
// type number, for the look-ups by type); the single room's two entry codecs
// are listed apart.
using Quiz_Codecs =
    Wire_Types<Msg_CS_Couple_In, Msg_SC_Couple_In_My<Couple_Room::Team>, Msg_SC_Couple_In_Other<Couple_Room::Team>,
               Msg_CS_Couple_Out, Msg_SC_Couple_Out, Msg_CS_Couple_Select, Msg_SC_Couple_Select, Msg_SC_Couple_Quiz,
               Msg_CS_Couple_Chat, Msg_SC_Couple_Chat, Msg_CS_Couple_Start>;
using Quiz_Single_Codecs =
    Wire_Types<Msg_SC_Couple_In_My<Couple_Room::Single>, Msg_SC_Couple_In_Other<Couple_Room::Single>>;
