# Read by ctest once every test program's tests are listed. A fresh build
# folder has no timings of an earlier run, and ctest would start the tests in
# the order they are listed, the host-level ones last: the few that take
# longest (most of all under the sanitizers) would then run on alone at the
# end while the other cores wait. They start first. The focus tests, which
# take turns on their own display, form one long chain and start first too.
# A unit-test suite runs in one process, named after the suite (Suite, or
# Suite.Test where its tests run alone): the patterns match either.
set(karvex_long_tests
  "^KeyRoutingWindowTest\\."
  "^LibrarianWindowTables\\."
  "StateStreams\\."
  "HostValuesRestore\\."
  "HostStress"
  "WireRateAutomation(\\.|$)"
  "^EditorLifecycle(\\.OpenAndCloseFiftyTimes|$)"
  "^ForwardedNotes(\\.ALongDenseRun|$)"
  "^HostCallLock(\\.|$)"
  "^OnScreenRepaint(\\.|$)"
  "HostValuesProcessor(\\.|$)")

foreach(karvex_test IN LISTS karvex_tests_TESTS karvex_focus_tests_TESTS karvex_host_tests_TESTS)
  foreach(karvex_pattern IN LISTS karvex_long_tests)
    if(karvex_test MATCHES "${karvex_pattern}")
      set_tests_properties("${karvex_test}" PROPERTIES COST 1000)
      break()
    endif()
  endforeach()
endforeach()
