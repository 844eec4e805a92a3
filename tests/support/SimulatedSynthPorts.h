#pragma once

#include <juce_core/juce_core.h>

namespace karvex
{

/** A port settings file, byte for byte, that opens the simulated
    synthesizer's ports ("Vespiral SIM" as input and output, no third port,
    the small SysEx pieces): saved before a model is made, the model talks to
    the synthesizer from its start-up on. */
juce::MemoryBlock portFileForSimulatedSynth();

} // namespace karvex
