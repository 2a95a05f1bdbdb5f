# Small helpers so every test, benchmark and fuzzer is declared the same way.
#
#   triviora_test(NAME LABEL unit|scene|e2e SOURCES ... LIBS ...)
#       a GoogleTest executable; each TEST becomes one CTest case with the label.
#   triviora_pch(TARGET [HEADERS...])
#       precompiles the common standard headers and the given ones for TARGET
#       (TRIVIORA_PCH=ON, the default).
#   triviora_bench(NAME SOURCES ... LIBS ...)
#       a Google Benchmark executable, plus a short CTest smoke run (label bench).
#   triviora_fuzzer(NAME SOURCES ... LIBS ... CORPUS dir [SECONDS n])
#       a libFuzzer executable, plus a CTest run of n seconds (label fuzz) that
#       starts from a copy of the seed corpus.
include(GoogleTest)

set(TRIVIORA_PCH_STD_HEADERS
  <algorithm> <atomic> <chrono> <cstdint> <cstring> <filesystem> <fstream> <functional>
  <map> <memory> <mutex> <string> <string_view> <thread> <vector>)

function(triviora_pch target)
  if(TRIVIORA_PCH)
    target_precompile_headers(${target} PRIVATE ${TRIVIORA_PCH_STD_HEADERS} ${ARGN})
  endif()
endfunction()

# Sources that must stay out of unity builds (CMAKE_UNITY_BUILD=ON, as the CI
# builds are made), e.g. the screens, which each keep their own layout
# constants under the same names in an anonymous namespace.
function(triviora_no_unity)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

function(triviora_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  # Every test parses GoogleTest and much of the standard library; parse them once.
  triviora_pch(${name} <gtest/gtest.h>)
  # The end-to-end tests are the longest: a high cost starts them first in a
  # parallel ctest that has no timings yet (a fresh CI machine).
  set(cost 0)
  if(T_LABEL STREQUAL "e2e")
    set(cost 1000)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES LABELS ${T_LABEL} TIMEOUT 300 COST ${cost}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

function(triviora_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name}.smoke COMMAND ${name} --benchmark_min_time=0.01)
  set_tests_properties(${name}.smoke PROPERTIES LABELS bench TIMEOUT 300)
endfunction()

function(triviora_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS;SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_SECONDS)
    set(F_SECONDS 15)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}.corpus)
  add_test(NAME ${name}.run
    COMMAND ${CMAKE_COMMAND} -E env
      sh -c "rm -rf '${work}' && cp -r '${F_CORPUS}' '${work}' && '$<TARGET_FILE:${name}>' -max_total_time=${F_SECONDS} -print_final_stats=0 '${work}'")
  set_tests_properties(${name}.run PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()
