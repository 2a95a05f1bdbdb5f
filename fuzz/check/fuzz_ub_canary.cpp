// A fuzzer with planted faults, to show the fuzz build stops on them: the
// input "overflow" overflows a signed integer (undefined behaviour, which the
// sanitizer must not let pass) and "assert" fails an assertion (which the
// fuzz build must not compile out). Any other input does nothing.
#include <cassert>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto is = [&](const char* word) { return size == std::strlen(word) && std::memcmp(data, word, size) == 0; };
  if (is("overflow")) {
    volatile int big = INT_MAX;
    volatile int sum = big + static_cast<int>(size);
    (void)sum;
  }
  if (is("assert")) assert(size == 0 && "planted assertion");
  return 0;
}
