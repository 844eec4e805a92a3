# Sourced by the test scripts: counting what a ctest run did, from its log.
#
# ctest_counts LOG   prints "PASSED FAILED SKIPPED TOTAL" for the last run in
#                    LOG, or nothing when LOG holds no finished run. ctest's
#                    own summary counts a skipped test as passed; here it is
#                    counted as skipped. A test that could not run (a missing
#                    program) is counted as failed, as ctest does.
ctest_counts() {
  local log=$1 summary total failed skipped
  summary=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" 2>/dev/null | tail -n 1)
  [ -n "$summary" ] || return 0
  failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$summary")
  total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$summary")
  skipped=$(awk '/^The following tests did not run:/ { f = 1; next }
                 f && /^[[:space:]]+[0-9]+ - .*\((Skipped|Disabled)\)[[:space:]]*$/ { n++; next }
                 { f = 0 }
                 END { print n + 0 }' "$log")
  echo "$((total - failed - skipped)) $failed $skipped $total"
}

# failed_tests LOG...   the names of the failed tests, one a line.
failed_tests() {
  awk '/The following tests FAILED:/ { f = 1; next }
       f && /^[[:space:]]+[0-9]+ - / { sub(/^[[:space:]]+/, ""); print; next }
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

# end_stray_test_processes BUILD_DIR: ends what is left of the suite's test
# programs once ctest has finished. JUCE forks a child to ask gsettings for
# the desktop theme when a window system has no theme setting (a bare Xvfb);
# under ThreadSanitizer that child can hang in the sanitizer's allocator
# before it runs gsettings, spinning on a lock another thread held at the
# fork, and it outlives its test: it would take a core from every stage
# after. Nothing of the suite runs any more when this is called.
end_stray_test_processes() {
  local tests
  tests="$(cd "$1" && pwd)/tests/karvex_"
  # SIGKILL: the sanitizer holds back other signals while a thread is
  # inside it, and this one never leaves.
  if pkill -KILL -f -- "^$tests" 2>/dev/null; then
    echo "=== ended test processes left running after the suite in $1"
  fi
  return 0
}
