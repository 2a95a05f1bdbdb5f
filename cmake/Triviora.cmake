# Small helpers so every test, benchmark and fuzzer is declared the same way.
#
#   triviora_test(NAME LABEL unit|scene|e2e SOURCES ... LIBS ...)
#       a GoogleTest executable; each TEST becomes one CTest case with the label.
#   triviora_bench(NAME SOURCES ... LIBS ...)
#       a Google Benchmark executable, plus a short CTest smoke run (label bench).
#   triviora_fuzzer(NAME SOURCES ... LIBS ... CORPUS dir [SECONDS n])
#       a libFuzzer executable, plus a CTest run of n seconds (label fuzz) that
#       starts from a copy of the seed corpus.
include(GoogleTest)

function(triviora_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES LABELS ${T_LABEL} TIMEOUT 300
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
