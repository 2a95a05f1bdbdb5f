#include "net/NT_Scramble.h"

#include <cstring>

namespace {

// dst = src ^ key repeated, one 32-byte key block at a time (dst may equal
// src). Vector types of the compiler let it use the widest registers it has
// without depending on a particular instruction set.
using Block = uint8_t __attribute__((vector_size(16)));

void Xor_Copy(uint8_t* dst, const uint8_t* src, int n, const uint8_t key[NT_KEY_SIZE]) {
  Block k0, k1;
  std::memcpy(&k0, key, 16);
  std::memcpy(&k1, key + 16, 16);
  int off = 0;
  for (; off + NT_KEY_SIZE <= n; off += NT_KEY_SIZE) {
    Block a, b;
    std::memcpy(&a, src + off, 16);
    std::memcpy(&b, src + off + 16, 16);
    a ^= k0;
    b ^= k1;
    std::memcpy(dst + off, &a, 16);
    std::memcpy(dst + off + 16, &b, 16);
  }
  if (off < n) {
    // The last, partial block goes through a full-size temporary.
    const std::size_t rest = static_cast<std::size_t>(n - off);
    uint8_t tmp[NT_KEY_SIZE];
    std::memcpy(tmp, src + off, rest);
    Block a, b;
    std::memcpy(&a, tmp, 16);
    std::memcpy(&b, tmp + 16, 16);
    a ^= k0;
    b ^= k1;
    std::memcpy(tmp, &a, 16);
    std::memcpy(tmp + 16, &b, 16);
    std::memcpy(dst + off, tmp, rest);
  }
}

// key[i] ^= span[i mod n], without a division per byte.
void Roll_Key(const uint8_t* span, int n, uint8_t key[NT_KEY_SIZE]) {
  if (n >= NT_KEY_SIZE) {
    for (int i = 0; i < NT_KEY_SIZE; ++i) key[i] ^= span[i];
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

void NT_Descramble_Frame(char* frame, uint8_t key[NT_KEY_SIZE]) {
  NT_Descramble_Copy(frame, frame, key);
}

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
