// Scene_Main: the messages the lobby handles (after the base's error and
// common handling and the profile panel, Scene_Base::Packet_Process).
//
// Where an answer leaves nothing for the player to press (a result code the
// lobby has no box for), the lobby gives its input back, so a refused or
// unknown answer never leaves it stuck.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/Game_Log.h"
#include "data/GAME_TEXT.h"
#include "data/Global_Keys.h"
#include "data/Info.h"
#include "data/Player_Info.h"
#include "data/Text_Id.h"
#include "data/Text_Util.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "host/Host.h"
#include "lobby/Push_Web.h"
#include "lobby/Scene_Main.h"
#include "net/Common_Messages.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "net/messages/Event_Codecs.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Post_Codecs.h"
#include "net/messages/Profile_Codecs.h"
#include "scene/Alarm_Types.h"
#include "scene/Main_Message_Io.h"
#include "scene/Scene_Registry.h"
#include "widgets/Menu_Ex.h"

namespace {

constexpr float kInviteAnswerSeconds = 5.f;

// An incoming OX invitation: the sender becomes the player the
// base's yes/no box answers (index and nickname of the last request).
template <class M>
void Store_Request_Sender(const M& m) {
  g_PLAYER_INFO.m_Other_Player = m.m_Player_Index;
  m.m_Nick.Copy_To(g_PLAYER_INFO.m_Request_Nick);
}

}  // namespace

bool Scene_Main::Packet_Process_Screen(PN_Packet& p, unsigned short type) {
  switch (type) {
    case PT_SC_ROOM_ENTER: {
      Msg_SC_Room_Enter m;
      if (!g_Read_Main_Message(*this, p, m)) return true;
      if (m.m_Result == 0) {
        Go_To(Scene_Kind::Room_OX);
      } else if (m.m_Result == 2) {
        Call_Alarm_Box(ALARM_TYPE_NO_HEART, g_TEXT.Get_Text(Text_Id::Not_Enough_Heart_Go_Shop), kAlarmFontSize);
      } else {
        Show_Box(Text_Id::OX_Room_Full);
      }
      return true;
    }

    case PT_SC_QUIZ_ENTER: {
      Msg_SC_Quiz_Enter m;
      const bool read = g_Read_Main_Message(*this, p, m);
      if (read && m.m_Result == 0) {
        g_PLAYER_INFO.s_Heart = m.m_Hearts;
        if (m.m_Seconds >= 0.f) g_PLAYER_INFO.m_Heart_Time = m.m_Seconds;
        Go_To(m_Quiz_Mode == 1 ? Scene_Kind::Room_Quiz : Scene_Kind::Single_Room_Quiz);
      } else {
        // The mode choice had switched the menus off; nothing else will.
        m_pMenu_Top->setEnabled(true);
        m_pMenu_Play->setEnabled(true);
        if (read && m.m_Result == 2)
          Call_Alarm_Box(ALARM_TYPE_NO_HEART, g_TEXT.Get_Text(Text_Id::Not_Enough_Heart_Go_Shop), kAlarmFontSize);
      }
      return true;
    }

    // The item strips' buy and wear answers (Scene_Main_Fashion.cpp).
    case PT_SC_AVATAR_BUY:
    case PT_SC_AVATAR_SELECT: return Packet_Fashion(p, type);

    case PT_SC_FRIEND_LIST: {
      Msg_SC_Friend_List m;
      if (g_Read_Main_Message(*this, p, m)) Packet_Friend_List(m);
      return true;
    }

    case PT_SC_FRIEND_FIND: {
      g_Log("PT_SC_FRIEND_INVATE_ASK : ");
      Msg_SC_Friend_Find m;
      if (g_Read_Main_Message(*this, p, m)) Packet_Friend_Find_Result(m.m_Result);
      return true;
    }

    case PT_SC_FRIEND_DEL: {
      Msg_SC_Friend_Del m;
      if (!g_Read_Main_Message(*this, p, m)) return true;
      if (m.m_Result == 0) {
        Friend_Del(m.m_Player_Index);
        g_PLAYER_INFO.m_Friend_Deleted = 1;
        std::snprintf(g_PLAYER_INFO.m_Friend_Deleted_Nick, sizeof g_PLAYER_INFO.m_Friend_Deleted_Nick, "%s",
                      m_Profile_Replies.Nick().c_str());
        if (!g_Replace_Scene(Scene_Kind::Main)) {
          // No fresh lobby to show it: this one says it on its friends tab.
          g_PLAYER_INFO.m_Friend_Deleted = 0;
          CHK_Touch_Able(true);
          Set_Tap(TAB_FRIENDS);
          Show_Box(Text_Id::Friend_Deleted, g_PLAYER_INFO.m_Friend_Deleted_Nick);
        }
      } else {
        CHK_Touch_Able(true);
      }
      return true;
    }

    case PT_SC_MAIN_INFO: {
      Msg_SC_Main_Info m;
      if (g_Read_Main_Message(*this, p, m)) Packet_Main_Info(m);
      return true;
    }

    case PT_SC_REVIEW: {
      Msg_SC_Review m;
      if (g_Read_Main_Message(*this, p, m)) Packet_Review(m);
      return true;
    }

    case PT_SC_COUPON: {
      Msg_SC_Coupon m;
      if (g_Read_Main_Message(*this, p, m)) Packet_Coupon(m);
      return true;
    }

    case PT_SC_ROOM_REQUEST: {
      g_Log("PT_SC_ROOM_REQUEST Receive ");
      Msg_SC_Room_Request m;
      if (!g_Read_Main_Message(*this, p, m)) return true;
      CHK_Touch_Able(false);
      Store_Request_Sender(m);
      if (m.m_Result == 0) {
        g_PLAYER_INFO.m_Invite_Time = kInviteAnswerSeconds;
        const std::string text =
            g_Fill_Text(g_TEXT.Get_Text(Text_Id::OX_Play_Invite_From), {std::string(m.m_Nick.view())});
        Call_Alarm_Box(ALARM_TYPE_ROOM_REQUEST, text.c_str(), kAlarmFontSize);
      } else {
        CHK_Touch_Able(true);
      }
      return true;
    }

    case PT_SC_ROOM_CONFIRM: {
      g_Log("PT_SC_ROOM_CONFIRM Receive ");
      Msg_SC_Room_Confirm m;
      if (!g_Read_Main_Message(*this, p, m)) return true;
      CHK_Touch_Able(false);
      if (m.m_Result == 0) {
        Msg_CS_Room_Enter enter;
        enter.m_Kind = m.m_Kind;
        enter.m_Room = m.m_Room;
        if (!g_Send_Main_Message(enter)) CHK_Touch_Able(true);
      } else {
        CHK_Touch_Able(true);
      }
      return true;
    }

    default: return m_Profile_Replies.Handle(p, type);
  }
}

void Scene_Main::Packet_Friend_Find_Result(unsigned char r) {
  switch (r) {
    case 0: Show_Box(Text_Id::Friend_Request_Sent); break;
    case 1: Show_Box(Text_Id::Friend_List_Full); break;
    case 2: Show_Box(Text_Id::Other_Friend_List_Full); break;
    case 3: Show_Box(Text_Id::Already_In_Friend_List); break;
    case 4: Show_Box(Text_Id::Id_Not_Found); break;
    default: CHK_Touch_Able(true); break;
  }
}

Profile_Replies::Style Scene_Main::Profile_Reply_Style() {
  Profile_Replies::Style style;
  style.mode = Scene_Profile::MODE_FRIEND;
  style.close_on_couple_sent = true;
  style.touch_back_on_silence = true;
  style.no_heart_goes_shop = true;
  style.on_opened = [this](const Msg_SC_Profile& m) {
    for (Friend_Card& c : m_Card) {
      if (c.player_index == m.m_Player_Index && c.player_index >= 0 && c.avatar.Is_Used() && m.m_Feel <= 3)
        c.avatar.Set_Feel(m.m_Feel, true);
    }
    g_Log("---------- m_Scene_Profile.Init_Profile == true ----------");
  };
  // The server follows the confirm with its room-in reply (41); the team
  // mode takes the lobby to the team-play room then.
  style.on_couple_confirm = [this] { m_Quiz_Mode = 1; };
  style.on_message_sent = [this] {
    g_Get_Host().memo_end();
    m_pLabel_Heart->setString(std::to_string(g_PLAYER_INFO.s_Heart));
  };
  return style;
}

void Scene_Main::Packet_Friend_List(const Msg_SC_Friend_List& m) {
  if (m.m_Result == 0) {
    g_byKey = m.m_New_Key;
    g_Store_Friend_List(m.m_Friends, g_PLAYER_INFO.m_Friend_List);
    const int count = g_PLAYER_INFO.m_Friend_List.m_Count;
    if (count > 0) {
      Build_Friend_Cards();
    } else {
      m_Friend_Card_Count = 0;
      Place_Friend_Cards();
    }
    g_PLAYER_INFO.s_friend_count = count;
  }
  CHK_Touch_Able(true);
}

void Scene_Main::Packet_Main_Info(const Msg_SC_Main_Info& m) {
  // The four counters are kept in wire order: A, OX rooms, B, quiz rooms.
  int* c = g_PLAYER_INFO.m_Lobby_Count;
  for (int i = 0; i < 4; ++i) c[i] = m.m_Lobby_Count[i];
  const int ox_rooms = c[1];
  int quiz_rooms = c[3];
  m_pLabel_OX_Room->setString(g_Fill_Text(g_TEXT.Get_Text(Text_Id::Room_Count), {ox_rooms}));
  if (quiz_rooms == 0) quiz_rooms = 1;
  if (c[2] == 0) quiz_rooms = 0;
  m_pLabel_Quiz_Room->setString(g_Fill_Text(g_TEXT.Get_Text(Text_Id::Room_Count), {quiz_rooms}));
  if (m.m_Unread > 0) m_pPost_Badge->setVisible(true);
}
