// What the processor's parameter store sends to the synthesizer, per kind of
// parameter and build, heard by the simulated synthesizer on virtual ports.
#include "plugin/KarvexAudioProcessor.h"
#include "midi/PortSettings.h"
#include "support/MidiTestBed.h"
#include "support/SimulatedSynth.h"

#include <gtest/gtest.h>

using namespace karvex;

namespace
{
// Each test changes parameters on a real processor, lets the messages travel over virtual MIDI
// ports to a simulated synthesizer, and compares what arrived with the processor's own values and
// events. All tests run once for the instrument build and once for the control build. Sending and
// hearing are not simultaneous, so a test reads the synthesizer's state only after heardSoFar has
// returned, and has to tell it how many messages to wait for.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

class ProcessorSends : public MidiTestBed, public ::testing::WithParamInterface<BuildVariant>
{
protected:
    void SetUp() override
    {
        getSettingsFolder().deleteRecursively();
        // The port file has to exist before the processor is built, because the output must
        // already be open right after construction.
        ASSERT_TRUE (replaceFileContents (getPortSettingsFile(), portFileForSimulatedSynth()));
        processor = std::make_unique<KarvexAudioProcessor> (GetParam());
        ASSERT_TRUE (processor->model.isOutputOpen());
        // Drops the events from starting up, so the exact event lists below hold only the test's
        // own.
        processor->model.takeEvents();
    }

    void TearDown() override
    {
        // The processor goes before the folder is deleted, so nothing it might write while closing
        // is left behind.
        processor.reset();
        getSettingsFolder().deleteRecursively();
    }

    /** Waits until the synthesizer has heard the messages expected since the
        last look and a marker sent after them, and returns what it heard. */
    SimulatedSynth::Heard heardSoFar (size_t expectedMessages)
    {
        // The marker, controller 119, is sent last on the same port. Once it has arrived, earlier
        // messages have too, which also lets a test wait for "nothing was sent".
        processor->model.ports->sendControlChange (1, 119, 0);
        heardMessages += expectedMessages + 1;
        EXPECT_TRUE (synth.waitForHeard (heardMessages, midiWaitMs));
        auto heard = synth.getHeard();
        heard.channelMessages.pop_back();     // the marker
        return heard;
    }

    bool instrument() const    { return GetParam() == BuildVariant::instrument; }

    // A running total over the whole test, markers included, because the synthesizer's count is
    // never reset between looks.
    size_t heardMessages = 0;

    SimulatedSynth synth { *backend, "Vespiral SIM", 1 };
    std::unique_ptr<KarvexAudioProcessor> processor;
};
} // namespace

TEST_P (ProcessorSends, ProgramParametersGoOutAsParameterChanges)
{
    processor->setParameter (14, 0.625f);      // TRANSPOSE 12
    processor->setParameter (223, 0.0f);       // id 229 SWING -100
    const auto heard = heardSoFar (2);

    EXPECT_EQ (heard.parameterChangesApplied, 2);
    EXPECT_EQ (synth.getFieldBits (20), 12);
    // -100 is held as an 8-bit two's complement value: 256 - 100 = 156.
    EXPECT_EQ (synth.getFieldBits (229), 156);
    // The low part of each event is the parameter's id: 0x14 is 20 and 0xE5 is 229.
    EXPECT_EQ (processor->model.takeEvents(), (juce::Array<EventCode::Code> { 0x10000014, 0x100000E5 }));
}

TEST_P (ProcessorSends, VolumeAndPanGoOutAsControllers)
{
    processor->setParameter (1, 90.0f / 127.0f);
    processor->setParameter (2, 1.0f);
    const auto heard = heardSoFar (2);

    EXPECT_EQ (heard.controllers[7], 90);
    EXPECT_EQ (heard.controllers[10], 127);
    // 0x3E9 and 0x3EA are 1001 and 1002, the ids of volume and pan.
    EXPECT_EQ (processor->model.takeEvents(), (juce::Array<EventCode::Code> { 0x100003E9, 0x100003EA }));
}

TEST_P (ProcessorSends, ControllersPressureAndBendOnlyFromTheInstrument)
{
    processor->setParameter (1074, 12.0f / 127.0f);     // controller 74
    processor->setParameter (1007, 50.0f / 127.0f);     // controller 7 as a MIDI controller
    processor->setParameter (1256, 1.0f);                // pitch bend
    processor->setParameter (1128 + 60, 1.0f);           // key pressure of note 60
    processor->setParameter (1257, 1.0f);                // channel pressure
    const auto heard = heardSoFar (instrument() ? 5 : 0);

    // Both builds store the value; only the sending differs. The host's index and the stored id
    // are 10 apart here: 1074 goes to 1084 and 1007 to 1017.
    EXPECT_EQ (processor->model.parameterTable.value[1084].get(), 12);
    EXPECT_EQ (processor->model.parameterTable.value[1017].get(), 50);

    if (instrument())
    {
        EXPECT_EQ (heard.controllers[74], 12);
        EXPECT_EQ (heard.controllers[7], 50);
        // The largest 14-bit value, 0x3FFF, for a parameter at 1.0.
        EXPECT_EQ (heard.pitchBend, 16383);
        ASSERT_EQ (heard.channelMessages.size(), 5u);
        // The messages arrive in the order they were set, so the fourth is key pressure (0xA0) and
        // the fifth channel pressure (0xD0).
        EXPECT_EQ ((juce::uint8) heard.channelMessages[3][0], 0xA0);
        EXPECT_EQ ((juce::uint8) heard.channelMessages[4][0], 0xD0);
    }
    else
    {
        EXPECT_TRUE (heard.channelMessages.empty());
        EXPECT_TRUE (processor->model.takeEvents().isEmpty());
    }
}

TEST_P (ProcessorSends, StepsAutomationSendsOneSwitchPerChangedStep)
{
    const int before = processor->model.parameterTable.value[232];
    // The value is an 8-bit mask with one bit for each step; flipping bits 0 and 7 changes two
    // steps and so causes two messages.
    const int after = before ^ 0x81;          // the first and the last step flip
    processor->setParameter (226, (float) after / 255.0f);
    const auto heard = heardSoFar (2);

    EXPECT_EQ (processor->model.parameterTable.value[232].get(), after);
    EXPECT_EQ (heard.parameterChangesApplied, 2);
    // Only the two flipped bits are compared, since the other steps were not sent.
    EXPECT_EQ (synth.getFieldBits (232) & 0x81, after & 0x81);
}

TEST_P (ProcessorSends, ProgramNumberSelectsOnTheSynthesizer)
{
    processor->setParameter (0, 1.0f);
    // Program 299 is beyond the 0 to 127 of a single program change, and selecting it takes three
    // messages.
    heardSoFar (3);

    EXPECT_EQ (synth.getCurrentProgram(), 299);
    EXPECT_EQ (processor->model.takeEvents(), (juce::Array<EventCode::Code> { 0x40000000 }));
}

TEST_P (ProcessorSends, ValuesFromTheSynthesizerAreNotEchoed)
{
    processor->model.receiveValue (20, 7);
    processor->model.receiveValue (1001, 33);
    // Sends whatever is still waiting, so an echo would go out before the marker and be counted.
    processor->flushPending();
    auto heard = heardSoFar (0);

    EXPECT_EQ (processor->model.parameterTable.value[20].get(), 7);
    EXPECT_EQ (processor->model.parameterTable.value[1001].get(), 33);
    EXPECT_EQ (heard.parameterChangesApplied, 0);
    EXPECT_TRUE (heard.channelMessages.empty());

    // An edit back and forth afterwards goes out each time (each heard
    // before the next: a newer value still waiting would take its place).
    processor->parameterChanged (20, 8);
    heard = heardSoFar (1);
    EXPECT_EQ (synth.getFieldBits (20), 8);
    processor->parameterChanged (20, 7);
    heard = heardSoFar (1);
    // The count runs on from the start of the test, so 2 stands for one message from each edit.
    EXPECT_EQ (heard.parameterChangesApplied, 2);
    EXPECT_EQ (synth.getFieldBits (20), 7);
}

// The generator turns the build into a readable suffix, so a failing test's name says which build
// it ran for.
INSTANTIATE_TEST_SUITE_P (Builds, ProcessorSends, ::testing::Values (BuildVariant::instrument, BuildVariant::control),
                          [] (const auto& testInfo) { return std::string (testInfo.param == BuildVariant::instrument ? "Instrument" : "Control"); });

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
