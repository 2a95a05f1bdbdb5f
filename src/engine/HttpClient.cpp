/*
 * Runs HTTP GETs one at a time on a worker thread and posts each answer to the main-thread queue.
 * get() queues a Request and starts the worker when none is joinable; run() takes the front
 * request, lets perform() do the blocking transfer with the lock released, and posts the callback.
 * mutex_ guards the queue, the thread handle and the time-outs. stopping_ is atomic because the
 * curl callbacks and run() also read it without the lock; shutdown() sets it to end both the wait
 * and a running transfer.
 */
#include "engine/HttpClient.h"

#include <curl/curl.h>

#include <utility>

#include "base/Game_Log.h"
#include "engine/MainThread.h"

namespace engine {
namespace {

constexpr size_t kMaxBody = 16u * 1024u * 1024u;

// Lives on perform()'s stack and is handed to both curl callbacks, so its pointers need to hold
// only while curl_easy_perform runs.
struct Transfer {
  std::string* body;
  bool tooLarge = false;
  const std::atomic<bool>* stopping;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // Tested before appending, so the body never exceeds the cap: with 16,777,000 bytes held, a
  // piece of 216 still fits (16,777,216 in all) and one of 217 is refused.
  if (t->body->size() + n > kMaxBody) {
    t->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  t->body->append(data, n);
  return n;
}

// curl calls this even while no data arrives, so a stalled transfer notices shutdown() too.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->stopping->load() ? 1 : 0;  // non-zero aborts the transfer
}

// An owner that was never bound to anything has no control block at all,
// unlike one whose object has died.
bool isUnbound(const std::weak_ptr<const void>& owner) {
  // owner_before compares control blocks, not objects; expired() alone is true in both cases.
  std::weak_ptr<const void> empty;
  return !owner.owner_before(empty) && !empty.owner_before(owner);
}

}  // namespace

std::string urlForLog(const std::string& url) {
  std::string safe = "(unparsable URL)";
  CURLU* parts = curl_url();
  if (!parts) return safe;
  // Accept what a settings file may hold: any scheme, or none (plain HTTP).
  if (curl_url_set(parts, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME | CURLU_GUESS_SCHEME) == CURLUE_OK) {
    // Setting a part to null removes it from the parsed URL.
    for (CURLUPart secret :
         {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS, CURLUPART_QUERY, CURLUPART_FRAGMENT}) {
      curl_url_set(parts, secret, nullptr, 0);
    }
    char* text = nullptr;
    if (curl_url_get(parts, CURLUPART_URL, &text, 0) == CURLUE_OK && text) safe = text;
    curl_free(text);
  }
  curl_url_cleanup(parts);
  return safe;
}

HttpClient& HttpClient::instance() {
  static HttpClient client;
  return client;
}

HttpClient::HttpClient() { curl_global_init(CURL_GLOBAL_DEFAULT); }

HttpClient::~HttpClient() { shutdown(); }

void HttpClient::setTimeouts(long connectMs, long totalMs) {
  std::lock_guard<std::mutex> lock(mutex_);
  connectMs_ = connectMs;
  totalMs_ = totalMs;
}

void HttpClient::get(const std::string& url, const std::string& tag, std::weak_ptr<const void> owner,
                     Callback callback) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(Request{url, tag, std::move(owner), std::move(callback)});
  // True before the first request and after shutdown() has taken the handle away.
  if (!worker_.joinable()) {
    stopping_ = false;
    worker_ = std::thread([this] { run(); });
  }
  wake_.notify_one();
}

void HttpClient::shutdown() {
  std::thread worker;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock, so the worker cannot miss it between testing its wait condition and
    // going to sleep.
    stopping_ = true;
    queue_.clear();
    // The handle is moved out so that join() runs unlocked; the worker needs mutex_ to finish, and
    // joining with it held could deadlock.
    worker.swap(worker_);
  }
  wake_.notify_all();
  if (worker.joinable()) worker.join();
  std::lock_guard<std::mutex> lock(mutex_);
  stopping_ = false;
}

void HttpClient::run() {
  for (;;) {
    Request request;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_.load() || !queue_.empty(); });
      if (stopping_) return;
      request = std::move(queue_.front());
      queue_.pop_front();
    }
    bool unbound = isUnbound(request.owner);
    // Nobody is left to hear the answer: skip the transfer.
    if (!unbound && request.owner.expired()) continue;

    HttpResponse response = perform(request);
    // An aborted transfer comes back as an ordinary error response, which must not reach the
    // callback.
    if (stopping_) return;  // cancelled while running
    runOnMainThread([owner = std::move(request.owner), unbound, callback = std::move(request.callback),
                     response = std::move(response)] {
      // Tested again here because the owner can die between posting and draining.
      if (!unbound && owner.expired()) return;
      if (callback) callback(response);
    });
  }
}

HttpResponse HttpClient::perform(const Request& request) {
  HttpResponse response;
  response.tag = request.tag;
  long connectMs, totalMs;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    connectMs = connectMs_;
    totalMs = totalMs_;
  }

  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    response.error = "curl_easy_init failed";
    g_Log("HttpClient [%s] %s", request.tag.c_str(), response.error.c_str());
    return response;
  }
  // Starts empty, so an empty buffer afterwards means curl gave no detail and the generic text is
  // used.
  char errorBuffer[CURL_ERROR_SIZE] = {0};
  Transfer transfer{&response.body, false, &stopping_};
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  // Only web requests: a URL built from downloaded data must not read local
  // files or reach other protocols, neither directly nor by a redirect.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, totalMs);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker thread: no SIGALRM
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  // curl leaves progress calls off by default; without this onProgress would never run.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Triviora");

  CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  curl_easy_cleanup(curl);

  // Comes first because curl reports this case as a mere write error.
  if (transfer.tooLarge) {
    response.error = "body larger than 16 MiB";
    response.body.clear();
  } else if (code != CURLE_OK) {
    response.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
  } else if (response.status < 200 || response.status > 299) {
    response.error = "HTTP status " + std::to_string(response.status);
  } else {
    response.ok = true;
  }
  if (!response.ok) {
    g_Log("HttpClient [%s] GET %s failed: %s", request.tag.c_str(), urlForLog(request.url).c_str(),
          response.error.c_str());
  }
  return response;
}

}  // namespace engine
