# How the project declares tests, fuzz targets and benchmarks. Each takes the arguments of
# brevon_populate, and NEEDS: targets that it loads or runs without linking them.

find_package(GTest REQUIRED)
include(GoogleTest)

function(brevon_check_program target folder)
  cmake_parse_arguments(ARG "" "" "NEEDS;FOLDERS;SOURCES;LINKS" ${ARGN})
  add_executable(${target})
  brevon_populate(${target} FOLDERS ${ARG_FOLDERS} SOURCES ${ARG_SOURCES}
                  LINKS ${ARG_LINKS} test_support KERNEL)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${folder})
  if(ARG_NEEDS)
    add_dependencies(${target} ${ARG_NEEDS})
  endif()
endfunction()

# brevon_tests(NAME ...) builds tests/NAME_test; ctest runs each of its cases with the label NAME.
function(brevon_tests name)
  brevon_check_program(${name}_test tests ${ARGN} LINKS GTest::gmock GTest::gtest_main)
  target_compile_options(${name}_test PRIVATE -O0)  # Optimising tests only slows the build.
  gtest_discover_tests(${name}_test DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       TEST_PREFIX ${name}. PROPERTIES LABELS ${name} TIMEOUT 600)
endfunction()

# brevon_fuzzer(NAME ...) builds fuzz/NAME_fuzz from fuzz/NAME/. Without libFuzzer it is a test that
# replays the folder's corpus/.
function(brevon_fuzzer name)
  brevon_check_program(${name}_fuzz fuzz ${ARGN})
  if(BREVON_FUZZ)
    target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(${name}_fuzz PRIVATE fuzz_replay)
    add_test(NAME fuzz.${name} COMMAND ${name}_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
  endif()
endfunction()

# brevon_bench(NAME ...) builds bench/NAME_bench, which scripts/bench runs.
function(brevon_bench name)
  brevon_check_program(${name}_bench bench ${ARGN} LINKS bench_support)
endfunction()
