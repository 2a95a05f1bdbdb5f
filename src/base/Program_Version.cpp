#include "base/Program_Version.h"

// Generated at build time (cmake/Version_Header.cmake); only this file
// depends on it, so a new revision rebuilds one file.
#include "Build_Version.h"

std::string g_Program_Version() {
  const std::string revision = TRIVIORA_REVISION;
  return revision.empty() ? std::string(TRIVIORA_VERSION) : std::string(TRIVIORA_VERSION) + " (" + revision + ")";
}
