# cmake -DBUILD_DIR=<build folder> -DLOG=<ctest's log> -P CountTestResults.cmake
#
# Counts the gtest tests of the ctest run that LOG holds (one run a log, with
# --output-on-failure), each test once, wherever it ran: a process may run a
# whole suite (tests/ListTests.cmake). Prints
#
#   === gtest counts: P passed, F failed, S skipped of T
#
# and, when any failed, "The following gtest tests FAILED:" with one
# "    Suite.Test (why)" line each. Prints nothing when LOG holds no finished
# run.
#
# What each test did comes from gtest's json report of its process
# (<build>/test-results, which the test scripts empty before a run). A process
# that ended before writing it (a crash, a sanitizer's abort, a timeout) left
# its output in LOG: the tests it reports finished there count as such, every
# other test of the process as failed. A process that failed after all its
# tests passed (a leak found at exit, a crash in teardown) fails all of them:
# none can be told apart from the one at fault; so does a process whose output
# holds a sanitizer's report, and the failure names the report's SUMMARY
# line. A process that failed fails even where gtest said its tests skipped.
# ctest tests that are not gtest tests count one each, by ctest's word.
cmake_minimum_required(VERSION 3.19)

if(NOT EXISTS "${LOG}")
  return()
endif()
file(STRINGS "${LOG}" summary REGEX "[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+")
if(NOT summary)
  return()
endif()

# What the processes' manifests say: the report each writes and the tests it
# stands for.
file(GLOB manifests "${BUILD_DIR}/test-manifests/*.txt")
foreach(manifest IN LISTS manifests)
  file(STRINGS "${manifest}" entries)
  foreach(entry IN LISTS entries)
    string(REPLACE " " ";" fields "${entry}")
    list(POP_FRONT fields name report)
    set("report_${name}" "${report}")
    set("tests_${name}" "${fields}")
  endforeach()
endforeach()

# The tests that processes which died without a report said they finished.
file(STRINGS "${LOG}" finished REGEX "^\\[ +(OK|SKIPPED) \\] [^ ]+ \\([0-9]+ ms\\)$")
foreach(line IN LISTS finished)
  if(line MATCHES "^\\[ +(OK|SKIPPED) \\] ([^ ]+) ")
    if(CMAKE_MATCH_1 STREQUAL "OK")
      set("seen_${CMAKE_MATCH_2}" passed)
    else()
      set("seen_${CMAKE_MATCH_2}" skipped)
    endif()
  endif()
endforeach()

# The sanitizer reports in the output of the processes that failed: the
# first SUMMARY line after a process's line in LOG is that process's, as
# ctest prints a failed test's output right after the line saying it failed.
# Brackets and semicolons (C++ names in a report) would split CMake's lists.
file(READ "${LOG}" text)
string(REPLACE ";" "," text "${text}")
string(REPLACE "[" "(" text "${text}")
string(REPLACE "]" ")" text "${text}")
string(REGEX MATCHALL "[^\n]*(Test +#[0-9]+: |SUMMARY: [A-Za-z]+Sanitizer:|ThreadSanitizer: reported)[^\n]*"
       report_lines "${text}")
set(text "")
set(owner "")
foreach(line IN LISTS report_lines)
  if(line MATCHES "^ *[0-9]+/[0-9]+ Test +#[0-9]+: ([^ ]+) ")
    set(owner "${CMAKE_MATCH_1}")
  elseif(owner AND NOT DEFINED "sanitizer_${owner}" AND line MATCHES "(SUMMARY: [A-Za-z]+Sanitizer:.*|ThreadSanitizer: reported.*)$")
    string(STRIP "${CMAKE_MATCH_1}" "sanitizer_${owner}")
  endif()
endforeach()

set(passed 0)
set(failed 0)
set(skipped 0)
set(failures "")

macro(count outcome test why)
  math(EXPR ${outcome} "${${outcome}} + 1")
  if("${outcome}" STREQUAL "failed")
    string(APPEND failures "    ${test} (${why})\n")
  endif()
endmacro()

# Reads one process's json report into result_<Suite.Test>.
function(read_report report)
  file(READ "${report}" json)
  string(JSON suite_count ERROR_VARIABLE error LENGTH "${json}" testsuites)
  if(error OR suite_count EQUAL 0)
    return()
  endif()
  math(EXPR last_suite "${suite_count} - 1")
  foreach(s RANGE ${last_suite})
    string(JSON test_count LENGTH "${json}" testsuites ${s} testsuite)
    if(test_count EQUAL 0)
      continue()
    endif()
    math(EXPR last_test "${test_count} - 1")
    foreach(t RANGE ${last_test})
      string(JSON test GET "${json}" testsuites ${s} testsuite ${t})
      string(JSON suite GET "${test}" classname)
      string(JSON name GET "${test}" name)
      string(JSON result GET "${test}" result)
      string(JSON status GET "${test}" status)
      string(JSON failure_count ERROR_VARIABLE no_failures LENGTH "${test}" failures)
      if(NOT no_failures AND failure_count GREATER 0)
        set(outcome failed)
      elseif(result STREQUAL "SKIPPED" OR result STREQUAL "SUPPRESSED" OR status STREQUAL "NOTRUN")
        set(outcome skipped)
      else()
        set(outcome passed)
      endif()
      set("result_${suite}.${name}" ${outcome} PARENT_SCOPE)
    endforeach()
  endforeach()
endfunction()

file(STRINGS "${LOG}" progress REGEX "^ *[0-9]+/[0-9]+ Test +#[0-9]+: ")
foreach(line IN LISTS progress)
  if(NOT line MATCHES "^ *[0-9]+/[0-9]+ Test +#[0-9]+: ([^ ]+) \\.+(.*)$")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  set(rest "${CMAKE_MATCH_2}")
  if(rest MATCHES "^ +Passed ")
    set(status passed)
  elseif(rest MATCHES "Disabled|^\\*\\*\\*Skipped ")
    set(status skipped)
  else()
    set(status failed)
  endif()
  string(REGEX REPLACE "^[ *]+|[ ]+[0-9.]+ sec$" "" said "${rest}")

  if(NOT DEFINED "report_${name}")
    if(DEFINED "sanitizer_${name}")
      set(said "${sanitizer_${name}}")
    endif()
    count(${status} "${name}" "${said}")
    continue()
  endif()

  set(tests "${tests_${name}}")
  if(EXISTS "${report_${name}}")
    read_report("${report_${name}}")
  endif()
  set(outcomes "")
  set(any_failed FALSE)
  foreach(test IN LISTS tests)
    if(DEFINED "result_${test}")
      set(outcome "${result_${test}}")
    elseif(DEFINED "seen_${test}")
      set(outcome "${seen_${test}}")
    elseif(status STREQUAL "skipped")
      set(outcome skipped)   # one test a process, which ctest saw skip
    else()
      set(outcome unfinished)
    endif()
    if(outcome MATCHES "failed|unfinished")
      set(any_failed TRUE)
    endif()
    list(APPEND outcomes ${outcome})
  endforeach()

  foreach(test outcome IN ZIP_LISTS tests outcomes)
    if(DEFINED "sanitizer_${name}")
      # A sanitizer's report cannot be pinned on one test (a leak is found at
      # exit, a race may come from an earlier test's threads): whatever each
      # said, every test of the process fails, quoting it.
      count(failed "${test}" "${sanitizer_${name}}")
    elseif(status STREQUAL "failed" AND NOT any_failed)
      count(failed "${test}" "its process failed after its tests: ${said}")
    elseif(outcome STREQUAL "unfinished" AND status STREQUAL "passed")
      count(failed "${test}" "no report from its process")
    elseif(outcome STREQUAL "unfinished")
      count(failed "${test}" "did not finish: ${said}")
    else()
      count(${outcome} "${test}" "failed")
    endif()
  endforeach()
endforeach()

math(EXPR total "${passed} + ${failed} + ${skipped}")
message("=== gtest counts: ${passed} passed, ${failed} failed, ${skipped} skipped of ${total}")
if(failed GREATER 0)
  message("The following gtest tests FAILED:\n${failures}")
endif()
