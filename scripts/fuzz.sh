#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/*_fuzzer.cpp) with clang into their own
# build folder and runs each for a bounded time, all at once.
#
#   ./scripts/fuzz.sh [SECONDS] [NAME...]
#
# SECONDS is the time per fuzzer (default 60); NAMEs choose fuzzers by their
# name without "_fuzzer" (default: all of them), e.g.
#
#   ./scripts/fuzz.sh 300 state_chunk port_file
#
# Each fuzzer starts from its committed seeds, tests/corpus/<name>/, which it
# only reads; what it adds goes to <build>/corpus/<name>/ and what it finds
# (crash-*, leak-*, timeout-*, oom-*) to <build>/findings/<name>/, with its log
# in <build>/logs/<name>.log. To keep a finding as a regression case, copy it
# into tests/corpus/<name>/: the unit tests replay every file there. The run
# fails when any fuzzer finds something.
#
#   KARVEX_FUZZ_BUILD_DIR  build folder (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH=${1:-60}
[ $# -gt 0 ] && shift
BUILD=${KARVEX_FUZZ_BUILD_DIR:-build-fuzz}

# clang 14 and its sanitizer and libFuzzer runtimes, from Debian.
PACKAGES=(clang-14 libclang-rt-14-dev)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The compiler is chosen when the folder is first configured.
if [ ! -f "$BUILD/CMakeCache.txt" ]; then export CC=clang-14 CXX=clang++-14; fi
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B "$BUILD" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKARVEX_BUILD_FUZZERS=ON -DKARVEX_BUILD_TESTS=OFF -DKARVEX_BUILD_BENCHMARKS=OFF -DKARVEX_BUILD_TOOLS=OFF \
  "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" \
  "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=address,undefined" \
  "-DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=address,undefined" >/dev/null

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in fuzz/*_fuzzer.cpp; do names+=("$(basename "$f" _fuzzer.cpp)"); done
fi
targets=()
for n in "${names[@]}"; do targets+=("${n}_fuzzer"); done
cmake --build "$BUILD" --target "${targets[@]}"

# The longest input worth trying: a little more than the largest file of its
# kind (state chunks and working banks are about 95,000 bytes, data files of
# dumps 112,800).
max_len_of() {
  case "$1" in
    state_chunk|working_bank) echo 100000 ;;
    program_file) echo 115000 ;;        # data files of dumps are 112,800 bytes
    *) echo 4096 ;;
  esac
}

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

pids=()
for n in "${names[@]}"; do
  mkdir -p "$BUILD/corpus/$n" "$BUILD/findings/$n" "$BUILD/logs"
  "$BUILD/fuzz/${n}_fuzzer" "$BUILD/corpus/$n" "tests/corpus/$n" \
    -max_total_time="$SECONDS_EACH" -max_len="$(max_len_of "$n")" -timeout=20 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$BUILD/findings/$n/" \
    >"$BUILD/logs/$n.log" 2>&1 &
  pids+=($!)
  echo "fuzzing $n for $SECONDS_EACH s (log: $BUILD/logs/$n.log)"
done

status=0
for i in "${!names[@]}"; do
  n=${names[$i]}
  rc=0
  wait "${pids[$i]}" || rc=$?
  log="$BUILD/logs/$n.log"
  runs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}' || true)
  rate=$(grep -E '^stat::average_exec_per_sec' "$log" | awk '{print $2}' || true)
  found=$(ls -A "$BUILD/findings/$n" 2>/dev/null || true)
  if [ "$rc" -ne 0 ] || [ -n "$found" ]; then
    status=1
    echo "$n: FOUND something (exit $rc): ${found:-see $log}"
    grep -E 'ERROR: |karvex fuzz check failed|runtime error' "$log" | head -n 5 || true
  else
    echo "$n: ${runs:-?} runs, ${rate:-?} per second, nothing found"
  fi
done
exit "$status"
