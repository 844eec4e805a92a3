# Read by ctest once the focus tests are listed. On a display of their own
# (KARVEX_FOCUS_DISPLAY, started by the test scripts) they only take turns
# with each other; on the display every other test uses, each runs alone.
if("$ENV{KARVEX_FOCUS_DISPLAY}" STREQUAL "" AND karvex_focus_tests_TESTS)
  set_tests_properties(${karvex_focus_tests_TESTS} PROPERTIES RUN_SERIAL TRUE)
endif()
