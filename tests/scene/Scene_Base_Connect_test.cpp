// The connect worker of the scene base against a real peer on 127.0.0.1:
// success, refusal, the 5 s limit, the key seed and Connect_End.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "data/GAME_TEXT.h"
#include "data/Text_Id.h"
#include "net/messages/Common_Codecs.h"
#include "scene/Alarm_Types.h"
#include "scene/Scene_Test_Env.h"
#include "support/Codec_Frames.h"

namespace scene_test {
namespace {

using Connect_Test = Scene_Fixture;

// A loopback port nobody listens on: bound, then closed again.
int Closed_Port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
    port = ntohs(a.sin_port);
  }
  ::close(fd);
  return port;
}

TEST_F(Connect_Test, SuccessInstallsTheConnectionOnTheMainThreadAndHidesTheIndicator) {
  ASSERT_TRUE(peer.ok());
  g_SERVER_INFO[1].m_Port = peer.port();
  screen->Connect();
  // Until the worker's result has been applied, the indicator shows and the
  // screen refuses touches; no connection is installed from the worker.
  EXPECT_TRUE(screen->Is_NT_Delay());
  EXPECT_FALSE(screen->Is_Touch_Enable());
  ASSERT_TRUE(Step_Until([&] { return gp_NT_Socket != nullptr; }));
  EXPECT_EQ(gp_NT_Socket->Is_Connected(), 1);
  EXPECT_EQ(Connections::instance().Get(CONNECTION_MAIN), gp_NT_Socket) << "the service holds it";
  EXPECT_FALSE(screen->Is_NT_Delay());
  EXPECT_TRUE(screen->Is_Touch_Enable());
  EXPECT_FALSE(screen->Is_Alarm_Box());
  EXPECT_EQ(g_SERVER_INFO[1].m_Status, 1);
  EXPECT_TRUE(peer.waitClient());
  // No key message yet: Connect_End waits for the seed.
  EXPECT_EQ(screen->connect_end_count, 0);
}

TEST_F(Connect_Test, RefusedShowsAlarmOneWithTextOneAndClearsTheServerStatus) {
  const int port = Closed_Port();
  ASSERT_GT(port, 0);
  g_SERVER_INFO[1].m_Port = port;
  screen->Connect();
  ASSERT_TRUE(Step_Until([&] { return screen->Is_Alarm_Box(); }));
  EXPECT_EQ(screen->Get_Alarm_Type(), ALARM_TYPE_SCOKET_CONNECT_FAIL);
  EXPECT_EQ(screen->Get_Alarm_Text(), g_TEXT.Get_Text(Text_Id::Cannot_Connect_Server));
  EXPECT_EQ(g_SERVER_INFO[1].m_Status, 0);
  // The failed socket is still the global connection, not connected.
  ASSERT_NE(gp_NT_Socket, nullptr);
  EXPECT_EQ(gp_NT_Socket->Is_Connected(), 0);
  EXPECT_FALSE(screen->Is_NT_Delay());
  EXPECT_EQ(screen->connect_end_count, 0);
}

TEST_F(Connect_Test, ReconnectAfterAFailureReplacesTheFailedSocket) {
  const int port = Closed_Port();
  g_SERVER_INFO[1].m_Port = port;
  screen->Connect();
  ASSERT_TRUE(Step_Until([&] { return screen->Is_Alarm_Box(); }));
  NT_Socket* failed = gp_NT_Socket;
  ASSERT_NE(failed, nullptr);

  g_SERVER_INFO[1].m_Port = peer.port();
  screen->Result_Alarm_Box(ALARM_TYPE_SCOKET_CONNECT_FAIL, ALARM_RESULT_RECONNECT);
  ASSERT_TRUE(Step_Until([&] { return !screen->Is_Connecting() && gp_NT_Socket != failed; }));
  ASSERT_NE(gp_NT_Socket, nullptr);
  EXPECT_EQ(gp_NT_Socket->Is_Connected(), 1);
  EXPECT_TRUE(peer.waitClient());
}

TEST_F(Connect_Test, KeySeedThenConnectEndAndScrambledTrafficFromThenOn) {
  ASSERT_TRUE(Connect_Keyed(peer));
  EXPECT_EQ(screen->connect_end_count, 1);
  EXPECT_TRUE(gp_NT_Socket->Is_Send_Scrambling());
  // A frame sent now arrives readable at the peer, so both keys agree.
  ASSERT_TRUE(Scene_Base::Send_Main(Msg_CS_Alive{}));
  auto got = peer.expect(PT_CS_ALIVE);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->Get_Length(), 1);
}

TEST_F(Connect_Test, KeyFlagZeroStillCallsConnectEndAndStaysPlain) {
  ASSERT_TRUE(Connect_Screen(peer));
  ASSERT_TRUE(Deliver(peer, g_Frame_Of(Msg_SC_Connect{})));
  EXPECT_EQ(screen->connect_end_count, 1);
  EXPECT_FALSE(gp_NT_Socket->Is_Send_Scrambling());
}

TEST_F(Connect_Test, ConnectWhenAlreadyConnectedOnlyCallsConnectEnd) {
  ASSERT_TRUE(Connect_Keyed(peer));
  NT_Socket* before = gp_NT_Socket;
  screen->Connect();
  ASSERT_TRUE(Step_Until([&] { return screen->connect_end_count == 2; }));
  EXPECT_EQ(gp_NT_Socket, before);
  EXPECT_EQ(gp_NT_Socket->Is_Connected(), 1);
  EXPECT_FALSE(screen->Is_NT_Delay());
  EXPECT_FALSE(screen->Is_Alarm_Box());
  // The peer saw no second connection and no second key.
  EXPECT_EQ(peer.receivedCount(), 0u);
}

TEST_F(Connect_Test, ASecondConnectWhileTheWorkerRunsIsIgnored) {
  g_SERVER_INFO[1].m_Port = peer.port();
  screen->Connect();
  screen->Connect();
  ASSERT_TRUE(Step_Until([&] { return !screen->Is_Connecting() && gp_NT_Socket != nullptr; }));
  NT_Socket* installed = gp_NT_Socket;
  // Let any stray second result arrive; none may replace the first socket.
  for (int i = 0; i < 20; ++i) director().step(0.f);
  EXPECT_EQ(gp_NT_Socket, installed);
  EXPECT_EQ(gp_NT_Socket->Is_Connected(), 1);
}

TEST_F(Connect_Test, AResultArrivingAfterTheScreenWasDestroyedIsDropped) {
  g_SERVER_INFO[1].m_Port = peer.port();
  screen->Connect();
  // Destroying the screen joins the worker; its posted result must not
  // reach the destroyed screen nor install a socket.
  Run_Empty_Scene();
  screen = nullptr;
  engine::drainMainThreadQueue();
  director().step(0.f);
  EXPECT_EQ(gp_NT_Socket, nullptr);
  EXPECT_EQ(gp_Scene_Base, nullptr);
}

// The 5 s limit at the screen's level: a listening socket whose backlog is
// full never completes the handshake, so only the limit ends the attempt.
TEST_F(Connect_Test, NoAnswerWithinFiveSecondsShowsAlarmOne) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(fd, 0), 0);
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
  // Fill the accept queue with connections nobody accepts.
  std::vector<int> fillers;
  for (int i = 0; i < 4; ++i) {
    const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
    fillers.push_back(c);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));

  g_SERVER_INFO[1].m_Port = ntohs(a.sin_port);
  const auto start = std::chrono::steady_clock::now();
  screen->Connect();
  ASSERT_TRUE(Step_Until([&] { return !screen->Is_Connecting() && gp_NT_Socket != nullptr; }, 9000));
  const auto took = std::chrono::steady_clock::now() - start;
  for (int c : fillers) ::close(c);
  ::close(fd);
  if (gp_NT_Socket->Is_Connected() != 0) GTEST_SKIP() << "this kernel completed the handshake beyond the backlog";
  EXPECT_GE(took, std::chrono::milliseconds(4500));
  EXPECT_TRUE(screen->Is_Alarm_Box());
  EXPECT_EQ(screen->Get_Alarm_Type(), ALARM_TYPE_SCOKET_CONNECT_FAIL);
  EXPECT_EQ(g_SERVER_INFO[1].m_Status, 0);
}

TEST_F(Connect_Test, NtDisconnectDestroysTheConnectionAndClearsThePointer) {
  ASSERT_TRUE(Connect_Screen(peer));
  Scene_Base::NT_DISCONNECT();
  EXPECT_EQ(gp_NT_Socket, nullptr);
  EXPECT_TRUE(peer.waitClientClosed());
  Scene_Base::NT_DISCONNECT();  // none left: nothing happens
  EXPECT_EQ(gp_NT_Socket, nullptr);
}

TEST_F(Connect_Test, TheOpenConnectionCarriesOverToTheNewScreenInFront) {
  ASSERT_TRUE(Connect_Screen(peer));
  NT_Socket* socket = gp_NT_Socket;
  screen = Run_Test_Screen(4);
  EXPECT_EQ(gp_NT_Socket, socket);
  EXPECT_EQ(gp_Scene_Base, screen);
}

struct Connection_Case {
  const char* name;
  int server_entry;
  NT_Socket* const* pointer;
  void (Scene_Base::*connect)();
  int Test_Screen::*end_count;
};

// The login and quiz connections work like the main one, each with its own
// server entry, pointer and end step.
TEST_F(Connect_Test, EachConnectionUsesItsOwnServerEntryAndPointer) {
  const Connection_Case cases[] = {
      {"main", 1, &gp_NT_Socket, &Scene_Base::Connect, &Test_Screen::connect_end_count},
      {"login", 0, &gp_NT_Login_Socket, &Scene_Base::Login_Connect, &Test_Screen::login_connect_end_count},
      {"quiz", 2, &gp_NT_Quiz_Socket, &Scene_Base::Quiz_Connect, &Test_Screen::quiz_connect_end_count},
  };
  for (const Connection_Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPeer own;
    ASSERT_TRUE(own.ok());
    for (int e = 0; e < 3; ++e) g_SERVER_INFO[e].m_Port = Closed_Port();  // only the right entry answers
    g_SERVER_INFO[c.server_entry].m_Port = own.port();
    (screen->*c.connect)();
    ASSERT_TRUE(Step_Until([&] { return *c.pointer != nullptr && !screen->Is_NT_Delay(); }));
    EXPECT_EQ((*c.pointer)->Is_Connected(), 1);
    EXPECT_TRUE(own.waitClient());
    EXPECT_FALSE(screen->Is_Alarm_Box());
    // Again while connected: only the end step.
    (screen->*c.connect)();
    ASSERT_TRUE(Step_Until([&] { return screen->*c.end_count == 1; }));
    EXPECT_EQ(screen->connect_end_count + screen->login_connect_end_count + screen->quiz_connect_end_count, 1);
    screen->connect_end_count = screen->login_connect_end_count = screen->quiz_connect_end_count = 0;
    Scene_Base::NT_DISCONNECT();
    Scene_Base::NT_LOGIN_DISCONNECT();
    Scene_Base::NT_QUIZ_DISCONNECT();
    EXPECT_EQ(*c.pointer, nullptr);
  }
}

}  // namespace
}  // namespace scene_test
