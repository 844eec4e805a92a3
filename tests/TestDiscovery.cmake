# karvex_discover_tests(TARGET [ONE_PROCESS_PER_TEST] [SEPARATE regex...]
#                       [PROPERTIES name value...])
#
# Adds the gtest tests of TARGET to ctest when ctest starts (as
# gtest_discover_tests' PRE_TEST mode does; tests/ListTests.cmake), a whole
# gtest suite per test process, named after the suite. ONE_PROCESS_PER_TEST
# gives every test a process of its own, named Suite.Test, for programs whose
# tests leave state behind that the next test would see; SEPARATE does that
# for the suites whose names match, where one suite would take much longer
# than any other and hold up the end of a parallel run. PROPERTIES are set on
# every test added, and on the one that stands for a program not built. The
# names added are in the variable TARGET_TESTS for the files ctest reads after
# (tests/LongTestsFirst.cmake).
#
# Every process writes gtest's report to <build>/test-results, and the list of
# tests each ctest test stands for goes to <build>/test-manifests: the test
# scripts count the gtest tests from them (scripts/test-counts.sh).
set(KARVEX_LIST_TESTS_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/ListTests.cmake")
set(KARVEX_TEST_RESULTS_DIR "${CMAKE_BINARY_DIR}/test-results")
set(KARVEX_TEST_MANIFESTS_DIR "${CMAKE_BINARY_DIR}/test-manifests")

function(karvex_discover_tests target)
  cmake_parse_arguments(arg "ONE_PROCESS_PER_TEST" "" "SEPARATE;PROPERTIES" ${ARGN})
  set(mode SUITE)
  if(arg_ONE_PROCESS_PER_TEST)
    set(mode TEST)
  endif()
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_tests.cmake")
  set(program "$<TARGET_FILE:${target}>")
  set(not_built_properties "")
  if(arg_PROPERTIES)
    string(JOIN " " properties ${arg_PROPERTIES})
    set(not_built_properties "  set_tests_properties(${target}_NOT_BUILT PROPERTIES ${properties})\n")
  endif()
  file(GENERATE OUTPUT "${include_file}" CONTENT
"if(EXISTS [==[${program}]==])
  if(NOT EXISTS [==[${tests_file}]==] OR
     NOT [==[${tests_file}]==] IS_NEWER_THAN [==[${program}]==] OR
     NOT [==[${tests_file}]==] IS_NEWER_THAN [==[${KARVEX_LIST_TESTS_SCRIPT}]==] OR
     NOT [==[${tests_file}]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")
    include([==[${KARVEX_LIST_TESTS_SCRIPT}]==])
    karvex_list_tests(
      PROGRAM [==[${program}]==]
      WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==]
      TESTS_FILE [==[${tests_file}]==]
      MANIFEST [==[${KARVEX_TEST_MANIFESTS_DIR}/${target}.txt]==]
      RESULTS_DIR [==[${KARVEX_TEST_RESULTS_DIR}/${target}]==]
      TEST_LIST [==[${target}_TESTS]==]
      TIMEOUT 60
      MODE ${mode}
      SEPARATE [==[${arg_SEPARATE}]==]
      PROPERTIES [==[${arg_PROPERTIES}]==])
  endif()
  include([==[${tests_file}]==])
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
${not_built_properties}endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
