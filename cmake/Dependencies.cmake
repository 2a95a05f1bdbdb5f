# Every outside library comes from a Debian package (scripts/setup-deps) and is
# found here once, so the subdirectories only link the imported targets.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)

if(TRIVIORA_TESTS OR TRIVIORA_ENGINE)
  find_package(GTest REQUIRED)
endif()
if(TRIVIORA_BENCH)
  find_package(benchmark REQUIRED)
endif()
# The pack tool and the local server are built in every configuration but the
# fuzzing one.
find_package(CLI11 REQUIRED)
if(NOT TRIVIORA_FUZZ OR TRIVIORA_ENGINE)
  pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  pkg_check_modules(TOMLPP REQUIRED IMPORTED_TARGET tomlplusplus)
  find_package(nlohmann_json REQUIRED)
endif()
if(TRIVIORA_ENGINE)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf SDL2_mixer)
  pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
endif()
