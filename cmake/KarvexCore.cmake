# karvex_core: every source both plug-ins share, compiled once. Each subsystem
# folder contributes its .cpp files; the two plug-in entry points (the files
# named *Entry.cpp) are compiled into their own bundle only.

set(KARVEX_CORE_DIRS model plugin midi ui/widgets ui/editor ui/panels ui/keyboard librarian variants/control)
set(KARVEX_CORE_SOURCES)
foreach(dir IN LISTS KARVEX_CORE_DIRS)
  file(GLOB dir_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  list(APPEND KARVEX_CORE_SOURCES ${dir_sources})
endforeach()
list(FILTER KARVEX_CORE_SOURCES EXCLUDE REGEX "Entry\\.cpp$")

add_library(karvex_core STATIC ${KARVEX_CORE_SOURCES})
target_include_directories(karvex_core PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(karvex_core
  PUBLIC karvex_juce karvex_resources
  PRIVATE karvex_warnings)
