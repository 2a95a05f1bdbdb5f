// Http_File_Download: one blocking HTTP GET of a file into the data directory
// (the patch list, the patch files, the channel list).
//
//   bool ok = g_Http_File_Download(g_Get_Web_Services().patch_url, "/Quiz/", "PatchList.txt", -1);
//
// The URL is base_url + path + name. The body goes into a temporary file in
// the data directory and is renamed over `name` only when the transfer is
// complete, the HTTP status is 2xx and the size rule holds:
//   size > 0   the body is exactly `size` bytes long;
//   size <= 0  the body is longer than 9 bytes.
// On any failure the old file under `name` stays as it was and no temporary
// file is left behind.
//
// `name` must be a plain file name (g_Is_Plain_File_Name): names come from
// downloaded lists, and anything else ("../x", "/abs", "a/b") is refused as a
// failure, so nothing is ever written outside the data directory.
//
// libcurl's easy interface; only http and https are allowed (a base URL
// without a scheme means http). A connect limit of kConnectTimeoutSeconds and
// a low-speed limit (below 1 byte/s for kLowSpeedSeconds) end a dead or
// stalled server's transfer instead of blocking the caller for minutes. A
// caller on another thread may pass `cancel`: once it turns true the transfer
// stops (a failure). Safe to call from any thread.
#pragma once

#include <atomic>
#include <string>

inline constexpr long kHttpConnectTimeoutSeconds = 5;
inline constexpr long kHttpLowSpeedSeconds = 10;
// The longest body accepted when no size is listed (size <= 0).
inline constexpr long kHttpMaxUnsizedBytes = 16L * 1024 * 1024;

bool g_Http_File_Download(const std::string& base_url, const std::string& path, const std::string& name, long size,
                          const std::atomic<bool>* cancel = nullptr);
