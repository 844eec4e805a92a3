# Sourced by the test scripts: counting what a ctest run did, from its log.
#
# A ctest test may run a whole gtest suite in one process (tests/ListTests.cmake):
# the counts are of gtest tests, each counted once, from the reports the
# processes wrote (tests/CountTestResults.cmake says how a process that died
# is counted).
KARVEX_COUNT_SCRIPT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/CountTestResults.cmake"

# clear_test_results BUILD_DIR: before a ctest run, so that no report of an
# earlier run is taken for one of this run.
clear_test_results() {
  rm -rf "$1/test-results"
}

# count_test_results BUILD_DIR LOG: after a ctest run whose output LOG holds,
# counts its gtest tests, prints the counts and the failed tests, and appends
# them to LOG, where ctest_counts and failed_tests read them.
count_test_results() {
  local out
  out=$(cmake "-DBUILD_DIR=$1" "-DLOG=$2" -P "$KARVEX_COUNT_SCRIPT" 2>&1)
  [ -n "$out" ] || return 0
  printf '%s\n' "$out" | tee -a "$2"
}

# ctest_counts LOG   prints "PASSED FAILED SKIPPED TOTAL" for the run in LOG,
#                    from count_test_results' line, or nothing when LOG holds
#                    no finished and counted run. A skipped test (GTEST_SKIP)
#                    counts as skipped; a test that could not run (a missing
#                    program) or did not finish counts as failed.
ctest_counts() {
  grep -E '^=== gtest counts: [0-9]+ passed, [0-9]+ failed, [0-9]+ skipped of [0-9]+$' "$1" 2>/dev/null |
    tail -n 1 | sed -E 's/^=== gtest counts: ([0-9]+) passed, ([0-9]+) failed, ([0-9]+) skipped of ([0-9]+)$/\1 \2 \3 \4/'
}

# failed_tests LOG...   the names of the failed gtest tests, one a line, each
# with why ("failed", or what became of a process that did not finish).
failed_tests() {
  awk '/^The following gtest tests FAILED:/ { f = 1; next }
       f && /^    [^ ]/ { sub(/^[[:space:]]+/, ""); print; next }
       { f = 0 }' "$@" 2>/dev/null || true
}

# failure_reasons LOG...   what the failed tests said of why, for a log's
# tail: each test's failure lines (the check, its values and its trace) and
# every sanitizer's summary line, at most 40 lines in all.
failure_reasons() {
  awk '/: Failure$/ { n = 8 }
       /^SUMMARY: [A-Za-z]+Sanitizer/ || /^ThreadSanitizer: reported/ { print; next }
       n > 0 { print; n--; if (/^Google Test trace:/) n += 2 }' "$@" 2>/dev/null |
    grep -v '^[[:space:]]*$' | head -n 40 || true
}

# run_marked RUN_FILE COMMAND...: runs COMMAND (ctest) with a mark of this
# run in its environment, KARVEX_TEST_RUN, which every process it starts
# inherits, and writes the mark to RUN_FILE for end_stray_test_processes.
# Ending the processes that carry it ends exactly this run's, never those of
# another run in the same build folder; the command stays in the terminal's
# process group, so Ctrl+C still reaches it.
run_marked() {
  local file=$1 mark; shift
  mark="$$-$RANDOM-$(date +%s%N)"
  echo "$mark" > "$file"
  KARVEX_TEST_RUN=$mark "$@"
}

# end_stray_test_processes RUN_FILE: ends what is left of a suite's processes
# once its ctest (run_marked) has finished. JUCE forks a child to ask
# gsettings for the desktop theme when a window system has no theme setting (a
# bare Xvfb); under ThreadSanitizer that child can hang in the sanitizer's
# allocator before it runs gsettings, spinning on a lock another thread held
# at the fork, and it outlives its test: it would take a core from every stage
# after. Nothing of the run is meant to be running any more when this is
# called. The processes are found by their mark in /proc, so nothing beyond
# the base system is needed.
end_stray_test_processes() {
  local mark environ pid pids=()
  mark=$(cat "$1" 2>/dev/null || true)
  rm -f "$1"
  [ -n "$mark" ] || return 0
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}; pid=${pid%/environ}
    [ "$pid" = "$$" ] && continue
    if tr '\0' '\n' 2>/dev/null < "$environ" | grep -qxF "KARVEX_TEST_RUN=$mark"; then
      pids+=("$pid")
    fi
  done
  [ ${#pids[@]} -gt 0 ] || return 0
  # SIGKILL: the sanitizer holds back other signals while a thread is
  # inside it, and this one never leaves.
  kill -KILL "${pids[@]}" 2>/dev/null || true
  echo "=== ended ${#pids[@]} test process(es) left running after the suite"
  return 0
}
