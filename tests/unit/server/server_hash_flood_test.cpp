// Password checks are the server's dearest work (a libsodium hash on a small
// pool), and anyone may ask for them. A flood of wrong-password logins must
// not hold up a real player's login: hashes are rationed per address and per
// account, the queued ones of connections that hung up are dropped, and an
// account with repeated wrong passwords is locked for a while.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Raw_Client.h"
#include "Server_Fixture.h"
#include "support/Data_Dir.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class Hash_Flood_Test : public Server_Fixture {};

Msg_CS_Login Login_Message(const std::string& id, const std::string& pw) {
  Msg_CS_Login m;
  m.m_Platform = 3;
  m.m_ID = id;
  m.m_PW = pw;
  return m;
}

// The interactive hash cost of a real server, so that a flood costs what it would.
Server_Config Real_Hash_Rules() {
  Server_Config r = g_Fast_Rules();
  const Server_Config defaults;
  r.password_ops_limit = defaults.password_ops_limit;
  r.password_mem_limit = defaults.password_mem_limit;
  return r;
}

struct Flood_Case {
  const char* name;
  bool hang_up;    // the attackers close right after sending
  bool unlimited;  // no rationing: only dropping the hung-up ones helps
};

class Hash_Flood_Cases : public Hash_Flood_Test, public ::testing::WithParamInterface<Flood_Case> {};

TEST_P(Hash_Flood_Cases, ARealLoginStaysFastDuringAFloodOfWrongPasswords) {
  const Flood_Case& t = GetParam();
  Server_Config r = Real_Hash_Rules();
  if (t.unlimited) {
    r.hashes_per_address_per_minute = r.hashes_per_account_per_minute = 1000000;
    r.hashes_queued_per_address = r.login_failures_before_lockout = 100000;
  }
  Start(r);
  {
    Client_Peer setup;
    ASSERT_TRUE(setup.Connect(Port()));
    ASSERT_EQ(Create(setup, "korban@example.com", "secret12", "Korban"), 0);
    ASSERT_EQ(Create(setup, "pemain@example.com", "secret12", "Pemain"), 0);
  }

  // 300 connections from six other addresses (within each one's share of the
  // slots), every one guessing the victim's password.
  constexpr int kAttackers = 300, kAddresses = 6;
  std::vector<std::unique_ptr<Raw_Client>> flood;
  for (int i = 0; i < kAttackers; ++i) {
    auto c = std::make_unique<Raw_Client>(Raw_Client::Unconnected{});
    const std::string from = "127.0.0." + std::to_string(2 + i % kAddresses);
    ASSERT_TRUE(c->Connect_From(from.c_str(), Port())) << from;
    ASSERT_TRUE(c->Take_Seed());
    flood.push_back(std::move(c));
  }
  for (auto& c : flood) ASSERT_TRUE(c->Send(Login_Message("korban@example.com", "tebakan1")));
  if (t.hang_up) flood.clear();

  Client_Peer player;
  ASSERT_TRUE(player.Connect(Port()));
  const auto start = Clock::now();
  ASSERT_TRUE(player.Send(Login_Message("pemain@example.com", "secret12")));
  auto reply = player.Expect(PT_SC_LOGIN, 30s);  // the client's own patience
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  RecordProperty("real_login_ms", static_cast<int>(ms));
  ASSERT_TRUE(reply) << "no login reply within 30 s";
  EXPECT_EQ(g_Decode_Login(*reply).result, 0);
  // How fast it comes is a figure (real_login_ms), not a pass mark: under a
  // sanitizer on two cores it varies several-fold. Served before the client
  // gives up is the rule.
}

INSTANTIATE_TEST_SUITE_P(Floods, Hash_Flood_Cases,
                         ::testing::Values(Flood_Case{"AttackersStayConnected", false, false},
                                           Flood_Case{"AttackersHangUpAtOnce", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hash_Flood_Test, RepeatedWrongPasswordsLockTheAccountForAWhile) {
  Log_Capture log;
  Server_Config r = g_Fast_Rules();
  r.login_failures_before_lockout = 3;
  r.login_lockout_seconds = 1;
  Start(r);
  Client_Peer c;
  ASSERT_TRUE(c.Connect(Port()));
  ASSERT_EQ(Create(c, "kunci@example.com", "secret12", "Kunci"), 0);
  ASSERT_EQ(Create(c, "bebas@example.com", "secret12", "Bebas"), 0);

  for (int i = 0; i < 3; ++i) EXPECT_EQ(Login(c, "kunci@example.com", "salah123").result, 2) << i;
  // Locked: even the right password is refused, as "server full", so the
  // owner's client keeps its stored credentials.
  EXPECT_EQ(Login(c, "KUNCI@example.com", "secret12").result, 1);
  EXPECT_TRUE(log.Mentions("account is locked"));
  EXPECT_FALSE(log.Mentions("salah123"));
  Client_Peer other;
  ASSERT_TRUE(other.Connect(Port()));
  EXPECT_EQ(Login(other, "bebas@example.com", "secret12").result, 0) << "another account is not locked";

  std::this_thread::sleep_for(1100ms);
  EXPECT_EQ(Login(c, "kunci@example.com", "secret12").result, 0) << "the lockout is over";
}

TEST_F(Hash_Flood_Test, PasswordChecksAreRationedPerAddressAndPerAccount) {
  Server_Config r = g_Fast_Rules();
  r.hashes_per_address_per_minute = 6;
  r.hashes_per_account_per_minute = 3;
  Start(r);
  Client_Peer c;
  ASSERT_TRUE(c.Connect(Port()));
  ASSERT_EQ(Create(c, "satu@example.com", "secret12", "Satu"), 0);  // one check of the address
  ASSERT_EQ(Create(c, "dua@example.com", "secret12", "Dua"), 0);    // two

  // Three checks of "satu" are its share; the fourth is refused as "server full".
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Login(c, "satu@example.com", "secret12").result, 0) << i;
  EXPECT_EQ(Login(c, "satu@example.com", "secret12").result, 1) << "the account's share is used";
  EXPECT_EQ(Login(c, "dua@example.com", "secret12").result, 1) << "the address's share is used";

  Raw_Client other(Raw_Client::Unconnected{});
  ASSERT_TRUE(other.Connect_From("127.0.0.2", Port()));
  ASSERT_TRUE(other.Take_Seed());
  ASSERT_TRUE(other.Send(Login_Message("dua@example.com", "secret12")));
  auto reply = other.Receive();
  ASSERT_TRUE(reply);
  EXPECT_EQ(g_Decode_Login(*reply).result, 0) << "another address has its own share";
}

}  // namespace
