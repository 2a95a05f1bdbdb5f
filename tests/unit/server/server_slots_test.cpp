// Who may hold a connection of the game port: one address gets a share of
// the slots, a connection must log in within its deadline, and only whole
// frames keep a connection alive (a trickle of bytes does not). Out of file
// descriptors, the server waits for one instead of spinning on accept.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Raw_Client.h"
#include "Server_Fixture.h"
#include "base/Game_Log.h"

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

// Puts the open-file limit back as it was, whatever the test did to it.
class Rlimit_Guard {
 public:
  Rlimit_Guard() { ::getrlimit(RLIMIT_NOFILE, &m_Saved); }
  ~Rlimit_Guard() { Restore(); }
  void Restore() { ::setrlimit(RLIMIT_NOFILE, &m_Saved); }
  bool Set_Soft(rlim_t soft) {
    rlimit lim = m_Saved;
    lim.rlim_cur = soft;
    return ::setrlimit(RLIMIT_NOFILE, &lim) == 0;
  }
  rlim_t Hard() const { return m_Saved.rlim_max; }

 private:
  rlimit m_Saved{};
};

int Open_Descriptors() {
  int n = 0;
  if (DIR* d = ::opendir("/proc/self/fd")) {
    while (::readdir(d) != nullptr) ++n;
    ::closedir(d);
  }
  return n - 2;  // "." and ".."; the directory's own descriptor stands in for the one a socket needs
}

double Cpu_Seconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

TEST_F(Slots_Test, StartRaisesTheSoftDescriptorLimitToTheHardOne) {
  Rlimit_Guard guard;
  if (guard.Hard() <= 256 || guard.Hard() == RLIM_INFINITY) GTEST_SKIP() << "no hard limit to raise to";
  ASSERT_TRUE(guard.Set_Soft(256));
  Start();
  rlimit now{};
  ::getrlimit(RLIMIT_NOFILE, &now);
  EXPECT_EQ(now.rlim_cur, now.rlim_max);
}

TEST_F(Slots_Test, OutOfDescriptorsTheServerWaitsQuietlyAndKeepsServing) {
  Start();
  auto player = Player("Tetap");
  std::atomic<int> accept_lines{0};
  g_Set_Log_Sink([&](std::string_view line) {
    if (line.find("accept") != std::string_view::npos) ++accept_lines;
  });
  Rlimit_Guard guard;
  // The flood's own ends exist before the limit drops; the server then has
  // room for a few of them and the rest wait in its backlog.
  constexpr int kFlood = 20;
  std::vector<std::unique_ptr<Raw_Client>> flood;
  for (int i = 0; i < kFlood; ++i) flood.push_back(std::make_unique<Raw_Client>(Raw_Client::Unconnected{}));
  ASSERT_TRUE(guard.Set_Soft(static_cast<rlim_t>(Open_Descriptors() + 4)));
  for (auto& c : flood) ASSERT_TRUE(c->Connect(Port()));
  const double cpu_before = Cpu_Seconds();
  std::this_thread::sleep_for(1000ms);
  const double cpu = Cpu_Seconds() - cpu_before;
  PN_Packet info = player->Request(PT_CS_MAIN_INFO);
  ASSERT_TRUE(player->Send(info));
  EXPECT_TRUE(player->Got(PT_SC_MAIN_INFO, 2000ms)) << "served while accept fails";
  const int lines = accept_lines.load();
  guard.Restore();
  g_Set_Log_Sink({});
  EXPECT_GT(lines, 0) << "the flood did run the server out of descriptors";
  EXPECT_LE(lines, 5) << "one line per pause, not one per loop turn";
  EXPECT_LT(cpu, 0.3) << "seconds of CPU in one second of waiting";
  // With descriptors back, the waiting connections are taken.
  int seeded = 0;
  for (auto& c : flood) seeded += c->Take_Seed() ? 1 : 0;
  EXPECT_EQ(seeded, kFlood);
}

}  // namespace
