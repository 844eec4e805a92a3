#pragma once

#include "midi/MIDI_PORTS_Control.h"
#include "support/VirtualMidiBackend.h"
#include "support/MidiRecorder.h"
#include "support/SimulatedSynthPorts.h"

#include <gtest/gtest.h>

namespace karvex
{

/** Long enough for any message to cross the virtual devices on a loaded
    machine; tests wait for events, never for time. */
constexpr int midiWaitMs = 5000;

/** A fresh in-memory MIDI system, installed as the default for every port
    object (and model) the test makes. */
class MidiTestBed : public ::testing::Test
{
protected:
    std::shared_ptr<VirtualMidiBackend> backend = std::make_shared<VirtualMidiBackend>();
    ScopedDefaultMidiBackend installed { backend };
};

/** Everything the port object has handed to its output so far, as written to
    the device, and forgets it. It sends a marker message and waits for it:
    messages due now leave in the order they were queued, so everything sent
    before the marker has been written when the marker is. Fails the test on
    time-out. */
std::vector<juce::MemoryBlock> takeWritten (MIDI_PORTS_Control& ports, VirtualMidiOutput& device);

/** The output the port object has open (null when none). */
MidiOutputQueue* openOutputOf (MIDI_PORTS_Control& ports);

/** Waits until the open output has written everything queued; fails only
    when the number waiting stops going down for midiWaitMs. */
bool waitUntilOutputDrained (MIDI_PORTS_Control& ports);

} // namespace karvex
