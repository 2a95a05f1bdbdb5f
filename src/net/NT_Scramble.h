// NT_Scramble: the rolling-key scrambling of the game connection.
//
// Each direction of a connection has its own 32-byte key. A frame's type field
// and payload (bytes 2 .. L+3 of a frame with payload length L) are XORed with
// the key; the length field is never touched. After each frame the key is
// rolled from the scrambled bytes, so both ends must see every frame in order.
//
// The functions work on raw frame bytes and are used from both sides:
//
//   client send / server send:       NT_Scramble_Frame(frame, key);
//   client receive / server receive: NT_Descramble_Frame(frame, key);
//
// `frame` must hold at least L + 4 bytes, L being its little-endian length
// field; callers check the length against their buffer before calling.
#pragma once

#include <cstdint>

inline constexpr int NT_KEY_SIZE = 32;

// Scrambles a frame in place and rolls `key` from the scrambled bytes.
void NT_Scramble_Frame(char* frame, uint8_t key[NT_KEY_SIZE]);

// Rolls `key` from the frame as received (still scrambled), then restores the
// frame in place with the key as it was before the roll.
void NT_Descramble_Frame(char* frame, uint8_t key[NT_KEY_SIZE]);

// The same into another buffer of at least L + 4 bytes (src is unchanged,
// dst may equal src): the receive path descrambles while it queues.
void NT_Descramble_Copy(const char* src, char* dst, uint8_t key[NT_KEY_SIZE]);

// Spare bytes NT_Descramble_Copy_Padded may read past the end of the source
// frame and write past the end of the destination frame.
inline constexpr int NT_SCRAMBLE_PAD = NT_KEY_SIZE;

// NT_Descramble_Copy for buffers that have NT_SCRAMBLE_PAD spare bytes after
// the frame on both sides: the span is read and written in whole key blocks,
// so a frame's last, partial block needs no bytewise copy. The spare bytes
// after dst's frame are overwritten with junk; src is unchanged; src and dst
// must not overlap.
void NT_Descramble_Copy_Padded(const char* src, char* dst, uint8_t key[NT_KEY_SIZE]);

// The payload length field of a frame (little-endian, never scrambled).
inline int NT_Frame_Length_Field(const char* frame) {
  return static_cast<uint8_t>(frame[0]) | (static_cast<uint8_t>(frame[1]) << 8);
}
