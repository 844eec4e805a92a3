#include "midi/MIDI_PORTS_Control.h"

namespace karvex
{

void MIDI_PORTS_Control::sendSysEx (const juce::uint8* data, int size)
{
    if (! outputOpen || data == nullptr || size <= 0)
        return;

    sentForTesting.add (juce::MemoryBlock (data, (size_t) size));
}

} // namespace karvex
