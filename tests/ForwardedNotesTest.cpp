// The host's notes on their way to the synthesizer when more comes than the
// way can carry: with the relay thread held, a burst far beyond the relay's
// ring leaves no note on at the synthesizer, and every note off comes after
// its note on; a long dense run of notes and controllers through an output at
// a MIDI cable's pace ends with no note left on either.
#include "support/SynthProcessorTestBed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

using namespace karvex;

namespace
{
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

constexpr double notesSampleRate = 48000.0;
constexpr int notesBlockSize = 64;

class ForwardedNotes : public SynthProcessorTestBed
{
protected:
    void makeInstrument()
    {
        makeProcessor (notesSampleRate, notesBlockSize);
        ASSERT_NE (processor->relay, nullptr);
    }

    void process (juce::MidiBuffer& midi)
    {
        juce::AudioBuffer<float> audio (2, notesBlockSize);
        audio.clear();
        processor->processBlock (audio, midi);
    }

    /** Empty blocks, as a host goes on calling, until the relay and the
        output have handed on and written everything. */
    void settle()
    {
        for (int round = 0; round < 3; ++round)
        {
            juce::MidiBuffer none;
            process (none);
            ASSERT_TRUE (processor->relay->waitUntilIdle (midiWaitMs));
        }

        ASSERT_TRUE (waitUntilOutputDrained (*processor->model.ports));
    }

    /** Per note, what the synthesizer heard in order: no note may go on
        while it is on (its note off was lost or overtaken), and none may be
        left on. Returns the number of note offs heard. */
    int checkNotesHeard()
    {
        const auto heard = synth.getHeard();
        std::map<int, bool> on;
        int noteOffs = 0;

        for (const auto& m : heard.channelMessages)
        {
            const auto* b = static_cast<const juce::uint8*> (m.getData());

            if (m.getSize() < 3 || (b[0] & 0xE0) != 0x80)
                continue;

            const bool isOn = (b[0] & 0xF0) == 0x90 && b[2] > 0;

            if (isOn)
                EXPECT_FALSE (on[b[1]]) << "note " << (int) b[1] << " went on again before its note off";
            else
                ++noteOffs;

            on[b[1]] = isOn;
        }

        for (int note = 0; note < 128; ++note)
            EXPECT_FALSE (heard.notesOn[(size_t) note]) << "note " << note << " was left on";

        return noteOffs;
    }
};
} // namespace

TEST_F (ForwardedNotes, ABurstBeyondTheRingWithTheRelayHeldLosesNoNoteOff)
{
    makeInstrument();

    // Each note is a message record and an event record for the editor.
    constexpr int bytesPerNoteMessage = AudioThreadRelay::headerBytes + 3 + AudioThreadRelay::headerBytes;
    constexpr int messages = 10 * AudioThreadRelay::defaultCapacity / bytesPerNoteMessage;

    {
        // The relay thread posts the editor's events under the model's lock:
        // holding it holds the relay after its first pass, while this thread,
        // the audio thread here, goes on.
        const juce::ScopedLock held (processor->model.lock);

        // Two notes overlap at a time, over three octaves.
        int sent = 0;
        for (int n = 0; sent < messages;)
        {
            juce::MidiBuffer midi;
            for (int i = 0; i < 16; ++i, ++n, sent += 2)
            {
                const int note = 36 + n % 36;
                const int previous = 36 + (n + 35) % 36;
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), i * 4);
                midi.addEvent (n % 3 == 0 ? juce::MidiMessage::noteOn (1, previous, (juce::uint8) 0)
                                          : juce::MidiMessage::noteOff (1, previous), i * 4 + 1);
            }
            process (midi);
        }

        juce::MidiBuffer last;
        for (int note = 36; note < 72; ++note)
            last.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        process (last);
    }

    settle();
    EXPECT_GT (processor->relay->getNumNotesDropped(), 0);      // the ring did overflow
    EXPECT_GT (checkNotesHeard(), 0);
}

TEST_F (ForwardedNotes, ALongDenseRunAtTheCablesPaceLeavesNoNoteOn)
{
    synth.fromPlugin->setWireRate (true);
    makeInstrument();

    // Four seconds of host time: a note on or off every fourth block on
    // four overlapping keys, a forwarded controller between them and the
    // volume automated every block. Between two notes or controllers only
    // the newest volume may go, so this fills most of the cable.
    const int blocks = (int) (4 * notesSampleRate / notesBlockSize);
    const auto blockDuration = std::chrono::duration<double> (notesBlockSize / notesSampleRate);
    const auto start = std::chrono::steady_clock::now();

    for (int b = 0; b < blocks; ++b)
    {
        juce::MidiBuffer midi;
        const int k = b / 4;

        if (b % 4 == 0)
            midi.addEvent (k % 2 == 0 ? juce::MidiMessage::noteOn (1, 48 + (k / 2) % 4, (juce::uint8) 90)
                                      : juce::MidiMessage::noteOff (1, 48 + (k / 2 + 2) % 4), 3);
        else if (b % 4 == 2)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, k % 128), 10);

        processor->setParameter (1, (float) (b % 64) / 64.0f);
        process (midi);
        std::this_thread::sleep_until (start + std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockDuration * (b + 1)));
    }

    juce::MidiBuffer last;
    for (int note = 48; note < 52; ++note)
        last.addEvent (juce::MidiMessage::noteOff (1, note), 0);
    process (last);

    settle();
    EXPECT_EQ (processor->relay->getNumDropped(), 0);
    EXPECT_GT (checkNotesHeard(), 0);
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
