// Program_Data: where the programs find their read-only data (rendered art
// and sounds, the local server's content) at run time.
//
// An installed program finds it beside itself, at
// <bindir>/<TRIVIORA_DATA_FROM_BIN>/<part> (../share/triviora/<part> for the
// usual layout, so any install prefix works); a program run from the build
// tree has no such folder and uses the build tree's copy, whose path the
// build compiles in.
//
//   std::string art = g_Find_Program_Data("assets", TRIVIORA_BUILD_ASSETS_DIR);
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The folder holding the running program's executable ("" when unknown).
std::filesystem::path g_Program_Dir();

// The installed data folder of a program in `program_dir`: share/triviora of
// its install prefix ("" for an empty `program_dir`).
std::filesystem::path g_Installed_Data_Root(const std::filesystem::path& program_dir);

// `part` of the installed data when that folder exists, else `build_dir`
// (returned as given, even when it is missing, so the caller's messages name
// where the data was expected).
std::string g_Find_Program_Data(const std::filesystem::path& program_dir, std::string_view part,
                                const std::string& build_dir);
// The same for the running program.
std::string g_Find_Program_Data(std::string_view part, const std::string& build_dir);
