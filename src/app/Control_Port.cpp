/*
 * Serves JSON requests, one per line, on a loopback TCP socket from its own thread, and has the
 * main thread carry them out. start() opens the socket and the thread; run() takes one client at a
 * time, and serve() cuts its bytes into lines, the first of which must carry the token.
 * answer_line() posts a request and sleeps until Control_Reply::send() fills in the answer or the
 * port stops. Both sides share heap state through shared pointers, so a late reply still finds
 * valid memory. stop() sets a flag, wakes both the poll and the condition-variable wait, and joins
 * the thread before closing descriptors.
 */
#include "app/Control_Port.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>

#include "base/Game_Log.h"
#include "engine/MainThread.h"

namespace app {
namespace detail {

// Outlives the port while a request still refers to it. The mutex guards the fields of
// Control_Pending; `stopping` is atomic because the poll loop and posted functions read it without
// the lock.
struct Control_Shared {
  Control_Port::Handler handler;
  std::mutex mutex;
  std::condition_variable cv;
  std::atomic<bool> stopping{false};
  int wake_read = -1;  // a byte written to wake_write ends every poll
  int wake_write = -1;
};

// The answer slot of one request, held jointly by the waiting thread, the posted function and the
// copies of the reply. `done` goes from false to true once and never back.
struct Control_Pending {
  std::shared_ptr<Control_Shared> shared;
  bool done = false;  // guarded by shared->mutex
  nlohmann::json answer;
  std::function<void()> after_sent;
};

}  // namespace detail

namespace {

using detail::Control_Pending;
using detail::Control_Shared;

// Waits until `fd` has any of `events`; false when the port is stopping.
bool wait_for(int fd, short events, const Control_Shared& shared) {
  while (!shared.stopping.load()) {
    pollfd fds[2] = {{fd, events, 0}, {shared.wake_read, POLLIN, 0}};
    const int n = ::poll(fds, 2, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // Tested before the client's descriptor, so stopping wins even when data is ready. The wake
    // byte is never read, which leaves the pipe readable for later polls too.
    if (fds[1].revents != 0) return false;
    // Any event counts, including a hang-up or error; the caller's next socket call then reports
    // it.
    if (fds[0].revents != 0) return true;
  }
  return false;
}

bool wait_readable(int fd, const Control_Shared& shared) { return wait_for(fd, POLLIN, shared); }

// The client socket is non-blocking: a client that stops reading must not
// keep the thread in send() when the port is stopped.
bool send_all(int fd, const std::string& data, const Control_Shared& shared) {
  size_t sent = 0;
  while (sent < data.size()) {
    // One call may take only part of the data: if 4000 of 10000 bytes go out, the next round sends
    // 6000 from offset 4000.
    const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!wait_for(fd, POLLOUT, shared)) return false;
      continue;
    }
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

Control_Reply::Control_Reply(std::shared_ptr<Control_Pending> pending) : pending_(std::move(pending)) {}

// The first answer wins and later calls are dropped, so a handler cannot answer a request twice.
void Control_Reply::send(nlohmann::json answer, std::function<void()> after_sent) const {
  Control_Shared& shared = *pending_->shared;
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (pending_->done) return;
    pending_->done = true;
    pending_->answer = std::move(answer);
    pending_->after_sent = std::move(after_sent);
  }
  shared.cv.notify_all();
}

std::string g_Control_Answer_Line(const nlohmann::json& answer) {
  // Without indentation the dump stays on one line, and line breaks inside strings are escaped, so
  // the added "\n" is the only raw one. Invalid UTF-8 is replaced, where the default handler would
  // throw.
  return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

nlohmann::json g_Control_Error(const std::string& text) { return {{"ok", false}, {"error", text}}; }

Control_Port::Control_Port(Handler handler, std::string token)
    : handler_(std::move(handler)), token_(std::move(token)) {}

Control_Port::~Control_Port() { stop(); }

bool Control_Port::start(const Host_Port& where, std::string& error) {
  // Assigning a new thread to a joinable thread_ would terminate the program.
  if (thread_.joinable()) {
    error = "control port already started";
    return false;
  }
  // authenticates() takes an index modulo the token's length, so that length must not be zero.
  if (token_.empty()) {
    error = "control port: no token";
    return false;
  }
  // Anyone who reaches the port drives the program: loopback only.
  if (!g_Is_Loopback_Host(where.host)) {
    error = "control port: refusing non-loopback address " + where.host;
    return false;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(where.port);
  if (::getaddrinfo(where.host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
    error = "control port: cannot resolve " + where.to_string();
    return false;
  }
  int fd = -1;
  std::string why = "no address";
  for (addrinfo* ai = found; ai; ai = ai->ai_next) {
    // getaddrinfo of "localhost" could in theory name a non-loopback address.
    char text[INET6_ADDRSTRLEN] = {};
    const void* raw = ai->ai_family == AF_INET
                          ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(ai->ai_addr)->sin_addr)
                          : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(ai->ai_addr)->sin6_addr);
    if (!::inet_ntop(ai->ai_family, raw, text, sizeof text) || !g_Is_Loopback_Host(text)) continue;
    fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0) continue;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, ai->ai_addr, ai->ai_addrlen) == 0 && ::listen(fd, 8) == 0) break;
    // Read errno before close(), which may overwrite it.
    why = std::strerror(errno);
    ::close(fd);
    fd = -1;
  }
  ::freeaddrinfo(found);
  if (fd < 0) {
    error = "control port: cannot listen on " + where.to_string() + ": " + why;
    return false;
  }

  // With port 0 the kernel picks a free port, so the real number is read back from the socket.
  sockaddr_storage bound{};
  socklen_t len = sizeof bound;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
  port_ = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                      : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);

  int wake[2];
  if (::pipe2(wake, O_CLOEXEC) != 0) {
    ::close(fd);
    error = std::string("control port: pipe: ") + std::strerror(errno);
    return false;
  }
  // The shared state and listen_fd_ must be set before the thread starts, because run() reads them
  // at once.
  shared_ = std::make_shared<Control_Shared>();
  shared_->handler = handler_;
  shared_->wake_read = wake[0];
  shared_->wake_write = wake[1];
  listen_fd_ = fd;
  thread_ = std::thread([this] { run(); });
  return true;
}

// Must not be called on the port's own thread, for instance from after_sent, since a thread cannot
// join itself. A second call finds shared_ empty and returns, so the destructor may follow an
// explicit stop.
void Control_Port::stop() {
  if (!shared_) return;
  // The mutex is taken and released between this store and the notify. Otherwise the thread could
  // test its condition just before the store, fall asleep just after the notify and miss the
  // wake-up.
  shared_->stopping.store(true);
  { std::lock_guard<std::mutex> lock(shared_->mutex); }
  shared_->cv.notify_all();
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(shared_->wake_write, &byte, 1);
  // The descriptors may be closed only after the join, because the thread polls them until it
  // returns.
  if (thread_.joinable()) thread_.join();
  ::close(listen_fd_);
  ::close(shared_->wake_read);
  ::close(shared_->wake_write);
  listen_fd_ = -1;
  shared_.reset();
}

void Control_Port::run() {
  while (wait_readable(listen_fd_, *shared_)) {
    const int client = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0) continue;
    serve(client);
    ::close(client);
  }
}

bool Control_Port::authenticates(const std::string& raw) const {
  std::string line = raw;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const nlohmann::json request = nlohmann::json::parse(line, nullptr, false);
  // A failed parse yields a discarded value, which is no object either. Taking "cmd" as a JSON
  // value lets a number or null compare unequal instead of throwing.
  if (!request.is_object() || request.value("cmd", nlohmann::json()) != "auth") return false;
  const auto token = request.find("token");
  if (token == request.end() || !token->is_string()) return false;
  // Every byte is compared, so the time taken does not tell how much matched.
  const std::string& given = token->get_ref<const std::string&>();
  // Bits are only ever added to `diff`, so a length mismatch stays a mismatch. With a 32-character
  // token and 40 given, indexes 32 to 39 wrap to 0 to 7 and stay in range.
  unsigned char diff = given.size() == token_.size() ? 0 : 1;
  for (size_t i = 0; i < given.size(); ++i) diff |= given[i] ^ token_[i % token_.size()];
  return diff == 0;
}

void Control_Port::serve(int client) {
  std::string buffer;
  bool authed = false;
  bool skipping = false;  // inside a line longer than k_Max_Line
  char chunk[4096];
  while (wait_readable(client, *shared_)) {
    const ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) return;
    buffer.append(chunk, static_cast<size_t>(n));
    size_t start = 0;
    // A chunk may hold several lines or none. For "ab\ncd\ne" the lines start at 0 and 3, and
    // `start` ends at 6, leaving "e" for the next chunk.
    for (size_t nl; (nl = buffer.find('\n', start)) != std::string::npos; start = nl + 1) {
      if (skipping) {
        // This newline ends the overlong line: its tail is dropped, and the whole line gets a
        // single error answer.
        skipping = false;
        if (!send_all(client, g_Control_Answer_Line(g_Control_Error("request line too long")), *shared_)) return;
        continue;
      }
      if (!authed) {
        authed = authenticates(buffer.substr(start, nl - start));
        const nlohmann::json answer = authed ? nlohmann::json{{"ok", true}} : g_Control_Error("auth required");
        if (!send_all(client, g_Control_Answer_Line(answer), *shared_) || !authed) {
          if (!authed) g_Log_Limited("control port: a connection without the token was closed");
          return;
        }
        continue;
      }
      if (!answer_line(client, buffer.substr(start, nl - start))) return;
    }
    buffer.erase(0, start);
    if (!authed && buffer.size() > k_Max_Line) {
      // A first line that never ends is no auth line either.
      send_all(client, g_Control_Answer_Line(g_Control_Error("auth required")), *shared_);
      return;
    }
    // Only the unfinished rest is measured, so a line completed by the latest chunk may pass the
    // limit by up to 4095 bytes. While skipping, further pieces are discarded here as well, which
    // keeps the buffer bounded.
    if (buffer.size() > k_Max_Line) {
      g_Log("control port: request line over %zu bytes skipped", k_Max_Line);
      buffer.clear();
      skipping = true;
    }
  }
}

// Returns false when the connection should close: the write failed or the port is stopping. It
// blocks until the answer is there, so a client's requests run one after another.
bool Control_Port::answer_line(int client, const std::string& raw) {
  std::string line = raw;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // Every line gets its answer, so a client counting answers stays in step.
  if (line.find_first_not_of(" \t") == std::string::npos) {
    return send_all(client, g_Control_Answer_Line(g_Control_Error("empty request")), *shared_);
  }

  nlohmann::json request = nlohmann::json::parse(line, nullptr, false);
  std::string problem;
  if (request.is_discarded()) {
    problem = "malformed JSON";
  } else if (!request.is_object()) {
    problem = "expected a JSON object";
  } else if (!request.contains("cmd") || !request["cmd"].is_string()) {
    problem = "missing \"cmd\"";
  }
  if (!problem.empty()) return send_all(client, g_Control_Answer_Line(g_Control_Error(problem)), *shared_);

  auto pending = std::make_shared<Control_Pending>();
  pending->shared = shared_;
  std::weak_ptr<Control_Shared> weak = shared_;
  engine::runOnMainThread([weak, pending, request = std::move(request)] {
    const std::shared_ptr<Control_Shared> shared = weak.lock();
    // `pending` itself keeps the shared state alive, so after stop() it is the flag that keeps the
    // handler from running.
    if (!shared || shared->stopping.load()) return;
    shared->handler(request, Control_Reply(pending));
  });

  std::function<void()> after_sent;
  nlohmann::json answer;
  {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    // There is no timeout: a handler that never sends a reply holds this thread until stop().
    shared_->cv.wait(lock, [&] { return pending->done || shared_->stopping.load(); });
    if (!pending->done) return false;  // stopping: the request is abandoned
    answer = std::move(pending->answer);
    after_sent = std::move(pending->after_sent);
  }
  // Written after the lock is released, so a slow client cannot block the main thread in
  // Control_Reply::send().
  const bool written = send_all(client, g_Control_Answer_Line(answer), *shared_);
  // Runs even if the write failed, so a quit still takes effect when its client has already gone.
  if (after_sent) after_sent();
  return written;
}

}  // namespace app
