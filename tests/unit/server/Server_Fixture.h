// Shared set-up of the game server tests: a Local_Server on free loopback
// ports over a temporary data directory, cheap password hashing, and client
// helpers that create accounts and log in through Client_Peer.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Local_Server.h"
#include "Server_Config.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "net/messages/Account_Codecs.h"
#include "support/Client_Peer.h"
#include "support/Temp_Dir.h"

// Every field of a login reply, as the client's codec reads it.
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

// Decodes with the client's codec (Msg_SC_Login) and lays the fields out
// flat for the checks; a refused reply keeps result 255.
inline Decoded_Login g_Decode_Login(PN_Packet& p) {
  Decoded_Login d;
  Msg_SC_Login m;
  if (!m.Decode(p)) return d;
  d.result = m.m_Result;
  PN_Packet again;
  m.Encode(again);
  d.remaining = p.Get_Length() - again.Get_Length();
  if (d.result != 0) return d;
  const Wire_Login_Player& pl = m.m_Player;
  d.key = pl.m_Key;
  d.index = pl.m_Player_Index;
  pl.m_Nick.Copy_To(d.nick);
  d.gender = pl.m_Gender;
  d.age = pl.m_Age;
  d.area1 = pl.m_Area1;
  d.area2 = pl.m_Area2;
  d.level = pl.m_Level;
  d.exp = pl.m_Exp;
  d.exp_needed = pl.m_Exp_Max;
  d.jewels = pl.m_Jewel;
  d.money = pl.m_Money;
  d.hearts = pl.m_Heart;
  d.feel = pl.m_Feel;
  pl.m_Status.Copy_To(d.status);
  std::copy(std::begin(pl.m_Grade), std::end(pl.m_Grade), d.grade);
  d.review = pl.m_Review;
  d.gift_cooldown = pl.m_Heart_Gift_Time;
  d.heart_timer = pl.m_Heart_Time;
  d.couple_time = pl.m_Couple_Time_Respawn;
  d.values[0] = pl.m_Player_Value_A;
  std::copy(std::begin(pl.m_Player_Value), std::end(pl.m_Player_Value), d.values + 1);
  d.capacity = pl.m_OX_Room_Capacity;
  d.friend_count = static_cast<int>(m.m_Friends.size());
  for (const Wire_Friend_Entry& w : m.m_Friends) {
    Decoded_Friend f;
    f.index = w.m_Player_Index;
    w.m_Nick.Copy_To(f.nick);
    f.online = w.m_Online;
    f.gender = w.m_Gender;
    f.level = w.m_Level;
    f.feel = w.m_Feel;
    f.grade = w.m_Grade;
    std::copy(std::begin(w.m_Wear), std::end(w.m_Wear), f.wear);
    d.friends.push_back(f);
  }
  for (int i = 0; i < 7; ++i) {
    d.buy_level[i] = m.m_Shop.m_Avatar[i].m_Buy_Level;
    d.wear[i] = m.m_Shop.m_Avatar[i].m_Wear_Item;
  }
  d.question_time = m.m_Shop.m_OX_Question_Seconds;
  d.answer_time = m.m_Shop.m_OX_Answer_Seconds;
  for (int i = 0; i < 6; ++i) {
    const Wire_Shop_Pack& w = m.m_Shop.m_Pack[i];
    d.shop[i] = {w.m_Money_Amount, w.m_Money_Price,  w.m_Heart_Amount, w.m_Heart_Price,
                 w.m_Unused_Word,  w.m_Unused_Float, w.m_Jewel_Amount, w.m_Jewel_Price};
  }
  d.notice_count = static_cast<int>(m.m_Notices.size());
  for (const Wire_Notice& n : m.m_Notices) d.notices.emplace_back(n.view());
  std::copy(std::begin(m.m_Tail.m_Event), std::end(m.m_Tail.m_Event), d.events);
  d.settings_word = m.m_Tail.m_Settings_Word;
  d.max_hearts = m.m_Tail.m_Max_Heart;
  std::copy(std::begin(m.m_Tail.m_Lobby_Count), std::end(m.m_Tail.m_Lobby_Count), d.counters);
  d.update_value = m.m_Tail.m_Update_Value;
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

inline int Server_Fixture::Create(Client_Peer& c, const std::string& id, const std::string& pw, const std::string& nick,
                                  int* index, int login_type) {
  Msg_CS_Account_Create m;
  m.m_ID = id;
  m.m_PW = pw;
  m.m_Nick = nick;
  m.m_Gender = 1;
  m.m_Year = 20;
  m.m_Area1 = 5;
  m.m_Area2 = 2;
  m.m_Login_Type = login_type;
  if (!c.Send(m)) return 255;
  auto r = c.Expect(PT_SC_ACCOUNT_CREATE);
  Msg_SC_Account_Create reply;
  if (!r || !reply.Decode(*r)) return 255;
  if (index != nullptr) *index = reply.m_Result == 0 ? reply.m_Player_Index : -1;
  return reply.m_Result;
}

inline Decoded_Login Server_Fixture::Login(Client_Peer& c, const std::string& id, const std::string& pw) {
  Msg_CS_Login m;
  m.m_Platform = 3;
  m.m_ID = id;
  m.m_PW = pw;
  Decoded_Login d;
  if (!c.Send(m)) return d;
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
