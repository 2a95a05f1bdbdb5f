// Patch_Test_Server: a real HTTP server on 127.0.0.1 for the patch and
// channel tests. It serves files from memory by path, counts the requests of
// each path, and can hold a path's answer until the test opens its gate (so a
// test sees the patch worker between two files) or stream it slowly.
//
//   Patch_Test_Server server;
//   server.Put("/Quiz/PatchList.txt", "7\n1\nText_Data.txt\t3\t12\t0\t0\n");
//   server.Put("/Quiz/Text_Data.txt", "twelve bytes");
//   server.Hold("/Quiz/Text_Data.txt");     // answers only after Release
//   g_Set_Web_Services({.patch_url = server.Url()});
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace scene_test {

class Patch_Test_Server {
 public:
  Patch_Test_Server() {
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Answer(req.path, res); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (port_ > 0 && !server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Patch_Test_Server() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      closing_ = true;
    }
    changed_.notify_all();
    server_.stop();
    thread_.join();
  }
  Patch_Test_Server(const Patch_Test_Server&) = delete;
  Patch_Test_Server& operator=(const Patch_Test_Server&) = delete;

  bool Ok() const { return port_ > 0; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // The body of `path` (status 200 unless another is given).
  void Put(const std::string& path, const std::string& body, int status = 200) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_[path] = File{body, status};
  }
  void Remove(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_.erase(path);
  }
  // Requests of `path` wait until Release(path).
  void Hold(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_.insert(path);
  }
  void Release(const std::string& path) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      held_.erase(path);
    }
    changed_.notify_all();
  }
  // `path` is sent a byte at a time with a pause between bytes.
  void Trickle(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    trickled_.insert(path);
  }

  int Requests(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = requests_.find(path);
    return it == requests_.end() ? 0 : it->second;
  }
  int Total_Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const auto& [path, count] : requests_) n += count;
    return n;
  }
  // Waits until `path` was asked for `n` times (its answer may be held).
  bool Wait_Requests(const std::string& path, int n) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return requests_[path] >= n; });
  }

 private:
  struct File {
    std::string body;
    int status = 200;
  };

  void Answer(const std::string& path, httplib::Response& res) {
    File file;
    bool found = false;
    bool trickle = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ++requests_[path];
      changed_.notify_all();
      changed_.wait(lock, [&] { return closing_ || held_.count(path) == 0; });
      auto it = files_.find(path);
      found = it != files_.end();
      if (found) file = it->second;
      trickle = trickled_.count(path) != 0;
    }
    if (!found) {
      res.status = 404;
      res.set_content("not found", "text/plain");
      return;
    }
    res.status = file.status;
    if (!trickle) {
      res.set_content(file.body, "application/octet-stream");
      return;
    }
    auto body = std::make_shared<std::string>(file.body);
    res.set_content_provider(body->size(), "application/octet-stream",
                             [this, body](size_t offset, size_t, httplib::DataSink& sink) {
                               std::this_thread::sleep_for(std::chrono::milliseconds(20));
                               {
                                 std::lock_guard<std::mutex> lock(mutex_);
                                 if (closing_) return false;
                               }
                               return sink.write(body->data() + offset, 1);
                             });
  }

  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool closing_ = false;
  std::map<std::string, File> files_;
  std::set<std::string> held_;
  std::set<std::string> trickled_;
  std::map<std::string, int> requests_;
};

}  // namespace scene_test
