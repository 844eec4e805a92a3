# Lists planted test programs the way ctest does for ours
# (tests/ListTests.cmake), runs them under ctest, and counts the run
# (tests/CountTestResults.cmake): a test that skips and whose process then
# exits non-zero, and one whose process prints a sanitizer's report but exits
# cleanly, must both fail, the second quoting the report's SUMMARY line; a
# program that lists no test must fail too.
#
#   cmake -DPROJECT_DIR=<project> -DWORK_DIR=<scratch folder> -P ListedProcessesTest.cmake

cmake_minimum_required(VERSION 3.22)

set(build "${WORK_DIR}/listing-build")
file(REMOVE_RECURSE "${build}")

# A gtest program's outside, as far as listing and counting see it: the
# list, the lines a test prints, its json report and its exit status.
set(program "${build}/planted-tests")
file(WRITE "${program}" [=[#!/bin/sh
if [ "$1" = --gtest_list_tests ]; then
  printf 'Skips.\n  ThenFails\n  Cleanly\nSanitized.\n  Quietly\nPlain.\n  Passes\n'
  exit 0
fi
test=${1#--gtest_filter=}
report=${2#--gtest_output=json:}
suite=${test%%.*}
name=${test#*.}
result=COMPLETED
case "$test" in Skips.*) result=SKIPPED ;; esac
mkdir -p "$(dirname "$report")"
printf '{ "testsuites": [ { "name": "%s", "testsuite": [ { "name": "%s", "status": "RUN", "result": "%s", "classname": "%s" } ] } ] }\n' \
  "$suite" "$name" "$result" "$suite" > "$report"
case "$test" in
  Skips.ThenFails) echo "[  SKIPPED ] $test (0 ms)"; exit 23 ;;
  Skips.Cleanly)   echo "[  SKIPPED ] $test (0 ms)" ;;
  Sanitized.*)     echo "[       OK ] $test (0 ms)"
                   echo "SUMMARY: AddressSanitizer: 8 byte(s) leaked in 1 allocation(s)." ;;
  *)               echo "[       OK ] $test (0 ms)" ;;
esac
exit 0
]=])
set(empty "${build}/empty-tests")
file(WRITE "${empty}" "#!/bin/sh\nexit 0\n")
file(CHMOD "${program}" "${empty}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

file(WRITE "${build}/CTestTestfile.cmake" "include([==[${PROJECT_DIR}/tests/ListTests.cmake]==])\n")
foreach(listed IN ITEMS planted-tests empty-tests)
  file(APPEND "${build}/CTestTestfile.cmake" "
karvex_list_tests(PROGRAM [==[${build}/${listed}]==] WORKING_DIR [==[${build}]==]
  TESTS_FILE [==[${build}/${listed}.cmake]==] MANIFEST [==[${build}/test-manifests/${listed}.txt]==]
  RESULTS_DIR [==[${build}/test-results/${listed}]==] TEST_LIST listed TIMEOUT 60 MODE TEST)
include([==[${build}/${listed}.cmake]==])
")
endforeach()

execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" --test-dir "${build}" --output-on-failure
  OUTPUT_FILE "${build}/ctest.log" ERROR_FILE "${build}/ctest.log")
execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DBUILD_DIR=${build}" "-DLOG=${build}/ctest.log"
          -P "${PROJECT_DIR}/tests/CountTestResults.cmake"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
file(READ "${build}/ctest.log" log)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the count failed:\n${output}\n${log}")
endif()

set(expected
  "=== gtest counts: 1 passed, 3 failed, 1 skipped of 5"
  "    Skips.ThenFails (its process failed after its tests: Failed)"
  "    Sanitized.Quietly (SUMMARY: AddressSanitizer: 8 byte(s) leaked in 1 allocation(s).)"
  "    empty-tests_LISTS_NO_TEST (")
foreach(line IN LISTS expected)
  string(FIND "${output}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not counted as expected: \"${line}\"\n${output}\n${log}")
  endif()
endforeach()

file(REMOVE_RECURSE "${build}")
