// Random_Source: the random numbers of the game's little animations (avatar
// expression waits, pet walks), from a generator a test can seed.
//
//   int wait = 100 + g_Random_Source.Below(300);   // 100 .. 399
//   g_Random_Source.Seed(7);                        // tests: a repeatable run
//   Random_Source mine(42);                         // or one of its own
//   avatar.Set_Random_Source(&mine);
//
// Two sources seeded alike give the same numbers in the same order, so a test
// can run a twin next to the code under test and know every draw it makes.
// Nothing here is meant for secrets. Main thread only (no lock).
#pragma once

#include <cstdint>
#include <random>

class Random_Source {
 public:
  // Seeded from the system's random device.
  Random_Source() : m_Engine(std::random_device{}()) {}
  explicit Random_Source(std::uint32_t seed) : m_Engine(seed) {}

  void Seed(std::uint32_t seed) { m_Engine.seed(seed); }

  // A number in 0 .. n-1; 0 when n is 1 or less.
  int Below(int n) {
    if (n <= 1) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(m_Engine);
  }

 private:
  std::mt19937 m_Engine;
};

// The source every user without one of its own draws from.
inline Random_Source g_Random_Source;
