// Scene_Post: the messages the post box handles (after the base's common
// handling and the profile panel, which takes none).
#include <cstdio>
#include <cstring>

#include "base/Game_Log.h"
#include "data/GAME_TEXT.h"
#include "data/Player_Info.h"
#include "data/Text_Id.h"
#include "data/Text_Util.h"
#include "engine/LabelTTF.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "host/Host.h"
#include "lobby/Scene_Post.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Post_Codecs.h"
#include "net/messages/Profile_Codecs.h"
#include "scene/Alarm_Types.h"
#include "scene/Main_Message_Io.h"

namespace {}  // namespace

// Turns received post box packets into changes of the list, the player's balances and alarm boxes.
// Each known type is decoded and handed to its own handler; a message that cannot be read is
// dropped but still counts as handled, and an unlisted type returns false. The handlers share
// m_Posts, m_Current_Id and m_Sender, which the last profile message filled. A friend answer spans
// two steps: it calls Post_Read and raises a box, and a read reply arriving under that box leaves
// the list rebuild to Result_Alarm_Box.
bool Scene_Post::Packet_Process_Screen(PN_Packet& p, unsigned short type) {
  switch (type) {
    case PT_SC_POST_LIST: {
      Msg_SC_Post_List m;
      if (g_Read_Main_Message(*this, p, m)) On_Post_List(m);
      return true;
    }
    case PT_SC_POST_READ: {
      Msg_SC_Post_Read m;
      if (g_Read_Main_Message(*this, p, m)) On_Post_Read(m);
      return true;
    }
    case PT_SC_PROFILE: {
      Msg_SC_Profile m;
      if (g_Read_Main_Message(*this, p, m)) On_Profile(m);
      return true;
    }
    case PT_SC_FRIEND_INVATE_ANSWER: {
      Msg_SC_Friend_Invate_Answer m;
      if (g_Read_Main_Message(*this, p, m)) On_Friend_Answer(m.m_Result);
      return true;
    }
    case PT_SC_POST_WRITE: {
      Msg_SC_Post_Write m;
      if (g_Read_Main_Message(*this, p, m)) On_Post_Write(m);
      return true;
    }
    case PT_SC_FRIEND_INVATE_ASK: {
      Msg_SC_Friend_Invate_Ask m;
      if (g_Read_Main_Message(*this, p, m)) On_Friend_Ask(m);
      return true;
    }
    default: return false;
  }
}

void Scene_Post::Show_Box(int text, const std::string& value) {
  Call_Alarm_Box(ALARM_TYPE_CHK, g_Fill_Text(g_TEXT.Get_Text(text), {value}).c_str(), kAlarmFontSize);
}

// Replaces the whole list. Add_Row gets only a row number, so m_Posts has to be complete before
// the row loop starts.
void Scene_Post::On_Post_List(const Msg_SC_Post_List& m) {
  Clear_List();
  m_Posts.reserve(m.m_Posts.size());
  for (const Wire_Post_Entry& e : m.m_Posts) {
    Post post;
    post.m_Id = e.m_Id;
    post.m_Kind = e.m_Kind;
    post.m_Attach = e.m_Attach;
    post.m_Amount = e.m_Amount;
    post.m_Sender = e.m_Sender;
    e.m_Nick.Copy_To(post.m_Nick);
    e.m_Text.Copy_To(post.m_Text);
    e.m_Title.Copy_To(post.m_Title);
    m_Posts.push_back(post);
  }
  const int rows = static_cast<int>(m_Posts.size());
  m_pLabel_No_Post->setVisible(rows < 1);
  // The scroll range is the height of all rows minus the list's own height and margin, in scaled
  // units. A short list makes it negative: with no rows it is -(kListHeight + kListMargin) * m_Sy,
  // so code that reads it has to accept values below zero.
  m_Scroll_Max = static_cast<float>(rows) * kRowStep * m_Sy - (kListHeight + kListMargin) * m_Sy;
  for (int n = 0; n < rows; ++n) Add_Row(n);
  Place_Rows();
  CHK_Touch_Able(true);
}

void Scene_Post::On_Post_Read(const Msg_SC_Post_Read& m) {
  // The message carries balances, not differences, so they overwrite the stored values even when
  // the post is no longer in the list.
  g_PLAYER_INFO.m_Jewel = m.m_Jewels;
  g_PLAYER_INFO.m_Money = m.m_Money;
  g_PLAYER_INFO.s_Heart = m.m_Hearts;
  bool found = false;
  for (Post& post : m_Posts) {
    if (post.m_Id != m.m_Post_Id) continue;
    // The entry stays in m_Posts, so the positions of the others do not shift; with id -1 it no
    // longer matches the id it was read under.
    post.m_Id = -1;
    found = true;
  }
  if (!found) g_Log("Scene_Post PT_SC_POST_READ: post %d is not in the list", m.m_Post_Id);
  CHK_Touch_Able(true);
  // The box the friend-request answer raised is read before the rebuild
  // takes it away with this screen.
  if (Is_Alarm_Box()) {
    m_Refresh_Pending = true;
    return;
  }
  Post_Refresh();
}

// m_Sender is replaced before the post is looked up, so the boxes that name the sender use this
// profile even if its post has gone.
void Scene_Post::On_Profile(const Msg_SC_Profile& m) {
  Sender s;
  s.m_Echo = m.m_Echo;
  s.m_Index = m.m_Player_Index;
  m.m_Nick.Copy_To(s.m_Nick);
  s.m_Gender = m.m_Gender;
  s.m_Age = m.m_Age;
  s.m_Area1 = m.m_Area1;
  s.m_Area2 = m.m_Area2;
  s.m_Iq = m.m_Iq;
  s.m_Grade = m.m_Grade;
  s.m_Wins = m.m_Wins;
  s.m_Word3 = m.m_Word3;
  s.m_Word4 = m.m_Word4;
  s.m_Feel = m.m_Feel;
  m.m_Status.Copy_To(s.m_Status);
  // Both sizes come from the destination arrays, so the message's arrays must be at least as long
  // and hold the same element type.
  std::memcpy(s.m_Items, m.m_Wear, sizeof s.m_Items);
  std::memcpy(s.m_Levels, m.m_Levels, sizeof s.m_Levels);
  m_Sender = s;
  const int position = Find_Post(m_Current_Id);
  if (position < 0) {
    g_Log("Scene_Post PT_SC_PROFILE: no post %d to show", m_Current_Id);
    CHK_Touch_Able(true);
    return;
  }
  Post_Info(position);
}

// The post is read whatever the result says. The nickname is copied out of m_Posts before
// Post_Read, so the box text does not depend on what later happens to the list; without the post,
// the last profile's nickname stands in.
void Scene_Post::On_Friend_Answer(unsigned char r) {
  const int position = Find_Post(m_Current_Id);
  std::string nick = m_Sender.m_Nick;
  if (position >= 0) {
    nick = m_Posts[static_cast<std::size_t>(position)].m_Nick;
    Post_Read(m_Current_Id);
  } else {
    g_Log("Scene_Post PT_SC_FRIEND_INVATE_ANSWER: no post %d to read", m_Current_Id);
    CHK_Touch_Able(true);
  }
  switch (r) {
    case 0:
      g_Get_Host().friend_end();
      Show_Box(Text_Id::Now_Friends_With, nick);
      break;
    case 1: Show_Box(Text_Id::Friend_List_Full, ""); break;
    case 2: Show_Box(Text_Id::Other_Friend_List_Full, ""); break;
    case 3: Show_Box(Text_Id::Already_In_Friend_List, ""); break;
    default: break;
  }
}

void Scene_Post::On_Post_Write(const Msg_SC_Post_Write& m) {
  g_Log("PT_SC_POST_WRITE : ");
  CHK_Touch_Able(true);
  if (m.m_Kind == WIRE_POST_KIND_MESSAGE) {
    // Any result but 0 raises the not-enough-hearts box and returns before the heart count and
    // timers are touched.
    if (m.m_Result != 0) {
      Call_Alarm_Box(ALARM_TYPE_NO_HEART, g_TEXT.Get_Text(Text_Id::Not_Enough_Heart_Go_Shop), kAlarmFontSize);
      return;
    }
    g_PLAYER_INFO.s_Heart = m.m_Hearts;
    g_PLAYER_INFO.m_Heart_Gift_Time = m.m_Gift_Seconds;
    g_PLAYER_INFO.m_Heart_Time = m.m_Heart_Seconds;
    g_Log("g_PLAYER_INFO.s_Heart : %d", g_PLAYER_INFO.s_Heart);
    g_Get_Host().memo_end();
    const std::string name = m_pLabel_Write_Name ? m_pLabel_Write_Name->string() : std::string(m_Sender.m_Nick);
    Show_Box(Text_Id::Post_Message_Sent_To, name);
  } else if (m.m_Kind == WIRE_POST_KIND_HEART_GIFT) {
    g_PLAYER_INFO.m_Heart_Gift_Time = m.m_Gift_Seconds;
    Show_Box(Text_Id::Post_Heart_Sent_To, m_Sender.m_Nick);
  }
}

void Scene_Post::On_Friend_Ask(const Msg_SC_Friend_Invate_Ask& m) {
  g_Log("PT_SC_FRIEND_INVATE_ASK : ");
  // The gold balance is taken over for every result, refusals included.
  g_PLAYER_INFO.m_Money = m.m_Money;
  switch (m.m_Result) {
    case 0: Show_Box(Text_Id::Friend_Request_Sent_To, m_Sender.m_Nick); break;
    case 1: Show_Box(Text_Id::Friend_List_Full, ""); break;
    case 2: Show_Box(Text_Id::Other_Friend_List_Full, ""); break;
    case 3: Show_Box(Text_Id::Already_In_Friend_List, ""); break;
    case 4: Show_Box(Text_Id::Not_Enough_Gold_For_Request, ""); break;
    default:
      // No box to close: the screen takes its input back itself.
      CHK_Touch_Able(true);
      break;
  }
}

// The base goes first because its handling decides whether a box is still up; if one is, the
// refresh keeps waiting. The flag is cleared before Post_Refresh so one request gives one rebuild,
// and no member is touched after that call because the rebuild replaces this screen.
void Scene_Post::Result_Alarm_Box(int type, int result) {
  Scene_Base::Result_Alarm_Box(type, result);
  if (m_Refresh_Pending && !Is_Alarm_Box()) {
    m_Refresh_Pending = false;
    Post_Refresh();
  }
}
