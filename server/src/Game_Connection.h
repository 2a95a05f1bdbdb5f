// Game_Connection: the server's side of one client connection.
//
// Owned by the game loop (Game_Server) and used only on its thread. It holds
// the socket, the receive path (NT_Receiver cutting and descrambling into a
// one-frame-deep queue), the send key, the bounded output buffer of scrambled
// bytes not yet written, the idle-rule times and the session: who is logged
// in here and with which key byte.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "net/NT_Packet_Buffer.h"
#include "net/NT_Receiver.h"
#include "net/NT_Scramble.h"
#include "net/PN_Packet.h"

struct Game_Connection {
  Game_Connection(int socket_fd, uint64_t connection_id, double now);
  ~Game_Connection();
  Game_Connection(const Game_Connection&) = delete;
  Game_Connection& operator=(const Game_Connection&) = delete;

  // Scrambles (after the seed) and appends one frame to the output buffer.
  // False when the buffer would pass `limit` bytes: the caller closes.
  bool Queue_Frame(PN_Packet& p, std::size_t limit);
  bool Has_Output() const { return out_offset < out.size(); }

  int fd = -1;
  uint64_t id = 0;
  std::string peer;      // "address:port", for log lines
  uint32_t address = 0;  // IPv4 address in network order, for the per-address cap

  NT_Packet_Buffer queue;
  std::unique_ptr<NT_Receiver> receiver;
  bool send_scramble = false;
  uint8_t send_key[NT_KEY_SIZE] = {};

  std::string out;  // scrambled frames not yet written
  std::size_t out_offset = 0;

  double last_receive = 0;    // steady seconds of the last whole frame (a partial one is not activity)
  double login_deadline = 0;  // closed at this time unless logged in (0: logged in once, no deadline)
  bool first_frame = false;   // the client has sent something since the seed
  bool alive_check_sent = false;
  bool waiting = false;       // a slow step (password hash) runs; no message is taken meanwhile
  bool closing = false;       // no more messages; closed once the output is written
  bool write_shut = false;    // output written and FIN sent; input is drained until EOF
  double close_deadline = 0;  // closed at this time whatever is left

  int player_index = -1;  // logged in when >= 0
  uint8_t key = 0;        // the key byte every logged-in message starts with
  std::string nick;
  std::string push_token;  // reported before login; stored at login
  int push_platform = 0;
};

// The connection's id as printf's %llu takes it, for log lines.
inline unsigned long long cid(const Game_Connection& c) { return static_cast<unsigned long long>(c.id); }
