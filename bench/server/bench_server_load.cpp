// Load of the local game server: N simulated clients on loopback create an
// account, log in, and then for a fixed time send keep-alives and lobby
// requests (counters, heart timer, profile, friend list, post list), each
// client one request every --interval-ms. Reported: messages per second
// (both directions), the 50th and 99th percentile reply latency, and dropped
// connections (the target: p99 under 5 ms, none dropped).
//
//   bench_server_load [--seconds N] [--clients N] [--interval-ms N] [--interactive-hash] [benchmark flags]
//   TRIVIORA_LOAD_SECONDS=N bench_server_load      (the CTest smoke run uses 2)
//
// The clients run on one thread over non-blocking sockets, cutting and
// descrambling with the client's own receive path (NT_Receiver). Logins use
// the cheapest password hash unless --interactive-hash asks for the real cost
// (the set-up then takes a while: two hashes per client).
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Local_Server.h"
#include "base/Game_Log.h"
#include "net/NT_Packet_Buffer.h"
#include "net/NT_Receiver.h"
#include "net/NT_Scramble.h"
#include "net/PN_Packet.h"
#include "net/Packet_Types.h"
#include "net/messages/Lobby_Codecs.h"
#include "net/messages/Post_Codecs.h"
#include "net/messages/Profile_Codecs.h"
#include "support/Temp_Dir.h"

namespace {

using Clock = std::chrono::steady_clock;
using u8 = unsigned char;

// Defaults for the load; main overwrites them from the environment and the command line before the
// benchmark runs.
double g_Seconds = 30;
int g_Clients = 200;
int g_Interval_Ms = 20;
bool g_Interactive_Hash = false;

// A client moves from Seed through Create and Login to Ready, one step per awaited reply in
// on_frame. Dead is entered from run_load, on a failed connect or a lost connection, and is never
// left. A refused login stays in Login, so the set-up then runs to its deadline.
enum class Phase { Seed, Create, Login, Ready, Dead };

// One simulated player and its connection. rx puts the frames it cuts into queue, so queue is
// declared first and outlives it; the clients are held by unique_ptr so that neither moves when
// the vector grows.
struct Sim_Client {
  int fd = -1;
  int n = 0;
  Phase phase = Phase::Seed;
  NT_Packet_Buffer queue;
  std::unique_ptr<NT_Receiver> rx;
  // The sending direction has its own copy of the seed, because the key rolls from frame to frame
  // and the two directions carry different frames.
  uint8_t send_key[NT_KEY_SIZE] = {};
  bool keyed = false;
  // Taken from the login reply and put into each keep-alive and lobby request.
  u8 key = 0;
  int player_index = 0;
  std::string out;             // bytes not yet written
  unsigned short waiting = 0;  // reply type awaited, 0 = none
  // sent_at is when the awaited request went out, next_at the earliest time for the next one.
  Clock::time_point sent_at, next_at;
  int step = 0;
};

bool connect_to(Sim_Client& c, int port) {
  c.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  int one = 1;
  ::setsockopt(c.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sa.sin_port = htons(static_cast<uint16_t>(port));
  const int rc = ::connect(c.fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  // A non-blocking connect normally reports EINPROGRESS, which counts as success here. If the
  // connection fails later, poll flags the socket and the recv in run_load finds the error.
  return rc == 0 || errno == EINPROGRESS;
}

void flush(Sim_Client& c) {
  while (!c.out.empty()) {
    // Writes what the kernel takes and keeps the rest in out, for which run_load then asks for
    // POLLOUT. MSG_NOSIGNAL matters because writing to a closed connection would otherwise raise
    // SIGPIPE and end the whole run.
    const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
    if (n <= 0) return;
    c.out.erase(0, static_cast<std::size_t>(n));
  }
}

void send(Sim_Client& c, PN_Packet& p, unsigned short reply) {
  // Scrambles the packet's own buffer, so a packet can be sent only once. Frames must join out in
  // the order they were scrambled, as the key depends on that order.
  if (c.keyed) NT_Scramble_Frame(p.Get_Buffer(), c.send_key);
  c.out.append(p.Get_Buffer(), static_cast<std::size_t>(p.Get_Frame_Size()));
  flush(c);
  // A reply type of 0, used for keep-alives, leaves the current wait and its start time alone.
  if (reply != 0) {
    c.waiting = reply;
    c.sent_at = Clock::now();
  }
}

// The lobby requests a client cycles through, with a keep-alive before each.
void send_next(Sim_Client& c, long long& sent) {
  PN_Packet alive(PT_CS_ALIVE);
  alive << c.key;
  send(c, alive, 0);
  ++sent;
  PN_Packet p;
  unsigned short reply = 0;
  // Works for each message type that has m_Key and Encode; the key must be filled in before
  // encoding.
  auto encode = [&](auto m) {
    m.m_Key = c.key;
    m.Encode(p);
  };
  // The counter moves on after use, so each client starts with the main info and repeats after
  // five requests: step 7 gives 7 % 5 = 2, the profile.
  switch (c.step++ % 5) {
    case 0:
      encode(Msg_CS_Main_Info{});
      reply = PT_SC_MAIN_INFO;
      break;
    case 1:
      p.Set_Type(PT_CS_HEART_TIME);
      p << c.key;
      reply = PT_SC_HEART_TIME;
      break;
    case 2: {
      Msg_CS_Profile profile;
      profile.m_Player_Index = c.player_index;
      encode(profile);
      reply = PT_SC_PROFILE;
      break;
    }
    case 3:
      encode(Msg_CS_Friend_List{});
      reply = PT_SC_FRIEND_LIST;
      break;
    default:
      encode(Msg_CS_Post_List{});
      reply = PT_SC_POST_LIST;
      break;
  }
  send(c, p, reply);
  ++sent;
}

// What one run yields. Messages and latencies cover the measured time only, while dropped also
// counts connections lost during the set-up.
struct Load_Result {
  long long messages = 0;
  double seconds = 0;
  std::vector<double> latencies_ms;
  int dropped = 0;
  int ready = 0;
};

// Advances a client by one received frame. A frame that does not fit the phase is counted and
// otherwise ignored, so unasked-for messages do not disturb the exchange.
void on_frame(Sim_Client& c, PN_Packet& p, bool measuring, Load_Result& res, long long& received) {
  const unsigned short type = p.Get_Type();
  ++received;
  if (c.phase == Phase::Seed && type == PT_SC_CONNECT) {
    u8 result = 0;
    int flag = 0;
    p >> result >> flag;
    uint8_t seed[NT_KEY_SIZE];
    p.ReadData(seed, NT_KEY_SIZE);
    // Both directions start from the same seed. It has to be in place before the create request,
    // the first frame this client sends, because send scrambles only once keyed is set.
    c.rx->Set_Seed(seed);
    std::memcpy(c.send_key, seed, NT_KEY_SIZE);
    c.keyed = true;
    // The client number makes the names unique: client 7 is "Load7". The login step builds the
    // same id again, so the two must be changed together.
    const std::string nick = "Load" + std::to_string(c.n);
    const std::string id = nick + "@load.example";
    PN_Packet create(PT_CS_ACCOUNT_CREATE);
    create << id.c_str() << "secret12" << nick.c_str() << static_cast<u8>(c.n % 2) << static_cast<u8>(20)
           << static_cast<u8>(1) << static_cast<u8>(1) << 0;
    c.phase = Phase::Create;
    send(c, create, PT_SC_ACCOUNT_CREATE);
    return;
  }
  if (c.phase == Phase::Create && type == PT_SC_ACCOUNT_CREATE) {
    const std::string id = "Load" + std::to_string(c.n) + "@load.example";
    // The reply's contents are not read; the login goes out either way, and its own result decides
    // whether the client becomes ready.
    PN_Packet login(PT_CS_LOGIN);
    login << static_cast<u8>(2) << static_cast<u8>(3) << id.c_str() << "secret12" << static_cast<u8>(0);
    c.phase = Phase::Login;
    send(c, login, PT_SC_LOGIN);
    return;
  }
  if (c.phase == Phase::Login && type == PT_SC_LOGIN) {
    // Starts at a value other than 0, the one that means success.
    u8 result = 255;
    p >> result >> c.key >> c.player_index;
    // Without this the client would still be waiting for the login reply, and run_load would never
    // let it send a request.
    c.waiting = 0;
    if (result == 0) {
      c.phase = Phase::Ready;
      c.next_at = Clock::now();
      ++res.ready;
    }
    return;
  }
  if (c.phase == Phase::Ready && type == c.waiting) {
    if (measuring) {
      res.latencies_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - c.sent_at).count());
    }
    c.waiting = 0;
  }
}

// Drives all clients from one thread. Each round sends the requests that are due, polls for at
// most 1 ms so that due times are noticed, and reads what has arrived. Measuring starts once every
// client has logged in and lasts the given seconds; if that does not happen by the deadline, the
// result comes back with seconds at 0.
Load_Result run_load(int port, int clients, double seconds, int interval_ms) {
  Load_Result res;
  std::vector<std::unique_ptr<Sim_Client>> sims;
  for (int i = 0; i < clients; ++i) {
    auto c = std::make_unique<Sim_Client>();
    c->n = i;
    c->queue.Init_NT_Packet_Buffer(NT_Packet_Buffer::kDefaultCapacity);
    c->rx = std::make_unique<NT_Receiver>(c->queue);
    if (!connect_to(*c, port)) c->phase = Phase::Dead;
    sims.push_back(std::move(c));
  }
  long long sent = 0, received = 0;
  const auto setup_deadline = Clock::now() + std::chrono::seconds(g_Interactive_Hash ? 600 : 60);
  Clock::time_point measure_start{}, measure_end{};
  bool measuring = false;
  std::vector<pollfd> fds(sims.size());
  // Whole milliseconds, so the spreading below rounds down: with 20 ms and 200 clients, client 57
  // starts at 20 * 57 / 200 = 5 ms, and ten clients share each millisecond.
  const auto interval = std::chrono::milliseconds(interval_ms);

  for (;;) {
    const auto now = Clock::now();
    if (!measuring && res.ready == clients) {
      measuring = true;
      measure_start = now;
      measure_end = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
      // Drops the set-up traffic from the message count.
      sent = received = 0;
      // Spread the first requests over one interval.
      for (std::size_t i = 0; i < sims.size(); ++i) sims[i]->next_at = now + interval * static_cast<int>(i) / clients;
    }
    if (measuring && now >= measure_end) break;
    if (!measuring && now >= setup_deadline) break;

    for (std::size_t i = 0; i < sims.size(); ++i) {
      Sim_Client& c = *sims[i];
      // A client has at most one request open, so a slow reply delays its next request instead of
      // piling up more.
      if (measuring && c.phase == Phase::Ready && c.waiting == 0 && now >= c.next_at) {
        send_next(c, sent);
        c.next_at += interval;
        // Adding the interval keeps a steady rate, but a late client does not catch up in a burst:
        // due at 100 ms and sent at 150, its next time is 150, not 120.
        if (c.next_at < now) c.next_at = now;
      }
      // POLLOUT is asked for only while bytes are left over; a writable socket would otherwise
      // make poll return at once each round.
      fds[i] = {c.fd, static_cast<short>(c.phase == Phase::Dead ? 0 : (POLLIN | (c.out.empty() ? 0 : POLLOUT))), 0};
    }
    ::poll(fds.data(), fds.size(), 1);
    for (std::size_t i = 0; i < sims.size(); ++i) {
      Sim_Client& c = *sims[i];
      if (c.phase == Phase::Dead) continue;
      if (fds[i].revents & POLLOUT) flush(c);
      // Hang-ups and errors go on to recv as well, which tells a closed connection from a failed
      // one.
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = ::recv(c.fd, c.rx->Get_Free(), static_cast<std::size_t>(c.rx->Get_Free_Size()), 0);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        c.phase = Phase::Dead;
        ++res.dropped;
        continue;
      }
      if (n < 0) continue;
      NT_Receiver::Status st = c.rx->Commit(static_cast<int>(n));
      // QUEUE_FULL means that complete frames may still sit in the receiver. The queue is emptied
      // and Cut called again until it no longer reports that, so they are not left until the next
      // read.
      for (;;) {
        while (c.queue.Get_Used_Length() > 0) {
          PN_Packet p;
          // The frame is copied out before it is removed from the queue, so on_frame works on its
          // own packet.
          p.CopyToBuffer(c.queue.Get_Buffer_Current(), c.queue.Get_Buffer_PacketSize_Current());
          c.queue.Operation(NT_Packet_Buffer::OP_REMOVE, &p);
          on_frame(c, p, measuring, res, received);
        }
        if (st != NT_Receiver::Status::QUEUE_FULL) break;
        st = c.rx->Cut();
      }
    }
  }
  res.messages = sent + received;
  // Uses the time that really passed, since the end is noticed only between rounds.
  res.seconds = measuring ? std::chrono::duration<double>(Clock::now() - measure_start).count() : 0;
  for (auto& c : sims)
    if (c->fd >= 0) ::close(c->fd);
  return res;
}

void BM_Server_Load(benchmark::State& state) {
  // The server logs every request; a load run would only measure stderr.
  g_Set_Log_Sink([](std::string_view) {});
  for (auto _ : state) {
    // Declared before the server, so the directory outlives it.
    Temp_Dir dir;
    Server_Config rules;
    // Logins are part of the set-up, not of the measured time; keep them quick.
    if (!g_Interactive_Hash) {
      rules.password_ops_limit = 1;
      rules.password_mem_limit = 8192;
    }
    rules.start_hearts = rules.max_hearts;
    // Every simulated client comes from 127.0.0.1 and they all log in at once:
    // the per-address shares meant for one host would refuse most of them.
    rules.max_connections_per_address = rules.max_connections;
    // All clients share one address and each needs two hashes, so 200 clients ask for 400 during
    // the set-up.
    rules.hashes_per_address_per_minute = 1000000;
    rules.hashes_queued_per_address = 100000;
    Local_Server server;
    Local_Server_Options o;
    o.data_dir = dir.path() + "/server";
    o.rules = rules;
    if (!server.start(o)) {
      state.SkipWithError("the server did not start");
      break;
    }
    // This call includes the logins, so the benchmark's own time does too; the counters below hold
    // the measured figures.
    const Load_Result r = run_load(server.game_port(), g_Clients, g_Seconds, g_Interval_Ms);
    server.stop();
    if (r.ready < g_Clients) {
      state.SkipWithError("not every client logged in");
      break;
    }
    std::vector<double> lat = r.latencies_ms;
    std::sort(lat.begin(), lat.end());
    // Picks a sample without interpolating: of 250 sorted values, 0.99 gives index 247, the 248th
    // smallest. The min keeps the index in range, and no samples give 0.
    auto pct = [&](double q) {
      return lat.empty() ? 0.0 : lat[std::min(lat.size() - 1, static_cast<std::size_t>(q * lat.size()))];
    };
    state.counters["clients"] = g_Clients;
    state.counters["msgs_per_s"] = r.seconds > 0 ? r.messages / r.seconds : 0;
    state.counters["replies"] = static_cast<double>(lat.size());
    state.counters["p50_ms"] = pct(0.50);
    state.counters["p99_ms"] = pct(0.99);
    state.counters["dropped"] = r.dropped;
    state.counters["p99_under_5ms"] = pct(0.99) < 5.0 ? 1 : 0;
    if (r.dropped > 0) state.SkipWithError("connections were dropped");
  }
  // Each break above lands here too, so the discarding sink does not stay set after a failed run.
  g_Set_Log_Sink({});
}

}  // namespace

int main(int argc, char** argv) {
  // Read before the flags, so --seconds wins over the environment.
  if (const char* env = std::getenv("TRIVIORA_LOAD_SECONDS")) g_Seconds = std::atof(env);
  // Our own flags first; the rest belongs to Google Benchmark.
  std::vector<char*> rest;
  // The program name passes into rest as its first entry, where Initialize expects it. One of our
  // flags given last without its value also lands there and is reported as unrecognized.
  for (int i = 0; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (i + 1 < argc && a == "--seconds") g_Seconds = std::atof(argv[++i]);
    else if (i + 1 < argc && a == "--clients") g_Clients = std::max(1, std::atoi(argv[++i]));
    else if (i + 1 < argc && a == "--interval-ms") g_Interval_Ms = std::max(1, std::atoi(argv[++i]));
    else if (a == "--interactive-hash") g_Interactive_Hash = true;
    else rest.push_back(argv[i]);
  }
  // Written as a negation so that NaN is caught along with zero, negative numbers and text that
  // atof reads as 0.
  if (!(g_Seconds > 0)) g_Seconds = 30;
  int rest_argc = static_cast<int>(rest.size());
  // One iteration, because a single pass already lasts the chosen number of seconds, and real
  // time, because much of it is spent waiting in poll.
  benchmark::RegisterBenchmark("Server_Load", BM_Server_Load)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::Initialize(&rest_argc, rest.data());
  if (benchmark::ReportUnrecognizedArguments(rest_argc, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
