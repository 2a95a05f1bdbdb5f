// Atomic_File: replace a local file all at once.
//
// Every file the client writes (account files, "Option.txt", the key file,
// patch records) goes through here, so a crash or a full disk never leaves
// half a file behind: the bytes go to a temporary file in the same directory,
// are flushed to disk, and the temporary file is renamed over the target.
//
//   if (!g_Write_File_Atomic(path, bytes, sizeof bytes)) { ...skip... }
//
// Readers see either the old file or the new one, never a mix.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// Writes `size` bytes as the whole new content of `path` with permission
// bits `mode`. False (with a log line, the old file untouched and no
// temporary file left) when any step fails or the path is empty.
bool g_Write_File_Atomic(const std::string& path, const void* data, std::size_t size,
                         mode_t mode = 0644);

// Reads at most `capacity` bytes from the start of `path` into `buffer`.
// Returns the byte count read, or -1 when the file cannot be opened. Never
// writes past `capacity`, whatever the file's size.
long g_Read_File_Prefix(const std::string& path, void* buffer, std::size_t capacity);
