// Atomic_File: replace a local file all at once.
//
// Every file the client writes (account files, "Option.txt", the key file,
// patch records) goes through here, so a crash or a full disk never leaves
// half a file behind: the bytes go to a temporary file in the same directory,
// are flushed to disk, and the temporary file is renamed over the target.
// Where the file system has O_TMPFILE the temporary file has no name while
// it is written; it is linked under a name only for the rename, so a crash
// leaves nothing behind (elsewhere it is "<name>.tmp.XXXXXX" all along).
//
//   if (!g_Write_File_Atomic(path, bytes, sizeof bytes)) { ...skip... }
//   g_Remove_Stale_Temp_Files(data_dir);   // at start: names a crash left
//
// Readers see either the old file or the new one, never a mix.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// Writes `size` bytes as the whole new content of `path` with permission
// bits `mode`. False (with a log line, the old file untouched and no
// temporary file left) when any step fails or the path is empty.
bool g_Write_File_Atomic(const std::string& path, const void* data, std::size_t size, mode_t mode = 0644);

// Removes the "*.tmp.XXXXXX" files of earlier runs from `dir` (not its
// sub-directories) that are at least `min_age_seconds` old, so a write in
// progress in another process keeps its file. Returns how many went.
int g_Remove_Stale_Temp_Files(const std::string& dir, int min_age_seconds = 60);

// Reads at most `capacity` bytes from the start of `path` into `buffer`.
// Returns the byte count read, or -1 when the file cannot be opened. Never
// writes past `capacity`, whatever the file's size.
long g_Read_File_Prefix(const std::string& path, void* buffer, std::size_t capacity);
