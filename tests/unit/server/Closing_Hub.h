// Closing_Hub: the game loop's side for the logic in the batch tests, with
// no sockets: frames are recorded, and the first frame of `close_on` sent to
// `victim` closes the victim as an output overflow would (the logic hears of
// it in the middle of its send).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Connection_Hub.h"
#include "Game_Connection.h"
#include "Game_Database.h"
#include "Game_Logic.h"

class Closing_Hub : public Connection_Hub {
 public:
  void Send(Game_Connection& c, PN_Packet& p) override {
    sent.emplace_back(c.id, p.Get_Type());
    if (&c == victim && p.Get_Type() == close_on) {
      victim = nullptr;
      logic->On_Disconnect(c);
    }
  }
  void Close(Game_Connection&, const char*, bool) override {}
  Game_Connection* Online(int index) override {
    auto it = online.find(index);
    return it == online.end() ? nullptr : it->second;
  }
  int Online_Count() const override { return static_cast<int>(online.size()); }
  void Set_Logged_In(Game_Connection& c, int index) override {
    if (c.player_index >= 0) online.erase(c.player_index);
    c.player_index = index;
    if (index >= 0) online[index] = &c;
  }
  void Run_Slow(Game_Connection&, std::function<void()>, std::function<Handle_Result(Game_Connection&)>) override {}
  int Count(uint64_t id, unsigned short type) const {
    int n = 0;
    for (const auto& [to, t] : sent) n += to == id && t == type ? 1 : 0;
    return n;
  }

  Game_Logic* logic = nullptr;
  Game_Connection* victim = nullptr;
  unsigned short close_on = 0;
  std::map<int, Game_Connection*> online;
  std::vector<std::pair<uint64_t, unsigned short>> sent;
};

// A logged-in connection of a new player with five hearts.
inline std::unique_ptr<Game_Connection> g_Batch_Player(Game_Database& db, Closing_Hub& hub, const char* nick,
                                                       uint64_t id) {
  Account_Row a;
  a.login_id = std::string(nick) + "@example.com";
  a.pw_hash = "x";
  Player_Row p;
  p.nick = nick;
  p.hearts = 5;
  bool taken = false;
  EXPECT_EQ(db.Create_Account(a, p, taken), Db_Result::Ok);
  auto c = std::make_unique<Game_Connection>(-1, id, 0);
  c->key = 9;
  hub.Set_Logged_In(*c, p.player_index);
  return c;
}
