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
