// The scene base's 0.1 s tick, stepped by the director with 0.1 s frames,
// against a real peer: keep-alive, heart refill, the 30 s response limit,
// the lost connection and the push-token report.
#include <cstring>

#include "data/GAME_TEXT.h"
#include "data/Info.h"
#include "data/PUSH_INFO.h"
#include "data/Player_Info.h"
#include "data/Text_Id.h"
#include "net/messages/Common_Codecs.h"
#include "scene/Alarm_Types.h"
#include "scene/Scene_Test_Env.h"
#include "support/Codec_Frames.h"

namespace scene_test {
namespace {

using Tick_Test = Scene_Fixture;
// This is real waiting time, not director time. Each check that a message stays away costs the
// full 150 ms, and a message that came later than that would go unnoticed by it.
constexpr std::chrono::milliseconds kQuiet{150};  // how long "nothing arrives" is watched

// Counts over the peer's whole record of received types, so a message that expect() has already
// taken still counts. That is why the tests below take one message first and then demand a total
// of 1.
int Count_Type(const TestPeer& p, unsigned short type) {
  int n = 0;
  for (unsigned short t : p.receivedTypes()) n += t == type ? 1 : 0;
  return n;
}

// Sends a tracked request (room list) so the connection waits for its answer.
void Send_Tracked_Request() {
  // The ASSERTs here leave just this helper when they fail; the calling test runs on. The socket's
  // delay flag is up as soon as the request is sent, while the screen takes notice of it in its
  // next tick.
  PN_Packet request(PT_CS_ROOM_LIST);
  request << static_cast<unsigned char>(0);
  ASSERT_TRUE(Scene_Base::Send_Main(request));
  ASSERT_TRUE(gp_NT_Socket->Get_NT_Delay());
}

// Every other condition for work is met: hearts are below the maximum with 1 s left on their
// timer, and both the player index and a token are there. 400 ticks are 40 s, twice the keep-alive
// period, so the missing connection is all that holds the timers and the report back.
TEST_F(Tick_Test, NoTickWorkWithoutAConnection) {
  g_PLAYER_INFO.m_Player_Index = 5;
  g_PLAYER_INFO.m_Heart_Time = 1.f;
  g_PLAYER_INFO.s_Heart = 0;
  g_Info.m_Max_Heart = 5;
  ASSERT_TRUE(g_PUSH_INFO.Set_Token("token-abc"));
  Ticks(400);
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.m_Alive_Time, 20.f);
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.m_Heart_Time, 1.f);
  EXPECT_EQ(g_PUSH_INFO.m_State.load(), PUSH_STATE_RECEIVED);
  EXPECT_FALSE(screen->Is_Alarm_Box());
  EXPECT_FALSE(screen->Is_NT_Delay());
}

TEST_F(Tick_Test, FirstKeepAliveAfter200TicksAndEvery200After) {
  ASSERT_TRUE(Connect_Keyed(peer));
  g_byKey = 0x5A;
  for (int round = 1; round <= 2; ++round) {
    // The timer starts at 20 s and loses 0.1 s a tick. After 199 ticks about 0.1 s is left and
    // nothing may be sent; tick 200 sends and reloads it to 20, so the second round starts from
    // the same state as the first.
    Ticks(199);
    EXPECT_EQ(peer.expect(PT_CS_ALIVE, kQuiet), nullptr) << "round " << round;
    Ticks(1);
    auto alive = peer.expect(PT_CS_ALIVE);
    ASSERT_NE(alive, nullptr) << "round " << round;
    ASSERT_EQ(alive->Get_Length(), 1);  // the key byte only
    // The message body begins at offset 4 of the buffer, behind the header, so index 4 is the
    // single byte that Get_Length() counts.
    EXPECT_EQ(static_cast<unsigned char>(alive->Get_Buffer()[4]), 0x5A);
    EXPECT_FLOAT_EQ(g_PLAYER_INFO.m_Alive_Time, 20.f);
  }
}

TEST_F(Tick_Test, AliveCheckIsAnsweredAtOnceWithoutResettingTheTimer) {
  ASSERT_TRUE(Connect_Keyed(peer));
  Ticks(50);
  // About 15 s are left here, after 50 of the 200 ticks. The answer to the server's check must
  // leave that value alone, or the periodic message would no longer fall on tick 50 + 149 + 1 =
  // 200.
  const float before = g_PLAYER_INFO.m_Alive_Time;
  ASSERT_TRUE(Deliver(peer, g_Reply_Frame<Msg_SC_Alive_Check>(0)));
  EXPECT_NE(peer.expect(PT_CS_ALIVE), nullptr);
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.m_Alive_Time, before);
  // The periodic one still comes 200 ticks after the start.
  Ticks(149);
  EXPECT_EQ(peer.expect(PT_CS_ALIVE, kQuiet), nullptr);
  Ticks(1);
  EXPECT_NE(peer.expect(PT_CS_ALIVE), nullptr);
}

TEST_F(Tick_Test, HeartTimerRunsOnlyBelowTheMaximumAndAsksForTheNextHeart) {
  ASSERT_TRUE(Connect_Keyed(peer));
  g_Info.m_Max_Heart = 5;
  g_PLAYER_INFO.s_Heart = 5;
  g_PLAYER_INFO.m_Heart_Time = 1.f;
  // 30 ticks would use up the 1 s timer three times over if it ran while the hearts are full.
  Ticks(30);
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.m_Heart_Time, 1.f) << "full hearts: the timer stands";
  g_PLAYER_INFO.s_Heart = 4;
  // Nine ticks leave about 0.1 s of the 1 s, so nothing is asked yet. The tenth uses it up and
  // sends the request.
  Ticks(9);
  EXPECT_EQ(peer.expect(PT_CS_HEART_TIME, kQuiet), nullptr);
  Ticks(1);
  auto ask = peer.expect(PT_CS_HEART_TIME);
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->Get_Length(), 1);
  // The timer stays at 0 and does not reload itself. The 30 ticks that follow show that a timer at
  // 0 is not taken as due again on each tick.
  EXPECT_FLOAT_EQ(g_PLAYER_INFO.m_Heart_Time, 0.f);
  Ticks(30);
  EXPECT_EQ(Count_Type(peer, PT_CS_HEART_TIME), 1) << "a stopped timer asks once";
}

TEST_F(Tick_Test, AResponseAfter29SecondsHidesTheIndicatorWithoutAlarm) {
  ASSERT_TRUE(Connect_Keyed(peer));
  Send_Tracked_Request();
  Ticks(1);
  EXPECT_TRUE(screen->Is_NT_Delay());
  EXPECT_FALSE(screen->Is_Touch_Enable());
  // The wait value is below 0 while a response is outstanding and exactly 0 when none is, as the
  // check after the answer shows.
  EXPECT_LT(screen->Get_Response_Wait(), 0.f);
  Ticks(289);  // 29 s of waiting
  PN_Packet answer(PT_SC_ROOM_LIST);
  answer << static_cast<unsigned char>(0);
  ASSERT_TRUE(Deliver(peer, answer));
  // Delivery clears the flag on the socket at once, but the indicator and the touch lock stay
  // until the next tick compares the flag with what the screen shows. Hence the single tick before
  // the checks.
  ASSERT_FALSE(gp_NT_Socket->Get_NT_Delay());
  Ticks(1);
  EXPECT_FALSE(screen->Is_NT_Delay());
  EXPECT_TRUE(screen->Is_Touch_Enable());
  EXPECT_FLOAT_EQ(screen->Get_Response_Wait(), 0.f);
  // This takes the total to 1 + 289 + 1 + 100 = 391 ticks, well past the 300 of the limit. A wait
  // that had not been reset by the answer would raise the alarm in this stretch.
  Ticks(100);
  EXPECT_FALSE(screen->Is_Alarm_Box());
  ASSERT_NE(gp_NT_Socket, nullptr);
  EXPECT_EQ(gp_NT_Socket->Is_Connected(), 1);
}

TEST_F(Tick_Test, NoResponseWithin30SecondsShowsAlarmTwoAndCloses) {
  ASSERT_TRUE(Connect_Keyed(peer));
  Send_Tracked_Request();
  // The tick that notices the wait counts as its first 0.1 s.
  Ticks(299);
  EXPECT_FALSE(screen->Is_Alarm_Box());
  ASSERT_NE(gp_NT_Socket, nullptr);
  EXPECT_TRUE(screen->Is_NT_Delay());
  Ticks(1);  // 300 ticks: 30 s
  EXPECT_TRUE(screen->Is_Alarm_Box());
  EXPECT_EQ(screen->Get_Alarm_Type(), ALARM_TYPE_SCOKET_NT_DELAY);
  EXPECT_EQ(screen->Get_Alarm_Text(), g_TEXT.Get_Text(Text_Id::Slow_Connection_Back_To_Main));
  // On time-out the screen gives up the connection itself: the global socket pointer is null
  // afterwards, so code that runs after a tick must check it before use. The peer sees the close
  // from its side.
  EXPECT_EQ(gp_NT_Socket, nullptr);
  EXPECT_FALSE(screen->Is_NT_Delay());
  EXPECT_TRUE(peer.waitClientClosed());
}

TEST_F(Tick_Test, LostConnectionShowsAlarmThreeOnce) {
  ASSERT_TRUE(Connect_Keyed(peer));
  peer.closeClient();
  // The close travels over a real connection, so the test steps until the socket has noticed it.
  // The tick after that is the one that must turn it into the alarm.
  ASSERT_TRUE(Step_Until([] { return gp_NT_Socket->Is_Connected() == 0; }));
  Ticks(1);
  EXPECT_TRUE(screen->Is_Alarm_Box());
  EXPECT_EQ(screen->Get_Alarm_Type(), ALARM_TYPE_SERVER_DISCONNECT);
  EXPECT_EQ(screen->Get_Alarm_Text(), g_TEXT.Get_Text(Text_Id::Disconnected_From_Server));
  EXPECT_EQ(screen->results.size(), 0u);
}

// A request that was pending when the server closed gets no answer: the
// indicator must not come back over the alarm, nor the time-out alarm
// replace it later.
TEST_F(Tick_Test, LostConnectionWhileWaitingKeepsAlarmThree) {
  ASSERT_TRUE(Connect_Keyed(peer));
  Send_Tracked_Request();
  Ticks(1);
  ASSERT_TRUE(screen->Is_NT_Delay());
  peer.closeClient();
  ASSERT_TRUE(Step_Until([] { return gp_NT_Socket->Is_Connected() == 0; }));
  Ticks(1);
  EXPECT_EQ(screen->Get_Alarm_Type(), ALARM_TYPE_SERVER_DISCONNECT);
  EXPECT_FALSE(screen->Is_NT_Delay());
  // 320 ticks are 32 s, more than the response limit. A wait still counting from the lost request
  // would replace the alarm with the time-out one.
  Ticks(320);
  EXPECT_EQ(screen->Get_Alarm_Type(), ALARM_TYPE_SERVER_DISCONNECT);
  EXPECT_FALSE(screen->Is_NT_Delay());
}

TEST_F(Tick_Test, PushTokenReportedOnlyOnceThePlayerIndexIsKnown) {
  ASSERT_TRUE(Connect_Keyed(peer));
  g_byKey = 7;
  ASSERT_TRUE(g_PUSH_INFO.Set_Token("device-token-1"));
  Ticks(5);
  EXPECT_EQ(peer.expect(PT_CS_PUSH_TOKEN, kQuiet), nullptr);
  EXPECT_EQ(g_PUSH_INFO.m_State.load(), PUSH_STATE_RECEIVED);

  g_PLAYER_INFO.m_Player_Index = 42;
  // The token has been waiting in the received state, so the first tick that finds a player index
  // sends it. Setting the index needs no further call to trigger the report.
  Ticks(1);
  auto report = peer.expect(PT_CS_PUSH_TOKEN);
  ASSERT_NE(report, nullptr);
  static Msg_CS_Push_Token m;  // 8 KB: kept off the stack
  ASSERT_TRUE(m.Decode(*report));
  EXPECT_EQ(m.m_Key, 7);
  EXPECT_EQ(m.m_Platform, 2);
  EXPECT_EQ(m.m_Token.view(), "device-token-1");
  EXPECT_EQ(g_PUSH_INFO.m_State.load(), PUSH_STATE_REPORTED);
  // The reported state is what stops a repeat: index, token and connection are all still there
  // during these ticks.
  Ticks(5);
  EXPECT_EQ(Count_Type(peer, PT_CS_PUSH_TOKEN), 1);
}

TEST_F(Tick_Test, NoPushTokenReportFromTheLogoScreen) {
  ASSERT_TRUE(Connect_Keyed(peer));
  g_PLAYER_INFO.m_Player_Index = 42;
  ASSERT_TRUE(g_PUSH_INFO.Set_Token("device-token-2"));
  // The scene id must be 0 before the first tick that has both index and token, since that tick
  // would send the report.
  g_List_Scene_ID = 0;
  Ticks(5);
  EXPECT_EQ(peer.expect(PT_CS_PUSH_TOKEN, kQuiet), nullptr);
  EXPECT_EQ(g_PUSH_INFO.m_State.load(), PUSH_STATE_RECEIVED);
}

TEST_F(Tick_Test, ANewScreenAsksTheHostForAPushTokenWhenNoneWasObtained) {
  ASSERT_TRUE(Connect_Keyed(peer));
  // The host is asked when a screen is built, so each step makes a new one and the argument is its
  // scene id. The host's count adds up over the test: 0 without an index, 1 for the second screen,
  // and still 1 after the logo.
  screen = Run_Test_Screen(2);
  EXPECT_EQ(host.Count("GetPushToken()"), 0) << "player index unknown";
  g_PLAYER_INFO.m_Player_Index = 3;
  screen = Run_Test_Screen(2);
  EXPECT_EQ(host.Count("GetPushToken()"), 1);
  screen = Run_Test_Screen(0);  // the logo does not ask
  EXPECT_EQ(host.Count("GetPushToken()"), 1);
}

}  // namespace
}  // namespace scene_test
