// Raw_Client: a game client written from the wire rules alone (plain
// socket, own keys), for the tests that need bytes the real client never
// sends: malformed frames, partial frames, floods of idle connections.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "net/NT_Scramble.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "net/messages/Common_Codecs.h"

class Raw_Client {
 public:
  using u8 = unsigned char;
  // A socket not connected yet (Connect below), for tests that must hold
  // the descriptor before the connection is made.
  struct Unconnected {};
  explicit Raw_Client(Unconnected) { m_Fd = ::socket(AF_INET, SOCK_STREAM, 0); }
  explicit Raw_Client(int port, int rcvbuf = 0) : Raw_Client(Unconnected{}) {
    if (rcvbuf > 0) ::setsockopt(m_Fd, SOL_SOCKET, SO_RCVBUF, &rcvbuf, sizeof rcvbuf);
    Connect(port);
  }
  // Connects to 127.0.0.1:port; on failure the socket is closed (Ok() false).
  bool Connect(int port) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(static_cast<uint16_t>(port));
    if (m_Fd >= 0 && ::connect(m_Fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) return true;
    if (m_Fd >= 0) ::close(m_Fd);
    m_Fd = -1;
    return false;
  }
  // Connects from another loopback address (127.0.0.2, ...), as a second host would.
  bool Connect_From(const char* from, int port) {
    sockaddr_in src{};
    src.sin_family = AF_INET;
    if (m_Fd < 0 || ::inet_pton(AF_INET, from, &src.sin_addr) != 1 ||
        ::bind(m_Fd, reinterpret_cast<sockaddr*>(&src), sizeof src) != 0) {
      if (m_Fd >= 0) ::close(m_Fd);
      m_Fd = -1;
      return false;
    }
    return Connect(port);
  }
  ~Raw_Client() {
    if (m_Fd >= 0) ::close(m_Fd);
  }

  // Reads exactly n bytes (bounded wait); false on close or time-out.
  bool Read_Exact(std::string& out, std::size_t n,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
    out.clear();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (out.size() < n) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd pfd{m_Fd, POLLIN, 0};
      if (::poll(&pfd, 1, static_cast<int>(left.count())) <= 0) return false;
      char buf[8192];
      const ssize_t got = ::recv(m_Fd, buf, std::min(sizeof buf, n - out.size()), 0);
      if (got <= 0) return false;
      out.append(buf, static_cast<std::size_t>(got));
    }
    return true;
  }

  // The key message: checks its plain layout and takes the seed.
  bool Take_Seed() {
    std::string f;
    if (!Read_Exact(f, 4 + 1 + 4 + NT_KEY_SIZE)) return false;
    PN_Packet p;
    p.CopyToBuffer(f.data(), static_cast<int>(f.size()));
    Msg_SC_Connect key;
    if (!key.Decode(p) || p.Get_Remaining() != 0 || key.m_Key_Flag != 1) return false;
    std::memcpy(m_Send_Key, key.m_Seed, NT_KEY_SIZE);
    std::memcpy(m_Recv_Key, key.m_Seed, NT_KEY_SIZE);
    return true;
  }

  bool Send_Bytes(const void* data, std::size_t n) {
    return ::send(m_Fd, data, n, MSG_NOSIGNAL) == static_cast<ssize_t>(n);
  }
  bool Send(const PN_Packet& p) {
    PN_Packet copy(p);
    NT_Scramble_Frame(copy.Get_Buffer(), m_Send_Key);
    return Send_Bytes(copy.Get_Buffer(), static_cast<std::size_t>(copy.Get_Frame_Size()));
  }
  // A message of the codecs, encoded and sent.
  template <class M>
  requires requires(const M& m, PN_Packet& p) { m.Encode(p); }
  bool Send(const M& m) {
    PN_Packet p;
    return m.Encode(p) && Send(p);
  }
  // The next frame, descrambled; nullptr on close or time-out.
  std::unique_ptr<PN_Packet> Receive(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
    std::string head, body;
    if (!Read_Exact(head, 4, timeout)) return nullptr;
    const int len = NT_Frame_Length_Field(head.data());
    if (len > 0 && !Read_Exact(body, static_cast<std::size_t>(len), timeout)) return nullptr;
    std::string frame = head + body;
    NT_Descramble_Frame(frame.data(), m_Recv_Key);
    auto p = std::make_unique<PN_Packet>();
    p->CopyToBuffer(frame.data(), static_cast<int>(frame.size()));
    return p;
  }
  // True when the server closes the stream within the time-out.
  bool Closed_By_Server(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd pfd{m_Fd, POLLIN, 0};
      if (::poll(&pfd, 1, static_cast<int>(left.count())) <= 0) return false;
      char buf[65536];
      const ssize_t got = ::recv(m_Fd, buf, sizeof buf, 0);
      if (got <= 0) return true;
    }
  }
  bool Ok() const { return m_Fd >= 0; }

 private:
  int m_Fd = -1;
  uint8_t m_Send_Key[NT_KEY_SIZE] = {};
  uint8_t m_Recv_Key[NT_KEY_SIZE] = {};
};
