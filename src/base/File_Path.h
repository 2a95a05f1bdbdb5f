// File_Path: where the client keeps its local files.
//
// Every local file (texts, banned words, account files, options, patch
// downloads) lives in one data directory, set once at start:
//
//   g_Set_Data_Dir("/home/me/.local/share/triviora/files/");
//   std::string path = g_Get_File_Path("Option.txt");
//
// Names often come from downloaded lists, so only plain file names are
// joined: a name that is empty, "." or "..", or holds a '/' or '\\', yields an
// empty path (and a log line), and callers treat that as "cannot open".
#pragma once

#include <string>

// Sets the data directory; a trailing '/' is added when missing. The Android
// default is "/data/data/com.norvel.Triviora/files/".
void g_Set_Data_Dir(const std::string& dir);
const std::string& g_Get_Data_Dir();

// True when `name` is a plain file name that may be joined to the directory.
bool g_Is_Plain_File_Name(const char* name);

// The data directory followed by `name`, or "" when the name is refused.
std::string g_Get_File_Path(const char* name);
