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

# Files that each compile on their own (paths from the project's root),
# each for the reason beside it. Every other file takes any batch: the helpers a
# file keeps to itself (unnamed namespace, static) have names of its own, and
# helpers several files need live once in a header (tests/support for the
# tests). karvex_unity_check (below) finds a clash whatever the batches.
set(KARVEX_UNITY_SOLO
  # Our code using JUCE's X11 window system: the X headers' macros (None,
  # Status, Window, ...) break names in the files after them.
  tests/support/WindowPixels.cpp
  tests/support/EmbeddedWindowInput.cpp
  tests/support/XDisplayWatch.cpp
  tests/support/WindowSystemFocus.cpp
  tests/support/AnotherClient.cpp
  ui/editor/FocusAfterAWindowGoes.cpp
  librarian/WindowFrame.cpp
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
# before an added or removed file shifts the batches onto it. That part takes
# seconds a target: JUCE's headers are parsed once and nothing is generated.
# Most of the check's time goes to the test files compiled each on its own
# (karvex_alone_check, below): the whole check takes about eight minutes on a
# 2-core machine.
add_custom_target(karvex_unity_check)

# _karvex_batched_files(target out): the absolute paths of the target's C++
# files that compile in batches (all but those of KARVEX_UNITY_SOLO).
function(_karvex_batched_files target out)
  get_target_property(sources ${target} SOURCES)
  set(paths "")
  foreach(file IN LISTS sources)
    if(NOT file MATCHES "\\.(cpp|cxx|cc)$")
      continue()
    endif()
    get_filename_component(path "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
    if(NOT relative IN_LIST KARVEX_UNITY_SOLO)
      list(APPEND paths "${path}")
    endif()
  endforeach()
  set(${out} "${paths}" PARENT_SCOPE)
endfunction()

# _karvex_check_library(check target sources...): an object library, part of
# karvex_unity_check, compiling SOURCES with the target's own settings (with
# what its libraries pass on), errors only: the target's own build reports
# its warnings. Built after the target, whose generated headers it needs.
function(_karvex_check_library check target)
  add_library(${check} OBJECT EXCLUDE_FROM_ALL ${ARGN})
  target_include_directories(${check} PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${check} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
  target_compile_options(${check} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_OPTIONS> -w)
  # The libraries' own usage requirements too, for which of the include
  # folders are system ones: GCC searches those after every other, as it does
  # for the target.
  target_link_libraries(${check} PRIVATE $<TARGET_PROPERTY:${target},LINK_LIBRARIES>)
  set_target_properties(${check} PROPERTIES UNITY_BUILD OFF)
  add_dependencies(${check} ${target})
  add_dependencies(karvex_unity_check ${check})
endfunction()

function(_karvex_unity_check target)
  _karvex_batched_files(${target} paths)
  if(NOT paths)
    return()
  endif()
  set(includes "")
  foreach(path IN LISTS paths)
    string(APPEND includes "#include \"${path}\"\n")
  endforeach()
  set(all_in_one "${CMAKE_BINARY_DIR}/unity-check/${target}.cxx")
  file(CONFIGURE OUTPUT "${all_in_one}" CONTENT "${includes}")
  _karvex_check_library(${target}_unity_check ${target} "${all_in_one}")
  target_compile_options(${target}_unity_check PRIVATE -fsyntax-only)
endfunction()

# karvex_alone_check(target...): part of karvex_unity_check for the test
# programs, where files come and go most: every batched file compiled on its
# own, for syntax only, exactly as it stands at the start of a batch (CMake's
# batch source holds nothing before its first file): with the target's own
# settings and nothing the file does not include itself. A file that takes a
# header from the file before it in its batch (and would break when an added
# or removed file moves the batches) fails now. Each file parses JUCE's and
# gtest's headers anew, about six seconds a file; a precompiled header would
# hand every file the headers it forgot. A target built file by file already
# compiles each file alone.
function(karvex_alone_check)
  if(NOT KARVEX_UNITY)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    get_target_property(batched ${target} UNITY_BUILD)
    if(NOT batched)
      continue()
    endif()
    _karvex_batched_files(${target} paths)
    set(wrappers "")
    foreach(path IN LISTS paths)
      file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
      string(MAKE_C_IDENTIFIER "${relative}" name)
      set(wrapper "${CMAKE_BINARY_DIR}/alone-check/${target}/${name}.cxx")
      file(CONFIGURE OUTPUT "${wrapper}" CONTENT "#include \"${path}\"\n")
      list(APPEND wrappers "${wrapper}")
    endforeach()
    _karvex_check_library(${target}_alone_check ${target} ${wrappers})
    target_compile_options(${target}_alone_check PRIVATE -fsyntax-only)
  endforeach()
endfunction()
