/*
 * Runs the client end of a connection by polling from the calling thread. Connect opens the socket
 * and waits for the seed message; after that Expect, Received_Types and Wait_Closed call Drain to
 * move frames from the socket's queue into m_Frames. m_Taken runs parallel to m_Frames and marks
 * what Expect has handed out, so frames of other types stay available for later calls.
 */
#include "support/Client_Peer.h"

#include <thread>

#include "net/Common_Messages.h"
#include "net/NT_Packet_Buffer.h"

namespace {
constexpr auto kPollStep = std::chrono::microseconds(200);
}  // namespace

Client_Peer::Client_Peer() : m_Socket(std::make_unique<NT_Socket>()) {}

Client_Peer::~Client_Peer() = default;

// Each frame is copied out before OP_REMOVE drops it from the queue, and both vectors grow
// together so that an index means the same frame in each.
void Client_Peer::Drain() {
  NT_Packet_Buffer& q = m_Socket->Get_NT_Packet_Buffer();
  while (q.Get_Used_Length() > 0) {
    PN_Packet p;
    p.CopyToBuffer(q.Get_Buffer_Current(), q.Get_Buffer_PacketSize_Current());
    q.Operation(NT_Packet_Buffer::OP_REMOVE, &p);
    m_Frames.emplace_back(p.Get_Buffer(), static_cast<std::size_t>(p.Get_Frame_Size()));
    m_Taken.push_back(false);
  }
}

bool Client_Peer::Connect(int port, Duration timeout) {
  if (m_Socket->Connect_To("127.0.0.1", port) != 0) return false;
  // The seed must be in place before the receive thread cuts the next frame;
  // the server sends nothing more until this client has spoken.
  auto hello = Expect(Msg_SC_Connect::kType, timeout);
  if (!hello) return false;
  const Connect_Message c = g_Decode_Connect(*hello);
  if (c.m_Seed_Follows) m_Socket->Set_PW_Seed(c.m_Seed);
  return c.m_Seed_Follows;
}

bool Client_Peer::Send(const PN_Packet& p) {
  // The copy keeps the caller's packet unchanged whatever sending does to the bytes.
  PN_Packet copy(p);
  return m_Socket->Send_Packet(copy) > 0;
}

PN_Packet Client_Peer::Request(unsigned short type) const {
  PN_Packet p(type);
  p << m_Key;
  return p;
}

std::unique_ptr<PN_Packet> Client_Peer::Expect(unsigned short type, Duration timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Draining and scanning come before the deadline check, so a zero time-out still finds a frame
    // that has already arrived.
    Drain();
    for (std::size_t i = 0; i < m_Frames.size(); ++i) {
      if (m_Taken[i]) continue;
      const auto* b = reinterpret_cast<const unsigned char*>(m_Frames[i].data());
      // The type sits low byte first at offset 2: bytes 0x2C 0x01 give 0x012C, or 300.
      if ((b[2] | (b[3] << 8)) != type) continue;
      m_Taken[i] = true;
      auto p = std::make_unique<PN_Packet>();
      p->CopyToBuffer(m_Frames[i].data(), static_cast<int>(m_Frames[i].size()));
      return p;
    }
    if (std::chrono::steady_clock::now() >= deadline) return nullptr;
    std::this_thread::sleep_for(kPollStep);
  }
}

bool Client_Peer::Wait_Closed(Duration timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (m_Socket->Is_Connected() != 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Picks up frames still queued when the connection ended, so a later Expect can return them.
  Drain();
  return true;
}

std::vector<unsigned short> Client_Peer::Received_Types() {
  Drain();
  std::vector<unsigned short> types;
  for (const std::string& f : m_Frames) {
    const auto* b = reinterpret_cast<const unsigned char*>(f.data());
    types.push_back(static_cast<unsigned short>(b[2] | (b[3] << 8)));
  }
  return types;
}
