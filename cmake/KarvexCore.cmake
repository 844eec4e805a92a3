# The shipped code as a stack of libraries, one per layer, each linking only
# the layers below it:
#
#   karvex_base       base/                    settings folder, file helpers, rounding
#   karvex_midi       midi/                    SysEx codec, ports, port file
#   karvex_model      model/                   MidiCntrState, tables, records, settings
#   karvex_ui         plugin/ variants/control/ ui/widgets ui/editor ui/panels
#                     ui/keyboard librarian/
#
# The top layer is the plug-in as the host sees it: the processor with the
# control build's halves (its parameter routing and audio callback, picked by
# the BuildVariant), its window and the librarian. They are one layer because
# they name each other: the processor creates its window, the controls hold the
# processor they send through, the main component owns the program-bank view and
# the library manager, which in turn use the window's menus and dialogs.
#
# The data side (base, midi, model) knows nothing of the processor, the window
# or the librarian. A library only links downwards, but a header needs no link:
# cmake/CheckLayers.cmake, run at every build, fails on an #include that points
# up. Each folder contributes its .cpp files, so a new file lands in its layer
# without an edit here; the entry points (*Entry.cpp) go into their bundle only.
#
# karvex_support holds what only the programs around the bundles use (the
# in-memory MIDI devices); karvex_core is every layer plus that support, for the
# tests, benchmarks, fuzzers and tools. The bundles link karvex_ui.

set(KARVEX_LAYERS base midi model ui)
set(KARVEX_LAYER_base_DIRS base)
set(KARVEX_LAYER_midi_DIRS midi)
set(KARVEX_LAYER_model_DIRS model)
set(KARVEX_LAYER_ui_DIRS plugin variants/control ui/widgets ui/editor ui/panels ui/keyboard librarian)

function(karvex_layer_sources out)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB dir_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${dir_sources})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "Entry\\.cpp$")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# A layer without sources yet (a folder still to come) is an interface library
# that passes the layers below on.
set(below)
foreach(layer IN LISTS KARVEX_LAYERS)
  set(target karvex_${layer})
  karvex_layer_sources(sources ${KARVEX_LAYER_${layer}_DIRS})

  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC karvex_juce ${below} PRIVATE karvex_warnings)
    karvex_unity(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE karvex_juce ${below})
  endif()

  set(below ${target})
endforeach()

# The factory images are the model's; the skin pictures are drawn by the widgets.
target_link_libraries(karvex_model PUBLIC karvex_resources)

karvex_layer_sources(KARVEX_SUPPORT_SOURCES support)
add_library(karvex_support STATIC ${KARVEX_SUPPORT_SOURCES})
target_link_libraries(karvex_support PUBLIC karvex_midi PRIVATE karvex_warnings)
karvex_unity(karvex_support)

add_library(karvex_core INTERFACE)
target_link_libraries(karvex_core INTERFACE karvex_ui karvex_support)

# The dependency order of the headers, checked at every build (and before
# anything of a layer compiles).
set(order)
foreach(layer IN LISTS KARVEX_LAYERS)
  list(JOIN KARVEX_LAYER_${layer}_DIRS "," dirs)
  list(APPEND order "${dirs}")
endforeach()
list(JOIN order "|" order)
add_custom_target(karvex_layer_check ALL
  COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" "-DLAYERS=${order}"
          -P "${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake"
  COMMENT "Checking that no #include points up a layer"
  VERBATIM)
foreach(layer IN LISTS KARVEX_LAYERS)
  get_target_property(type karvex_${layer} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    add_dependencies(karvex_${layer} karvex_layer_check)
  endif()
endforeach()
