// Notice_File: the notice file "Quiz.txt" of the patch file server, read from
// its bytes, and its values stored into the shared records.
//
//   Notice_File file;
//   g_Parse_Notice_File(bytes, file);   // or g_Read_Notice_File(path)
//   g_Apply_Notice_File(file);          // links into g_Info, servers into g_SERVER_INFO
//   if (file.Is_Maintenance()) ...
//
// Lines (fields separated by one tab, LF or CR LF):
//    1 heading                      2 maintenance flag, server-check link
//    4 agreement link               6 fan page link
//    8 notice link                 10 iOS review link
//   12 store page link             14 number of server addresses
//   15.. index, IPv4 address, port
//   (the odd lines in between are headings)
// Carriage returns are never part of a value. Bounded: at most
// NOTICE_FILE_MAX_BYTES are read, a line keeps its first NOTICE_LINE_MAX
// bytes (the rest is dropped, so the numbering stays right), and at most
// NOTICE_SERVER_LINES_MAX server lines are kept. What does not fit its slot
// is left out with a log line: a flag over 7 bytes is cut, a link over 127
// bytes stays empty (a cut address would open another page), a server line
// with an index outside 0..99, an address that is not a dotted IPv4 address
// or a port outside 1..65535 is skipped. No engine; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t NOTICE_FILE_MAX_BYTES = 1 << 20;
inline constexpr size_t NOTICE_LINE_MAX = 1023;
inline constexpr int NOTICE_SERVER_LINES_MAX = 1000;

// What "Quiz.txt" holds. Links and texts are already cut to their slots;
// server lines with a bad index or address are skipped.
struct Notice_File {
  bool opened = false;  // the bytes were there (a file that could be read)
  char flag[8] = {};    // maintenance flag, CR/LF removed
  char link_server_check[128] = {};
  char link_agreement[128] = {};
  char link_fan_page[128] = {};
  char link_notice[128] = {};
  char link_ios_review[128] = {};
  char link_store[128] = {};
  int server_count = 0;  // line 14
  struct Server_Line {
    int index = 0;  // 0 .. 99
    char address[16] = {};
    int port = 0;
  };
  std::vector<Server_Line> servers;
  int skipped_lines = 0;  // server lines that did not fit the table

  bool Is_Maintenance() const;  // flag "YES"
};

// Reads the bytes of a notice file into `out` (`opened` true). False, with a
// log line, when there are more than NOTICE_FILE_MAX_BYTES (`out` then holds
// nothing and `opened` is false).
bool g_Parse_Notice_File(std::string_view bytes, Notice_File& out);
// Reads the notice file at `path`. A file that cannot be read yields `opened`
// false (and so no maintenance).
Notice_File g_Read_Notice_File(const std::string& path);
// Stores the links into g_Info and the servers into g_SERVER_INFO (count
// into g_SERVER_INFO_Count_Max), with the debug lines.
void g_Apply_Notice_File(const Notice_File& file);
