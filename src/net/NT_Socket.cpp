/*
 * Runs one TCP connection on two threads. The constructor starts a receive thread that sleeps
 * until Connect_To raises m_Connected, then polls, reads and hands the bytes to m_Receiver, whose
 * hook clears the pending flags that Send_Packet sets. Sending happens on the caller's thread:
 * track, scramble, then write the whole frame. The threads share atomics and the packet buffer,
 * whose change notification also serves as the wake-up for connecting and stopping.
 */
#include "net/NT_Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "base/Game_Log.h"

namespace {

// Short enough that a cleared run flag is noticed quickly even without a
// wake-up; every wait is also woken explicitly.
constexpr int kPollMs = 100;
constexpr auto kIdleWait = std::chrono::milliseconds(500);
// Bounds one wait for queue room; when it expires the loop simply tries Cut again, so a missed
// wake-up only costs this long.
constexpr auto kRoomWait = std::chrono::milliseconds(100);
constexpr auto kErrorBackoff = std::chrono::milliseconds(50);
constexpr int kSendStallMs = 5000;
constexpr int kMaxType = 130;

// Responses and server orders that say nothing about a pending request.
constexpr int kIgnoredTypes[] = {11, 12, 13, 14, 23, 28, 44, 49, 62, 63, 108, 110, 115, 116};

// Request and response of each tracked pair, in flag order.
constexpr int kPairs[NT_Socket::kPairCount][2] = {
    {3, 4},   {9, 10},  {17, 18}, {19, 20}, {21, 22}, {24, 25}, {26, 27}, {29, 30}, {31, 32},
    {33, 34}, {52, 53}, {54, 55}, {56, 57}, {58, 59}, {60, 61}, {64, 65}, {66, 67}, {68, 69},
    {70, 71}, {74, 75}, {76, 77}, {78, 79}, {80, 81}, {82, 83}, {84, 85}, {88, 89}, {90, 91},
    {92, 93}, {40, 41}, {42, 43}, {45, 46}, {47, 48}, {50, 51}, {94, 95}, {96, 97},
};

// Lookup by message type. Both types of a pair hold the pair's index, so 9 and 10 both give 1; a
// type in no pair, such as 5, keeps -1.
struct Type_Table {
  std::array<signed char, kMaxType + 1> flag{};
  std::array<bool, kMaxType + 1> ignored{};
  constexpr Type_Table() {
    for (auto& f : flag) f = -1;
    for (int t : kIgnoredTypes) ignored[static_cast<std::size_t>(t)] = true;
    for (int i = 0; i < NT_Socket::kPairCount; ++i) {
      flag[static_cast<std::size_t>(kPairs[i][0])] = static_cast<signed char>(i);
      flag[static_cast<std::size_t>(kPairs[i][1])] = static_cast<signed char>(i);
    }
  }
};
// Built at compile time, so a listed type above kMaxType stops the build instead of writing past
// the arrays.
constexpr Type_Table kTypes;

}  // namespace

// The queue and m_Run must be ready before pthread_create, because Process uses them at once. If
// the thread fails to start, the nonzero m_Thread_Result makes the destructor skip the join.
NT_Socket::NT_Socket() : m_Receiver(m_Packet_Buffer, &NT_Socket::On_Frame, this) {
  m_Packet_Buffer.Init_NT_Packet_Buffer(NT_Packet_Buffer::kDefaultCapacity);
  m_Run.store(1);
  m_Thread_Result = pthread_create(&m_Thread, nullptr, &NT_Socket::do_Socket, this);
  if (m_Thread_Result != 0) g_Log("NT_Socket: receive thread not started (%d)", m_Thread_Result);
}

// m_Run is cleared first so that a woken thread sees the stop and takes the end of stream for our
// own shutdown.
NT_Socket::~NT_Socket() {
  m_Run.store(0);
  const int fd = m_Socket.load();
  // Shut down first so a blocked poll wakes; the handle is closed only after
  // the thread is gone, so it can never read a reused descriptor.
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
  // Covers a thread asleep in Wait_Change, which the socket shutdown does not wake.
  m_Packet_Buffer.Notify_Change();
  if (m_Thread_Result == 0) pthread_join(m_Thread, nullptr);
  if (fd >= 0) ::close(fd);
  m_Socket.store(-1);
}

void* NT_Socket::do_Socket(void* self) {
  static_cast<NT_Socket*>(self)->Process();
  return nullptr;
}

int NT_Socket::Pair_Flag(int type) {
  if (type < 0 || type > kMaxType) return -1;
  if (kTypes.ignored[static_cast<std::size_t>(type)]) return -1;
  return kTypes.flag[static_cast<std::size_t>(type)];
}

// A type outside the table is not ignored: sending 200 raises m_Delay although no pair flag stands
// for it.
bool NT_Socket::Is_Ignored_Type(int type) {
  return type >= 0 && type <= kMaxType && kTypes.ignored[static_cast<std::size_t>(type)];
}

bool NT_Socket::Get_Pending(int flag) const { return flag >= 0 && flag < kPairCount && m_Pending[flag].load() != 0; }

int NT_Socket::Connect_To(const char* address, int port) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  if (address == nullptr || ::inet_pton(AF_INET, address, &sa.sin_addr) != 1) {
    g_Log("NT_Socket: not an IPv4 address: %s", address != nullptr ? address : "(null)");
    return 1;
  }
  if (port < 0 || port > 65535) {
    g_Log("NT_Socket: bad port %d", port);
    return 1;
  }
  sa.sin_port = htons(static_cast<uint16_t>(port));

  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    g_Log("NT_Socket: socket() failed: %s", std::strerror(errno));
    return 1;
  }
  int expected = -1;
  // Claims the slot atomically: of two concurrent callers only one replaces -1, and the other
  // closes its own descriptor.
  if (!m_Socket.compare_exchange_strong(expected, fd)) {
    g_Log("NT_Socket: Connect_To on a connection that already has a socket");
    ::close(fd);
    return 1;
  }
  auto fail = [&](const char* why, int err) {
    g_Log("NT_Socket: connect to %s:%d failed: %s", address, port, err != 0 ? std::strerror(err) : why);
    // Cleared before the close, so m_Socket never names a descriptor number the system may already
    // have reused.
    m_Socket.store(-1);
    ::close(fd);
    return 1;
  };

  // Set before connect so that the poll below bounds the wait. The mode stays on, which is why
  // Write_All and Process must handle EAGAIN.
  const int flags = ::fcntl(fd, F_GETFL, 0);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  // Small frames must not wait for Nagle's algorithm.
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  ::connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);

  pollfd pfd{fd, POLLIN | POLLOUT, 0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
  int ready = 0;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The deadline is fixed, so a signal after 3000 ms leaves about 2000 ms for the retry. The
    // clamp matters because a negative timeout makes poll wait forever.
    ready = ::poll(&pfd, 1, static_cast<int>(left.count() > 0 ? left.count() : 0));
    if (ready < 0 && errno == EINTR) continue;
    break;
  }
  if (ready <= 0 || (pfd.revents & POLLOUT) == 0) return fail("no answer within 5 seconds", 0);

  int err = 0;
  socklen_t len = sizeof err;
  // A refused connection also polls as writable; its error is found here.
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
  if (err != 0) return fail("", err);

  // Raised after m_Socket is set, because Process loads the descriptor as soon as it sees this
  // flag.
  m_Connected.store(1);
  m_Packet_Buffer.Notify_Change();  // the receive thread waits for this
  return 0;
}

void NT_Socket::CHK_NT_Delay(int type, unsigned char sending) {
  if (Is_Ignored_Type(type)) return;
  // Both threads track; under the lock a send cannot slip in between the
  // receive side's recount and its store and be lost.
  std::lock_guard<std::mutex> lock(g_NT_Packet_Buffer_Mutex);
  CHK_NT_Delay_Locked(type, sending);
}

// Flags are not counters: two sends of 9 are settled by one 10. With 9 and 17 pending, 10 clears
// flag 1 but flag 2 keeps m_Delay at 1 until 18 arrives. An untracked incoming type also triggers
// the recount, so it can clear a delay raised by an untracked send.
void NT_Socket::CHK_NT_Delay_Locked(int type, unsigned char sending) {
  if (Is_Ignored_Type(type)) return;
  const int flag = Pair_Flag(type);
  if (flag >= 0) m_Pending[flag].store(sending != 0 ? 1 : 0);
  if (sending != 0) {
    m_Delay.store(1);
    return;
  }
  uint8_t any = 0;
  for (const auto& pending : m_Pending) any |= pending.load();
  m_Delay.store(any != 0 ? 1 : 0);
}

// The receiver calls this inside its batch's lock.
void NT_Socket::On_Frame(void* self, int type) { static_cast<NT_Socket*>(self)->CHK_NT_Delay_Locked(type, 0); }

void NT_Socket::Set_PW_Seed(PN_Packet& p) {
  // ReadData copies nothing when too few bytes remain, so without this test an uninitialised seed
  // would be installed.
  if (p.Get_Remaining() < NT_KEY_SIZE) {
    g_Log("NT_Socket: key message too short (%d bytes left), scrambling not started", p.Get_Remaining());
    return;
  }
  uint8_t seed[NT_KEY_SIZE];
  p.ReadData(seed, NT_KEY_SIZE);
  Set_PW_Seed(seed);
}

// Both directions start from the same seed, then roll their own keys separately.
void NT_Socket::Set_PW_Seed(const uint8_t (&seed)[NT_KEY_SIZE]) {
  std::memcpy(m_Send_Key, seed, NT_KEY_SIZE);
  m_Send_Scramble = 1;
  m_Receiver.Set_Seed(seed);
}

bool NT_Socket::Write_All(int fd, const char* bytes, int size) {
  int done = 0;
  while (done < size) {
    const ssize_t n = ::send(fd, bytes + done, static_cast<std::size_t>(size - done), MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<int>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd pfd{fd, POLLOUT, 0};
      // The limit restarts with each wait, so a slow peer that keeps taking bytes can stretch the
      // whole send beyond it.
      int ready = ::poll(&pfd, 1, kSendStallMs);
      if (ready < 0 && errno == EINTR) continue;
      // Poll also returns for a failed socket; the next send then reports the actual error.
      if (ready > 0) continue;
      g_Log("NT_Socket: send stalled for %d ms after %d of %d bytes", kSendStallMs, done, size);
      return false;
    }
    g_Log("NT_Socket: send failed after %d of %d bytes: %s", done, size, n < 0 ? std::strerror(errno) : "no progress");
    return false;
  }
  return true;
}

int NT_Socket::Send_Packet(PN_Packet& p) {
  if (m_Connected.load() == 0) return -1;
  const int fd = m_Socket.load();
  if (fd < 0) return -1;
  if (p.Get_Length() > PN_Packet::kMaxPayload) {
    // Only a hand-made header can claim this; it would read past the frame.
    g_Log("NT_Socket: refusing to send a frame with payload length %d", p.Get_Length());
    return -1;
  }
  // Tracked before the write, since the reply could otherwise be handled first and the flag would
  // then stay set. It also has to precede scrambling, which changes the type field.
  CHK_NT_Delay(p.Get_Type(), 1);
  const int size = p.Get_Frame_Size();
  if (m_Send_Scramble != 0) NT_Scramble_Frame(p.Get_Buffer(), m_Send_Key);
  return Write_All(fd, p.Get_Buffer(), size) ? size : -1;
}

// Leaves m_Socket in place: the destructor closes it, and until then Connect_To on this object
// returns 1.
void NT_Socket::Mark_Closed() {
  // The report first: whoever sees the connection gone also finds it reported.
  m_DisConnected.store(1);
  m_Connected.store(0);
}

NT_Socket::Wait_Result NT_Socket::Wait_Readable(int fd) {
  pollfd pfd{fd, POLLIN, 0};
  const int ready = ::poll(&pfd, 1, kPollMs);
  // Tested before the poll result, so readiness caused by our own shutdown is not taken for data.
  // A failed poll counts as a timeout and is retried.
  if (m_Run.load() == 0) return Wait_Result::STOP;
  if (ready > 0) return Wait_Result::READABLE;
  return Wait_Result::TIMEOUT;
}

void NT_Socket::Process() {
  bool error_logged = false;
  while (m_Run.load() != 0) {
    if (m_Connected.load() == 0) {
      // No socket yet: sleep until Connect_To or the destructor wakes us.
      m_Packet_Buffer.Wait_Change(kIdleWait, [this] { return m_Run.load() == 0 || m_Connected.load() != 0; });
      continue;
    }
    const int fd = m_Socket.load();

    // Checked before every read: with a full accumulation buffer recv would be asked for 0 bytes,
    // and its result of 0 would look like a closing.
    const int waiting = m_Receiver.Get_Waiting_Frame_Size();
    if (waiting > 0) {
      // The queue is full: leave the socket unread until the main thread
      // has made room, so no frame is lost.
      m_Packet_Buffer.Wait_Change(
          kRoomWait, [this, waiting] { return m_Run.load() == 0 || m_Packet_Buffer.Get_Free_Space() >= waiting; });
      if (m_Run.load() == 0) break;
      if (m_Receiver.Cut() == NT_Receiver::Status::PROTOCOL_ERROR) {
        Mark_Closed();
        ::shutdown(fd, SHUT_RDWR);
        break;
      }
      continue;
    }

    const Wait_Result w = Wait_Readable(fd);
    if (w == Wait_Result::STOP) break;
    if (w == Wait_Result::TIMEOUT) continue;

    const int room = m_Receiver.Get_Free_Size();
    const ssize_t n = ::recv(fd, m_Receiver.Get_Free(), static_cast<std::size_t>(room), 0);
    if (n == 0) {
      if (m_Run.load() == 0) break;  // our own shutdown, not the server's
      g_Log("NT_Socket: the server closed the connection");
      Mark_Closed();
      break;
    }
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
      if (!error_logged) g_Log("NT_Socket: read failed: %s", std::strerror(errno));
      error_logged = true;
      // A lasting error can make poll return at once, so this pause keeps the loop from spinning;
      // error_logged limits the log to one line until a read succeeds.
      m_Packet_Buffer.Wait_Change(kErrorBackoff, [this] { return m_Run.load() == 0; });
      continue;
    }
    error_logged = false;
    // The other two results need no branch, because the next pass asks for a waiting frame before
    // it reads.
    if (m_Receiver.Commit(static_cast<int>(n)) == NT_Receiver::Status::PROTOCOL_ERROR) {
      Mark_Closed();
      ::shutdown(fd, SHUT_RDWR);
      break;
    }
  }
}
