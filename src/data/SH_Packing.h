// SH_Packing: reads the directory of a resource pack and hands out its
// entries; g_Write_Pack builds pack files (the triviora-pack tool and tests).
//
//   SH_Packing pack;
//   if (pack.InitGetPacking(g_Get_File_Path("Quiz.Pac")) == 0) { ...no pack... }
//   std::vector<char> text;
//   if (pack.Read_Entry(0, text) == Pack_Entry_Status::OK) {
//     char line[1024];
//     unsigned long pos = 0;
//     while (pack.GetPackText(line, sizeof line, text.data(), text.size(), pos) !=
//            Pack_Line_Status::END) { ... }
//   }
//   pack.ResetPack();
//
// Packs arrive by download, so nothing in the file is trusted: a header or an
// offset table cut short, an offset or a size past the end of the file are
// refused with a log line and never read out of bounds (Pack_Format.h has
// the layout). The pack file stays open between InitGetPacking and ResetPack.
// One SH_Packing belongs to one thread at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/Pack_Format.h"

struct SH_PackHeader {
  unsigned char m_Kind = 0;
  char m_Tag[PACK_TAG_SIZE] = {};
  unsigned short m_Count = 0;  // entries whose offset is present in the file
  std::unique_ptr<std::uint32_t[]> m_pOffset;
};

enum class Pack_Entry_Status {
  OK,       // the text was read and descrambled
  MISSING,  // no such entry: index past the count, or its offset past the end
  BROKEN,   // its size field is cut off or the size runs past the end of the file
};

enum class Pack_Line_Status {
  END,   // nothing left: `position` is at the end of the text
  LINE,  // a whole line was copied
  CUT,   // the line was longer than the line buffer; its rest was skipped
};

class SH_Packing {
 public:
  SH_Packing() = default;
  ~SH_Packing() { ResetPack(); }
  SH_Packing(const SH_Packing&) = delete;
  SH_Packing& operator=(const SH_Packing&) = delete;

  // Resets, opens the pack and reads its header and offsets. Returns the
  // entry count: 0 when the file cannot be opened or its header is cut short.
  // An offset table cut short keeps the entries whose offsets are complete.
  int InitGetPacking(const std::string& path);
  // The same over bytes held in memory (fuzzing, benchmarks); the bytes must
  // outlive the open pack.
  int InitGetPacking_Memory(const void* data, std::size_t size);

  // The open pack positioned at entry `index`'s size field, or nullptr when
  // index is not below the count or the entry starts past the end of the file.
  // The pack keeps ownership of the FILE.
  std::FILE* GetPack(unsigned short index);

  // Reads entry `index` (size field and text) into `text`, descrambled. On
  // anything but OK `text` is empty. The text's length is also remembered for
  // the four-argument GetPackText.
  Pack_Entry_Status Read_Entry(unsigned short index, std::vector<char>& text);

  // Closes the file, clears the header and frees the offsets.
  void ResetPack();

  // Copies the line of `text` (of `length` bytes) that starts at `position`
  // into `line` (of `size` bytes, always NUL-terminated; at most size - 1
  // bytes of text), up to the next carriage return or the end of the text.
  // The carriage return and the line feed after it are consumed, so
  // `position` stands at the next line; a line too long for `line` is cut
  // and its rest skipped. Never reads at or past text + length.
  static Pack_Line_Status GetPackText(char* line, unsigned long size, const char* text, unsigned long length,
                                      unsigned long& position);
  // The same, bounded by the length of the entry last read with Read_Entry
  // (`text` must be that entry's text).
  Pack_Line_Status GetPackText(char* line, unsigned long size, const char* text, unsigned long& position) const;

  // Descrambles (or scrambles: XOR is its own inverse) `length` bytes in place.
  static void Convert_XOR(unsigned char** bytes, unsigned long length);

  const SH_PackHeader& Get_Header() const { return m_Header; }
  bool Is_Open() const { return m_pFile != nullptr; }
  // The count the header announced; above Get_Header().m_Count when the
  // offset table was cut short.
  unsigned Get_Announced_Count() const { return m_Announced_Count; }

 private:
  struct File_Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };

  int Read_Header(const char* source);

  SH_PackHeader m_Header;
  std::unique_ptr<std::FILE, File_Closer> m_pFile;
  std::uint64_t m_File_Size = 0;
  unsigned m_Announced_Count = 0;
  unsigned long m_Entry_Length = 0;  // length of the text last read by Read_Entry
};

// The entry text a source file is stored as: every LF that is not already
// preceded by a CR becomes CR LF; nothing else changes.
std::string g_Pack_Entry_Text(std::string_view source);

// The bytes of a pack holding `entries` (plain text, stored scrambled) in
// order. False when there are more than PACK_MAX_ENTRIES entries or the pack
// would not fit 32-bit offsets.
bool g_Build_Pack(const std::vector<std::string>& entries, std::string& out);

// Builds the pack and writes it to `path` in one step (g_Write_File_Atomic).
// False, with a log line, when it cannot be built or written.
bool g_Write_Pack(const std::string& path, const std::vector<std::string>& entries);
