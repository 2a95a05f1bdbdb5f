// Program_Version: the version the programs report (--version, the log's
// first line), from the build: "1.0.0 (g1a2b3c4d)" in a git checkout, with
// "-dirty" after the hash when the tree had changes, "1.0.0" alone otherwise.
//
//   std::printf("triviora %s\n", g_Program_Version().c_str());
#pragma once

#include <string>

std::string g_Program_Version();
