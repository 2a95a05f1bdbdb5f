/*
 * Plays the server for one client on a loopback port. The thread in Run accepts the client, feeds
 * its bytes to m_Receiver, and has Take_Head record each frame cut into m_Queue and answer it with
 * the builder registered for its type. Test threads wait on m_Changed for frames or state changes,
 * all guarded by m_Mutex. m_Send_Mutex is separate: it guards the send key and keeps frames from
 * the two sides from mixing on the wire. Register builders with on before the client sends the
 * requests they answer.
 */
#include "support/TestPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "net/messages/Common_Codecs.h"

namespace {
// Bounds each poll, so a loop notices m_Stop within about 50 ms even on a silent socket.
constexpr int kPollMs = 50;
}  // namespace

TestPeer::TestPeer() {
  m_Queue.Init_NT_Packet_Buffer(NT_Packet_Buffer::kDefaultCapacity);
  m_Receiver = std::make_unique<NT_Receiver>(m_Queue);

  m_Listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_Listen < 0) return;
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname below reads back which one it was.
  sa.sin_port = 0;
  socklen_t len = sizeof sa;
  if (::bind(m_Listen, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(m_Listen, 4) != 0 ||
      ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
    ::close(m_Listen);
    m_Listen = -1;
    return;
  }
  m_Port = ntohs(sa.sin_port);
  m_Thread = std::thread([this] { Run(); });
}

// m_Stop is set first so the loops end, the shutdown wakes a waiting poll, and the join comes
// before the closes because the thread may still be using both descriptors.
TestPeer::~TestPeer() {
  m_Stop.store(true);
  const int fd = m_Client.load();
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
  if (m_Thread.joinable()) m_Thread.join();
  // Read again: a client accepted while stopping was stored after the load.
  const int last = m_Client.exchange(-1);
  if (last >= 0) ::close(last);
  if (m_Listen >= 0) ::close(m_Listen);
}

void TestPeer::Run() {
  // Accept one client.
  int fd = -1;
  while (!m_Stop.load()) {
    pollfd pfd{m_Listen, POLLIN, 0};
    if (::poll(&pfd, 1, kPollMs) <= 0) continue;
    fd = ::accept4(m_Listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) break;
  }
  if (fd < 0) return;
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // Stored before m_Accepted is set, so once waitClient returns true a send finds the descriptor.
  m_Client.store(fd);
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Accepted = true;
  }
  m_Changed.notify_all();

  // Read until the client closes or the peer stops.
  while (!m_Stop.load()) {
    pollfd pfd{fd, POLLIN, 0};
    if (::poll(&pfd, 1, kPollMs) <= 0) continue;
    const ssize_t n = ::recv(fd, m_Receiver->Get_Free(), static_cast<std::size_t>(m_Receiver->Get_Free_Size()), 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    // Zero means the client closed its side; a negative value here is a real socket error.
    if (n <= 0) break;
    NT_Receiver::Status st = m_Receiver->Commit(static_cast<int>(n));
    // Each frame is handled (recorded, answered) before the next one is cut
    // from the queue; a full queue is emptied and cut again.
    for (;;) {
      while (m_Queue.Get_Used_Length() > 0) Take_Head();
      // QUEUE_FULL means the receiver may still hold frames that did not fit, so Cut runs again on
      // the emptied queue. Waiting for recv instead could leave them unanswered.
      if (st != NT_Receiver::Status::QUEUE_FULL) break;
      st = m_Receiver->Cut();
    }
    if (st == NT_Receiver::Status::PROTOCOL_ERROR) break;
  }
  {
    // Reached after a protocol error, a socket error or a stop as well as a close by the client,
    // so waitClientClosed returns true for those too.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Client_Closed = true;
  }
  m_Changed.notify_all();
}

void TestPeer::Take_Head() {
  PN_Packet req;
  req.CopyToBuffer(m_Queue.Get_Buffer_Current(), m_Queue.Get_Buffer_PacketSize_Current());
  m_Queue.Operation(NT_Packet_Buffer::OP_REMOVE, &req);

  Reply_Builder builder;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Frames.emplace_back(req.Get_Buffer(), static_cast<std::size_t>(req.Get_Frame_Size()));
    m_Taken.push_back(false);
    auto it = m_Replies.find(req.Get_Type());
    // The builder is copied under the lock but runs after its release, so it may call on or
    // received itself without deadlock.
    if (it != m_Replies.end()) builder = it->second;
  }
  m_Changed.notify_all();
  if (builder) {
    auto reply = std::make_unique<PN_Packet>();
    if (builder(req, *reply)) send(*reply);
  }
}

bool TestPeer::waitClient(Duration timeout) {
  std::unique_lock<std::mutex> lock(m_Mutex);
  return m_Changed.wait_for(lock, timeout, [this] { return m_Accepted; });
}

// Sends the whole range despite partial writes. MSG_DONTWAIT keeps a full socket buffer from
// blocking the thread: it polls for room and gives up once m_Stop is set. MSG_NOSIGNAL turns a
// write to a closed client into an error return instead of SIGPIPE.
bool TestPeer::Write_All(const char* bytes, std::size_t size) {
  const int fd = m_Client.load();
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::send(fd, bytes + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      pollfd pfd{fd, POLLOUT, 0};
      ::poll(&pfd, 1, kPollMs);
      if (m_Stop.load()) return false;
    } else {
      return false;
    }
  }
  return true;
}

// The caller must hold m_Send_Mutex and pass a packet of its own, since scrambling changes the
// bytes in place.
bool TestPeer::Send_Frame_Locked(PN_Packet& p) {
  if (p.Get_Length() > PN_Packet::kMaxPayload) return false;
  const int size = p.Get_Frame_Size();
  if (m_Send_Scramble) NT_Scramble_Frame(p.Get_Buffer(), m_Send_Key);
  return Write_All(p.Get_Buffer(), static_cast<std::size_t>(size));
}

bool TestPeer::sendSeed(const uint8_t seed[NT_KEY_SIZE], int keyFlag) {
  Msg_SC_Connect key;
  key.m_Key_Flag = keyFlag;
  std::memcpy(key.m_Seed, seed, NT_KEY_SIZE);
  auto p = std::make_unique<PN_Packet>();
  key.Encode(*p);
  std::lock_guard<std::mutex> lock(m_Send_Mutex);
  // The client answers the seed scrambled, so the receive key goes in first.
  m_Receiver->Set_Seed(seed);
  // The seed frame goes out plain even if an earlier call had switched scrambling on. The lock is
  // held until the new key is in place, so no other frame can slip in between with the wrong
  // state.
  m_Send_Scramble = false;
  const bool sent = Send_Frame_Locked(*p);
  std::memcpy(m_Send_Key, seed, NT_KEY_SIZE);
  m_Send_Scramble = true;
  return sent;
}

bool TestPeer::send(const PN_Packet& p) {
  auto copy = std::make_unique<PN_Packet>(p);
  std::lock_guard<std::mutex> lock(m_Send_Mutex);
  return Send_Frame_Locked(*copy);
}

// Writes the bytes as they are, with no length check or scrambling, so a test can send partial or
// malformed frames.
bool TestPeer::sendBytes(const void* bytes, std::size_t size) {
  std::lock_guard<std::mutex> lock(m_Send_Mutex);
  return Write_All(static_cast<const char*>(bytes), size);
}

void TestPeer::closeClient() {
  const int fd = m_Client.load();
  // Only shuts the connection down: Run may still be using the descriptor, and the destructor
  // closes it after the join.
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

void TestPeer::on(unsigned short type, Reply_Builder builder) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Replies[type] = std::move(builder);
}

std::unique_ptr<PN_Packet> TestPeer::expect(unsigned short type, Duration timeout) {
  std::unique_lock<std::mutex> lock(m_Mutex);
  std::size_t found = 0;
  auto find = [&] {
    for (std::size_t i = 0; i < m_Frames.size(); ++i) {
      if (m_Taken[i] || m_Frames[i].size() < 4) continue;
      const auto* b = reinterpret_cast<const unsigned char*>(m_Frames[i].data());
      if ((b[2] | (b[3] << 8)) == type) {
        found = i;
        return true;
      }
    }
    return false;
  };
  // wait_for runs find under the lock before it first sleeps, so a frame that came earlier is
  // returned at once, and found still refers to the match afterwards.
  if (!m_Changed.wait_for(lock, timeout, find)) return nullptr;
  m_Taken[found] = true;
  auto p = std::make_unique<PN_Packet>();
  p->CopyToBuffer(m_Frames[found].data(), static_cast<int>(m_Frames[found].size()));
  return p;
}

bool TestPeer::waitReceived(std::size_t count, Duration timeout) {
  std::unique_lock<std::mutex> lock(m_Mutex);
  // Counts all frames since the start, including those expect has already returned.
  return m_Changed.wait_for(lock, timeout, [&] { return m_Frames.size() >= count; });
}

bool TestPeer::waitClientClosed(Duration timeout) {
  std::unique_lock<std::mutex> lock(m_Mutex);
  return m_Changed.wait_for(lock, timeout, [this] { return m_Client_Closed; });
}

std::vector<std::string> TestPeer::received() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_Frames;
}

std::vector<unsigned short> TestPeer::receivedTypes() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  std::vector<unsigned short> types;
  for (const auto& f : m_Frames) {
    const auto* b = reinterpret_cast<const unsigned char*>(f.data());
    // A frame too short to hold a type is listed as 0, which keeps the positions in step with
    // received.
    types.push_back(f.size() >= 4 ? static_cast<unsigned short>(b[2] | (b[3] << 8)) : 0);
  }
  return types;
}

std::size_t TestPeer::receivedCount() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_Frames.size();
}
