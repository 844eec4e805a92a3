// Receiving from the simulated synthesizer through the whole plug-in: the
// processor owns the model, whose saved ports are the synthesizer's two
// virtual devices. Bank receive, identity, current program, knobs turned on
// the synthesizer, and its notes in the host's MIDI output; in both builds.
#include "plugin/KarvexAudioProcessor.h"
#include "midi/PortSettings.h"
#include "midi/SysExMessages.h"
#include "support/EventCodes.h"
#include "support/MidiTestBed.h"
#include "support/SimulatedSynth.h"

#include <gtest/gtest.h>
#include "support/MessageLoop.h"

using namespace karvex;

namespace
{
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

using Events = std::vector<EventCode::Code>;

using namespace test_events;

/** What the host hears of parameter changes and gestures. */
struct ReceiveHostRecorder : public juce::AudioProcessorListener
{
    struct Call
    {
        char what;
        int index;
        float value;
        bool operator== (const Call& o) const   { return what == o.what && index == o.index; }
    };

    std::vector<Call> calls;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override  { calls.push_back ({ 'v', index, value }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override     { calls.push_back ({ 'b', index, 0 }); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override       { calls.push_back ({ 'e', index, 0 }); }
};

class ReceiveEndToEnd : public MidiTestBed, public ::testing::WithParamInterface<BuildVariant>
{
protected:
    void SetUp() override
    {
        getSettingsFolder().deleteRecursively();
        ASSERT_TRUE (replaceFileContents (getPortSettingsFile(), portFileForSimulatedSynth()));

        processor = std::make_unique<KarvexAudioProcessor> (GetParam());
        ASSERT_TRUE (processor->model.isOutputOpen());
        ASSERT_TRUE (synth.toPlugin->isOpen()) << "the model listens to the synthesizer";
        processor->addListener (&host);
        model().takeEvents();
    }

    void TearDown() override
    {
        processor->removeListener (&host);
        processor.reset();
        getSettingsFolder().deleteRecursively();
    }

    MidiCntrState& model()   { return processor->model; }

    /** Events posted until one equals last (or none for timeoutMs), in order. */
    Events eventsUntil (EventCode::Code last, int timeoutMs = midiWaitMs)
    {
        Events seen;
        ProgressWatch watch (timeoutMs);

        while (! watch.stalled (seen.size()))
        {
            for (auto code : model().takeEvents())
                seen.push_back (code);

            if (! seen.empty() && seen.back() == last)
                break;

            juce::Thread::sleep (1);
        }

        return seen;
    }

    /** Runs the message loop (the processor's flush of values from the
        synthesizer, its gesture timer) until the condition holds. */
    template <typename Condition>
    bool pumpUntil (Condition condition, int timeoutMs = midiWaitMs)
    {
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounterHiRes() > deadline)
                return false;

            karvex::runMessageLoopFor (5);
        }

        return true;
    }

    /** Waits until the synthesizer has heard the messages expected since the
        last look and a marker the plug-in sends after them; returns what it
        heard, without the marker. */
    SimulatedSynth::Heard heardSoFar (size_t expectedMessages)
    {
        model().ports->sendControlChange (1, 119, 0);
        heardMessages += expectedMessages + 1;
        EXPECT_TRUE (synth.waitForHeard (heardMessages, midiWaitMs));
        auto heard = synth.getHeard();
        if (! heard.channelMessages.empty())
            heard.channelMessages.pop_back();
        return heard;
    }

    void startBankReceive (int first)
    {
        // What the editor does when the user starts "receive all".
        model().bankTransferRunning = true;
        model().dumpsToBank = true;
        model().sendSysExRequest (SysExFunction::ProgramDumpRequest, first);
    }

    static std::vector<juce::uint8> bytesOfRecord (const SimulatedSynth::Record& r)   { return { r.begin(), r.end() }; }

    size_t heardMessages = 0;
    SimulatedSynth synth { *backend, "Vespiral SIM", 1 };
    ReceiveHostRecorder host;
    std::unique_ptr<KarvexAudioProcessor> processor;
};
} // namespace

TEST_P (ReceiveEndToEnd, ReceiveAllFillsTheWorkingBankInOrder)
{
    for (int pieceSize : { 0, 100 })
    {
        SCOPED_TRACE (pieceSize == 0 ? "whole dumps" : "dumps in pieces of 100 bytes");
        synth.setFaults ({ false, 0, 0, pieceSize, false });
        synth.clearHeard();

        for (int n = 0; n < SimulatedSynth::programCount; ++n)
            synth.setProgram (n, SimulatedSynth::makeTestRecord (n + 1000 * (pieceSize + 1)));

        startBankReceive (0);
        const auto events = eventsUntil (bankReceiveDone, 30000);

        Events expected;
        for (int n = 0; n < SimulatedSynth::programCount; ++n)
            expected.push_back (programReceived (n));
        expected.push_back (bankChanged);
        expected.push_back (bankReceiveDone);
        EXPECT_EQ (events, expected);

        ASSERT_EQ (model().workingBank->data.size(), (size_t) Bank_Program::bankSize);
        int wrongSlots = 0;
        for (int n = 0; n < SimulatedSynth::programCount; ++n)
            wrongSlots += model().workingBank->getProgram (n) != bytesOfRecord (synth.getProgram (n)) ? 1 : 0;
        EXPECT_EQ (wrongSlots, 0);

        // One request a program, 0 to 299 in order, each after the last dump.
        const auto heard = synth.getHeard();
        ASSERT_EQ (heard.sysEx.size(), (size_t) SimulatedSynth::programCount);
        for (int n = 0; n < SimulatedSynth::programCount; ++n)
        {
            const auto* r = static_cast<const juce::uint8*> (heard.sysEx[(size_t) n].getData());
            ASSERT_EQ (heard.sysEx[(size_t) n].getSize(), 10u);
            EXPECT_EQ (r[6], 0x1C);
            EXPECT_EQ (r[7] + r[8] * 128, n);
        }

        model().bankTransferRunning = false;
        model().dumpsToBank = false;
    }
}

TEST_P (ReceiveEndToEnd, ADumpNumberedPastTheBankIsDroppedAndTheReceiveStops)
{
    // The synthesizer numbers its dumps 150 too high: program 0 arrives as
    // 150 and is stored there, program 151 arrives as 301 and has no slot.
    synth.setFaults ({ false, 0, 150, 0, false });
    const auto bankBefore = model().workingBank->data;

    startBankReceive (0);
    ASSERT_TRUE (synth.waitForHeard (2, midiWaitMs));
    ASSERT_TRUE (synth.waitUntilDelivered (midiWaitMs));

    EXPECT_EQ (eventsUntil (programReceived (150), 100), (Events { programReceived (150) }));
    EXPECT_EQ (synth.getHeard().sysEx.size(), 2u) << "no request after the dropped dump";

    ASSERT_EQ (model().workingBank->data.size(), (size_t) Bank_Program::bankSize);
    auto expected = bankBefore;
    const auto program0 = synth.getProgram (0);
    std::copy (program0.begin(), program0.end(), expected.begin() + 150 * Bank_Program::programSize);
    EXPECT_TRUE (model().workingBank->data == expected);
}

TEST_P (ReceiveEndToEnd, IdentityReplyPutsTheLinkOnLine)
{
    synth.setGlobalChannel (5);
    model().sendDeviceInquiry();

    EXPECT_EQ (eventsUntil (inquiryAnswered), (Events { inquirySent, channelChanged, inquiryAnswered }));
    EXPECT_TRUE (model().connected.load());
    EXPECT_EQ (model().midiChannel.get(), 5);
    EXPECT_EQ (model().getSettingByte (SettingsBlock::midiChannelByte), 5);

    // Requests now go out on the synthesizer's channel, so it answers them.
    model().dumpReason = 2;
    synth.setEditBuffer (SimulatedSynth::makeTestRecord (77));
    model().sendSysExRequest (SysExFunction::CurrentProgramDumpRequest, 0);
    EXPECT_EQ (eventsUntil (0x40000002), (Events { 0x40000002 }));
    EXPECT_EQ (model().parameterTable.getProgramBlock(), ([]
    {
        auto reference = std::make_unique<ParameterTable>();
        const auto r = SimulatedSynth::makeTestRecord (77);
        reference->decodeProgram (r.data(), r.size());
        return reference->getProgramBlock();
    }()));
}

TEST_P (ReceiveEndToEnd, AnotherDevicesIdentityReplyLeavesTheLinkOffLine)
{
    synth.setFaults ({ false, 0, 0, 0, true });
    model().sendDeviceInquiry();
    ASSERT_TRUE (synth.waitForHeard (1, midiWaitMs));
    ASSERT_TRUE (synth.waitUntilDelivered (midiWaitMs));

    EXPECT_EQ (eventsUntil (inquirySent, 100), (Events { inquirySent }));
    EXPECT_FALSE (model().connected.load());
    EXPECT_EQ (model().midiChannel.get(), 1);
}

TEST_P (ReceiveEndToEnd, AKnobTurnedOnTheSynthesizerReachesTheHostInOneGesture)
{
    constexpr int transpose = 20;
    const int h = processor->hostParameterMap.hostForId (transpose);
    ASSERT_GE (h, 0);

    // A turn of the knob: several values, faster than the message thread
    // takes them.
    for (int v : { 3, 5, 7, 9 })
        synth.turnKnob (transpose, v);
    ASSERT_TRUE (synth.waitUntilDelivered (midiWaitMs));
    const int turnedOnItsPanel = synth.getHeard().parameterChangesApplied;

    ASSERT_TRUE (pumpUntil ([&] { return ! host.calls.empty() && host.calls.back().what == 'e'; }));

    EXPECT_EQ (model().parameterTable.value[transpose].get(), 9);
    EXPECT_EQ (model().takeEvents(), (juce::Array<EventCode::Code> { 0x10000000u + transpose })) << "the editor repaints it";

    // Begin, the value, end: one gesture, with the value the knob ended on.
    ASSERT_EQ (host.calls.size(), 3u);
    EXPECT_EQ (host.calls[0].what, 'b');
    EXPECT_EQ (host.calls[1].what, 'v');
    EXPECT_EQ (host.calls[2].what, 'e');
    for (const auto& c : host.calls)
        EXPECT_EQ (c.index, h);
    EXPECT_FLOAT_EQ (host.calls[1].value, processor->getParameter (h));

    // Nothing went back to the synthesizer, and it still holds its own value.
    const auto heard = heardSoFar (0);
    EXPECT_EQ (heard.parameterChangesApplied, turnedOnItsPanel);
    EXPECT_TRUE (heard.sysEx.empty());
    EXPECT_EQ (synth.getFieldBits (transpose), 9);

    // An edit on screen afterwards goes out as usual.
    processor->parameterChanged (transpose, 4);
    heardSoFar (1);
    EXPECT_EQ (synth.getFieldBits (transpose), 4);
}

TEST_P (ReceiveEndToEnd, AVocoderBandAbove1023KeepsItsValueBothSides)
{
    // "BAND 1 PAR" goes up to 32,767. Read as a negative number, the value
    // would be clamped to 0 by the store and sent back over the synthesizer's.
    constexpr int band1 = 201;
    model().parameterTable.value[band1] = 5;
    synth.turnKnob (band1, 2000);
    ASSERT_TRUE (synth.waitUntilDelivered (midiWaitMs));
    const int turnedOnItsPanel = synth.getHeard().parameterChangesApplied;

    ASSERT_TRUE (pumpUntil ([&] { return model().parameterTable.value[band1].get() != 5; }));
    EXPECT_EQ (model().parameterTable.value[band1].get(), 2000);

    const auto heard = heardSoFar (0);
    EXPECT_EQ (heard.parameterChangesApplied, turnedOnItsPanel);
    EXPECT_TRUE (heard.sysEx.empty());
    EXPECT_EQ (synth.getFieldBits (band1), 2000);
}

TEST_P (ReceiveEndToEnd, VolumeFromTheSynthesizerIsNotEchoed)
{
    for (int v : { 90, 100, 110 })
        synth.sendController (7, v);
    ASSERT_TRUE (synth.waitUntilDelivered (midiWaitMs));
    ASSERT_TRUE (pumpUntil ([&] { return model().parameterTable.value[ParameterTable::idVolume].get() == 110; }));

    const auto heard = heardSoFar (0);
    EXPECT_TRUE (heard.channelMessages.empty());
}

TEST_P (ReceiveEndToEnd, TheSynthesizersNotesReachTheHostsMidiOutput)
{
    processor->prepareToPlay (48000.0, 512);

    synth.playNote (60, 100);
    synth.releaseNote (60);
    ASSERT_TRUE (synth.waitUntilDelivered (midiWaitMs));

    juce::AudioBuffer<float> audio (2, 512);
    audio.clear();
    juce::MidiBuffer midi;
    processor->processBlock (audio, midi);

    std::vector<juce::MidiMessage> out;
    for (const auto m : midi)
        out.push_back (m.getMessage());

    ASSERT_EQ (out.size(), 2u);
    EXPECT_TRUE (out[0].isNoteOn());
    EXPECT_EQ (out[0].getNoteNumber(), 60);
    EXPECT_EQ (out[0].getVelocity(), 100);
    EXPECT_TRUE (out[1].isNoteOff());
    EXPECT_EQ (out[1].getNoteNumber(), 60);

    // The next block has nothing more.
    midi.clear();
    processor->processBlock (audio, midi);
    EXPECT_TRUE (midi.isEmpty());

    EXPECT_EQ (eventsUntil (0x0800003C, 100), (Events { 0x09001E64, 0x0800003C }));
    processor->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Builds, ReceiveEndToEnd, ::testing::Values (BuildVariant::instrument, BuildVariant::control),
                          [] (const auto& testInfo) { return std::string (testInfo.param == BuildVariant::instrument ? "Instrument" : "Control"); });

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
