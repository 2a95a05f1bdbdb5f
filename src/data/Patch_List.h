// Patch_List: the two file lists of the patch step, read from their bytes.
//
//   Patch_File_List list;
//   g_Parse_Patch_List(bytes, true, list);        // "PatchList.txt"
//   g_Read_Patch_List(path, false, list);         // "chk.txt" from its path
//   const std::string chk = g_Format_Patch_Check(list);
//
// "PatchList.txt" lines: version; count (first tab-separated field); then per
// file: name, version, size, two further numbers, tab-separated. "chk.txt"
// lines (CR LF): version; count; per file "name\tversion". Numbers are read
// as leading numbers (digits up to the first other character, 0 without).
// Bounded: at most PATCH_LIST_MAX_BYTES are read, at most PATCH_FILES_MAX
// file lines, a line over PATCH_LINE_MAX bytes or whose name is empty or over
// PATCH_NAME_LENGTH_MAX bytes or that has no version is skipped with a log
// line (the first few one by one). No engine; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int PATCH_NAME_LENGTH_MAX = 1023;
inline constexpr int PATCH_FILES_MAX = 10000;
// A name of 1023 bytes plus four numbers fits; longer lines are skipped, not cut.
inline constexpr size_t PATCH_LINE_MAX = 2048;
inline constexpr size_t PATCH_LIST_MAX_BYTES = 8 << 20;

// One line of either file list.
struct Patch_File_Entry {
  std::string name;  // at most PATCH_NAME_LENGTH_MAX bytes
  uint32_t version = 0;
  uint32_t size = 0;
  uint32_t value_3 = 0;  // read, not used
  uint32_t value_4 = 0;
};

struct Patch_File_List {
  long version = 0;
  bool version_read = false;  // false: no list, or its first line is empty
  std::vector<Patch_File_Entry> files;
};

// Reads a list from its bytes: `with_sizes` for "PatchList.txt" (five fields
// per file line), without for "chk.txt" (name and version). `what` names the
// list in log lines. True when the version was read.
bool g_Parse_Patch_List(std::string_view bytes, bool with_sizes, Patch_File_List& out, const char* what = "patch list");
// The same from the file at `path`; a file that is missing or larger than
// PATCH_LIST_MAX_BYTES reads as no list.
bool g_Read_Patch_List(const std::string& path, bool with_sizes, Patch_File_List& out);
// The bytes of "chk.txt" for a list.
std::string g_Format_Patch_Check(const Patch_File_List& list);
