/*
 * Turns what the simulated synthesizer heard into something a test can check. heardSoFar sends a
 * marker through the same port as the test's own messages and reads the synthesizer's record again
 * and again until that marker turns up. notesOf reduces such a record to lines of text, and
 * expectEveryNoteEnded checks those lines together with the record's own table of sounding notes.
 */
#include "support/HeardSoFar.h"

#include "support/MidiTestBed.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace karvex
{

namespace
{
    bool isMarker (const juce::MemoryBlock& m, int value)
    {
        return m.getSize() == 3 && (juce::uint8) m[0] == 0xB0 && (juce::uint8) m[1] == 119 && (juce::uint8) m[2] == value;
    }
}

SimulatedSynth::Heard heardSoFar (SimulatedSynth& synth, MIDI_PORTS_Control& ports)
{
    // The value goes round from 0 to 127, so the marker of the call before, should it still be in
    // the record, is not taken for this one.
    static int nextMarker = 0;
    const int marker = nextMarker;
    nextMarker = (nextMarker + 1) & 0x7F;

    ports.sendControlChange (1, 119, marker);

    for (;;)
    {
        auto heard = synth.getHeard();
        auto& m = heard.channelMessages;

        for (size_t i = m.size(); i-- > 0;)
        {
            if (isMarker (m[i], marker))
            {
                m.erase (m.begin() + (std::ptrdiff_t) i);
                // Earlier markers are no one's business either.
                m.erase (std::remove_if (m.begin(), m.end(), [] (const juce::MemoryBlock& b)
                         { return b.getSize() == 3 && (juce::uint8) b[0] == 0xB0 && (juce::uint8) b[1] == 119; }),
                         m.end());
                return heard;
            }
        }

        // SysEx and channel messages are counted together, so one more of either kind is enough to
        // have the record read again.
        const size_t count = heard.sysEx.size() + heard.channelMessages.size();

        if (! synth.waitForHeard (count + 1, midiWaitMs))
        {
            ADD_FAILURE() << "the synthesizer heard nothing more";
            return {};
        }
    }
}

juce::StringArray notesOf (const SimulatedSynth::Heard& heard)
{
    juce::StringArray notes;

    for (const auto& m : heard.channelMessages)
    {
        if (m.getSize() < 3)
            continue;

        // The bytes 91 30 64 (hex) give "on 2 48 100", and 91 30 00 gives "off 2 48".
        const int status = (juce::uint8) m[0], note = (juce::uint8) m[1], velocity = (juce::uint8) m[2];
        const int channel = (status & 0x0F) + 1;

        if ((status & 0xF0) == 0x90 && velocity > 0)
            notes.add ("on " + juce::String (channel) + " " + juce::String (note) + " " + juce::String (velocity));
        else if ((status & 0xF0) == 0x80 || (status & 0xF0) == 0x90)
            notes.add ("off " + juce::String (channel) + " " + juce::String (note));
    }

    return notes;
}

void expectEveryNoteEnded (const SimulatedSynth::Heard& heard, const char* where)
{
    for (int n = 0; n < 128; ++n)
        EXPECT_FALSE (heard.notesOn[(size_t) n]) << where << ": note " << n << " still on";

    const auto notes = notesOf (heard);

    for (int i = 0; i < notes.size(); ++i)
    {
        if (! notes[i].startsWith ("on "))
            continue;

        // Drops the velocity, which an off line lacks: "on 1 48 100" leaves "1 48", looked for
        // further down as "off 1 48".
        const auto key = notes[i].fromFirstOccurrenceOf ("on ", false, false).upToLastOccurrenceOf (" ", false, false);
        bool ended = false;

        for (int j = i + 1; j < notes.size() && ! ended; ++j)
            ended = notes[j] == "off " + key;

        EXPECT_TRUE (ended) << where << ": " << notes[i] << " never ended";
    }
}

} // namespace karvex
