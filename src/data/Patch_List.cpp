/*
 * Turns list bytes into a Patch_File_List and a list back into the short text form. Reading from a
 * path goes through the same parser, which empties the result, takes version and count, then
 * collects the file lines. The formatter writes only name and version, so sizes are lost on a
 * round trip.
 */
#include "data/Patch_List.h"

#include <cstdio>
#include <cstdlib>

#include "base/Game_Log.h"
#include "data/Text_Lines.h"
#include "data/Text_Util.h"

namespace {

// The decimal value at the start of `text`, as the lists have always been
// read: leading blanks skipped, digits up to the first other character, 0
// when there are none.
long Leading_Number(std::string_view text) {
  // strtol needs a NUL, which a string_view does not promise; the copy adds it, and the cut at 64
  // bytes keeps it small.
  const std::string s(text.substr(0, 64));
  return std::strtol(s.c_str(), nullptr, 10);
}

uint32_t Field_Number(std::string_view field) {
  const std::string s(field.substr(0, 64));
  return static_cast<uint32_t>(std::strtoul(s.c_str(), nullptr, 10));
}

}  // namespace

bool g_Parse_Patch_List(std::string_view bytes, bool with_sizes, Patch_File_List& list, const char* what) {
  list = Patch_File_List{};
  if (bytes.size() > PATCH_LIST_MAX_BYTES) {
    g_Log("%s: %zu bytes is no file list, ignored", what, bytes.size());
    return false;
  }
  Text_Lines lines(bytes);
  std::string_view line;
  if (!lines.Next(line) || line.empty()) return false;
  list.version = Leading_Number(line);
  list.version_read = true;

  // A list with a version and nothing else is valid and has no files.
  if (!lines.Next(line)) return true;
  long count = Leading_Number(Line_Fields(line)[0]);
  if (count < 0) count = 0;
  if (count > PATCH_FILES_MAX) {
    g_Log("%s: %ld files listed, reading the first %d", what, count, PATCH_FILES_MAX);
    count = PATCH_FILES_MAX;
  }

  Skipped_Lines skipped(what);
  // Skipped lines use up the count too: with a count of 3 and one bad line, two entries result.
  // Running out of lines early just ends the loop.
  for (long i = 0; i < count && lines.Next(line); ++i) {
    if (line.size() > PATCH_LINE_MAX) {
      skipped.Add(lines.Line_Number(), "too long");
      continue;
    }
    const Line_Fields fields(line);
    if (fields[0].empty() || fields[0].size() > static_cast<size_t>(PATCH_NAME_LENGTH_MAX) || fields.Count() < 2) {
      skipped.Add(lines.Line_Number(), "not a file line");
      continue;
    }
    Patch_File_Entry e;
    e.name = std::string(fields[0]);
    e.version = Field_Number(fields[1]);
    if (with_sizes) {
      e.size = Field_Number(fields[2]);
      e.value_3 = Field_Number(fields[3]);
      e.value_4 = Field_Number(fields[4]);
    }
    list.files.push_back(std::move(e));
  }
  return true;
}

bool g_Read_Patch_List(const std::string& path, bool with_sizes, Patch_File_List& out) {
  out = Patch_File_List{};
  std::string bytes;
  if (!g_Read_File(path, bytes, PATCH_LIST_MAX_BYTES)) return false;
  return g_Parse_Patch_List(bytes, with_sizes, out, path.c_str());
}

std::string g_Format_Patch_Check(const Patch_File_List& list) {
  std::string out;
  char line[64];
  std::snprintf(line, sizeof line, "%ld\r\n", list.version);
  out += line;
  // Counts the entries kept, so it matches the lines below even when the parser skipped some.
  std::snprintf(line, sizeof line, "%d\r\n", static_cast<int>(list.files.size()));
  out += line;
  for (const Patch_File_Entry& e : list.files) {
    // The name is appended separately because it can be far longer than this buffer; "a.png" with
    // version 7 becomes "a.png", a tab, then 7.
    std::snprintf(line, sizeof line, "\t%ld\r\n", static_cast<long>(e.version));
    out += e.name;
    out += line;
  }
  return out;
}
