// The title's login exchange against a TestPeer: the login request, every
// field of the login reply in the records, the results 1, 2, 240 and others,
// the notices in order, loading and the hand-over to the lobby, analytics
// once per process, the update check, and bounded handling of replies
// that do not fit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/ACCOUNT_INFO.h"
#include "data/Account_Files.h"
#include "data/Area_Tables.h"
#include "data/EVENT_INFO.h"
#include "data/Global_Keys.h"
#include "data/Info.h"
#include "data/NOTICE_TEXT_INFO.h"
#include "data/Player_Info.h"
#include "data/Resource_Catalogue.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "scene/Alarm_Types.h"
#include "scene/Scene_Title_Test_Env.h"
#include "support/Codec_Frames.h"

namespace {

using title_test::director;
using title_test::Login_Reply_Values;
using title_test::Title_Fixture;

// Ready brings a title with stored e-mail credentials to step 5, and Logged_In adds the touch, the
// request and a login reply built from Login_Reply_Values. Most tests then follow the title
// through notices, alarms or loading, while others hand a reply straight to g_Decode_Login_Reply
// without a title. The decoded values land in process-wide records such as g_PLAYER_INFO, g_Info
// and g_NOTICE_TEXT_INFO, which the checks read. A test that reaches loading calls Join_Load
// before it ends or starts another title, because loading runs on its own thread.
constexpr const char* kEmail = "budi@example.com";
constexpr const char* kPassword = "rahasia1";

class Title_Login : public Title_Fixture {
 protected:
  // Stored e-mail credentials and a chosen channel: the title waits for the
  // touch.
  Scene_Title* Ready(TestPeer& p) {
    // The file and the channel must exist before Run_Title, because the title's account check
    // decides from them whether it can wait for a touch.
    EXPECT_TRUE(g_Write_Account_File(LOGIN_TYPE_EMAIL, kEmail, kPassword));
    Choose_Channel(p.port());
    Scene_Title* title = Run_Title();
    EXPECT_TRUE(Run_Until_State(title, 5));
    director().step(0.1f);
    return title;
  }

  // Up to the login reply; the request the peer received is checked.
  Scene_Title* Logged_In(TestPeer& p, const Login_Reply_Values& v) {
    Scene_Title* title = Ready(p);
    auto request = Touch_To_Login(p);
    EXPECT_NE(request, nullptr);
    PN_Packet reply;
    title_test::Write_Login_Reply(reply, v);
    // Leaving step 5 covers the accepted replies, and the alarm covers those that stop the title
    // where it is. Either one shows that the reply was handled.
    EXPECT_TRUE(Deliver(p, reply, [&] { return title->Get_Step() != 5 || title->Is_Alarm_Box(); }));
    return title;
  }
};

TEST_F(Title_Login, TouchSendsTheLoginWithTheStoredCredentials) {
  Scene_Title* title = Ready(peer);
  ASSERT_TRUE(title->Get_Touch_Start()->isVisible());
  auto request = Touch_To_Login(peer);
  ASSERT_NE(request, nullptr);
  Msg_CS_Login login;
  // Starts the key at a value the request does not carry, so the 0 checked below must have been
  // written by Decode and is not just a default.
  login.m_Key = 9;
  ASSERT_TRUE(login.Decode(*request));
  EXPECT_EQ(login.m_Client_Kind, 2);
  EXPECT_EQ(login.m_Platform, 3);
  EXPECT_STREQ(login.m_ID.c_str(), kEmail);
  EXPECT_STREQ(login.m_PW.c_str(), kPassword);
  EXPECT_EQ(login.m_Key, 0);
  // Nothing may follow the last field the message reads.
  EXPECT_EQ(request->Get_Remaining(), 0);
  EXPECT_FALSE(title->Is_Touch_Enable()) << "one touch, one login";
  EXPECT_FALSE(log.Mentions(kPassword));
}

TEST_F(Title_Login, ResultZeroFillsEveryRecordField) {
  Login_Reply_Values v;
  {
    title_test::Friend_Values a;
    a.index = 501;
    a.nick = "Ani";
    a.online = 1;
    a.gender = 0;
    a.level = 12;
    a.feel = 3;
    a.grade = 640;
    // The slots get 20 to 26, all different, so a swapped or shifted slot shows up in the
    // comparison.
    for (int i = 0; i < 7; ++i) a.wear[i] = static_cast<uint8_t>(20 + i);
    title_test::Friend_Values b;
    b.index = 502;
    b.nick = "Bayu";
    b.online = 0;
    b.gender = 1;
    b.level = 2;
    b.feel = 1;
    b.grade = 15;
    v.friends = {a, b};
  }
  // Slot 50 lies far beyond the two friends sent. It must read -1 afterwards, which shows that the
  // whole list is cleared and not only the slots that are filled.
  g_PLAYER_INFO.m_Friend_List.m_Friend[50].m_Player_Index = 77;  // cleared first

  Scene_Title* title = Logged_In(peer, v);
  ASSERT_NE(title, nullptr);
  const Player_Info& p = g_PLAYER_INFO;
  EXPECT_EQ(g_byKey, v.key);
  EXPECT_EQ(p.m_Player_Index, 4711);
  EXPECT_STREQ(p.m_Nick, "Budi");
  EXPECT_EQ(p.m_Gender, 1);
  EXPECT_EQ(p.m_Age, 20);
  EXPECT_EQ(p.m_Area1, 10);
  EXPECT_EQ(p.m_Area2, 3);
  EXPECT_EQ(p.m_Level, 7);
  EXPECT_EQ(p.m_Exp, 1200);
  EXPECT_EQ(p.m_Exp_Max, 2000);
  EXPECT_EQ(p.m_Jewel, 35);
  EXPECT_EQ(p.m_Money, 98765);
  EXPECT_EQ(p.s_Heart, 4);
  EXPECT_EQ(p.m_Feel, 2);
  EXPECT_STREQ(p.m_Status, "Halo semua");
  EXPECT_EQ(p.m_Grade[0], 310);
  EXPECT_EQ(p.m_Grade[1], 12);
  EXPECT_EQ(p.m_Grade[2], 7);
  EXPECT_EQ(p.m_Grade[3], 9);
  EXPECT_EQ(p.m_Review, 10);
  EXPECT_FLOAT_EQ(p.m_Heart_Gift_Time, 12.5f);
  EXPECT_FLOAT_EQ(p.m_Heart_Time, 240.f);
  EXPECT_FLOAT_EQ(p.s_fCouple_Time_Respawn, 3.25f);
  EXPECT_EQ(p.m_Player_Value_A, 11);
  EXPECT_EQ(p.m_Player_Value[0], 22);
  EXPECT_EQ(p.m_Player_Value[1], 33);
  EXPECT_EQ(p.m_Player_Value[2], 44);
  EXPECT_EQ(g_Info.m_OX_Room_Capacity, 30);

  ASSERT_EQ(p.m_Friend_List.m_Count, 2);
  const Friend_Info& a = p.m_Friend_List.m_Friend[0];
  EXPECT_EQ(a.m_Player_Index, 501);
  EXPECT_STREQ(a.m_Nick, "Ani");
  EXPECT_EQ(a.m_Online, 1);
  EXPECT_EQ(a.m_Gender, 0);
  EXPECT_EQ(a.m_Level, 12);
  EXPECT_EQ(a.m_Feel, 3);
  EXPECT_EQ(a.m_Grade, 640);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(a.m_Wear_Item[i], 20 + i);
  EXPECT_EQ(p.m_Friend_List.m_Friend[1].m_Player_Index, 502);
  EXPECT_STREQ(p.m_Friend_List.m_Friend[1].m_Nick, "Bayu");
  EXPECT_EQ(p.m_Friend_List.m_Friend[1].m_Grade, 15);
  EXPECT_EQ(p.m_Friend_List.m_Friend[50].m_Player_Index, -1);

  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(p.m_Buy_Level[i], v.buy_level[i]);
    EXPECT_EQ(p.m_Wear_Item[i], v.wear[i]);
  }
  EXPECT_FLOAT_EQ(g_Info.m_OX_Question_Time, 9.f);
  EXPECT_FLOAT_EQ(g_Info.m_OX_Answer_Time, 4.f);
  // All six shop rows are compared with the values sent, the unused fields too, since a field read
  // with the wrong size would shift everything behind it.
  for (int r = 0; r < 6; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(g_Info.m_Shop_Money_Amount[r], v.shop[r].money_amount);
    EXPECT_EQ(g_Info.m_Shop_Money_Price[r], v.shop[r].money_price);
    EXPECT_EQ(g_Info.m_Shop_Heart_Amount[r], v.shop[r].heart_amount);
    EXPECT_EQ(g_Info.m_Shop_Heart_Price[r], v.shop[r].heart_price);
    EXPECT_EQ(g_Info.m_Shop_Unused_Word[r], v.shop[r].unused_word);
    EXPECT_FLOAT_EQ(g_Info.m_Shop_Unused_Float[r], v.shop[r].unused_float);
    EXPECT_EQ(g_Info.m_Shop_Jewel_Amount[r], v.shop[r].jewel_amount);
    EXPECT_FLOAT_EQ(g_Info.m_Shop_Jewel_Price[r], v.shop[r].jewel_price);
  }
  EXPECT_EQ(g_NOTICE_TEXT_INFO.m_Count, 0);
  EXPECT_EQ(g_EVENT_INFO.m_Attendance_Jewel, 5);
  EXPECT_EQ(g_EVENT_INFO.m_Review_Jewel, 3);
  EXPECT_EQ(g_EVENT_INFO.m_Coupon_Switch, 1);
  EXPECT_EQ(g_EVENT_INFO.m_Jewel_Bonus, 20);
  EXPECT_EQ(g_Info.m_Settings_Word, 77);
  EXPECT_EQ(g_Info.m_Max_Heart, 5);
  // The five numbers are attendance jewels 5, jewels for a rating 3, coupon switch 1, jewel bonus
  // 20 and the settings word 77, in the order checked above.
  EXPECT_TRUE(log.Mentions("[5, 3, 1, 20, 77]"));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p.m_Lobby_Count[i], v.lobby_counters[i]);
  EXPECT_EQ(p.m_Update_Value, 9);

  // No notices: loading starts, and the loaded title asks for the lobby.
  EXPECT_TRUE(Step_Frames_Until([&] { return g_Last_Requested_Scene() == Scene_Kind::Main; }));
  EXPECT_EQ(g_CHK_LOAD.load(), 10);
  EXPECT_TRUE(log.Mentions("[SYSTEM] => 로딩 시작 - 처음"));
  // The thread's closing log line is certain to be there only after the join, so the join comes
  // before the check.
  title->Join_Load();
  EXPECT_TRUE(log.Mentions("do_Load pthread  종료 \n"));
  EXPECT_FALSE(title->Get_Loading()->isVisible());
}

TEST_F(Title_Login, AnalyticsPropertiesGoOutOnceWithTheirValues) {
  Login_Reply_Values v;
  // Area 0 with sub-area 1 must appear in the event as the two table names joined without a
  // separator.
  v.area1 = 0;
  v.area2 = 1;
  v.friends.resize(3);
  for (int i = 0; i < 3; ++i) v.friends[static_cast<size_t>(i)].index = 600 + i;
  Scene_Title* title = Logged_In(peer, v);
  ASSERT_NE(title, nullptr);
  // This flag is what limits the properties to one sending per process; the birth date test sets
  // it back to 0 to send again.
  EXPECT_EQ(g_Info.m_Analytics_Sent, 1);
  for (const std::string& call :
       {std::string("setUserId(4711)"), std::string("setUserBirth(19900101)"), std::string("setUserGender(M)"),
        std::string("setUserLevel(7)"), std::string("setUserFriends(3)"), std::string("setUserAccountType(email)"),
        std::string("trackEvent(PLAYER_INFO,Area,") + g_Get_Area_1(0) + g_Get_Area_2(0, 1) + ",1.000000)",
        std::string("trackEvent(PLAYER_INFO,Friends,3,1.000000)")}) {
    // Count is compared with 1, so a property sent twice fails just as a missing one does.
    EXPECT_EQ(host.Count(call), 1) << call;
  }
}

TEST_F(Title_Login, BirthDateFollowsTheAgeRange) {
  // The age is the start of a ten-year range: 20 gives 1990 and 50 gives 1960. A value that starts
  // no range, such as 35, gets the same date as 60.
  const struct {
    int age;
    const char* birth;
  } cases[] = {{10, "20000101"}, {20, "19900101"}, {30, "19800101"}, {40, "19700101"},
               {50, "19600101"}, {60, "19500101"}, {35, "19500101"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.age);
    // Without this reset only the first round would send anything.
    g_Info.m_Analytics_Sent = 0;
    PN_Packet p;
    Login_Reply_Values v;
    v.age = static_cast<uint8_t>(c.age);
    title_test::Write_Login_Reply(p, v);
    unsigned char result = 1;
    // The decoder expects the result to be taken off already, as the title has to read it first to
    // choose between success and failure.
    p >> result;
    ASSERT_TRUE(g_Decode_Login_Reply(p));
    host.Clear();
    g_Send_Analytics_Properties();
    EXPECT_TRUE(host.Called(std::string("setUserBirth(") + c.birth + ")"));
  }
}

TEST_F(Title_Login, NoticesAreShownInOrderAndTheLastOkStartsLoading) {
  Login_Reply_Values v;
  // The second text holds a backslash and an n as two characters, not a line feed. The decoder
  // turns them into a space and a line feed, as the stored notice shows.
  v.notices = {"Satu", "Dua\\nbaris", "Tiga"};
  Scene_Title* title = Logged_In(peer, v);
  ASSERT_NE(title, nullptr);
  // Step 8 is the notice display; the title stays there until the last notice is confirmed.
  ASSERT_EQ(title->Get_Step(), 8);
  EXPECT_EQ(g_NOTICE_TEXT_INFO.m_Count, 3);
  EXPECT_STREQ(g_NOTICE_TEXT_INFO.m_Notice[1], "Dua \nbaris");
  EXPECT_TRUE(title->Get_Notice_Black()->isVisible());
  EXPECT_TRUE(title->Get_Notice_Popup()->isVisible());
  for (int i = 0; i < 3; ++i) director().step(0.1f);
  EXPECT_EQ(title->Get_Notice_Label()->string(), "Satu");
  EXPECT_FALSE(title->Is_Touch_Enable());
  director().screenshot("title_notice.png");

  const char* expected[] = {"Dua \nbaris", "Tiga"};
  // Three notices need three taps: the first two bring up the second and third text, and the tap
  // after this loop finds none left and starts loading.
  for (const char* text : expected) {
    engine::Node* ok = Find_Visible(title, "Callback_Notice_Yes");
    ASSERT_NE(ok, nullptr);
    Tap(ok);
    for (int i = 0; i < 6; ++i) director().step(0.1f);
    EXPECT_EQ(title->Get_Notice_Label()->string(), text);
    EXPECT_EQ(title->Get_Step(), 8);
  }
  Tap(Find_Visible(title, "Callback_Notice_Yes"));
  ASSERT_TRUE(Step_Frames_Until([&] { return g_Last_Requested_Scene() == Scene_Kind::Main; }));
  EXPECT_FALSE(title->Get_Notice_Popup()->isVisible());
  EXPECT_FALSE(title->Get_Notice_Black()->isVisible());
  title->Join_Load();
}

TEST_F(Title_Login, UpdateRequiredRaisesTheUpdateAlarmAndGoesNoFurther) {
  // The login reply itself is a success, but the host reports a required update. The title then
  // raises the alarm before loading, so g_CHK_LOAD stays 0.
  host.update_required = 1;
  Scene_Title* title = Logged_In(peer, Login_Reply_Values{});
  ASSERT_NE(title, nullptr);
  for (int i = 0; i < 5; ++i) director().step(0.1f);
  EXPECT_EQ(title->Get_Alarm_Type(), ALARM_TYPE_UPDATE);
  EXPECT_EQ(title->Get_Alarm_Text(), "[Update Baru]\nSilakan update game");
  EXPECT_EQ(g_CHK_LOAD.load(), 0);
  EXPECT_FALSE(g_Last_Requested_Scene().has_value());
}

TEST_F(Title_Login, FailedResultsRaiseTheirAlarms) {
  struct Case {
    unsigned char result;
    int alarm;  // -1: none
    const char* text;
    bool files_kept;
    int channel_after;
  };
  // Result 1 drops the chosen channel (-1) but keeps the files. Result 2 deletes the files and
  // keeps channel 7. Result 240 asks whether to log the other session out. Results 3 and 99 stand
  // for values the title does not know.
  const Case cases[] = {
      {1, ALARM_TYPE_PACKET_ERROR, "Server penuh", true, -1},
      {2, ALARM_TYPE_PACKET_ERROR, "Email atau kata sandi salah", false, 7},
      {240, ALARM_TYPE_DUP, "ID sudah login\nIngin logout ID lalu login?", true, 7},
      {3, -1, "", true, 7},
      {99, -1, "", true, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.result));
    TestPeer p;
    Scene_Title* title = Ready(p);
    ASSERT_NE(Touch_To_Login(p), nullptr);
    // Written only after the login has gone out, so the title's account check still sees just the
    // e-mail file. It shows that result 2 deletes the files of the other login types as well.
    ASSERT_TRUE(g_Write_Account_File(LOGIN_TYPE_GOOGLE, "g-1", ""));
    // A step other than 0 makes the reset by result 240 visible.
    g_ACCOUNT_INFO.m_Login_Step.store(2);
    const std::string ignored = "[LOGIN] result " + std::to_string(c.result) + ": nothing to do";
    // An unknown result changes nothing on the screen, so its log line is the only sign that the
    // reply was taken. The line contains the number, so the one for 3 cannot satisfy the round for
    // 99.
    ASSERT_TRUE(Deliver(p, g_Reply_Frame<Msg_SC_Login>(c.result),
                        [&] { return c.alarm >= 0 ? title->Is_Alarm_Box() : log.Mentions(ignored); }));
    // Half a second of frames lets a late alarm or the start of loading show itself before the
    // checks.
    for (int i = 0; i < 10; ++i) director().step(0.05f);
    if (c.alarm >= 0) {
      EXPECT_TRUE(title->Is_Alarm_Box());
      EXPECT_EQ(title->Get_Alarm_Type(), c.alarm);
      EXPECT_EQ(title->Get_Alarm_Text(), c.text);
    } else {
      EXPECT_FALSE(title->Is_Alarm_Box());
      EXPECT_NE(gp_NT_Socket, nullptr) << "an unknown result leaves the connection";
    }
    EXPECT_EQ(g_Account_File_Exists(LOGIN_TYPE_EMAIL), c.files_kept);
    EXPECT_EQ(g_Account_File_Exists(LOGIN_TYPE_GOOGLE), c.files_kept);
    if (!c.files_kept) {
      EXPECT_STREQ(g_ACCOUNT_INFO.m_ID, "") << "refused credentials are not kept in memory either";
      EXPECT_STREQ(g_ACCOUNT_INFO.m_PW, "");
    }
    EXPECT_EQ(g_SERVER_CHANNEL_Index, c.channel_after);
    if (c.result == 240) {
      EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Step.load(), 0);
      EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Type.load(), 0);
      EXPECT_NE(gp_NT_Socket, nullptr) << "240 is no error code for the title";
    }
    EXPECT_EQ(g_CHK_LOAD.load(), 0);
    // Some results leave the connection open and the files in place. Both must go, or the next
    // round's title would find the Google file and an old connection.
    Scene_Base::NT_DISCONNECT();
    g_Delete_Account_Files();
  }
}

TEST_F(Title_Login, SecondLoginOfTheProcessReusesResourcesAndSendsNoAnalytics) {
  Scene_Title* first = Logged_In(peer, Login_Reply_Values{});
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(Step_Frames_Until([&] { return g_Last_Requested_Scene() == Scene_Kind::Main; }));
  // The first title's loading thread has to end before its title is replaced and g_CHK_LOAD is
  // read as finished.
  first->Join_Load();
  ASSERT_EQ(g_CHK_LOAD.load(), 10);

  // Logout: the connection closes, a new title runs.
  Scene_Base::NT_DISCONNECT();
  g_Clear_Last_Requested_Scene();
  TestPeer second_peer;
  // The log still holds the lines of the first login, so the search below starts at this index and
  // sees only the second one.
  const size_t lines_before = log.Lines().size();
  host.Clear();
  Login_Reply_Values v;
  v.player_index = 999;
  Scene_Title* second = Logged_In(second_peer, v);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(Step_Frames_Until([&] { return g_Last_Requested_Scene() == Scene_Kind::Main; }));
  EXPECT_EQ(g_PLAYER_INFO.m_Player_Index, 999);
  const auto lines = log.Lines();
  bool reused = false, first_load = false, analytics = false;
  // The two texts tell a reuse of loaded resources from a first load; the second login must log
  // the first of them and not the other.
  for (size_t i = lines_before; i < lines.size(); ++i) {
    reused = reused || lines[i] == "[SYSTEM] => 로딩 시작 - 재활용";
    first_load = first_load || lines[i] == "[SYSTEM] => 로딩 시작 - 처음";
  }
  analytics = host.Count_Prefix("setUser") > 0 || host.Count_Prefix("trackEvent") > 0;
  EXPECT_TRUE(reused);
  EXPECT_FALSE(first_load);
  EXPECT_FALSE(analytics);
}

// ---- bounds ----

TEST_F(Title_Login, OverfullRepliesKeepWhatFitsAndReadEverythingAfter) {
  Login_Reply_Values v;
  // 130 friends are sent for a list of 100. Friend i has index 1000 + i, so the last one kept, in
  // slot 99, must be 1099.
  v.friends.resize(130);
  for (size_t i = 0; i < v.friends.size(); ++i) {
    v.friends[i].index = static_cast<int>(1000 + i);
    v.friends[i].nick = "F" + std::to_string(i);
  }
  // The names of 90 and 80 characters are both cut to 63, and the notice of 300 characters below
  // is cut to 255, each leaving room for the closing zero.
  v.friends[0].nick = std::string(90, 'n');
  v.nick = std::string(80, 'm');
  v.notices.assign(40, "x");
  v.notices[0] = std::string(300, 'a');
  PN_Packet p;
  title_test::Write_Login_Reply(p, v);
  unsigned char result = 1;
  p >> result;
  ASSERT_TRUE(g_Decode_Login_Reply(p));
  EXPECT_EQ(g_PLAYER_INFO.m_Friend_List.m_Count, FRIEND_MAX);
  EXPECT_EQ(g_PLAYER_INFO.m_Friend_List.m_Friend[99].m_Player_Index, 1099);
  EXPECT_EQ(std::strlen(g_PLAYER_INFO.m_Friend_List.m_Friend[0].m_Nick), 63u);
  EXPECT_EQ(std::strlen(g_PLAYER_INFO.m_Nick), 63u);
  EXPECT_EQ(g_NOTICE_TEXT_INFO.m_Count, NOTICE_TEXT_MAX);
  EXPECT_EQ(std::strlen(g_NOTICE_TEXT_INFO.m_Notice[0]), 255u);
  // This value comes after both lists, so it is right only if the 30 friends and 8 notices too
  // many were read and dropped, not left in the packet.
  EXPECT_EQ(g_PLAYER_INFO.m_Update_Value, 9) << "the fields after the extra entries still decode";
  EXPECT_EQ(g_Info.m_Max_Heart, 5);
  EXPECT_TRUE(log.Mentions("list of 130 entries: the first 100 are kept"));
  EXPECT_TRUE(log.Mentions("list of 40 entries: the first 32 are kept"));
}

TEST_F(Title_Login, CutOrBrokenRepliesAreRefusedWhole) {
  // An empty count means the true number of entries is written. A set one replaces only the
  // announced number, while two friends and one notice are still sent.
  struct Case {
    const char* name;
    std::optional<int> friend_count;
    std::optional<int> notice_count;
    bool stop_after_friends;
  };
  const Case cases[] = {{"ends after the friends", {}, {}, true},
                        {"negative friend count", -5, {}, false},
                        {"more friends than sent", 40, {}, false},
                        {"negative notice count", {}, -2, false},
                        {"more notices than sent", {}, 20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Login_Reply_Values v;
    v.friends.resize(2);
    v.friend_count = c.friend_count;
    v.notices = {"a"};
    v.notice_count = c.notice_count;
    PN_Packet p;
    // With the last argument true the reply ends right after the friends, and every later field is
    // missing.
    title_test::Write_Login_Reply(p, v, c.stop_after_friends);
    unsigned char result = 1;
    p >> result;
    // Records of an earlier login stay as they were: a refused reply applies nothing.
    g_PLAYER_INFO.m_Player_Index = 321;
    g_PLAYER_INFO.m_Friend_List.m_Friend[0].m_Player_Index = 9;
    g_PLAYER_INFO.m_Friend_List.m_Count = 1;
    // The key is checked as well, since a key taken from a refused reply would change how later
    // requests are built.
    g_byKey = 0x11;
    EXPECT_FALSE(g_Decode_Login_Reply(p));
    EXPECT_EQ(g_PLAYER_INFO.m_Player_Index, 321);
    EXPECT_EQ(g_PLAYER_INFO.m_Friend_List.m_Count, 1);
    EXPECT_EQ(g_PLAYER_INFO.m_Friend_List.m_Friend[0].m_Player_Index, 9);
    EXPECT_EQ(g_byKey, 0x11);
  }
}

TEST_F(Title_Login, BrokenLoginReplyOnTheWireClosesWithTheErrorAlarm) {
  Scene_Title* title = Ready(peer);
  ASSERT_NE(Touch_To_Login(peer), nullptr);
  PN_Packet reply;
  Login_Reply_Values v;
  // The same cut reply now arrives over the connection. The title must raise the error alarm,
  // close the connection and never begin loading.
  title_test::Write_Login_Reply(reply, v, true);
  ASSERT_TRUE(Deliver(peer, reply, [&] { return title->Is_Alarm_Box(); }));
  EXPECT_EQ(title->Get_Alarm_Type(), ALARM_TYPE_PACKET_ERROR);
  EXPECT_EQ(gp_NT_Socket, nullptr);
  EXPECT_EQ(g_CHK_LOAD.load(), 0);
}

// The text is changed in place and keeps its length, since two characters become two. A backslash
// at the end has no next character, so it becomes a space and the closing zero stays. Of two
// backslashes the first becomes the space and the second the line feed, so the second does not
// start a new pair.
TEST(Notice_Line_Breaks, BackslashBecomesSpaceAndTheNextCharacterALineFeed) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"a\\nb", "a \nb"}, {"\\n", " \n"}, {"a\\", "a "}, {"\\\\x", " \nx"}, {"plain", "plain"}, {"", ""}};
  for (const auto& c : cases) {
    char text[32];
    // The function writes into its argument, so each literal is first copied into a buffer that
    // may be changed.
    std::snprintf(text, sizeof text, "%s", c.in);
    g_Notice_Line_Breaks(text);
    EXPECT_STREQ(text, c.out) << c.in;
  }
}

}  // namespace
