#!/usr/bin/env bash
# The test suite once more under the sanitizers, each in a build folder of its
# own. Our code (the library, the tests and the bundles) is instrumented;
# JUCE's modules are compiled once per folder into their static library, as in
# the normal build (instrumented too for ThreadSanitizer, which must see every
# access to judge a race):
#
#   asan  AddressSanitizer + UndefinedBehaviorSanitizer (with leak checks):
#         every unit test and every host-level test, the bundles included.
#   tsan  ThreadSanitizer: every unit test and every host-level test, the
#         bundles included; not the window-system tests (the focus and
#         placement programs, labelled window_system), which test what the
#         X server and its window managers do with the windows and keys, and
#         under ThreadSanitizer on two cores would take half an hour of their
#         own (KARVEX_TSAN_TESTS, a ctest regex, narrows it further: it picks
#         the unit tests by their suite's name, each suite being one ctest
#         test; the concurrency tests are those whose names contain "Thread",
#         "Concurr" or "Stress").
#
# Any report ends the test that made it, which then fails. The last line says
# how many passed, failed and were skipped, a suite that ran no test at all (a
# pattern that matches nothing, a build that failed) counting as one failure;
# the exit status is non-zero exactly when it counts a failure.
#
#   ./scripts/test-sanitizers.sh [asan] [tsan]     (default: both)
#
#   KARVEX_ASAN_BUILD_DIR  (default build-asan)
#   KARVEX_TSAN_BUILD_DIR  (default build-tsan)
#   KARVEX_TSAN_TESTS      (default: every test above; e.g. "Thread|Concurr|Stress")
#   KARVEX_COUNTS_FILE     a file to append each suite's counts to, a line a
#                          suite: "asan PASSED FAILED SKIPPED" (scripts/test.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
. scripts/test-counts.sh
COUNTS_FILE=${KARVEX_COUNTS_FILE:-/dev/null}

configs=("$@")
[ ${#configs[@]} -eq 0 ] && configs=(asan tsan)

ASAN_DIR=${KARVEX_ASAN_BUILD_DIR:-build-asan}
TSAN_DIR=${KARVEX_TSAN_BUILD_DIR:-build-tsan}
TSAN_TESTS=${KARVEX_TSAN_TESTS:-.}
SANITIZER_DIR="$ROOT/tests/sanitizers"
JOBS=$(nproc)

# Optimised as the release is (the test programs at -O1, as in every build:
# tests/CMakeLists.txt), with line tables for the reports, and without the
# tools and benchmarks, which the suite does not run. The sanitizer flags
# go on our own targets (tests/sanitizers/InstrumentOurCode.cmake); JUCE's
# library is instrumented for ThreadSanitizer only, and AddressSanitizer's is
# the Release build's (below).
configure() {
  local dir=$1 flags=$2 link=$3 juce=$4 prebuilt=${5:-}
  cmake -S . -B "$dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
    -DKARVEX_BUILD_TESTS=ON -DKARVEX_BUILD_TOOLS=OFF -DKARVEX_BUILD_BENCHMARKS=OFF \
    -DCMAKE_C_FLAGS= -DCMAKE_CXX_FLAGS= \
    "-DCMAKE_PROJECT_INCLUDE=$SANITIZER_DIR/InstrumentOurCode.cmake" \
    "-DKARVEX_SANITIZER_FLAGS=$flags" "-DKARVEX_SANITIZE_JUCE=$juce" \
    "-DCMAKE_EXE_LINKER_FLAGS=$link" "-DCMAKE_SHARED_LINKER_FLAGS=$link" \
    "-DCMAKE_MODULE_LINKER_FLAGS=$link" "-DKARVEX_JUCE_PREBUILT=$prebuilt" >/dev/null
}

# AddressSanitizer leaves JUCE's library uninstrumented, so it takes the one
# the Release build made (scripts/test.sh builds that first) instead of
# compiling JUCE again; alone, without a Release build, it compiles its own.
PLAIN_JUCE="$ROOT/${KARVEX_BUILD_DIR:-build}/libkarvex_juce.a"
[ -f "$PLAIN_JUCE" ] || PLAIN_JUCE=""

# Rendering and window tests want a display: start a virtual one of our own
# when there is none (and stop it afterwards), and one more for the tests that
# follow the keyboard focus.
. scripts/virtual-display.sh
start_virtual_display 121 150
start_focus_display 121 150

total_passed=0
total_failed=0
total_skipped=0
summaries=()

# The sanitizers' runtimes (GCC 12's) expect the address layout of a kernel
# with at most 28 bits of mmap randomisation: with more (vm.mmap_rnd_bits=32,
# the default of newer kernels) ThreadSanitizer stops at start-up on an
# "unexpected memory mapping" and AddressSanitizer now and then dies on a
# signal. The tests run with address-space randomisation off for their
# process tree when the machine allows it.
NO_ASLR=()
if command -v setarch >/dev/null && setarch "$(uname -m)" -R true 2>/dev/null; then
  NO_ASLR=(setarch "$(uname -m)" -R)
else
  echo "=== note: cannot turn address-space randomisation off; sanitizer runtimes may fail to start" >&2
fi

# Runs ctest in a build folder and adds its counts to the totals. A run that
# finds no test, or ends without its summary, counts as a failure.
run_tests() {
  local name=$1 dir=$2; shift 2
  local log="$dir/ctest-sanitizer.log" rc run_file
  clear_test_results "$dir"
  run_file=$(mktemp)
  set +e
  run_marked "$run_file" "${NO_ASLR[@]}" ctest --test-dir "$dir" --output-on-failure --no-tests=error \
    -j "$JOBS" --timeout 900 "$@" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  end_stray_test_processes "$run_file"
  count_test_results "$dir" "$log"
  set -e
  local passed failed skipped total note=""
  read -r passed failed skipped total < <(ctest_counts "$log"; echo "0 0 0 0")
  if [ "$total" -eq 0 ]; then
    failed=1
    note="no test ran"
  elif [ "$rc" -ne 0 ] && [ "$failed" -eq 0 ]; then
    failed=1
    note="ctest failed"
  fi
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
  total_skipped=$((total_skipped + skipped))
  summaries+=("$name: $passed passed, $failed failed, $skipped skipped${note:+ ($note)}")
  echo "$name $passed $failed $skipped${note:+ $note}" >> "$COUNTS_FILE"
}

build_failed() {
  echo "=== $1: the build failed" >&2
  total_failed=$((total_failed + 1))
  summaries+=("$1: build failed")
  echo "$1 0 1 0 build failed" >> "$COUNTS_FILE"
}

for config in "${configs[@]}"; do
  start=$(date +%s)
  case "$config" in
    asan)
      echo "=== AddressSanitizer + UndefinedBehaviorSanitizer ($ASAN_DIR)"
      if configure "$ASAN_DIR" "-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
                   "-fsanitize=address,undefined" OFF "$PLAIN_JUCE" &&
         cmake --build "$ASAN_DIR" --target karvex_tests karvex_focus_tests karvex_host_tests karvex_placement_tests; then
        echo "=== asan: built in $(( $(date +%s) - start )) s"
        ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1" \
        LSAN_OPTIONS="suppressions=$SANITIZER_DIR/lsan.supp:print_suppressions=0" \
        UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
          run_tests asan "$ASAN_DIR"
      else
        build_failed asan
      fi
      ;;
    tsan)
      echo "=== ThreadSanitizer ($TSAN_DIR): tests matching \"$TSAN_TESTS\", but for the window-system tests"
      if configure "$TSAN_DIR" "-fsanitize=thread" "-fsanitize=thread" ON &&
         cmake --build "$TSAN_DIR" --target karvex_tests karvex_host_tests; then
        echo "=== tsan: built in $(( $(date +%s) - start )) s"
        TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$SANITIZER_DIR/tsan.supp:print_suppressions=0" \
          run_tests tsan "$TSAN_DIR" -R "$TSAN_TESTS" -LE window_system
      else
        build_failed tsan
      fi
      ;;
    *)
      echo "unknown configuration: $config (asan or tsan)" >&2
      exit 2
      ;;
  esac
  echo "=== $config: $(( $(date +%s) - start )) s"
done

printf '=== %s\n' "${summaries[@]}"
echo "sanitizers: $total_passed passed, $total_failed failed, $total_skipped skipped"
# One rule: the run fails exactly when that line counts a failure.
[ "$total_failed" -eq 0 ]
