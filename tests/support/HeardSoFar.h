#pragma once

// Waiting for what the simulated synthesizer has heard, without counting
// messages: a marker sent after everything else, then a wait until it is heard.

#include "midi/MIDI_PORTS_Control.h"
#include "support/SimulatedSynth.h"

namespace karvex
{

/** Sends a marker (controller 119 on channel 1) after what was sent so far,
    waits until the synthesizer has heard it, and returns what it heard with
    the marker taken out. Fails the test when nothing new arrives for the MIDI
    wait; an empty result then. */
SimulatedSynth::Heard heardSoFar (SimulatedSynth& synth, MIDI_PORTS_Control& ports);

/** Fails the test unless no note is on and every note on of the channel
    messages is followed by a note off of the same note and channel. */
void expectEveryNoteEnded (const SimulatedSynth::Heard& heard, const char* where = "");

/** The note ons and note offs among the channel messages, as "on 1 48 100",
    "off 1 48" (a note on of velocity 0 counts as an off). */
juce::StringArray notesOf (const SimulatedSynth::Heard& heard);

/** The lines given, to compare with notesOf and the other lists of lines. */
inline juce::StringArray lines (std::initializer_list<const char*> l)
{
    juce::StringArray a;
    for (auto* s : l)
        a.add (s);
    return a;
}

} // namespace karvex

namespace juce
{
/** Test messages show string arrays as their lines. */
inline void PrintTo (const StringArray& a, std::ostream* os)   { *os << "{ " << a.joinIntoString (" | ").toStdString() << " }"; }
} // namespace juce
