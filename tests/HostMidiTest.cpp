// The host's MIDI on its way to the simulated synthesizer (instrument build),
// the host's MIDI dropped by the control build, and the synthesizer's channel
// messages on their way to the host.
#include "support/SynthProcessorTestBed.h"

#include <gtest/gtest.h>

using namespace karvex;

namespace
{
using MidiBytes = std::vector<int>;

// Sends host events through a real processBlock and compares what reaches the simulated
// synthesizer, the posted event codes and the model's state. In the other direction, messages
// given to the model wait there until a block writes them to the host's buffer. The fixture's
// process waits for the relay, so a test can look at the result straight after it. Reading the
// heard messages, the events or the pending values also empties them, which lets table rows share
// one processor as long as each row reads what it caused.
struct TimedEvent
{
    MidiBytes bytes;
    int position;
};

class HostMidi : public SynthProcessorTestBed
{
protected:
    // Hides the base fixture's version and then empties the events and pending values that
    // start-up left, so a test's first read shows what the test itself caused.
    void makeProcessor (BuildVariant variant, double rate = 44100.0, int blockSize = 512)
    {
        SynthProcessorTestBed::makeProcessor (rate, blockSize, variant);
        // A fatal assertion in the base call returns from that call alone, so the processor must
        // not be touched before this check.
        if (HasFatalFailure())
            return;

        processor->model.takeEvents();
        juce::Array<int> ids, values;
        processor->model.takePending (ids, values);
    }

    static juce::MidiBuffer bufferOf (const std::vector<TimedEvent>& events)
    {
        juce::MidiBuffer midi;
        for (const auto& e : events)
        {
            // The tables hold ints, while addEvent wants raw bytes. MidiBuffer places an event
            // behind those already at the same position, so the order of the list survives for
            // simultaneous events.
            std::vector<juce::uint8> raw (e.bytes.begin(), e.bytes.end());
            midi.addEvent (raw.data(), (int) raw.size(), e.position);
        }
        return midi;
    }

    /** One block with the host's MIDI; returns the host's MIDI output once
        everything the block handed on has been relayed. */
    juce::MidiBuffer process (const std::vector<TimedEvent>& events, int numSamples = 512)
    {
        auto midi = bufferOf (events);
        juce::AudioBuffer<float> audio (2, numSamples);
        audio.clear();
        processor->processBlock (audio, midi);

        // Without a relay there is nothing to wait for.
        if (processor->relay != nullptr)
        {
            EXPECT_TRUE (processor->relay->waitUntilIdle (midiWaitMs));
        }

        return midi;
    }

    /** The channel messages the synthesizer heard since the last call. A
        marker sent well after everything due shows that nothing is still on
        its way. */
    std::vector<MidiBytes> heardSinceLast()
    {
        const MidiBytes marker = { 0xB0, 119, 0 };
        const juce::uint8 raw[] = { 0xB0, 119, 0 };
        processor->model.ports->sendMessage (raw, 3, markerDelayMs);

        // Ends when the newest channel message is the marker. Otherwise it waits for one message
        // more than it counted: with three heard it waits for four. A message that arrives between
        // the count and the wait satisfies the wait at once, so none is missed.
        for (;;)
        {
            const auto heard = synth.getHeard();
            const auto count = heard.channelMessages.size() + heard.sysEx.size();

            if (! heard.channelMessages.empty() && bytesOf (heard.channelMessages.back()) == marker)
                break;

            // ADD_FAILURE does not leave the function, so the break is what ends the loop after a
            // timeout.
            if (! synth.waitForHeard (count + 1, midiWaitMs))
            {
                ADD_FAILURE() << "the marker did not arrive";
                break;
            }
        }

        std::vector<MidiBytes> heard;
        for (const auto& m : synth.getHeard().channelMessages)
            heard.push_back (bytesOf (m));

        // Takes the marker off again; pop_back on an empty vector would be undefined, and the list
        // can be empty after a timeout.
        if (! heard.empty())
            heard.pop_back();

        synth.clearHeard();
        return heard;
    }

    juce::Array<EventCode::Code> events()   { return processor->model.takeEvents(); }

    // Must exceed the delay of the messages sent before the marker, or it could overtake them. The
    // latest event checked this way sits at sample 400, about 9 ms into a block at 44100 Hz.
    static constexpr int markerDelayMs = 150;
};

constexpr auto programLoaded = EventCode::make (EventCode::ProgramLoaded, 0);
} // namespace

//==============================================================================
TEST_F (HostMidi, WhatTheInstrumentForwardsAndWhatItOnlyHandles)
{
    // A note's or controller's event code carries its number shifted left by seven bits plus its
    // value: key 60 with velocity 100 gives 0x1E00 + 0x64, the 1E64 in 0x09001E64. Controller 1
    // with value 100 gives 0x80 + 0x64, hence E4. The note-off codes here hold just the key, and
    // velocity 0 yields the same kind of code as a real note-off.
    struct Case
    {
        const char* what;
        std::vector<TimedEvent> hostMidi;
        std::vector<MidiBytes> heard;
        juce::Array<EventCode::Code> events;
        int program;                           // parameter 1000 afterwards
    };

    // The program is bank * 100 + program change - 1, with program change 0 taken as 1: bank 1 and
    // 5 give 104, bank 2 and 100 give 299. Bank 2 with 101 and bank 3 with 1 both give 300, one
    // past the end. Controller 32 is not passed on by itself; it sets the bank, and the selection
    // then sends controller 0, controller 32 and the program change anew. That is why controller 0
    // is heard twice when the host sends it too.
    const Case cases[] =
    {
        { "controller 0 is forwarded",
          { { { 0xB0, 0, 5 }, 0 } }, { { 0xB0, 0, 5 } }, {}, 0 },
        { "bank 1, program change 5: program 104 is selected and sent as bank select and program change",
          { { { 0xB0, 32, 1 }, 0 }, { { 0xC0, 5 }, 10 } }, { { 0xB0, 0, 0 }, { 0xB0, 32, 1 }, { 0xC0, 5 } }, { programLoaded }, 104 },
        { "bank select and program change at one position, as a host hands over a patch change: controller 0 passes, then the selection",
          { { { 0xB0, 0, 0 }, 400 }, { { 0xB0, 32, 1 }, 400 }, { { 0xC0, 5 }, 400 } },
          { { 0xB0, 0, 0 }, { 0xB0, 0, 0 }, { 0xB0, 32, 1 }, { 0xC0, 5 } }, { programLoaded }, 104 },
        { "program change 0 selects the bank's first program",
          { { { 0xB0, 32, 1 }, 0 }, { { 0xC0, 0 }, 0 } }, { { 0xB0, 0, 0 }, { 0xB0, 32, 1 }, { 0xC0, 1 } }, { programLoaded }, 100 },
        { "bank 2, program change 100 selects the last program",
          { { { 0xB0, 32, 2 }, 0 }, { { 0xC0, 100 }, 0 } }, { { 0xB0, 0, 0 }, { 0xB0, 32, 2 }, { 0xC0, 100 } }, { programLoaded }, 299 },
        { "bank 3 lies past the working bank: ignored",
          { { { 0xB0, 32, 3 }, 0 }, { { 0xC0, 1 }, 0 } }, {}, {}, 0 },
        { "bank 2, program change 101 lies past the working bank: ignored",
          { { { 0xB0, 32, 2 }, 0 }, { { 0xC0, 101 }, 0 } }, {}, {}, 0 },
        { "modulation wheel on channel 1 is forwarded and moves the on-screen wheel",
          { { { 0xB0, 1, 100 }, 0 } }, { { 0xB0, 1, 100 } }, { 0x0B0000E4 }, 0 },
        { "full pitch bend on channel 2 posts 127",
          { { { 0xE1, 0x7F, 0x7F }, 3 } }, { { 0xE1, 0x7F, 0x7F } }, { EventCode::pitchBend (2, 16383) }, 0 },
        { "controller 123 is forwarded and posts nothing",
          { { { 0xB0, 123, 0 }, 0 } }, { { 0xB0, 123, 0 } }, {}, 0 },
        { "notes keep their order; velocity 0 is a note-off",
          { { { 0x90, 60, 100 }, 0 }, { { 0x90, 64, 90 }, 100 }, { { 0x90, 60, 0 }, 200 }, { { 0x80, 64, 0 }, 300 } },
          { { 0x90, 60, 100 }, { 0x90, 64, 90 }, { 0x90, 60, 0 }, { 0x80, 64, 0 } },
          { 0x09001E64, 0x0900205A, 0x0800003C, 0x08000040 }, 0 },
        { "key and channel pressure are forwarded and post nothing",
          { { { 0xA0, 60, 10 }, 0 }, { { 0xD0, 20 }, 1 } }, { { 0xA0, 60, 10 }, { 0xD0, 20 } }, {}, 0 },
    };

    makeProcessor (BuildVariant::instrument);
    auto& model = processor->model;

    for (const auto& c : cases)
    {
        // The rows share one processor, so bank and program go back to 0 first; otherwise the 104
        // of one row would still stand in the next row that expects 0.
        model.bankNumber = 0;
        model.parameterTable.value[ParameterTable::idProgramNumber] = 0;

        process (c.hostMidi);

        EXPECT_EQ (heardSinceLast(), c.heard) << c.what;
        EXPECT_EQ (events(), c.events) << c.what;
        EXPECT_EQ (model.parameterTable.value[ParameterTable::idProgramNumber].get(), c.program) << c.what;
    }
}

TEST_F (HostMidi, AHostProgramChangeReachesTheEditBufferAndTheHost)
{
    makeProcessor (BuildVariant::instrument);
    auto& model = processor->model;
    // With this set, the selection also leaves the program number among the pending values, which
    // are read below.
    model.programChangeWithAutomation = true;

    process ({ { { 0xB0, 32, 1 }, 0 }, { { 0xC0, 5 }, 0 } });

    const auto program = model.workingBank->getProgram (104);
    EXPECT_EQ (model.parameterTable.getProgramBlock(), juce::MemoryBlock (program.data(), program.size()));

    juce::Array<int> ids, values;
    model.takePending (ids, values);
    EXPECT_EQ (ids, (juce::Array<int> { ParameterTable::idProgramNumber }));
    EXPECT_EQ (values, (juce::Array<int> { 104 }));
}

// Both events sit at sample 0, and the program change grows into three messages; the note has to
// come fourth.
TEST_F (HostMidi, ANoteAfterAProgramChangeIsNotSentBeforeIt)
{
    makeProcessor (BuildVariant::instrument);

    process ({ { { 0xC0, 3 }, 0 }, { { 0x90, 60, 100 }, 0 } });

    EXPECT_EQ (heardSinceLast(), (std::vector<MidiBytes> { { 0xB0, 0, 0 }, { 0xB0, 32, 0 }, { 0xC0, 3 }, { 0x90, 60, 100 } }));
}

TEST_F (HostMidi, HostSysExIsForwardedWhole)
{
    makeProcessor (BuildVariant::instrument);
    const MidiBytes sysEx = { 0xF0, 0x7D, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0xF7 };

    process ({ { sysEx, 5 } });

    // SysEx counts towards the number waited for, so no marker is needed here.
    ASSERT_TRUE (synth.waitForHeard (1, midiWaitMs));
    const auto heard = synth.getHeard();
    ASSERT_EQ (heard.sysEx.size(), 1u);
    EXPECT_EQ (bytesOf (heard.sysEx[0]), sysEx);
}

TEST_F (HostMidi, NotesAreDelayedByTheEntryOfTheCurrentRate)
{
    struct Case
    {
        double rate;
        int mode;
        double expectedDelayMs;
    };

    // Entry 0 (44100 Hz) is 20 ms, entry 1 (48000 Hz) 30 ms; a mode of 100
    // or more switches the delay off.
    const Case cases[] =
    {
        { 48000.0, 0,   30.0 },
        { 44100.0, 0,   20.0 },
        { 96000.0, 0,   0.0 },
        { 48000.0, 400, 0.0 },
    };

    for (const auto& c : cases)
    {
        makeProcessor (BuildVariant::instrument, c.rate);
        auto& model = processor->model;
        model.latencyTable[0] = 20;
        model.latencyTable[1] = 30;
        model.numLatencyEntriesInUse = MidiCntrState::numLatencyEntries;
        model.latencyMode = c.mode;
        // Drops earlier writes, so the two counted below are the block's own notes.
        synth.fromPlugin->clearWrites();

        // The block takes its time somewhere between these two readings, so they bound the due
        // times from below and above.
        const double before = juce::Time::getMillisecondCounterHiRes();
        process ({ { { 0x90, 60, 100 }, 64 }, { { 0x80, 60, 0 }, 320 } });
        const double after = juce::Time::getMillisecondCounterHiRes();

        ASSERT_TRUE (synth.fromPlugin->waitForWrites (2, midiWaitMs));
        const auto writes = synth.fromPlugin->getWrites();
        ASSERT_EQ (writes.size(), 2u);
        EXPECT_EQ (bytesOf (writes[0].bytes), (MidiBytes { 0x90, 60, 100 }));
        EXPECT_EQ (bytesOf (writes[1].bytes), (MidiBytes { 0x80, 60, 0 }));

        // Each note leaves at the block's time plus the delay plus its place
        // in the block (a relay that was late hands it on at once, so the
        // bounds hold either way).
        for (int i = 0; i < 2; ++i)
        {
            // At 48000 Hz with the 30 ms entry, sample 64 is due after 30 + 1.33 ms and sample 320
            // after 30 + 6.67 ms.
            const double offset = c.expectedDelayMs + 1000.0 * (i == 0 ? 64 : 320) / c.rate;
            EXPECT_GE (writes[(size_t) i].dueTime, before + offset - 0.01) << c.rate << " mode " << c.mode;
            EXPECT_LE (writes[(size_t) i].dueTime, after + offset + 0.01) << c.rate << " mode " << c.mode;
        }

        processor.reset();
    }
}

// Key 60 ends with a real note-off and key 62 with velocity 0. Key 61 stays down, so the release
// at the end has something to clear.
TEST_F (HostMidi, HeldNotesFollowTheHostsNotes)
{
    makeProcessor (BuildVariant::instrument);
    const auto& held = processor->model.heldNotes;

    process ({ { { 0x90, 60, 100 }, 0 }, { { 0x90, 61, 100 }, 1 }, { { 0x90, 62, 100 }, 2 },
               { { 0x80, 60, 64 }, 3 }, { { 0x90, 62, 0 }, 4 } });

    EXPECT_EQ (held[60], 0);
    EXPECT_EQ (held[61], 1);
    EXPECT_EQ (held[62], 0);

    processor->releaseResources();
    EXPECT_EQ (held[61], 0);
}

// A closed output stops the sending but not the handling: both events still post their codes.
TEST_F (HostMidi, NothingIsForwardedWhileNoOutputIsOpen)
{
    makeProcessor (BuildVariant::instrument);
    processor->model.selectOutputPort (0);
    ASSERT_FALSE (processor->model.isOutputOpen());

    process ({ { { 0x90, 60, 100 }, 0 }, { { 0xB0, 1, 5 }, 0 } });

    EXPECT_TRUE (synth.fromPlugin->getWrites().empty());
    EXPECT_EQ (events(), (juce::Array<EventCode::Code> { 0x09001E64, 0x0B000085 }));
}

TEST_F (HostMidi, TheControlBuildDropsTheHostsMidi)
{
    makeProcessor (BuildVariant::control);
    const auto note = juce::MidiMessage::noteOn (1, 72, (juce::uint8) 80);
    // Queues a note from the synthesizer's side. The block uses one buffer for input and output,
    // so finding just this note there shows that the host's own events were removed and not
    // echoed.
    processor->model.queueNoteForHost (note.getRawData(), note.getRawDataSize(), 1000);

    const auto out = process ({ { { 0x90, 60, 100 }, 0 }, { { 0xB0, 32, 1 }, 0 }, { { 0xC0, 5 }, 1 },
                                { { 0xB0, 1, 100 }, 2 }, { { 0xE0, 0, 64 }, 3 } });

    EXPECT_TRUE (heardSinceLast().empty());
    EXPECT_TRUE (events().isEmpty());
    EXPECT_EQ (processor->model.bankNumber.get(), 0);
    EXPECT_EQ (processor->model.heldNotes[60], 0);

    // The host's output holds only the synthesizer's note.
    ASSERT_EQ (out.getNumEvents(), 1);
    for (const auto metadata : out)
        EXPECT_EQ (bytesOf (metadata.data, (size_t) metadata.numBytes), (MidiBytes { 0x90, 72, 80 }));
}

//==============================================================================
TEST_F (HostMidi, WhatTheSynthesizersChannelMessagesDo)
{
    // The ids of the two controllers that set a parameter are their number plus 1010: 74 gives
    // 1084 and 1 gives 1011. Controller 32 changes the bank instead and leaves no pending value.
    // Note-ons and note-offs wait for the host without posting an event.
    struct Case
    {
        const char* what;
        MidiBytes message;
        juce::Array<int> ids, values;
        juce::Array<EventCode::Code> events;
        int bank;
        int notesWaiting;
    };

    // The model's MIDI channel is 3: the wheels' codes carry it, whatever
    // channel the message came on.
    const Case cases[] =
    {
        { "controller 74",            { 0xB0, 74, 12 },   { 1084 }, { 12 },   {}, 0, 0 },
        { "pitch bend at the centre", { 0xE0, 0, 64 },    { 1266 }, { 8192 }, { 0x0E200040 }, 0, 0 },
        { "modulation wheel",         { 0xB0, 1, 100 },   { 1011 }, { 100 },  { 0x0B2000E4 }, 0, 0 },
        { "controller 32",            { 0xB0, 32, 2 },    {}, {},             {}, 2, 0 },
        { "note-on",                  { 0x90, 60, 100 },  {}, {},             {}, 0, 1 },
        { "note-off",                 { 0x80, 60, 0 },    {}, {},             {}, 0, 1 },
        { "key pressure",             { 0xA0, 60, 10 },   {}, {},             {}, 0, 0 },
        { "channel pressure",         { 0xD0, 10 },       {}, {},             {}, 0, 0 },
        { "a cut-short controller",   { 0xB0, 74 },       {}, {},             {}, 0, 0 },
        { "a system message",         { 0xF8 },           {}, {},             {}, 0, 0 },
    };

    makeProcessor (BuildVariant::instrument);
    auto& model = processor->model;
    // Differs from the messages' channel 1, so the codes show which of the two was used; channel 3
    // appears as the 2 in 0x0B2000E4.
    model.midiChannel = 3;

    for (const auto& c : cases)
    {
        model.bankNumber = 0;
        {
            // Without this the note-off row would find the note-on of the row before it still
            // queued and count two.
            const juce::ScopedLock sl (model.lock);
            model.heldNotes.fill (0);
            model.hostMidiOut.clear();
        }

        // The length comes from the row, so the cut-short controller arrives as two bytes.
        std::vector<juce::uint8> raw (c.message.begin(), c.message.end());
        model.handleSynthMessage (juce::MidiMessage (raw.data(), (int) raw.size()));

        juce::Array<int> ids, values;
        model.takePending (ids, values);
        EXPECT_EQ (ids, c.ids) << c.what;
        EXPECT_EQ (values, c.values) << c.what;
        EXPECT_EQ (events(), c.events) << c.what;
        EXPECT_EQ (model.bankNumber.get(), c.bank) << c.what;
        EXPECT_EQ (model.hostMidiOut.getNumEvents(), c.notesWaiting) << c.what;
    }
}

TEST_F (HostMidi, TheSynthesizersNotesReachTheHostsOutput)
{
    for (auto variant : { BuildVariant::instrument, BuildVariant::control })
    {
        makeProcessor (variant);
        processor->model.handleSynthMessage (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 70));
        processor->model.handleSynthMessage (juce::MidiMessage::noteOff (1, 48));

        // The host sends nothing, so the notes in the output come from the model's queue, in the
        // order they arrived.
        const auto out = process ({});
        std::vector<MidiBytes> written;
        for (const auto metadata : out)
            written.push_back (bytesOf (metadata.data, (size_t) metadata.numBytes));

        EXPECT_EQ (written, (std::vector<MidiBytes> { { 0x90, 48, 70 }, { 0x80, 48, 0 } }));
        processor.reset();
    }
}
