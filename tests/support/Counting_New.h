// Counting_New: replaces the global operator new/delete of one program with
// versions that count allocations while counting is switched on, so a test or
// benchmark can prove that a path allocates nothing.
//
//   #include "support/Counting_New.h"   // in exactly ONE source file per program
//   Counting_New::Start();
//   ... the path under test ...
//   EXPECT_EQ(Counting_New::Stop(), 0);
//
// Allocations outside Start/Stop are not counted, so the rest of the program
// is unaffected.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace Counting_New {
inline std::atomic<bool> g_Counting{false};
inline std::atomic<long> g_Allocations{0};

inline void Start() {
  g_Allocations.store(0);
  g_Counting.store(true);
}
// Stops counting and returns the allocations made since Start.
inline long Stop() {
  g_Counting.store(false);
  return g_Allocations.load();
}
// Allocations so far, while counting goes on.
inline long Count() { return g_Allocations.load(); }
}  // namespace Counting_New

// GCC sees free() in an operator delete and warns about a mismatch that is
// not there: both sides here use malloc/free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (Counting_New::g_Counting.load(std::memory_order_relaxed))
    Counting_New::g_Allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n != 0 ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// The library's temporary buffers (std::stable_sort) use the nothrow forms:
// they must come from the same malloc as the delete below frees into.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (Counting_New::g_Counting.load(std::memory_order_relaxed))
    Counting_New::g_Allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n != 0 ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
