// Atomic_Field: a std::atomic that a record can copy.
//
// The shared records hold a few fields the host bridge writes from its own
// thread. std::atomic cannot be copied, which would make those records
// impossible to reset by assigning a fresh value. Copying an Atomic_Field is
// one load of the source and one store into the target, so a reset that
// assigns a whole record still writes each of these fields with a single
// atomic store, and a host thread storing into the same field at that moment
// never meets a torn or destroyed object.
#pragma once

#include <atomic>

template <class T>
struct Atomic_Field : std::atomic<T> {
  using std::atomic<T>::atomic;
  using std::atomic<T>::operator=;
  constexpr Atomic_Field() noexcept : std::atomic<T>(T{}) {}
  Atomic_Field(const Atomic_Field& other) noexcept : std::atomic<T>(other.load()) {}
  Atomic_Field& operator=(const Atomic_Field& other) noexcept {
    this->store(other.load());
    return *this;
  }
};
