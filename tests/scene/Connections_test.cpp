// The Connections service with real sockets on 127.0.0.1: the global views
// follow what it holds, installing replaces (and closes) the previous
// connection of a kind, and Close_All ends every connection in one place.
#include <memory>

#include "net/NT_Socket.h"
#include "scene/Connections.h"
#include "support/TestPeer.h"

#include <gtest/gtest.h>

namespace {

// A socket connected to `peer`, accepted by it.
std::unique_ptr<NT_Socket> Connected_To(TestPeer& peer) {
  // Waiting for the accept matters: a later waitClientClosed then watches a client the peer really
  // has. If a step fails, the socket is destroyed on return and the caller gets null.
  auto socket = std::make_unique<NT_Socket>();
  if (!peer.ok() || socket->Connect_To("127.0.0.1", peer.port()) != 0 || !peer.waitClient()) return nullptr;
  return socket;
}

// Reads the global pointer that belongs to a kind, independently of Get, so the two can be
// compared. A value outside the three kinds falls through to the main view.
NT_Socket* View(Connection_Kind kind) {
  switch (kind) {
    case CONNECTION_LOGIN: return gp_NT_Login_Socket;
    case CONNECTION_QUIZ: return gp_NT_Quiz_Socket;
    default: return gp_NT_Socket;
  }
}

class Connections_Test : public ::testing::Test {
 protected:
  // The service is one shared instance, so connections left open here would still be installed
  // when the next test starts.
  void TearDown() override { service.Close_All(); }
  Connections& service = Connections::instance();
};

constexpr Connection_Kind kKinds[] = {CONNECTION_MAIN, CONNECTION_LOGIN, CONNECTION_QUIZ};

TEST_F(Connections_Test, ViewsAreNullWhileAKindHasNoConnection) {
  // Also covers closing everything when a kind may already be empty.
  service.Close_All();
  for (Connection_Kind kind : kKinds) {
    EXPECT_EQ(service.Get(kind), nullptr);
    EXPECT_EQ(View(kind), nullptr);
  }
  service.Close(CONNECTION_QUIZ);  // nothing to close: nothing happens
  EXPECT_EQ(gp_NT_Quiz_Socket, nullptr);
}

TEST_F(Connections_Test, CloseAllEndsEveryConnectionAndClearsEveryView) {
  // Peers are indexed by the kind itself, which requires the kinds' values to stay below
  // CONNECTION_COUNT.
  TestPeer peers[CONNECTION_COUNT];
  for (Connection_Kind kind : kKinds) {
    auto socket = Connected_To(peers[kind]);
    ASSERT_NE(socket, nullptr);
    // Taken before the move, since `socket` is null afterwards; it serves only to compare
    // identity.
    NT_Socket* raw = socket.get();
    service.Install(kind, std::move(socket));
    EXPECT_EQ(service.Get(kind), raw);
    EXPECT_EQ(View(kind), raw);
  }
  service.Close_All();
  for (Connection_Kind kind : kKinds) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(View(kind), nullptr);
    // A null view alone would also pass if the socket had leaked, so the peer has to see its end
    // close.
    EXPECT_TRUE(peers[kind].waitClientClosed()) << "the socket was destroyed, not only forgotten";
  }
}

TEST_F(Connections_Test, InstallingClosesTheConnectionItReplacesAndOnlyThatOne) {
  TestPeer first, second, other;
  auto a = Connected_To(first);
  auto b = Connected_To(second);
  auto quiz = Connected_To(other);
  ASSERT_TRUE(a && b && quiz);
  NT_Socket* b_raw = b.get();
  NT_Socket* quiz_raw = quiz.get();
  service.Install(CONNECTION_MAIN, std::move(a));
  service.Install(CONNECTION_QUIZ, std::move(quiz));
  // The second main install replaces `a` with `b`. The quiz connection goes in between, so that
  // the checks below can show that replacing one kind leaves another alone.
  service.Install(CONNECTION_MAIN, std::move(b));
  EXPECT_TRUE(first.waitClientClosed());
  EXPECT_EQ(gp_NT_Socket, b_raw);
  EXPECT_EQ(gp_NT_Quiz_Socket, quiz_raw);
  EXPECT_EQ(gp_NT_Socket->Is_Connected(), 1);
  EXPECT_EQ(gp_NT_Quiz_Socket->Is_Connected(), 1);

  service.Close(CONNECTION_MAIN);
  EXPECT_EQ(gp_NT_Socket, nullptr);
  EXPECT_TRUE(second.waitClientClosed());
  EXPECT_EQ(gp_NT_Quiz_Socket, quiz_raw) << "closing one kind leaves the others";
}

TEST_F(Connections_Test, EachKindConnectsToItsOwnServerEntry) {
  // These are indices into the server table; the Go_Logo test relies on main being 1 when it fills
  // in its peer's port.
  EXPECT_EQ(Connections::Server_Entry(CONNECTION_MAIN), 1);
  EXPECT_EQ(Connections::Server_Entry(CONNECTION_LOGIN), 0);
  EXPECT_EQ(Connections::Server_Entry(CONNECTION_QUIZ), 2);
}

TEST_F(Connections_Test, AnUnknownKindIsRefusedAndItsSocketDropped) {
  TestPeer peer;
  auto socket = Connected_To(peer);
  ASSERT_NE(socket, nullptr);
  // CONNECTION_COUNT is one past the last kind. Install takes ownership even when it refuses, so
  // the peer sees the connection close.
  service.Install(static_cast<Connection_Kind>(CONNECTION_COUNT), std::move(socket));
  EXPECT_TRUE(peer.waitClientClosed());
  for (Connection_Kind kind : kKinds) EXPECT_EQ(View(kind), nullptr);
  // The lower end of the range: a negative kind gives null instead of reading outside the stored
  // connections.
  EXPECT_EQ(service.Get(static_cast<Connection_Kind>(-1)), nullptr);
}

}  // namespace
