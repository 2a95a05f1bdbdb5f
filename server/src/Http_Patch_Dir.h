// Http_Patch_Dir: the files a patch directory offers, with versions computed
// from their bytes, and the "PatchList.txt" the client compares with its
// "chk.txt".
//
//   Http_Patch_Dir patch("/srv/patch");
//   std::vector<Http_Patch_File> files = patch.List();
//   std::string list = Http_Patch_Dir::Format_Patch_List(files);
//   std::string bytes;
//   if (patch.Read_File("Quiz.Pac", bytes)) { ... }
//
// A version is the first 31 bits of the BLAKE2b digest of the bytes (never 0),
// so a changed file gets a new version and an unchanged one keeps it whatever
// its modification time; the list version is the same over the list's lines,
// so it changes whenever any file, size or name does. Versions stay below
// 2^31 because the client writes them back with "%ld" and reads them as
// decimal.
//
// Only plain names of regular files directly in the directory are offered
// (no symbolic links, no sub-directories, no hidden files, no names with
// control characters, which would break the list's lines); the names the
// server generates itself ("PatchList.txt", "Quiz.txt") never come from the
// directory. Read_File answers only names that the listing holds at that
// moment, so a request can never name a path of its own.
//
// Everything is read again on every call (the directory is small), so a file
// replaced while the server runs is offered with its new version at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Http_Patch_File {
  std::string name;
  uint32_t version = 0;  // 1 to 2^31 - 1
  uint32_t size = 0;     // bytes
};

class Http_Patch_Dir {
 public:
  // Files above this are left out of the list (and logged).
  static constexpr uint64_t MAX_FILE_BYTES = 64ull << 20;
  // More files than this is not a patch directory; the rest are left out.
  static constexpr size_t MAX_FILES = 1000;

  explicit Http_Patch_Dir(std::string dir) : m_Dir(std::move(dir)) {}

  // The offered files, sorted by name. An unreadable directory gives none.
  std::vector<Http_Patch_File> List() const;

  // The bytes of the offered file `name`; false when the listing has no such
  // name or it cannot be read.
  bool Read_File(const std::string& name, std::string& bytes) const;

  // True when `name` may be offered: a plain name, printable, not hidden and
  // not one of the generated files.
  static bool Is_Offered_Name(const std::string& name);

  // "PatchList.txt": the list version, the file count, then one line per file
  // (name, version, size and two unused numbers 0), lines ended by CR LF.
  static std::string Format_Patch_List(const std::vector<Http_Patch_File>& files);

  // The version of some bytes (1 to 2^31 - 1).
  static uint32_t Version_Of(const std::string& bytes);

 private:
  std::vector<std::string> Offered_Names() const;
  // Reads a name taken from Offered_Names (never one from a request).
  bool Read_Listed(const std::string& listed_name, std::string& bytes) const;

  std::string m_Dir;
};
