# Read by the sanitizer builds of scripts/test-sanitizers.sh, right after the
# project() call (CMAKE_PROJECT_INCLUDE). Once the whole project is read, it
# compiles every target of ours with the flags in KARVEX_SANITIZER_FLAGS;
# JUCE's static library (karvex_juce) and the compiled-in pictures are left as
# they are, so the heaviest part of the build costs what it does in a normal
# build. The linker flags come from the configure line and apply to every
# program and bundle.
#
# KARVEX_SANITIZE_JUCE=ON instruments JUCE's library too (ThreadSanitizer
# wants to see every memory access for exact results).

set(KARVEX_SANITIZER_FLAGS "" CACHE STRING "Sanitizer flags for the project's own targets")
option(KARVEX_SANITIZE_JUCE "Compile JUCE's static library with the sanitizer flags too" OFF)

function(karvex_collect_targets dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    karvex_collect_targets("${sub}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(karvex_instrument_our_targets)
  separate_arguments(flags UNIX_COMMAND "${KARVEX_SANITIZER_FLAGS}")
  if(NOT flags)
    return()
  endif()

  karvex_collect_targets("${CMAKE_SOURCE_DIR}" targets)
  set(instrumented)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE|OBJECT_LIBRARY)$")
      continue()
    endif()
    if(t MATCHES "_resources$" OR (t STREQUAL "karvex_juce" AND NOT KARVEX_SANITIZE_JUCE))
      continue()
    endif()
    target_compile_options(${t} PRIVATE ${flags})
    list(APPEND instrumented ${t})
  endforeach()

  list(LENGTH instrumented n)
  message(STATUS "Sanitizer flags on ${n} targets of ours: ${KARVEX_SANITIZER_FLAGS}")
endfunction()

cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL karvex_instrument_our_targets)
