// Alarm_Types: the kinds of alarm box a screen can show and the results its
// buttons report.
//
//   Call_Alarm_Box(ALARM_TYPE_SCOKET_CONNECT_FAIL, g_TEXT.Get_Text(Text_Id::Cannot_Connect_Server), 22);
//   ...
//   Register_Alarm_Action(ALARM_TYPE_NO_HEART, [this](int result) {   // a screen's own
//     if (result == ALARM_RESULT_YES) { ... }
//   });
//
// The type decides which buttons show (Alarm_Box.cpp holds the table) and
// what a press does (the screen's Alarm_Actions; the common ones are in
// Scene_Base_Alarm.cpp).
#pragma once

enum Alarm_Type {
  ALARM_TYPE_CHK = 0,
  ALARM_TYPE_SCOKET_CONNECT_FAIL = 1,
  ALARM_TYPE_SCOKET_NT_DELAY = 2,
  ALARM_TYPE_SERVER_DISCONNECT = 3,
  ALARM_TYPE_VERSION_ERROR = 4,
  ALARM_TYPE_PACKET_ERROR = 5,
  ALARM_TYPE_PATCH_ERROR = 6,
  ALARM_TYPE_NO_MONEY = 7,
  ALARM_TYPE_NO_JEWEL = 8,
  ALARM_TYPE_NO_HEART = 9,
  ALARM_TYPE_GO_TITLE = 10,
  ALARM_TYPE_QUIT = 11,
  ALARM_TYPE_CHK_SERVER = 12,
  ALARM_TYPE_BUY_MONEY = 13,
  ALARM_TYPE_BUY_JEWEL = 14,
  ALARM_TYPE_BUY_MAIN_MONEY = 15,
  ALARM_TYPE_BUY_MAIN_JEWEL = 16,
  ALARM_TYPE_BUY_PET_MONEY = 17,
  ALARM_TYPE_BUY_PET_JEWEL = 18,
  ALARM_TYPE_DEL_CHK = 19,
  ALARM_TYPE_COUPLE = 20,
  ALARM_TYPE_DUP = 21,
  ALARM_TYPE_BUY_HEART = 22,
  ALARM_TYPE_PACKET_ERROR_DUP = 23,
  ALARM_TYPE_UPDATE = 24,
  ALARM_TYPE_COUPLE_SEND = 25,
  ALARM_TYPE_QUIT_NO = 26,
  ALARM_TYPE_ROOM_REQUEST = 27,
};

inline constexpr int ALARM_TYPE_COUNT = 28;

enum Alarm_Result {
  ALARM_RESULT_NO = 0,
  ALARM_RESULT_YES = 1,
  ALARM_RESULT_RECONNECT = 2,
  ALARM_RESULT_GO_LOGO = 3,
  ALARM_RESULT_OK = 4,
};

inline constexpr int ALARM_RESULT_COUNT = 5;
