/*
 * Builds the port settings in memory as raw bytes, for a caller to save.
 */
#include "support/SimulatedSynthPorts.h"

#include <string>

namespace karvex
{

juce::MemoryBlock portFileForSimulatedSynth()
{
    // The literals are split because a hex escape takes every hex digit after it: "\x110" would be
    // one escape.
    const std::string file ("Vespiral SIM\x0F" "Vespiral SIM\x10" "NONE\x11" "0\x12");
    return { file.data(), file.size() };
}

} // namespace karvex
