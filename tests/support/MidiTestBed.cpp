/*
 * Lets a test know when what a port object sent has left its queue for the device. takeWritten
 * waits for a marker sent last, while waitUntilOutputDrained watches the number of pending
 * messages fall to zero and adds nothing to the queue. Both give up after a spell without
 * progress, not after a fixed total time.
 */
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

        // The marker is recognised only as the newest write, so nothing else may be sent until
        // this returns.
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

MidiOutputQueue* openOutputOf (MIDI_PORTS_Control& ports)
{
    // A negative selection, or one past the end of the list, gives null here.
    if (! ports.outputOpen.load() || ! juce::isPositiveAndBelow (ports.selectedOutput, ports.outputEntries.size()))
        return nullptr;

    return ports.outputEntries[ports.selectedOutput]->openOutput.get();
}

bool waitUntilOutputDrained (MIDI_PORTS_Control& ports)
{
    auto* output = openOutputOf (ports);

    if (output == nullptr)
        return false;

    int least = output->getNumPending();
    auto lastProgress = juce::Time::getMillisecondCounterHiRes();

    while (least > 0)
    {
        juce::Thread::sleep (1);
        const int now = output->getNumPending();

        // Only a new low restarts the clock: with 5, 3, 4, 3 pending it restarts at the first 3
        // alone.
        if (now < least)
        {
            least = now;
            lastProgress = juce::Time::getMillisecondCounterHiRes();
        }
        else if (juce::Time::getMillisecondCounterHiRes() - lastProgress > midiWaitMs)
        {
            return false;
        }
    }

    return true;
}

} // namespace karvex
