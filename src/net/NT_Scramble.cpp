#include "net/NT_Scramble.h"

#include <cstring>

namespace {

// dst = src ^ key repeated, one 32-byte key block at a time (dst may equal
// src). A 32-byte vector type of the compiler is one AVX2 register where the
// processor has it (the function is cloned for it) and two SSE2 registers
// elsewhere, without depending on a particular instruction set at build time.
using Block = uint8_t __attribute__((vector_size(NT_KEY_SIZE)));

// target_clones picks the clone through an ifunc resolver that runs during
// relocation, before the ThreadSanitizer runtime is up, and crashes there; a
// TSan build takes the portable version only.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TRIVIORA_NO_IFUNC 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define TRIVIORA_NO_IFUNC 1
#endif
#if defined(TRIVIORA_NO_IFUNC)
#define TRIVIORA_AVX2_CLONES
#else
#define TRIVIORA_AVX2_CLONES __attribute__((target_clones("avx2", "default")))
#endif

TRIVIORA_AVX2_CLONES
void Xor_Copy(uint8_t* dst, const uint8_t* src, int n, const uint8_t key[NT_KEY_SIZE]) {
  Block k;
  std::memcpy(&k, key, NT_KEY_SIZE);
  int off = 0;
  for (; off + NT_KEY_SIZE <= n; off += NT_KEY_SIZE) {
    Block a;
    std::memcpy(&a, src + off, NT_KEY_SIZE);
    a ^= k;
    std::memcpy(dst + off, &a, NT_KEY_SIZE);
  }
  if (off < n) {
    // The last, partial block goes through a full-size temporary.
    const std::size_t rest = static_cast<std::size_t>(n - off);
    uint8_t tmp[NT_KEY_SIZE];
    std::memcpy(tmp, src + off, rest);
    Block a;
    std::memcpy(&a, tmp, NT_KEY_SIZE);
    a ^= k;
    std::memcpy(tmp, &a, NT_KEY_SIZE);
    std::memcpy(dst + off, tmp, rest);
  }
}

// key[i] ^= span[i mod n], without a division per byte.
void Roll_Key(const uint8_t* span, int n, uint8_t key[NT_KEY_SIZE]) {
  if (n >= NT_KEY_SIZE) {
    Block k, a;
    std::memcpy(&k, key, NT_KEY_SIZE);
    std::memcpy(&a, span, NT_KEY_SIZE);
    k ^= a;
    std::memcpy(key, &k, NT_KEY_SIZE);
    return;
  }
  for (int i = 0, j = 0; i < NT_KEY_SIZE; ++i) {
    key[i] ^= span[j];
    if (++j == n) j = 0;
  }
}

}  // namespace

void NT_Scramble_Frame(char* frame, uint8_t key[NT_KEY_SIZE]) {
  const int n = NT_Frame_Length_Field(frame) + 2;
  uint8_t* span = reinterpret_cast<uint8_t*>(frame + 2);
  Xor_Copy(span, span, n, key);
  Roll_Key(span, n, key);
}

void NT_Descramble_Frame(char* frame, uint8_t key[NT_KEY_SIZE]) { NT_Descramble_Copy(frame, frame, key); }

void NT_Descramble_Copy(const char* src, char* dst, uint8_t key[NT_KEY_SIZE]) {
  const int n = NT_Frame_Length_Field(src) + 2;
  const uint8_t* in = reinterpret_cast<const uint8_t*>(src + 2);
  uint8_t before[NT_KEY_SIZE];
  std::memcpy(before, key, NT_KEY_SIZE);
  Roll_Key(in, n, key);  // from the bytes as received, before they change
  dst[0] = src[0];
  dst[1] = src[1];
  Xor_Copy(reinterpret_cast<uint8_t*>(dst + 2), in, n, before);
}
