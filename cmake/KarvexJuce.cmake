# JUCE's modules are CMake INTERFACE libraries whose sources compile into every
# target that links them. Here they compile once into one static library, which
# re-exports the include paths and definitions the modules need, so the plug-ins,
# the tests, the benchmarks and the tools all share one build of JUCE.
#
# KARVEX_JUCE_PREBUILT names that library as another build folder of this
# project made it, with the same definitions (the AddressSanitizer build takes
# the Release build's, which it leaves uninstrumented anyway): karvex_juce is
# then that file, with the usage requirements of the library this file would
# have built, and JUCE is not compiled again.
set(KARVEX_JUCE_PREBUILT "" CACHE FILEPATH "JUCE's static library as another build of this project made it (empty: build it here)")

if(KARVEX_JUCE_PREBUILT)
  set(KARVEX_JUCE_TARGET karvex_juce_unbuilt)
else()
  set(KARVEX_JUCE_TARGET karvex_juce)
endif()
add_library(${KARVEX_JUCE_TARGET} STATIC)

target_link_libraries(${KARVEX_JUCE_TARGET}
  PRIVATE
    juce::juce_audio_utils
    juce::juce_audio_processors
    juce::juce_audio_devices
    juce::juce_audio_formats
    juce::juce_gui_extra
    juce::juce_gui_basics
    juce::juce_graphics
    juce::juce_events
    juce::juce_data_structures
    juce::juce_core
  PUBLIC
    juce::juce_recommended_config_flags
)

# Debian's JUCE uses the system's libpng and libjpeg and only links them into
# targets made by juce_add_*; a static library of the modules must carry them.
if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
  target_link_libraries(${KARVEX_JUCE_TARGET} PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()

# For Windows the same holds for zlib, libpng and libjpeg, which the cross build
# provides as static libraries of the target (scripts/build-windows.sh).
if(WIN32)
  find_package(ZLIB REQUIRED)
  find_package(PNG REQUIRED)
  find_package(JPEG REQUIRED)
  target_link_libraries(${KARVEX_JUCE_TARGET} PUBLIC PNG::PNG JPEG::JPEG ZLIB::ZLIB)
endif()

target_compile_definitions(${KARVEX_JUCE_TARGET}
  PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_USE_WINRT_MIDI=0
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_VST=0
    JUCE_PLUGINHOST_AU=0
    JUCE_PLUGINHOST_LADSPA=0
    JUCE_PLUGINHOST_LV2=0
    JUCE_MODAL_LOOPS_PERMITTED=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
)

# Everything a user of this library needs to compile against the modules: the
# module include paths and the definitions the modules declare for their users.
target_include_directories(${KARVEX_JUCE_TARGET} SYSTEM INTERFACE
  $<TARGET_PROPERTY:${KARVEX_JUCE_TARGET},INCLUDE_DIRECTORIES>)
target_compile_definitions(${KARVEX_JUCE_TARGET} INTERFACE
  $<TARGET_PROPERTY:${KARVEX_JUCE_TARGET},COMPILE_DEFINITIONS>)

# The module link dependencies (X11 headers are dlopened; freetype, fontconfig,
# alsa, pthread and dl are linked) come from the modules' own interface links.
if(UNIX AND NOT APPLE)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(KARVEX_LINUX_DEPS REQUIRED IMPORTED_TARGET alsa freetype2 fontconfig)
  target_link_libraries(${KARVEX_JUCE_TARGET} PUBLIC PkgConfig::KARVEX_LINUX_DEPS ${CMAKE_DL_LIBS} pthread)
endif()

if(KARVEX_JUCE_PREBUILT)
  if(NOT EXISTS "${KARVEX_JUCE_PREBUILT}")
    message(FATAL_ERROR "KARVEX_JUCE_PREBUILT: no such file: ${KARVEX_JUCE_PREBUILT}")
  endif()
  set_target_properties(karvex_juce_unbuilt PROPERTIES EXCLUDE_FROM_ALL ON)
  add_library(karvex_juce STATIC IMPORTED GLOBAL)
  set_target_properties(karvex_juce PROPERTIES
    IMPORTED_LOCATION "${KARVEX_JUCE_PREBUILT}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "$<TARGET_PROPERTY:karvex_juce_unbuilt,INCLUDE_DIRECTORIES>"
    INTERFACE_INCLUDE_DIRECTORIES "$<TARGET_PROPERTY:karvex_juce_unbuilt,INCLUDE_DIRECTORIES>"
    INTERFACE_COMPILE_DEFINITIONS "$<TARGET_PROPERTY:karvex_juce_unbuilt,COMPILE_DEFINITIONS>")
  # What the library itself links, as above.
  target_link_libraries(karvex_juce INTERFACE juce::juce_recommended_config_flags)
  if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_link_libraries(karvex_juce INTERFACE juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
  endif()
  if(UNIX AND NOT APPLE)
    # zlib and rt come with juce_core's own link interface in a build here.
    target_link_libraries(karvex_juce INTERFACE z rt PkgConfig::KARVEX_LINUX_DEPS ${CMAKE_DL_LIBS} pthread)
  endif()
endif()
