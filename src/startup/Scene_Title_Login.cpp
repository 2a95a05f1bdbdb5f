// Scene_Title: the account check (stored credentials or a finished Google /
// Facebook login), the first request of the connection, the replies 4, 8
// and 10, the login reply, the analytics user properties and the notices.
//
// Secrets: m_PW, m_PW_Re and the password markers are never logged.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/ACCOUNT_INFO.h"
#include "data/Account_Files.h"
#include "data/Area_Tables.h"
#include "data/EVENT_INFO.h"
#include "base/File_Path.h"
#include "data/GAME_TEXT.h"
#include "base/Game_Log.h"
#include "data/Global_Keys.h"
#include "data/Info.h"
#include "data/NOTICE_TEXT_INFO.h"
#include "data/Password_Markers.h"
#include "data/Player_Info.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "engine/Actions.h"
#include "engine/LabelTTF.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "host/Host.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "scene/Alarm_Types.h"
#include "scene/Scene_Registry.h"
#include "startup/Scene_Title.h"
#include "widgets/Menu_Ex.h"

namespace {

constexpr unsigned char kLoginClientKind = 2;

// Copies a text into a fixed slot, always NUL-terminated.
template <size_t N>
void Set_Text(char (&slot)[N], const std::string& text) {
  std::memset(slot, 0, N);
  const size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(slot, text.data(), n);
}

// The social identity and its password marker into the account record.
// The marker is a setting: a longer one than the slot is cut (logged
// without its value).
void Take_Social_Identity(const std::string& id, const std::string& marker, const char* service) {
  if (id.size() >= ACCOUNT_ID_SIZE) g_Log("[ACCOUNT] %s user id of %zu bytes cut to %d", service, id.size(), ACCOUNT_ID_SIZE - 1);
  if (marker.size() >= ACCOUNT_PW_SIZE) g_Log("[ACCOUNT] %s password marker longer than %d bytes, cut", service, ACCOUNT_PW_SIZE - 1);
  Set_Text(g_ACCOUNT_INFO.m_ID, id);
  Set_Text(g_ACCOUNT_INFO.m_PW, marker);
  Set_Text(g_ACCOUNT_INFO.m_PW_Re, marker);
}

void Delete_Account_File(int login_type) {
  const char* name = g_Account_File_Name(login_type);
  if (name == nullptr) return;
  const std::string path = g_Get_File_Path(name);
  if (!path.empty()) std::remove(path.c_str());
}

// Bounded reads over the login reply: a field that is not wholly inside the
// payload stops the decoding (ok turns false, later reads do nothing).
class Reply_Reader {
 public:
  explicit Reply_Reader(PN_Packet& p) : m_P(p) {}

  template <typename T>
  T Get() {
    T v{};
    if (!m_Ok) return v;
    if (m_P.Get_Remaining() < static_cast<int>(sizeof(T))) {
      m_Ok = false;
      return v;
    }
    m_P >> v;
    return v;
  }
  // A finite float, else 0 (a timer that is not a number would never end).
  float Get_Timer(const char* what) {
    const float v = Get<float>();
    if (std::isfinite(v)) return v;
    g_Log("[LOGIN] %s is not a finite number, 0 taken", what);
    return 0.f;
  }
  // A text into `dst` (cut to capacity - 1); returns the wire length
  // without the NUL, or -1 when no whole text is left.
  int Text(char* dst, size_t capacity) {
    if (!m_Ok) return -1;
    const int before = m_P.Get_Read_Offset();
    m_P.Read_Text(dst, capacity);
    const int moved = m_P.Get_Read_Offset() - before;
    if (moved <= 0) {
      m_Ok = false;
      return -1;
    }
    return moved - 1;
  }
  void Skip_Text() {
    char scratch[1];
    Text(scratch, sizeof scratch);
  }
  bool Ok() const { return m_Ok; }

 private:
  PN_Packet& m_P;
  bool m_Ok = true;
};

using u8 = unsigned char;
using u16 = unsigned short;

bool Read_Friend(Reply_Reader& in, Friend_Info* into) {
  Friend_Info f;
  f.m_Player_Index = in.Get<int>();
  const int nick = in.Text(f.m_Nick, sizeof f.m_Nick);
  if (nick >= NICK_SIZE) g_Log("[LOGIN] friend %d: nickname of %d bytes cut to %d", f.m_Player_Index, nick, NICK_SIZE - 1);
  f.m_Online = in.Get<u8>();
  f.m_Gender = in.Get<u8>();
  f.m_Level = in.Get<u8>();
  f.m_Feel = in.Get<u8>();
  f.m_Grade = in.Get<u16>();
  for (u8& w : f.m_Wear_Item) w = in.Get<u8>();
  if (!in.Ok()) return false;
  if (into != nullptr) *into = f;
  return true;
}

}  // namespace

void g_Notice_Line_Breaks(char* text) {
  for (char* c = text; *c != '\0'; ++c) {
    if (*c != '\\') continue;
    *c = ' ';
    if (c[1] == '\0') break;
    *++c = '\n';
  }
}

bool g_Decode_Login_Reply(PN_Packet& p) {
  Reply_Reader in(p);
  Player_Info& pl = g_PLAYER_INFO;
  Info& info = g_Info;

  // 1-27 the player
  const u8 key = in.Get<u8>();
  if (in.Ok()) g_byKey = key;
  pl.m_Player_Index = in.Get<int>();
  const int nick = in.Text(pl.m_Nick, sizeof pl.m_Nick);
  if (nick >= NICK_SIZE) g_Log("[LOGIN] nickname of %d bytes cut to %d", nick, NICK_SIZE - 1);
  pl.m_Gender = in.Get<u8>();
  pl.m_Age = in.Get<u8>();
  pl.m_Area1 = in.Get<u8>();
  pl.m_Area2 = in.Get<u8>();
  pl.m_Level = in.Get<u8>();
  pl.m_Exp = in.Get<int>();
  pl.m_Exp_Max = in.Get<int>();
  pl.m_Jewel = in.Get<int>();
  pl.m_Money = in.Get<int>();
  pl.s_Heart = in.Get<int>();
  pl.m_Feel = in.Get<u8>();
  const int status = in.Text(pl.m_Status, sizeof pl.m_Status);
  if (status >= static_cast<int>(sizeof pl.m_Status)) g_Log("[LOGIN] status text of %d bytes cut to 127", status);
  for (u16& g : pl.m_Grade) g = in.Get<u16>();
  pl.m_Review = in.Get<u8>();
  pl.m_Heart_Gift_Time = in.Get_Timer("heart-gift cool-down");
  pl.m_Heart_Time = in.Get_Timer("heart refill timer");
  pl.s_fCouple_Time_Respawn = in.Get_Timer("couple respawn time");
  pl.m_Player_Value_A = in.Get<int>();
  for (int& v : pl.m_Player_Value) v = in.Get<int>();

  // 28-30 room capacity and the friends
  info.m_OX_Room_Capacity = in.Get<int>();
  const int friends = in.Get<int>();
  pl.m_Friend_List.Reset();
  if (!in.Ok()) {
    g_Log("[LOGIN] the login reply ends before its friend list");
    return false;
  }
  if (friends < 0) {
    g_Log("[LOGIN] friend count %d: the rest of the login reply is not read", friends);
    return false;
  }
  if (friends > FRIEND_MAX) g_Log("[LOGIN] %d friends: the first %d are kept", friends, FRIEND_MAX);
  for (int i = 0; i < friends; ++i) {
    Friend_Info* into = i < FRIEND_MAX ? &pl.m_Friend_List.m_Friend[i] : nullptr;
    if (!Read_Friend(in, into)) {
      g_Log("[LOGIN] the login reply ends inside friend %d of %d", i, friends);
      return false;
    }
    if (into != nullptr) pl.m_Friend_List.m_Count = i + 1;
  }

  // 31-33 the avatar, the OX timings, the shop tables
  for (int part = 0; part < AVATAR_PART_COUNT; ++part) {
    pl.m_Buy_Level[part] = in.Get<u8>();
    pl.m_Wear_Item[part] = in.Get<u8>();
  }
  info.m_OX_Question_Time = static_cast<float>(in.Get<u8>());
  info.m_OX_Answer_Time = static_cast<float>(in.Get<u8>());
  for (int r = 0; r < SHOP_PACK_COUNT; ++r) {
    info.m_Shop_Money_Amount[r] = in.Get<int>();
    info.m_Shop_Money_Price[r] = in.Get<int>();
    info.m_Shop_Heart_Amount[r] = in.Get<int>();
    info.m_Shop_Heart_Price[r] = in.Get<int>();
    info.m_Shop_Unused_Word[r] = in.Get<u16>();
    info.m_Shop_Unused_Float[r] = in.Get<float>();
    info.m_Shop_Jewel_Amount[r] = in.Get<u16>();
    info.m_Shop_Jewel_Price[r] = in.Get<float>();
  }

  // 34-35 the notices
  Notice_Text_Info& notices = g_NOTICE_TEXT_INFO;
  notices.Restore_Initial();
  const int count = in.Get<int>();
  if (!in.Ok()) {
    g_Log("[LOGIN] the login reply ends before its notices");
    return false;
  }
  if (count < 0) {
    g_Log("[LOGIN] notice count %d: the rest of the login reply is not read", count);
    return false;
  }
  if (count > NOTICE_TEXT_MAX) g_Log("[LOGIN] %d notices: the first %d are kept", count, NOTICE_TEXT_MAX);
  for (int i = 0; i < count; ++i) {
    if (i >= NOTICE_TEXT_MAX) {
      in.Skip_Text();
    } else {
      const int n = in.Text(notices.m_Notice[i], NOTICE_TEXT_SIZE);
      if (n >= NOTICE_TEXT_SIZE) g_Log("[LOGIN] notice %d of %d bytes cut to %d", i, n, NOTICE_TEXT_SIZE - 1);
      if (in.Ok()) {
        g_Notice_Line_Breaks(notices.m_Notice[i]);
        notices.m_Count = i + 1;
      }
    }
    if (!in.Ok()) {
      g_Log("[LOGIN] the login reply ends inside notice %d of %d", i, count);
      return false;
    }
  }

  // 36-39 events, settings, lobby counters, update value
  EVENT_INFO& events = g_EVENT_INFO;
  events.m_Attendance_Jewel = in.Get<int>();
  events.m_Review_Jewel = in.Get<int>();
  events.m_Coupon_Switch = in.Get<int>();
  events.m_Jewel_Bonus = in.Get<int>();
  info.m_Settings_Word = in.Get<u16>();
  info.m_Max_Heart = in.Get<u16>();
  g_Log("[%d, %d, %d, %d, %d]", events.m_Attendance_Jewel, events.m_Review_Jewel, events.m_Coupon_Switch,
        events.m_Jewel_Bonus, info.m_Settings_Word);
  for (int& c : pl.m_Lobby_Count) c = in.Get<int>();
  pl.m_Update_Value = in.Get<int>();
  if (!in.Ok()) {
    g_Log("[LOGIN] the login reply ends before its last field");
    return false;
  }
  return true;
}

// ---- the account check ----

void Scene_Title::AUTO_ACCOUNT_CHK() {
  ACCOUNT_INFO& account = g_ACCOUNT_INFO;
  Host& host = g_Get_Host();
  if (account.m_Login_Step.load() == 3) {
    m_Account_Check_Step = TITLE_ACCOUNT_CHECK_DONE;
    return;
  }

  // Google
  int step = account.m_Login_Step.load();
  int type = account.m_Login_Type.load();
  if ((step == 0 && g_Account_File_Exists(LOGIN_TYPE_GOOGLE)) || ((step == 1 || step == 2) && type == LOGIN_TYPE_GOOGLE)) {
    const std::string id = host.google_getId();
    if (!id.empty()) {
      account.m_Login_Type.store(LOGIN_TYPE_GOOGLE);
      account.m_Login_Step.store(1);
      Take_Social_Identity(id, g_Get_Password_Markers().google, "Google");
      Connect();
      return;
    }
    account.m_Login_Step.store(0);
    account.m_Login_Type.store(0);
    Delete_Account_File(LOGIN_TYPE_GOOGLE);
  }

  // Facebook, with the step as it now stands
  step = account.m_Login_Step.load();
  type = account.m_Login_Type.load();
  const bool stored = step == 0 && g_Account_File_Exists(LOGIN_TYPE_FACEBOOK);
  const bool pending = (step == 1 || step == 2) && type == LOGIN_TYPE_FACEBOOK;
  if (stored || pending) {
    const std::string id = host.facebook_getId();
    if (!id.empty()) {
      account.m_Login_Type.store(LOGIN_TYPE_FACEBOOK);
      if (stored) account.m_Login_Step.store(1);  // a pending step 2 goes straight to the login
      Take_Social_Identity(id, g_Get_Password_Markers().facebook, "Facebook");
      Connect();
      return;
    }
    account.m_Login_Step.store(0);
    account.m_Login_Type.store(0);
    Delete_Account_File(LOGIN_TYPE_FACEBOOK);
  }

  // E-mail
  account.m_Login_Step.store(0);
  account.m_Login_Type.store(LOGIN_TYPE_EMAIL);
  Account_Credentials stored_email;
  if (g_Read_Account_File(LOGIN_TYPE_EMAIL, stored_email)) {
    std::memcpy(account.m_ID, stored_email.m_ID, sizeof account.m_ID);
    std::memcpy(account.m_PW, stored_email.m_PW, sizeof account.m_PW);
    account.m_ID[ACCOUNT_ID_SIZE - 1] = '\0';
    account.m_PW[ACCOUNT_PW_SIZE - 1] = '\0';
  }
  if (account.m_ID[0] != '\0') {
    m_nStep = 5;
    return;
  }
  m_pMenu_Login->setVisible(true);
  m_pCheck_Mark->setVisible(false);
}

// ---- the connection ----

void Scene_Title::Connect() { Scene_Base::Connect(); }

void Scene_Title::Send_Login() {
  PN_Packet p(PT_CS_LOGIN);
  p << kLoginClientKind << g_byOS_Version << static_cast<const char*>(g_ACCOUNT_INFO.m_ID)
    << static_cast<const char*>(g_ACCOUNT_INFO.m_PW) << g_byKey;
  Send_Main(p);
}

void Scene_Title::Send_Account_CHK() {
  PN_Packet p(PT_CS_ACCOUNT_CHK);
  p << static_cast<const char*>(g_ACCOUNT_INFO.m_ID) << static_cast<const char*>(g_ACCOUNT_INFO.m_PW);
  Send_Main(p);
}

void Scene_Title::Connect_End() {
  ACCOUNT_INFO& account = g_ACCOUNT_INFO;
  if (account.m_Login_Type.load() <= 0) {
    Send_Login();
  } else if (account.m_Login_Step.load() == 1) {
    if (account.m_ID[0] == '\0') {
      account.m_Login_Step.store(0);
      m_nStep = 3;
      return;
    }
    Send_Account_CHK();
  } else if (account.m_Login_Step.load() == 2) {
    g_Log("!!!!g_byOS_Version:%d", g_byOS_Version);
    Send_Login();
  }
}

bool Scene_Title::Packet_Process_Screen(PN_Packet& p, unsigned short type) {
  switch (type) {
    case PT_SC_CONNECT:
      Packet_Process_Connect(p);
      return true;
    case PT_SC_ACCOUNT_CHK:
      Packet_Process_Account_CHK(p);
      return true;
    case PT_SC_LOGIN:
      Packet_Process_Login(p);
      return true;
    default:
      return false;
  }
}

void Scene_Title::Packet_Process_Account_CHK(PN_Packet& p) {
  unsigned char result = 0;
  p >> result;
  ACCOUNT_INFO& account = g_ACCOUNT_INFO;
  const int type = account.m_Login_Type.load();
  if (result == 0) {
    // A file that cannot be written is left out; the login goes on.
    if (!g_Write_Account_File(type, account.m_ID, account.m_PW)) g_Log("[ACCOUNT] the credentials were not stored");
    account.m_Login_Step.store(2);
    m_nStep = 5;
    return;
  }
  if (type == LOGIN_TYPE_EMAIL) {
    Call_Alarm_Box(ALARM_TYPE_CHK, g_TEXT.Get_Text(32), kAlarmFontSize);
    return;
  }
  // A social identity without an account: the character comes first.
  g_Replace_Scene(Scene_Kind::Character);
}

// ---- the login reply ----

namespace {

const char* Birth_Date(int age) {
  switch (age) {
    case 10: return "20000101";
    case 20: return "19900101";
    case 30: return "19800101";
    case 40: return "19700101";
    case 50: return "19600101";
    default: return "19500101";
  }
}

}  // namespace

// The analytics user properties of the ad and analytics kit, through the host.
void g_Send_Analytics_Properties() {
  const Player_Info& pl = g_PLAYER_INFO;
  Host& host = g_Get_Host();
  const auto event = [&host](const char* name, const std::string& value) {
    host.trackEvent("PLAYER_INFO", name, value, 1.0);
  };
  host.setUserId(std::to_string(pl.m_Player_Index));
  event("Area", std::string(g_Get_Area_1(pl.m_Area1)) + g_Get_Area_2(pl.m_Area1, pl.m_Area2));
  event("Year", std::to_string(pl.m_Age));
  host.setUserBirth(Birth_Date(pl.m_Age));
  const char* gender = pl.m_Gender != 0 ? "M" : "F";
  host.setUserGender(gender);
  event("Gender", gender);
  event("Level", std::to_string(pl.m_Level));
  host.setUserLevel(pl.m_Level);
  event("UserLevel", std::to_string(pl.m_Level));
  host.setUserFriends(pl.m_Friend_List.m_Count);
  event("Friends", std::to_string(pl.m_Friend_List.m_Count));
  const int type = g_ACCOUNT_INFO.m_Login_Type.load();
  const char* account = type == LOGIN_TYPE_EMAIL ? "email" : type == LOGIN_TYPE_GOOGLE ? "google"
                        : type == LOGIN_TYPE_FACEBOOK                                  ? "facebook"
                                                                                       : nullptr;
  if (account != nullptr) {
    host.setUserAccountType(account);
    event("AccountType", account);
  }
  g_Info.m_Analytics_Sent = 1;
}

void Scene_Title::Packet_Process_Login(PN_Packet& p) {
  unsigned char result = 0;
  p >> result;
  switch (result) {
    case 0: {
      if (!g_Decode_Login_Reply(p)) {
        // Half a reply is no login: the connection is closed, as for any
        // broken message, and the player may try again.
        NT_DISCONNECT();
        Call_Alarm_Box(ALARM_TYPE_PACKET_ERROR, g_TEXT.Get_Text(5), kAlarmFontSize);
        return;
      }
      if (g_Info.m_Analytics_Sent == 0) g_Send_Analytics_Properties();
      if (g_Get_Host().get_update() == 1) {
        Call_Alarm_Box(ALARM_TYPE_UPDATE, g_TEXT.Get_Text(382), kAlarmFontSize);
        return;
      }
      Notice_Text_Info& notices = g_NOTICE_TEXT_INFO;
      if (notices.m_Count <= 0) {
        m_nStep = 7;
        return;
      }
      m_nStep = 8;
      CHK_Touch_Able(false);
      notices.m_Index = 0;
      Show_Notice(0);  // the dark layer and the popup show
      notices.m_Index = 1;
      return;
    }
    case 1:
      g_SERVER_CHANNEL_Show = CHANNEL_SHOW_START;
      g_SERVER_CHANNEL_Index = -1;
      Call_Alarm_Box(ALARM_TYPE_PACKET_ERROR, g_TEXT.Get_Text(12), kAlarmFontSize);
      return;
    case 2:
      g_Delete_Account_Files();
      Call_Alarm_Box(ALARM_TYPE_PACKET_ERROR, g_TEXT.Get_Text(32), kAlarmFontSize);
      return;
    case 240:
      g_ACCOUNT_INFO.m_Login_Step.store(0);
      g_ACCOUNT_INFO.m_Login_Type.store(0);
      Call_Alarm_Box(ALARM_TYPE_DUP, g_TEXT.Get_Text(370), kAlarmFontSize);
      return;
    default:
      g_Log("[LOGIN] result %d: nothing to do", result);
      return;
  }
}
