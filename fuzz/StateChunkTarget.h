#pragma once

// The host's state chunks: whatever a project (or a damaged one) hands to
// setStateInformation and setCurrentProgramStateInformation. The processor
// must keep working and keep a state it can save and restore again.

#include "fuzz/FuzzSupport.h"
#include "plugin/KarvexAudioProcessor.h"
#include "plugin/StateChunks.h"

#include <climits>

namespace karvex::fuzz
{

inline Verdict runStateChunkInput (KarvexAudioProcessor& processor, const std::uint8_t* data, size_t size)
{
    const auto copy = exactCopy (data, size);
    const int length = (int) juce::jmin (size, (size_t) INT_MAX);

    // A host may hand either chunk to either call.
    processor.setStateInformation (copy.get(), length);
    processor.setCurrentProgramStateInformation (copy.get(), length);

    // What a host does next: the program list, every parameter's name and
    // text, and the state saved again.
    for (int i = 0; i < processor.getNumPrograms(); ++i)
        if (processor.getProgramName (i).length() > 12)
            return "program name " + juce::String (i) + " longer than 12 characters";

    const int current = processor.getCurrentProgram();
    if (current < 0 || current >= processor.getNumPrograms())
        return "current host program " + juce::String (current);

    for (int i = 0; i < processor.getNumParameters(); ++i)
    {
        const float v = processor.getParameter (i);
        if (! (v >= 0.0f && v <= 1.0f))
            return "host parameter " + juce::String (i) + " reads " + juce::String (v);

        processor.getParameterText (i);
        processor.getParameterName (i);
    }

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    if (saved.getSize() != (size_t) StateChunks::stateChunkSize)
        return "saved state of " + juce::String ((int) saved.getSize()) + " bytes";

    // A state the plug-in saved restores to itself.
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    juce::MemoryBlock again;
    processor.getStateInformation (again);
    if (again != saved)
    {
        size_t at = 0;
        while (at < saved.getSize() && again[at] == saved[at])
            ++at;
        return "a saved state does not restore to itself: byte " + juce::String ((juce::int64) at)
               + " was " + juce::String ((int) (juce::uint8) saved[at]) + ", is " + juce::String ((int) (juce::uint8) again[at]);
    }

    juce::MemoryBlock program;
    processor.getCurrentProgramStateInformation (program);
    if (program.getSize() != (size_t) StateChunks::programChunkSize)
        return "program chunk of " + juce::String ((int) program.getSize()) + " bytes";

    return {};
}

} // namespace karvex::fuzz
