# Runs tests/CountTestResults.cmake over a planted ctest run: processes that
# passed, failed, crashed part-way, failed after all their tests passed, ran
# one skipped test, or left no report, beside ctest tests that are not gtest
# tests. Fails unless every gtest test is counted once, as what it did.
#
#   cmake -DPROJECT_DIR=<project> -DWORK_DIR=<scratch folder> -P CountTestResultsTest.cmake

cmake_minimum_required(VERSION 3.22)

set(build "${WORK_DIR}/counting-build")
file(REMOVE_RECURSE "${build}")
set(results "${build}/test-results/prog")

# One test of a report in gtest's json form.
function(planted_test out suite name result failed)
  set(text "{ \"name\": \"${name}\", \"status\": \"RUN\", \"result\": \"${result}\", \"classname\": \"${suite}\"")
  if(failed)
    string(APPEND text ", \"failures\": [ { \"failure\": \"x.cpp:1\\nExpected equality\", \"type\": \"\" } ]")
  endif()
  set(${out} "${text} }" PARENT_SCOPE)
endfunction()

function(planted_report file suite)
  set(tests "")
  foreach(entry IN LISTS ARGN)
    string(REPLACE ":" ";" fields "${entry}")
    list(GET fields 0 name)
    list(GET fields 1 result)
    list(GET fields 2 failed)
    planted_test(test "${suite}" "${name}" "${result}" "${failed}")
    list(APPEND tests "${test}")
  endforeach()
  string(JOIN ",\n" tests ${tests})
  string(REPLACE "/" "\\/" escaped "${suite}")
  file(WRITE "${results}/${file}.json"
    "{\n  \"tests\": 2,\n  \"testsuites\": [ { \"name\": \"${escaped}\", \"testsuite\": [\n${tests}\n] } ]\n}\n")
endfunction()

file(WRITE "${build}/test-manifests/prog.txt"
  "Passes ${results}/Passes.json Passes.One Passes.Two\n"
  "Fails ${results}/Fails.json Fails.One Fails.Two\n"
  "Builds/Crashes ${results}/Builds_Crashes.json Builds/Crashes.One/Instrument Builds/Crashes.Two/Instrument Builds/Crashes.Three/Instrument\n"
  "LeaksAtExit ${results}/LeaksAtExit.json LeaksAtExit.One LeaksAtExit.Two\n"
  "Alone.Skips ${results}/Alone.Skips.json Alone.Skips\n"
  "NoReport ${results}/NoReport.json NoReport.One\n"
  "NotRunThisTime ${results}/NotRunThisTime.json NotRunThisTime.One\n"
  "Races ${results}/Races.json Races.One Races.Two\n")

planted_report(Passes Passes "One:COMPLETED:" "Two:SKIPPED:")
planted_report(Fails Fails "One:COMPLETED:TRUE" "Two:COMPLETED:")
planted_report(LeaksAtExit LeaksAtExit "One:COMPLETED:" "Two:COMPLETED:")
planted_report(Alone.Skips Alone "Skips:SKIPPED:")

set(log "${build}/ctest.log")
file(WRITE "${log}" [=[
Test project /somewhere/build
      Start 1: Passes
 1/10 Test #1: Passes ..........................   Passed    0.30 sec
 2/10 Test #2: Fails ...........................***Failed    0.41 sec
[ RUN      ] Fails.One
x.cpp:1: Failure
[  FAILED  ] Fails.One (1 ms)
[ RUN      ] Fails.Two
[       OK ] Fails.Two (1 ms)
 3/10 Test #3: Builds/Crashes ..................***Exception: SegFault  0.52 sec
[ RUN      ] Builds/Crashes.One/Instrument
[       OK ] Builds/Crashes.One/Instrument (3 ms)
[ RUN      ] Builds/Crashes.Two/Instrument
 4/10 Test #4: LeaksAtExit .....................***Failed    0.20 sec
[       OK ] LeaksAtExit.One (1 ms)
[       OK ] LeaksAtExit.Two (1 ms)
SUMMARY: AddressSanitizer: 64 byte(s) leaked in 1 allocation(s).
 5/10 Test #5: Alone.Skips .....................***Skipped   0.10 sec
 6/10 Test #6: NoReport ........................   Passed    0.10 sec
 7/10 Test #7: Other.Checks ....................   Passed    0.10 sec
 8/10 Test #8: Other.Breaks ....................***Failed    0.10 sec
 9/10 Test #9: Other.Times .....................***Timeout 900.01 sec
10/10 Test #10: Races ...........................***Failed    0.70 sec
[ RUN      ] Races.One
[       OK ] Races.One (1 ms)
[ RUN      ] Races.Two
WARNING: ThreadSanitizer: data race (pid=1)
SUMMARY: ThreadSanitizer: data race x.cpp:5 in Queue::operator[](int; char)
SUMMARY: AddressSanitizer: not this one

50% tests passed, 5 tests failed out of 10
]=])

function(count_planted out)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" "-DBUILD_DIR=${build}" "-DLOG=${log}"
            -P "${PROJECT_DIR}/tests/CountTestResults.cmake"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the count failed:\n${output}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

count_planted(output)

# passed: Passes.One, Fails.Two, Crashes.One, Other.Checks
# failed: Fails.One, Crashes.Two and .Three, both of LeaksAtExit and of Races
#         (whatever they said before the report), NoReport.One, Other.Breaks,
#         Other.Times
# skipped: Passes.Two, Alone.Skips
set(expected
  "=== gtest counts: 4 passed, 10 failed, 2 skipped of 16"
  "    Fails.One (failed)"
  "    Builds/Crashes.Two/Instrument (did not finish: Exception: SegFault)"
  "    Builds/Crashes.Three/Instrument (did not finish: Exception: SegFault)"
  "    LeaksAtExit.One (SUMMARY: AddressSanitizer: 64 byte(s) leaked in 1 allocation(s).)"
  "    LeaksAtExit.Two (SUMMARY: AddressSanitizer: 64 byte(s) leaked in 1 allocation(s).)"
  "    Races.One (SUMMARY: ThreadSanitizer: data race x.cpp:5 in Queue::operator()(int, char))"
  "    Races.Two (SUMMARY: ThreadSanitizer: data race x.cpp:5 in Queue::operator()(int, char))"
  "    NoReport.One (no report from its process)"
  "    Other.Breaks (Failed)"
  "    Other.Times (Timeout)")
foreach(line IN LISTS expected)
  string(FIND "${output}" "${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not counted as expected: \"${line}\"\n${output}")
  endif()
endforeach()
foreach(line "Passes.One" "Passes.Two" "Fails.Two" "Crashes.One" "Alone.Skips" "Other.Checks" "NotRunThisTime")
  string(FIND "${output}" "${line}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${line} is among the failed:\n${output}")
  endif()
endforeach()

# A run that did not finish (no summary) is not counted at all.
file(WRITE "${log}" "Test project /somewhere/build\n")
count_planted(output)
if(NOT output STREQUAL "")
  message(FATAL_ERROR "an unfinished run was counted:\n${output}")
endif()

file(REMOVE_RECURSE "${build}")
