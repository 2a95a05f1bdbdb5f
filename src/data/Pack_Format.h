// Pack_Format: the byte layout of a resource pack file ("Quiz.Pac").
//
// Shared by the reader (SH_Packing) and the writer (g_Write_Pack, used by the
// triviora-pack tool), so both sides always agree on it:
//
//   offset 0   kind byte                       (written as PACK_KIND, not checked)
//   offset 1   tag, PACK_TAG_SIZE bytes        (written as PACK_TAG, not checked)
//   offset 11  entry count N, uint16 LE
//   offset 13  N x uint32 LE, file offset of each entry
//   each entry at its offset: uint32 LE size S, then S scrambled bytes
//
// Scrambling XORs every byte of an entry's text with PACK_SCRAMBLE_BYTE. The
// descrambled text is CR LF lines with tab-separated fields.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr unsigned char PACK_SCRAMBLE_BYTE = 0xA7;

inline constexpr std::size_t PACK_KIND_OFFSET = 0;
inline constexpr std::size_t PACK_TAG_OFFSET = 1;
inline constexpr std::size_t PACK_TAG_SIZE = 10;
inline constexpr std::size_t PACK_COUNT_OFFSET = 11;
inline constexpr std::size_t PACK_OFFSETS_OFFSET = 13;
inline constexpr std::size_t PACK_HEADER_SIZE = PACK_OFFSETS_OFFSET;  // before the offsets
inline constexpr std::size_t PACK_OFFSET_WIDTH = 4;
inline constexpr std::size_t PACK_ENTRY_SIZE_WIDTH = 4;

// The entry count is a 16-bit field, offsets and sizes are 32-bit.
inline constexpr std::size_t PACK_MAX_ENTRIES = 0xFFFF;
inline constexpr std::uint64_t PACK_MAX_FILE_SIZE = 0xFFFFFFFFull;

// What the writer puts into the unchecked header fields.
inline constexpr unsigned char PACK_KIND = 1;
inline constexpr char PACK_TAG[PACK_TAG_SIZE + 1] = "TRIVIORA01";
