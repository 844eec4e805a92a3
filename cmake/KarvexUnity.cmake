# Unity builds. Most of what each of our files costs to compile is parsing
# JUCE's module headers (tens of thousands of lines), not the file itself:
# compiled in batches of files, a target parses them once a batch.
#
# Files of one batch share one translation unit, so two files that define the
# same name in an unnamed namespace cannot share a batch: such a file is named
# after SOLO and compiles on its own. KARVEX_UNITY_BATCH=0 puts every other
# file of a target into one batch, which shows every clash at once.
# KARVEX_UNITY=OFF builds file by file (to check that each file includes what
# it uses).
option(KARVEX_UNITY "Compile our targets in batches of files (unity build)" ON)
set(KARVEX_UNITY_BATCH 12 CACHE STRING "Files per batch of a unity build (0: one batch a target)")

# Files that define a name another file of their target defines too, in an
# unnamed namespace or as a static, or that include the X headers (whose
# macros clash with names elsewhere): each compiles on its own (paths from the
# project's root). KARVEX_UNITY_BATCH=0 with -fsyntax-only shows a target's
# clashes quickly.
set(KARVEX_UNITY_SOLO
  bench/MidiBench.cpp
  bench/TransferBench.cpp
  librarian/Plugin_Bank.cpp
  librarian/Plugin_File.cpp
  librarian/ProgramFiles.cpp
  librarian/ZysFile.cpp
  model/MidiCntrStateReceive.cpp
  tests/BankTransfersTest.cpp
  tests/ControlBuildTest.cpp
  tests/DispatcherTableTest.cpp
  tests/FactoryImageTest.cpp
  tests/KeyboardPanelTest.cpp
  tests/KeyboardWindowTest.cpp
  tests/LCD_CompTest.cpp
  tests/LibrarianPromptsTest.cpp
  tests/LibraryFileTest.cpp
  tests/MainCompEventsTest.cpp
  tests/MidiClockTest.cpp
  tests/MidiPortsTest.cpp
  tests/MidiSetupPageTest.cpp
  tests/ProgramFilesTest.cpp
  tests/ReceiveStoreAndChannelTest.cpp
  tests/SimulatedSynthTest.cpp
  tests/SysExMessagesTest.cpp
  tests/WidgetRateSliderTest.cpp
  tests/ZysGridTest.cpp
  tests/ZysListTest.cpp
  tests/ZysResorTest.cpp
  tests/host/EditorHostTest.cpp
  tests/host/HostParameterTest.cpp
  tests/host/HostStateStreamTest.cpp
  tests/host/HostStressTest.cpp
  tests/host/PluginHostTest.cpp
  tests/support/WindowPixels.cpp
  tests/support/XDisplayWatch.cpp
  tools/windowshots/ScenesManager.cpp
  tools/windowshots/ScenesMenus.cpp
  tools/windowshots/ScenesSections.cpp
  ui/editor/MainCompFiles.cpp
  ui/editor/MainCompPanels.cpp
  ui/panels/GroupClass.cpp
  ui/panels/GroupClassPaint.cpp
  ui/panels/ZysContPaint.cpp
  ui/widgets/ScrollModel.cpp
  ui/widgets/ZysList.cpp
)

# karvex_unity(target...): the targets' files compile in batches, those of
# KARVEX_UNITY_SOLO each on its own.
function(karvex_unity)
  if(NOT KARVEX_UNITY)
    return()
  endif()
  foreach(target IN LISTS ARGN)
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
