/*
 * Reads a resource pack, from a file or from memory, and builds packs in the same layout. Both
 * opening calls reset the object and end in Read_Header, which records the file size and the
 * offsets that GetPack and Read_Entry check against. Read_Entry descrambles one entry and
 * remembers its length for the shorter GetPackText, which then walks the text line by line.
 * Building works the other way: header, offset table, then each entry as a size field and
 * scrambled bytes.
 */
#include "data/SH_Packing.h"

#include <cstring>

#include "base/Atomic_File.h"
#include "base/Game_Log.h"

namespace {

// Little-endian whatever the host's byte order: bytes 01 02 00 00 give 513. The casts come before
// the shifts because a top byte of 0x80 or more would not fit a signed int.
std::uint32_t read_u32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void put_u16(std::string& out, std::size_t at, unsigned value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void put_u32(std::string& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool read_exact(std::FILE* f, void* into, std::size_t size) { return std::fread(into, 1, size, f) == size; }

}  // namespace

int SH_Packing::InitGetPacking(const std::string& path) {
  ResetPack();
  if (path.empty()) return 0;
  m_pFile.reset(std::fopen(path.c_str(), "rb"));
  if (!m_pFile) return 0;
  return Read_Header(path.c_str());
}

int SH_Packing::InitGetPacking_Memory(const void* data, std::size_t size) {
  ResetPack();
  if (data == nullptr || size == 0) return 0;
  // fmemopen wants a writable pointer even for mode "rb"; it does not write.
  m_pFile.reset(fmemopen(const_cast<void*>(data), size, "rb"));
  if (!m_pFile) return 0;
  return Read_Header("(memory)");
}

int SH_Packing::Read_Header(const char* source) {
  std::FILE* f = m_pFile.get();
  long end = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) end = std::ftell(f);
  if (end < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
    g_Log("[PACK] %s: cannot measure the file", source);
    ResetPack();
    return 0;
  }
  m_File_Size = static_cast<std::uint64_t>(end);

  unsigned char head[PACK_HEADER_SIZE];
  if (m_File_Size < PACK_HEADER_SIZE || !read_exact(f, head, sizeof head)) {
    g_Log("[PACK] %s: %llu bytes, shorter than the pack header", source, static_cast<unsigned long long>(m_File_Size));
    ResetPack();
    return 0;
  }
  m_Header.m_Kind = head[PACK_KIND_OFFSET];
  std::memcpy(m_Header.m_Tag, head + PACK_TAG_OFFSET, PACK_TAG_SIZE);
  unsigned count = head[PACK_COUNT_OFFSET] | (head[PACK_COUNT_OFFSET + 1] << 8);
  m_Announced_Count = count;

  // The division drops an offset that is only partly present. With 5 entries announced and room
  // for 3, the first 3 stay usable while m_Announced_Count keeps 5.
  const std::uint64_t room = (m_File_Size - PACK_HEADER_SIZE) / PACK_OFFSET_WIDTH;
  if (count > room) {
    g_Log("[PACK] %s: %u entries announced, the offset table holds only %llu", source, count,
          static_cast<unsigned long long>(room));
    count = static_cast<unsigned>(room);
  }
  auto offsets = std::make_unique<std::uint32_t[]>(count == 0 ? 1 : count);
  std::vector<unsigned char> table(static_cast<std::size_t>(count) * PACK_OFFSET_WIDTH);
  if (!table.empty() && !read_exact(f, table.data(), table.size())) {
    g_Log("[PACK] %s: cannot read the offset table", source);
    ResetPack();
    return 0;
  }
  for (unsigned i = 0; i < count; ++i) offsets[i] = read_u32(table.data() + i * PACK_OFFSET_WIDTH);
  // The count is set only once the offsets are in place; until then it is 0 from the reset, so
  // GetPack refuses every index.
  m_Header.m_pOffset = std::move(offsets);
  m_Header.m_Count = static_cast<unsigned short>(count);
  return static_cast<int>(count);
}

std::FILE* SH_Packing::GetPack(unsigned short index) {
  if (!m_pFile || index >= m_Header.m_Count) return nullptr;
  const std::uint64_t offset = m_Header.m_pOffset[index];
  // Tested before the seek because fseek accepts positions past the end of a file. An offset equal
  // to the file size is refused too, as no byte lies there.
  if (offset >= m_File_Size) {
    g_Log("[PACK] entry %u starts at %llu, past the end of the file (%llu bytes)", index,
          static_cast<unsigned long long>(offset), static_cast<unsigned long long>(m_File_Size));
    return nullptr;
  }
  if (std::fseek(m_pFile.get(), static_cast<long>(offset), SEEK_SET) != 0) return nullptr;
  return m_pFile.get();
}

Pack_Entry_Status SH_Packing::Read_Entry(unsigned short index, std::vector<char>& text) {
  // Cleared before anything can fail, so an early return leaves neither old text nor an old length
  // behind.
  text.clear();
  m_Entry_Length = 0;
  std::FILE* f = GetPack(index);
  if (f == nullptr) return Pack_Entry_Status::MISSING;
  const std::uint64_t offset = m_Header.m_pOffset[index];
  unsigned char size_field[PACK_ENTRY_SIZE_WIDTH];
  // GetPack has already shown that offset is below m_File_Size, so this unsigned subtraction
  // cannot wrap; passing this test makes the one for `available` hold as well.
  if (m_File_Size - offset < PACK_ENTRY_SIZE_WIDTH || !read_exact(f, size_field, sizeof size_field)) {
    g_Log("[PACK] entry %u: its size field is cut off by the end of the file", index);
    return Pack_Entry_Status::BROKEN;
  }
  const std::uint64_t size = read_u32(size_field);
  const std::uint64_t available = m_File_Size - offset - PACK_ENTRY_SIZE_WIDTH;
  if (size > available) {
    // Checked before allocating, so a forged size cannot ask for gigabytes.
    g_Log("[PACK] entry %u: size %llu runs past the end of the file (%llu bytes left)", index,
          static_cast<unsigned long long>(size), static_cast<unsigned long long>(available));
    return Pack_Entry_Status::BROKEN;
  }
  std::vector<char> bytes(static_cast<std::size_t>(size));
  // An entry of size 0 skips the read and still returns OK with empty text.
  if (!bytes.empty() && !read_exact(f, bytes.data(), bytes.size())) {
    g_Log("[PACK] entry %u: cannot read its %llu bytes", index, static_cast<unsigned long long>(size));
    return Pack_Entry_Status::BROKEN;
  }
  unsigned char* raw = reinterpret_cast<unsigned char*>(bytes.data());
  Convert_XOR(&raw, static_cast<unsigned long>(bytes.size()));
  text = std::move(bytes);
  // Measured on text, since bytes has just been moved from.
  m_Entry_Length = static_cast<unsigned long>(text.size());
  return Pack_Entry_Status::OK;
}

// Assigning a fresh header frees the old offsets, and resetting m_pFile closes the file through
// File_Closer.
void SH_Packing::ResetPack() {
  m_pFile.reset();
  m_Header = SH_PackHeader{};
  m_File_Size = 0;
  m_Announced_Count = 0;
  m_Entry_Length = 0;
}

Pack_Line_Status SH_Packing::GetPackText(char* line, unsigned long size, const char* text, unsigned long length,
                                         unsigned long& position) {
  if (line != nullptr && size > 0) line[0] = '\0';
  if (text == nullptr || position >= length) return Pack_Line_Status::END;
  unsigned long pos = position;
  unsigned long copied = 0;
  bool cut = false;
  // Only a carriage return ends a line; a line feed without one before it is copied as ordinary
  // text.
  while (pos < length && text[pos] != '\r') {
    // One byte is kept for the NUL: with size 4, "abcdef" gives "abc" and CUT, yet pos still runs
    // to the line's end.
    if (line != nullptr && copied + 1 < size) line[copied++] = text[pos];
    else cut = true;
    ++pos;
  }
  if (line != nullptr && size > 0) line[copied] = '\0';
  if (pos < length) {
    ++pos;  // the carriage return
    // The bound is tested again because the carriage return may be the last byte. An empty line
    // returns LINE and still moves position forward, so a caller's loop ends.
    if (pos < length && text[pos] == '\n') ++pos;
  }
  position = pos;
  return cut ? Pack_Line_Status::CUT : Pack_Line_Status::LINE;
}

Pack_Line_Status SH_Packing::GetPackText(char* line, unsigned long size, const char* text,
                                         unsigned long& position) const {
  return GetPackText(line, size, text, m_Entry_Length, position);
}

void SH_Packing::Convert_XOR(unsigned char** bytes, unsigned long length) {
  if (bytes == nullptr || *bytes == nullptr) return;
  unsigned char* p = *bytes;
  for (unsigned long i = 0; i < length; ++i) p[i] ^= PACK_SCRAMBLE_BYTE;
}

std::string g_Pack_Entry_Text(std::string_view source) {
  std::string out;
  out.reserve(source.size() + source.size() / 16);
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    // "a\nb" becomes "a\r\nb", while "a\r\nb" stays as it is. The i == 0 test keeps source[i - 1]
    // inside the text.
    if (c == '\n' && (i == 0 || source[i - 1] != '\r')) out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

bool g_Build_Pack(const std::vector<std::string>& entries, std::string& out) {
  out.clear();
  if (entries.size() > PACK_MAX_ENTRIES) {
    g_Log("[PACK] %zu entries, a pack holds at most %zu", entries.size(), PACK_MAX_ENTRIES);
    return false;
  }
  // Summed in 64 bits and checked before allocating, so out is sized once and the loop below
  // writes by index.
  std::uint64_t total = PACK_HEADER_SIZE + entries.size() * PACK_OFFSET_WIDTH;
  for (const std::string& e : entries) total += PACK_ENTRY_SIZE_WIDTH + e.size();
  if (total > PACK_MAX_FILE_SIZE) {
    g_Log("[PACK] the pack would be %llu bytes, more than 32-bit offsets reach",
          static_cast<unsigned long long>(total));
    return false;
  }
  out.assign(static_cast<std::size_t>(total), '\0');
  out[PACK_KIND_OFFSET] = static_cast<char>(PACK_KIND);
  std::memcpy(out.data() + PACK_TAG_OFFSET, PACK_TAG, PACK_TAG_SIZE);
  put_u16(out, PACK_COUNT_OFFSET, static_cast<unsigned>(entries.size()));
  std::size_t at = PACK_HEADER_SIZE + entries.size() * PACK_OFFSET_WIDTH;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& e = entries[i];
    // The offset points at the entry's size field, not its text, and the stored size leaves that
    // field out. After a 3-byte entry, the next one starts 3 bytes past the end of the size field.
    put_u32(out, PACK_OFFSETS_OFFSET + i * PACK_OFFSET_WIDTH, static_cast<std::uint32_t>(at));
    put_u32(out, at, static_cast<std::uint32_t>(e.size()));
    at += PACK_ENTRY_SIZE_WIDTH;
    for (std::size_t k = 0; k < e.size(); ++k)
      out[at + k] = static_cast<char>(static_cast<unsigned char>(e[k]) ^ PACK_SCRAMBLE_BYTE);
    at += e.size();
  }
  return true;
}

bool g_Write_Pack(const std::string& path, const std::vector<std::string>& entries) {
  std::string bytes;
  // A failed build returns before the path is touched.
  if (!g_Build_Pack(entries, bytes)) return false;
  return g_Write_File_Atomic(path, bytes.data(), bytes.size());
}
