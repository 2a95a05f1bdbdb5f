/*
 * Runs a libmicrohttpd daemon on a socket opened here and turns each request into one handler
 * call. Bind takes the port, Start hands the socket to the library and starts a sweeper thread,
 * and Stop ends the sweeper before the daemon. The library's callbacks keep a string per request
 * and a Connection record per socket. Those records sit in a set that the callbacks and the
 * sweeper share under one mutex, and the sweeper shuts down sockets whose request head is late.
 */
#include "Http_Listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>

#include "base/Game_Log.h"

namespace {

constexpr int kHttpListenBacklog = 128;
// A late head is cut off up to about this long after its deadline, and Stop may wait as long for
// the sweeper to wake.
constexpr auto kSweepPeriod = std::chrono::milliseconds(100);

// Monotonic seconds, so a change of the wall clock neither shortens nor stretches a head deadline.
double steady_now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A listening socket on host:port (port 0: a free one), or -1. SO_REUSEADDR
// only: a restart may bind while old connections linger, but a second
// server cannot share the port.
int listen_on(const std::string& host, int port, int& bound) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  // With AI_PASSIVE, a null host resolves to the wildcard address, so an empty host listens on
  // every interface.
  if (::getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found) != 0) return -1;
  int fd = -1;
  // A name can resolve to several addresses; the first that can be both bound and listened on
  // wins. Resetting fd to -1 after a failure keeps the loop going.
  for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, kHttpListenBacklog) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  ::freeaddrinfo(found);
  if (fd < 0) return -1;
  // Port 0 lets the system choose, so the real port is read back from the socket.
  sockaddr_storage sa{};
  socklen_t len = sizeof sa;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
  bound = sa.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&sa)->sin6_port)
                                   : ntohs(reinterpret_cast<sockaddr_in*>(&sa)->sin_port);
  return fd;
}

// ---- the library's callbacks ----

// Called with the request line as sent; its copy is the request's context.
void* keep_target(void*, const char* uri, MHD_Connection*) { return new std::string(uri != nullptr ? uri : ""); }

MHD_Result on_request(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                      const char*, size_t* upload_size, void** request) {
  // A body is never read: the answer goes out on the first call, and the
  // library then closes the connection instead of taking the body.
  if (*upload_size != 0) {
    *upload_size = 0;
    return MHD_YES;
  }
  // MHD_NO makes the library drop the connection without an answer.
  return static_cast<Http_Listener*>(cls)->Answer(connection, url, method, request) ? MHD_YES : MHD_NO;
}

// Frees the string keep_target made for this request, then restarts the head clock for the next
// request on the same connection.
void on_completed(void* cls, MHD_Connection* connection, void** request, MHD_RequestTerminationCode) {
  delete static_cast<std::string*>(*request);
  *request = nullptr;
  static_cast<Http_Listener*>(cls)->On_Answered(connection);
}

void on_connection(void* cls, MHD_Connection* connection, void** socket_context, MHD_ConnectionNotificationCode code) {
  auto* self = static_cast<Http_Listener*>(cls);
  if (code == MHD_CONNECTION_NOTIFY_STARTED) {
    auto* c = new Http_Listener::Connection;
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    c->fd = info != nullptr ? info->connect_fd : -1;
    c->since = steady_now();
    *socket_context = c;
    self->On_Connection(c, true);
  } else if (*socket_context != nullptr) {
    auto* c = static_cast<Http_Listener::Connection*>(*socket_context);
    // The record must leave the set before it is deleted, or the sweeper could follow a dangling
    // pointer.
    self->On_Connection(c, false);
    delete c;
    *socket_context = nullptr;
  }
}

// Gives "?" when the library has no address or the family is neither IPv4 nor IPv6.
std::string address_of(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (info == nullptr || info->client_addr == nullptr) return "?";
  char text[INET6_ADDRSTRLEN] = "?";
  const sockaddr* sa = info->client_addr;
  if (sa->sa_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(sa)->sin_addr, text, sizeof text);
  } else if (sa->sa_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(sa)->sin6_addr, text, sizeof text);
  }
  return text;
}

Http_Listener::Connection* connection_of(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
  return info != nullptr ? static_cast<Http_Listener::Connection*>(info->socket_context) : nullptr;
}

}  // namespace

Http_Listener::Http_Listener(Handler handler) : m_Handler(std::move(handler)) {}

Http_Listener::~Http_Listener() { Stop(); }

bool Http_Listener::Bind(const std::string& bind_host, int port) {
  if (m_Daemon != nullptr || m_Listen >= 0) return false;
  int bound = 0;
  m_Listen = listen_on(bind_host, port, bound);
  if (m_Listen < 0) {
    g_Log("[HTTP] start: cannot listen on %s:%d: %s", bind_host.c_str(), port, std::strerror(errno));
    return false;
  }
  m_Port = bound;
  return true;
}

bool Http_Listener::Start(const Http_Limits& limits) {
  if (m_Daemon != nullptr || m_Listen < 0) return false;
  // Set before the daemon starts, since its threads may call Answer before MHD_start_daemon
  // returns.
  m_Limits = limits;
  m_Stop.store(false);
  // The library's timeout takes whole seconds: a head_seconds of 10 gives 11, and 2.5 gives 3. The
  // added second keeps it above the sweeper's deadline and away from 0, which would mean no
  // timeout.
  m_Daemon = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL, 0, nullptr, nullptr, &on_request, this,
                              MHD_OPTION_LISTEN_SOCKET, m_Listen, MHD_OPTION_THREAD_POOL_SIZE,
                              static_cast<unsigned int>(limits.threads), MHD_OPTION_CONNECTION_LIMIT,
                              static_cast<unsigned int>(limits.max_connections), MHD_OPTION_PER_IP_CONNECTION_LIMIT,
                              static_cast<unsigned int>(limits.max_connections_per_address),
                              MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<size_t>(limits.head_bytes),
                              // Idle keep-alive connections; the head deadline below is the sharper bound.
                              MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned int>(limits.head_seconds + 1),
                              MHD_OPTION_URI_LOG_CALLBACK, &keep_target, this, MHD_OPTION_NOTIFY_COMPLETED,
                              &on_completed, this, MHD_OPTION_NOTIFY_CONNECTION, &on_connection, this, MHD_OPTION_END);
  if (m_Daemon == nullptr) {
    g_Log("[HTTP] start: the server on port %d did not start", m_Port);
    ::close(m_Listen);
    // Clearing both fields lets Bind be called again.
    m_Listen = -1;
    m_Port = 0;
    return false;
  }
  m_Listen = -1;  // the library's now
  m_Sweeper = std::thread([this] { Sweep_Heads(); });
  return true;
}

void Http_Listener::Stop() {
  // Covers a Bind that was never followed by a Start; after Start the library owns the socket and
  // m_Listen is -1.
  if (m_Listen >= 0) ::close(m_Listen);
  m_Listen = -1;
  m_Port = 0;
  if (m_Daemon == nullptr) return;
  m_Stop.store(true);
  if (m_Sweeper.joinable()) m_Sweeper.join();
  // Closing the connections calls back into On_Connection, so the set and the mutex must still
  // exist; the destructor therefore calls Stop before the members go.
  MHD_stop_daemon(m_Daemon);  // closes the listening socket and every connection
  m_Daemon = nullptr;
}

void Http_Listener::On_Connection(Connection* c, bool opened) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (opened) {
    m_Open.insert(c);
  } else {
    m_Open.erase(c);
  }
}

// Marks the head as arrived, so the sweeper leaves the connection alone however long the handler
// takes.
void Http_Listener::On_Head(MHD_Connection* connection) {
  Connection* c = connection_of(connection);
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (c != nullptr) c->has_head = true;
}

void Http_Listener::On_Answered(MHD_Connection* connection) {
  Connection* c = connection_of(connection);
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (c == nullptr) return;
  c->has_head = false;
  c->since = steady_now();
}

void Http_Listener::Sweep_Heads() {
  while (!m_Stop.load()) {
    std::this_thread::sleep_for(kSweepPeriod);
    const double now = steady_now();
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The library closes the socket only after its close notice, which waits
    // for this lock, so every fd here is still the connection's own.
    for (Connection* c : m_Open) {
      // With head_seconds 10, a connection opened at 100.0 is skipped at 109.9 and shut down from
      // 110.0 on. The socket is only shut down, not closed, because the library still owns the
      // descriptor.
      if (c->has_head || c->fd < 0 || now - c->since < m_Limits.head_seconds) continue;
      ::shutdown(c->fd, SHUT_RDWR);
      // Now minus infinity is below every limit, so later sweeps skip this record.
      c->since = std::numeric_limits<double>::infinity();  // once is enough
    }
  }
}

bool Http_Listener::Answer(MHD_Connection* connection, const char* url, const char* method, void** request) {
  On_Head(connection);
  Http_Answer answer;
  // Without an iterator the call just counts the headers. At the default limit 64 pass, while 65
  // get a 431 and never reach the handler.
  if (MHD_get_connection_values(connection, MHD_HEADER_KIND, nullptr, nullptr) > m_Limits.max_headers) {
    answer.status = MHD_HTTP_REQUEST_HEADER_FIELDS_TOO_LARGE;
  } else {
    Http_Request r;
    r.method = method != nullptr ? method : "";
    r.path = url != nullptr ? url : "";
    const auto* target = static_cast<const std::string*>(*request);
    r.target = target != nullptr ? *target : r.path;
    r.address = address_of(connection);
    // Called without m_Mutex held, so a slow handler holds up neither the sweeper nor the other
    // connections' records.
    answer = m_Handler(r);
  }
  // The body is copied because answer ends with this function, while the library may still be
  // sending.
  MHD_Response* response =
      MHD_create_response_from_buffer(answer.body.size(), answer.body.data(), MHD_RESPMEM_MUST_COPY);
  if (response == nullptr) return false;
  if (!answer.type.empty()) MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, answer.type.c_str());
  const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned int>(answer.status), response);
  // Gives up only this function's reference; a queued response keeps its own until it is sent.
  MHD_destroy_response(response);
  return queued == MHD_YES;
}
