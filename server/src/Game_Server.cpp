/*
 * Runs the network side on one thread: a poll loop that accepts connections, cuts incoming bytes
 * into frames, hands them to Game_Logic and writes the answers. Start opens the database and the
 * listening socket and starts the thread; Stop joins it and then cleans up on the caller's thread.
 * Connections, the online map and the database belong to the loop while it runs, and other threads
 * reach it through the report queue, the stop flag and the eventfd that wakes poll. Close only
 * marks a connection, and Sweep erases it at the end of a turn, so pointers stay valid during the
 * turn.
 */
#include "Game_Server.h"

#include "Ox_Game.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sodium.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "Game_Connection.h"
#include "base/Game_Log.h"
#include "net/Packet_Types.h"
#include "net/messages/Common_Codecs.h"

namespace {

constexpr int kListenBacklog = 256;
constexpr int kTickMs = 20;            // the tick while rooms run (question times, bots)
constexpr int kIdleTickMs = 250;       // the tick without rooms: the idle rule, admin polls
constexpr double kFlushSeconds = 2.0;  // a closing connection gets this long to take its last frames
// Bounds the memory used when reports arrive faster than the loop stores them; beyond it new ones
// are dropped.
constexpr std::size_t kReportQueueMax = 10000;
// Bytes left after these reads are not lost: poll reports the socket as readable again on the next
// turn.
constexpr int kReadsPerWake = 8;
constexpr double kReportPruneSeconds = 3600;
constexpr double kAcceptPauseSeconds = 0.5;  // out of descriptors: no accept for this long
constexpr int kBusyTimeoutMs = 250;          // fairness: one busy client cannot starve the loop

// inet_pton resolves no names, so "localhost" is translated by hand and any other host name is
// refused.
bool parse_ipv4(const std::string& host, in_addr& out) {
  const std::string h = host == "localhost" ? std::string("127.0.0.1") : host;
  return inet_pton(AF_INET, h.c_str(), &out) == 1;
}

}  // namespace

Game_Server::Game_Server(Server_Config config) : m_Config(std::move(config)) {}

Game_Server::~Game_Server() { Stop(); }

double Game_Server::Steady_Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool Game_Server::Start(const std::string& db_path, const std::string& bind_host, int port) {
  // A thread that ended by itself after a poll error is still joinable, so Stop must be called
  // before another Start.
  if (m_Thread.joinable()) return false;
  if (sodium_init() < 0) {
    g_Log("game server: libsodium cannot start");
    return false;
  }
  in_addr addr{};
  if (!parse_ipv4(bind_host, addr)) {
    g_Log("game server: bind address '%s' is not a dotted IPv4 address", bind_host.c_str());
    return false;
  }
  if (port < 0 || port > 65535) {
    g_Log("game server: port %d out of range", port);
    return false;
  }
  // Short: the loop serves everyone, so a held lock must not stall it for
  // long; the admin command line's writes take far less.
  if (!m_Db.Open(db_path, kBusyTimeoutMs)) return false;
  m_Logic = std::make_unique<Game_Logic>(m_Config, m_Db, *this);
  m_Logic->Set_Outbox((std::filesystem::path(db_path).parent_path() / "outbox").string());
  // Must happen before the thread starts, as the loop uses the rooms from its first tick.
  if (m_Room_Clock) m_Logic->Set_Room_Clock(m_Room_Clock, m_Room_Seed);

  m_Listen = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr = addr;
  sa.sin_port = htons(static_cast<uint16_t>(port));
  socklen_t len = sizeof sa;
  int one = 1;
  // Lets a restarted server bind its port while old connections are still in TIME_WAIT.
  if (m_Listen >= 0) ::setsockopt(m_Listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (m_Listen < 0 || ::bind(m_Listen, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
      ::listen(m_Listen, kListenBacklog) != 0 || ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
    g_Log("game server: cannot listen on %s:%d: %s", bind_host.c_str(), port, std::strerror(errno));
    if (m_Listen >= 0) ::close(m_Listen);
    m_Listen = -1;
    m_Db.Close();
    return false;
  }
  // Read back from the socket, because with port 0 the system picks a free one.
  m_Port = ntohs(sa.sin_port);
  m_Wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (m_Wake < 0) {
    g_Log("game server: eventfd: %s", std::strerror(errno));
    ::close(m_Listen);
    m_Listen = -1;
    m_Db.Close();
    return false;
  }
  // The pool gets the eventfd as well, so that finished work can wake the loop out of poll.
  m_Pool = std::make_unique<Hash_Pool>(m_Config.hash_threads, m_Wake);
  m_Stop.store(false);
  // Admin commands queued while no server ran are applied right away.
  m_Next_Admin_Poll = 0;
  m_Next_Report_Prune = 0;
  // Started last: everything the loop touches must be set up before this line.
  m_Thread = std::thread([this] { Run(); });
  g_Log("game server: listening on %s:%d", bind_host.c_str(), m_Port);
  return true;
}

void Game_Server::Stop() {
  if (!m_Thread.joinable()) return;
  // Set before the wake-up is written, so the woken loop sees the flag and does not go back to
  // sleep.
  m_Stop.store(true);
  const uint64_t one = 1;
  (void)!::write(m_Wake, &one, sizeof one);
  m_Thread.join();
  // Stopped before the connections are cleared. Follow-ups run only from Run_Finished in the loop,
  // so none can run any more.
  m_Pool->Stop();
  // The loop has ended, so calling the logic from this thread is not a race. It needs m_Logic and
  // an open database, which is why both go last.
  for (auto& [id, c] : m_Connections) m_Logic->On_Disconnect(*c);
  m_Connections.clear();
  m_Per_Address.clear();
  m_Online.clear();
  m_Online_Count.store(0);
  // Takes the reports that came in after the loop's last turn, while the database is still open.
  Store_Reports();
  ::close(m_Listen);
  ::close(m_Wake);
  m_Listen = m_Wake = -1;
  m_Pool.reset();
  m_Logic.reset();
  m_Db.Close();
  g_Log("game server: stopped");
}

// May be called from other threads: it only queues the report under the mutex and wakes the loop,
// which does the database write.
void Game_Server::Post_Report(std::string path, Params params) {
  {
    std::lock_guard<std::mutex> lock(m_Report_Mutex);
    if (m_Reports.size() >= kReportQueueMax) {
      g_Log_Limited("game server: report queue full; report of %s dropped", path.c_str());
      return;
    }
    m_Reports.emplace_back(std::move(path), std::move(params));
  }
  if (m_Wake >= 0) {
    const uint64_t one = 1;
    (void)!::write(m_Wake, &one, sizeof one);
  }
}

void Game_Server::Store_Reports() {
  std::deque<std::pair<std::string, Params>> batch;
  {
    std::lock_guard<std::mutex> lock(m_Report_Mutex);
    // Swapping keeps the lock short, so posting threads do not wait for the database writes below.
    batch.swap(m_Reports);
  }
  if (batch.empty()) return;
  const double now = Game_Logic::Now();
  for (const auto& [path, params] : batch) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : params) j[k] = v;
    // With the replace handler, text that is not valid UTF-8 gets replacement characters; the
    // default handler would throw and end the loop's thread.
    const std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (m_Db.Add_Report(path, text, now) != Db_Result::Ok)
      g_Log_Limited("game server: report of %s not stored", path.c_str());
  }
}

// ---- the loop ----

void Game_Server::Run() {
  std::vector<pollfd> fds;
  std::vector<Game_Connection*> order;
  double next_tick = 0;
  double last_tick = 0;
  while (!m_Stop.load()) {
    fds.clear();
    order.clear();
    // poll skips entries with a negative descriptor, which pauses accepting without moving the
    // other entries.
    fds.push_back({Steady_Now() < m_Accept_Resume ? -1 : m_Listen, POLLIN, 0});
    fds.push_back({m_Wake, POLLIN, 0});
    for (auto& [id, c] : m_Connections) {
      // Closing connections are still drained; a waiting one is not read
      // (its bytes stay in the socket), only watched for the peer hanging up.
      short ev = c->waiting ? POLLRDHUP : POLLIN;
      if (c->Has_Output()) ev |= POLLOUT;
      fds.push_back({c->fd, ev, 0});
      // Filled in step with fds: order[i] belongs to fds[i + 2], after the listening socket and
      // the eventfd.
      order.push_back(c.get());
    }
    // Without rooms nothing is due within a few milliseconds: an idle server
    // wakes four times a second instead of fifty.
    // The first tick (the start's clean-ups) runs at once.
    const int tick_ms = next_tick == 0 ? 0 : m_Logic->Has_Timers() ? kTickMs : kIdleTickMs;
    const int n = ::poll(fds.data(), fds.size(), tick_ms);
    // An interrupted poll is no error; the turn goes on without events, so ticks still run.
    if (n < 0 && errno != EINTR) {
      g_Log("game server: poll: %s", std::strerror(errno));
      break;
    }
    const double now = Steady_Now();
    if (n > 0) {
      // Reading resets the eventfd's counter; otherwise poll would return at once on every turn.
      if (fds[1].revents & POLLIN) {
        uint64_t v = 0;
        (void)!::read(m_Wake, &v, sizeof v);
      }
      for (std::size_t i = 0; i < order.size(); ++i) {
        const short re = fds[i + 2].revents;
        Game_Connection& c = *order[i];
        // Nothing is read while a slow step runs, so a hang-up has to be noticed from the poll
        // flags.
        if (c.waiting && (re & (POLLRDHUP | POLLHUP | POLLERR))) Close(c, "hung up while waiting", false);
        if ((re & (POLLIN | POLLHUP | POLLERR)) && !c.waiting) Read(c, now);
        if ((re & POLLOUT) && c.fd >= 0) Write(c);
      }
      if (fds[0].revents & POLLIN) Accept(now);
    }
    // Follow-ups run here, on the loop's thread, so they can use connections and the database
    // without locks.
    m_Pool->Run_Finished([this](uint64_t id) {
      auto it = m_Connections.find(id);
      return it != m_Connections.end() && !it->second->closing;
    });
    // A room opened while the loop slept long: its first tick is not late.
    if (m_Logic->Has_Timers()) next_tick = std::min(next_tick, last_tick + kTickMs / 1000.0);
    if (now >= next_tick) {
      Tick(now);
      last_tick = now;
      next_tick = now + (m_Logic->Has_Timers() ? kTickMs : kIdleTickMs) / 1000.0;
    }
    Store_Reports();
    // Last in the turn, because erasing a connection earlier would leave dangling pointers in
    // order and in running handlers.
    Sweep(now);
  }
}

void Game_Server::Accept(double now) {
  // At most 64 per turn, so a rush of new connections does not hold up the existing ones; the rest
  // wait in the backlog.
  for (int i = 0; i < 64; ++i) {
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    const int fd = ::accept4(m_Listen, reinterpret_cast<sockaddr*>(&sa), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      const int e = errno;
      if (e == EMFILE || e == ENFILE || e == ENOBUFS || e == ENOMEM) {
        // The pending connection stays in the backlog; polling for it now would spin.
        m_Accept_Resume = now + kAcceptPauseSeconds;
        g_Log_Limited("game server: accept: %s; new connections wait", std::strerror(e));
      } else if (e != EAGAIN && e != EWOULDBLOCK && e != EINTR && e != ECONNABORTED) {
        g_Log_Limited("game server: accept: %s", std::strerror(e));
      }
      return;
    }
    // Checked after accept, since the address is only known then; a refused client is closed
    // without a frame.
    if (!Has_Room(sa.sin_addr.s_addr)) {
      ::close(fd);
      continue;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto c = std::make_unique<Game_Connection>(fd, m_Next_Id++, now);
    c->address = sa.sin_addr.s_addr;
    c->login_deadline = now + m_Config.login_deadline_seconds;
    // Given back in Sweep and not in Close, so a connection that is still flushing counts against
    // its address.
    ++m_Per_Address[c->address];
    char text[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &sa.sin_addr, text, sizeof text);
    c->peer = std::string(text) + ":" + std::to_string(ntohs(sa.sin_port));
    g_Log_Limited("game server: connection %llu from %s", cid(*c), c->peer.c_str());

    // The key seed goes out plain; both keys start from it.
    Msg_SC_Connect key;
    key.m_Key_Flag = 1;
    randombytes_buf(key.m_Seed, sizeof key.m_Seed);
    // The receiver needs the seed before the client can answer, as what arrives is decoded with
    // it.
    c->receiver->Set_Seed(key.m_Seed);
    PN_Packet hello;
    key.Encode(hello);
    // Queued while send_scramble is still off. Turning it on first would scramble the very frame
    // that carries the key.
    c->Queue_Frame(hello, static_cast<std::size_t>(m_Config.output_limit_bytes));
    std::memcpy(c->send_key, key.m_Seed, NT_KEY_SIZE);
    c->send_scramble = true;
    sodium_memzero(&key, sizeof key);
    // The reference stays valid after the move, because only the unique_ptr moves and not the
    // connection itself.
    Game_Connection& ref = *c;
    m_Connections.emplace(c->id, std::move(c));
    Write(ref);
  }
}

bool Game_Server::Has_Room(uint32_t address) {
  // Closing connections count too until Sweep erases them, as they still hold a descriptor.
  if (static_cast<int>(m_Connections.size()) >= m_Config.max_connections) {
    g_Log_Limited("game server: %d connections open; a new one is refused", m_Config.max_connections);
    return false;
  }
  auto it = m_Per_Address.find(address);
  if (it != m_Per_Address.end() && it->second >= m_Config.max_connections_per_address) {
    char text[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &address, text, sizeof text);
    g_Log_Limited("game server: %s holds %d connections; a new one is refused", text, it->second);
    return false;
  }
  return true;
}

void Game_Server::Read(Game_Connection& c, double now) {
  for (int round = 0; round < kReadsPerWake && c.fd >= 0; ++round) {
    if (c.closing) {
      // Only drained, so the last frames are not cut off by a reset.
      char sink[4096];
      const ssize_t n = ::recv(c.fd, sink, sizeof sink, 0);
      if (n > 0) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
      // Makes the next Sweep erase the connection instead of waiting out the flush time.
      c.close_deadline = 0;  // end of stream or error: nothing more to wait for
      return;
    }
    const int room = c.receiver->Get_Free_Size();
    if (room <= 0) {
      // Cannot happen while the queue is drained (a whole frame is always cut),
      // but a read of 0 bytes would look like the end of the stream.
      Resume(c);
      return;
    }
    const ssize_t n = ::recv(c.fd, c.receiver->Get_Free(), static_cast<std::size_t>(room), 0);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
      g_Log_Limited("game server: connection %llu: read: %s", cid(c), std::strerror(errno));
      Close(c, "read error", false);
      return;
    }
    if (n == 0) {
      Close(c, "closed by the client", false);
      return;
    }
    if (c.receiver->Commit(static_cast<int>(n)) == NT_Receiver::Status::PROTOCOL_ERROR) {
      Close(c, "frame longer than 8188 payload bytes", false);
      return;
    }
    // The queue is empty before a read, so a frame in it now is a whole one that just arrived.
    if (c.queue.Get_Used_Length() > 0) {
      // Only a whole frame counts as a sign of life, so a client that trickles single bytes still
      // runs into the idle limit.
      c.last_receive = now;
      c.alive_check_sent = false;
    }
    Resume(c);
    if (c.closing || c.waiting) return;
  }
}

void Game_Server::Resume(Game_Connection& c) {
  // Alternates between handling queued frames and cutting more from the receiver until both run
  // dry. Stopping earlier would leave whole frames lying there until the client happened to send
  // again. A slow step also ends the loop, and its follow-up calls Resume again.
  for (;;) {
    Dispatch(c);
    if (c.closing || c.waiting) return;
    // Frames that did not fit the queue wait in the receiver.
    if (c.receiver->Cut() == NT_Receiver::Status::PROTOCOL_ERROR) {
      Close(c, "frame longer than 8188 payload bytes", false);
      return;
    }
    if (c.queue.Get_Used_Length() == 0) return;
  }
}

void Game_Server::Apply(Game_Connection& c, Handle_Result r) {
  switch (r) {
    case Handle_Result::Ok: break;
    case Handle_Result::Bad_Input: Close(c, "malformed message", false); break;
    case Handle_Result::Db_Error:
      // A handler may fail inside a transaction. It is ended first, because Close runs
      // On_Disconnect, which uses the database again.
      m_Db.Rollback();
      Close(c, "database error", false);
      break;
  }
}

void Game_Server::Run_Slow(Game_Connection& c, std::function<void()> work,
                           std::function<Handle_Result(Game_Connection&)> done) {
  // Stops Dispatch and reading for this connection, so its later messages are handled in order
  // after the follow-up. Other connections go on as usual.
  c.waiting = true;
  ++m_Slow_Per_Address[c.address];
  // The id is captured instead of a reference, because the connection may be erased before the
  // work is done.
  const uint64_t id = c.id;
  m_Pool->Submit(id, std::move(work), [this, id, done = std::move(done)] {
    // Only called while the connection is there (Run_Finished checks); when
    // it closed first, Close counted the step as ended.
    Game_Connection& conn = *m_Connections.at(id);
    // Cleared before done runs, because done may start another slow step that sets it again; the
    // check after Apply then leaves the frames alone.
    conn.waiting = false;
    Slow_Ended(conn.address);
    Apply(conn, done(conn));
    if (!conn.closing && !conn.waiting) Resume(conn);
  });
}

int Game_Server::Slow_From(uint32_t address) const {
  auto it = m_Slow_Per_Address.find(address);
  return it == m_Slow_Per_Address.end() ? 0 : it->second;
}

void Game_Server::Slow_Ended(uint32_t address) {
  auto it = m_Slow_Per_Address.find(address);
  // Entries that reach zero are erased, so the map holds only addresses with steps in progress.
  if (it != m_Slow_Per_Address.end() && --it->second <= 0) m_Slow_Per_Address.erase(it);
}

void Game_Server::Dispatch(Game_Connection& c) {
  NT_Packet_Buffer& q = c.queue;
  while (!c.closing && !c.waiting && q.Get_Used_Length() > 0) {
    PN_Packet p;
    // Copied out and removed before the handler runs, so the queue already stands at the next
    // frame if the handler closes the connection or starts a slow step.
    p.CopyToBuffer(q.Get_Buffer_Current(), q.Get_Buffer_PacketSize_Current());
    q.Operation(NT_Packet_Buffer::OP_REMOVE, &p);
    c.first_frame = true;
    Apply(c, m_Logic->Handle(c, p));
  }
}

void Game_Server::Write(Game_Connection& c) {
  while (c.Has_Output()) {
    // MSG_NOSIGNAL turns a broken pipe into an error code; the default SIGPIPE would end the
    // process.
    const ssize_t n =
        ::send(c.fd, c.out.data() + c.out_offset, c.out.size() - c.out_offset, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      // A partial send only moves the offset. When the socket is full the rest stays, and Run asks
      // poll for POLLOUT until it is gone.
      c.out_offset += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (!c.closing) g_Log_Limited("game server: connection %llu: write: %s", cid(c), std::strerror(errno));
    // Emptied before Close, so that nothing tries to write to the broken socket again.
    c.out.clear();
    c.out_offset = 0;
    if (!c.closing) Close(c, "write error", false);
    c.close_deadline = 0;
    return;
  }
  c.out.clear();
  c.out_offset = 0;
  // All last frames are handed over, so the sending side is shut. The client sees the end of the
  // stream, and Read drains what it still sends.
  if (c.closing && !c.write_shut) {
    ::shutdown(c.fd, SHUT_WR);
    c.write_shut = true;
  }
}

void Game_Server::Send(Game_Connection& c, PN_Packet& p) {
  // Nothing can be delivered once the sending side is shut or the connection is due for erasing.
  if (c.closing && (c.write_shut || c.close_deadline == 0)) return;
  if (!c.Queue_Frame(p, static_cast<std::size_t>(m_Config.output_limit_bytes))) {
    g_Log_Limited("game server: connection %llu: output buffer over %d bytes (client not reading)", cid(c),
                  m_Config.output_limit_bytes);
    c.out.clear();
    c.out_offset = 0;
    Close(c, "output overflow", false);
    return;
  }
  Write(c);
}

// With flush, queued frames get kFlushSeconds to leave; without it they are dropped and the next
// Sweep erases the connection. A second call does nothing, so the first reason and deadline stand.
void Game_Server::Close(Game_Connection& c, const char* why, bool flush) {
  if (c.closing) return;
  g_Log_Limited("game server: connection %llu closing: %s", cid(c), why);
  // Set before On_Disconnect, whose notices can close other connections; the flag ends any call
  // that comes back to this one.
  c.closing = true;
  if (c.waiting) {
    // A slow step still queued is dropped before it runs, one running has its follow-up dropped.
    m_Pool->Cancel(c.id);
    Slow_Ended(c.address);
  }
  c.waiting = false;  // the socket is drained again
  m_Logic->On_Disconnect(c);
  if (!flush) {
    c.out.clear();
    c.out_offset = 0;
    c.close_deadline = 0;
    return;
  }
  c.close_deadline = Steady_Now() + kFlushSeconds;
  if (!c.Has_Output()) {
    ::shutdown(c.fd, SHUT_WR);
    c.write_shut = true;
  }
}

Game_Connection* Game_Server::Online(int player_index) {
  auto it = m_Online.find(player_index);
  return it == m_Online.end() ? nullptr : it->second;
}

std::vector<int> Game_Server::Online_Players(std::size_t max) const {
  std::vector<int> out;
  for (const auto& [index, c] : m_Online) {
    if (out.size() >= max) break;
    if (!c->closing) out.push_back(index);
  }
  return out;
}

void Game_Server::Set_Logged_In(Game_Connection& c, int player_index) {
  if (c.player_index >= 0) {
    auto it = m_Online.find(c.player_index);
    // Erased only if the entry is still this connection's; another one may have taken over the
    // player's place since.
    if (it != m_Online.end() && it->second == &c) m_Online.erase(it);
  }
  c.player_index = player_index;
  if (player_index >= 0) {
    m_Online[player_index] = &c;
    // Zero switches the login limit off in Tick.
    c.login_deadline = 0;
  }
  // An atomic copy of the size, so that it can be read without touching the map, which belongs to
  // the loop.
  m_Online_Count.store(static_cast<int>(m_Online.size()));
}

void Game_Server::Tick(double now) {
  // Close and Send can run inside this loop because neither erases from m_Connections.
  for (auto& [id, cp] : m_Connections) {
    Game_Connection& c = *cp;
    if (c.closing) continue;
    const double quiet = now - c.last_receive;
    if (quiet >= m_Config.idle_close_seconds) {
      Close(c, "silent too long", false);
    } else if (c.login_deadline > 0 && now >= c.login_deadline) {
      Close(c, "not logged in in time", false);
    } else if (c.first_frame && !c.alive_check_sent && quiet >= m_Config.alive_check_seconds) {
      // One check per silence: Read clears the flag when a whole frame arrives. With a check at 30
      // s and a close at 90 s, a silent client is asked once and closed 60 s later.
      c.alive_check_sent = true;
      PN_Packet check;
      Msg_SC_Alive_Check{}.Encode(check);
      Send(c, check);
    }
  }
  m_Logic->Tick();
  if (now >= m_Next_Admin_Poll) {
    m_Next_Admin_Poll = now + m_Config.admin_poll_seconds;
    Poll_Admin();
  }
  if (now >= m_Next_Report_Prune) {
    m_Next_Report_Prune = now + kReportPruneSeconds;
    Prune_Reports();
  }
}

void Game_Server::Prune_Reports() {
  // Wall-clock time, matching the stamps from Store_Reports. Keeping 30 days puts the limit
  // 2592000 s back.
  const double before = Game_Logic::Now() - m_Config.report_keep_days * 86400.0;
  if (m_Db.Delete_Reports_Before(before) != Db_Result::Ok) g_Log("game server: old reports not deleted");
}

void Game_Server::Poll_Admin() {
  std::vector<Admin_Command_Row> pending;
  if (m_Db.Pending_Admin_Commands(pending) != Db_Result::Ok) return;
  for (const Admin_Command_Row& cmd : pending) {
    // Claim, database changes and result share one transaction. If storing the result or the
    // commit fails, the rollback undoes the claim as well, and the command stays pending for the
    // next poll.
    if (!m_Db.Begin()) return;
    if (m_Db.Claim_Admin_Command(cmd.id, "") != Db_Result::Ok) {
      m_Db.Rollback();
      continue;
    }
    bool ok = false;
    const std::string result = m_Logic->Apply_Admin(cmd, ok);
    // A refused command, such as one for an unknown player, is committed with its message as the
    // result, so it is not tried again.
    if (m_Db.Set_Admin_Result(cmd.id, result) != Db_Result::Ok || !m_Db.Commit()) {
      m_Db.Rollback();
      continue;
    }
    g_Log("game server: admin command %d (%s): %s", cmd.id, cmd.command.c_str(), result.c_str());
  }
}

void Game_Server::Sweep(double now) {
  for (auto it = m_Connections.begin(); it != m_Connections.end();) {
    Game_Connection& c = *it->second;
    if (c.closing && (now >= c.close_deadline || c.fd < 0)) {
      g_Log_Limited("game server: connection %llu closed", cid(c));
      auto slot = m_Per_Address.find(c.address);
      if (slot != m_Per_Address.end() && --slot->second <= 0) m_Per_Address.erase(slot);
      // erase returns the next element, which keeps the iteration valid; c must not be used after
      // this.
      it = m_Connections.erase(it);
      m_Accept_Resume = 0;  // a descriptor is free again
    } else {
      ++it;
    }
  }
}
