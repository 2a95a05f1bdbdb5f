// Held_Patch_Proxy: an HTTP server on 127.0.0.1 that passes every GET on to
// another server (the game server's patch files) and holds the answer of the
// first patch file, so the title's download gauge stays up until the test
// releases it. The patch list itself and the notice file "Quiz.txt" pass at
// once. A hold lasts 5 seconds at most; released (and stopped) when it goes
// away.
//
//   Held_Patch_Proxy proxy(server.http_url());
//   app.start({"--patch-url", proxy.Url(), ...}, true);
//   ... the gauge shows ...
//   proxy.Release();
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

class Held_Patch_Proxy {
 public:
  explicit Held_Patch_Proxy(std::string upstream) : upstream_(std::move(upstream)) {
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Answer(req.path, res); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (port_ > 0 && !server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Held_Patch_Proxy() {
    Release();
    server_.stop();
    thread_.join();
  }
  Held_Patch_Proxy(const Held_Patch_Proxy&) = delete;
  Held_Patch_Proxy& operator=(const Held_Patch_Proxy&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // Waits (at most `timeout`) until a patch file is being held.
  bool Wait_Holding(std::chrono::seconds timeout = std::chrono::seconds(60)) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return holding_; });
  }
  void Release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
  }

 private:
  static constexpr std::chrono::seconds k_Longest_Hold{5};

  static bool Is_Patch_File(const std::string& path) {
    return path.rfind("/Quiz/", 0) == 0 && path != "/Quiz/PatchList.txt" && path != "/Quiz/Quiz.txt";
  }

  void Answer(const std::string& path, httplib::Response& res) {
    if (Is_Patch_File(path)) {
      std::unique_lock<std::mutex> lock(mutex_);
      holding_ = true;
      changed_.notify_all();
      // Well inside the client's low-speed limit, so a test that never
      // releases sees a slow file, not a failed patch.
      changed_.wait_for(lock, k_Longest_Hold, [&] { return released_; });
    }
    httplib::Client upstream(upstream_);
    const auto answer = upstream.Get(path);
    if (!answer) {
      std::fprintf(stderr, "Held_Patch_Proxy: %s: %s\n", path.c_str(), httplib::to_string(answer.error()).c_str());
      res.status = 502;
      return;
    }
    if (answer->status != 200) std::fprintf(stderr, "Held_Patch_Proxy: %s: HTTP %d\n", path.c_str(), answer->status);
    res.status = answer->status;
    const std::string type =
        answer->has_header("Content-Type") ? answer->get_header_value("Content-Type") : "application/octet-stream";
    res.set_content(answer->body, type);
  }

  std::string upstream_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool holding_ = false, released_ = false;
};
