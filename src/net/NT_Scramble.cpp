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

// Blocks travel by reference: a 32-byte vector passed by value would change
// the calling convention between the AVX2 clone and the default one.
inline void Load(Block& b, const uint8_t* p) { std::memcpy(&b, p, NT_KEY_SIZE); }
inline void Store(uint8_t* p, const Block& b) { std::memcpy(p, &b, NT_KEY_SIZE); }

// Copies n <= 32 bytes between buffers that do not overlap, with at most two
// fixed-size moves (the two may overlap each other), so a short copy stays
// inline instead of calling memcpy.
inline void Copy_Short(uint8_t* dst, const uint8_t* src, int n) {
  auto two = [&](auto word) {
    constexpr int w = static_cast<int>(sizeof word);
    decltype(word) a, b;
    std::memcpy(&a, src, w);
    std::memcpy(&b, src + n - w, w);
    std::memcpy(dst, &a, w);
    std::memcpy(dst + n - w, &b, w);
  };
  struct Bytes16 {
    uint8_t b[16];
  };
  if (n >= 16) {
    two(Bytes16{});
  } else if (n >= 8) {
    two(uint64_t{});
  } else if (n >= 4) {
    two(uint32_t{});
  } else if (n >= 2) {
    two(uint16_t{});
  } else if (n == 1) {
    dst[0] = src[0];
  }
}

// Turns a block whose first n bytes are the span (n >= 1) into the 32 bytes
// span[i mod n], i = 0..31: the span doubles until it fills the key's length.
inline void Repeat_Span(Block& b, int n) {
  if (n >= NT_KEY_SIZE) return;
  // Each step stores the whole block again right behind the bytes known so
  // far; what lands past them is overwritten by the next step.
  uint8_t rep[2 * NT_KEY_SIZE];
  Store(rep, b);
  for (int have = n; have < NT_KEY_SIZE; have *= 2) {
    Block t;
    Load(t, rep);
    Store(rep + have, t);
  }
  Load(b, rep);
}

// The first min(n, 32) span bytes in a block (the rest zero), reading no byte
// past the span.
inline void Head_Of(Block& b, const uint8_t* span, int n) {
  if (n >= NT_KEY_SIZE) return Load(b, span);
  uint8_t head[NT_KEY_SIZE] = {};
  Copy_Short(head, span, n);
  Load(b, head);
}

TRIVIORA_AVX2_CLONES
void Xor_Copy(uint8_t* dst, const uint8_t* src, int n, const uint8_t key[NT_KEY_SIZE]) {
  Block k, a;
  Load(k, key);
  int off = 0;
  for (; off + NT_KEY_SIZE <= n; off += NT_KEY_SIZE) {
    Load(a, src + off);
    Store(dst + off, a ^ k);
  }
  if (off < n) {
    // The last, partial block: exactly its bytes are read and written.
    const int rest = n - off;
    uint8_t tmp[NT_KEY_SIZE] = {};
    Copy_Short(tmp, src + off, rest);
    Load(a, tmp);
    Store(tmp, a ^ k);
    Copy_Short(dst + off, tmp, rest);
  }
}

// key[i] ^= span[i mod n] (n >= 1).
void Roll_Key(const uint8_t* span, int n, uint8_t key[NT_KEY_SIZE]) {
  Block k, r;
  Load(k, key);
  Head_Of(r, span, n);
  Repeat_Span(r, n);
  Store(key, k ^ r);
}

// The receive side over padded buffers: whole blocks in and out, the key
// rolled from the first block as received.
TRIVIORA_AVX2_CLONES
void Descramble_Padded(const uint8_t* in, uint8_t* out, int n, uint8_t key[NT_KEY_SIZE]) {
  Block before, a, r;
  Load(before, key);
  Load(a, in);
  r = a;
  Repeat_Span(r, n);
  Store(key, before ^ r);
  Store(out, a ^ before);
  for (int off = NT_KEY_SIZE; off < n; off += NT_KEY_SIZE) {
    Load(a, in + off);
    Store(out + off, a ^ before);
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

void NT_Descramble_Copy_Padded(const char* src, char* dst, uint8_t key[NT_KEY_SIZE]) {
  const int n = NT_Frame_Length_Field(src) + 2;
  dst[0] = src[0];
  dst[1] = src[1];
  Descramble_Padded(reinterpret_cast<const uint8_t*>(src + 2), reinterpret_cast<uint8_t*>(dst + 2), n, key);
}
