// Connection_Hub: what the message handlers need from the game loop.
//
// The handlers (Game_Logic) decide what to answer; the loop owns the
// sockets. Everything here runs on the loop's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "net/PN_Packet.h"

struct Game_Connection;

// What became of a message: Bad_Input and Db_Error end the connection.
enum class Handle_Result { Ok, Bad_Input, Db_Error };

class Connection_Hub {
 public:
  virtual ~Connection_Hub() = default;
  // Queues one frame; on output overflow the connection is closed (logged).
  virtual void Send(Game_Connection& c, PN_Packet& p) = 0;
  // Ends a connection: with `flush` what is queued is written first (bounded).
  virtual void Close(Game_Connection& c, const char* why, bool flush) = 0;
  // The connection where a player is logged in, or nullptr.
  virtual Game_Connection* Online(int player_index) = 0;
  virtual int Online_Count() const = 0;
  // Player indexes of at most `max` players logged in now, in no set order.
  virtual std::vector<int> Online_Players(std::size_t /*max*/) const { return {}; }
  // Marks a connection as logged in (or out, with -1) in the online index.
  virtual void Set_Logged_In(Game_Connection& c, int player_index) = 0;
  // Runs `work` off the loop (password hashing; it must not touch the
  // connection or the database), then `done` on the loop. The connection
  // takes no further message until `done` has run; `done` is dropped when the
  // connection ended in between.
  virtual void Run_Slow(Game_Connection& c, std::function<void()> work,
                        std::function<Handle_Result(Game_Connection&)> done) = 0;
  // Slow steps of connections from `address` (IPv4, network order) queued or running now.
  virtual int Slow_From(uint32_t /*address*/) const { return 0; }
};
