#include "engine/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/MainThread.h"
#include "engine/Node.h"
#include "support/Data_Dir.h"

using namespace std::chrono_literals;

namespace {

// Runs the main-thread queue on the test thread until `done` holds (or a
// generous limit passes, so a fault fails the test instead of hanging it).
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 15s) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine::drainMainThreadQueue();
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// A real HTTP server on 127.0.0.1 with the answers the tests need. "/hold"
// keeps its client waiting until release() (or 10 s), for shutdown and
// time-out cases.
class HttpServer {
 public:
  HttpServer() {
    server_.Get("/hello",
                [](const httplib::Request&, httplib::Response& res) { res.set_content("hello body", "text/plain"); });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server_.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string("\x89PNG\0\x01\xff", 7), "image/png");
    });
    server_.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(17u * 1024u * 1024u, 'x'), "application/octet-stream");
    });
    server_.Get("/count", [this](const httplib::Request&, httplib::Response& res) {
      ++counted_;
      res.set_content("counted", "text/plain");
    });
    server_.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock<std::mutex> lock(mutex_);
      ++holding_;
      held_.notify_all();
      held_.wait_for(lock, 10s, [this] { return released_; });
      res.set_content("held", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~HttpServer() {
    release();
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  void release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    held_.notify_all();
  }
  bool waitHolding(int n) {
    std::unique_lock<std::mutex> lock(mutex_);
    return held_.wait_for(lock, 10s, [&] { return holding_ >= n; });
  }
  int counted() const { return counted_; }
  int port() const { return port_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable held_;
  int holding_ = 0;
  bool released_ = false;
  std::atomic<int> counted_{0};
};

class HttpClientTest : public ::testing::Test {
 protected:
  void TearDown() override {
    server_.release();
    engine::HttpClient::instance().shutdown();
    engine::HttpClient::instance().setTimeouts(5000, 30000);
    engine::drainMainThreadQueue();
  }

  // One request with an unbound owner, pumped to its answer.
  std::optional<engine::HttpResponse> fetch(const std::string& url, const std::string& tag = "t") {
    std::optional<engine::HttpResponse> got;
    engine::HttpClient::instance().get(url, tag, {}, [&](const engine::HttpResponse& r) { got = r; });
    pumpUntil([&] { return got.has_value(); });
    return got;
  }

  HttpServer server_;
};

TEST_F(HttpClientTest, AnswersCarryStatusBodyAndTag) {
  struct Case {
    std::string path;
    bool ok;
    long status;
    std::string body;
  } cases[] = {
      {"/hello", true, 200, "hello body"},
      {"/moved", true, 200, "hello body"},  // redirects are followed
      {"/binary", true, 200, std::string("\x89PNG\0\x01\xff", 7)},
      {"/missing", false, 404, "not here"},
  };
  for (const auto& c : cases) {
    auto r = fetch(server_.url(c.path), "tag" + c.path);
    ASSERT_TRUE(r.has_value()) << c.path;
    EXPECT_EQ(r->tag, "tag" + c.path);
    EXPECT_EQ(r->ok, c.ok) << c.path;
    EXPECT_EQ(r->status, c.status) << c.path;
    EXPECT_EQ(r->body, c.body) << c.path;
    EXPECT_EQ(r->error.empty(), c.ok) << c.path << ": " << r->error;
  }
}

TEST_F(HttpClientTest, FailuresReportAnErrorWithoutAnAnswer) {
  // A bound socket that never listens refuses connections, and keeps the
  // port from being taken by anyone else during the test.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  std::string refused = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x";

  struct Case {
    const char* what;
    std::string url;
  } cases[] = {
      {"refused connection", refused},
      {"local file scheme", "file:///etc/hostname"},
      {"https to a plain server", "https://127.0.0.1:" + std::to_string(server_.port()) + "/hello"},
      {"malformed url", "http://"},
      {"redirect loop", server_.url("/loop")},
      {"body over the cap", server_.url("/huge")},
  };
  for (const auto& c : cases) {
    auto r = fetch(c.url);
    ASSERT_TRUE(r.has_value()) << c.what;
    EXPECT_FALSE(r->ok) << c.what;
    EXPECT_FALSE(r->error.empty()) << c.what;
    if (std::string(c.what) != "redirect loop") {
      EXPECT_TRUE(r->body.empty()) << c.what;
    }
  }
  ::close(fd);
}

TEST_F(HttpClientTest, FailureLogHoldsNoUserInfoQueryOrFragment) {
  Log_Capture log;
  const std::string url =
      "http://alice:s3cret-pw@127.0.0.1:" + std::to_string(server_.port()) + "/missing?token=t0ken#frag";
  auto r = fetch(url, "secret-url");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->status, 404);
  EXPECT_TRUE(log.Mentions("/missing")) << "the failure is logged";
  for (const char* hidden : {"alice", "s3cret-pw", "t0ken", "frag"}) {
    EXPECT_FALSE(log.Mentions(hidden)) << hidden;
  }
}

TEST(UrlForLogTest, KeepsTheAddressAndDropsWhatMayBeSecret) {
  const struct {
    const char* url;
    const char* logged;
  } cases[] = {
      {"http://example.net:8080/files/list.txt", "http://example.net:8080/files/list.txt"},
      {"https://user:pw@example.net/base", "https://example.net/base"},
      {"https://user@example.net/base", "https://example.net/base"},
      {"http://a:b@example.net/p?key=1&x=2#top", "http://example.net/p"},
      {"http://example.net/p?user=a@b", "http://example.net/p"},
      {"example.net/base", "http://example.net/base"},  // no scheme: plain HTTP
      {"u:p@example.net", "http://example.net/"},
      {"http://[::1]:9000/x", "http://[::1]:9000/x"},
      {"http://", "(unparsable URL)"},
      {"", "(unparsable URL)"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::urlForLog(c.url), c.logged) << c.url;
}

TEST_F(HttpClientTest, CallbackRunsOnTheThreadThatDrainsTheQueue) {
  std::atomic<bool> called{false};
  std::thread::id ranOn;
  engine::HttpClient::instance().get(server_.url("/count"), "main", {}, [&](const engine::HttpResponse& r) {
    EXPECT_TRUE(r.ok);
    ranOn = std::this_thread::get_id();
    called = true;
  });
  // The answer arrives without anyone draining; the callback must wait.
  auto end = std::chrono::steady_clock::now() + 10s;
  while (server_.counted() == 0 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
  ASSERT_EQ(server_.counted(), 1);
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(called);
  ASSERT_TRUE(pumpUntil([&] { return called.load(); }));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(HttpClientTest, CallbackOfAnExpiredOwnerIsDropped) {
  auto& http = engine::HttpClient::instance();
  auto diesWhileWaiting = std::make_shared<int>(1);
  auto diesBeforeSent = std::make_shared<int>(2);
  auto lives = std::make_shared<int>(3);
  std::vector<std::string> ran;

  // The held request keeps the worker busy so the others are still queued.
  http.get(server_.url("/hold"), "held", diesWhileWaiting, [&](const engine::HttpResponse&) { ran.push_back("held"); });
  ASSERT_TRUE(server_.waitHolding(1));
  http.get(server_.url("/count"), "queued", diesBeforeSent,
           [&](const engine::HttpResponse&) { ran.push_back("queued"); });
  http.get(server_.url("/hello"), "alive", lives, [&](const engine::HttpResponse&) { ran.push_back("alive"); });
  diesWhileWaiting.reset();
  diesBeforeSent.reset();
  server_.release();

  // Requests are answered in order, so once "alive" ran the others are done.
  ASSERT_TRUE(pumpUntil([&] { return !ran.empty(); }));
  EXPECT_EQ(ran, std::vector<std::string>{"alive"});
  EXPECT_EQ(server_.counted(), 0);  // nobody was left to hear it: not sent
}

// The way screens use it: a picture request bound to the node that shows it.
TEST_F(HttpClientTest, CallbackBoundToADestroyedNodeIsDropped) {
  auto& http = engine::HttpClient::instance();
  auto panel = std::make_unique<engine::Node>();
  auto kept = std::make_unique<engine::Node>();
  std::vector<std::string> ran;
  http.get(server_.url("/hold"), "profile", panel->lifeToken(),
           [&](const engine::HttpResponse&) { ran.push_back("profile"); });
  ASSERT_TRUE(server_.waitHolding(1));
  http.get(server_.url("/hello"), "other", kept->lifeToken(),
           [&](const engine::HttpResponse&) { ran.push_back("other"); });
  panel.reset();
  server_.release();
  ASSERT_TRUE(pumpUntil([&] { return !ran.empty(); }));
  EXPECT_EQ(ran, std::vector<std::string>{"other"});
}

TEST_F(HttpClientTest, ShutdownWithRequestsPendingReturnsAndRunsNoCallback) {
  auto& http = engine::HttpClient::instance();
  int ran = 0;
  http.get(server_.url("/hold"), "held", {}, [&](const engine::HttpResponse&) { ++ran; });
  for (int i = 0; i < 5; ++i)
    http.get(server_.url("/count"), "queued", {}, [&](const engine::HttpResponse&) { ++ran; });
  ASSERT_TRUE(server_.waitHolding(1));

  http.shutdown();  // aborts the held transfer; the server is still holding
  engine::drainMainThreadQueue();
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(server_.counted(), 0);

  // The client works again after a shutdown.
  auto r = fetch(server_.url("/hello"));
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(r->ok);
  EXPECT_EQ(ran, 0);
}

TEST_F(HttpClientTest, TotalTimeOutEndsASilentServer) {
  engine::HttpClient::instance().setTimeouts(2000, 300);
  auto r = fetch(server_.url("/hold"));
  ASSERT_TRUE(r.has_value());
  EXPECT_FALSE(r->ok);
  EXPECT_FALSE(r->error.empty());
}

}  // namespace
