// Scene_Room_list: the messages the room list handles (after the base's
// error and common handling): the list, entering and creating a room, and
// the OX invitations that reach the player here.
#include <string>

#include "base/Game_Log.h"
#include "data/GAME_TEXT.h"
#include "data/Info.h"
#include "data/Player_Info.h"
#include "data/Text_Id.h"
#include "data/Text_Util.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "lobby/Scene_Room_list.h"
#include "net/NT_Socket.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Room_Codecs.h"
#include "scene/Alarm_Types.h"
#include "scene/Main_Message_Io.h"
#include "scene/Scene_Registry.h"
#include "widgets/Menu_Ex.h"

// Handles the server's answers for the room list and decides when a list must wait for the create
// popup. Packet_Process_Screen reads a message into its struct and passes it to the matching
// handler. A created room and a confirmed invitation both lead to Send_Room_Enter, whose answer
// arrives in On_Room_Enter. Touch is off while an answer is awaited, so a path that stays on this
// screen has to switch it on again or request a new list, which does so on arrival.
bool Scene_Room_list::List_Waits_For_Popup() const {
  if (!m_Create.Is_Open() || gp_NT_Socket == nullptr) return false;
  NT_Packet_Buffer& queue = gp_NT_Socket->Get_NT_Packet_Buffer();
  if (queue.Get_Used_Length() <= 0) return false;
  const char* head = queue.Get_Buffer_Current();
  const int size = queue.Get_Buffer_PacketSize_Current();
  if (head == nullptr || size <= 0) return false;
  // Works on a copy: the message stays in the queue, and reading the code does not disturb the
  // later handling.
  PN_Packet p;
  p.CopyToBuffer(head, size);
  unsigned char code = 0;
  p >> code;
  // An error code is the base's whatever the type: it never waits.
  return p.Get_Type() == PT_SC_ROOM_LIST && code < 100;
}

// The result tells whether the type belongs to this screen, not whether the message was readable:
// if reading fails, no handler runs but true is still returned.
bool Scene_Room_list::Packet_Process_Screen(PN_Packet& p, unsigned short type) {
  switch (type) {
    case PT_SC_ROOM_LIST: {
      Msg_SC_Room_List m;
      if (g_Read_Main_Message(*this, p, m)) On_Room_List(m);
      return true;
    }
    case PT_SC_ROOM_ENTER: {
      Msg_SC_Room_Enter m;
      if (g_Read_Main_Message(*this, p, m)) On_Room_Enter(m.m_Result);
      return true;
    }
    case PT_SC_ROOM_CREATE: {
      Msg_SC_Room_Create m;
      if (g_Read_Main_Message(*this, p, m)) On_Room_Create(m);
      return true;
    }
    case PT_SC_ROOM_REQUEST: {
      g_Log("PT_SC_ROOM_REQUEST Receive ");
      Msg_SC_Room_Request m;
      if (g_Read_Main_Message(*this, p, m)) On_Room_Request(m);
      return true;
    }
    case PT_SC_ROOM_CONFIRM: {
      g_Log("PT_SC_ROOM_CONFIRM Receive ");
      Msg_SC_Room_Confirm m;
      if (g_Read_Main_Message(*this, p, m)) On_Room_Confirm(m);
      return true;
    }
    default: return false;
  }
}

void Scene_Room_list::On_Room_List(const Msg_SC_Room_List& m) {
  Clear_List();
  int entry = 0;
  for (const Wire_Room_Row& row : m.m_Rooms) {
    // m_Entry counts all received rooms, m_Position only those kept: with 3, 8 and 5 players the
    // third room gets entry 2 but position 1.
    const int at = entry++;
    if (row.m_Players >= kFullRoomPlayers) continue;
    Room room;
    room.m_Kind = row.m_Kind;
    room.m_Room = row.m_Room;
    room.m_Players = row.m_Players;
    room.m_Position = static_cast<int>(m_Rooms.size());
    room.m_Entry = at;
    Add_Row(room);
  }
  const float rows = static_cast<float>(m_Rooms.size());
  // Six rows give 444 - 464 = -20, so they fit; seven give 518 - 464 = 54 design points to scroll.
  m_Scroll_Max = (rows * kRowStep - (kListView + kListMargin)) * m_Sy;
  m_Scroll.Set_Extent(rows * kRowStep, kListView + kListMargin, m_Sy);
  const bool none = m_Rooms.empty();
  m_pLabel_No_Room->setVisible(none);
  m_pNo_Room_Hint->setVisible(none);
  // Also for an empty list, since the player can still create a room.
  CHK_Touch_Able(true);
}

void Scene_Room_list::Enable_Menu() {
  // The create popup switched both menus off; the rows come back with it.
  if (m_pMenu) m_pMenu->setEnabled(true);
  if (m_pList_Menu) m_pList_Menu->setEnabled(true);
}

// Answers a join as well as the entry that follows creating a room, hence the popup and menus are
// reset in either case.
void Scene_Room_list::On_Room_Enter(unsigned char r) {
  m_Create.Hide();
  Enable_Menu();
  if (r == 0) {
    // No OX room to go to: the list stays usable.
    if (!g_Replace_Scene(Scene_Kind::Room_OX)) CHK_Touch_Able(true);
  } else if (r == 2) {
    CHK_Touch_Able(true);
    Call_Alarm_Box(ALARM_TYPE_NO_HEART, g_TEXT.Get_Text(Text_Id::Not_Enough_Heart_Go_Shop), kAlarmFontSize);
  } else {
    // Touch is not switched on here; it returns with the new list.
    Refresh_List();
    Call_Alarm_Box(ALARM_TYPE_CHK, g_TEXT.Get_Text(Text_Id::OX_Room_Full), kAlarmFontSize);
  }
}

void Scene_Room_list::On_Room_Create(const Msg_SC_Room_Create& m) {
  if (m.m_Result == 0) {
    m_Created_Kind = m.m_Kind;
    m_Created_Room = m.m_Room;
    // Creating does not enter the room: its kind and number go straight back as an enter request,
    // and the menus stay off until that is answered.
    Send_Room_Enter(m_Created_Kind, m_Created_Room);
    return;
  }
  m_Create.Hide();
  Enable_Menu();
  Refresh_List();
}

void Scene_Room_list::On_Room_Request(const Msg_SC_Room_Request& m) {
  // As the lobby, but the list keeps its input for the box.
  CHK_Touch_Able(true);
  g_PLAYER_INFO.m_Other_Player = m.m_Player_Index;
  m.m_Nick.Copy_To(g_PLAYER_INFO.m_Request_Nick);
  // Only result 0 starts the answer time and shows the box; player index and nick are stored
  // before that.
  if (m.m_Result != 0) return;
  g_PLAYER_INFO.m_Invite_Time = kInviteAnswerSeconds;
  const std::string text = g_Fill_Text(g_TEXT.Get_Text(Text_Id::OX_Play_Invite_From), {std::string(m.m_Nick.view())});
  Call_Alarm_Box(ALARM_TYPE_ROOM_REQUEST, text.c_str(), kAlarmFontSize);
}

void Scene_Room_list::On_Room_Confirm(const Msg_SC_Room_Confirm& m) {
  CHK_Touch_Able(false);
  if (m.m_Result == 0) {
    Send_Room_Enter(m.m_Kind, m.m_Room);
  } else {
    CHK_Touch_Able(true);  // nothing else will come for it
  }
}

// When sending fails no answer will come, so touch is given back here; otherwise On_Room_Enter
// takes care of it.
void Scene_Room_list::Send_Room_Enter(unsigned char kind, int room) {
  Msg_CS_Room_Enter enter;
  enter.m_Kind = kind;
  enter.m_Room = room;
  if (!g_Send_Main_Message(enter)) CHK_Touch_Able(true);
}
