// Control_Port: the loopback TCP port through which tests and tools drive the
// running program, one JSON object per line in and one per line out.
//
//   app::Control_Port port([](const nlohmann::json& request, app::Control_Reply reply) {
//     // runs on the main thread (posted with engine::runOnMainThread)
//     reply.send({{"ok", true}});
//   }, token);
//   std::string error;
//   if (!port.start({"127.0.0.1", 0}, error)) { ... }
//   int chosen = port.port();   // the real port when 0 was asked for
//   ...
//   port.stop();                // joins the port's thread
//
// The port's own thread accepts, reads and writes; each well-formed request is
// handed to the handler on the main thread and the thread waits for its reply
// before reading the next line, so commands run one after another in order.
// A reply may come later (after some frames): keep the Control_Reply and call
// send() when ready. Lines that are not a JSON object with a string "cmd" are
// answered {"ok":false,"error":...} here, and the connection stays usable.
//
// One client is served at a time; others wait in the listen backlog and are
// served, in turn, when the current client disconnects. The port binds only
// loopback addresses, and other local users must not drive it: the first
// line of every connection must be {"cmd":"auth","token":"<token>"}
// (answered {"ok":true}); any other first line is answered
// {"ok":false,"error":"auth required"} and the connection is closed.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "app/Host_Port.h"

namespace app {

namespace detail {
struct Control_Shared;
struct Control_Pending;
}  // namespace detail

// The one answer to one request; cheap to copy, thread-safe, the first send
// wins. `after_sent` runs on the port's thread once the answer is written (or
// could not be written), which is how "quit" answers before the program ends.
class Control_Reply {
 public:
  explicit Control_Reply(std::shared_ptr<detail::Control_Pending> pending);
  void send(nlohmann::json answer, std::function<void()> after_sent = {}) const;

 private:
  std::shared_ptr<detail::Control_Pending> pending_;
};

class Control_Port {
 public:
  using Handler = std::function<void(const nlohmann::json& request, Control_Reply reply)>;

  // Longest request line; a longer one is answered with an error and skipped.
  static constexpr size_t k_Max_Line = 64 * 1024;

  // `token` is what the first line of a connection must give; start()
  // refuses an empty one.
  Control_Port(Handler handler, std::string token);
  ~Control_Port();
  Control_Port(const Control_Port&) = delete;
  Control_Port& operator=(const Control_Port&) = delete;

  // Binds and listens, then starts the port's thread. False (with a reason)
  // for a non-loopback host, an empty token or when the address cannot be bound.
  bool start(const Host_Port& where, std::string& error);
  int port() const { return port_; }
  // Wakes and joins the thread; a request waiting for the main thread, or an
  // answer a client does not read, is abandoned. Safe to call twice.
  void stop();

 private:
  void run();
  void serve(int client);
  bool answer_line(int client, const std::string& line);
  // The first line: true when it is the auth command with the token.
  bool authenticates(const std::string& line) const;

  Handler handler_;
  std::string token_;
  std::shared_ptr<detail::Control_Shared> shared_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// The JSON text of an answer line: invalid UTF-8 in strings is replaced, never
// an exception.
std::string g_Control_Answer_Line(const nlohmann::json& answer);

// {"ok":false,"error":text}
nlohmann::json g_Control_Error(const std::string& text);

}  // namespace app
