#!/usr/bin/env bash
# Builds everything (plug-ins, tests, benchmarks, tools) and runs the whole test
# suite. Exits non-zero when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

BUILD_DIR=${KARVEX_BUILD_DIR:-build}
rm -f "$BUILD_DIR/test-summary.txt"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$BUILD_DIR"

JOBS=$(nproc)
LOG="$BUILD_DIR/ctest.log"
run_ctest() { ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 300; }

# Rendering and window tests want a display: start a virtual one of our own
# when there is none (and stop it afterwards).
. scripts/virtual-display.sh
start_virtual_display 90 120

set +e
run_ctest 2>&1 | tee "$LOG"
status=${PIPESTATUS[0]}
set -e

# The suite once more in the sanitizer builds (scripts/test-sanitizers.sh);
# KARVEX_SANITIZERS=0 leaves them out of a local run.
sanitizers=""
if [ "${KARVEX_SANITIZERS:-1}" != 0 ]; then
  set +e
  ./scripts/test-sanitizers.sh 2>&1 | tee "$BUILD_DIR/sanitizers.log"
  sanitizer_status=${PIPESTATUS[0]}
  set -e
  # Its own last line counts its tests; say so when it ended without one.
  grep -qE '^sanitizers: ' "$BUILD_DIR/sanitizers.log" || sanitizers="sanitizers: did not finish"
  if [ "$sanitizer_status" -ne 0 ] && [ "$status" -eq 0 ]; then status=$sanitizer_status; fi
fi

# The outcome once more at the very end, where a CI log's tail shows it: the
# counts and the first failed tests by name. It is kept in
# $BUILD_DIR/test-summary.txt as well, for .ci/run to repeat last.
failed_tests() {
  awk '/The following tests FAILED:/ { f = 1; next }
       f && /^[[:space:]]+[0-9]+ - / { sub(/^[[:space:]]+/, ""); print; next }
       { f = 0 }' "$@" 2>/dev/null || true
}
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
  if [ -f "$BUILD_DIR/sanitizers.log" ] && [ "${KARVEX_SANITIZERS:-1}" != 0 ]; then
    grep -E '^=== (asan|tsan): ' "$BUILD_DIR/sanitizers.log" | grep -E 'passed|failed' || true
    failed_tests "$BUILD_DIR/sanitizers.log" | first_of "failed under a sanitizer: "
  fi
  [ -n "$sanitizers" ] && echo "$sanitizers"
  summary=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$LOG" | tail -n 1 || true)
  if [ -n "$summary" ]; then
    failed=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
    total=$(echo "$summary" | sed -E 's/.* failed out of ([0-9]+).*/\1/')
    echo "ctest: $((total - failed)) passed, $failed failed"
  else
    echo "ctest: did not finish"
  fi
} | tee "$BUILD_DIR/test-summary.txt"
exit "$status"
