// Game_Server: the game port of the local server, one thread, one poll loop.
//
// All game connections live on one thread that polls their sockets, so the
// game state needs no locks. Only password hashing leaves it, for a small
// pool (Hash_Pool) whose results come back to the loop; a connection takes
// no further message while its hash runs, so its messages keep their order. Per connection: the key seed is sent at
// once (unscrambled, PT_SC_CONNECT), after that everything is scrambled both ways; nothing else is sent until the
// client has spoken. Output goes through a bounded buffer with non-blocking writes, so a client that does not read only
// fills its own buffer and is closed when it overflows.
//
//   Game_Server server(config);
//   if (!server.Start(data_dir + "/triviora.db", "127.0.0.1", 0)) ...   // logged
//   int port = server.Port();
//   server.Post_Report("/gcm/gcm_banner.php", {{"Player_Index", "7"}});  // any thread
//   server.Stop();                                                       // joins
//
// Idle rule: a logged-on client quiet for network.alive_check_seconds gets
// PT_SC_ALIVE_CHECK; one silent for network.idle_close_seconds is closed.
// Only whole frames count as activity, so a trickle of bytes cannot hold a
// connection open. Slots: one address holds at most
// max_connections_per_address of them, and a connection that has not logged
// in within login_deadline_seconds is closed. When accept runs out of
// descriptors (EMFILE, ENFILE) the loop stops taking new connections for a
// moment, or until one closes, and goes on serving the ones it has.
// A connection that closes while its password is hashed is noticed at once
// (POLLRDHUP) and its queued hash dropped, so a flood of logins that hang up
// costs no worker time.
// A malformed message or a database failure ends that connection only. The
// loop also polls the database's admin command table (admin_poll_seconds).
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Connection_Hub.h"
#include "Game_Database.h"
#include "Game_Logic.h"
#include "Hash_Pool.h"
#include "Server_Config.h"

class Game_Server : public Connection_Hub {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;

  explicit Game_Server(Server_Config config);
  ~Game_Server() override;
  Game_Server(const Game_Server&) = delete;
  Game_Server& operator=(const Game_Server&) = delete;

  // The rooms' clock (seconds) and random seed instead of the steady clock
  // and a random one; before Start (tests).
  void Set_Room_Clock(std::function<double()> clock, uint32_t seed) {
    m_Room_Clock = std::move(clock);
    m_Room_Seed = seed;
  }
  // Opens the database, listens (port 0: a free one) and starts the loop.
  bool Start(const std::string& db_path, const std::string& bind_host, int port);
  void Stop();
  int Port() const { return m_Port; }
  // Players logged in now (any thread).
  int Online_Players() const { return m_Online_Count.load(); }
  // Queues a web report for the database (any thread; bounded).
  void Post_Report(std::string path, Params params);

  // Connection_Hub (loop thread).
  void Send(Game_Connection& c, PN_Packet& p) override;
  void Close(Game_Connection& c, const char* why, bool flush) override;
  Game_Connection* Online(int player_index) override;
  int Online_Count() const override { return static_cast<int>(m_Online.size()); }
  std::vector<int> Online_Players(std::size_t max) const override;
  void Set_Logged_In(Game_Connection& c, int player_index) override;
  void Run_Slow(Game_Connection& c, std::function<void()> work,
                std::function<Handle_Result(Game_Connection&)> done) override;
  int Slow_From(uint32_t address) const override;

 private:
  void Run();
  void Accept(double now);
  void Read(Game_Connection& c, double now);
  void Dispatch(Game_Connection& c);
  // Takes the queued messages and cuts more from the buffered bytes, until
  // none is left or a slow step starts.
  void Resume(Game_Connection& c);
  void Apply(Game_Connection& c, Handle_Result r);
  void Write(Game_Connection& c);
  void Tick(double now);
  void Sweep(double now);
  // False (logged) when the connection cannot be taken: every slot or the address's share is used.
  bool Has_Room(uint32_t address);
  void Slow_Ended(uint32_t address);
  void Poll_Admin();
  void Store_Reports();
  void Prune_Reports();
  static double Steady_Now();

  Server_Config m_Config;
  Game_Database m_Db;
  std::unique_ptr<Game_Logic> m_Logic;
  std::unique_ptr<Hash_Pool> m_Pool;

  int m_Listen = -1;
  int m_Wake = -1;  // eventfd: Stop and new reports wake the loop
  int m_Port = 0;
  std::atomic<bool> m_Stop{false};
  std::thread m_Thread;

  uint64_t m_Next_Id = 1;
  std::map<uint64_t, std::unique_ptr<Game_Connection>> m_Connections;
  std::unordered_map<uint32_t, int> m_Per_Address;       // open connections by IPv4 address
  std::unordered_map<uint32_t, int> m_Slow_Per_Address;  // their slow steps queued or running
  std::unordered_map<int, Game_Connection*> m_Online;
  std::atomic<int> m_Online_Count{0};
  double m_Next_Admin_Poll = 0;
  double m_Next_Report_Prune = 0;  // old web reports are deleted at start and hourly
  double m_Accept_Resume = 0;      // steady seconds; the listening socket is not polled before it

  std::function<double()> m_Room_Clock;
  uint32_t m_Room_Seed = 0;

  std::mutex m_Report_Mutex;
  std::deque<std::pair<std::string, Params>> m_Reports;
};
