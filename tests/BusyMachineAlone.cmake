# Read by ctest once every test program's tests are listed. The tests that
# keep every core of the machine busy themselves (support/BusyMachine.h), to
# show what a window manager does when it gets to things late, run alone:
# beside them, the window managers and X servers of other tests would starve
# (an Openbox of the placement tests did not get as far as framing a window
# under ThreadSanitizer), and every wait of theirs would be a test of the
# machine instead of the plug-in.
set(karvex_busy_machine_tests
  "^HostedMenuKeysWindowTest\\.UnderAWindowManagerOnABusyMachine"
  "^KeyRoutingWindowTest\\.AfterTheManagerClosesUnderAWindowManager")

foreach(karvex_test IN LISTS karvex_focus_tests_TESTS)
  foreach(karvex_pattern IN LISTS karvex_busy_machine_tests)
    if(karvex_test MATCHES "${karvex_pattern}")
      set_tests_properties("${karvex_test}" PROPERTIES RUN_SERIAL TRUE)
      break()
    endif()
  endforeach()
endforeach()
