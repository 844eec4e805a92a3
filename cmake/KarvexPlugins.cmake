# The two deliverables. They differ only in their names, codes, VST3 category
# and the entry file that creates the processor for their build; everything
# else is the layers of cmake/KarvexCore.cmake, up to karvex_ui.

include(KarvexVst3Wrapper)   # the wrapper compiled from a patched copy

set(KARVEX_VST2_COMPAT_DIR "${CMAKE_CURRENT_SOURCE_DIR}/plugin/vst2compat")

function(karvex_add_plugin target)
  cmake_parse_arguments(P "" "PRODUCT;NAME;CODE;ENTRY;IS_SYNTH" "CATEGORY" ${ARGN})
  juce_add_plugin(${target}
    PRODUCT_NAME "${P_PRODUCT}"
    PLUGIN_NAME "${P_NAME}"
    COMPANY_NAME "Brivane"
    VERSION "1.0.0"
    PLUGIN_MANUFACTURER_CODE "Brvn"
    PLUGIN_CODE "${P_CODE}"
    FORMATS VST3
    VST3_CATEGORIES ${P_CATEGORY}
    IS_SYNTH ${P_IS_SYNTH}
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT TRUE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    COPY_PLUGIN_AFTER_BUILD FALSE)
  target_sources(${target} PRIVATE "${P_ENTRY}")
  target_include_directories(${target} PRIVATE "${KARVEX_VST2_COMPAT_DIR}")
  target_compile_definitions(${target} PUBLIC
    JUCE_VST3_CAN_REPLACE_VST2=1
    JUCE_FORCE_USE_LEGACY_PARAM_IDS=1
    JUCE_VST3_EMULATE_MIDI_CC_WITH_PARAMETERS=1)
  target_link_libraries(${target} PRIVATE karvex_ui karvex_warnings)
  # A host may load both bundles into one process. Each carries its own JUCE;
  # exported, the second bundle's JUCE would bind to the first one's statics
  # (its message manager, timers, caches) and tear them down twice at exit.
  # The bundle exports its VST3 entry points only.
  if(NOT WIN32)
    target_link_options(${target}_VST3 PRIVATE "LINKER:--exclude-libs,ALL")
    set_target_properties(${target} ${target}_VST3 PROPERTIES
      CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  endif()
  # The wrapper is compiled per plug-in and needs the compat header too.
  target_include_directories(${target}_VST3 PRIVATE "${KARVEX_VST2_COMPAT_DIR}")
endfunction()

karvex_add_plugin(KarvexInstrument
  PRODUCT "Vespiral Karvex Instrument"
  NAME "Vespiral Karvex Instrument"
  CODE "QZid"
  CATEGORY Instrument Synth
  IS_SYNTH TRUE
  ENTRY "${CMAKE_CURRENT_SOURCE_DIR}/plugin/InstrumentEntry.cpp")

karvex_add_plugin(KarvexControl
  PRODUCT "Vespiral Karvex Control"
  NAME "Vespiral Karvex Control"
  CODE "QZcd"
  CATEGORY Fx
  IS_SYNTH FALSE
  ENTRY "${CMAKE_CURRENT_SOURCE_DIR}/variants/control/ControlEntry.cpp")

# Where the built bundles are, for the host-level tests and the installer.
set(KARVEX_INSTRUMENT_VST3 "$<TARGET_FILE_DIR:KarvexInstrument_VST3>/../..")
set(KARVEX_CONTROL_VST3 "$<TARGET_FILE_DIR:KarvexControl_VST3>/../..")

# The instrument build alone has the MIDI sync page's rate slider: only its
# bundle carries the slider's two pictures (its entry file registers them).
target_link_libraries(KarvexInstrument PRIVATE karvex_instrument_resources)
