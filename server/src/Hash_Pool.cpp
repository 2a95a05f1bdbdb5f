/*
 * Moves jobs through two queues under one mutex: Submit fills m_Todo, a worker runs the slow part
 * unlocked and moves the job to m_Finished, then writes to the wake descriptor so that the polling
 * thread can run the follow-up through Run_Finished.
 */
#include "Hash_Pool.h"

#include <unistd.h>

#include <algorithm>

Hash_Pool::Hash_Pool(int threads, int wake_fd) : m_Wake(wake_fd) {
  for (int i = 0; i < (threads < 1 ? 1 : threads); ++i) m_Threads.emplace_back([this] { Worker(); });
}

Hash_Pool::~Hash_Pool() { Stop(); }

void Hash_Pool::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Stop = true;
    m_Todo.clear();
  }
  m_Ready.notify_all();
  // The join happens without the mutex, because a worker needs it to see m_Stop and leave.
  for (std::thread& t : m_Threads)
    if (t.joinable()) t.join();
  m_Threads.clear();
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Finished.clear();
}

void Hash_Pool::Submit(uint64_t owner, std::function<void()> work, std::function<void()> done) {
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Stop) return;
    m_Todo.push_back({owner, std::move(work), std::move(done)});
  }
  m_Ready.notify_one();
}

int Hash_Pool::Cancel(uint64_t owner) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  const auto gone = std::remove_if(m_Todo.begin(), m_Todo.end(), [owner](const Job& j) { return j.owner == owner; });
  const int n = static_cast<int>(m_Todo.end() - gone);
  m_Todo.erase(gone, m_Todo.end());
  return n;
}

void Hash_Pool::Worker() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(m_Mutex);
      m_Ready.wait(lock, [this] { return m_Stop || !m_Todo.empty(); });
      if (m_Stop) return;
      job = std::move(m_Todo.front());
      m_Todo.pop_front();
    }
    job.work();
    {
      std::lock_guard<std::mutex> lock(m_Mutex);
      if (m_Stop) return;
      m_Finished.push_back(std::move(job));
    }
    // An eventfd takes an eight-byte integer and adds it to its counter, hence the uint64_t.
    const uint64_t one = 1;
    (void)!::write(m_Wake, &one, sizeof one);
  }
}

void Hash_Pool::Run_Finished(const std::function<bool(uint64_t)>& alive) {
  std::deque<Job> batch;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Swapping the queue out lets the follow-ups run unlocked, so one may call Submit without a
    // deadlock.
    batch.swap(m_Finished);
  }
  for (Job& job : batch)
    if (alive(job.owner)) job.done();
}
