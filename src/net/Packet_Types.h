// Packet_Types: the message catalogue of the game connection.
//
// Every message type the client sends (PT_CS_*) or handles (PT_SC_*), with a
// table that gives each number its name, its direction and its place in the
// request tracking of the connection. Screens use the constants; logging and
// tests use the table:
//
//   PN_Packet p;  p.Set_Type(PT_CS_ALIVE);  ...
//   g_Log("recv %s", g_Packet_Type_Name(type));          // "PT_SC_QUIZ"
//   const Packet_Type_Info* t = g_Find_Packet_Type(type);  // nullptr if unused
//
// Numbers run from 3 to 130; 1, 2, 72, 104, 107, 109 and everything above
// 130 are not used. A request and its response share one tracking pair; the
// reserved pairs exist only for the tracking.
#pragma once

#include <cstddef>
#include <span>

inline constexpr unsigned short PT_CS_CONNECT = 3;
inline constexpr unsigned short PT_SC_CONNECT = 4;
inline constexpr unsigned short PT_CS_ACCOUNT_CREATE = 5;
inline constexpr unsigned short PT_SC_ACCOUNT_CREATE = 6;
inline constexpr unsigned short PT_CS_ACCOUNT_CHK = 7;
inline constexpr unsigned short PT_SC_ACCOUNT_CHK = 8;
inline constexpr unsigned short PT_CS_LOGIN = 9;
inline constexpr unsigned short PT_SC_LOGIN = 10;
inline constexpr unsigned short PT_SC_DOUBLE_LOGIN = 11;
inline constexpr unsigned short PT_CS_ALIVE = 12;
inline constexpr unsigned short PT_SC_ALIVE_CHECK = 13;
inline constexpr unsigned short PT_CS_PUSH_TOKEN = 14;
inline constexpr unsigned short PT_CS_ACCOUNT_DUP = 15;
inline constexpr unsigned short PT_SC_ACCOUNT_DUP = 16;
inline constexpr unsigned short PT_CS_ROOM_LIST = 17;
inline constexpr unsigned short PT_SC_ROOM_LIST = 18;
inline constexpr unsigned short PT_CS_ROOM_ENTER = 19;
inline constexpr unsigned short PT_SC_ROOM_ENTER = 20;
inline constexpr unsigned short PT_CS_ROOM_IN = 21;
inline constexpr unsigned short PT_SC_ROOM_IN_MY = 22;
inline constexpr unsigned short PT_SC_ROOM_IN_OTHER = 23;
inline constexpr unsigned short PT_CS_ROOM_OUT = 24;
inline constexpr unsigned short PT_SC_ROOM_OUT = 25;
inline constexpr unsigned short PT_CS_OX_SELECT = 26;
inline constexpr unsigned short PT_SC_OX_SELECT = 27;
inline constexpr unsigned short PT_SC_QUIZ = 28;
inline constexpr unsigned short PT_CS_CHAT = 29;
inline constexpr unsigned short PT_SC_CHAT = 30;
inline constexpr unsigned short PT_CS_RESERVED_31 = 31;
inline constexpr unsigned short PT_SC_RESERVED_32 = 32;
inline constexpr unsigned short PT_CS_RESERVED_33 = 33;
inline constexpr unsigned short PT_SC_RESERVED_34 = 34;
inline constexpr unsigned short PT_CS_GRADE_STOP = 35;
inline constexpr unsigned short PT_SC_GRADE_STOP = 36;
inline constexpr unsigned short PT_CS_GRADE_CONTINUE = 37;
inline constexpr unsigned short PT_SC_GRADE_CONTINUE = 38;
inline constexpr unsigned short PT_SC_LEVEL_UP = 39;
inline constexpr unsigned short PT_CS_QUIZ_ENTER = 40;
inline constexpr unsigned short PT_SC_QUIZ_ENTER = 41;
inline constexpr unsigned short PT_CS_COUPLE_IN = 42;
inline constexpr unsigned short PT_SC_COUPLE_IN_MY = 43;
inline constexpr unsigned short PT_SC_COUPLE_IN_OTHER = 44;
inline constexpr unsigned short PT_CS_COUPLE_OUT = 45;
inline constexpr unsigned short PT_SC_COUPLE_OUT = 46;
inline constexpr unsigned short PT_CS_COUPLE_SELECT = 47;
inline constexpr unsigned short PT_SC_COUPLE_SELECT = 48;
inline constexpr unsigned short PT_SC_COUPLE_QUIZ = 49;
inline constexpr unsigned short PT_CS_COUPLE_CHAT = 50;
inline constexpr unsigned short PT_SC_COUPLE_CHAT = 51;
inline constexpr unsigned short PT_CS_AVATAR_BUY = 52;
inline constexpr unsigned short PT_SC_AVATAR_BUY = 53;
inline constexpr unsigned short PT_CS_RESERVED_54 = 54;
inline constexpr unsigned short PT_SC_RESERVED_55 = 55;
inline constexpr unsigned short PT_CS_AVATAR_SELECT = 56;
inline constexpr unsigned short PT_SC_AVATAR_SELECT = 57;
inline constexpr unsigned short PT_CS_RESERVED_58 = 58;
inline constexpr unsigned short PT_SC_RESERVED_59 = 59;
inline constexpr unsigned short PT_CS_PROFILE = 60;
inline constexpr unsigned short PT_SC_PROFILE = 61;
inline constexpr unsigned short PT_CS_TODAY = 62;
inline constexpr unsigned short PT_CS_FEEL = 63;
inline constexpr unsigned short PT_CS_FRIEND_LIST = 64;
inline constexpr unsigned short PT_SC_FRIEND_LIST = 65;
inline constexpr unsigned short PT_CS_FRIEND_INVATE_ASK = 66;
inline constexpr unsigned short PT_SC_FRIEND_INVATE_ASK = 67;
inline constexpr unsigned short PT_CS_FRIEND_INVATE_ANSWER = 68;
inline constexpr unsigned short PT_SC_FRIEND_INVATE_ANSWER = 69;
inline constexpr unsigned short PT_CS_FRIEND_DEL = 70;
inline constexpr unsigned short PT_SC_FRIEND_DEL = 71;
inline constexpr unsigned short PT_SC_FRIEND_UPDATE = 73;
inline constexpr unsigned short PT_CS_RESERVED_74 = 74;
inline constexpr unsigned short PT_SC_RESERVED_75 = 75;
inline constexpr unsigned short PT_CS_RESERVED_76 = 76;
inline constexpr unsigned short PT_SC_RESERVED_77 = 77;
inline constexpr unsigned short PT_CS_RESERVED_78 = 78;
inline constexpr unsigned short PT_SC_RESERVED_79 = 79;
inline constexpr unsigned short PT_CS_JEWEL_BUY = 80;
inline constexpr unsigned short PT_SC_JEWEL_BUY = 81;
inline constexpr unsigned short PT_CS_MONEY_BUY = 82;
inline constexpr unsigned short PT_SC_MONEY_BUY = 83;
inline constexpr unsigned short PT_CS_HEART_BUY = 84;
inline constexpr unsigned short PT_SC_HEART_BUY = 85;
inline constexpr unsigned short PT_CS_MAIN_INFO = 86;
inline constexpr unsigned short PT_SC_MAIN_INFO = 87;
inline constexpr unsigned short PT_CS_POST_LIST = 88;
inline constexpr unsigned short PT_SC_POST_LIST = 89;
inline constexpr unsigned short PT_CS_POST_READ = 90;
inline constexpr unsigned short PT_SC_POST_READ = 91;
inline constexpr unsigned short PT_CS_POST_WRITE = 92;
inline constexpr unsigned short PT_SC_POST_WRITE = 93;
inline constexpr unsigned short PT_CS_REVIEW = 94;
inline constexpr unsigned short PT_SC_REVIEW = 95;
inline constexpr unsigned short PT_CS_COUPON = 96;
inline constexpr unsigned short PT_SC_COUPON = 97;
inline constexpr unsigned short PT_CS_COUPLE_ASK = 98;
inline constexpr unsigned short PT_SC_COUPLE_ASK = 99;
inline constexpr unsigned short PT_SC_COUPLE_REQUEST = 100;
inline constexpr unsigned short PT_CS_COUPLE_REQUEST = 101;
inline constexpr unsigned short PT_SC_COUPLE_CONFIRM = 102;
inline constexpr unsigned short PT_CS_COUPLE_READY = 103;
inline constexpr unsigned short PT_CS_COUPLE_CONFIRM = 105;
inline constexpr unsigned short PT_CS_SHOP_OUT = 106;
inline constexpr unsigned short PT_CS_LOGIN_DUP = 108;
inline constexpr unsigned short PT_SC_LOGOUT = 110;
inline constexpr unsigned short PT_CS_HEART_TIME = 111;
inline constexpr unsigned short PT_SC_HEART_TIME = 112;
inline constexpr unsigned short PT_CS_ROOM_CREATE = 113;
inline constexpr unsigned short PT_SC_ROOM_CREATE = 114;
inline constexpr unsigned short PT_CS_MC_START = 115;
inline constexpr unsigned short PT_CS_COUPLE_START = 116;
inline constexpr unsigned short PT_CS_INVITE_LIST = 117;
inline constexpr unsigned short PT_SC_INVITE_LIST = 118;
inline constexpr unsigned short PT_CS_ROOM_REQUEST = 119;
inline constexpr unsigned short PT_SC_ROOM_ASK = 120;
inline constexpr unsigned short PT_SC_ROOM_REQUEST = 121;
inline constexpr unsigned short PT_CS_ROOM_CONFIRM = 122;
inline constexpr unsigned short PT_SC_ROOM_CONFIRM = 123;
inline constexpr unsigned short PT_SC_ROOM_ADMIN = 124;
inline constexpr unsigned short PT_CS_FIND_EMAIL = 125;
inline constexpr unsigned short PT_SC_FIND_EMAIL = 126;
inline constexpr unsigned short PT_CS_FIND_PASS = 127;
inline constexpr unsigned short PT_SC_FIND_PASS = 128;
inline constexpr unsigned short PT_CS_FRIEND_FIND = 129;
inline constexpr unsigned short PT_SC_FRIEND_FIND = 130;

inline constexpr unsigned short PT_TYPE_MIN = 3;
inline constexpr unsigned short PT_TYPE_MAX = 130;
inline constexpr int PT_TRACKING_PAIR_COUNT = 35;

enum Packet_Direction {
  PACKET_DIR_CS = 0,  // client to server
  PACKET_DIR_SC = 1,  // server to client
};

// Tracking of a type: a pair index 0..34 (the pending flag of the
// connection), or one of these.
inline constexpr int TRACK_IGNORED = -1;  // never touches the waiting flag
inline constexpr int TRACK_NONE = -2;     // untracked: sending raises the waiting flag
                                          // until the next message that is not ignored

struct Packet_Type_Info {
  unsigned short m_Type;
  const char* m_Name;
  Packet_Direction m_Direction;
  int m_Tracking;  // pair index, TRACK_IGNORED or TRACK_NONE
};

// Every used type, in ascending order.
std::span<const Packet_Type_Info> g_Packet_Types();

// The entry of a type, or nullptr for an unused number.
const Packet_Type_Info* g_Find_Packet_Type(unsigned short type);

// The type's name, or "PT_UNKNOWN" for an unused number.
const char* g_Packet_Type_Name(unsigned short type);

// The request and response numbers of tracking pair `pair` (0..34), in the
// connection's flag order; false for any other index.
bool g_Packet_Tracking_Pair(int pair, unsigned short* request, unsigned short* response);
