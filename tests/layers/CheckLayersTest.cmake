# Runs cmake/CheckLayers.cmake over the small tree beside this file, whose
# includes are each either allowed or planted against the layer order, and
# fails unless exactly the planted ones are reported.
#
#   cmake -DPROJECT_DIR=<project> -P CheckLayersTest.cmake

cmake_minimum_required(VERSION 3.22)

set(tree "${CMAKE_CURRENT_LIST_DIR}/tree")
execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${tree}"
          "-DLAYERS=base|midi|model|plugin,variants/control|ui/widgets,ui/editor,librarian"
          -P "${PROJECT_DIR}/cmake/CheckLayers.cmake"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)

if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with upward includes:\n${output}")
endif()

# Each planted include, named with its file; nothing else counts.
set(expected
  "model/Planted.h includes \"plugin/KarvexAudioProcessor.h\", from a layer above its own"
  "model/Support.cpp includes \"support/VirtualMidiBackend.h\", which the bundles do not ship"
  "midi/Planted.h includes \"ui/widgets/ZysGrid.h\", from a layer above its own"
  "plugin/NewFolder.cpp includes \"ui/newfolder/Panel.h\", from a layer above its own")
string(REGEX REPLACE "[ \n]+" " " flat "${output}")
foreach(line IN LISTS expected)
  string(FIND "${flat}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not reported: ${line}\n${output}")
  endif()
endforeach()

list(LENGTH expected count)
if(NOT flat MATCHES "broken by ${count} include")
  message(FATAL_ERROR "expected exactly ${count} faults:\n${output}")
endif()
