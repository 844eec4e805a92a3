# JUCE's VST3 wrapper, as both bundles compile it, with bounds checks on its
# readers of a host's state stream (the reasons are in the patch file).
#
# Debian's JUCE package stays as it is on disk. At configure time the module
# folder juce_audio_plugin_client is copied into the build folder, the patch is
# applied to the copy, and JUCE's VST3 wrapper target (juce_audio_plugin_client_VST3,
# whose sources compile into every plug-in's VST3 target) is pointed at the
# copy. The configure stops if the patch does not apply exactly, so a changed
# JUCE cannot silently build an unguarded wrapper. Every build (Linux, the
# sanitizer builds, the Windows cross build) goes through here.

set(KARVEX_WRAPPER_PATCH "${CMAKE_CURRENT_LIST_DIR}/patches/juce_VST3_Wrapper-state-streams.patch")

function(karvex_use_patched_vst3_wrapper)
  set(module juce_audio_plugin_client)
  set(wrapper "VST3/juce_VST3_Wrapper.cpp")
  get_target_property(modules_dir juce::${module} INTERFACE_JUCE_MODULE_PATH)
  set(original "${modules_dir}/${module}")
  if(NOT EXISTS "${original}/${wrapper}")
    message(FATAL_ERROR "JUCE's VST3 wrapper was not found at ${original}/${wrapper}")
  endif()

  set(staging "${CMAKE_BINARY_DIR}/juce-wrapper-staging")
  set(patched "${CMAKE_BINARY_DIR}/juce-patched")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${KARVEX_WRAPPER_PATCH}" "${original}/${wrapper}")

  # The wrapper is patched in a staging folder; Debian ships it with CRLF line
  # endings, the patch is written against LF.
  file(REMOVE_RECURSE "${staging}")
  file(MAKE_DIRECTORY "${staging}/${module}/VST3")
  file(READ "${original}/${wrapper}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  file(WRITE "${staging}/${module}/${wrapper}" "${text}")

  find_program(KARVEX_PATCH_PROGRAM patch)
  if(NOT KARVEX_PATCH_PROGRAM)
    message(FATAL_ERROR "'patch' is needed to build the VST3 wrapper (Debian package: patch)")
  endif()
  execute_process(
    COMMAND "${KARVEX_PATCH_PROGRAM}" -p1 --forward --batch --fuzz=0 --no-backup-if-mismatch
            --reject-file=- --input "${KARVEX_WRAPPER_PATCH}"
    WORKING_DIRECTORY "${staging}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR
      "${KARVEX_WRAPPER_PATCH} no longer applies to ${original}/${wrapper} "
      "(a different JUCE?). The bundles must not be built with an unguarded wrapper: "
      "bring the patch up to date.\n${output}")
  endif()

  # The copy keeps the timestamps of what did not change, so a new configure
  # does not rebuild the wrappers.
  file(COPY "${original}" DESTINATION "${patched}" PATTERN "juce_VST3_Wrapper.cpp" EXCLUDE)
  file(COPY_FILE "${staging}/${module}/${wrapper}" "${patched}/${module}/${wrapper}" ONLY_IF_DIFFERENT)
  file(REMOVE_RECURSE "${staging}")

  # Point the wrapper target's sources at the copy.
  set(target juce_audio_plugin_client_VST3)
  get_target_property(sources ${target} INTERFACE_SOURCES)
  set(replaced "")
  set(count 0)
  foreach(source IN LISTS sources)
    string(FIND "${source}" "${original}/" at)
    if(at EQUAL 0)
      string(REPLACE "${original}/" "${patched}/${module}/" source "${source}")
      math(EXPR count "${count} + 1")
    endif()
    list(APPEND replaced "${source}")
  endforeach()
  if(count EQUAL 0)
    message(FATAL_ERROR "${target} has no source under ${original} to replace: ${sources}")
  endif()
  set_property(TARGET ${target} PROPERTY INTERFACE_SOURCES "${replaced}")
  message(STATUS "VST3 wrapper: compiled from ${patched}/${module} (patched)")
endfunction()

karvex_use_patched_vst3_wrapper()
