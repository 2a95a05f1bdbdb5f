// Scene_Post: the messages the post box handles (after the base's common
// handling and the profile panel, which takes none).
#include <cstdio>

#include "data/GAME_TEXT.h"
#include "base/Game_Log.h"
#include "data/Player_Info.h"
#include "engine/LabelTTF.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "host/Host.h"
#include "lobby/Scene_Post.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "scene/Alarm_Types.h"

namespace {

constexpr int kText_No_Heart = 17;
constexpr int kText_Friend_Full = 41;
constexpr int kText_Friend_Full_Other = 42;
constexpr int kText_Already_Friend = 48;
constexpr int kText_Friend_Asked = 85;
constexpr int kText_Post_Sent = 93;
constexpr int kText_Heart_Sent = 94;
constexpr int kText_Now_Friends = 305;
constexpr int kText_No_Gold = 366;

// Reads that tell whether they took anything: the packet's reads are
// all-or-nothing and leave the cursor where it was when a value is not
// wholly inside the payload.
template <class T>
bool Take(PN_Packet& p, T& value) {
  const int before = p.Get_Read_Offset();
  p >> value;
  return p.Get_Read_Offset() > before;
}

bool Take_Text(PN_Packet& p, char* dst, std::size_t capacity) {
  const int before = p.Get_Read_Offset();
  p.Read_Text(dst, capacity);
  return p.Get_Read_Offset() > before;
}

bool Take_Bytes(PN_Packet& p, unsigned char* dst, int n) {
  if (p.Get_Remaining() < n) return false;
  p.ReadData(dst, n);
  return true;
}

}  // namespace

bool Scene_Post::Packet_Process_Screen(PN_Packet& p, unsigned short type) {
  unsigned char r = 0;
  p >> r;
  switch (type) {
    case PT_SC_POST_LIST:
      On_Post_List(p);
      return true;
    case PT_SC_POST_READ:
      On_Post_Read(p);
      return true;
    case PT_SC_PROFILE:
      On_Profile(p);
      return true;
    case PT_SC_FRIEND_INVATE_ANSWER:
      On_Friend_Answer(r);
      return true;
    case PT_SC_POST_WRITE:
      On_Post_Write(p, r);
      return true;
    case PT_SC_FRIEND_INVATE_ASK:
      On_Friend_Ask(p, r);
      return true;
    default:
      return false;
  }
}

void Scene_Post::Show_Box(int text, const std::string& value) {
  Call_Alarm_Box(ALARM_TYPE_CHK, Fill_Text(text, value).c_str(), kAlarmFontSize);
}

void Scene_Post::On_Post_List(PN_Packet& p) {
  unsigned short count = 0;
  if (!Take(p, count)) g_Log("Scene_Post PT_SC_POST_LIST: no count");
  Clear_List();
  // A count the frame cannot hold is cut to what it can.
  const int room = p.Get_Remaining() / kMinPostBytes;
  int wanted = count;
  if (wanted > room) {
    g_Log("Scene_Post PT_SC_POST_LIST: count %d, the message holds at most %d", wanted, room);
    wanted = room;
  }
  m_Posts.reserve(static_cast<std::size_t>(wanted));
  for (int i = 0; i < wanted; ++i) {
    Post post;
    const bool ok = Take(p, post.m_Id) && Take(p, post.m_Kind) && Take(p, post.m_Attach) && Take(p, post.m_Amount) &&
                    Take(p, post.m_Sender) && Take_Text(p, post.m_Nick, sizeof post.m_Nick) &&
                    Take_Text(p, post.m_Text, sizeof post.m_Text) && Take_Text(p, post.m_Title, sizeof post.m_Title);
    if (!ok) {
      g_Log("Scene_Post PT_SC_POST_LIST: post %d of %d is cut off", i + 1, wanted);
      break;
    }
    m_Posts.push_back(post);
  }
  const int rows = static_cast<int>(m_Posts.size());
  m_pLabel_No_Post->setVisible(rows < 1);
  m_Scroll_Max = static_cast<float>(rows) * kRowStep * m_Sy - (kListHeight + kListMargin) * m_Sy;
  for (int n = 0; n < rows; ++n) Add_Row(n);
  Place_Rows();
  CHK_Touch_Able(true);
}

void Scene_Post::On_Post_Read(PN_Packet& p) {
  int post_id = -1;
  int values[3] = {g_PLAYER_INFO.m_Jewel, g_PLAYER_INFO.m_Money, g_PLAYER_INFO.s_Heart};
  p >> post_id >> values[0] >> values[1] >> values[2];
  g_PLAYER_INFO.m_Jewel = values[0];
  g_PLAYER_INFO.m_Money = values[1];
  g_PLAYER_INFO.s_Heart = values[2];
  bool found = false;
  for (Post& post : m_Posts) {
    if (post.m_Id != post_id) continue;
    post.m_Id = -1;
    found = true;
  }
  if (!found) g_Log("Scene_Post PT_SC_POST_READ: post %d is not in the list", post_id);
  CHK_Touch_Able(true);
  // The box the friend-request answer raised is read before the rebuild
  // takes it away with this screen.
  if (Is_Alarm_Box()) {
    m_Refresh_Pending = true;
    return;
  }
  Post_Refresh();
}

void Scene_Post::On_Profile(PN_Packet& p) {
  Sender s;
  const bool ok = Take(p, s.m_Echo) && Take(p, s.m_Index) && Take_Text(p, s.m_Nick, sizeof s.m_Nick) &&
                  Take(p, s.m_Gender) && Take(p, s.m_Age) && Take(p, s.m_Area1) && Take(p, s.m_Area2) &&
                  Take(p, s.m_Iq) && Take(p, s.m_Grade) && Take(p, s.m_Wins) && Take(p, s.m_Word3) &&
                  Take(p, s.m_Word4) && Take(p, s.m_Feel) && Take_Text(p, s.m_Status, sizeof s.m_Status) &&
                  Take_Bytes(p, s.m_Items, kItemCount) && Take_Bytes(p, s.m_Levels, kItemCount);
  if (!ok) {
    // The fields after the cut stay zero.
    g_Log("Scene_Post PT_SC_PROFILE: the message is cut off");
  }
  m_Sender = s;
  const int position = Find_Post(m_Current_Id);
  if (position < 0) {
    g_Log("Scene_Post PT_SC_PROFILE: no post %d to show", m_Current_Id);
    CHK_Touch_Able(true);
    return;
  }
  Post_Info(position);
}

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
      Show_Box(kText_Now_Friends, nick);
      break;
    case 1: Show_Box(kText_Friend_Full, ""); break;
    case 2: Show_Box(kText_Friend_Full_Other, ""); break;
    case 3: Show_Box(kText_Already_Friend, ""); break;
    default: break;
  }
}

void Scene_Post::On_Post_Write(PN_Packet& p, unsigned char r) {
  g_Log("PT_SC_POST_WRITE : ");
  CHK_Touch_Able(true);
  unsigned char kind = 0;
  p >> kind;
  if (kind == 4) {
    if (r != 0) {
      Call_Alarm_Box(ALARM_TYPE_NO_HEART, g_TEXT.Get_Text(kText_No_Heart), kAlarmFontSize);
      return;
    }
    p >> g_PLAYER_INFO.s_Heart >> g_PLAYER_INFO.m_Heart_Gift_Time >> g_PLAYER_INFO.m_Heart_Time;
    g_Log("g_PLAYER_INFO.s_Heart : %d", g_PLAYER_INFO.s_Heart);
    g_Get_Host().memo_end();
    const std::string name = m_pLabel_Write_Name ? m_pLabel_Write_Name->string() : std::string(m_Sender.m_Nick);
    Show_Box(kText_Post_Sent, name);
  } else if (kind == 2) {
    p >> g_PLAYER_INFO.m_Heart_Gift_Time;
    Show_Box(kText_Heart_Sent, m_Sender.m_Nick);
  }
}

void Scene_Post::On_Friend_Ask(PN_Packet& p, unsigned char r) {
  g_Log("PT_SC_FRIEND_INVATE_ASK : ");
  p >> g_PLAYER_INFO.m_Money;
  switch (r) {
    case 0: Show_Box(kText_Friend_Asked, m_Sender.m_Nick); break;
    case 1: Show_Box(kText_Friend_Full, ""); break;
    case 2: Show_Box(kText_Friend_Full_Other, ""); break;
    case 3: Show_Box(kText_Already_Friend, ""); break;
    case 4: Show_Box(kText_No_Gold, ""); break;
    default:
      // No box to close: the screen takes its input back itself.
      CHK_Touch_Able(true);
      break;
  }
}

void Scene_Post::Result_Alarm_Box(int type, int result) {
  Scene_Base::Result_Alarm_Box(type, result);
  if (m_Refresh_Pending && !Is_Alarm_Box()) {
    m_Refresh_Pending = false;
    Post_Refresh();
  }
}
