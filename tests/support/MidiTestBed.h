#pragma once

#include "midi/MIDI_PORTS_Control.h"
#include "support/VirtualMidiBackend.h"
#include "support/MidiRecorder.h"
#include "support/SimulatedSynthPorts.h"
#include "support/ProgressWait.h"

#include <gtest/gtest.h>

namespace karvex
{

/** How long a wait for MIDI lets nothing happen before it fails: long enough
    for any message to cross the virtual devices on a loaded machine. Waits
    that watch a count reset it on every step; the others scale it under the
    sanitizers. Tests wait for events, never for time. */
constexpr int midiWaitMs = 5000 * sanitizerSlowdown;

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
    before the marker has been written when the marker is. Fails the test when
    the device writes nothing for midiWaitMs. */
std::vector<juce::MemoryBlock> takeWritten (MIDI_PORTS_Control& ports, VirtualMidiOutput& device);

/** The output the port object has open (null when none). */
MidiOutputQueue* openOutputOf (MIDI_PORTS_Control& ports);

/** Waits until the open output has written everything queued; fails only
    when the number waiting stops going down for midiWaitMs. */
bool waitUntilOutputDrained (MIDI_PORTS_Control& ports);

} // namespace karvex
