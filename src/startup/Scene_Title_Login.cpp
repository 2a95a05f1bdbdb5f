// Scene_Title: the account check (stored credentials or a finished Google /
// Facebook login), the first request of the connection, the replies 4, 8
// and 10, the login reply, the analytics user properties and the notices.
//
// Secrets: m_PW, m_PW_Re and the password markers are never logged.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/File_Path.h"
#include "base/Game_Log.h"
#include "data/ACCOUNT_INFO.h"
#include "data/Account_Files.h"
#include "data/Area_Tables.h"
#include "data/EVENT_INFO.h"
#include "data/GAME_TEXT.h"
#include "data/Global_Keys.h"
#include "data/Info.h"
#include "data/NOTICE_TEXT_INFO.h"
#include "data/Password_Markers.h"
#include "data/Player_Info.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "data/Text_Id.h"
#include "engine/Actions.h"
#include "engine/LabelTTF.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "host/Host.h"
#include "net/Common_Messages.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "net/messages/Account_Codecs.h"
#include "scene/Alarm_Types.h"
#include "scene/Scene_Registry.h"
#include "startup/Scene_Title.h"
#include "widgets/Menu_Ex.h"

namespace {

// Copies a text into a fixed slot, always NUL-terminated.
template <size_t N>
void Set_Text(char (&slot)[N], const std::string& text) {
  // Clearing the whole slot first supplies the terminator and wipes the tail of a longer earlier
  // text. At most N - 1 bytes are copied: a 12-byte text in a slot of 8 keeps its first 7.
  std::memset(slot, 0, N);
  const size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(slot, text.data(), n);
}

// The social identity and its password marker into the account record.
// The marker is a setting: a longer one than the slot is cut (logged
// without its value).
void Take_Social_Identity(const std::string& id, const std::string& marker, const char* service) {
  // The test is >= because the last byte of the slot belongs to the terminator: an id of exactly
  // ACCOUNT_ID_SIZE bytes already loses one.
  if (id.size() >= ACCOUNT_ID_SIZE)
    g_Log("[ACCOUNT] %s user id of %zu bytes cut to %d", service, id.size(), ACCOUNT_ID_SIZE - 1);
  if (marker.size() >= ACCOUNT_PW_SIZE)
    g_Log("[ACCOUNT] %s password marker longer than %d bytes, cut", service, ACCOUNT_PW_SIZE - 1);
  Set_Text(g_ACCOUNT_INFO.m_ID, id);
  Set_Text(g_ACCOUNT_INFO.m_PW, marker);
  Set_Text(g_ACCOUNT_INFO.m_PW_Re, marker);
}

// Removes the stored credentials of one login type. A type without a file name or an empty path
// does nothing, and the result of the removal is ignored, so a file that is already gone is no
// error. AUTO_ACCOUNT_CHK depends on the removal: at step 0 the mere existence of the file makes
// it try that service again.
void Delete_Account_File(int login_type) {
  const char* name = g_Account_File_Name(login_type);
  if (name == nullptr) return;
  const std::string path = g_Get_File_Path(name);
  if (!path.empty()) std::remove(path.c_str());
}

// A finite float, else 0 (a timer that is not a number would never end).
float Timer(float v, const char* what) {
  if (std::isfinite(v)) return v;
  g_Log("[LOGIN] %s is not a finite number, 0 taken", what);
  return 0.f;
}

}  // namespace

// Works in place because two characters become two characters. The four characters a, backslash,
// n, b end as a, space, line feed, b. The character after the backslash is lost whatever it is, so
// two backslashes in a row also give one space and one line feed.
void g_Notice_Line_Breaks(char* text) {
  for (char* c = text; *c != '\0'; ++c) {
    if (*c != '\\') continue;
    *c = ' ';
    // A backslash at the very end has no character after it. Without this stop the terminator
    // would be overwritten and the loop would run on past the text.
    if (c[1] == '\0') break;
    *++c = '\n';
  }
}

// Expects a reply that was decoded completely and has result 0; both callers in this file check
// that first. The values go straight into the global records, with no way back to the earlier
// ones.
void g_Apply_Login_Reply(const Msg_SC_Login& m) {
  Player_Info& pl = g_PLAYER_INFO;
  Info& info = g_Info;

  // the player
  const Wire_Login_Player& in = m.m_Player;
  // Send_Login puts this key into the next login request.
  g_byKey = in.m_Key;
  pl.m_Player_Index = in.m_Player_Index;
  in.m_Nick.Copy_To(pl.m_Nick);
  pl.m_Gender = in.m_Gender;
  pl.m_Age = in.m_Age;
  pl.m_Area1 = in.m_Area1;
  pl.m_Area2 = in.m_Area2;
  pl.m_Level = in.m_Level;
  pl.m_Exp = in.m_Exp;
  pl.m_Exp_Max = in.m_Exp_Max;
  pl.m_Jewel = in.m_Jewel;
  pl.m_Money = in.m_Money;
  pl.s_Heart = in.m_Heart;
  pl.m_Feel = in.m_Feel;
  in.m_Status.Copy_To(pl.m_Status);
  // The size is that of the record's array, so the wire array must be at least as long; the same
  // holds for the other memcpy calls in this function.
  std::memcpy(pl.m_Grade, in.m_Grade, sizeof pl.m_Grade);
  pl.m_Review = in.m_Review;
  pl.m_Heart_Gift_Time = Timer(in.m_Heart_Gift_Time, "heart-gift cool-down");
  pl.m_Heart_Time = Timer(in.m_Heart_Time, "heart refill timer");
  pl.s_fCouple_Time_Respawn = Timer(in.m_Couple_Time_Respawn, "couple respawn time");
  pl.m_Player_Value_A = in.m_Player_Value_A;
  std::memcpy(pl.m_Player_Value, in.m_Player_Value, sizeof pl.m_Player_Value);
  info.m_OX_Room_Capacity = in.m_OX_Room_Capacity;

  // the friends
  g_Store_Friend_List(m.m_Friends, pl.m_Friend_List);

  // the avatar, the OX timings, the shop tables
  for (int part = 0; part < AVATAR_PART_COUNT; ++part) {
    pl.m_Buy_Level[part] = m.m_Shop.m_Avatar[part].m_Buy_Level;
    pl.m_Wear_Item[part] = m.m_Shop.m_Avatar[part].m_Wear_Item;
  }
  info.m_OX_Question_Time = static_cast<float>(m.m_Shop.m_OX_Question_Seconds);
  info.m_OX_Answer_Time = static_cast<float>(m.m_Shop.m_OX_Answer_Seconds);
  for (int r = 0; r < SHOP_PACK_COUNT; ++r) {
    const Wire_Shop_Pack& s = m.m_Shop.m_Pack[r];
    info.m_Shop_Money_Amount[r] = s.m_Money_Amount;
    info.m_Shop_Money_Price[r] = s.m_Money_Price;
    info.m_Shop_Heart_Amount[r] = s.m_Heart_Amount;
    info.m_Shop_Heart_Price[r] = s.m_Heart_Price;
    info.m_Shop_Unused_Word[r] = s.m_Unused_Word;
    info.m_Shop_Unused_Float[r] = s.m_Unused_Float;
    info.m_Shop_Jewel_Amount[r] = s.m_Jewel_Amount;
    info.m_Shop_Jewel_Price[r] = s.m_Jewel_Price;
  }

  // the notices
  Notice_Text_Info& notices = g_NOTICE_TEXT_INFO;
  // The loop below appends at m_Count, so the record goes back to its initial state first;
  // otherwise a second login would add its notices behind those of the first.
  notices.Restore_Initial();
  static_assert(WIRE_LOGIN_NOTICE_MAX == NOTICE_TEXT_MAX && WIRE_NOTICE_SIZE == NOTICE_TEXT_SIZE,
                "the reply's notices are the record's");
  for (const Wire_Notice& n : m.m_Notices) {
    // No bound is tested here: the decoder keeps at most WIRE_LOGIN_NOTICE_MAX notices, and the
    // assertion above ties that number to the slots of the record. Changing either limit alone
    // stops the build.
    char* into = notices.m_Notice[notices.m_Count++];
    // The cast gives the row pointer its array type back, so that Copy_To knows the size of the
    // slot.
    n.Copy_To(*reinterpret_cast<char(*)[NOTICE_TEXT_SIZE]>(into));
    g_Notice_Line_Breaks(into);
  }

  // events, settings, lobby counters, update value
  EVENT_INFO& events = g_EVENT_INFO;
  const Wire_Login_Tail& tail = m.m_Tail;
  events.m_Attendance_Jewel = tail.m_Event[0];
  events.m_Review_Jewel = tail.m_Event[1];
  events.m_Coupon_Switch = tail.m_Event[2];
  events.m_Jewel_Bonus = tail.m_Event[3];
  info.m_Settings_Word = tail.m_Settings_Word;
  info.m_Max_Heart = tail.m_Max_Heart;
  g_Log("[%d, %d, %d, %d, %d]", events.m_Attendance_Jewel, events.m_Review_Jewel, events.m_Coupon_Switch,
        events.m_Jewel_Bonus, info.m_Settings_Word);
  std::memcpy(pl.m_Lobby_Count, tail.m_Lobby_Count, sizeof pl.m_Lobby_Count);
  pl.m_Update_Value = tail.m_Update_Value;
}

// Decoding fills a local message, so a reply that breaks off halfway leaves the shared records as
// they were. Decode has to stand first in the condition, since m_Result means nothing until it has
// succeeded.
bool g_Decode_Login_Reply(PN_Packet& p) {
  Msg_SC_Login m;
  if (!m.Decode(p) || m.m_Result != 0) return false;  // a refused reply is logged by the codec
  g_Apply_Login_Reply(m);
  return true;
}

// ---- the account check ----

void Scene_Title::AUTO_ACCOUNT_CHK() {
  // Tries the login types in a fixed order: Google, Facebook, e-mail. The first social service
  // that yields an id connects and ends the check. One that was due but yields none has its step
  // and type reset and its file deleted, and the same call goes on to the next.
  ACCOUNT_INFO& account = g_ACCOUNT_INFO;
  Host& host = g_Get_Host();
  // Step 3 ends the check without connecting or reading any file.
  if (account.m_Login_Step.load() == 3) {
    m_Account_Check_Step = TITLE_ACCOUNT_CHECK_DONE;
    return;
  }

  // Google
  int step = account.m_Login_Step.load();
  int type = account.m_Login_Type.load();
  // Two ways in: a stored file while no login is under way (step 0), or a login of this type
  // already at step 1 or 2.
  if ((step == 0 && g_Account_File_Exists(LOGIN_TYPE_GOOGLE)) ||
      ((step == 1 || step == 2) && type == LOGIN_TYPE_GOOGLE)) {
    const std::string id = host.google_getId();
    if (!id.empty()) {
      account.m_Login_Type.store(LOGIN_TYPE_GOOGLE);
      // Google goes back to step 1 even from step 2, so Connect_End sends the account check again.
      // Facebook below differs: a pending step 2 stays and leads to Send_Login.
      account.m_Login_Step.store(1);
      // The identity must be in the record before Connect, because Connect_End reads it from there
      // and treats an empty id at step 1 as a failed check.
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
  // A Google login that failed just above has left step 0, so a stored Facebook file can still be
  // taken up in this same pass.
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
  // When the file cannot be read, the record keeps what it held, so an id already in memory still
  // counts in the test below.
  if (g_Read_Account_File(LOGIN_TYPE_EMAIL, stored_email)) {
    std::memcpy(account.m_ID, stored_email.m_ID, sizeof account.m_ID);
    std::memcpy(account.m_PW, stored_email.m_PW, sizeof account.m_PW);
    // The slots are copied whole from the file's data, which need not end in a terminator, so one
    // is forced into the last byte.
    account.m_ID[ACCOUNT_ID_SIZE - 1] = '\0';
    account.m_PW[ACCOUNT_PW_SIZE - 1] = '\0';
  }
  // E-mail opens no connection here. With an id the title moves to touch-to-start; without one the
  // login menu appears and m_nStep is left alone.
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
  Msg_CS_Login m;
  m.m_Platform = g_byOS_Version;
  m.m_ID = g_ACCOUNT_INFO.m_ID;
  m.m_PW = g_ACCOUNT_INFO.m_PW;
  m.m_Key = g_byKey;
  Send_Main(m);
}

void Scene_Title::Send_Account_CHK() {
  Msg_CS_Account_Chk m;
  m.m_ID = g_ACCOUNT_INFO.m_ID;
  m.m_PW = g_ACCOUNT_INFO.m_PW;
  Send_Main(m);
}

void Scene_Title::Connect_End() {
  ACCOUNT_INFO& account = g_ACCOUNT_INFO;
  // The login type and step choose the first request. No type (0 or less) logs in directly;
  // otherwise step 1 asks for the account check and step 2 logs in. With any other step nothing is
  // sent.
  if (account.m_Login_Type.load() <= 0) {
    Send_Login();
  } else if (account.m_Login_Step.load() == 1) {
    if (account.m_ID[0] == '\0') {
      // Without an id there is nothing to ask the server, so the title returns to state 3 and the
      // account check starts over from step 0.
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

// True means the message was consumed, even if its handler could not decode it; false leaves the
// type to the caller.
bool Scene_Title::Packet_Process_Screen(PN_Packet& p, unsigned short type) {
  switch (type) {
    case PT_SC_CONNECT: Packet_Process_Connect(p); return true;
    case PT_SC_ACCOUNT_CHK: Packet_Process_Account_CHK(p); return true;
    case PT_SC_LOGIN: Packet_Process_Login(p); return true;
    default: return false;
  }
}

void Scene_Title::Packet_Process_Account_CHK(PN_Packet& p) {
  Msg_SC_Account_Chk m;
  if (!m.Decode(p)) return;  // logged; the title waits as for any unread reply
  const unsigned char result = m.m_Result;
  ACCOUNT_INFO& account = g_ACCOUNT_INFO;
  const int type = account.m_Login_Type.load();
  if (result == 0) {
    // A file that cannot be written is left out; the login goes on.
    if (!g_Write_Account_File(type, account.m_ID, account.m_PW)) g_Log("[ACCOUNT] the credentials were not stored");
    // Step 2 records that the account exists: the next Connect_End sends the login instead of
    // repeating the check.
    account.m_Login_Step.store(2);
    m_nStep = 5;
    return;
  }
  // A refused e-mail login stays on the title so the player can type again; other login types fall
  // through to character creation.
  if (type == LOGIN_TYPE_EMAIL) {
    account.Forget_Refused_Credentials();
    Call_Alarm_Box(ALARM_TYPE_CHK, g_TEXT.Get_Text(Text_Id::Email_Or_Password_Wrong), kAlarmFontSize);
    return;
  }
  // A social identity without an account: the character comes first.
  g_Replace_Scene(Scene_Kind::Character);
}

// ---- the login reply ----

namespace {

// Matches exact decades, not ranges: 30 gives "19800101", while 25, 0 or 60 all fall to the
// default "19500101".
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
  const char* account = type == LOGIN_TYPE_EMAIL      ? "email"
                        : type == LOGIN_TYPE_GOOGLE   ? "google"
                        : type == LOGIN_TYPE_FACEBOOK ? "facebook"
                                                      : nullptr;
  // A login type outside the three known ones reports no account type at all.
  if (account != nullptr) {
    host.setUserAccountType(account);
    event("AccountType", account);
  }
  // Packet_Process_Login tests this flag, so a later login does not send the properties again
  // while it stays set.
  g_Info.m_Analytics_Sent = 1;
}

void Scene_Title::Packet_Process_Login(PN_Packet& p) {
  Msg_SC_Login m;
  if (!m.Decode(p)) {
    // Half a reply is no login: the connection is closed, as for any
    // broken message, and the player may try again.
    NT_DISCONNECT();
    Call_Alarm_Box(ALARM_TYPE_PACKET_ERROR, g_TEXT.Get_Text(Text_Id::Packet_Error), kAlarmFontSize);
    return;
  }
  const unsigned char result = m.m_Result;
  switch (result) {
    case 0: {
      // The record has to be filled before the analytics call, which reads the player from
      // g_PLAYER_INFO and not from the message.
      g_Apply_Login_Reply(m);
      if (g_Info.m_Analytics_Sent == 0) g_Send_Analytics_Properties();
      // A pending update comes before notices and loading: the alarm goes up and m_nStep is not
      // advanced.
      if (g_Get_Host().get_update() == 1) {
        Call_Alarm_Box(ALARM_TYPE_UPDATE, g_TEXT.Get_Text(Text_Id::New_Update), kAlarmFontSize);
        return;
      }
      Notice_Text_Info& notices = g_NOTICE_TEXT_INFO;
      if (notices.m_Count <= 0) {
        m_nStep = 7;
        return;
      }
      m_nStep = 8;
      // Screen touches are switched off while the notices are up. m_Index ends at 1, one past the
      // notice on show.
      CHK_Touch_Able(false);
      notices.m_Index = 0;
      Show_Notice(0);  // the dark layer and the popup show
      notices.m_Index = 1;
      return;
    }
    case 1:
      // The full channel is dropped: index -1 makes Step_Notice_File open the channel popup
      // instead of reusing the old choice, and CHANNEL_SHOW_START makes Title_Channel::Tick fetch
      // the list anew.
      g_SERVER_CHANNEL_Show = CHANNEL_SHOW_START;
      g_SERVER_CHANNEL_Index = -1;
      Call_Alarm_Box(ALARM_TYPE_PACKET_ERROR, g_TEXT.Get_Text(Text_Id::Server_Full), kAlarmFontSize);
      return;
    case 2:
      // Files and memory are both cleared; a file left behind would hand the same refused
      // credentials to the next account check.
      g_Delete_Account_Files();
      g_ACCOUNT_INFO.Forget_Refused_Credentials();
      Call_Alarm_Box(ALARM_TYPE_PACKET_ERROR, g_TEXT.Get_Text(Text_Id::Email_Or_Password_Wrong), kAlarmFontSize);
      return;
    case 240:
      // Unlike result 2, the stored files stay, so a later account check at step 0 can pick them
      // up again.
      g_ACCOUNT_INFO.m_Login_Step.store(0);
      g_ACCOUNT_INFO.m_Login_Type.store(0);
      Call_Alarm_Box(ALARM_TYPE_DUP, g_TEXT.Get_Text(Text_Id::Id_Logged_In_Elsewhere), kAlarmFontSize);
      return;
    default: g_Log("[LOGIN] result %d: nothing to do", result); return;
  }
}
