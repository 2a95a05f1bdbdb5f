// Http_Listener: the HTTP/1.1 transport of the local server (libmicrohttpd),
// with every limit an outsider could otherwise push: connections in all and
// per address, the bytes of the request line and headers (one memory pool
// per connection), the number of headers, no request body, and a deadline
// for a request's head to arrive, so a sender that trickles header lines
// cannot hold a connection. Requests run on a few event-loop threads; a slow
// connection holds a slot, never a thread.
//
//   Http_Listener http([](const Http_Request& r) { return Http_Answer{200, "OK", "text/plain"}; });
//   if (!http.Bind("127.0.0.1", 0)) ...     // logged; 0: a free port
//   int port = http.Port();                 // known before any request is taken
//   if (!http.Start(Http_Limits{})) ...     // logged
//   http.Stop();                            // also from the destructor
//
// The handler is called from several threads at once.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

struct MHD_Daemon;
struct MHD_Connection;

struct Http_Limits {
  int max_connections = 256;
  int max_connections_per_address = 32;
  int head_bytes = 16 * 1024;  // request line and headers of one request (per connection)
  int max_headers = 64;        // more are answered 431
  double head_seconds = 10;    // from connecting (or the last answer) to a whole request head
  int threads = 4;
};

struct Http_Request {
  std::string method;
  std::string path;     // decoded, without the query
  std::string target;   // as sent: path and query
  std::string address;  // the client's IP address as text
};

struct Http_Answer {
  int status = 404;
  std::string body;
  std::string type;  // Content-Type; empty: none
};

class Http_Listener {
 public:
  using Handler = std::function<Http_Answer(const Http_Request&)>;

  explicit Http_Listener(Handler handler);
  ~Http_Listener();
  Http_Listener(const Http_Listener&) = delete;
  Http_Listener& operator=(const Http_Listener&) = delete;

  // Takes bind_host:port (0: a free port); false with a log line.
  bool Bind(const std::string& bind_host, int port);
  // Serves on the bound port; false with a log line (the port is then let go).
  bool Start(const Http_Limits& limits);
  int Port() const { return m_Port; }
  // Closes every connection and waits for the threads; lets the port go.
  void Stop();

  // One open connection, for the head deadline (library callbacks; public for them).
  struct Connection {
    int fd = -1;
    double since = 0;       // steady seconds: connected, or its last answer went out
    bool has_head = false;  // a request head arrived and is being answered
  };
  void On_Connection(Connection* c, bool opened);
  void On_Head(MHD_Connection* connection);
  void On_Answered(MHD_Connection* connection);
  bool Answer(MHD_Connection* connection, const char* url, const char* method, void** request);

 private:
  void Sweep_Heads();

  Handler m_Handler;
  Http_Limits m_Limits;
  MHD_Daemon* m_Daemon = nullptr;
  int m_Listen = -1;  // bound, not yet handed to the library
  int m_Port = 0;
  std::mutex m_Mutex;  // m_Open and its entries
  std::set<Connection*> m_Open;
  std::atomic<bool> m_Stop{false};
  std::thread m_Sweeper;
};
