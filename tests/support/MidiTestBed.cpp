#include "support/MidiTestBed.h"

namespace karvex
{

std::vector<juce::MemoryBlock> takeWritten (MIDI_PORTS_Control& ports, VirtualMidiOutput& device)
{
    // A SysEx of the non-commercial id, which no device acts upon.
    static const juce::uint8 marker[] = { 0xF0, 0x7D, 0x4B, 0x56, 0xF7 };
    const juce::MemoryBlock markerBlock (marker, sizeof (marker));

    ports.sendSysEx (marker, (int) sizeof (marker));

    for (;;)
    {
        auto writes = device.getWrites();

        if (! writes.empty() && writes.back().bytes == markerBlock)
        {
            device.clearWrites();
            std::vector<juce::MemoryBlock> result;
            for (size_t i = 0; i + 1 < writes.size(); ++i)
                result.push_back (writes[i].bytes);
            return result;
        }

        if (! device.waitForWrites (writes.size() + 1, midiWaitMs))
        {
            ADD_FAILURE() << "the output never wrote the marker";
            return {};
        }
    }
}

juce::MemoryBlock portFileForSimulatedSynth()
{
    const std::string file ("Vespiral SIM\x0F" "Vespiral SIM\x10" "NONE\x11" "0\x12");
    return { file.data(), file.size() };
}

} // namespace karvex
