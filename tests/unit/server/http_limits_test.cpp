// What an outsider can make the HTTP side hold: header bytes and count, slots
// per address, and slow senders. Each attack runs over real sockets while a
// well-behaved request must still be answered.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Http_Content.h"

namespace {

using namespace std::chrono_literals;

// A plain TCP connection to the HTTP port, for bytes no HTTP client would send.
class Raw_Http {
 public:
  explicit Raw_Http(int port) {
    m_Fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Two seconds bound a send, and on Linux the connect too, so a server that stops reading fails
    // the test instead of hanging it.
    timeval tv{2, 0};
    ::setsockopt(m_Fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(m_Fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
      ::close(m_Fd);
      // With -1 kept here, Send returns false and Read_Until_Closed leaves `closed` false, so a
      // failed connect never counts as a server close.
      m_Fd = -1;
    }
  }
  ~Raw_Http() {
    if (m_Fd >= 0) ::close(m_Fd);
  }
  // MSG_NOSIGNAL makes a write to a closed connection return an error, where SIGPIPE would end the
  // test process. A partial send counts as failure.
  bool Send(const std::string& bytes) {
    return m_Fd >= 0 && ::send(m_Fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // Everything the server sends until it closes or `timeout` passes; `closed` says which.
  std::string Read_Until_Closed(std::chrono::milliseconds timeout, bool& closed) {
    std::string out;
    closed = false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (m_Fd >= 0) {
      // Recomputed per round, so data that keeps trickling in cannot stretch the total wait.
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd pfd{m_Fd, POLLIN, 0};
      if (::poll(&pfd, 1, static_cast<int>(left.count())) <= 0) break;
      char buf[4096];
      const ssize_t got = ::recv(m_Fd, buf, sizeof buf, 0);
      if (got <= 0) {
        closed = true;
        break;
      }
      out.append(buf, static_cast<size_t>(got));
    }
    return out;
  }

 private:
  int m_Fd = -1;
};

// Resident memory of this test process, which also holds the server object, in KiB; 0 if the line
// is not found.
long Resident_Kib() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    long value = 0;
    if (key == "VmRSS:" && status >> value) return value;
  }
  return 0;
}

class Http_Limits_Test : public ::testing::Test {
 protected:
  void Start(const Http_Limits& limits = Http_Limits{}) {
    Http_Content_Config config;
    config.limits = limits;
    server = std::make_unique<Http_Content_Server>(config, nullptr, nullptr);
    ASSERT_TRUE(server->start("127.0.0.1", 0));
  }
  // The well-behaved request every attack must leave answered.
  bool Served_Quickly() {
    httplib::Client c("127.0.0.1", server->port());
    c.set_connection_timeout(2);
    c.set_read_timeout(2);
    const auto start = std::chrono::steady_clock::now();
    auto res = c.Get("/Quiz/Quiz.txt");
    return res && res->status == 200 && std::chrono::steady_clock::now() - start < 1500ms;
  }
  std::unique_ptr<Http_Content_Server> server;
};

struct Head_Case {
  const char* name;
  int lines;       // header lines after the request line
  int line_bytes;  // each, with its CRLF
  bool answered;   // 200, or refused and closed
};

TEST_F(Http_Limits_Test, RequestHeadsAreBoundedInCountAndBytes) {
  Start();
  // In bytes these are 8 x 40 = 320, 100 x 6 = 600 and 40000 x 100 = 4,000,000. The second is
  // small, so it tests the limit on the count rather than on size.
  const Head_Case cases[] = {
      {"a few headers", 8, 40, true},
      {"a hundred tiny headers", 100, 6, false},
      {"4 MB of headers", 40000, 100, false},
  };
  for (const Head_Case& c : cases) {
    SCOPED_TRACE(c.name);
    const long rss_before = Resident_Kib();
    Raw_Http h(server->port());
    ASSERT_TRUE(h.Send("GET /Quiz/Quiz.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    // "A:" + value + CRLF, c.line_bytes in all.
    const std::string line = "A:" + std::string(static_cast<size_t>(c.line_bytes - 4), 'b') + "\r\n";
    std::string chunk;
    for (int i = 0; i < 400; ++i) chunk += line;
    bool sent_all = true;
    for (int i = 0; i < c.lines && sent_all; i += 400) {
      // Full batches hold 400 lines and a shorter last one is cut, so 100 lines of 6 bytes send
      // 600. A failed send only ends the loop, since a refusal may come early.
      sent_all = h.Send(i + 400 <= c.lines ? chunk : chunk.substr(0, line.size() * static_cast<size_t>(c.lines - i)));
    }
    if (sent_all) h.Send("\r\n");
    bool closed = false;
    const std::string reply = h.Read_Until_Closed(2000ms, closed);
    const bool ok = reply.rfind("HTTP/1.1 200", 0) == 0;
    EXPECT_EQ(ok, c.answered) << reply.substr(0, 40);
    // An answered connection may stay open under HTTP/1.1 keep-alive, so only a refusal must
    // close.
    if (!c.answered) {
      EXPECT_TRUE(closed);
    }
    // `h` is still open here. The largest head is about 3906 KiB, so growth of 8192 KiB would be
    // more than twice its size.
    EXPECT_LT(Resident_Kib() - rss_before, 8 * 1024) << "KiB kept for one request head";
  }
  EXPECT_TRUE(Served_Quickly());
}

TEST_F(Http_Limits_Test, OneAddressHoldsOnlyItsShareOfConnections) {
  Http_Limits limits;
  limits.max_connections_per_address = 20;
  Start(limits);
  std::vector<std::unique_ptr<Raw_Http>> idle;
  for (int i = 0; i < 100; ++i) idle.push_back(std::make_unique<Raw_Http>(server->port()));
  // The kernel can complete a connect before the server accepts it, so refusals show only after a
  // moment.
  std::this_thread::sleep_for(300ms);
  int closed_at_once = 0;
  for (auto& h : idle) {
    bool closed = false;
    // A held connection uses up its 20 ms, so 20 of them take about 400 ms; one dropped meanwhile
    // would count as closed too. The expected count is 100 - 20 = 80.
    h->Read_Until_Closed(20ms, closed);
    closed_at_once += closed ? 1 : 0;
  }
  EXPECT_EQ(closed_at_once, 80);
  // Destroying the clients closes their sockets. The next request comes from the same address, so
  // the pause gives the server time to free the slots.
  idle.clear();
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(Served_Quickly()) << "the slots come back";
}

TEST_F(Http_Limits_Test, SlowSendersNeitherBlockOthersNorOutliveTheHeadDeadline) {
  Http_Limits limits;
  limits.head_seconds = 1;
  // Leaves room for the 40 slow senders and the probe, so the address limit does not cause the
  // closes counted below.
  limits.max_connections_per_address = 64;
  Start(limits);
  // More slow senders than the server has threads, each adding a header line every 200 ms.
  constexpr int kSlow = 40;
  std::vector<std::unique_ptr<Raw_Http>> slow;
  for (int i = 0; i < kSlow; ++i) {
    slow.push_back(std::make_unique<Raw_Http>(server->port()));
    slow.back()->Send("GET /Quiz/Quiz.txt HTTP/1.1\r\n");
  }
  std::atomic<bool> stop{false};
  std::thread trickle([&] {
    while (!stop.load()) {
      for (auto& h : slow) h->Send("X-Slow: 1\r\n");
      std::this_thread::sleep_for(200ms);
    }
  });
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(Served_Quickly()) << "answered while the slow senders hold their connections";
  // This ends at least 1800 ms after the last connection opened, well past the one-second
  // deadline; the probe above started at about 300 ms, before it.
  std::this_thread::sleep_for(1500ms);
  stop.store(true);
  // Joined before the sockets are read, so two threads never use `slow` at once and the lambda's
  // references stay valid.
  trickle.join();
  int closed = 0;
  for (auto& h : slow) {
    bool c = false;
    h->Read_Until_Closed(50ms, c);
    closed += c ? 1 : 0;
  }
  EXPECT_EQ(closed, kSlow) << "closed at the head deadline although lines kept coming";
}

}  // namespace
