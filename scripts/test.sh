#!/usr/bin/env bash
# Builds everything (plug-ins, tests, benchmarks, tools) and runs the whole test
# suite: the Release build's, then the same tests in the sanitizer builds
# (scripts/test-sanitizers.sh). Exits non-zero exactly when the last line
# counts a failure: a failed test, a test that did not finish, a suite that
# could not run.
#
# The counts of each suite go to $BUILD_DIR/test-counts.txt, one line a suite
# ("plain PASSED FAILED SKIPPED"); the last line printed is the count over all
# suites: "N passed, N failed, N skipped".
#
#   KARVEX_SANITIZERS=0   leaves the sanitizer suites out of a local run; under
#                         CI (CI=true) that is refused, as a failed suite.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/test-counts.sh

./scripts/install-deps.sh

BUILD_DIR=${KARVEX_BUILD_DIR:-build}
COUNTS="$BUILD_DIR/test-counts.txt"
mkdir -p "$BUILD_DIR"
rm -f "$BUILD_DIR/test-summary.txt" "$COUNTS"

start=$(date +%s)
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$BUILD_DIR"
echo "=== plain: built in $(( $(date +%s) - start )) s"

# The files of each target compiled as one batch, and each test file on its
# own as it stands at the start of a batch, for syntax only (about eight
# minutes of a core's time on two cores, nearly all of it the test files on
# their own): a name two files keep to themselves, or a header a file takes
# from the file before it, fails here, before an added or removed file moves
# the batches (cmake/KarvexUnity.cmake) and breaks the build for whoever adds
# it. Counted as one check. It runs beside the suites at the lowest priority:
# they spend much of their time waiting on timers, MIDI and windows, and it
# takes the cores only when they leave them idle.
check_start=$(date +%s)
# Past the first failure (-k 0), so that the log shows every file that fails.
nice -n 19 cmake --build "$BUILD_DIR" --target karvex_unity_check -- -k 0 > "$BUILD_DIR/unity-check.log" 2>&1 &
check_pid=$!
# A run stopped early (Ctrl-C, a failed step) stops the check too.
stop_check() { [ -n "${check_pid:-}" ] && kill "$check_pid" 2>/dev/null; true; }
trap stop_check EXIT

JOBS=$(nproc)
LOG="$BUILD_DIR/ctest.log"

# Rendering and window tests want a display: start a virtual one of our own
# when there is none (and stop it afterwards), and one more for the tests that
# follow the keyboard focus.
. scripts/virtual-display.sh
start_virtual_display 90 120
start_focus_display 90 120
trap 'stop_check; stop_xvfb' EXIT

start=$(date +%s)
clear_test_results "$BUILD_DIR"
run_file=$(mktemp)
set +e
run_marked "$run_file" ctest --test-dir "$BUILD_DIR" --output-on-failure --no-tests=error -j "$JOBS" \
  --timeout 300 2>&1 | tee "$LOG"
ctest_status=${PIPESTATUS[0]}
end_stray_test_processes "$run_file"
count_test_results "$BUILD_DIR" "$LOG"
set -e
echo "=== plain: tests ran in $(( $(date +%s) - start )) s"

# Every outcome becomes a count, and the exit status comes from the counts
# alone (below): a failure that only the counting of gtest tests finds (a
# process that ended before its report) fails the run as surely as one ctest
# saw, and ctest failing without a failed test (a listing that failed) is a
# failure too.
read -r p f s t < <(ctest_counts "$LOG"; echo "0 1 0 0")
if [ "$t" -eq 0 ]; then
  echo "plain 0 1 0 did not finish" >> "$COUNTS"
elif [ "$ctest_status" -ne 0 ] && [ "$f" -eq 0 ]; then
  echo "plain $p 1 $s ctest failed" >> "$COUNTS"
else
  echo "plain $p $f $s" >> "$COUNTS"
fi

# The suite once more in the sanitizer builds.
if [ "${KARVEX_SANITIZERS:-1}" != 0 ]; then
  set +e
  KARVEX_COUNTS_FILE="$COUNTS" ./scripts/test-sanitizers.sh 2>&1 | tee "$BUILD_DIR/sanitizers.log"
  sanitizer_status=${PIPESTATUS[0]}
  set -e
  # A sanitizer run that failed without counting a failure (it stopped before
  # its counts) counts as one.
  if [ "$sanitizer_status" -ne 0 ] &&
     ! awk '$1 != "plain" && $3 > 0 { found = 1 } END { exit !found }' "$COUNTS"; then
    echo "sanitizers 0 1 0 stopped with status $sanitizer_status" >> "$COUNTS"
  fi
elif [ "${CI:-}" = true ]; then
  echo "=== KARVEX_SANITIZERS=0 under CI: the sanitizer suites are part of CI and cannot be left out" >&2
  echo "sanitizers 0 1 0 left out under CI" >> "$COUNTS"
else
  echo "=== sanitizer suites left out (KARVEX_SANITIZERS=0)"
fi

echo "=== plain: waiting for the batching check"
if wait "$check_pid"; then
  echo "batches 1 0 0" >> "$COUNTS"
else
  grep -E ' error: ' "$BUILD_DIR/unity-check.log" | head -n 20
  echo "batches 0 1 0 files of a target clash in one batch, or one does not compile on its own: $BUILD_DIR/unity-check.log" >> "$COUNTS"
fi
check_pid=""
echo "=== plain: batching check done $(( $(date +%s) - check_start )) s after it started, beside the suites"

# The outcome once more at the very end, where a log's tail shows it: each
# suite's counts and the first failed tests by name. It is kept in
# $BUILD_DIR/test-summary.txt as well, for .ci/run to repeat.
first_of() {
  local prefix=$1 list; list=$(cat)
  [ -z "$list" ] && return 0
  echo "$list" | head -n 20 | sed "s/^/$prefix/"
  local n; n=$(echo "$list" | wc -l)
  [ "$n" -gt 20 ] && echo "$prefix... and $((n - 20)) more"
  return 0
}
{
  failed_tests "$LOG" | first_of "failed: "
  [ -f "$BUILD_DIR/sanitizers.log" ] && [ "${KARVEX_SANITIZERS:-1}" != 0 ] &&
    failed_tests "$BUILD_DIR/sanitizers.log" | first_of "failed under a sanitizer: "
  logs=("$LOG")
  [ -f "$BUILD_DIR/sanitizers.log" ] && [ "${KARVEX_SANITIZERS:-1}" != 0 ] && logs+=("$BUILD_DIR/sanitizers.log")
  failure_reasons "${logs[@]}" | sed 's/^/  why: /'
  while read -r suite sp sf ss rest; do
    echo "$suite: $sp passed, $sf failed, $ss skipped${rest:+ ($rest)}"
  done < "$COUNTS"
  awk '{ p += $2; f += $3; s += $4 } END { printf "%d passed, %d failed, %d skipped\n", p, f, s }' "$COUNTS"
} | tee "$BUILD_DIR/test-summary.txt"
# One rule: the run fails exactly when its last line counts a failure.
awk '{ f += $3 } END { exit (f > 0) }' "$COUNTS"
