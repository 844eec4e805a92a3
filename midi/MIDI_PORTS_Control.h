#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace karvex
{

/** The model's door to the MIDI ports: the chosen input and output and every
    sender. Every sender does nothing while no output is open.

    This is the port object without devices: nothing opens a port yet, so
    outputOpen stays false and nothing is sent. */
class MIDI_PORTS_Control
{
public:
    MIDI_PORTS_Control() = default;
    virtual ~MIDI_PORTS_Control() = default;

    /** A SysEx message, F0 ... F7 included. */
    void sendSysEx (const juce::uint8* data, int size);

    int selectedOutput = -1;
    int selectedInput = -1;
    int selectedThird = -1;
    juce::StringArray inputNames, outputNames;
    bool inputOpen = false;
    bool outputOpen = false;
    int sysExSizeOption = 0;

    /** What was handed to the output; tests read it. */
    juce::Array<juce::MemoryBlock> sentForTesting;

private:
    JUCE_DECLARE_NON_COPYABLE (MIDI_PORTS_Control)
};

} // namespace karvex
