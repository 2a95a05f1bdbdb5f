// Option_File: the player's sound switches in "Option.txt".
//
// Two bytes: sound effects on, music on (0 = off, anything else = on). The
// title reads it at start, the settings screen writes it when it is left:
//
//   g_Read_Option_File(g_Info);    // no file: both switches stay as they are
//   g_Write_Option_File(g_Info);
//
// A one-byte file changes only the sound-effects switch; bytes after the
// second are ignored. Reads store 0 or 1.
#pragma once

#include "data/Info.h"

inline constexpr const char* OPTION_FILE_NAME = "Option.txt";

// True when the file could be opened (even if it was empty).
bool g_Read_Option_File(Info& info);
// Writes both switches atomically; false (with a log line) when that fails.
bool g_Write_Option_File(const Info& info);
