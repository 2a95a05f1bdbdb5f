// Hash_Pool: password hashing off the game loop.
//
// A libsodium password hash at interactive cost takes about 0.1 s and much
// memory; done on the loop it would stall every other client for that long.
// The loop hands the slow part to a small pool of worker threads and gets the
// follow-up back on its own thread:
//
//   Hash_Pool pool(2, wake_fd);                    // wake_fd: an eventfd the loop polls
//   pool.Submit(connection_id, [=] { ...hash... }, [=] { ...answer, on the loop... });
//   ...loop wakes...
//   pool.Run_Finished([&](uint64_t id) { return still_open(id); });
//
// A follow-up runs only when `alive(id)` says its connection is still there;
// Cancel(id) drops the queued work of a connection that closed before it runs.
// Stop() joins the workers; queued work is dropped.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class Hash_Pool {
 public:
  Hash_Pool(int threads, int wake_fd);
  ~Hash_Pool();
  Hash_Pool(const Hash_Pool&) = delete;
  Hash_Pool& operator=(const Hash_Pool&) = delete;

  void Submit(uint64_t owner, std::function<void()> work, std::function<void()> done);
  // Drops `owner`'s work that has not started; returns how many were dropped.
  int Cancel(uint64_t owner);
  // Runs (on the caller's thread) the follow-ups of finished work.
  void Run_Finished(const std::function<bool(uint64_t)>& alive);
  void Stop();

 private:
  struct Job {
    uint64_t owner;
    std::function<void()> work;
    std::function<void()> done;
  };
  void Worker();

  int m_Wake;
  std::mutex m_Mutex;
  std::condition_variable m_Ready;
  std::deque<Job> m_Todo;
  std::deque<Job> m_Finished;
  bool m_Stop = false;
  std::vector<std::thread> m_Threads;
};
