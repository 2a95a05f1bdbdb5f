// Profile_Replies: the profile panel's opening and the replies to what is
// done from it, shared by every screen that embeds the panel.
#include "lobby/Profile_Replies.h"

#include <cstring>

#include "base/Game_Log.h"
#include "data/GAME_TEXT.h"
#include "data/Player_Info.h"
#include "data/Text_Id.h"
#include "data/Text_Util.h"
#include "lobby/Push_Web.h"
#include "lobby/Scene_Profile.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Post_Codecs.h"
#include "net/messages/Profile_Codecs.h"
#include "scene/Alarm_Types.h"
#include "scene/Main_Message_Io.h"
#include "scene/Scene_Base.h"

// The scene and the panel are kept as references and have to outlive this object; the style, with
// its hooks, is moved into it.
Profile_Replies::Profile_Replies(Scene_Base& scene, Scene_Profile& profile, engine::Size screen, Style style)
    : m_Scene(scene), m_Profile(profile), m_Screen(screen), m_Style(std::move(style)) {}

void Profile_Replies::Set_Player(int player_index, const std::string& nick) {
  m_Player_Index = player_index;
  m_Nick = nick;
}

void Profile_Replies::Show_Box(int text, const std::string& value) const {
  const std::string shown = g_Fill_Text(g_TEXT.Get_Text(text), {value});
  m_Scene.Call_Alarm_Box(ALARM_TYPE_CHK, shown.c_str(), Scene_Base::kAlarmFontSize);
}

// The result says whether the type belongs here, not whether the message could be read: a message
// that fails to read still gives true, so the caller does not try it again elsewhere.
bool Profile_Replies::Handle(PN_Packet& p, unsigned short type) {
  switch (type) {
    case PT_SC_PROFILE: {
      Msg_SC_Profile m;
      if (g_Read_Main_Message(m_Scene, p, m)) Open(m);
      return true;
    }
    case PT_SC_COUPLE_ASK:
      // Leaving before anything is read from p hands the packet on untouched to a screen that
      // treats these replies itself. The two cases below do the same.
      if (!m_Style.team_play_replies) return false;
      Couple_Ask(p);
      return true;
    case PT_SC_COUPLE_REQUEST:
      if (!m_Style.team_play_replies) return false;
      Couple_Request(p);
      return true;
    case PT_SC_COUPLE_CONFIRM:
      if (!m_Style.team_play_replies) return false;
      Couple_Confirm(p);
      return true;
    case PT_SC_FRIEND_INVATE_ASK: Friend_Invate_Ask(p); return true;
    case PT_SC_POST_WRITE: Post_Write(p); return true;
    default: return false;
  }
}

// Stores the player first, because the panel's nick is taken from m_Nick and the later reply boxes
// and push calls use the same pair.
void Profile_Replies::Open(const Msg_SC_Profile& m) {
  // The panel opens whatever the result.
  Set_Player(m.m_Player_Index, std::string(m.m_Nick.view()));
  g_PLAYER_INFO.m_Other_Player = m.m_Player_Index;
  m_Profile.Init_Profile({.owner = &m_Scene,
                          .screen = m_Screen,
                          .sx = m_Scene.Get_Scale_X(),
                          .sy = m_Scene.Get_Scale_Y(),
                          .mode = m_Style.mode,
                          .post_id = 0,
                          .player_index = m.m_Player_Index,
                          .gender = m.m_Gender,
                          .age = m.m_Age,
                          .area1 = m.m_Area1,
                          .area2 = m.m_Area2,
                          .iq = m.m_Iq,
                          .grade = m.m_Grade,
                          .wins = m.m_Wins,
                          .nick = m_Nick,
                          .feel = m.m_Feel,
                          .status = std::string(m.m_Status.view()),
                          .items = m.m_Wear,
                          .levels = m.m_Levels});
  // The hook below runs after this, so it finds the panel filled and the screen's touch input
  // already switched off.
  m_Scene.Touch_Able(false);
  if (m_Style.on_opened) m_Style.on_opened(m);
}

void Profile_Replies::Couple_Ask(PN_Packet& p) {
  g_Log("PT_SC_COUPLE_ASK Receive ");
  Msg_SC_Couple_Ask m;
  if (!g_Read_Main_Message(m_Scene, p, m)) return;
  // Comes before the switch so that every readable answer gives the input back, even a result that
  // shows no box.
  m_Scene.CHK_Touch_Able(true);
  Player_Info& pl = g_PLAYER_INFO;
  switch (m.m_Result) {
    case 0:
      if (m_Style.close_on_couple_sent) m_Profile.Close(1);
      // A negative cool-down leaves the stored one as it was, while 0 is stored like any other
      // value.
      if (m.m_Cool_Down >= 0.f) pl.s_fCouple_Time_Respawn = m.m_Cool_Down;
      if (m_Style.on_couple_sent) m_Style.on_couple_sent();
      g_Log("fCouple_Time_Respawn : %d", static_cast<int>(m.m_Cool_Down));
      g_Log("g_PLAYER_INFO.s_fCouple_Time_Respawn : %d", static_cast<int>(pl.s_fCouple_Time_Respawn));
      Show_Box(Text_Id::Team_Play_Request_Sent);
      break;
    case 1: Show_Box(Text_Id::Other_Busy); break;
    case 2: Show_Box(Text_Id::Not_Enough_Heart_Buy); break;
    case 3: Show_Box(Text_Id::Other_Not_Enough_Heart); break;
    default: break;
  }
}

void Profile_Replies::Couple_Request(PN_Packet& p) {
  g_Log("PT_SC_COUPLE_REQUEST Receive ");
  Msg_SC_Couple_Request m;
  if (!g_Read_Main_Message(m_Scene, p, m)) return;
  m_Scene.CHK_Touch_Able(true);
  Player_Info& pl = g_PLAYER_INFO;
  // The sender becomes the player the base's yes/no box answers.
  pl.m_Other_Player = m.m_Player_Index;
  m.m_Nick.Copy_To(pl.m_Request_Nick);
  g_Log("PT_SC_COUPLE_REQUEST Receive 1 : %d ", m.m_Player_Index);
  g_Log("PT_SC_COUPLE_REQUEST Receive 2 : %d ", static_cast<int>(std::strlen(pl.m_Request_Nick)));
  // The sender's index and nick are in the player record by now whatever the result; the answer
  // timer and the yes/no box need result 0.
  if (m.m_Result != 0) return;
  if (m_Style.couple_answer_timer) pl.m_Invite_Time = kInviteAnswerSeconds;
  const std::string text =
      g_Fill_Text(g_TEXT.Get_Text(Text_Id::Team_Play_Request_From), {std::string(m.m_Nick.view())});
  m_Scene.Call_Alarm_Box(ALARM_TYPE_COUPLE, text.c_str(), Scene_Base::kAlarmFontSize);
}

// The answer is an echo: the server's m_Value goes straight back in the client's confirm message,
// and no box is shown here.
void Profile_Replies::Couple_Confirm(PN_Packet& p) {
  g_Log("PT_SC_COUPLE_CONFIRM Receive ");
  Msg_SC_Couple_Confirm m;
  if (!g_Read_Main_Message(m_Scene, p, m)) return;
  m_Scene.CHK_Touch_Able(true);
  if (m_Style.on_couple_confirm) m_Style.on_couple_confirm();
  Msg_CS_Couple_Confirm back;
  back.m_Value = m.m_Value;
  g_Send_Main_Message(back);
}

void Profile_Replies::Friend_Invate_Ask(PN_Packet& p) {
  g_Log("PT_SC_FRIEND_INVATE_ASK : ");
  Msg_SC_Friend_Invate_Ask m;
  if (!g_Read_Main_Message(m_Scene, p, m)) return;
  // The money is taken before the result is looked at, so a refused request updates it too. The
  // hook follows the assignment and can therefore read the new amount from the record.
  if (m_Style.keep_friend_money) {
    g_PLAYER_INFO.m_Money = m.m_Money;
    if (m_Style.on_money) m_Style.on_money();
  }
  switch (m.m_Result) {
    // The name is the one from the last Set_Player, since this handler takes none from the reply.
    case 0: Show_Box(Text_Id::Friend_Request_Sent_To, m_Nick); break;
    case 1: Show_Box(Text_Id::Friend_List_Full); break;
    case 2: Show_Box(Text_Id::Other_Friend_List_Full); break;
    case 3: Show_Box(Text_Id::Already_In_Friend_List); break;
    case 4: Show_Box(Text_Id::Not_Enough_Gold_For_Request); break;
    default:
      // This is the one branch here that gives the input back itself; results 0 to 4 raise a box
      // instead.
      if (m_Style.touch_back_on_silence) m_Scene.CHK_Touch_Able(true);
      break;
  }
}

void Profile_Replies::Post_Write(PN_Packet& p) {
  g_Log("PT_SC_POST_WRITE : ");
  Msg_SC_Post_Write m;
  if (!g_Read_Main_Message(m_Scene, p, m)) return;
  m_Scene.CHK_Touch_Able(true);
  Player_Info& pl = g_PLAYER_INFO;
  // A message and a heart gift share this reply type and are told apart by m_Kind. For another
  // kind nothing happens beyond giving the input back.
  if (m.m_Kind == WIRE_POST_KIND_MESSAGE) {
    if (m.m_Result == 0) {
      // The hearts and both times are stored before on_message_sent runs, so a hook that redraws
      // counters shows the new values.
      pl.s_Heart = m.m_Hearts;
      pl.m_Heart_Gift_Time = m.m_Gift_Seconds;
      pl.m_Heart_Time = m.m_Heart_Seconds;
      g_Log("g_PLAYER_INFO.s_Heart : %d", pl.s_Heart);
      if (m_Style.on_message_sent) m_Style.on_message_sent();
      // The return value is not needed: with no push service set the call gives false, and the box
      // still tells the player that the message went out.
      Push_Send(m_Player_Index);
      Show_Box(Text_Id::Message_Sent_To, m_Nick);
    } else if (m_Style.no_heart_goes_shop) {
      pl.m_Picture_Cancel = 1;
      m_Scene.Call_Alarm_Box(ALARM_TYPE_NO_HEART, g_TEXT.Get_Text(Text_Id::Not_Enough_Heart_Go_Shop),
                             Scene_Base::kAlarmFontSize);
    } else {
      Show_Box(Text_Id::Not_Enough_Heart_For_Message);
    }
  } else if (m.m_Kind == WIRE_POST_KIND_HEART_GIFT) {
    Push_Send_Heart(m_Player_Index);
    pl.m_Heart_Gift_Time = m.m_Gift_Seconds;
    Show_Box(Text_Id::Heart_Sent_To, m_Nick);
  }
}
