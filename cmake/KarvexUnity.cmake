# Unity builds. Most of what each of our files costs to compile is parsing
# JUCE's module headers (tens of thousands of lines), not the file itself:
# compiled in batches of files, a target parses them once a batch.
#
# Files of one batch share one translation unit, so two files that define the
# same name in an unnamed namespace cannot share a batch, nor can a file whose
# own name hides one that a later file takes from a header (through a
# using-directive, which reaches every later file of the batch). Which files
# share a batch changes whenever a file is added or removed, so no two files
# of a target may clash at all: karvex_unity_check shows every clash at once.
# KARVEX_UNITY=OFF builds file by file (to check that each file includes what
# it uses).
option(KARVEX_UNITY "Compile our targets in batches of files (unity build)" ON)
set(KARVEX_UNITY_BATCH 12 CACHE STRING "Files per batch of a unity build (0: one batch a target)")

# Files that compile on its own each (paths from the project's root), each
# for the reason beside it. Every other file takes any batch: the helpers a
# file keeps to itself (unnamed namespace, static) have names of its own, and
# helpers several files need live once in a header (tests/support for the
# tests). karvex_unity_check (below) finds a clash whatever the batches.
set(KARVEX_UNITY_SOLO
  # Our code reading JUCE's X11 window system: the X headers' macros (None,
  # Status, Window, ...) break names in the files after them.
  tests/support/WindowPixels.cpp
  tests/support/XDisplayWatch.cpp
  # Editor and librarian code whose file-local names repeat another file's of
  # the same library, kept as they are while that code is being worked on:
  librarian/LibClass.cpp           # ButtonSpec, as ui/editor/AppBar.cpp
  librarian/Plugin_Bank.cpp        # ButtonSpec, as ui/editor/AppBar.cpp
  librarian/ProgramFiles.cpp       # recordSize, as librarian/Plugin_File.cpp
  librarian/ZysFile.cpp            # recordBytes, as librarian/Plugin_File.cpp
  model/MidiCntrStateReceive.cpp   # noteOn, programChange, ..., as model/MidiCntrStateSend.cpp
  ui/editor/MainCompFiles.cpp      # bankNames, as another part of MainComp
  ui/editor/MainCompPanels.cpp     # currentProgramRequest, DumpReason, as other parts of MainComp
  ui/panels/GroupClass.cpp         # t, as ui/panels/EditorPanel.cpp
  ui/panels/GroupClassPaint.cpp    # t and arial, as ui/panels/EditorPanel.cpp and ZysContPaint.cpp
  ui/panels/ZysContPaint.cpp       # t, drawPart, arial, idLastStep, as EditorPanel.cpp, ButtonFace.cpp, GroupClass.cpp
  ui/widgets/ScrollModel.cpp       # trackFill, trackOutline, as another widget
  ui/widgets/ZysList.cpp           # rowAreaRightMargin, as another list
  ui/widgets/ZysResor.cpp          # trunc and drawPart, as ui/widgets/RateSlider.cpp and ButtonFace.cpp
)

# karvex_unity(target...): the targets' files compile in batches, those of
# KARVEX_UNITY_SOLO each on its own.
function(karvex_unity)
  if(NOT KARVEX_UNITY)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    _karvex_unity_check(${target})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KARVEX_UNITY_BATCH})
    get_target_property(sources ${target} SOURCES)
    foreach(file IN LISTS sources)
      get_filename_component(path "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
      file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
      if(relative IN_LIST KARVEX_UNITY_SOLO)
        set_source_files_properties("${path}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
    # A test fixture in an unnamed namespace is, in a batch, no longer in the
    # main file, and GCC then warns about every test of it.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endforeach()
endfunction()

# karvex_unity_check (a target, not built by default): compiles, for syntax
# only, every batched file of each target in one translation unit, the
# largest batch there can be. A name that two files of a target keep to
# themselves, or a using-directive that leaks into the files after it, fails
# it whatever files a batch holds today, so a clash fails the test scripts
# before an added or removed file shifts the batches onto it. It takes
# seconds: JUCE's headers are parsed once a target and nothing is generated.
add_custom_target(karvex_unity_check)

function(_karvex_unity_check target)
  get_target_property(sources ${target} SOURCES)
  set(includes "")
  foreach(file IN LISTS sources)
    if(NOT file MATCHES "\\.(cpp|cxx|cc)$")
      continue()
    endif()
    get_filename_component(path "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
    if(NOT relative IN_LIST KARVEX_UNITY_SOLO)
      string(APPEND includes "#include \"${path}\"\n")
    endif()
  endforeach()
  if(includes STREQUAL "")
    return()
  endif()
  set(all_in_one "${CMAKE_BINARY_DIR}/unity-check/${target}.cxx")
  file(CONFIGURE OUTPUT "${all_in_one}" CONTENT "${includes}")
  set(check ${target}_unity_check)
  add_library(${check} OBJECT EXCLUDE_FROM_ALL "${all_in_one}")
  # The target's own settings, with what its libraries pass on.
  target_include_directories(${check} PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${check} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
  # Errors only: the target's own build reports its warnings.
  target_compile_options(${check} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_OPTIONS> -fsyntax-only -w)
  set_target_properties(${check} PROPERTIES UNITY_BUILD OFF)
  # Built after the target: the headers it generates are there then.
  add_dependencies(${check} ${target})
  add_dependencies(karvex_unity_check ${check})
endfunction()
