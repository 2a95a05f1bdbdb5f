// Who may hold a connection of the game port: one address gets a share of
// the slots, a connection must log in within its deadline, and only whole
// frames keep a connection alive (a trickle of bytes does not).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Raw_Client.h"
#include "Server_Fixture.h"

namespace {

using namespace std::chrono_literals;

class Slots_Test : public Server_Fixture {};

// Seeds the flood got (connections taken) and closes it counted (refused).
struct Flood {
  std::vector<std::unique_ptr<Raw_Client>> clients;
  int taken = 0, refused = 0;
};

Flood Open_Flood(int port, int count) {
  Flood f;
  for (int i = 0; i < count; ++i) f.clients.push_back(std::make_unique<Raw_Client>(port));
  for (auto& c : f.clients) {
    if (c->Take_Seed()) {
      ++f.taken;
    } else {
      ++f.refused;
    }
  }
  return f;
}

bool Answers_Dup(Raw_Client& c) {
  PN_Packet dup(PT_CS_ACCOUNT_DUP);
  dup << "x@example.com";
  if (!c.Send(dup)) return false;
  auto reply = c.Receive(2000ms);
  return reply && reply->Get_Type() == PT_SC_ACCOUNT_DUP;
}

TEST_F(Slots_Test, OneAddressHoldsOnlyItsShareAndTheSlotsComeBack) {
  Server_Config r = g_Fast_Rules();
  r.max_connections_per_address = 40;
  Start(r);
  {
    Flood f = Open_Flood(Port(), 300);
    EXPECT_EQ(f.taken, 40);
    EXPECT_EQ(f.refused, 260);
    ASSERT_TRUE(Answers_Dup(*f.clients.front())) << "the ones taken are served";
  }
  // Closed connections give their slots back: a player gets in after the flood.
  std::this_thread::sleep_for(200ms);
  Decoded_Login d;
  auto p = Player("Sesudah", &d);
  EXPECT_EQ(d.result, 0);
}

TEST_F(Slots_Test, ConnectionThatDoesNotLogInIsClosedAtItsDeadline) {
  Server_Config r = g_Fast_Rules();
  r.login_deadline_seconds = 0.5;
  r.alive_check_seconds = 10;
  Start(r);
  auto player = Player("Masuk");
  Raw_Client talker(Port());
  ASSERT_TRUE(talker.Take_Seed());
  // Busy, but never logging in: answered until the deadline, then closed.
  const auto start = std::chrono::steady_clock::now();
  bool closed = false;
  while (!closed && std::chrono::steady_clock::now() - start < 3s) {
    closed = !Answers_Dup(talker);
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_TRUE(closed);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 450ms);
  PN_Packet info = player->Request(PT_CS_MAIN_INFO);
  ASSERT_TRUE(player->Send(info));
  EXPECT_TRUE(player->Got(PT_SC_MAIN_INFO, 2000ms)) << "the logged-in player has no deadline";
}

TEST_F(Slots_Test, APartialFrameIsNotActivity) {
  Server_Config r = g_Fast_Rules();
  r.idle_close_seconds = 0.6;
  Start(r);
  Raw_Client trickle(Port()), speaker(Port());
  ASSERT_TRUE(trickle.Take_Seed());
  ASSERT_TRUE(speaker.Take_Seed());
  // The head of a 200-byte frame, then one byte every 100 ms: never a whole
  // frame. The speaker sends whole frames at the same pace and stays.
  const unsigned char head[4] = {200, 0, 0, 0};
  ASSERT_TRUE(trickle.Send_Bytes(head, 1));
  const auto start = std::chrono::steady_clock::now();
  bool closed = false;
  for (int i = 1; !closed && std::chrono::steady_clock::now() - start < 2500ms; ++i) {
    const unsigned char b = i < 4 ? head[i] : 'x';
    trickle.Send_Bytes(&b, 1);
    closed = trickle.Closed_By_Server(100ms);
    if (i % 3 == 0) {
      ASSERT_TRUE(Answers_Dup(speaker));
    }
  }
  EXPECT_TRUE(closed) << "closed by the idle rule although bytes kept coming";
  EXPECT_TRUE(Answers_Dup(speaker));
}

}  // namespace
