# Fails when a file of the shipped code includes a header of a layer above its
# own, or of the programs built around the bundles (support, tests, benchmarks,
# fuzzers, tools). The link cannot catch these: a header needs no library.
#
#   cmake -DSOURCE_DIR=<project> -DLAYERS="base|midi|model|plugin,variants/control|..." -P CheckLayers.cmake
#
# LAYERS lists the layers from the bottom up, "|" between layers and "," between
# the folders of one layer. The bundles' entry points (*Entry.cpp) sit above
# every layer and are not checked.

cmake_minimum_required(VERSION 3.22)

if(NOT SOURCE_DIR OR NOT LAYERS)
  message(FATAL_ERROR "CheckLayers.cmake needs SOURCE_DIR and LAYERS")
endif()

set(outside support tests bench fuzz tools)

string(REPLACE "|" ";" layers "${LAYERS}")
set(rank 0)
set(all_dirs)
set(layer_roots)
foreach(layer IN LISTS layers)
  string(REPLACE "," ";" dirs "${layer}")
  foreach(dir IN LISTS dirs)
    set(rank_of_${dir} ${rank})
    list(APPEND all_dirs ${dir})
    # A folder not listed under a known root (a new ui/ folder, say) counts
    # as the highest layer that root has.
    string(REGEX REPLACE "/.*" "" root "${dir}")
    list(APPEND layer_roots ${root})
    set(root_rank_of_${root} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

# The layer an include path names: its longest listed folder, else its root;
# "" for a path outside the layers (JUCE, generated headers, a file beside it).
function(layer_of path out)
  set(best "")
  set(best_length 0)
  foreach(dir IN LISTS all_dirs)
    string(LENGTH "${dir}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${dir}/" AND length GREATER best_length)
      set(best ${rank_of_${dir}})
      set(best_length ${length})
    endif()
  endforeach()
  if(best STREQUAL "" AND path MATCHES "/")
    string(REGEX REPLACE "/.*" "" root "${path}")
    if(root IN_LIST layer_roots)
      set(best ${root_rank_of_${root}})
    elseif(root IN_LIST outside)
      set(best "outside")
    endif()
  endif()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(faults)
foreach(dir IN LISTS all_dirs)
  set(own ${rank_of_${dir}})
  file(GLOB_RECURSE files "${SOURCE_DIR}/${dir}/*.h" "${SOURCE_DIR}/${dir}/*.cpp")
  foreach(file IN LISTS files)
    if(file MATCHES "Entry\\.cpp$")
      continue()
    endif()
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
      layer_of("${included}" target)
      if(target STREQUAL "")
        continue()
      endif()
      file(RELATIVE_PATH where "${SOURCE_DIR}" "${file}")
      if(target STREQUAL "outside")
        list(APPEND faults "${where} includes \"${included}\", which the bundles do not ship")
      elseif(target GREATER own)
        list(APPEND faults "${where} includes \"${included}\", from a layer above its own")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults count)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Layer order (${LAYERS}) broken by ${count} include(s):\n  ${text}")
endif()
