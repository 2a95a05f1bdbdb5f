// Account_Codecs: the account and login messages of the startup screens
// (account creation, the account and e-mail checks, the login with its whole
// reply, the lookups of a forgotten e-mail address or password).
//
// None of the client messages here carries the key byte: they are sent before
// the login hands one out. Text capacities are those of the account record
// (identity 128, password 32, nickname 64, each with its NUL).
#pragma once

#include <cstdint>

#include "net/Packet_Types.h"
#include "net/messages/Common_Codecs.h"
#include "net/messages/Friend_Entry_Codec.h"
#include "net/messages/Message_Shapes.h"
#include "net/messages/Wire.h"

inline constexpr int WIRE_ACCOUNT_ID_SIZE = 128;
inline constexpr int WIRE_ACCOUNT_PW_SIZE = 32;
inline constexpr int WIRE_EMAIL_SIZE = 128;        // the masked address of a found account
inline constexpr int WIRE_LOGIN_FRIEND_MAX = 100;  // the client's friend list
inline constexpr int WIRE_LOGIN_NOTICE_MAX = 32;
inline constexpr int WIRE_NOTICE_SIZE = 256;
inline constexpr int WIRE_SHOP_PACKS = 6;
inline constexpr uint8_t WIRE_LOGIN_CLIENT_KIND = 2;

// PT_CS_ACCOUNT_CREATE (5): texts identity, password, nickname; bytes
// gender, age range, area 1, area 2; int login type.
struct Msg_CS_Account_Create : Wire_Message<Msg_CS_Account_Create> {
  static constexpr unsigned short kType = PT_CS_ACCOUNT_CREATE;
  Wire_Text<WIRE_ACCOUNT_ID_SIZE> m_ID;
  Wire_Text<WIRE_ACCOUNT_PW_SIZE> m_PW;
  Wire_Text<WIRE_NICK_SIZE> m_Nick;
  uint8_t m_Gender = 0;
  uint8_t m_Year = 0;
  uint8_t m_Area1 = 0;
  uint8_t m_Area2 = 0;
  int32_t m_Login_Type = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_ID, m_PW, m_Nick, m_Gender, m_Year, m_Area1, m_Area2, m_Login_Type);
  }
};

// PT_SC_ACCOUNT_CREATE (6): result (0 created, 1 e-mail taken, other
// nickname taken); on 0 the new player index.
struct Msg_SC_Account_Create : Wire_Message<Msg_SC_Account_Create> {
  static constexpr unsigned short kType = PT_SC_ACCOUNT_CREATE;
  uint8_t m_Result = 0;
  int32_t m_Player_Index = 0;  // result 0 only
  template <class Io>
  void Wire(Io& io) {
    io(m_Result);
    if (m_Result == 0) io(m_Player_Index);
  }
};

// Identity and password: PT_CS_ACCOUNT_CHK (7) and PT_CS_LOGIN_DUP (108).
template <unsigned short Type>
struct Msg_CS_Credentials : Wire_Message<Msg_CS_Credentials<Type>> {
  static constexpr unsigned short kType = Type;
  Wire_Text<WIRE_ACCOUNT_ID_SIZE> m_ID;
  Wire_Text<WIRE_ACCOUNT_PW_SIZE> m_PW;
  template <class Io>
  void Wire(Io& io) {
    io(m_ID, m_PW);
  }
};
using Msg_CS_Account_Chk = Msg_CS_Credentials<PT_CS_ACCOUNT_CHK>;
using Msg_CS_Login_Dup = Msg_CS_Credentials<PT_CS_LOGIN_DUP>;

// The identity alone: PT_CS_ACCOUNT_DUP (15) and PT_CS_FIND_PASS (127).
template <unsigned short Type>
struct Msg_CS_Identity : Wire_Message<Msg_CS_Identity<Type>> {
  static constexpr unsigned short kType = Type;
  Wire_Text<WIRE_ACCOUNT_ID_SIZE> m_ID;
  template <class Io>
  void Wire(Io& io) {
    io(m_ID);
  }
};
using Msg_CS_Account_Dup = Msg_CS_Identity<PT_CS_ACCOUNT_DUP>;
using Msg_CS_Find_Pass = Msg_CS_Identity<PT_CS_FIND_PASS>;

// Result byte only: PT_SC_ACCOUNT_CHK (8, 0 right), PT_SC_ACCOUNT_DUP (16,
// 0 the e-mail is free), PT_SC_FIND_PASS (128, 0 mailed).
using Msg_SC_Account_Chk = Msg_SC_Result_Only<PT_SC_ACCOUNT_CHK>;
using Msg_SC_Account_Dup = Msg_SC_Result_Only<PT_SC_ACCOUNT_DUP>;
using Msg_SC_Find_Pass = Msg_SC_Result_Only<PT_SC_FIND_PASS>;

// PT_CS_FIND_EMAIL (125): the nickname of the character.
struct Msg_CS_Find_Email : Wire_Message<Msg_CS_Find_Email> {
  static constexpr unsigned short kType = PT_CS_FIND_EMAIL;
  Wire_Text<WIRE_NICK_SIZE> m_Nick;
  template <class Io>
  void Wire(Io& io) {
    io(m_Nick);
  }
};

// PT_SC_FIND_EMAIL (126): result; on 0 the (masked) e-mail address of that
// character, empty for a social login.
struct Msg_SC_Find_Email : Wire_Message<Msg_SC_Find_Email> {
  static constexpr unsigned short kType = PT_SC_FIND_EMAIL;
  uint8_t m_Result = 0;
  Wire_Text<WIRE_EMAIL_SIZE> m_Email;  // result 0 only
  template <class Io>
  void Wire(Io& io) {
    io(m_Result);
    if (m_Result == 0) io(m_Email);
  }
};

// PT_CS_LOGIN (9): byte client kind (2), byte platform, texts identity and
// password, the key byte held before the login.
struct Msg_CS_Login : Wire_Message<Msg_CS_Login> {
  static constexpr unsigned short kType = PT_CS_LOGIN;
  uint8_t m_Client_Kind = WIRE_LOGIN_CLIENT_KIND;
  uint8_t m_Platform = 0;
  Wire_Text<WIRE_ACCOUNT_ID_SIZE> m_ID;
  Wire_Text<WIRE_ACCOUNT_PW_SIZE> m_PW;
  uint8_t m_Key = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Client_Kind, m_Platform, m_ID, m_PW, m_Key);
  }
};

// One avatar part of the login reply: the bought level and the worn item.
struct Wire_Avatar_Part {
  uint8_t m_Buy_Level = 0;
  uint8_t m_Wear_Item = 0;
  bool operator==(const Wire_Avatar_Part&) const = default;
  template <class Io>
  void Wire(Io& io) {
    io(m_Buy_Level, m_Wear_Item);
  }
};

// One shop row of the login reply.
struct Wire_Shop_Pack {
  int32_t m_Money_Amount = 0;
  int32_t m_Money_Price = 0;  // in jewels
  int32_t m_Heart_Amount = 0;
  int32_t m_Heart_Price = 0;  // in jewels
  uint16_t m_Unused_Word = 0;
  float m_Unused_Float = 0;
  uint16_t m_Jewel_Amount = 0;
  float m_Jewel_Price = 0;  // in rupiah
  template <class Io>
  void Wire(Io& io) {
    io(m_Money_Amount, m_Money_Price, m_Heart_Amount, m_Heart_Price, m_Unused_Word, m_Unused_Float, m_Jewel_Amount,
       m_Jewel_Price);
  }
  bool operator==(const Wire_Shop_Pack&) const = default;
};

// The login reply's player part: key byte .. the OX room capacity.
struct Wire_Login_Player {
  uint8_t m_Key = 0;
  int32_t m_Player_Index = 0;
  Wire_Text<WIRE_NICK_SIZE> m_Nick;
  uint8_t m_Gender = 0;
  uint8_t m_Age = 0;
  uint8_t m_Area1 = 0;
  uint8_t m_Area2 = 0;
  uint8_t m_Level = 0;
  int32_t m_Exp = 0;
  int32_t m_Exp_Max = 0;
  int32_t m_Jewel = 0;
  int32_t m_Money = 0;
  int32_t m_Heart = 0;
  uint8_t m_Feel = 0;
  Wire_Text<WIRE_STATUS_SIZE> m_Status;
  uint16_t m_Grade[4] = {};  // grade value, wins, 0, 0
  uint8_t m_Review = 0;
  float m_Heart_Gift_Time = 0;
  float m_Heart_Time = 0;
  float m_Couple_Time_Respawn = 0;
  int32_t m_Player_Value_A = 0;
  int32_t m_Player_Value[3] = {};  // B, C, D
  int32_t m_OX_Room_Capacity = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Key, m_Player_Index, m_Nick, m_Gender, m_Age, m_Area1, m_Area2, m_Level, m_Exp, m_Exp_Max, m_Jewel, m_Money,
       m_Heart, m_Feel, m_Status, m_Grade, m_Review, m_Heart_Gift_Time, m_Heart_Time, m_Couple_Time_Respawn,
       m_Player_Value_A, m_Player_Value, m_OX_Room_Capacity);
  }
};

// The part between the friends and the notices: the avatar, the OX timings,
// the shop rows.
struct Wire_Login_Shop {
  Wire_Avatar_Part m_Avatar[WIRE_AVATAR_PARTS] = {};
  uint8_t m_OX_Question_Seconds = 0;
  uint8_t m_OX_Answer_Seconds = 0;
  Wire_Shop_Pack m_Pack[WIRE_SHOP_PACKS] = {};
  template <class Io>
  void Wire(Io& io) {
    io(m_Avatar, m_OX_Question_Seconds, m_OX_Answer_Seconds, m_Pack);
  }
};

// The part after the notices: events, settings, lobby counters, update value.
struct Wire_Login_Tail {
  int32_t m_Event[4] = {};  // attendance jewels of today, review jewels, coupon switch, bonus percent
  uint16_t m_Settings_Word = 0;
  uint16_t m_Max_Heart = 0;
  int32_t m_Lobby_Count[4] = {};  // unread posts, online players, OX rooms, multiple-choice switch
  int32_t m_Update_Value = 0;
  template <class Io>
  void Wire(Io& io) {
    io(m_Event, m_Settings_Word, m_Max_Heart, m_Lobby_Count, m_Update_Value);
  }
};

using Wire_Notice = Wire_Text<WIRE_NOTICE_SIZE>;

// PT_SC_LOGIN (10): result (0 logged in, 1 server full, 2 wrong credentials,
// 240 the player is online elsewhere); on 0 the whole reply: the player, an
// int-counted friend list, the shop part, an int-counted notice list, the
// tail. The lists keep at most what the client's records hold (the rest of a
// longer list is read past).
struct Msg_SC_Login : Wire_Message<Msg_SC_Login> {
  static constexpr unsigned short kType = PT_SC_LOGIN;
  uint8_t m_Result = 0;
  Wire_Login_Player m_Player;
  Wire_List<Wire_Friend_Entry, WIRE_LOGIN_FRIEND_MAX> m_Friends;
  Wire_Login_Shop m_Shop;
  Wire_List<Wire_Notice, WIRE_LOGIN_NOTICE_MAX> m_Notices;
  Wire_Login_Tail m_Tail;
  template <class Io>
  void Wire(Io& io) {
    io(m_Result);
    if (m_Result != 0) return;
    io(m_Player);
    io.template List_Cut<int32_t>(m_Friends);
    io(m_Shop);
    io.template List_Cut<int32_t>(m_Notices);
    io(m_Tail);
  }
};

// The families' type lists are joined in All_Codecs.h.
using Account_Codecs = Wire_Types<Msg_CS_Account_Create, Msg_SC_Account_Create, Msg_CS_Account_Chk, Msg_SC_Account_Chk,
                                  Msg_CS_Login, Msg_SC_Login, Msg_CS_Account_Dup, Msg_SC_Account_Dup, Msg_CS_Find_Email,
                                  Msg_SC_Find_Email, Msg_CS_Find_Pass, Msg_SC_Find_Pass, Msg_CS_Login_Dup>;
