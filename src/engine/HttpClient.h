// HttpClient: asynchronous HTTP GET for the screens (profile pictures, web
// calls), on libcurl.
//
//   engine::HttpClient::instance().get(url, "profile", node->lifeToken(),
//       [this](const engine::HttpResponse& r) { if (r.ok) useBytes(r.body); });
//
// Requests run one after another on one worker thread (started on the first
// request). Each callback runs later on the main thread (posted with
// engine::runOnMainThread, so it runs when the director drains that queue),
// and is dropped without running when `owner` has expired by then: a node's
// lifeToken ties the callback to the node's life. An empty owner (a
// default-constructed weak_ptr, bound to nothing) always runs its callback.
// A queued request whose owner has expired before its turn is not sent.
//
// Only http and https URLs are fetched, also when redirected (a URL built
// from downloaded data must not read local files). Redirects are followed (at
// most 5); connect time-out 5 s, whole request 30 s; HTTPS works when the URL
// says so (peer verified). Bodies are capped at 16 MiB (larger: ok=false,
// error set). Failures are logged with urlForLog(url).
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

struct HttpResponse {
  std::string tag;    // the tag given to get()
  bool ok = false;    // transfer succeeded and the status is 2xx
  long status = 0;    // HTTP status; 0 when no answer arrived
  std::string body;   // the answer's bytes (also for non-2xx answers)
  std::string error;  // why ok is false ("" when ok)
};

// The URL as it may be logged or shown: scheme, host, port and path, without
// user name and password, query or fragment (they may carry secrets). A URL
// libcurl cannot parse gives "(unparsable URL)".
std::string urlForLog(const std::string& url);

class HttpClient {
 public:
  static HttpClient& instance();

  using Callback = std::function<void(const HttpResponse&)>;

  void get(const std::string& url, const std::string& tag, std::weak_ptr<const void> owner, Callback callback);

  // Cancels queued requests, aborts the running one (within about a second)
  // and joins the worker. Callbacks of cancelled requests never run; those
  // of requests answered before, already posted, run at the next drain.
  // get() afterwards starts a new worker.
  void shutdown();

  // Time-outs in milliseconds (defaults 5000 / 30000); tests may shorten.
  void setTimeouts(long connectMs, long totalMs);

  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

 private:
  struct Request {
    std::string url;
    std::string tag;
    std::weak_ptr<const void> owner;
    Callback callback;
  };

  HttpClient();
  ~HttpClient();
  void run();
  HttpResponse perform(const Request& request);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Request> queue_;
  std::thread worker_;
  std::atomic<bool> stopping_{false};  // read by the transfer to abort it
  long connectMs_ = 5000;
  long totalMs_ = 30000;
};

}  // namespace engine
