// Building a message and sending it over a real loopback connection, and the
// two halves on their own (building, scrambling).
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "net/NT_Scramble.h"
#include "net/NT_Socket.h"
#include "net/PN_Packet.h"

namespace {

// A loopback listener that accepts one client and discards what it reads.
class Sink {
 public:
  Sink() {
    m_Listen = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at zero, so bind picks a free one, and getsockname has to run after it to
    // learn which. Listening is done before the constructor returns, so a client can connect to
    // port() at once.
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof sa;
    ::bind(m_Listen, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    ::listen(m_Listen, 1);
    ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&sa), &len);
    m_Port = ntohs(sa.sin_port);
    m_Thread = std::thread([this] {
      const int fd = ::accept(m_Listen, nullptr, nullptr);
      static char buf[65536];
      while (fd >= 0) {
        pollfd pfd{fd, POLLIN, 0};
        // The 50 ms timeout lets the thread look at m_Stop while the client is silent. The flag is
        // read only when nothing is waiting, so pending bytes are drained before the thread
        // leaves.
        if (::poll(&pfd, 1, 50) <= 0) {
          if (m_Stop.load()) break;
          continue;
        }
        if (::recv(fd, buf, sizeof buf, 0) <= 0) break;
      }
      if (fd >= 0) ::close(fd);
    });
  }
  ~Sink() {
    // The thread must be joined before m_Listen is closed, since it uses that descriptor, and
    // before m_Thread is destroyed, since destroying a joinable std::thread ends the process.
    m_Stop.store(true);
    m_Thread.join();
    ::close(m_Listen);
  }
  int port() const { return m_Port; }

 private:
  int m_Listen = -1;
  int m_Port = 0;
  std::atomic<bool> m_Stop{false};
  std::thread m_Thread;
};

void BM_Build_Packet(benchmark::State& state) {
  for (auto _ : state) {
    PN_Packet p(26);
    p << static_cast<unsigned char>(7) << 12345 << static_cast<short>(2) << "player name" << 1.5f;
    benchmark::DoNotOptimize(p.Get_Buffer());
  }
}
BENCHMARK(BM_Build_Packet);

void BM_Scramble_Frame(benchmark::State& state) {
  PN_Packet p(28);
  // The 4 header bytes count towards the frame: for 32, 28 payload bytes are written. The loop
  // then scrambles the same buffer in place, each pass working on the last one's output.
  for (int i = 0; i < state.range(0) - 4; ++i) p << static_cast<unsigned char>(i);
  uint8_t key[NT_KEY_SIZE] = {1, 2, 3};
  for (auto _ : state) {
    NT_Scramble_Frame(p.Get_Buffer(), key);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Scramble_Frame)->Arg(32)->Arg(1024)->Arg(8192);

void BM_Build_And_Send(benchmark::State& state) {
  Sink sink;
  NT_Socket s;
  if (s.Connect_To("127.0.0.1", sink.port()) != 0) {
    state.SkipWithError("no loopback connection");
    return;
  }
  // The seed is set ahead of the timed loop, so keying the connection is not part of the result.
  uint8_t seed_bytes[NT_KEY_SIZE] = {5, 4, 3, 2, 1};
  PN_Packet seed(4);
  seed.WriteData(seed_bytes, NT_KEY_SIZE);
  s.Set_PW_Seed(seed);
  // Takes off the 4 header bytes and the 5 bytes of the first two fields (1 + 4), so a 32-byte
  // frame gets 23 bytes of padding.
  const int pad = static_cast<int>(state.range(0)) - 4 - 5;
  int64_t bytes = 0;
  for (auto _ : state) {
    PN_Packet p(26);
    p << static_cast<unsigned char>(7) << 12345;
    for (int i = 0; i < pad; ++i) p << static_cast<unsigned char>(i);
    const int n = s.Send_Packet(p);
    if (n < 0) {
      state.SkipWithError("send failed");
      break;
    }
    bytes += n;
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_Build_And_Send)->Arg(32)->Arg(1024);

}  // namespace

BENCHMARK_MAIN();
