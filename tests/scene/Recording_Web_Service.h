// Recording_Web_Service: a real HTTP server on 127.0.0.1 for tests of the
// web calls. It records the raw request target of every GET (so a doubled
// slash or a reordered query shows) and answers "OK", or what Answer() set
// for a path.
//
//   Recording_Web_Service service;
//   g_Set_Web_Services({.push_url = service.url()});
//   ... ASSERT_TRUE(service.Wait_Requests(1)); EXPECT_EQ(service.Targets()[0], "/gcm/...");
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class Recording_Web_Service {
 public:
  Recording_Web_Service() {
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      int status = 200;
      std::string body = "OK";
      {
        std::lock_guard<std::mutex> lock(mutex_);
        targets_.push_back(req.target);
        if (auto it = answers_.find(req.path); it != answers_.end()) {
          status = it->second.first;
          body = it->second.second;
        }
      }
      changed_.notify_all();
      res.status = status;
      res.set_content(body, "application/octet-stream");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Recording_Web_Service() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void Answer(const std::string& path, int status, std::string body) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[path] = {status, std::move(body)};
  }
  bool Wait_Requests(size_t n) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return targets_.size() >= n; });
  }
  std::vector<std::string> Targets() {
    std::lock_guard<std::mutex> lock(mutex_);
    return targets_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> targets_;
  std::map<std::string, std::pair<int, std::string>> answers_;
};
