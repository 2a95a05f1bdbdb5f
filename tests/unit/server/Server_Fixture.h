// Shared set-up of the game server tests: a Local_Server on free loopback
// ports over a temporary data directory, cheap password hashing, and client
// helpers that create accounts and log in through Client_Peer.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Local_Server.h"
#include "Server_Config.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "support/Client_Peer.h"
#include "support/Temp_Dir.h"

// Every field of a login reply, read the way the client reads it.
struct Decoded_Friend {
  int index = -1;
  char nick[64] = {};
  unsigned char online = 0, gender = 0, level = 0, feel = 0;
  unsigned short grade = 0;
  unsigned char wear[7] = {};
};

struct Decoded_Login {
  unsigned char result = 255, key = 0;
  int index = -1;
  char nick[64] = {};
  unsigned char gender = 0, age = 0, area1 = 0, area2 = 0, level = 0;
  int exp = 0, exp_needed = 0, jewels = 0, money = 0, hearts = 0;
  unsigned char feel = 0;
  char status[128] = {};
  unsigned short grade[4] = {};
  unsigned char review = 0;
  float gift_cooldown = -1, heart_timer = -1, couple_time = -1;
  int values[4] = {};
  int capacity = 0;
  int friend_count = -1;
  std::vector<Decoded_Friend> friends;
  unsigned char buy_level[7] = {}, wear[7] = {};
  unsigned char question_time = 0, answer_time = 0;
  struct Shop {
    int money_amount, money_price, heart_amount, heart_price;
    unsigned short unused_word;
    float unused_float;
    unsigned short jewel_amount;
    float jewel_price;
  } shop[6] = {};
  int notice_count = -1;
  std::vector<std::string> notices;
  int events[4] = {};
  unsigned short settings_word = 0, max_hearts = 0;
  int counters[4] = {};
  int update_value = -1;
  int remaining = -1;  // payload bytes left after the last field
};

inline Decoded_Login g_Decode_Login(PN_Packet& p) {
  Decoded_Login d;
  p.ReUse();
  p >> d.result;
  if (d.result != 0) return d;
  p >> d.key >> d.index >> d.nick >> d.gender >> d.age >> d.area1 >> d.area2 >> d.level >> d.exp >> d.exp_needed >>
      d.jewels >> d.money >> d.hearts >> d.feel >> d.status;
  for (auto& g : d.grade) p >> g;
  p >> d.review >> d.gift_cooldown >> d.heart_timer >> d.couple_time;
  for (auto& v : d.values) p >> v;
  p >> d.capacity >> d.friend_count;
  for (int i = 0; i < d.friend_count && i < 100; ++i) {
    Decoded_Friend f;
    p >> f.index >> f.nick >> f.online >> f.gender >> f.level >> f.feel >> f.grade;
    p.ReadData(f.wear, 7);
    d.friends.push_back(f);
  }
  for (int i = 0; i < 7; ++i) p >> d.buy_level[i] >> d.wear[i];
  p >> d.question_time >> d.answer_time;
  for (auto& s : d.shop) {
    p >> s.money_amount >> s.money_price >> s.heart_amount >> s.heart_price >> s.unused_word >> s.unused_float >>
        s.jewel_amount >> s.jewel_price;
  }
  p >> d.notice_count;
  for (int i = 0; i < d.notice_count && i < 100; ++i) {
    char text[256] = {};
    p >> text;
    d.notices.emplace_back(text);
  }
  for (auto& e : d.events) p >> e;
  p >> d.settings_word >> d.max_hearts;
  for (auto& c : d.counters) p >> c;
  p >> d.update_value;
  d.remaining = p.Get_Remaining();
  return d;
}

// Rules that make the tests quick: the lowest libsodium cost (still a real
// hash) and short idle times.
inline Server_Config g_Fast_Rules() {
  Server_Config r;
  r.password_ops_limit = 1;
  r.password_mem_limit = 8192;
  r.admin_poll_seconds = 0.02;
  return r;
}

class Server_Fixture : public ::testing::Test {
 protected:
  void TearDown() override { server.stop(); }

  // Starts the server with `r`; fails the test when it cannot start.
  void Start(const Server_Config& r = g_Fast_Rules());
  int Port() const { return server.game_port(); }

  // Sends PT_CS_ACCOUNT_CREATE; returns the result code (255 on no answer),
  // the player index through `index`.
  int Create(Client_Peer& c, const std::string& id, const std::string& pw, const std::string& nick,
             int* index = nullptr, int login_type = 0);
  // Sends PT_CS_LOGIN and decodes the reply; sets the peer's key on success.
  Decoded_Login Login(Client_Peer& c, const std::string& id, const std::string& pw);
  // A connected, created and logged-in player (nickname = id before the '@').
  std::unique_ptr<Client_Peer> Player(const std::string& nick, Decoded_Login* login = nullptr);
  // The player index of a nickname made by Player().
  int Index_Of(const std::string& nick) const;

  Temp_Dir dir;
  Local_Server server;
  Server_Config rules;

 private:
  std::vector<std::pair<std::string, int>> m_Indexes;
};

// ---- Server_Fixture ----

inline void Server_Fixture::Start(const Server_Config& r) {
  rules = r;
  Local_Server_Options o;
  o.data_dir = dir.path() + "/server";
  o.rules = r;
  ASSERT_TRUE(server.start(o));
}

inline int Server_Fixture::Create(Client_Peer& c, const std::string& id, const std::string& pw,
                                  const std::string& nick, int* index, int login_type) {
  PN_Packet p(PT_CS_ACCOUNT_CREATE);
  p << id.c_str() << pw.c_str() << nick.c_str() << static_cast<unsigned char>(1) << static_cast<unsigned char>(20)
    << static_cast<unsigned char>(5) << static_cast<unsigned char>(2) << login_type;
  if (!c.Send(p)) return 255;
  auto r = c.Expect(PT_SC_ACCOUNT_CREATE);
  if (!r) return 255;
  unsigned char result = 255;
  int idx = -1;
  *r >> result >> idx;
  if (index != nullptr) *index = idx;
  return result;
}

inline Decoded_Login Server_Fixture::Login(Client_Peer& c, const std::string& id, const std::string& pw) {
  PN_Packet p(PT_CS_LOGIN);
  p << static_cast<unsigned char>(2) << static_cast<unsigned char>(3) << id.c_str() << pw.c_str()
    << static_cast<unsigned char>(0);
  Decoded_Login d;
  if (!c.Send(p)) return d;
  auto r = c.Expect(PT_SC_LOGIN);
  if (!r) return d;
  d = g_Decode_Login(*r);
  if (d.result == 0) c.Set_Key(d.key);
  return d;
}

inline std::unique_ptr<Client_Peer> Server_Fixture::Player(const std::string& nick, Decoded_Login* login) {
  auto c = std::make_unique<Client_Peer>();
  if (!c->Connect(Port())) {
    ADD_FAILURE() << "cannot connect";
    return c;
  }
  const std::string id = nick + "@example.com";
  int index = -1;
  const int created = Create(*c, id, "secret12", nick, &index);
  if (created != 0) ADD_FAILURE() << "create " << nick << " gave " << created;
  m_Indexes.emplace_back(nick, index);
  const Decoded_Login d = Login(*c, id, "secret12");
  if (d.result != 0) ADD_FAILURE() << "login " << nick << " gave " << int(d.result);
  if (login != nullptr) *login = d;
  return c;
}

inline int Server_Fixture::Index_Of(const std::string& nick) const {
  for (const auto& [n, i] : m_Indexes)
    if (n == nick) return i;
  return -1;
}
