// A flood of short connections cannot make the server's log grow with it:
// the lines each connection causes are rate-limited per kind, and what was
// dropped is counted in the log.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <string>

#include "Raw_Client.h"
#include "Server_Fixture.h"
#include "base/Game_Log.h"

namespace {

using namespace std::chrono_literals;

class Log_Flood_Test : public Server_Fixture {
 protected:
  void SetUp() override {
    g_Set_Log_Sink([this](std::string_view line) {
      std::lock_guard<std::mutex> lock(m_Mutex);
      m_Bytes += line.size() + 1;
      if (line.find("were dropped") != std::string_view::npos) ++m_Drop_Notes;
    });
  }
  void TearDown() override {
    Server_Fixture::TearDown();
    g_Set_Log_Sink({});
  }
  std::size_t Bytes() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Bytes;
  }
  int Drop_Notes() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Drop_Notes;
  }

 private:
  std::mutex m_Mutex;
  std::size_t m_Bytes = 0;
  int m_Drop_Notes = 0;
};

// Connects, asks one question, hangs up.
void Visit(int port) {
  Raw_Client c(port);
  if (!c.Take_Seed()) return;
  PN_Packet dup(PT_CS_ACCOUNT_DUP);
  dup << "x@example.com";
  c.Send(dup);
  c.Receive(2000ms);
}

TEST_F(Log_Flood_Test, AThousandVisitsLogABoundedAmountAndCountTheRest) {
  Start();
  auto player = Player("Penonton");
  const std::size_t before = Bytes();
  const auto start = std::chrono::steady_clock::now();
  constexpr int kVisits = 1000;
  for (int i = 0; i < kVisits; ++i) Visit(Port());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::this_thread::sleep_for(200ms);  // the last closes are logged
  const std::size_t flood_bytes = Bytes() - before;
  // Every visit causes about five lines of its own kinds (connected, its
  // message, closing, closed); each kind gets 50 lines a second.
  const double per_second_cap = 50.0 * 6 * 100;
  EXPECT_LT(static_cast<double>(flood_bytes), (std::ceil(seconds) + 1) * per_second_cap)
      << flood_bytes << " bytes for " << kVisits << " visits in " << seconds << " s";
  // A second later, the next line of a kind tells how many of it were left out.
  std::this_thread::sleep_for(1100ms);
  Visit(Port());
  std::this_thread::sleep_for(100ms);
  EXPECT_GT(Drop_Notes(), 0);
  PN_Packet info = player->Request(PT_CS_MAIN_INFO);
  ASSERT_TRUE(player->Send(info));
  EXPECT_TRUE(player->Got(PT_SC_MAIN_INFO, 2000ms)) << "the player is served through it all";
}

}  // namespace
