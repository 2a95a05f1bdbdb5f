/*
 * Collects functions posted under a mutex and runs them in batches on the draining thread.
 */
#include "engine/MainThread.h"

#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {
std::mutex g_queue_mutex;
std::vector<std::function<void()>> g_queue;
}  // namespace

void runOnMainThread(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(g_queue_mutex);
  g_queue.push_back(std::move(fn));
}

int drainMainThreadQueue() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(g_queue_mutex);
    // Swapping lets the functions run unlocked; one that posts again would otherwise deadlock.
    batch.swap(g_queue);
  }
  for (auto& fn : batch) fn();
  return static_cast<int>(batch.size());
}

}  // namespace engine
