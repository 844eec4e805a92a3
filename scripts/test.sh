#!/usr/bin/env bash
# Builds everything (plug-ins, tests, benchmarks, tools) and runs the whole test
# suite. Exits non-zero when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

BUILD_DIR=${KARVEX_BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$BUILD_DIR"

JOBS=$(nproc)
LOG="$BUILD_DIR/ctest.log"
run_ctest() { ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" --timeout 300; }

# Rendering and window tests want a display; give them a virtual one.
set +e
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1920x1200x24" bash -c "$(declare -f run_ctest); BUILD_DIR='$BUILD_DIR' JOBS=$JOBS run_ctest" 2>&1 | tee "$LOG"
else
  run_ctest 2>&1 | tee "$LOG"
fi
status=${PIPESTATUS[0]}
set -e

summary=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$LOG" | tail -n 1 || true)
if [ -n "$summary" ]; then
  failed=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
  total=$(echo "$summary" | sed -E 's/.* failed out of ([0-9]+).*/\1/')
  echo "ctest: $((total - failed)) passed, $failed failed"
fi
exit "$status"
