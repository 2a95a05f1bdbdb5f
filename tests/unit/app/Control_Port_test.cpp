/*
 * Tests the control port's line protocol, one JSON object per line, over real loopback sockets. A
 * request line travels from the port's thread through the main-thread queue to the test's handler,
 * and the reply goes back to the port's thread to be written. Tests that expect answers therefore
 * need a Main_Thread_Pump to drain that queue, while the test's own thread acts as the client. The
 * usual order is to start the port, start the pump, connect, and send the token before the first
 * command.
 */
#include "app/Control_Port.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "Line_Client.h"
#include "engine/MainThread.h"

namespace {

using nlohmann::json;

// Plays the main thread: drains the queue the way the director does at the
// start of every frame, and counts the frames.
class Main_Thread_Pump {
 public:
  Main_Thread_Pump()
      : thread_([this] {
          while (!stop_) {
            // Handlers and runOnMainThread tasks run here, on thread_, never on the test's thread.
            engine::drainMainThreadQueue();
            ++frames_;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
        }) {}
  // The loop finishes its current drain before the join returns, so no handler runs after this.
  // Declare the pump after the locals that a handler captures by reference, so that it is
  // destroyed before them.
  ~Main_Thread_Pump() {
    stop_ = true;
    thread_.join();
  }
  int frames() const { return frames_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> frames_{0};
  // Declared last: the thread starts in the constructor and reads both atomics at once, so they
  // must already be initialised.
  std::thread thread_;
};

const std::string kToken = "test-token-0123";

std::unique_ptr<app::Control_Port> make_port(app::Control_Port::Handler handler) {
  return std::make_unique<app::Control_Port>(std::move(handler), kToken);
}

// Connects and gives the token, as every client must first.
bool connect_authed(Line_Client& c, int port) { return c.connect(port) && c.auth(kToken); }

// No line gives null and invalid JSON gives a discarded value. Neither equals an expected answer,
// so a comparison fails without an exception.
json parse(const std::optional<std::string>& line) {
  if (!line) return json();
  return json::parse(*line, nullptr, false);
}

class Control_Port_Test : public ::testing::Test {
 protected:
  // Echoes the command on the main thread, and records which thread ran it.
  void start_echo() {
    port_ = make_port([this](const json& req, app::Control_Reply reply) {
      // Stored before the reply is sent, and read by the test only after the answers have arrived.
      handler_thread_ = std::this_thread::get_id();
      reply.send({{"ok", true}, {"echo", req["cmd"]}});
    });
    std::string error;
    ASSERT_TRUE(port_->start({"127.0.0.1", 0}, error)) << error;
    ASSERT_GT(port_->port(), 0);
  }

  void TearDown() override {
    // Null in tests that build their own local port or have reset this one. A test may already
    // have called stop(), so a second call has to be harmless.
    if (port_) port_->stop();
  }

  std::unique_ptr<app::Control_Port> port_;
  std::thread::id handler_thread_;
};

TEST_F(Control_Port_Test, AnswersEveryLineInOrderOnTheMainThread) {
  start_echo();
  Main_Thread_Pump pump;
  Line_Client client;
  ASSERT_TRUE(connect_authed(client, port_->port()));
  // Two requests in one write, one split across writes.
  ASSERT_TRUE(client.send("{\"cmd\":\"a\"}\n{\"cmd\":\"b\"}\r\n{\"cmd\":"));
  // Completes the third request. The port has to keep the unfinished line from the previous write
  // until its newline arrives.
  ASSERT_TRUE(client.send("\"c\"}\n"));
  // The order must be that of the requests: a, then b, whose line ended in CR LF, then c, joined
  // from two writes.
  for (const char* want : {"a", "b", "c"}) {
    const json answer = parse(client.read_line());
    EXPECT_EQ(answer, json({{"ok", true}, {"echo", want}}));
  }
  EXPECT_NE(handler_thread_, std::this_thread::get_id());
  // A default id would mean that the handler never ran, and the check above would pass for it too.
  EXPECT_NE(handler_thread_, std::thread::id());
}

TEST_F(Control_Port_Test, BadLinesGetAnErrorAndTheConnectionStaysUsable) {
  start_echo();
  Main_Thread_Pump pump;
  Line_Client client;
  ASSERT_TRUE(connect_authed(client, port_->port()));
  // The groups are text that is not JSON (bytes that are not UTF-8 count as such), JSON that is
  // not an object, an object without a string "cmd", and blank lines. A lone CR is blank because a
  // CR before the newline is dropped.
  const struct {
    std::string line;
    const char* error;
  } cases[] = {
      {"{", "malformed JSON"},
      {"not json", "malformed JSON"},
      {"{\"cmd\":\"\xff\xfe\"}", "malformed JSON"},
      {"[1,2]", "expected a JSON object"},
      {"\"cmd\"", "expected a JSON object"},
      {"{\"x\":1}", "missing \"cmd\""},
      {"{\"cmd\":5}", "missing \"cmd\""},
      {"", "empty request"},
      {" \t ", "empty request"},
      {"\r", "empty request"},
  };
  for (const auto& c : cases) {
    // All cases share one connection, so each answer also shows that the error before it did not
    // close the connection or leave extra output behind.
    const json answer = parse(client.ask(c.line));
    EXPECT_EQ(answer, app::g_Control_Error(c.error)) << c.line;
  }
  EXPECT_EQ(parse(client.ask("{\"cmd\":\"after\"}"))["echo"], "after");
}

TEST_F(Control_Port_Test, OverlongLineIsRefusedThenTheNextLineWorks) {
  start_echo();
  Main_Thread_Pump pump;
  Line_Client client;
  ASSERT_TRUE(connect_authed(client, port_->port()));
  // Twice the limit, so discarding one limit's worth is not enough: the port has to skip up to the
  // newline. If the rest were taken as a new line, its error would be read below in place of the
  // "ok" echo.
  const std::string huge = "{\"cmd\":\"" + std::string(app::Control_Port::k_Max_Line * 2, 'x') + "\"}";
  EXPECT_EQ(parse(client.ask(huge)), app::g_Control_Error("request line too long"));
  EXPECT_EQ(parse(client.ask("{\"cmd\":\"ok\"}"))["echo"], "ok");
}

TEST_F(Control_Port_Test, DeferredReplyIsAnsweredWhenSentAndOnlyOnce) {
  // Answers after three more "frames", like the frames command.
  std::shared_ptr<std::function<void(int, app::Control_Reply)>> later =
      std::make_shared<std::function<void(int, app::Control_Reply)>>();
  // The function refers to itself through a weak pointer, because a strong one would form a cycle
  // and never be freed. The handler's copy of the shared pointer keeps it alive.
  std::weak_ptr<std::function<void(int, app::Control_Reply)>> weak = later;
  *later = [weak](int left, app::Control_Reply reply) {
    if (left == 0) {
      reply.send({{"ok", true}, {"first", true}});
      reply.send({{"ok", true}, {"first", false}});  // ignored
      return;
    }
    // Starting from 3, the function queues itself with 2, 1 and 0, so the reply is sent after
    // three passes through the main-thread queue.
    engine::runOnMainThread([weak, left, reply] {
      if (auto f = weak.lock()) (*f)(left - 1, reply);
    });
  };
  port_ = make_port([later](const json&, app::Control_Reply reply) { (*later)(3, reply); });
  std::string error;
  ASSERT_TRUE(port_->start({"127.0.0.1", 0}, error)) << error;
  Main_Thread_Pump pump;
  Line_Client client;
  ASSERT_TRUE(connect_authed(client, port_->port()));
  EXPECT_EQ(parse(client.ask("{\"cmd\":\"frames\"}")), json({{"ok", true}, {"first", true}}));
  // A second request exposes a duplicate: had the extra reply been written, it would be read here
  // with "first" false.
  EXPECT_EQ(parse(client.ask("{\"cmd\":\"frames\"}")), json({{"ok", true}, {"first", true}}));
}

TEST_F(Control_Port_Test, AfterSentRunsOnThePortThreadOnceTheAnswerIsWritten) {
  // The callback (quit, for example) must not run inside send() on the main
  // thread: it follows the write, on the port's thread.
  std::atomic<bool> ended{false};
  // The thread ids need no lock: both are stored before ended is set, and the test compares them
  // only after seeing ended.
  std::thread::id handler_thread;
  std::thread::id callback_thread;
  port_ = make_port([&](const json&, app::Control_Reply reply) {
    handler_thread = std::this_thread::get_id();
    reply.send({{"ok", true}}, [&] {
      callback_thread = std::this_thread::get_id();
      ended = true;
    });
  });
  std::string error;
  ASSERT_TRUE(port_->start({"127.0.0.1", 0}, error)) << error;
  Main_Thread_Pump pump;
  Line_Client client;
  ASSERT_TRUE(connect_authed(client, port_->port()));
  EXPECT_EQ(parse(client.ask("{\"cmd\":\"quit\"}")), json({{"ok", true}}));
  // The client can read the answer before the callback has run, so wait up to about 2 s for it.
  for (int i = 0; i < 2000 && !ended; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(ended);
  EXPECT_NE(callback_thread, handler_thread);
}

TEST_F(Control_Port_Test, ClientsAreServedOneAfterAnother) {
  start_echo();
  Main_Thread_Pump pump;
  Line_Client first;
  Line_Client second;
  ASSERT_TRUE(connect_authed(first, port_->port()));
  // The system completes the connection and buffers the data sent on it even though the port is
  // still busy with the first client.
  ASSERT_TRUE(second.connect(port_->port()));  // waits in the backlog
  // Token and command are sent without waiting, since connect_authed() would wait here for an
  // answer that cannot come until the first client closes.
  ASSERT_TRUE(second.send("{\"cmd\":\"auth\",\"token\":\"" + kToken + "\"}\n{\"cmd\":\"second\"}\n"));
  EXPECT_EQ(parse(first.ask("{\"cmd\":\"first\"}"))["echo"], "first");
  EXPECT_FALSE(second.read_line(std::chrono::milliseconds(100)).has_value());
  first.close();
  // The first line answers the token, the next one the command.
  EXPECT_EQ(parse(second.read_line()), json({{"ok", true}}));
  EXPECT_EQ(parse(second.read_line())["echo"], "second");
  Line_Client third;
  second.close();
  ASSERT_TRUE(connect_authed(third, port_->port()));
  EXPECT_EQ(parse(third.ask("{\"cmd\":\"third\"}"))["echo"], "third");
}

TEST_F(Control_Port_Test, AnswersWithInvalidUtf8AreStillWritten) {
  port_ = make_port([](const json&, app::Control_Reply reply) {
    reply.send({{"ok", true}, {"text", std::string("bad \xff byte")}});
  });
  std::string error;
  ASSERT_TRUE(port_->start({"127.0.0.1", 0}, error)) << error;
  Main_Thread_Pump pump;
  Line_Client client;
  ASSERT_TRUE(connect_authed(client, port_->port()));
  const json answer = parse(client.ask("{\"cmd\":\"x\"}"));
  ASSERT_TRUE(answer.is_object());
  // The byte FF is not valid UTF-8 and comes back as the replacement character U+FFFD, which is EF
  // BF BD in UTF-8. By default the JSON library throws when it writes such a string.
  EXPECT_EQ(answer["text"], "bad \xEF\xBF\xBD byte");
}

TEST_F(Control_Port_Test, StopReturnsWhileARequestWaitsForItsReply) {
  std::atomic<bool> called{false};
  port_ = make_port([&](const json&, app::Control_Reply) { called = true; });  // never replies
  std::string error;
  ASSERT_TRUE(port_->start({"127.0.0.1", 0}, error)) << error;
  Main_Thread_Pump pump;
  Line_Client client;
  ASSERT_TRUE(connect_authed(client, port_->port()));
  ASSERT_TRUE(client.send("{\"cmd\":\"stuck\"}\n"));
  // Waits until the request has reached the handler, so that stop() meets a request already in
  // progress and not one still on its way.
  for (int i = 0; i < 5000 && !called; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(called);
  port_->stop();  // must not wait for the reply
  port_.reset();
  // The client gets no line, neither a late answer nor an error.
  EXPECT_FALSE(client.read_line(std::chrono::milliseconds(500)).has_value());
}

TEST_F(Control_Port_Test, StopReturnsWhileAClientFloodsAndNeverReads) {
  // Big answers to a client with a small receive buffer: after a few of them
  // the port's thread can write no more.
  std::atomic<int> calls{0};
  port_ = make_port([&](const json&, app::Control_Reply reply) {
    ++calls;
    reply.send({{"ok", true}, {"pad", std::string(256 * 1024, 'x')}});
  });
  std::string error;
  ASSERT_TRUE(port_->start({"127.0.0.1", 0}, error)) << error;
  Main_Thread_Pump pump;
  // A raw socket, because the receive buffer has to be made small before connecting and nothing
  // may read the answers.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  const int small = 4096;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port_->port()));
  ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

  // 200 answers of 256 KiB make about 50 MiB, while the 200 requests take only 3200 bytes plus the
  // token line and can be sent in one go.
  const int requests = 200;  // far more answers than the buffers between us hold
  std::string lines = "{\"cmd\":\"auth\",\"token\":\"" + kToken + "\"}\n";
  for (int i = 0; i < requests; ++i) lines += "{\"cmd\":\"flood\"}\n";
  ASSERT_EQ(::send(fd, lines.data(), lines.size(), MSG_NOSIGNAL), static_cast<ssize_t>(lines.size()));
  // Stuck once no request has been handled for a while.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Ends when two readings 300 ms apart are equal. The start value of -1 forces at least one wait,
  // and the 30 s limit covers a count that keeps rising.
  for (int seen = -1; seen != calls.load() && std::chrono::steady_clock::now() < give_up;) {
    seen = calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  EXPECT_GT(calls.load(), 0);
  // Fewer calls than requests shows that the port really stalled on writing. Otherwise the stop
  // below would prove nothing.
  EXPECT_LT(calls.load(), requests);

  std::promise<void> stopped;
  std::future<void> done = stopped.get_future();
  // stop() runs on its own thread so that the wait for it can be limited. The thread is joined
  // only after the socket is closed.
  std::thread stopper([&] {
    port_->stop();
    stopped.set_value();
  });
  const bool returned = done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  ::close(fd);  // lets a stuck port thread go, so a failure does not hang
  stopper.join();
  EXPECT_TRUE(returned) << "stop() blocked behind a client that does not read";
}

TEST_F(Control_Port_Test, AFirstLineWithoutTheTokenIsRefusedAndClosed) {
  std::atomic<int> calls{0};
  // Counts the commands that reach the handler, which has to stay at zero until the owner
  // connects.
  port_ = make_port([&](const json&, app::Control_Reply reply) {
    ++calls;
    reply.send({{"ok", true}});
  });
  std::string error;
  ASSERT_TRUE(port_->start({"127.0.0.1", 0}, error)) << error;
  Main_Thread_Pump pump;
  // Commands sent without authenticating, then wrong, absent, non-string, one character short, one
  // character long and empty tokens, then lines that are not requests at all.
  const std::string first_lines[] = {
      "{\"cmd\":\"scene\"}",
      "{\"cmd\":\"quit\"}",
      "{\"cmd\":\"auth\",\"token\":\"wrong\"}",
      "{\"cmd\":\"auth\"}",
      "{\"cmd\":\"auth\",\"token\":123}",
      "{\"cmd\":\"auth\",\"token\":\"" + kToken.substr(0, kToken.size() - 1) + "\"}",
      "{\"cmd\":\"auth\",\"token\":\"" + kToken + "x\"}",
      "{\"cmd\":\"auth\",\"token\":\"\"}",
      "not json",
      "",
  };
  for (const std::string& line : first_lines) {
    SCOPED_TRACE(line);
    Line_Client client;
    ASSERT_TRUE(client.connect(port_->port()));
    // The second line is in the same write, so it may already be buffered when the first is
    // refused. It must be dropped and not run.
    ASSERT_TRUE(client.send(line + "\n{\"cmd\":\"scene\"}\n"));
    // The answer is the same for each bad first line, even for malformed JSON, which gets its own
    // error once a client is authenticated.
    EXPECT_EQ(parse(client.read_line()), json({{"ok", false}, {"error", "auth required"}}));
    EXPECT_FALSE(client.read_line(std::chrono::milliseconds(500)).has_value()) << "closed, nothing more";
  }
  EXPECT_EQ(calls.load(), 0) << "no command ran";
  // The port still serves its owner.
  Line_Client owner;
  ASSERT_TRUE(connect_authed(owner, port_->port()));
  EXPECT_EQ(parse(owner.ask("{\"cmd\":\"scene\"}")), json({{"ok", true}}));
}

TEST_F(Control_Port_Test, AnEmptyTokenDoesNotStart) {
  // The constructor accepts an empty token. It is start() that refuses, with an error that
  // mentions the token.
  app::Control_Port port([](const json&, app::Control_Reply) {}, "");
  std::string error;
  EXPECT_FALSE(port.start({"127.0.0.1", 0}, error));
  EXPECT_NE(error.find("token"), std::string::npos) << error;
}

TEST_F(Control_Port_Test, OnlyLoopbackAddressesAreBound) {
  // The IPv4 and IPv6 wildcard addresses and one ordinary address. The error text is checked too,
  // to tell a refusal by the address rule from a bind that merely failed.
  for (const char* host : {"0.0.0.0", "::", "192.0.2.1"}) {
    app::Control_Port port([](const json&, app::Control_Reply) {}, kToken);
    std::string error;
    EXPECT_FALSE(port.start({host, 0}, error)) << host;
    EXPECT_NE(error.find("non-loopback"), std::string::npos) << error;
  }
  app::Control_Port port([](const json&, app::Control_Reply) {}, kToken);
  std::string error;
  // The host name is accepted as well as a numeric loopback address.
  EXPECT_TRUE(port.start({"localhost", 0}, error)) << error;
}

TEST_F(Control_Port_Test, PortInUseIsAClearError) {
  start_echo();
  app::Control_Port other([](const json&, app::Control_Reply) {}, kToken);
  std::string error;
  // Asks for the very port that the fixture's port is listening on.
  EXPECT_FALSE(other.start({"127.0.0.1", port_->port()}, error));
  EXPECT_NE(error.find("cannot listen"), std::string::npos) << error;
}

}  // namespace
