// The message pump of the scene base against a real peer: result codes above
// 99, the common messages and what reaches the screen's own handler.
#include <cstring>
#include <fstream>

#include "data/ACCOUNT_INFO.h"
#include "data/GAME_TEXT.h"
#include "data/Player_Info.h"
#include "data/SERVER_CHANNEL_INFO.h"
#include "data/Text_Id.h"
#include "net/messages/Account_Codecs.h"
#include "scene/Alarm_Types.h"
#include "scene/Scene_Test_Env.h"
#include "support/Codec_Frames.h"

namespace scene_test {
namespace {

using Packet_Test = Scene_Fixture;

// The content is only filler: the tests here check whether these files exist and never read them
// back.
void Write_Account_Files(const Temp_Data_Dir& dir) {
  for (const char* name : {"Setting.dat", "google.dat", "facebook.dat"}) dir.Write(name, std::string(160, 'a'));
}

bool Exists(const Temp_Data_Dir& dir, const char* name) { return std::ifstream(dir.File(name)).good(); }

// Returns 0 to 3. The list of names must match the one in Write_Account_Files, or the expected
// counts of 3 (untouched) and 0 (forgotten) no longer hold.
int Account_Files_Left(const Temp_Data_Dir& dir) {
  int n = 0;
  for (const char* name : {"Setting.dat", "google.dat", "facebook.dat"}) n += Exists(dir, name) ? 1 : 0;
  return n;
}

// Builds the smallest frame that carries a result code: the type plus one payload byte. It takes 5
// bytes in the receive queue, a size OneMessagePerFrameInArrivalOrder relies on.
PN_Packet Result_Frame(unsigned short type, unsigned char code) {
  PN_Packet p(type);
  p << code;
  return p;
}

// One row of the error table: the code the peer sends and what must be left afterwards. The text
// is compared only when alarm_type is 0 or more, so rows with -1 may hold any index there.
struct Error_Case {
  unsigned char code;
  int alarm_type;      // -1: no alarm
  int text;            // g_TEXT index of the alarm's text
  bool forgets_login;  // channel -1 and the account files deleted
};

// Each row runs as its own test with a freshly built fixture, so a connection closed by one code
// cannot affect the next.
class Error_Code_Test : public Scene_Fixture, public ::testing::WithParamInterface<Error_Case> {};

// The code travels in a room list frame, a type that does reach the screen when its code is 99 or
// less. An empty screen_types therefore shows that the code was examined before the type.
TEST_P(Error_Code_Test, ClosesTheConnectionAndShowsTheCodesAlarm) {
  const Error_Case c = GetParam();
  ASSERT_TRUE(Connect_Keyed(peer));
  Write_Account_Files(data_dir);
  // Any value other than -1 works here. Starting at 4 lets the check below tell "reset to -1" from
  // "left alone".
  g_SERVER_CHANNEL_Index = 4;
  ASSERT_TRUE(Deliver(peer, Result_Frame(PT_SC_ROOM_LIST, c.code)));
  EXPECT_EQ(gp_NT_Socket, nullptr);
  EXPECT_TRUE(peer.waitClientClosed());
  EXPECT_TRUE(screen->screen_types.empty()) << "an error code is never dispatched by type";
  EXPECT_EQ(screen->Is_Alarm_Box(), c.alarm_type >= 0);
  if (c.alarm_type >= 0) {
    EXPECT_EQ(screen->Get_Alarm_Type(), c.alarm_type);
    EXPECT_EQ(screen->Get_Alarm_Text(), g_TEXT.Get_Text(c.text));
  }
  EXPECT_EQ(g_SERVER_CHANNEL_Index, c.forgets_login ? -1 : 4);
  EXPECT_EQ(Account_Files_Left(data_dir), c.forgets_login ? 0 : 3);
}

// Codes 250 and 241 share an alarm type but differ in text and in whether the login is forgotten,
// so both rows are needed. 100 is the lowest code that closes the connection, and 240 and 253 sit
// right beside codes with an alarm, yet close silently.
INSTANTIATE_TEST_SUITE_P(
    Codes, Error_Code_Test,
    ::testing::Values(Error_Case{255, ALARM_TYPE_VERSION_ERROR, Text_Id::Version_Differs, false},
                      Error_Case{254, ALARM_TYPE_SERVER_DISCONNECT, Text_Id::Banned_User_Popup, true},
                      Error_Case{250, ALARM_TYPE_PACKET_ERROR, Text_Id::Packet_Error, false},
                      Error_Case{241, ALARM_TYPE_PACKET_ERROR, Text_Id::Disconnected_Login_Again, true},
                      Error_Case{100, -1, 0, false}, Error_Case{240, -1, 0, false}, Error_Case{253, -1, 0, false}));

// The lower side of the limit: 99 is dispatched by type and keeps the connection, while 100 in the
// table above closes it.
TEST_F(Packet_Test, Code99IsAnOrdinaryResultForTheScreen) {
  ASSERT_TRUE(Connect_Keyed(peer));
  ASSERT_TRUE(Deliver(peer, Result_Frame(PT_SC_ROOM_LIST, 99)));
  EXPECT_EQ(screen->screen_types, std::vector<unsigned short>{PT_SC_ROOM_LIST});
  EXPECT_NE(gp_NT_Socket, nullptr);
  EXPECT_FALSE(screen->Is_Alarm_Box());
}

// Without the flag, 240 closes the connection, as the error table shows. The flag exempts that
// single code, so 241 on the same connection must still close it.
TEST_F(Packet_Test, TitleFlagLets240ThroughAsAnOrdinaryResult) {
  screen->Set_Pass_240(true);
  ASSERT_TRUE(Connect_Keyed(peer));
  ASSERT_TRUE(Deliver(peer, g_Reply_Frame<Msg_SC_Login>(240)));
  EXPECT_EQ(screen->screen_types, std::vector<unsigned short>{PT_SC_LOGIN});
  EXPECT_NE(gp_NT_Socket, nullptr);
  // Other codes above 99 still close.
  ASSERT_TRUE(Deliver(peer, g_Reply_Frame<Msg_SC_Login>(241)));
  EXPECT_EQ(gp_NT_Socket, nullptr);
}

TEST_F(Packet_Test, OneMessagePerFrameInArrivalOrder) {
  ASSERT_TRUE(Connect_Keyed(peer));
  // Stop the pump while the frames queue up.
  screen->unscheduleUpdate();
  for (unsigned short t : {PT_SC_ROOM_LIST, PT_SC_ROOM_ENTER, PT_SC_PROFILE})
    ASSERT_TRUE(peer.send(Result_Frame(t, 0)));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Waits until all three frames of 5 bytes, 15 in total, have been received, for at most 5
  // seconds. The assertion after the loop turns a timeout into a failure, so the pump calls below
  // never start on a partly filled queue.
  while (gp_NT_Socket->Get_NT_Packet_Buffer().Get_Queued_Bytes() < 3 * 5 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(gp_NT_Socket->Get_NT_Packet_Buffer().Get_Queued_Bytes(), 3 * 5);
  // With the scheduled update off, these calls are what drives the pump. Each must take exactly
  // one frame, so the list grows 1, 2, 3 even though everything is already queued.
  for (int frame = 1; frame <= 3; ++frame) {
    EXPECT_TRUE(screen->Packet_Process());
    EXPECT_EQ(screen->screen_types.size(), static_cast<size_t>(frame));
  }
  EXPECT_EQ(screen->screen_types, (std::vector<unsigned short>{PT_SC_ROOM_LIST, PT_SC_ROOM_ENTER, PT_SC_PROFILE}));
  EXPECT_FALSE(screen->Packet_Process()) << "queue empty";
}

// The result code is 0, so the close and the alarm come from the message type and not from the
// rule for codes above 99.
TEST_F(Packet_Test, DoubleLoginClosesAndShowsAlarmFiveWithTextSix) {
  ASSERT_TRUE(Connect_Keyed(peer));
  ASSERT_TRUE(Deliver(peer, g_Reply_Frame<Msg_SC_Double_Login>(0)));
  EXPECT_EQ(gp_NT_Socket, nullptr);
  EXPECT_EQ(screen->Get_Alarm_Type(), ALARM_TYPE_PACKET_ERROR);
  EXPECT_EQ(screen->Get_Alarm_Text(), g_TEXT.Get_Text(Text_Id::Double_Login));
  EXPECT_TRUE(screen->screen_types.empty());
}

// Sending the room list request raises the waiting flag. The pump answers the alive check by
// itself, and neither that message nor its answer may count as the reply to the request.
TEST_F(Packet_Test, AliveCheckWhileARequestIsPendingLeavesTheWaitingFlagRaised) {
  ASSERT_TRUE(Connect_Keyed(peer));
  PN_Packet request(PT_CS_ROOM_LIST);
  request << static_cast<unsigned char>(0);
  ASSERT_TRUE(Scene_Base::Send_Main(request));
  ASSERT_TRUE(Deliver(peer, g_Reply_Frame<Msg_SC_Alive_Check>(0)));
  EXPECT_NE(peer.expect(PT_CS_ALIVE), nullptr);
  EXPECT_TRUE(gp_NT_Socket->Get_NT_Delay());
  EXPECT_TRUE(screen->screen_types.empty());
}

TEST_F(Packet_Test, FriendUpdatesChangeTheListAndNeverReachTheScreen) {
  ASSERT_TRUE(Connect_Keyed(peer));
  Msg_SC_Friend_Update add;
  add.m_Code = FRIEND_UPDATE_ADD;
  add.m_Player_Index = 77;
  add.m_Nick = "Budi";
  add.m_Gender = 1;
  add.m_Level = 9;
  for (int i = 0; i < 7; ++i) add.m_Wear[i] = static_cast<uint8_t>(i + 1);
  ASSERT_TRUE(Deliver(peer, g_Frame_Of(add)));
  ASSERT_EQ(g_PLAYER_INFO.m_Friend_List.m_Count, 1);
  const Friend_Info* f = g_PLAYER_INFO.m_Friend_List.Find(77);
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->m_Nick, "Budi");

  // Only the code, the index and the online state are set: the entry added above is found again by
  // its player index, 77.
  Msg_SC_Friend_Update online;
  online.m_Code = FRIEND_UPDATE_STATE;
  online.m_Player_Index = 77;
  online.m_Online = 1;
  ASSERT_TRUE(Deliver(peer, g_Frame_Of(online)));
  EXPECT_EQ(g_PLAYER_INFO.m_Friend_List.Find(77)->m_Online, 1);

  Msg_SC_Friend_Update removal;
  removal.m_Code = FRIEND_UPDATE_REMOVE;
  removal.m_Player_Index = 77;
  // The same frame is delivered twice. The second finds no entry 77, and the count must stay at 0
  // instead of dropping below it.
  const PN_Packet remove = g_Frame_Of(removal);
  ASSERT_TRUE(Deliver(peer, remove));
  ASSERT_TRUE(Deliver(peer, remove));
  EXPECT_EQ(g_PLAYER_INFO.m_Friend_List.m_Count, 0) << "a second remove changes nothing";
  EXPECT_TRUE(screen->screen_types.empty());
}

TEST_F(Packet_Test, HeartTimeIsStoredAndStillReachesTheScreen) {
  ASSERT_TRUE(Connect_Keyed(peer));
  Msg_SC_Heart_Time heart;
  heart.m_Hearts = 4;
  // 300.5 has an exact float representation, and its fraction would be lost if the time passed
  // through an integer.
  heart.m_Seconds = 300.5f;
  ASSERT_TRUE(Deliver(peer, g_Frame_Of(heart)));
  EXPECT_EQ(g_PLAYER_INFO.s_Heart, 4);
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.m_Heart_Time, 300.5f);
  EXPECT_EQ(screen->screen_types, std::vector<unsigned short>{PT_SC_HEART_TIME});
}

TEST_F(Packet_Test, LogoutWhileAnAlarmShowsStillGoesToTheLogo) {
  bool logo_built = false;
  // The factory writes to a local by reference, so it must run before this test returns. It builds
  // a plain engine::Scene, which is why gp_Scene_Base is expected to be null at the end.
  g_Register_Scene(Scene_Kind::Logo, [&] {
    logo_built = true;
    auto scene = engine::Scene::create();
    scene->setName("Logo_Stand_In");
    return scene;
  });
  ASSERT_TRUE(Connect_Keyed(peer));
  Write_Account_Files(data_dir);
  g_SERVER_CHANNEL_Index = 2;
  // Both fields start away from 0, so the zero checks below prove that the logout reset them.
  g_ACCOUNT_INFO.m_Login_Step = 2;
  g_ACCOUNT_INFO.m_Login_Type = LOGIN_TYPE_GOOGLE;
  screen->Call_Alarm_Box(ALARM_TYPE_CHK, "anything", 22);
  ASSERT_TRUE(peer.send(g_Reply_Frame<Msg_SC_Logout>(0)));
  // The frame that handles the logout also applies the new scene, so the
  // test screen is gone once the logo was asked for.
  screen = nullptr;
  ASSERT_TRUE(Step_Until([] { return g_Last_Requested_Scene().has_value(); }));
  EXPECT_EQ(gp_NT_Socket, nullptr);
  EXPECT_EQ(g_SERVER_CHANNEL_Index, -1);
  EXPECT_EQ(Account_Files_Left(data_dir), 0);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Step.load(), 0);
  EXPECT_EQ(g_ACCOUNT_INFO.m_Login_Type.load(), 0);
  EXPECT_EQ(g_Last_Requested_Scene(), Scene_Kind::Logo);
  EXPECT_TRUE(logo_built);
  ASSERT_NE(director().runningScene(), nullptr);
  EXPECT_EQ(director().runningScene()->name(), "Logo_Stand_In");
  EXPECT_EQ(gp_Scene_Base, nullptr);
}

TEST_F(Packet_Test, TheEmbeddedPanelSeesAMessageBeforeTheScreen) {
  // A panel that takes room lists: the screen then never sees them.
  struct Panel : Embedded_Panel {
    bool Packet_Process_Screen(PN_Packet&, unsigned short type) override {
      seen.push_back(type);
      // Returning true consumes the message; returning false passes it on to the screen's own
      // handler.
      return type == PT_SC_ROOM_LIST;
    }
    std::vector<unsigned short> seen;
  };
  auto panel_owned = std::make_unique<Panel>();
  Panel* panel = screen->add(std::move(panel_owned));
  // Set before connecting, so the panel also sees the key message. That is why PT_SC_CONNECT comes
  // first in its list, though it never appears in the screen's.
  screen->Set_Popup(panel);
  ASSERT_TRUE(Connect_Keyed(peer));
  ASSERT_TRUE(Deliver(peer, Result_Frame(PT_SC_ROOM_LIST, 0)));
  ASSERT_TRUE(Deliver(peer, Result_Frame(PT_SC_PROFILE, 0)));
  EXPECT_EQ(panel->seen, (std::vector<unsigned short>{PT_SC_CONNECT, PT_SC_ROOM_LIST, PT_SC_PROFILE}));
  EXPECT_EQ(screen->screen_types, (std::vector<unsigned short>{PT_SC_PROFILE}));
  screen->Set_Popup(nullptr);
}

}  // namespace
}  // namespace scene_test
