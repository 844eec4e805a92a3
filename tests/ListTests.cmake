# Read by ctest, through the file that karvex_discover_tests
# (tests/TestDiscovery.cmake) writes for a test program, whenever the program
# is newer than its list: asks the program for its tests and adds them to
# ctest, either a whole gtest suite per test process or one test per process.
#
# A process starts JUCE, the message loop and, in the sanitizer builds, the
# sanitizer's runtime: that costs more than most of our tests, so the unit
# tests run a suite per process. Each process writes gtest's own report
# (--gtest_output=json) into RESULTS_DIR, and the manifest written beside it
# says which tests each ctest test stands for: the test scripts count every
# gtest test from the two (tests/CountTestResults.cmake), not the processes.
cmake_policy(VERSION 3.16...3.25)

function(karvex_list_tests)
  cmake_parse_arguments(arg "" "PROGRAM;WORKING_DIR;TESTS_FILE;MANIFEST;RESULTS_DIR;TEST_LIST;TIMEOUT;MODE"
                        "SEPARATE;PROPERTIES" ${ARGN})

  execute_process(COMMAND "${arg_PROGRAM}" --gtest_list_tests
    WORKING_DIRECTORY "${arg_WORKING_DIR}"
    TIMEOUT ${arg_TIMEOUT}
    OUTPUT_VARIABLE output
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${arg_PROGRAM} failed (${result}):\n${output}")
  endif()

  # A parameterised test's line ends in a comment giving its value ("  #
  # GetParam() = ..."), which may hold any character; the names never do.
  string(REGEX REPLACE "[ \t]+#[^\n]*" "" output "${output}")
  string(REPLACE ";" "" output "${output}")
  string(REPLACE "\n" ";" lines "${output}")

  set(suites "")
  set(suite_count 0)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]+([^ \t]+)$")
      if(suite_count EQUAL 0)
        continue()
      endif()
      list(APPEND "tests_${suite_index}" "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^([^ \t]+)\\.$")
      set(suite_index ${suite_count})
      math(EXPR suite_count "${suite_count} + 1")
      list(APPEND suites "${CMAKE_MATCH_1}")
      set("tests_${suite_index}" "")
    endif()
  endforeach()

  set(script "")
  set(manifest "")
  set(names "")
  set(index 0)
  foreach(suite IN LISTS suites)
    set(alone FALSE)
    if(arg_MODE STREQUAL "TEST")
      set(alone TRUE)
    else()
      foreach(pattern IN LISTS arg_SEPARATE)
        if(suite MATCHES "${pattern}")
          set(alone TRUE)
        endif()
      endforeach()
    endif()

    if(alone)
      foreach(test IN LISTS "tests_${index}")
        _karvex_add_process("${suite}.${test}" "${suite}.${test}" "${suite}.${test}")
      endforeach()
    else()
      set(full_names "")
      foreach(test IN LISTS "tests_${index}")
        list(APPEND full_names "${suite}.${test}")
      endforeach()
      if(full_names)
        _karvex_add_process("${suite}" "${suite}.*" "${full_names}")
      endif()
    endif()
    math(EXPR index "${index} + 1")
  endforeach()

  # A program that lists no test (its tests compiled out, a broken
  # registration) would otherwise pass by running nothing: it stands as one
  # test that cannot run, and so fails.
  if(NOT names)
    get_filename_component(program_name "${arg_PROGRAM}" NAME)
    set(name "${program_name}_LISTS_NO_TEST")
    string(APPEND script "add_test([==[${name}]==] [==[${name}]==])\n")
    list(APPEND names "${name}")
  endif()

  string(APPEND script "set(${arg_TEST_LIST} [==[${names}]==])\n")
  file(WRITE "${arg_MANIFEST}" "${manifest}")
  file(WRITE "${arg_TESTS_FILE}" "${script}")
endfunction()

# Adds one ctest test NAME running the gtest tests FILTER (TESTS, a list, by
# their full names) in one process. The process's exit status decides, never
# what it printed before: a test that skipped and whose process then failed
# (a sanitizer's leak report at exit) fails, and a process whose output holds
# a sanitizer's report fails even where the sanitizer let it exit cleanly.
# Skipped tests are counted from the process's json report
# (tests/CountTestResults.cmake).
macro(_karvex_add_process name filter tests)
  string(REGEX REPLACE "[^A-Za-z0-9_.-]" "_" report "${name}")
  set(report "${arg_RESULTS_DIR}/${report}.json")
  string(APPEND script
    "add_test([==[${name}]==] [==[${arg_PROGRAM}]==] [==[--gtest_filter=${filter}]==]"
    " [==[--gtest_output=json:${report}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${arg_WORKING_DIR}]==]"
    " FAIL_REGULAR_EXPRESSION [==[SUMMARY: [A-Za-z]+Sanitizer:;ThreadSanitizer: reported]==]")
  foreach(property IN LISTS arg_PROPERTIES)
    string(APPEND script " [==[${property}]==]")
  endforeach()
  string(APPEND script ")\n")
  string(JOIN " " tests_text ${tests})
  string(APPEND manifest "${name} ${report} ${tests_text}\n")
  list(APPEND names "${name}")
endmacro()
