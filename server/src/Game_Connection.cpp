/*
 * Ties a client's socket to its receive and output buffers, closing the socket on destruction and
 * scrambling outgoing frames in place as they are queued.
 */
#include "Game_Connection.h"

#include <unistd.h>

Game_Connection::Game_Connection(int socket_fd, uint64_t connection_id, double now)
    : fd(socket_fd), id(connection_id), last_receive(now) {
  queue.Init_NT_Packet_Buffer(NT_Packet_Buffer::kDefaultCapacity);
  receiver = std::make_unique<NT_Receiver>(queue);
}

Game_Connection::~Game_Connection() {
  if (fd >= 0) ::close(fd);
}

bool Game_Connection::Queue_Frame(PN_Packet& p, std::size_t limit) {
  const int size = p.Get_Frame_Size();
  // Checked before scrambling, so a refused frame and the buffer stay unchanged. With 100 bytes
  // unsent and limit 120, size 20 fits.
  if (out.size() - out_offset + static_cast<std::size_t>(size) > limit) return false;
  if (send_scramble) NT_Scramble_Frame(p.Get_Buffer(), send_key);
  if (out_offset > 0 && out_offset == out.size()) {
    out.clear();
    out_offset = 0;
  }
  out.append(p.Get_Buffer(), static_cast<std::size_t>(size));
  return true;
}
