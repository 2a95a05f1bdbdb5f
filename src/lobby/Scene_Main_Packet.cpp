// Scene_Main: the messages the lobby handles (after the base's error and
// common handling and the profile panel, Scene_Base::Packet_Process).
//
// Where an answer leaves nothing for the player to press (a result code the
// lobby has no box for), the lobby gives its input back, so a refused or
// unknown answer never leaves it stuck.
#include <cstdio>
#include <cstring>
#include <string>

#include "data/GAME_TEXT.h"
#include "base/Game_Log.h"
#include "data/Global_Keys.h"
#include "data/Info.h"
#include "data/Player_Info.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "host/Host.h"
#include "lobby/Push_Web.h"
#include "lobby/Scene_Main.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "scene/Alarm_Types.h"
#include "scene/Scene_Registry.h"
#include "widgets/Menu_Ex.h"

namespace {

constexpr int kText_No_Heart = 17;
constexpr int kText_Friend_List_Full = 41;
constexpr int kText_Own_Nick = 42;
constexpr int kText_Already_Friend = 48;
constexpr int kText_OX_Full = 71;
constexpr int kText_Post_Sent = 83;
constexpr int kText_Heart_Sent = 84;
constexpr int kText_Request_Sent = 85;
constexpr int kText_Couple_Sent = 361;
constexpr int kText_Couple_Request = 362;
constexpr int kText_Couple_Busy = 363;
constexpr int kText_Couple_No_Heart = 364;
constexpr int kText_Couple_Other_No_Heart = 365;
constexpr int kText_No_Gold = 366;
constexpr int kText_Find_Not_Found = 399;
constexpr int kText_Room_Request = 419;
constexpr int kText_Find_Sent = 431;
constexpr int kText_Room_Count = 388;

constexpr float kInviteAnswerSeconds = 5.f;
// The smallest friend entry on the wire: index, an empty nickname, four
// bytes, the grade word and the seven worn items.
constexpr int kFriendEntryMin = 4 + 1 + 4 + 2 + 7;

template <std::size_t N>
std::string Text_Of(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// An incoming team-play or OX invitation: the sender becomes the player the
// base's yes/no box answers (index and nickname of the last request).
void Store_Request_Sender(PN_Packet& p, char (&nick)[NICK_SIZE]) {
  int index = 0;
  p >> index >> nick;
  g_PLAYER_INFO.m_Other_Player = index;
  std::snprintf(g_PLAYER_INFO.m_Request_Nick, sizeof g_PLAYER_INFO.m_Request_Nick, "%s", nick);
}

}  // namespace

bool Scene_Main::Packet_Process_Screen(PN_Packet& p, unsigned short type) {
  unsigned char r = 0;
  p >> r;
  switch (type) {
    case PT_SC_ROOM_ENTER:
      if (r == 0) {
        Go_To(Scene_Kind::Room_OX);
      } else if (r == 2) {
        Call_Alarm_Box(ALARM_TYPE_NO_HEART, g_TEXT.Get_Text(kText_No_Heart), kAlarmFontSize);
      } else {
        Show_Box(kText_OX_Full);
      }
      return true;

    case PT_SC_QUIZ_ENTER:
      if (r == 0) {
        int hearts = 0;
        float seconds = -1.f;
        p >> hearts >> seconds;
        g_PLAYER_INFO.s_Heart = hearts;
        if (seconds >= 0.f) g_PLAYER_INFO.m_Heart_Time = seconds;
        Go_To(m_Quiz_Mode == 1 ? Scene_Kind::Room_Quiz : Scene_Kind::Single_Room_Quiz);
      } else {
        // The mode choice had switched the menus off; nothing else will.
        m_pMenu_Top->setEnabled(true);
        m_pMenu_Play->setEnabled(true);
        if (r == 2) Call_Alarm_Box(ALARM_TYPE_NO_HEART, g_TEXT.Get_Text(kText_No_Heart), kAlarmFontSize);
      }
      return true;

    // 53 and 57 (item buy and wear) come with the item lists.

    case PT_SC_PROFILE:
      Packet_Profile(p, r);
      return true;

    case PT_SC_FRIEND_LIST:
      Packet_Friend_List(p, r);
      return true;

    case PT_SC_FRIEND_INVATE_ASK:
    case PT_SC_FRIEND_FIND: {
      g_Log("PT_SC_FRIEND_INVATE_ASK : ");
      const bool find = type == PT_SC_FRIEND_FIND;
      switch (r) {
        case 0:
          if (find) {
            Show_Box(kText_Find_Sent);
          } else {
            Show_Box(kText_Request_Sent, m_Other_Nick);
          }
          break;
        case 1:
          Show_Box(kText_Friend_List_Full);
          break;
        case 2:
          Show_Box(kText_Own_Nick);
          break;
        case 3:
          Show_Box(kText_Already_Friend);
          break;
        case 4:
          Show_Box(find ? kText_Find_Not_Found : kText_No_Gold);
          break;
        default:
          CHK_Touch_Able(true);
          break;
      }
      return true;
    }

    case PT_SC_FRIEND_DEL:
      if (r == 0) {
        int index = -1;
        p >> index;
        Friend_Del(index);
        g_PLAYER_INFO.m_Friend_Deleted = 1;
        std::snprintf(g_PLAYER_INFO.m_Friend_Deleted_Nick, sizeof g_PLAYER_INFO.m_Friend_Deleted_Nick, "%s",
                      m_Other_Nick.c_str());
        if (!g_Replace_Scene(Scene_Kind::Main)) {
          // No fresh lobby to show it: this one says it on its friends tab.
          g_PLAYER_INFO.m_Friend_Deleted = 0;
          CHK_Touch_Able(true);
          Set_Tap(TAB_FRIENDS);
          Show_Box(360, g_PLAYER_INFO.m_Friend_Deleted_Nick);
        }
      } else {
        CHK_Touch_Able(true);
      }
      return true;

    case PT_SC_MAIN_INFO:
      Packet_Main_Info(p);
      return true;

    case PT_SC_POST_WRITE:
      Packet_Post_Write(p, r);
      return true;

    // 95 and 97 (review and coupon) come with the event popups.

    case PT_SC_COUPLE_ASK:
      g_Log("PT_SC_COUPLE_ASK Receive ");
      CHK_Touch_Able(true);
      switch (r) {
        case 0: {
          float cool_down = -1.f;
          p >> cool_down;
          m_Profile.Close(1);
          if (cool_down >= 0.f) g_PLAYER_INFO.s_fCouple_Time_Respawn = cool_down;
          Show_Box(kText_Couple_Sent);
          break;
        }
        case 1:
          Show_Box(kText_Couple_Busy);
          break;
        case 2:
          Show_Box(kText_Couple_No_Heart);
          break;
        case 3:
          Show_Box(kText_Couple_Other_No_Heart);
          break;
        default:
          break;
      }
      return true;

    case PT_SC_COUPLE_REQUEST: {
      g_Log("PT_SC_COUPLE_REQUEST Receive ");
      CHK_Touch_Able(true);
      char nick[NICK_SIZE] = {};
      Store_Request_Sender(p, nick);
      if (r == 0) {
        const std::string text = g_Fill_Lobby_Text(g_TEXT.Get_Text(kText_Couple_Request), {Text_Of(nick)});
        Call_Alarm_Box(ALARM_TYPE_COUPLE, text.c_str(), kAlarmFontSize);
      }
      return true;
    }

    case PT_SC_COUPLE_CONFIRM: {
      g_Log("PT_SC_COUPLE_CONFIRM Receive ");
      CHK_Touch_Able(true);
      int value = 0;
      p >> value;
      PN_Packet out(PT_CS_COUPLE_CONFIRM);
      out << g_byKey << value;
      Send_Main(out);
      return true;
    }

    case PT_SC_ROOM_REQUEST: {
      g_Log("PT_SC_ROOM_REQUEST Receive ");
      CHK_Touch_Able(false);
      char nick[NICK_SIZE] = {};
      Store_Request_Sender(p, nick);
      if (r == 0) {
        g_PLAYER_INFO.m_Invite_Time = kInviteAnswerSeconds;
        const std::string text = g_Fill_Lobby_Text(g_TEXT.Get_Text(kText_Room_Request), {Text_Of(nick)});
        Call_Alarm_Box(ALARM_TYPE_ROOM_REQUEST, text.c_str(), kAlarmFontSize);
      } else {
        CHK_Touch_Able(true);
      }
      return true;
    }

    case PT_SC_ROOM_CONFIRM:
      g_Log("PT_SC_ROOM_CONFIRM Receive ");
      CHK_Touch_Able(false);
      if (r == 0) {
        unsigned char kind = 0;
        int room = 0;
        p >> kind >> room;
        PN_Packet out(PT_CS_ROOM_ENTER);
        out << g_byKey << kind << room;
        if (!Send_Main(out)) CHK_Touch_Able(true);
      } else {
        CHK_Touch_Able(true);
      }
      return true;

    default:
      return false;
  }
}

void Scene_Main::Packet_Profile(PN_Packet& p, unsigned char r) {
  (void)r;  // the panel opens whatever the result
  unsigned char ignored_byte = 0, gender = 0, age = 0, area1 = 0, area2 = 0, iq = 0, feel = 0;
  unsigned short grade = 0, wins = 0, ignored_word = 0;
  int index = 0;
  char nick[NICK_SIZE] = {};
  char status[sizeof g_PLAYER_INFO.m_Status] = {};
  unsigned char items[7] = {};
  unsigned char levels[7] = {};
  p >> ignored_byte >> index >> nick >> gender >> age >> area1 >> area2 >> iq >> grade >> wins >> ignored_word >>
      ignored_word >> feel >> status;
  for (unsigned char& b : items) p >> b;
  for (unsigned char& b : levels) p >> b;
  m_Other_Index = index;
  m_Other_Nick = Text_Of(nick);
  m_Profile.Init_Profile({.owner = this,
                          .screen = {m_Win_Width, m_Win_Height},
                          .sx = m_Sx,
                          .sy = m_Sy,
                          .mode = Scene_Profile::MODE_FRIEND,
                          .post_id = 0,
                          .player_index = index,
                          .gender = gender,
                          .age = age,
                          .area1 = area1,
                          .area2 = area2,
                          .iq = iq,
                          .grade = grade,
                          .wins = wins,
                          .nick = m_Other_Nick,
                          .feel = feel,
                          .status = Text_Of(status),
                          .items = items,
                          .levels = levels});
  Touch_Able(false);
  for (Friend_Card& c : m_Card) {
    if (c.player_index == index && c.player_index >= 0 && c.avatar.Is_Used() && feel <= 3) c.avatar.Set_Feel(feel, true);
  }
  g_Log("---------- m_Scene_Profile.Init_Profile == true ----------");
}

void Scene_Main::Packet_Friend_List(PN_Packet& p, unsigned char r) {
  if (r == 0) {
    unsigned char key = 0;
    int count = 0;
    p >> key >> count;
    g_byKey = key;
    Friend_List& list = g_PLAYER_INFO.m_Friend_List;
    for (Friend_Info& f : list.m_Friend) f.Clear();
    if (count < 0 || count > FRIEND_MAX) {
      g_Log("PT_SC_FRIEND_LIST: count %d outside 0-%d, cut", count, FRIEND_MAX);
      count = count < 0 ? 0 : FRIEND_MAX;
    }
    int stored = 0;
    for (int i = 0; i < count; ++i) {
      if (p.Get_Remaining() < kFriendEntryMin) {
        g_Log("PT_SC_FRIEND_LIST: %d of %d entries in the message", stored, count);
        break;
      }
      Friend_Info& f = list.m_Friend[stored];
      p >> f.m_Player_Index >> f.m_Nick >> f.m_Online >> f.m_Gender >> f.m_Level >> f.m_Feel >> f.m_Grade;
      for (unsigned char& b : f.m_Wear_Item) p >> b;
      ++stored;
    }
    list.m_Count = stored;
    if (stored > 0) {
      Build_Friend_Cards();
    } else {
      m_Friend_Card_Count = 0;
      Place_Friend_Cards();
    }
    g_PLAYER_INFO.s_friend_count = stored;
  }
  CHK_Touch_Able(true);
}

void Scene_Main::Packet_Main_Info(PN_Packet& p) {
  // The four counters are kept in wire order: A, OX rooms, B, quiz rooms.
  int unread = 0;
  int* c = g_PLAYER_INFO.m_Lobby_Count;
  p >> unread >> c[0] >> c[1] >> c[2] >> c[3];
  const int ox_rooms = c[1];
  int quiz_rooms = c[3];
  m_pLabel_OX_Room->setString(g_Fill_Lobby_Text(g_TEXT.Get_Text(kText_Room_Count), {std::to_string(ox_rooms)}));
  if (quiz_rooms == 0) quiz_rooms = 1;
  if (c[2] == 0) quiz_rooms = 0;
  m_pLabel_Quiz_Room->setString(g_Fill_Lobby_Text(g_TEXT.Get_Text(kText_Room_Count), {std::to_string(quiz_rooms)}));
  if (unread > 0) m_pPost_Badge->setVisible(true);
}

void Scene_Main::Packet_Post_Write(PN_Packet& p, unsigned char r) {
  CHK_Touch_Able(true);
  unsigned char kind = 0;
  p >> kind;
  if (kind == 4) {
    if (r == 0) {
      int hearts = 0;
      float gift = 0.f, next = 0.f;
      p >> hearts >> gift >> next;
      g_PLAYER_INFO.s_Heart = hearts;
      g_PLAYER_INFO.m_Heart_Gift_Time = gift;
      g_PLAYER_INFO.m_Heart_Time = next;
      g_Get_Host().memo_end();
      m_pLabel_Heart->setString(std::to_string(hearts));
      Push_Send(m_Other_Index);
      Show_Box(kText_Post_Sent, m_Other_Nick);
    } else {
      g_PLAYER_INFO.m_Picture_Cancel = 1;
      Call_Alarm_Box(ALARM_TYPE_NO_HEART, g_TEXT.Get_Text(kText_No_Heart), kAlarmFontSize);
    }
  } else if (kind == 2) {
    float gift = 0.f;
    p >> gift;
    Push_Send_Heart(m_Other_Index);
    g_PLAYER_INFO.m_Heart_Gift_Time = gift;
    Show_Box(kText_Heart_Sent, m_Other_Nick);
  }
}
